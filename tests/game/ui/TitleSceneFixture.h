// The title scene with the service scene, started directly (the logo is tested on its own).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/app/GameSetup.h"
#include "game/services/SaveData.h"
#include "game/ui/AboutView.h"
#include "game/ui/OptionView.h"
#include "game/ui/TitleScene.h"
#include "game/ui/TitleView.h"
#include "tests/game/platform/PlatformFixture.h"
#include "tests/game/ui/GameTestKit.h"

namespace gametest {

class TitleSceneFixture : public ::testing::Test {
 protected:
  static constexpr double SETTLE_SECONDS = 0.4;  // any panel animation is over
  static constexpr double SOUND_SECONDS = 1.1;   // a test clip has ended

  explicit TitleSceneFixture(engine::testing::HarnessOptions options = GameOptions()) : h(options) {}

  engine::testing::Harness h;
  snowlark::TitleScene* title = nullptr;
  snowlark::TitleView* menu = nullptr;
  snowlark::AboutView* about = nullptr;
  snowlark::OptionView* option = nullptr;

  void SetUp() override {
    // The stand-ins outlive a test: a rating prompt an earlier test left up, or the runs it
    // counted, would bring the prompt over this title and take its taps.
    ResetPlatformServices();
    snowlark::InstallGame(h.GetEngine());
    h.Boot({"TitleScene"});
    h.Step();
    title = Find<snowlark::TitleScene>();
    ASSERT_NE(title, nullptr);
    menu = title->_titleView;
    about = title->_aboutView;
    option = title->_optionView;
    Settle();
  }
  void TearDown() override { ResetPlatformServices(); }

  void Settle() { h.StepSeconds(SETTLE_SECONDS); }
  void LetSoundsEnd() { h.StepSeconds(SOUND_SECONDS); }
  void LetSoundsStart() { h.Step(2); }
  std::string SavePath() const { return h.DataDir() + "/" + snowlark::SaveData::FilePath; }
  bool SaveFileExists() const { return std::filesystem::exists(SavePath()); }

  // The model's angle about the vertical axis, in degrees.
  float ModelAngle() const { return title->_model->GetTransform().EulerAngles().y; }
};

// b - a, wrapped into (-180, 180].
inline float AngleStep(float a, float b) {
  float d = std::fmod(b - a, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

}  // namespace gametest
