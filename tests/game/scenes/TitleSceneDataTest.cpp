// The title and logo scenes as built: the controller's references, the elements, the model,
// and every menu button reachable once its view is shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIElementManager.h"
#include "game/ui/LogoScene.h"
#include "tests/game/ui/TitleSceneFixture.h"

namespace {

class TitleSceneDataTest : public gametest::TitleSceneFixture {};

TEST_F(TitleSceneDataTest, ControllerIsWiredToItsViewsAndModel) {
  // These stop the test on a null pointer, because the loop below reads through menu, about and
  // option.
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(about, nullptr);
  ASSERT_NE(option, nullptr);
  ASSERT_NE(title->_model, nullptr);
  EXPECT_FALSE(title->_model->GetTransform().Children().empty()) << "the bird is below the model's root";
  EXPECT_NE(engine::Camera::Main(), nullptr);
  for (engine::ui::Button* b : {menu->_buttonStart, menu->_buttonOption, menu->_buttonRanking, menu->_buttonAbout, about->_buttonBack,
                                about->_buttonLink, about->_buttonPolicy, option->_buttonBack})
    EXPECT_NE(b, nullptr);
  EXPECT_NE(about->_textVersion, nullptr);
  EXPECT_NE(option->_sliderVolumeBgm, nullptr);
  EXPECT_NE(option->_sliderVolumeSe, nullptr);
}

TEST_F(TitleSceneDataTest, EveryPanelButtonIsReachableWhileItsViewIsShown) {
  struct Panel {
    const char* element;
    const char* category;
    engine::ui::Button* opener;  // null: the menu itself
    std::vector<engine::ui::Button*> buttons;
  };
  // The menu comes first because it needs no opener and is up from the start. The others are
  // opened from it, so each must be closed before the next opener can be tapped.
  const Panel panels[] = {
      {"Main", "Scene-Title", nullptr, {menu->_buttonStart, menu->_buttonOption, menu->_buttonRanking, menu->_buttonAbout}},
      {"About", "Scene-Title", menu->_buttonAbout, {about->_buttonBack, about->_buttonLink, about->_buttonPolicy}},
      {"Option", "Share", menu->_buttonOption, {option->_buttonBack}},
      {"Ranking", "Scene-Title", menu->_buttonRanking,
       {title->_rankingView->_buttonAll, title->_rankingView->_buttonWeek, title->_rankingView->_buttonDay, title->_rankingView->_buttonName,
        title->_rankingView->_buttonBack}},
  };
  for (const Panel& p : panels) {
    if (p.opener) {
      // The panel is opened by a tap on its menu button rather than by a call to its view, so the
      // way there is tested too.
      gametest::TapOn(h, *p.opener);
      Settle();
    }
    engine::ui::UIElement* element = engine::ui::UIElementManager::Find(p.element, p.category);
    ASSERT_NE(element, nullptr) << p.element;
    EXPECT_TRUE(element->IsShown()) << p.element;
    for (engine::ui::Button* b : p.buttons) {
      std::vector<engine::ui::RaycastResult> hits;
      engine::ui::EventSystem::Current().RaycastAll(gametest::ScreenCenter(*b), hits);
      ASSERT_FALSE(hits.empty()) << b->GetSceneObject().Name();
      // What is hit may be a child of the button, so the object that would handle the click is
      // compared.
      EXPECT_EQ(engine::ui::EventSystem::FindHandler(hits.front().object, engine::ui::PointerEventType::Click), &b->GetSceneObject())
          << p.element << "/" << b->GetSceneObject().Name();
    }
    if (p.opener) {
      // Backspace closes the panel, and the menu is given time to settle so that the next opener
      // is in reach.
      h.PressKey(engine::KeyCode::Backspace);
      h.Step();
      Settle();
    }
  }
}

// Uses its own harness instead of the title fixture, as it boots a different scene. The game is
// installed before the boot so that LogoScene is known by then.
TEST(LogoSceneDataTest, ShowsTheMakersNameAndHasItsController) {
  engine::testing::Harness h(gametest::GameOptions());
  snowlark::InstallGame(h.GetEngine());
  h.Boot({"LogoScene"});
  h.Step();
  EXPECT_NE(gametest::Find<snowlark::LogoScene>(), nullptr);
  bool named = false;
  // The label is looked for among the objects of every loaded scene, so the test does not depend
  // on where it sits.
  for (const auto& scene : h.GetEngine().LoadedScenes())
    for (const auto& object : scene->Objects())
      if (auto* text = object->GetComponent<engine::ui::Text>()) named = named || text->GetText() == "quillmoth";
  EXPECT_TRUE(named);
  // SaveData is one shared instance and this test has no fixture to reset it, so that is done here
  // for the tests that follow.
  snowlark::SaveData::Instance().ResetForNewProcess();
}

}  // namespace
