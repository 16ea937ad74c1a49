/*
 * Runs the game program through the shell in a throwaway folder and returns the bytes of the
 * replay it leaves there, deleting the folder whether or not the run succeeded.
 */
#include "support/BotReplays.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace testsupport {

std::string BotReplay(uint64_t seed) {
  char pattern[] = "/tmp/snowlark-botrun-XXXXXX";
  if (!mkdtemp(pattern)) return "";
  const std::string folder = pattern;
  const std::string command = std::string(SNOWLARK_GAME_PROGRAM) + " --headless --autoplay --runs 1 --seed " + std::to_string(seed) +
                              " --data-dir " + folder + " --leaderboard none >/dev/null 2>&1";
  std::string bytes;
  // A missing last.replay also gives an empty string, since a stream that failed to open yields no
  // characters.
  if (std::system(command.c_str()) == 0) {
    std::ifstream in(folder + "/last.replay", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::filesystem::remove_all(folder);
  return bytes;
}

}  // namespace testsupport
