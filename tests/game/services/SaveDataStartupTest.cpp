// The save file at start-up: read once by the bootstrap; an unreadable one is reported once,
// kept aside, and the game goes on with the defaults.
#include <gtest/gtest.h>

#include <cerrno>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/app/Errors.h"
#include "engine/app/Files.h"
#include "engine/platform/headless/Harness.h"
#include "game/app/GameSetup.h"
#include "game/services/SaveData.h"
#include "game/services/SaveFileFormat.h"
#include "game/services/SimpleSoundManager.h"
#include "tests/game/services/SaveDataFixtures.h"

namespace fs = std::filesystem;
using snowlark::SaveData;
using snowlark::SaveDataObject;
using snowlark::SaveFileFormat;

namespace {

const char* const REPORT = "save file cannot be read";

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

struct SaveDataStartupTest : ::testing::Test {
  engine::testing::Harness h;
  SaveData& save = SaveData::Instance();
  std::string path;

  void SetUp() override {
    save.ResetForNewProcess();
    path = h.DataDir() + "/savedata.json";
  }
  void TearDown() override { save.ResetForNewProcess(); }

  // Boots the game and returns what it wrote on stderr.
  std::string Start() {
    snowlark::InstallGame(h.GetEngine());
    ::testing::internal::CaptureStderr();
    h.Boot(snowlark::FirstScenes());
    h.Step(2);
    return ::testing::internal::GetCapturedStderr();
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(h.DataDir())) names.insert(entry.path().filename().string());
    return names;
  }
  void ExpectDefaults() const {
    EXPECT_EQ(save.GetBgmVolume(), 100);
    EXPECT_EQ(save.GetSeVolume(), 100);
    EXPECT_EQ(save.GetHighScore(), 0);
  }
};

TEST_F(SaveDataStartupTest, AGoodFileIsLoadedOnceQuietly) {
  savetest::WriteRaw(path, SaveFileFormat::Write(SaveDataObject{1, 35, 0, 4321}, true));
  const std::string err = Start();
  EXPECT_EQ(save.GetBgmVolume(), 35);
  EXPECT_EQ(save.GetSeVolume(), 0);
  EXPECT_EQ(save.GetHighScore(), 4321);
  // The stored volumes reach the sound manager, each from its own field.
  snowlark::SimpleSoundManager* sound = snowlark::SimpleSoundManager::Instance();
  ASSERT_NE(sound, nullptr);
  EXPECT_FLOAT_EQ(sound->Volume().BgmVolume(), 0.35f);
  EXPECT_FLOAT_EQ(sound->Volume().SeVolume(), 0.0f);
  EXPECT_EQ(Count(err, "save file"), 0u) << err;
  // Read once: a change to the file after start-up is not picked up by the running game.
  savetest::WriteRaw(path, SaveFileFormat::Write(SaveDataObject{1, 1, 1, 1}, true));
  h.Step(5);
  EXPECT_EQ(save.GetHighScore(), 4321);
}

TEST_F(SaveDataStartupTest, NoFileMeansDefaultsAndNoFile) {
  const std::string err = Start();
  ExpectDefaults();
  EXPECT_EQ(Count(err, "save file"), 0u) << err;
  EXPECT_TRUE(Names().empty());
}

struct SaveDataStartupDamagedTest : SaveDataStartupTest, ::testing::WithParamInterface<savetest::DamagedSaveFile> {};

TEST_P(SaveDataStartupDamagedTest, GoesOnWithDefaultsSaysOnceWhyAndKeepsTheFile) {
  savetest::WriteRaw(path, GetParam().bytes);
  const std::string err = Start();
  ExpectDefaults();
  EXPECT_EQ(Count(err, REPORT), 1u) << err;
  EXPECT_NE(err.find(path + ": " + GetParam().layer), std::string::npos) << err;
  EXPECT_NE(err.find("kept as " + path + ".bad"), std::string::npos) << err;
  EXPECT_EQ(Names(), std::set<std::string>{"savedata.json.bad"});
  EXPECT_EQ(savetest::ReadRaw(path + ".bad"), GetParam().bytes);

  // The first save writes a fresh file beside the kept one.
  save.SetHighScore(99);
  save.Save();
  EXPECT_EQ(savetest::ReadRaw(path + ".bad"), GetParam().bytes);
  EXPECT_EQ(SaveFileFormat::Read(savetest::ReadRaw(path), true).highScore, 99);
}

INSTANTIATE_TEST_SUITE_P(DamagedFiles, SaveDataStartupDamagedTest, ::testing::ValuesIn(savetest::DamagedSaveFiles()),
                         [](const auto& testCase) { return testCase.param.id; });

TEST_F(SaveDataStartupTest, AnEarlierKeptFileIsNotOverwritten) {
  savetest::WriteRaw(path + ".bad", "from an earlier launch");
  savetest::WriteRaw(path, "damaged");
  const std::string err = Start();
  ExpectDefaults();
  EXPECT_NE(err.find("kept as " + path + ".2.bad"), std::string::npos) << err;
  EXPECT_EQ(savetest::ReadRaw(path + ".bad"), "from an earlier launch");
  EXPECT_EQ(savetest::ReadRaw(path + ".2.bad"), "damaged");
}

TEST_F(SaveDataStartupTest, AFileThatCannotBeMovedAsideIsNeverOverwritten) {
  savetest::WriteRaw(path + ".bad", "kept 1");
  savetest::WriteRaw(path, "damaged");
  // The system refuses the move at the start and at the first save.
  engine::Files::FailNextReplace(engine::Files::ReplaceStep::SetAside, EACCES, 2);
  const std::string err = Start();
  ExpectDefaults();
  EXPECT_EQ(Count(err, REPORT), 1u) << err;
  EXPECT_NE(err.find("could not be moved aside"), std::string::npos) << err;
  save.SetHighScore(5);
  EXPECT_THROW(save.Save(), engine::FileError);
  EXPECT_EQ(savetest::ReadRaw(path), "damaged");
  EXPECT_EQ(savetest::ReadRaw(path + ".bad"), "kept 1");
  // Once the move works again, the next save keeps the file aside and writes the record.
  save.Save();
  EXPECT_EQ(savetest::ReadRaw(path + ".2.bad"), "damaged");
  EXPECT_EQ(savetest::ReadRaw(path + ".bad"), "kept 1");
  EXPECT_EQ(SaveFileFormat::Read(savetest::ReadRaw(path), true).highScore, 5);
}

TEST_F(SaveDataStartupTest, AFileThatCannotBeReadIsKeptAsideToo) {
  fs::create_directory(path);
  savetest::WriteRaw(path + "/inside", "player data");
  const std::string err = Start();
  ExpectDefaults();
  EXPECT_EQ(Count(err, REPORT), 1u) << err;
  EXPECT_NE(err.find(path + ": not a regular file"), std::string::npos) << err;
  EXPECT_EQ(savetest::ReadRaw(path + ".bad/inside"), "player data");
  save.Save();
  EXPECT_EQ(SaveFileFormat::Read(savetest::ReadRaw(path), true), SaveDataObject{});
}

// A link in place of the file that leads nowhere, or round in a loop, is as unreadable as a
// damaged file: said, kept aside, and the next best score is saved in a fresh file.
struct SaveDataStartupLinkTest : SaveDataStartupTest, ::testing::WithParamInterface<bool> {};

TEST_P(SaveDataStartupLinkTest, ALinkThatLeadsNowhereIsKeptAsideAndTheNextSaveIsKept) {
  const bool loop = GetParam();
  if (loop) {
    fs::create_symlink("savedata.json.loop", path);
    fs::create_symlink("savedata.json", path + ".loop");
  } else {
    fs::create_symlink("no-such-file", path);
  }
  const std::string err = Start();
  ExpectDefaults();
  EXPECT_EQ(Count(err, REPORT), 1u) << err;
  EXPECT_NE(err.find("kept as " + path + ".bad"), std::string::npos) << err;
  EXPECT_TRUE(fs::is_symlink(path + ".bad"));
  save.SetHighScore(777);
  save.Save();
  ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
  save.ResetForNewProcess();
  save.Load();
  EXPECT_EQ(save.GetHighScore(), 777);
}

INSTANTIATE_TEST_SUITE_P(Links, SaveDataStartupLinkTest, ::testing::Bool(),
                         [](const auto& testCase) { return testCase.param ? std::string("Loop") : std::string("Broken"); });

// Saves killed between making their temporary file and renaming it leave the file behind; the
// next start removes those, and nothing else in the folder.
TEST_F(SaveDataStartupTest, TemporaryFilesOfInterruptedSavesAreRemovedAtStartAndNothingElse) {
  savetest::WriteRaw(path, SaveFileFormat::Write(SaveDataObject{1, 80, 80, 250}, true));
  const std::vector<std::string> stale = {"savedata.json.tmp-a1B2c3", "savedata.json.tmp-ZZZZZZ"};
  const std::vector<std::string> others = {"savedata.json.tmp-short", "savedata.json.tmp-a1B2c3d", "savedata.json.tmp-ab!cd_",
                                           "other.json.tmp-a1B2c3", "notes.txt", "savedata.json.bad"};
  for (const std::string& name : stale) savetest::WriteRaw(h.DataDir() + "/" + name, "half a save");
  for (const std::string& name : others) savetest::WriteRaw(h.DataDir() + "/" + name, "keep me");
  fs::create_directory(h.DataDir() + "/savedata.json.tmp-folder");
  fs::create_symlink("notes.txt", h.DataDir() + "/savedata.json.tmp-link01");
  const std::string err = Start();
  EXPECT_EQ(save.GetHighScore(), 250);
  EXPECT_NE(err.find("removed 2 temporary files left by an interrupted save"), std::string::npos) << err;
  std::set<std::string> expected(others.begin(), others.end());
  expected.insert({"savedata.json", "savedata.json.tmp-folder", "savedata.json.tmp-link01"});
  EXPECT_EQ(Names(), expected);
  for (const std::string& name : others) EXPECT_EQ(savetest::ReadRaw(h.DataDir() + "/" + name), "keep me") << name;
}

}  // namespace
