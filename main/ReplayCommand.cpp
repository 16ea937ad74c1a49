#include "ReplayCommand.h"

#include <cinttypes>
#include <cstdio>
#include <optional>
#include <string_view>

#include "engine/app/Errors.h"
#include "engine/app/Files.h"
#include "game/replay/ReplayFormat.h"
#include "game/replay/ReplayLink.h"
#include "game/replay/ReplayVerifier.h"

namespace snowlark {

namespace {

void PrintTenths(const char* what, int32_t tenths) { std::printf("%s%d.%dm", what, tenths / 10, tenths % 10); }

// The replay `argument` names: a file, or a shared link (or its "#run=..." part) that is no
// file. False, with the reason said on stderr, when there is none to play.
bool ReadReplayArgument(const std::string& argument, ReplayReadResult& read) {
  const std::optional<std::string_view> linkRun = ReplayLink::RunText(argument);
  bool isFile = true;
  try {
    isFile = !linkRun || engine::Files::Exists(argument);
  } catch (const engine::FileError&) {
    // Unsure: read it as the file it may be, which says what is wrong.
  }
  if (isFile) {
    try {
      read = ReplayFormat::Read(engine::Files::ReadAll(argument, ReplayFormat::MAX_BYTES + 1));
    } catch (const engine::FileError& e) {
      std::fprintf(stderr, "snowlark: error: cannot read the replay: %s\n", e.what());
      return false;
    }
  } else {
    std::string why;
    const std::optional<std::string> bytes = ReplayLink::Decode(*linkRun, &why);
    if (!bytes) {
      std::fprintf(stderr, "snowlark: error: the link's run cannot be played: %s\n", why.c_str());
      return false;
    }
    read = ReplayFormat::Read(*bytes);
  }
  if (!read.Ok()) {
    std::fprintf(stderr, "snowlark: error: %s is not a replay this build can play (%s): %s\n", isFile ? argument.c_str() : "the link",
                 ReplayRejectionName(read.rejection), read.message.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::shared_ptr<const ReplayRecord> ReadReplayToWatch(const std::string& file) {
  ReplayReadResult read;
  if (!ReadReplayArgument(file, read)) return nullptr;
  return std::make_shared<const ReplayRecord>(std::move(read.record));
}

int RunReplayCommand(const std::string& file, bool verify) {
  ReplayReadResult read;
  if (!ReadReplayArgument(file, read)) return 2;
  const ReplayRecord& record = read.record;
  const ReplayCheck check = verify ? VerifyReplay(record) : PlayReplay(record);
  PrintTenths("replay: ", check.score);
  std::printf(" in %u steps, state %016" PRIx64 " (recorded: ", check.steps, check.stateHash);
  PrintTenths("", record.score);
  std::printf(" in %u steps, state %016" PRIx64 ")\n", record.steps, record.stateHash);
  if (std::fflush(stdout) != 0) {
    std::fprintf(stderr, "snowlark: error: cannot write to the standard output\n");
    return 1;
  }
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
