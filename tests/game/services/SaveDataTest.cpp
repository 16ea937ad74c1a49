// SaveData on a running engine: the record, the file in the data folder, damaged files and
// saves that fail.
#include "game/services/SaveData.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "engine/app/Errors.h"
#include "engine/app/Files.h"
#include "engine/platform/headless/Harness.h"
#include "game/services/SaveFileFormat.h"
#include "tests/game/services/SaveDataFixtures.h"

namespace fs = std::filesystem;
using snowlark::SaveData;
using snowlark::SaveDataObject;
using snowlark::SaveFileFormat;

namespace {

// Fixture over the one SaveData::Instance() that the tests of this process share. SetUp and
// TearDown both reset it, so one test's record cannot reach the next, and the save file goes to
// the harness's own data folder.
struct SaveDataTest : ::testing::Test {
  engine::testing::Harness h;
  SaveData& save = SaveData::Instance();
  std::string path;

  void SetUp() override {
    save.ResetForNewProcess();
    path = h.DataDir() + "/savedata.json";
  }
  void TearDown() override { save.ResetForNewProcess(); }

  // Lists the whole data folder, not just the save file, so a comparison with {"savedata.json"}
  // also proves that no temporary or set-aside file lies next to it.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(h.DataDir())) names.insert(entry.path().filename().string());
    return names;
  }
  void SetRecord(int bgm, int se, int best) {
    save.SetBgmVolume(bgm);
    save.SetSeVolume(se);
    save.SetHighScore(best);
  }
  void ExpectRecord(int bgm, int se, int best) const {
    EXPECT_EQ(save.GetBgmVolume(), bgm);
    EXPECT_EQ(save.GetSeVolume(), se);
    EXPECT_EQ(save.GetHighScore(), best);
  }
};

TEST_F(SaveDataTest, FirstLaunchWithoutAFileHasTheDefaults) {
  save.Load();
  ExpectRecord(100, 100, 0);
  EXPECT_FALSE(save.IsNewHighScore(0));
  EXPECT_TRUE(Names().empty());
}

TEST_F(SaveDataTest, OnlyAStrictlyGreaterScoreIsANewBest) {
  struct Case {
    int best;
    int score;
    bool isNew;
  };
  // The pairs step below, onto and above the best, then go to the ends of int. Nothing can beat
  // INT_MAX, and a check written as score >= best + 1 would overflow there.
  const Case cases[] = {{500, 499, false}, {500, 500, false}, {500, 501, true},       {-10, -11, false},
                        {-10, -9, true},   {INT_MIN, INT_MIN, false}, {INT_MIN, INT_MIN + 1, true}, {INT_MAX, INT_MAX, false}};
  for (const auto& c : cases) {
    save.SetHighScore(c.best);
    EXPECT_EQ(save.IsNewHighScore(c.score), c.isNew) << c.best << " then " << c.score;
  }
}

TEST_F(SaveDataTest, VolumesAreClampedScoresAreNot) {
  struct Case {
    int given;
    int volume;
  };
  // Volumes are held to 0..100: 101 becomes 100 and -1 becomes 0. The score takes the same inputs
  // unchanged, and since 101 follows 150 and still reads back as 101, SetHighScore assigns and
  // does not keep the higher value.
  const Case cases[] = {{150, 100}, {101, 100}, {100, 100}, {35, 35}, {0, 0}, {-1, 0}, {INT_MIN, 0}, {INT_MAX, 100}};
  for (const auto& c : cases) {
    save.SetBgmVolume(c.given);
    save.SetSeVolume(c.given);
    save.SetHighScore(c.given);
    EXPECT_EQ(save.GetBgmVolume(), c.volume) << c.given;
    EXPECT_EQ(save.GetSeVolume(), c.volume) << c.given;
    EXPECT_EQ(save.GetHighScore(), c.given);
  }
}

TEST_F(SaveDataTest, SaveWritesTheFileAndLoadReadsItBack) {
  SetRecord(35, 0, 4321);
  save.Save();
  EXPECT_EQ(Names(), std::set<std::string>{"savedata.json"});
  const std::string bytes = savetest::ReadRaw(path);
  // The file size moves in steps, not by the character: this record and the one with 100, 100 and
  // 1000000 further down both take 112 bytes, while a best of 10000000 takes 132.
  EXPECT_EQ(bytes.size(), 112u);
  EXPECT_EQ(SaveFileFormat::Read(bytes, true), (SaveDataObject{1, 35, 0, 4321}));

  save.ResetForNewProcess();
  save.Load();
  ExpectRecord(35, 0, 4321);
}

TEST_F(SaveDataTest, SettersLeaveTheFileAloneUntilSave) {
  SetRecord(10, 20, 30);
  save.Save();
  const std::string before = savetest::ReadRaw(path);
  SetRecord(90, 80, 70);
  EXPECT_EQ(savetest::ReadRaw(path), before);
  // Load replaces the record and does not merge: the unsaved 90, 80 and 70 are lost, even though
  // 70 beats the stored best of 30.
  save.Load();
  ExpectRecord(10, 20, 30);
}

TEST_F(SaveDataTest, SavingTheSameRecordTwiceGivesIdenticalBytes) {
  SetRecord(100, 100, 1000000);
  save.Save();
  const std::string first = savetest::ReadRaw(path);
  save.Save();
  EXPECT_EQ(savetest::ReadRaw(path), first);
  EXPECT_EQ(first.size(), 112u);
  save.SetHighScore(10000000);
  save.Save();
  EXPECT_EQ(savetest::ReadRaw(path).size(), 132u);
}

TEST_F(SaveDataTest, ExtremeRecordsSurviveTheFile) {
  const SaveDataObject records[] = {{1, 0, 0, 0}, {1, 100, 100, -1}, {1, 0, 100, INT_MIN}, {1, 100, 0, INT_MAX}};
  for (const auto& r : records) {
    // Each in a file of its own: a save never lowers the best a file already holds.
    fs::remove(path);
    SetRecord(r.bgmVolume, r.seVolume, r.highScore);
    save.Save();
    save.ResetForNewProcess();
    save.Load();
    ExpectRecord(r.bgmVolume, r.seVolume, r.highScore);
  }
}

TEST_F(SaveDataTest, VersionIsReadAsTheFileHasItAndWrittenBack) {
  // Version 9 differs from the 1 of a fresh record, so this shows that Load accepts and keeps the
  // number, and that Save writes it again rather than putting 1 in its place.
  savetest::WriteRaw(path, SaveFileFormat::Write(SaveDataObject{9, 1, 2, 3}, true));
  save.Load();
  save.Save();
  EXPECT_EQ(SaveFileFormat::Read(savetest::ReadRaw(path), true), (SaveDataObject{9, 1, 2, 3}));
}

// --- two copies on one file ----------------------------------------------------------------

// This copy loaded the file, another copy wrote its own record since, then this copy saves: the
// file holds the higher best, and the volumes of whichever copy changed them last.
TEST_F(SaveDataTest, ASaveWritesTheMergeWithWhatAnotherCopyStoredMeanwhile) {
  struct Case {
    const char* name;
    SaveDataObject loaded;  // the file when this copy started
    SaveDataObject other;   // what another copy wrote after that
    int myBest;             // this copy's best when it saves
    int myBgm, mySe;        // this copy's volumes then (changed when they differ from `loaded`)
    SaveDataObject expected;
  };
  const Case cases[] = {
      {"their best is higher", {1, 100, 100, 100}, {1, 100, 100, 500}, 300, 100, 100, {1, 100, 100, 500}},
      {"my best is higher", {1, 100, 100, 100}, {1, 100, 100, 200}, 300, 100, 100, {1, 100, 100, 300}},
      {"they changed the volumes, I did not", {1, 100, 100, 100}, {1, 40, 30, 100}, 300, 100, 100, {1, 40, 30, 300}},
      {"we both changed them, mine are later", {1, 100, 100, 100}, {1, 40, 30, 100}, 100, 70, 60, {1, 70, 60, 100}},
      {"only I changed them", {1, 100, 100, 100}, {1, 100, 100, 900}, 100, 70, 60, {1, 70, 60, 900}},
  };
  // The second WriteRaw comes after Load, so Save can only reach the expected result by reading
  // the file again before it writes. In the third case my 100 and 100 equal what was loaded and
  // count as unchanged, so the stored 40 and 30 win, while my best of 300 beats 100.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    save.ResetForNewProcess();
    savetest::WriteRaw(path, SaveFileFormat::Write(c.loaded, true));
    save.Load();
    savetest::WriteRaw(path, SaveFileFormat::Write(c.other, true));
    SetRecord(c.myBgm, c.mySe, c.myBest);
    save.Save();
    EXPECT_EQ(SaveFileFormat::Read(savetest::ReadRaw(path), true), c.expected);
    ExpectRecord(c.expected.bgmVolume, c.expected.seVolume, c.expected.highScore);
  }
}

// Volumes changed here count as this copy's news until a save has really written them: a saved
// change is no longer news, a failed one still is.
TEST_F(SaveDataTest, AVolumeChangeIsThisCopysNewsUntilItHasBeenSaved) {
  save.Load();
  SetRecord(70, 60, 0);
  save.Save();
  savetest::WriteRaw(path, SaveFileFormat::Write(SaveDataObject{1, 20, 10, 0}, true));
  // Only the best changes now. The 70 and 60 in memory were already saved, so they give way to the
  // 20 and 10 written since.
  save.SetHighScore(5);
  save.Save();
  EXPECT_EQ(SaveFileFormat::Read(savetest::ReadRaw(path), true), (SaveDataObject{1, 20, 10, 5}));

  SetRecord(90, 80, 5);
  // Arms one failure only: the next Save throws, and the one after it goes through.
  engine::Files::FailNextReplace(engine::Files::ReplaceStep::Write, ENOSPC);
  EXPECT_THROW(save.Save(), engine::FileError);
  ExpectRecord(90, 80, 5);
  savetest::WriteRaw(path, SaveFileFormat::Write(SaveDataObject{1, 20, 10, 50}, true));
  // The failed save left 90 and 80 pending, so they override the stored 20 and 10, while the
  // stored best of 50 beats 5.
  save.Save();
  EXPECT_EQ(SaveFileFormat::Read(savetest::ReadRaw(path), true), (SaveDataObject{1, 90, 80, 50}));
}

// Another copy's stored record (a page's other tab) is taken in without writing anything: its
// higher best, and its volumes unless this copy has a change of its own to save.
TEST_F(SaveDataTest, NewsFromAnotherCopyIsTakenInWithoutWriting) {
  // 100 and 100 are the defaults, so this makes no volume change of its own and the stored 40 and
  // 30 can come in below.
  SetRecord(100, 100, 300);
  save.TakeFromStored(SaveFileFormat::Write(SaveDataObject{1, 40, 30, 200}, true));
  ExpectRecord(40, 30, 300);
  save.TakeFromStored(SaveFileFormat::Write(SaveDataObject{1, 40, 30, 800}, true));
  ExpectRecord(40, 30, 800);
  save.SetBgmVolume(90);
  // One changed volume protects the pair: only the music volume was set to 90, yet the stored 10
  // is refused for both and the effects stay at 30.
  save.TakeFromStored(SaveFileFormat::Write(SaveDataObject{1, 10, 10, 800}, true));
  ExpectRecord(90, 30, 800);
  // Text that cannot be decoded is ignored without an exception, and the record stays as it was.
  save.TakeFromStored("not a save file");
  ExpectRecord(90, 30, 800);
  EXPECT_TRUE(Names().empty());
}

// Every failed save is counted and said in a player's words, naming what was lost.
TEST_F(SaveDataTest, FailedSavesAreCountedAndSaidInAPlayersWords) {
  // Stores a best of 10 first. The cases with 20, 30 and 40 then have a best to lose, while the
  // last one goes back to 10, so only its volumes of 50 are unsaved and the notice speaks of
  // settings.
  save.SetHighScore(10);
  save.Save();
  EXPECT_EQ(save.Failures().count, 0);
  struct Case {
    int error;
    int best;
    const char* notice;
  };
  const Case cases[] = {
      {ENOSPC, 20, "Your best could not be saved: the disk is full"},
      {EROFS, 30, "Your best could not be saved: the disk is read-only"},
      {EACCES, 40, "Your best could not be saved: the game may not write to its data folder"},
      {EIO, 10, "Your settings could not be saved: the disk reported an error"},
  };
  int64_t count = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice);
    SetRecord(50, 50, c.best);
    engine::Files::FailNextReplace(engine::Files::ReplaceStep::Write, c.error);
    EXPECT_THROW(save.Save(), engine::FileError);
    EXPECT_EQ(save.Failures().count, ++count);
    EXPECT_EQ(save.Failures().lastNotice, c.notice);
    EXPECT_NE(save.Failures().lastError.find(path), std::string::npos) << save.Failures().lastError;
    EXPECT_NE(save.Failures().lastError.find(std::strerror(c.error)), std::string::npos) << save.Failures().lastError;
  }
}

// --- damaged files -------------------------------------------------------------------------

struct SaveDataDamagedFileTest : SaveDataTest, ::testing::WithParamInterface<savetest::DamagedSaveFile> {};

TEST_P(SaveDataDamagedFileTest, LoadRaisesNamingFileAndLayerAndKeepsTheRecord) {
  SetRecord(35, 70, 777);
  savetest::WriteRaw(path, GetParam().bytes);
  try {
    save.Load();
    ADD_FAILURE() << "no error";
  } catch (const engine::FormatError& e) {
    // rfind with position 0 tests for a prefix: the message must begin with the path and the name
    // of the layer that failed.
    EXPECT_EQ(std::string(e.what()).rfind(path + ": " + GetParam().layer, 0), 0u) << e.what();
  }
  ExpectRecord(35, 70, 777);
  EXPECT_EQ(savetest::ReadRaw(path), GetParam().bytes);
}

TEST_P(SaveDataDamagedFileTest, ASaveAfterAFailedLoadKeepsTheFileAside) {
  savetest::WriteRaw(path, GetParam().bytes);
  EXPECT_THROW(save.Load(), engine::FormatError);
  save.SetHighScore(55);
  // The save must not overwrite what Load could not read: it keeps the damaged bytes as
  // savedata.json.bad, unchanged, and writes a new file with the best of 55.
  save.Save();
  EXPECT_EQ(Names(), (std::set<std::string>{"savedata.json", "savedata.json.bad"}));
  EXPECT_EQ(savetest::ReadRaw(path + ".bad"), GetParam().bytes);
  EXPECT_EQ(SaveFileFormat::Read(savetest::ReadRaw(path), true).highScore, 55);
}

// The id becomes part of the test name, so it must be unique and made of characters that
// GoogleTest allows there.
INSTANTIATE_TEST_SUITE_P(DamagedFiles, SaveDataDamagedFileTest, ::testing::ValuesIn(savetest::DamagedSaveFiles()),
                         [](const auto& testCase) { return testCase.param.id; });

TEST_F(SaveDataTest, AFolderInPlaceOfTheFileIsAFileError) {
  fs::create_directory(path);
  SetRecord(1, 2, 3);
  try {
    save.Load();
    ADD_FAILURE() << "no error";
  } catch (const engine::FileError& e) {
    EXPECT_EQ(e.Path(), path);
    EXPECT_EQ(e.Reason(), "not a regular file");
  }
  ExpectRecord(1, 2, 3);
}

TEST_F(SaveDataTest, AnOversizedFileIsNotReadWhole) {
  savetest::WriteRaw(path, std::string(SaveFileFormat::MAX_FILE_BYTES + 1, 'x'));
  EXPECT_THROW(save.Load(), engine::FileError);
  ExpectRecord(100, 100, 0);
}

// --- saves that fail -----------------------------------------------------------------------

TEST_F(SaveDataTest, AFailedSaveLeavesTheOldFileAndRaisesTheFileError) {
  struct Case {
    engine::Files::ReplaceStep step;
    int error;
  };
  // Breaks the replacement at four points in turn, from creating the new file to renaming it. At
  // none of them may the old file change or a half-written one stay in the folder.
  const Case cases[] = {{engine::Files::ReplaceStep::Create, ENOSPC},
                        {engine::Files::ReplaceStep::Write, ENOSPC},
                        {engine::Files::ReplaceStep::Flush, EIO},
                        {engine::Files::ReplaceStep::Rename, EACCES}};
  SetRecord(40, 50, 60);
  save.Save();
  const std::string old = savetest::ReadRaw(path);
  SetRecord(1, 2, 3);
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.step));
    engine::Files::FailNextReplace(c.step, c.error);
    try {
      save.Save();
      ADD_FAILURE() << "no error";
    } catch (const engine::FileError& e) {
      EXPECT_EQ(e.Path(), path);
      EXPECT_NE(std::string(e.what()).find(std::strerror(c.error)), std::string::npos) << e.what();
    }
    EXPECT_EQ(savetest::ReadRaw(path), old);
    EXPECT_EQ(Names(), std::set<std::string>{"savedata.json"});
    // The unsaved record stays in memory, so a later Save can still write it.
    ExpectRecord(1, 2, 3);
  }
}

TEST(SaveDataNoFolderTest, ADataFolderBelowARegularFileFailsWithTheSystemReason) {
  std::string scratch = (fs::temp_directory_path() / "snowlark-blocked-XXXXXX").string();
  ASSERT_NE(mkdtemp(scratch.data()), nullptr);
  const std::string blocker = scratch + "/blocker";
  savetest::WriteRaw(blocker, "a regular file");
  engine::testing::HarnessOptions options;
  // The data folder would lie below a regular file, so the system cannot create or open anything
  // there and answers ENOTDIR.
  options.dataDir = blocker + "/data";
  engine::testing::Harness h(options);
  SaveData& save = SaveData::Instance();
  save.ResetForNewProcess();
  save.SetHighScore(12);
  try {
    save.Save();
    ADD_FAILURE() << "no error";
  } catch (const engine::FileError& e) {
    EXPECT_EQ(e.Path(), blocker + "/data/savedata.json");
    EXPECT_NE(e.Reason().find(std::strerror(ENOTDIR)), std::string::npos) << e.what();
  }
  EXPECT_EQ(savetest::ReadRaw(blocker), "a regular file");
  EXPECT_EQ(save.GetHighScore(), 12);
  save.ResetForNewProcess();
  fs::remove_all(scratch);
}

TEST_F(SaveDataTest, WithoutADataFolderNothingIsReadOrWritten) {
  // An empty data path means there is nowhere to store: Save and Load then return without an
  // error, and Load leaves the best of 5 alone.
  h.Platform().SetDataPath("");
  save.SetHighScore(5);
  save.Save();
  save.Load();
  EXPECT_EQ(save.GetHighScore(), 5);
  EXPECT_TRUE(Names().empty());
}

}  // namespace
