// A run scene started as the app would start it (with the service scene), for scenario tests
// that play through the pointer and keys.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Time.h"
#include "game/app/GameEnv.h"
#include "game/app/GameSetup.h"
#include "game/run/Block.h"
#include "game/run/GameScene.h"
#include "game/run/Player.h"
#include "game/services/SaveData.h"
#include "game/ui/ControlView.h"
#include "game/ui/FadeManager.h"
#include "game/ui/PauseView.h"
#include "game/ui/ResultView.h"
#include "tests/game/ui/GameTestKit.h"

namespace runtest {

class RunFixture : public ::testing::Test {
 protected:
  engine::testing::Harness h{gametest::GameOptions()};

  void SetUp() override {
    snowlark::GameEnv::Reset();
    snowlark::SaveData::Instance().ResetForNewProcess();
    engine::Time::SetTimeScale(1);
    snowlark::InstallGame(h.GetEngine());
  }
  void TearDown() override {
    engine::Time::SetTimeScale(1);
    snowlark::GameEnv::Reset();
  }

  void StartRun() {
    h.Boot({"GameScene"});
    h.Step();
    ASSERT_NE(Scene(), nullptr);
  }
  snowlark::GameScene* Scene() { return gametest::Find<snowlark::GameScene>(); }
  snowlark::Player* Runner() { return Scene()->_player; }
  float RunnerX() { return Runner()->GetTransform().Position().x; }
  std::string SavePath() const { return h.DataDir() + "/savedata.json"; }

  // Steps until `done` holds, at most `seconds`; true when it held.
  template <class F>
  bool StepUntil(F done, double seconds) {
    int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      h.Step();
    }
    return done();
  }
  bool StepUntilControls() {
    return StepUntil([&] { return Scene()->_controlView->IsVisible(); }, 5);
  }
  // A point on the track, clear of every button.
  engine::Vector2 OpenScreen() const { return {375, 600}; }
};

}  // namespace runtest
