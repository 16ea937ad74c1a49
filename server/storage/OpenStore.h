// The store a --db setting names: a postgresql:// (or postgres://) URL opens PostgreSQL,
// anything else is the path of a SQLite file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "server/storage/Store.h"

namespace server {

bool IsPostgresUrl(const std::string& db);

// Throws StoreError when the database cannot be opened or brought up to date.
std::unique_ptr<Store> OpenStore(const std::string& db, int connections, std::function<int64_t()> clockMs);

}  // namespace server
