// snowlark_test_postgres start|stop FOLDER: the PostgreSQL server ctest starts before the
// server's tests and stops after them. `start` writes the server's URL (or "skip: why") to
// FOLDER/url.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TestPostgres.h"

int main(int argc, char** argv) {
  if (argc != 3 || (std::string(argv[1]) != "start" && std::string(argv[1]) != "stop")) {
    std::fprintf(stderr, "usage: snowlark_test_postgres start|stop FOLDER\n");
    return 2;
  }
  const std::string folder = argv[2];
  try {
    if (std::string(argv[1]) == "stop") {
      testsupport::TestPostgres::Stop(folder);
      std::filesystem::remove_all(folder);
      return 0;
    }
    testsupport::TestPostgres::Stop(folder);  // one left by a run that was cut short
    std::filesystem::remove_all(folder);
    std::string skip;
    const std::string url = testsupport::TestPostgres::Start(folder, &skip);
    std::ofstream(folder + "/url") << (url.empty() ? "skip: " + skip : url) << "\n";
    std::printf("%s\n", url.empty() ? ("PostgreSQL tests skipped: " + skip).c_str() : url.c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "snowlark_test_postgres: %s\n", e.what());
    return 1;
  }
}
