#include "game/scenes/GameSceneUi.h"

#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/OptionPanel.h"
#include "game/scenes/UiBuilder.h"
#include "game/ui/ControlView.h"
#include "game/ui/CountView.h"
#include "game/ui/CrashFlash.h"
#include "game/ui/MasterCanvas.h"
#include "game/ui/BannerClearance.h"
#include "game/ui/PauseView.h"
#include "game/ui/ResultView.h"
#include "game/ui/RunControlsLayout.h"
#include "game/ui/StatusView.h"
#include "game/ui/GhostView.h"
#include "game/ui/WatchView.h"

namespace snowlark::scenes {

namespace {
constexpr const char* CATEGORY = "Scene-Game";

using engine::Transform;

// The distance in the top-left corner, clear of the far end of the track where the snowmen
// come into sight (the pause button has the other corner).
StatusView* BuildStatus(Transform* canvas) {
  engine::ui::RectTransform* host = MakeSafeAreaRect("StatusView", canvas);
  engine::SceneObject* element = MakeElement("Status", CATEGORY, &host->GetTransform(), Fade(0.2f), Fade(0.2f));
  const Place place{TOP_LEFT, {30 + 130, -130}, {260, 104}};
  MakeImage("ScoreBack", &element->GetTransform(), place, {1, 1, 1, 0.85f}, SPRITE_PILL)->SetRaycastTarget(false);
  const Place inside{TOP_LEFT, {30 + 130, -130}, {224, 104}};
  engine::ui::Text* score = MakeLabel("ScoreText", &element->GetTransform(), inside, "0.0m", 64, uipalette::Navy);

  auto* view = host->GetSceneObject().AddComponent<StatusView>();
  view->_scoreText = score;
  return view;
}

// The pause button in the top corner and the wide move button at the bottom.
ControlView* BuildControl(Transform* canvas) {
  engine::ui::RectTransform* host = MakeSafeAreaRect("ControlView", canvas);
  engine::SceneObject* element = MakeElement("Control", CATEGORY, &host->GetTransform(), Fade(0.2f), Fade(0.2f));
  Transform* root = &element->GetTransform();

  // A round navy button with the two bars of a pause sign.
  engine::ui::Button* pause = MakeButton("PauseButton", root, {TOP_RIGHT, {-90, -130}, {120, 120}}, uipalette::Navy, "", 40);
  pause->GetComponent<engine::ui::Image>()->SetSpriteName(SPRITE_CIRCLE);
  for (float x : {-14.0f, 14.0f})
    MakeImage("Bar", &pause->GetTransform(), {CENTER, {x, 0}, {14, 48}}, uipalette::White, SPRITE_PILL)->SetRaycastTarget(false);

  // The move button's own rectangle has no face: one of its two images is always on and takes
  // the touch for it. Its place and size here are the design phone's; RunControlsLayout moves it
  // clear of the runner on the screen at hand, and the faces and label follow it.
  engine::ui::RectTransform* move = MakeRect("MoveButton", root, {BOTTOM, {0, 220}, {540, 200}});
  auto* moveButton = move->GetSceneObject().AddComponent<engine::ui::Button>();
  moveButton->SetEnabled(false);
  Transform* moveRoot = &move->GetTransform();
  const auto face = [&](const char* name, engine::Color color) {
    auto* image = MakeFullRect(name, moveRoot)->GetSceneObject().AddComponent<engine::ui::Image>();
    image->SetColor(color);
    image->SetSpriteName(SPRITE_ROUNDED_RECT);
    return image;
  };
  engine::ui::Image* released = face("ImageL", uipalette::Ice);
  engine::ui::Image* pushed = face("ImageR", uipalette::Accent);
  pushed->GetSceneObject().SetActive(false);
  auto* label = MakeFullRect("Label", moveRoot)->GetSceneObject().AddComponent<engine::ui::Text>();
  label->SetText("PUSH");
  label->SetFontSize(76);
  label->SetColor(uipalette::White);
  label->SetAlignment(engine::ui::TextAlignment::MiddleCenter);
  // On a desktop, holding Space or the Left arrow is holding this button.
  auto* keys = move->GetSceneObject().AddComponent<engine::ui::KeyShortcut>();
  keys->AddKey(engine::KeyCode::Space);
  keys->AddKey(engine::KeyCode::LeftArrow);

  auto* view = host->GetSceneObject().AddComponent<ControlView>();
  view->_pauseButton = pause;
  view->_moveButton = moveButton;
  view->_moveButtonImageL = released;
  view->_moveButtonImageR = pushed;
  view->_moveButtonLabel = label;
  auto* layout = host->GetSceneObject().AddComponent<RunControlsLayout>();
  layout->_moveButton = move;
  layout->_controlView = view;
  return view;
}

// The big countdown digit: every number zooms in afresh.
CountView* BuildCount(Transform* canvas) {
  engine::ui::RectTransform* host = MakeSafeAreaRect("CountView", canvas);
  engine::ui::UIElementAnimation zoomIn = Fade(0.25f);
  zoomIn.hiddenScale = 1.6f;
  zoomIn.ease = engine::tween::Ease::OutCubic;
  engine::SceneObject* element = MakeElement("Count", CATEGORY, &host->GetTransform(), zoomIn, Fade(0));
  const Place place{CENTER, {0, 140}, {320, 320}};
  MakeImage("CountBack", &element->GetTransform(), place, {1, 1, 1, 0.8f}, SPRITE_CIRCLE)->SetRaycastTarget(false);
  engine::ui::Text* count = MakeLabel("CountText", &element->GetTransform(), place, "3", 250, uipalette::Accent);

  auto* view = host->GetSceneObject().AddComponent<CountView>();
  view->_textCount = count;
  return view;
}

// A white cover over the world and the read-outs, flashed for a moment when the runner crashes.
CrashFlash* BuildCrashFlash(Transform* canvas) {
  engine::ui::Image* cover = MakeImage("CrashFlash", canvas, {}, {1, 1, 1, 0});
  cover->GetComponent<engine::ui::RectTransform>()->Stretch();
  cover->SetRaycastTarget(false);
  return cover->GetSceneObject().AddComponent<CrashFlash>();
}

// The pause menu and the result come with the rectangle banner below them: they keep out of its way.
PauseView* BuildPause(Transform* canvas) {
  engine::ui::RectTransform* host = MakeSafeAreaRect("PauseView", canvas);
  BannerClearance* clearance = MakeBannerClearance(&host->GetTransform(), sdk::ads::AdSize::MediumRectangle());
  engine::SceneObject* element = MakeElement("Pause", CATEGORY, &clearance->GetTransform(), PanelShow(), PanelHide());
  Transform* panel = MakePanel("Panel", &element->GetTransform(), {CENTER, {0, 60}, {580, 720}}, "PAUSE");
  clearance->AddContent(panel->GetSceneObject().GetComponent<engine::ui::RectTransform>());
  const engine::Vector2 size{420, 110};

  auto* view = host->GetSceneObject().AddComponent<PauseView>();
  view->_buttonBack = MakeButton("BackButton", panel, {CENTER, {0, 130}, size}, uipalette::Accent, "RESUME", 52);
  view->_buttonRetry = MakeButton("RetryButton", panel, {CENTER, {0, -5}, size}, uipalette::Ice, "RETRY", 52);
  view->_buttonTitle = MakeButton("TitleButton", panel, {CENTER, {0, -140}, size}, uipalette::Ice, "TITLE", 52);
  view->_buttonOption = MakeButton("OptionButton", panel, {CENTER, {0, -275}, size}, uipalette::PaleBlue, "OPTION", 52, uipalette::Navy);
  return view;
}

// In a race: the ghost's line under the distance, on a see-through pill.
GhostView* BuildGhostLine(Transform* canvas) {
  engine::ui::RectTransform* host = MakeSafeAreaRect("GhostView", canvas);
  engine::SceneObject* element = MakeElement("Ghost", CATEGORY, &host->GetTransform(), Fade(0.2f), Fade(0.2f));
  const Place line{TOP_LEFT, {30 + 210, -232}, {420, 64}};
  MakeImage("GhostBack", &element->GetTransform(), line, {uipalette::Navy.r, uipalette::Navy.g, uipalette::Navy.b, 0.55f}, SPRITE_PILL)
      ->SetRaycastTarget(false);
  auto* view = host->GetSceneObject().AddComponent<GhostView>();
  view->_text = MakeLabel("GhostText", &element->GetTransform(), line, "GHOST", 34, uipalette::White);
  return view;
}

// Over a replay: "REPLAY" under the distance, a round button to leave in the pause button's
// corner, the speeds and the skip where the move button is; at the end, a panel.
WatchView* BuildWatch(Transform* canvas) {
  engine::ui::RectTransform* host = MakeSafeAreaRect("WatchView", canvas);
  engine::SceneObject* element = MakeElement("Watch", CATEGORY, &host->GetTransform(), Fade(0.2f), Fade(0.2f));
  Transform* root = &element->GetTransform();
  auto* view = host->GetSceneObject().AddComponent<WatchView>();
  const Place mark{TOP_LEFT, {30 + 130, -232}, {200, 64}};
  MakeImage("ReplayMark", root, mark, uipalette::Accent, SPRITE_PILL)->SetRaycastTarget(false);
  MakeLabel("ReplayText", root, mark, "REPLAY", 40, uipalette::White);
  view->_buttonLeave = MakeButton("LeaveButton", root, {TOP_RIGHT, {-90, -130}, {120, 120}}, uipalette::Navy, "\u00d7", 72);
  view->_buttonLeave->GetComponent<engine::ui::Image>()->SetSpriteName(SPRITE_CIRCLE);

  engine::ui::RectTransform* bar = MakeRect("Bar", root, {BOTTOM, {0, 200}, {620, 120}});
  view->_bar = &bar->GetSceneObject();
  const char* speeds[3] = {"1\u00d7", "2\u00d7", "4\u00d7"};
  for (int i = 0; i < 3; ++i)
    view->_buttonSpeed[i] = MakeButton(std::string("Speed") + std::to_string(WatchView::SPEEDS[i]), &bar->GetTransform(),
                                       {CENTER, {-240.0f + 130.0f * static_cast<float>(i), 0}, {116, 110}}, uipalette::Ice, speeds[i], 48);
  view->_buttonSkip = MakeButton("SkipButton", &bar->GetTransform(), {CENTER, {215, 0}, {190, 110}}, uipalette::Dusk, "SKIP", 48);
  view->_litColor = uipalette::Accent;
  view->_unlitColor = uipalette::Ice;

  Transform* panel = MakePanel("EndPanel", root, {CENTER, {0, 60}, {580, 600}}, "REPLAY");
  view->_endPanel = &panel->GetSceneObject();
  view->_textEndScore = MakeLabel("Score", panel, {CENTER, {0, 80}, {540, 130}}, "0.0m", 112, uipalette::Navy);
  view->_buttonRace = MakeButton("RaceButton", panel, {CENTER, {0, -60}, {420, 105}}, uipalette::Accent, "RACE IT", 50);
  view->_buttonTitle = MakeButton("TitleButton", panel, {CENTER, {0, -185}, {420, 105}}, uipalette::Ice, "TITLE", 50);
  return view;
}

ResultView* BuildResult(Transform* canvas) {
  engine::ui::RectTransform* host = MakeSafeAreaRect("ResultView", canvas);
  BannerClearance* clearance = MakeBannerClearance(&host->GetTransform(), sdk::ads::AdSize::MediumRectangle());
  engine::SceneObject* element = MakeElement("Result", CATEGORY, &clearance->GetTransform(), PanelShow(), PanelHide());
  Transform* panel = MakePanel("Panel", &element->GetTransform(), {CENTER, {0, 150}, {620, 880}}, "RESULT");
  clearance->AddContent(panel->GetSceneObject().GetComponent<engine::ui::RectTransform>());

  auto* view = host->GetSceneObject().AddComponent<ResultView>();
  view->_panel = panel->GetSceneObject().GetComponent<engine::ui::RectTransform>();
  view->_recordGap = 70;
  view->_textNewRecord = MakeLabel("NewRecord", panel, {CENTER, {0, 260}, {520, 64}}, "NEW RECORD", 50, uipalette::Accent);
  view->_textNewRecord->GetSceneObject().SetActive(false);
  view->_textScore = MakeLabel("Score", panel, {CENTER, {0, 155}, {560, 140}}, "0.0m", 124, uipalette::Navy);
  view->_textHighScore = MakeLabel("HighScore", panel, {CENTER, {0, 50}, {560, 60}}, "(Best 0.0m)", 44, uipalette::Dusk);
  view->_buttonRetry = MakeButton("RetryButton", panel, {CENTER, {0, -70}, {440, 115}}, uipalette::Accent, "RETRY", 54);
  // This run's replay: to watch, to race your best on, to share as a link.
  view->_buttonWatch = MakeButton("WatchButton", panel, {CENTER, {-150, -200}, {140, 96}}, uipalette::PaleBlue, "WATCH", 34, uipalette::Navy);
  view->_buttonRace = MakeButton("RaceButton", panel, {CENTER, {0, -200}, {140, 96}}, uipalette::PaleBlue, "RACE", 34, uipalette::Navy);
  view->_buttonShare = MakeButton("ShareButton", panel, {CENTER, {150, -200}, {140, 96}}, uipalette::PaleBlue, "SHARE", 34, uipalette::Navy);
  if (Transform* label = view->_buttonShare->GetTransform().Find("Label")) view->_textShare = label->GetSceneObject().GetComponent<engine::ui::Text>();
  view->_buttonTitle = MakeButton("TitleButton", panel, {CENTER, {0, -330}, {440, 105}}, uipalette::Ice, "TITLE", 54);
  return view;
}
}  // namespace

GameSceneViews BuildGameSceneUi() {
  // The views read their references in their creation step, so they wait until all is built.
  engine::Engine& engine = engine::Engine::Current();
  engine.BeginConstruction();

  engine::ui::Canvas* canvas = MakeCanvas("GameCanvas", 0);
  canvas->GetSceneObject().AddComponent<MasterCanvas>();
  Transform* root = &canvas->GetTransform();

  // Sibling order is drawing order: the run's read-outs, the shade, then the menus above it.
  GameSceneViews views;
  views.statusView = BuildStatus(root);
  views.controlView = BuildControl(root);
  views.countView = BuildCount(root);
  views.crashFlash = BuildCrashFlash(root);
  engine::ui::Image* mask = MakeImage("Mask", root, {CENTER, {0, 0}, {0, 0}}, uipalette::Shade);
  mask->GetComponent<engine::ui::RectTransform>()->Stretch();
  mask->GetSceneObject().SetActive(false);
  views.maskView = &mask->GetSceneObject();
  views.pauseView = BuildPause(root);
  views.resultView = BuildResult(root);
  // Options opened from the pause menu have the rectangle banner below them too.
  views.optionView = BuildOptionPanel(root, sdk::ads::AdSize::MediumRectangle());
  views.watchView = BuildWatch(root);
  views.ghostView = BuildGhostLine(root);

  engine.EndConstruction();
  return views;
}

}  // namespace snowlark::scenes
