/*
 * Drives the game through the logo, the title with its panels, and the views of a run, and writes
 * a picture of each state under /tmp/shots. It draws to an offscreen SDL platform and expects
 * nothing of the images, which are there to be looked at. Each picture follows the same path: show
 * the wanted views, run some frames so they settle, then shoot. The views share one screen, so
 * those of one state are hidden before the next is shown.
 */
#include "tests/engine/render/gl/GlSceneKit.h"
#include "game/app/GameSetup.h"
#include "game/scenes/GameSceneUi.h"
#include "game/ui/TitleScene.h"
#include "game/ui/ControlView.h"
#include "game/ui/StatusView.h"
#include "game/ui/CountView.h"
#include "game/ui/PauseView.h"
#include "game/ui/ResultView.h"
#include "game/ui/OptionView.h"
#include "game/services/SaveData.h"
#include "engine/core/Lifetime.h"
namespace {
// The request comes first because the picture is taken by a frame that runs after it; each shot
// therefore moves the game on by one frame.
void Shot(engine::sdl::SdlPlatform& p, engine::Engine& e, const std::string& name) {
  p.RequestScreenshot("/tmp/shots/" + name + ".png");
  e.Frame();
}
TEST(TmpShot, Scenes) {
  std::filesystem::create_directories("/tmp/shots");
  sdltest::TempDir temp;
  auto options = sdltest::Offscreen(750, 1334, temp.Path());
  options.assetsPath = "/work/main/build/views/assets";
  SDLTEST_CREATE_OR_SKIP(platform, options);
  engine::Engine engine(*platform);
  snowlark::SaveData::Instance().ResetForNewProcess();
  snowlark::InstallGame(engine);
  snowlark::scenes::GameSceneViews views;
  // The views are handed out through the captured variable, which is filled only when the scene is
  // built. They must not be used before RunUi has loaded.
  engine.RegisterScene("RunUi", [&](engine::Scene&) { views = snowlark::scenes::BuildGameSceneUi(); });
  engine.Boot({"LogoScene"});
  for (int i = 0; i < 60; ++i) engine.Frame();
  Shot(*platform, engine, "logo");
  for (int i = 0; i < 200; ++i) engine.Frame();
  Shot(*platform, engine, "title");
  auto* title = engine::FindFirstObjectByType<snowlark::TitleScene>();
  title->OnButtonClickAbout();
  for (int i = 0; i < 30; ++i) engine.Frame();
  Shot(*platform, engine, "about");
  title->_aboutView->Hide();
  title->_optionView->Show();
  for (int i = 0; i < 30; ++i) engine.Frame();
  Shot(*platform, engine, "option");
  // Replaces the title scene, so the title pointer is not used past here, and the frames that
  // follow let the load build the views.
  engine::SceneManager::LoadScene("RunUi");
  for (int i = 0; i < 40; ++i) engine.Frame();
  views.countView->SetCount(3);
  views.countView->Show();
  for (int i = 0; i < 30; ++i) engine.Frame();
  Shot(*platform, engine, "count");
  views.countView->Hide();
  views.statusView->Show();
  views.controlView->Show();
  views.statusView->UpdateScore(123.4f);
  for (int i = 0; i < 30; ++i) engine.Frame();
  Shot(*platform, engine, "run");
  views.maskView->SetActive(true);
  views.pauseView->Show();
  for (int i = 0; i < 30; ++i) engine.Frame();
  Shot(*platform, engine, "pause");
  views.pauseView->Hide();
  views.statusView->Hide();
  views.controlView->Hide();
  views.resultView->SetScore(1234);
  views.resultView->SetHighScore(1234);
  views.resultView->SetNewRecord(true);
  views.resultView->Show();
  for (int i = 0; i < 30; ++i) engine.Frame();
  Shot(*platform, engine, "result");
  snowlark::SaveData::Instance().ResetForNewProcess();
}
}
