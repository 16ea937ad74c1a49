// The run scene's UI on its own, with the service scene, and listeners that log what the views
// report ("control.push", "pause.back", "result.retry", "option.back", ...).
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "game/app/GameSetup.h"
#include "game/scenes/GameSceneUi.h"
#include "game/services/SaveData.h"
#include "game/ui/ControlView.h"
#include "game/ui/CountView.h"
#include "game/ui/OptionView.h"
#include "game/ui/PauseView.h"
#include "game/ui/ResultView.h"
#include "game/ui/StatusView.h"
#include "support/EventLog.h"
#include "tests/game/ui/GameTestKit.h"

namespace gametest {

// Each recorder turns a listener call into a text with the view's name in front. Pause and result
// views both have retry and title buttons, and the prefix tells them apart in the one shared log.
// The recorder keeps a pointer, so the log must outlive it.
struct ControlRecorder : snowlark::ControlView::IListener {
  testsupport::EventLog* log;
  explicit ControlRecorder(testsupport::EventLog& l) : log(&l) {}
  void OnButtonPushMove() override { log->Add("control.push"); }
  void OnButtonReleaseMove() override { log->Add("control.release"); }
  void OnButtonClickPause() override { log->Add("control.pause"); }
};

struct PauseRecorder : snowlark::PauseView::IListener {
  testsupport::EventLog* log;
  explicit PauseRecorder(testsupport::EventLog& l) : log(&l) {}
  void OnButtonClickBack() override { log->Add("pause.back"); }
  void OnButtonClickRetry() override { log->Add("pause.retry"); }
  void OnButtonClickTitle() override { log->Add("pause.title"); }
  void OnButtonClickOption() override { log->Add("pause.option"); }
};

struct ResultRecorder : snowlark::ResultView::IListener {
  testsupport::EventLog* log;
  explicit ResultRecorder(testsupport::EventLog& l) : log(&l) {}
  void OnButtonClickRetry() override { log->Add("result.retry"); }
  void OnButtonClickTitle() override { log->Add("result.title"); }
};

struct OptionRecorder : snowlark::OptionView::IListener {
  testsupport::EventLog* log;
  explicit OptionRecorder(testsupport::EventLog& l) : log(&l) {}
  void OnButtonClickBack() override { log->Add("option.back"); }
};

// Boots a scene that holds nothing but the run's UI and connects one recorder to each view that
// has a listener. The status and count views get none. Tests show a view, wait with Settle, act
// through the harness and then read `log`.
class RunViewsFixture : public ::testing::Test {
 protected:
  // Long enough for any show or hide animation of the run's UI.
  static constexpr double SETTLE_SECONDS = 0.4;

  engine::testing::Harness h{GameOptions()};
  snowlark::scenes::GameSceneViews views;
  // Declared before the recorders, which take its address, so it is built before them and
  // destroyed after them.
  testsupport::EventLog log;
  ControlRecorder control{log};
  PauseRecorder pause{log};
  ResultRecorder result{log};
  OptionRecorder option{log};

  void SetUp() override {
    snowlark::SaveData::Instance().ResetForNewProcess();
    snowlark::InstallGame(h.GetEngine());
    // The scene's builder fills `views` when the scene is loaded, so the members cannot be used
    // before Boot and the first step. It captures the fixture, which lives longer than the harness
    // it owns.
    h.GetEngine().RegisterScene("RunUi", [this](engine::Scene&) { views = snowlark::scenes::BuildGameSceneUi(); });
    h.Boot({"RunUi"});
    h.Step();
    // Tests may call Init again to replace a listener, even with null.
    views.controlView->Init(&control);
    views.pauseView->Init(&pause);
    views.resultView->Init(&result);
    views.optionView->Init(&option);
  }
  void TearDown() override { snowlark::SaveData::Instance().ResetForNewProcess(); }

  // 0.4 s is 24 frames. Positions should be read and buttons tapped after this, when the views
  // have stopped moving.
  void Settle() { h.StepSeconds(SETTLE_SECONDS); }
  // Lets the sound manager start what was asked for (it starts one effect per frame).
  void LetSoundsStart() { h.Step(2); }
};

}  // namespace gametest
