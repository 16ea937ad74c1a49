// The volume options from the title: sliders change the live volumes at once, and closing the
// panel saves them as whole percents only when something changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/ui/Slider.h"
#include "game/services/SimpleSoundManager.h"
#include "tests/engine/audio/TempFolder.h"
#include "tests/game/ui/TitleSceneFixture.h"

namespace {

// Asks for the manager on each call, so it follows the one belonging to the running harness; the
// across-launches test starts two harnesses for each percent. The reference is to the live
// volumes, so setting them through it changes what the panel will show.
snowlark::SimpleSoundVolume& LiveVolume() { return snowlark::SimpleSoundManager::Instance()->Volume(); }

class TitleOptionsTest : public gametest::TitleSceneFixture {
 protected:
  // A failed ASSERT in a void helper returns from the helper only, so the calling test still runs
  // on and may report further failures.
  void Open() {
    gametest::TapOn(h, *menu->_buttonOption);
    Settle();
    ASSERT_TRUE(option->IsVisible());
  }
  void Close() {
    gametest::TapOn(h, *option->_buttonBack);
    Settle();
    ASSERT_TRUE(menu->IsVisible());
  }
  // The fraction runs across the slider, from 0 at its start to 1 at its end.
  void Press(const engine::ui::Slider& slider, float fraction) { h.Tap(gametest::ScreenPointAcross(slider, fraction)); }
};

TEST_F(TitleOptionsTest, ClosingWithoutAChangeWritesNoFile) {
  Open();
  Close();
  EXPECT_FALSE(SaveFileExists());
}

TEST_F(TitleOptionsTest, SliderChangesTheLiveVolumeAtOnceAndSavesOnlyOnClose) {
  Open();
  // 0.579 is picked to tell truncation from rounding: 57.9 percent is saved as 57, where rounding
  // would give 58.
  Press(*option->_sliderVolumeBgm, 0.579f);
  EXPECT_NEAR(LiveVolume().BgmVolume(), 0.579f, 1e-4f);
  EXPECT_FLOAT_EQ(LiveVolume().SeVolume(), 1.0f);
  EXPECT_FALSE(SaveFileExists()) << "nothing is saved while the panel is open";
  Close();
  ASSERT_TRUE(SaveFileExists());

  snowlark::SaveData& save = snowlark::SaveData::Instance();
  // Drops the values held in memory, so the figures checked below can only come from the file that
  // Close wrote.
  save.ResetForNewProcess();
  save.Load();
  EXPECT_EQ(save.GetBgmVolume(), 57) << "truncated, not rounded";
  EXPECT_EQ(save.GetSeVolume(), 100);
}

TEST_F(TitleOptionsTest, SliderMovedBackToItsValueWritesNoFile) {
  Open();
  const engine::ui::Slider& effects = *option->_sliderVolumeSe;
  // One unbroken drag, so the slider passes through 0.3 and is let go at full, the value it had on
  // opening. The check in the middle proves that the volume really moved before it came back.
  h.PointerDown(gametest::ScreenPointAcross(effects, 0.3f));
  h.Step();
  EXPECT_NEAR(LiveVolume().SeVolume(), 0.3f, 1e-4f);
  h.PointerMove(gametest::ScreenPointAcross(effects, 1.5f));  // past the end: back to full
  h.Step();
  h.PointerUp();
  h.Step();
  EXPECT_FLOAT_EQ(LiveVolume().SeVolume(), 1.0f);
  Close();
  EXPECT_FALSE(SaveFileExists());
}

TEST_F(TitleOptionsTest, PanelShowsTheLiveVolumes) {
  // Set before the panel opens, and different for the two sliders, so a swapped pair would show.
  LiveVolume().SetBgmVolume(0.25f);
  LiveVolume().SetSeVolume(0.75f);
  Open();
  EXPECT_FLOAT_EQ(option->_sliderVolumeBgm->Value(), 0.25f);
  EXPECT_FLOAT_EQ(option->_sliderVolumeSe->Value(), 0.75f);
}

// A data folder that cannot be written: closing the panel still closes it, the new volume stays
// in effect, and the failure is reported.
class TitleOptionsUnwritableTest : public gametest::TitleSceneFixture {
 protected:
  // Static because the constructor calls it to build the base class, before this object's own part
  // exists.
  static engine::testing::HarnessOptions Unwritable() {
    engine::testing::HarnessOptions options = gametest::GameOptions();
    // The proc file system takes no new folders, even from root, so the save fails whoever runs
    // the test.
    options.dataDir = "/proc/snowlark-no-such-folder";
    return options;
  }
  TitleOptionsUnwritableTest() : TitleSceneFixture(Unwritable()) {}
};

TEST_F(TitleOptionsUnwritableTest, SaveThatFailsIsReportedAndThePanelStillCloses) {
  gametest::TapOn(h, *menu->_buttonOption);
  Settle();
  h.Tap(gametest::ScreenPointAcross(*option->_sliderVolumeBgm, 0.4f));
  ::testing::internal::CaptureStderr();
  // The save runs within this tap, so stderr is captured just around it, and the views must
  // already have changed places without a further wait.
  gametest::TapOn(h, *option->_buttonBack);
  const std::string report = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("cannot save the volume settings"), std::string::npos) << report;
  EXPECT_NE(report.find("/proc/snowlark-no-such-folder"), std::string::npos) << "names the file: " << report;
  EXPECT_TRUE(menu->IsVisible());
  EXPECT_FALSE(option->IsVisible());
  EXPECT_NEAR(LiveVolume().BgmVolume(), 0.4f, 1e-3f);
  EXPECT_EQ(snowlark::SaveData::Instance().GetBgmVolume(), 40) << "kept in memory for a later save";
}

// The whole way between launches: saved percents are read at start-up as percent * 0.01, which
// for some values lands a hair below; a save made for the other slider must not lower them.
TEST(TitleOptionsAcrossLaunchesTest, SavedPercentsSurviveASaveOfTheOtherSlider) {
  const int percents[] = {0, 5, 10, 23, 57, 60, 99, 100};
  for (int percent : percents) {
    // A new folder for each percent keeps one pass from reading the file of the pass before.
    audiotest::TempFolder data;
    engine::testing::HarnessOptions options = gametest::GameOptions();
    options.dataDir = data.Path().string();
    snowlark::SaveData& save = snowlark::SaveData::Instance();
    {
      // First launch: the folder is still empty, and the block ends this harness before the second
      // one starts on the same folder.
      save.ResetForNewProcess();
      engine::testing::Harness h(options);
      snowlark::InstallGame(h.GetEngine());
      h.Boot({"TitleScene"});
      h.Step();
      save.SetBgmVolume(percent);
      save.SetSeVolume(percent);
      save.Save();
    }
    {
      // Second launch: with the memory cleared, the volume seen after start-up must have come from
      // the file.
      save.ResetForNewProcess();
      engine::testing::Harness h(options);
      snowlark::InstallGame(h.GetEngine());
      h.Boot({"TitleScene"});
      h.Step();
      EXPECT_FLOAT_EQ(LiveVolume().BgmVolume(), static_cast<float>(percent) * 0.01f) << "restored at start-up";
      auto* title = gametest::Find<snowlark::TitleScene>();
      h.StepSeconds(0.4);
      gametest::TapOn(h, *title->_titleView->_buttonOption);
      h.StepSeconds(0.4);
      // The press goes to the far side of the saved value, so the effects volume is sure to
      // change: 23 goes to about 80, 57 to about 20. No percent in the list is near its own
      // target.
      h.Tap(gametest::ScreenPointAcross(*title->_optionView->_sliderVolumeSe, percent < 50 ? 0.8f : 0.2f));
      gametest::TapOn(h, *title->_optionView->_buttonBack);
      save.ResetForNewProcess();
      save.Load();
      EXPECT_NE(save.GetSeVolume(), percent) << "the effects volume was saved";
      EXPECT_EQ(save.GetBgmVolume(), percent) << "the music volume was not touched";
    }
  }
  // The save data is a singleton that outlives each harness, so the last percent is cleared before
  // other tests run.
  snowlark::SaveData::Instance().ResetForNewProcess();
}

}  // namespace
