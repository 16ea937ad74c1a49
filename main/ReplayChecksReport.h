// What --check-replays found: how many runs' replays were read back and played to exactly their
// run, the first few that were not, their sizes and the histogram of their link lengths.
// Constant space however many runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace snowlark {

struct ReplayChecksReport {
  static constexpr std::size_t LINK_BIN = 50;   // characters a bin of the link histogram
  static constexpr std::size_t LINK_BINS = 24;  // the last holds every longer link
  static constexpr std::size_t KEPT_MISMATCHES = 8;
  static constexpr int32_t KILOMETRE = 10000;   // tenths of a metre

  uint64_t checked = 0;
  uint64_t matched = 0;
  std::vector<std::string> mismatches;  // the first few, "run N: why"
  uint64_t bytesTotal = 0;
  std::size_t bytesMax = 0;
  std::size_t linkCharsMax = 0;  // the link's text after "#run="
  std::vector<uint64_t> linkHistogram = std::vector<uint64_t>(LINK_BINS, 0);
  // The shortest run of 1,000 m or more: its score, bytes and link length.
  std::optional<int32_t> kilometreScore;
  std::size_t kilometreBytes = 0, kilometreLinkChars = 0;
  uint64_t verifiedSteps = 0;
  double verifySeconds = 0;  // on the checking thread, all told

  void AddTo(nlohmann::ordered_json& j) const;
};

}  // namespace snowlark
