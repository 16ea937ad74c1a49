// The run scene's UI as built: every view wired, every element where the views look for it,
// everything hidden at first, and every button reachable by a finger once its view is shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIElementButton.h"
#include "engine/ui/UIElementManager.h"
#include "tests/game/ui/RunViewsFixture.h"

namespace {

// One view of the run scene: the name and category its element is found under, and the buttons
// that must be on while it is shown and off while it is hidden.
struct ViewButtons {
  const char* element;
  const char* category;
  snowlark::ViewBehaviour* view;
  std::vector<engine::ui::Button*> buttons;
};

class GameSceneUiTest : public gametest::RunViewsFixture {
 protected:
  // Built anew on each call, since the pointers belong to the scene the fixture made for the
  // current test. It reads through the view pointers, so they must be set;
  // EveryViewAndReferenceIsSet is the test that reports a missing one. The mask is left out
  // because it is a plain scene object, not a view, and is checked separately.
  std::vector<ViewButtons> All() const {
    return {
        {"Status", "Scene-Game", views.statusView, {}},
        {"Control", "Scene-Game", views.controlView, {views.controlView->_pauseButton, views.controlView->_moveButton}},
        {"Count", "Scene-Game", views.countView, {}},
        {"Pause", "Scene-Game", views.pauseView,
         {views.pauseView->_buttonBack, views.pauseView->_buttonRetry, views.pauseView->_buttonTitle, views.pauseView->_buttonOption}},
        {"Result", "Scene-Game", views.resultView, {views.resultView->_buttonRetry, views.resultView->_buttonTitle}},
        {"Option", "Share", views.optionView, {views.optionView->_buttonBack}},
    };
  }
};

TEST_F(GameSceneUiTest, EveryViewAndReferenceIsSet) {
  // These stop the test on a null pointer, because the lines below read through the views. The
  // fields are only expected, so one run can report several gaps.
  ASSERT_NE(views.statusView, nullptr);
  ASSERT_NE(views.controlView, nullptr);
  ASSERT_NE(views.countView, nullptr);
  ASSERT_NE(views.pauseView, nullptr);
  ASSERT_NE(views.resultView, nullptr);
  ASSERT_NE(views.optionView, nullptr);
  ASSERT_NE(views.maskView, nullptr);
  EXPECT_NE(views.statusView->_scoreText, nullptr);
  EXPECT_NE(views.countView->_textCount, nullptr);
  const snowlark::ControlView& c = *views.controlView;
  EXPECT_TRUE(c._pauseButton && c._moveButton && c._moveButtonImageL && c._moveButtonImageR && c._moveButtonLabel);
  const snowlark::ResultView& r = *views.resultView;
  EXPECT_TRUE(r._buttonRetry && r._buttonTitle && r._textScore && r._textHighScore && r._textNewRecord);
  const snowlark::OptionView& o = *views.optionView;
  EXPECT_TRUE(o._buttonBack && o._sliderVolumeBgm && o._sliderVolumeSe);
}

TEST_F(GameSceneUiTest, ElementsStartHiddenWithTheirButtonsOff) {
  for (const ViewButtons& v : All()) {
    engine::ui::UIElement* element = engine::ui::UIElementManager::Find(v.element, v.category);
    ASSERT_NE(element, nullptr) << v.element;
    EXPECT_EQ(element->GetState(), engine::ui::UIElement::State::Hidden) << v.element;
    EXPECT_FALSE(v.view->IsVisible()) << v.element;
    for (engine::ui::Button* b : v.buttons) {
      EXPECT_FALSE(b->Enabled()) << b->GetSceneObject().Name();
      // A button need not carry a UIElementButton; where there is one, it has to be off together
      // with the button.
      if (auto* look = b->GetComponent<engine::ui::UIElementButton>()) {
        EXPECT_FALSE(look->Enabled()) << b->GetSceneObject().Name();
      }
    }
  }
  EXPECT_FALSE(views.maskView->ActiveSelf());
}

TEST_F(GameSceneUiTest, ShowingAViewShowsItsElementAndSwitchesItsButtons) {
  for (const ViewButtons& v : All()) {
    v.view->Show();
    Settle();
    engine::ui::UIElement* element = engine::ui::UIElementManager::Find(v.element, v.category);
    EXPECT_EQ(element->GetState(), engine::ui::UIElement::State::Shown) << v.element;
    for (engine::ui::Button* b : v.buttons) {
      const std::string name = std::string(v.element) + "/" + b->GetSceneObject().Name();
      EXPECT_TRUE(b->Enabled()) << name;
      // A finger at the button's centre reaches the button and nothing in front of it.
      const engine::Rect r = b->GetComponent<engine::ui::RectTransform>()->ScreenRect();
      // The whole button has to fit the 750 x 1334 screen, as the raycast below tests only its
      // centre: one at x = 600 and 200 wide has its centre at 700 but ends at 800, and fails.
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.XMax() <= 750 && r.YMax() <= 1334) << name << " is on the screen";
      std::vector<engine::ui::RaycastResult> hits;
      engine::ui::EventSystem::Current().RaycastAll(gametest::ScreenCenter(*b), hits);
      ASSERT_FALSE(hits.empty()) << name;
      // The front hit may be a part of the button, such as its label, so the test compares the
      // object that handles the press, not the one hit.
      EXPECT_EQ(engine::ui::EventSystem::FindHandler(hits.front().object, engine::ui::PointerEventType::Down), &b->GetSceneObject()) << name;
    }
    // Each view is hidden again before the next one is shown, or it could lie over the next view's
    // buttons and take their hits.
    v.view->Hide();
    Settle();
    EXPECT_EQ(element->GetState(), engine::ui::UIElement::State::Hidden) << v.element;
    for (engine::ui::Button* b : v.buttons) EXPECT_FALSE(b->Enabled()) << b->GetSceneObject().Name();
  }
}

TEST_F(GameSceneUiTest, MaskCoversTheScreenAboveTheRunAndBelowTheMenus) {
  // Both views are up at once, so that run controls, mask and menu are on the screen together and
  // their order can be compared.
  views.controlView->Show();
  views.pauseView->Show();
  views.maskView->SetActive(true);
  Settle();
  const engine::Rect r = views.maskView->GetComponent<engine::ui::RectTransform>()->ScreenRect();
  EXPECT_EQ(r, engine::Rect(0, 0, 750, 1334));
  EXPECT_LT(views.maskView->GetComponent<engine::ui::Image>()->GetColor().a, 1.0f) << "the run shows through";
  // The move button is under the mask now; the pause menu's buttons are above it.
  std::vector<engine::ui::RaycastResult> hits;
  engine::ui::EventSystem::Current().RaycastAll(gametest::ScreenCenter(*views.controlView->_moveButton), hits);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().object, views.maskView);
  // The tap has to get past the mask to the menu. Comparing the whole log also shows that it
  // caused no other logged event.
  gametest::TapOn(h, *views.pauseView->_buttonBack);
  EXPECT_EQ(log.events, (std::vector<std::string>{"pause.back"}));
}

}  // namespace
