// The replay record's bytes (docs/REPLAY.md has them byte by byte, with a worked example): the
// one form a run travels in, to the data folder, in a link and to the leaderboard's server.
//
// Reading is strict: anything that is not exactly a record this build can play is refused with
// the reason, and each record has exactly one accepted encoding (no overlong numbers, nothing
// after the checksum), so what is read writes back to the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/replay/ReplayRecord.h"

namespace snowlark {

enum class ReplayRejection : uint8_t {
  None,
  TooLarge,         // longer than ReplayFormat::MAX_BYTES
  Truncated,        // ends inside a field
  WrongMagic,       // not a replay at all
  UnknownVersion,   // a format version this build does not read
  Malformed,        // a number that is not well formed
  TrailingBytes,    // bytes after the checksum
  BadChecksum,      // damaged
  OtherRules,       // recorded under other rules: it would be another run here
  AbsurdCounts,     // more steps, input changes or score than any run can have
  StepsOutOfOrder,  // input changes not in ascending order, or past the run's end
};

// A short name for the reason, for reports and logs: "too-large", "truncated", ...
const char* ReplayRejectionName(ReplayRejection rejection);

struct ReplayReadResult {
  ReplayRecord record;  // the record, when accepted
  ReplayRejection rejection = ReplayRejection::None;
  std::string message;  // why it was refused, for a person; empty when accepted
  bool Ok() const { return rejection == ReplayRejection::None; }
};

class ReplayFormat {
 public:
  static constexpr char MAGIC[4] = {'S', 'L', 'R', 'P'};
  static constexpr uint8_t VERSION = 1;
  static constexpr std::size_t MAX_BYTES = 64 * 1024;
  // Three hours of running: far beyond any run a person plays.
  static constexpr uint32_t MAX_STEPS = 3 * 60 * 60 * 60;
  static constexpr uint32_t MAX_PRESS_EDGES = 32768;
  // The most a step can add to the score, in tenths: the top speed (15 m/s) for 1/60 s is
  // 2.5 tenths; the score may not claim more than that for every step, and a little.
  static constexpr uint32_t MAX_SCORE_PER_100_STEPS = 250;
  static constexpr uint32_t SCORE_SLACK = 10;
  static constexpr std::size_t MIN_BYTES = 30;  // every field at its shortest

  // The record's bytes. The record must be one Read accepts (ascending edges before `steps`,
  // counts within the limits); std::invalid_argument otherwise.
  static std::string Write(const ReplayRecord& record);
  static ReplayReadResult Read(std::string_view bytes);
  // Why the fields of an otherwise whole record cannot be a run of these rules; None if they can.
  static ReplayRejection CheckFields(const ReplayRecord& record, std::string* message);
};

}  // namespace snowlark
