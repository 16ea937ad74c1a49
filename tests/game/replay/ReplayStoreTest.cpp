// The last and the best run's replays in the data folder: written atomically, read back at the
// next start, and a damaged file set aside with its reason, never touching the save file.
#include "game/replay/ReplayStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/replay/ReplayFormat.h"
#include "tests/game/replay/ReplayBytes.h"

namespace fs = std::filesystem;

namespace {

using snowlark::ReplayRecord;
using snowlark::ReplayStore;

// Exercises the store against real files in a temporary folder made for each test. The usual
// pattern is to put files there, through Keep or directly, then to open a fresh store, call Load
// and look at three things: the problems it returns, what Get holds for each slot, and what now
// lies in the folder. Load returns one message per file it could not use and an empty list when
// all is well, including when there are no files yet.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Everything follows from the two arguments, so a second call with the same ones gives the
// expected value to compare with. The record also has to pass the format's own checks: 900 steps
// allow about 2250 tenths, and the changes lie in order within the run.
std::shared_ptr<const ReplayRecord> RunOf(uint64_t seed, int32_t score) {
  auto r = std::make_shared<ReplayRecord>();
  r->seed = seed;
  r->score = score;
  r->steps = 900;
  r->pressEdges = {10, 70, 300};
  r->stateHash = seed * 31;
  return r;
}

struct ReplayStoreTest : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "snowlark-replays-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, hence the writable buffer. On failure
    // the fatal assertion keeps the test body from running and dir stays empty.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(ReplayStoreTest, KeptReplaysAreThereAtTheNextStart) {
  {
    // The inner scope ends this store before the next one opens, so what that one returns can only
    // have come from the files.
    ReplayStore store(dir.string());
    EXPECT_TRUE(store.Load().empty()) << "nothing yet is nothing wrong";
    store.Keep(ReplayStore::Slot::Last, RunOf(1, 100));
    store.Keep(ReplayStore::Slot::Best, RunOf(2, 200));
    store.Keep(ReplayStore::Slot::Last, RunOf(3, 150));
  }
  ReplayStore next(dir.string());
  EXPECT_TRUE(next.Load().empty());
  ASSERT_TRUE(next.Get(ReplayStore::Slot::Last));
  ASSERT_TRUE(next.Get(ReplayStore::Slot::Best));
  // Run 3 replaced run 1 although Best was written in between: each slot keeps its newest record.
  EXPECT_EQ(*next.Get(ReplayStore::Slot::Last), *RunOf(3, 150));
  EXPECT_EQ(*next.Get(ReplayStore::Slot::Best), *RunOf(2, 200));
  EXPECT_EQ(ReadText(dir / "best.replay"), snowlark::ReplayFormat::Write(*RunOf(2, 200)));
}

TEST_F(ReplayStoreTest, ADamagedReplayIsSetAsideWithItsReasonAndTheSaveFileIsLeftAlone) {
  const std::string save = "the save file's bytes, whatever they are";
  std::ofstream(dir / "savedata.json", std::ios::binary) << save;
  {
    ReplayStore store(dir.string());
    store.Keep(ReplayStore::Slot::Last, RunOf(1, 100));
    store.Keep(ReplayStore::Slot::Best, RunOf(2, 200));
  }
  std::string damaged = ReadText(dir / "last.replay");
  // With a one-byte score and two-byte steps, byte 18 is the first of the state hash: 1f becomes
  // 5f. The record still parses, so the checksum is what gives the damage away.
  damaged[18] ^= 0x40;
  // The unnamed stream closes at the end of the statement, so the bytes are in the file before the
  // store below reads it.
  std::ofstream(dir / "last.replay", std::ios::binary | std::ios::trunc) << damaged;

  ReplayStore store(dir.string());
  const std::vector<std::string> problems = store.Load();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("the last run's replay cannot be played"), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("checksum"), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("last.replay.bad"), std::string::npos) << problems[0];
  EXPECT_FALSE(store.Get(ReplayStore::Slot::Last));
  EXPECT_TRUE(store.Get(ReplayStore::Slot::Best)) << "the other file is not the damaged one's business";
  EXPECT_EQ(ReadText(dir / "last.replay.bad"), damaged) << "kept as it was";
  EXPECT_FALSE(fs::exists(dir / "last.replay"));
  EXPECT_EQ(ReadText(dir / "savedata.json"), save);
  // The next run's replay takes the free name; the damaged one stays aside.
  store.Keep(ReplayStore::Slot::Last, RunOf(5, 50));
  EXPECT_EQ(ReadText(dir / "last.replay.bad"), damaged);
}

TEST_F(ReplayStoreTest, FilesThatAreNoReplayOfTheseRulesAreEachSetAside) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* said;
  };
  // The last case is a complete record with a matching checksum; only its rules version differs.
  const Case cases[] = {
      {"empty", "", "cut short"},
      {"another file", "{\"version\":1}", "not a Snowlark replay"},
      {"too large", std::string(snowlark::ReplayFormat::MAX_BYTES + 10, 'S'), "longer than"},
      {"a game of other rules", replaytest::RecordBytes(2, 1, 100, 900, 0, {10, 60}), "rules version 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting from an empty folder keeps the previous case's best.replay.bad from satisfying the
    // check at the end.
    fs::remove_all(dir);
    fs::create_directory(dir);
    std::ofstream(dir / "best.replay", std::ios::binary) << c.bytes;
    ReplayStore store(dir.string());
    const std::vector<std::string> problems = store.Load();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("the best run's replay"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find(c.said), std::string::npos) << problems[0];
    EXPECT_TRUE(fs::exists(dir / "best.replay.bad"));
  }
}

TEST_F(ReplayStoreTest, AFolderInTheWayIsSaidAndTheReplayStaysInMemory) {
  fs::create_directory(dir / "last.replay");
  // With something inside, the folder cannot be deleted by a plain remove, nor replaced by
  // renaming a file over it.
  fs::create_directory(dir / "last.replay" / "inside");
  ReplayStore store(dir.string());
  const std::vector<std::string> problems = store.Load();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("not a regular file"), std::string::npos) << problems[0];
  EXPECT_TRUE(fs::is_directory(dir / "last.replay.bad")) << "moved aside whole, not removed";
  store.Keep(ReplayStore::Slot::Last, RunOf(1, 100));
  EXPECT_TRUE(store.Get(ReplayStore::Slot::Last));
}

}  // namespace
