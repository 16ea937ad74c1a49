// "GameScene": the run. The world, the in-run UI and the controller that ties them together.
#include "engine/core/SceneObject.h"
#include "game/run/GameScene.h"
#include "game/run/Player.h"
#include "game/ui/ControlView.h"
#include "game/ui/GhostView.h"
#include "game/ui/RunControlsLayout.h"
#include "game/scenes/GameSceneUi.h"
#include "game/scenes/GameSceneWorld.h"
#include "game/scenes/Scenes.h"

namespace snowlark::scenes {

// Builds the world, then the UI, and hands the pointers from both to one controller object. The
// world comes first because two links cross over: the move button's layout needs the player's
// transform, and the ghost's read-out needs the ghost runner. Both are set after BuildGameSceneUi
// has closed its construction bracket, so a view must not count on them in its creation step. The
// layout is found through the control view because both components sit on the same host object.
void BuildGameScene(engine::Scene&) {
  GameSceneWorld world = BuildGameSceneWorld();
  GameSceneViews views = BuildGameSceneUi();
  GameScene* controller = engine::SceneObject::Create("GameScene")->AddComponent<GameScene>();
  AttachWorld(*controller, world);
  controller->_statusView = views.statusView;
  controller->_controlView = views.controlView;
  controller->_countView = views.countView;
  controller->_maskView = views.maskView;
  controller->_pauseView = views.pauseView;
  controller->_resultView = views.resultView;
  if (auto* layout = views.controlView->GetSceneObject().GetComponent<RunControlsLayout>()) layout->_runner = &world.player->GetTransform();
  controller->_optionView = views.optionView;
  controller->_watchView = views.watchView;
  controller->_ghostView = views.ghostView;
  if (views.ghostView) views.ghostView->_ghost = world.ghost;
}

}  // namespace snowlark::scenes
