// The run scene's UI: the canvas with its five views, the mask and the shared option view.
#pragma once

namespace engine {
class SceneObject;
}

namespace snowlark {
class ControlView;
class CountView;
class CrashFlash;
class OptionView;
class PauseView;
class ResultView;
class StatusView;
class GhostView;
class WatchView;
}  // namespace snowlark

namespace snowlark::scenes {

struct GameSceneViews {
  StatusView* statusView = nullptr;
  ControlView* controlView = nullptr;
  CountView* countView = nullptr;
  CrashFlash* crashFlash = nullptr;
  engine::SceneObject* maskView = nullptr;  // inactive until the pause menu or the result shows
  PauseView* pauseView = nullptr;
  ResultView* resultView = nullptr;
  OptionView* optionView = nullptr;
  WatchView* watchView = nullptr;  // over a replay being watched
  GhostView* ghostView = nullptr;  // in a race
};

// Builds the run scene's canvas (at the scene root) and returns its views.
GameSceneViews BuildGameSceneUi();

}  // namespace snowlark::scenes
