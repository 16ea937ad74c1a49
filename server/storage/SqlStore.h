// The store's logic, once for both databases: a pool of connections, the start-up migrations,
// the submission transaction and the rank queries, over SqlConnection.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/storage/SqlConnection.h"
#include "server/storage/Store.h"

namespace server {

class SqlStore final : public Store {
 public:
  using ConnectionFactory = std::function<std::unique_ptr<SqlConnection>()>;

  // Opens `poolSize` connections with `connect` and brings the schema up to date. Throws
  // StoreError when the database cannot be reached or its schema is newer than this server's.
  SqlStore(SqlDialect dialect, std::string description, int poolSize, const ConnectionFactory& connect,
           std::function<int64_t()> clockMs);

  std::string Describe() const override { return _description; }
  int SchemaVersion() override;
  void Ping() override;
  bool HasReplay(const std::string& replayHash) override;
  bool KeyMatches(const std::string& playerId, const std::string& playerKeyHash) override;
  SubmitResult Submit(const VerifiedRunRecord& run) override;
  std::vector<BoardRow> Top(const BoardPeriod& period, int limit) override;
  std::vector<BoardRow> Around(const BoardPeriod& period, const std::string& playerId, int each) override;
  std::optional<StoredRun> Run(int64_t id) override;
  StoreAudit Audit() override;

 private:
  class Lease;
  Lease Acquire();
  void Release(std::unique_ptr<SqlConnection> connection);
  void Migrate(SqlConnection& connection);
  SubmitResult SubmitOnce(SqlConnection& connection, const VerifiedRunRecord& run);
  int64_t RankOf(SqlConnection& connection, const BoardPeriod& period, int32_t score, int64_t runId);

  SqlDialect _dialect;
  std::string _description;
  std::function<int64_t()> _clockMs;
  std::mutex _mutex;
  std::condition_variable _returned;
  std::vector<std::unique_ptr<SqlConnection>> _idle;
};

}  // namespace server
