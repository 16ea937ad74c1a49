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

struct SaveDataTest : ::testing::Test {
  engine::testing::Harness h;
  SaveData& save = SaveData::Instance();
  std::string path;

  void SetUp() override {
    save.ResetForNewProcess();
    path = h.DataDir() + "/savedata.json";
  }
  void TearDown() override { save.ResetForNewProcess(); }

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
    SetRecord(r.bgmVolume, r.seVolume, r.highScore);
    save.Save();
    save.ResetForNewProcess();
    save.Load();
    ExpectRecord(r.bgmVolume, r.seVolume, r.highScore);
  }
}

TEST_F(SaveDataTest, VersionIsReadAsTheFileHasItAndWrittenBack) {
  savetest::WriteRaw(path, SaveFileFormat::Write(SaveDataObject{9, 1, 2, 3}, true));
  save.Load();
  save.Save();
  EXPECT_EQ(SaveFileFormat::Read(savetest::ReadRaw(path), true), (SaveDataObject{9, 1, 2, 3}));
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
    EXPECT_EQ(std::string(e.what()).rfind(path + ": " + GetParam().layer, 0), 0u) << e.what();
  }
  ExpectRecord(35, 70, 777);
  EXPECT_EQ(savetest::ReadRaw(path), GetParam().bytes);
}

TEST_P(SaveDataDamagedFileTest, ASaveAfterAFailedLoadKeepsTheFileAside) {
  savetest::WriteRaw(path, GetParam().bytes);
  EXPECT_THROW(save.Load(), engine::FormatError);
  save.SetHighScore(55);
  save.Save();
  EXPECT_EQ(Names(), (std::set<std::string>{"savedata.json", "savedata.json.bad"}));
  EXPECT_EQ(savetest::ReadRaw(path + ".bad"), GetParam().bytes);
  EXPECT_EQ(SaveFileFormat::Read(savetest::ReadRaw(path), true).highScore, 55);
}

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
    ExpectRecord(1, 2, 3);
  }
}

TEST(SaveDataNoFolderTest, ADataFolderBelowARegularFileFailsWithTheSystemReason) {
  std::string scratch = (fs::temp_directory_path() / "snowlark-blocked-XXXXXX").string();
  ASSERT_NE(mkdtemp(scratch.data()), nullptr);
  const std::string blocker = scratch + "/blocker";
  savetest::WriteRaw(blocker, "a regular file");
  engine::testing::HarnessOptions options;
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
  h.Platform().SetDataPath("");
  save.SetHighScore(5);
  save.Save();
  save.Load();
  EXPECT_EQ(save.GetHighScore(), 5);
  EXPECT_TRUE(Names().empty());
}

}  // namespace
