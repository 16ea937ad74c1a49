// What could not be kept in the data folder during the run (the best or the settings, a
// stand-in's file), as the report's failures: each makes the program exit non-zero.
#pragma once

#include <string>
#include <vector>

namespace snowlark {

void AddStorageFailures(std::vector<std::string>& failures);

}  // namespace snowlark
