/*
 * Plays one replay file through VerifyReplay or PlayReplay and prints the resulting score, steps
 * and state hash beside the recorded ones. The figures go out before the outcome is judged, so a
 * replay that fails still shows where it differs.
 */
#include "ReplayCommand.h"

#include <cinttypes>
#include <cstdio>

#include "engine/app/Errors.h"
#include "engine/app/Files.h"
#include "game/replay/ReplayFormat.h"
#include "game/replay/ReplayVerifier.h"

namespace snowlark {

namespace {
// Integer division and remainder keep the digit exact: 12345 prints as 1234.5m.
void PrintTenths(const char* what, int32_t tenths) { std::printf("%s%d.%dm", what, tenths / 10, tenths % 10); }
}  // namespace

int RunReplayCommand(const std::string& file, bool verify) {
  ReplayReadResult read;
  try {
    read = ReplayFormat::Read(engine::Files::ReadAll(file, ReplayFormat::MAX_BYTES + 1));
  } catch (const engine::FileError& e) {
    std::fprintf(stderr, "snowlark: error: cannot read the replay: %s\n", e.what());
    return 2;
  }
  if (!read.Ok()) {
    std::fprintf(stderr, "snowlark: error: %s is not a replay this build can play (%s): %s\n", file.c_str(),
                 ReplayRejectionName(read.rejection), read.message.c_str());
    return 2;
  }
  const ReplayRecord& record = read.record;
  const ReplayCheck check = verify ? VerifyReplay(record) : PlayReplay(record);
  PrintTenths("replay: ", check.score);
  std::printf(" in %u steps, state %016" PRIx64 " (recorded: ", check.steps, check.stateHash);
  PrintTenths("", record.score);
  std::printf(" in %u steps, state %016" PRIx64 ")\n", record.steps, record.stateHash);
  // Flushing here brings a failed write of the buffered figures to light, so it ends in exit code
  // 1.
  if (std::fflush(stdout) != 0) {
    std::fprintf(stderr, "snowlark: error: cannot write to the standard output\n");
    return 1;
  }
  // Without --verify, figures that differ from the recorded ones are no error, but a run that did
  // not end is.
  if (!check.ended && !verify) {
    std::fprintf(stderr, "snowlark: error: the replay did not end: %s\n", check.reason.c_str());
    return 1;
  }
  if (verify && !check.matches) {
    std::fprintf(stderr, "snowlark: error: the replay does not verify (%s): %s\n", ReplayCheckFailureName(check.failure), check.reason.c_str());
    return 1;
  }
  if (verify) std::printf("verified: the replay comes to exactly its recorded score, steps and state\n");
  return 0;
}

}  // namespace snowlark
