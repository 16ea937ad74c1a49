// The title menu and its about panel as the player uses them, through taps and the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/BuildSettings.h"
#include "engine/app/Application.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Text.h"
#include "game/services/SaveData.h"
#include "game/ui/RankingView.h"
#include "game/ui/FadeManager.h"
#include "game/ui/ViewController.h"
#include "tests/game/ui/TitleSceneFixture.h"

using gametest::PlayingSe;
using snowlark::SeId;

namespace {

class TitleSceneTest : public gametest::TitleSceneFixture {
 protected:
  // Checks all three views, so a second panel left open fails as well as a missing one. The
  // ranking and name views are not covered; the ranking test checks those itself.
  void ExpectOnly(const snowlark::ViewBehaviour* shown, const std::string& when) {
    EXPECT_EQ(menu->IsVisible(), shown == menu) << when;
    EXPECT_EQ(about->IsVisible(), shown == about) << when;
    EXPECT_EQ(option->IsVisible(), shown == option) << when;
  }
};

// Asked for the back key only if every view shown after it passed it on.
class BackKeyWitness : public snowlark::ViewBehaviour {
 public:
  int asked = 0;
  // Counts the request and passes the key on, so it never hides the key from a view below it.
  bool OnBackButtonPressed() override {
    ++asked;
    return false;
  }

 protected:
  void OnShow() override {}
  void OnHide() override {}
};

// Does without the fixture, whose SetUp already steps and settles, because the state between Boot
// and the first frame is what matters here.
TEST(TitleSceneStartTest, MenuAppearsAtTheEndOfTheFirstFrame) {
  snowlark::SaveData::Instance().ResetForNewProcess();
  engine::testing::Harness h(gametest::GameOptions());
  snowlark::InstallGame(h.GetEngine());
  h.Boot({"TitleScene"});
  auto* title = gametest::Find<snowlark::TitleScene>();
  ASSERT_NE(title, nullptr);
  EXPECT_FALSE(title->_titleView->IsVisible());
  h.Step();
  EXPECT_TRUE(title->_titleView->IsVisible());
  EXPECT_FALSE(title->_aboutView->IsVisible());
  EXPECT_FALSE(title->_optionView->IsVisible());
  snowlark::SaveData::Instance().ResetForNewProcess();
}

TEST_F(TitleSceneTest, PanelsOpenFromTheMenuAndGoBackWithButtonOrKey) {
  struct Case {
    const char* name;
    engine::ui::Button* opener;
    snowlark::ViewBehaviour* panel;
    // Null in the rows that go back by key, where it is never read.
    engine::ui::Button* back;
    bool byKey;
  };
  // Each row starts and ends on the menu with the sounds over, so the rows can share one title
  // scene.
  const Case cases[] = {
      {"about, back button", menu->_buttonAbout, about, about->_buttonBack, false},
      {"about, back key", menu->_buttonAbout, about, nullptr, true},
      {"option, back button", menu->_buttonOption, option, option->_buttonBack, false},
      {"option, back key", menu->_buttonOption, option, nullptr, true},
  };
  for (const Case& c : cases) {
    gametest::TapOn(h, *c.opener);
    // PlayingSe counts clips that are playing now, so the tap's sound is given two frames to
    // start.
    LetSoundsStart();
    ExpectOnly(c.panel, std::string(c.name) + ": opened");
    EXPECT_EQ(PlayingSe(SeId::Decide), 1) << c.name;
    Settle();
    // The opening sound must be over before going back; otherwise the count of 1 below could be
    // that sound and not the one for going back.
    LetSoundsEnd();
    if (c.byKey) {
      h.PressKey(engine::KeyCode::Backspace);
      h.Step();
    } else {
      gametest::TapOn(h, *c.back);
    }
    LetSoundsStart();
    ExpectOnly(menu, std::string(c.name) + ": back");
    EXPECT_EQ(PlayingSe(SeId::Decide), 1) << c.name;
    Settle();
    LetSoundsEnd();
  }
}

TEST_F(TitleSceneTest, BackKeyOnTheMenuIsTakenWithoutASound) {
  // A view shown below the menu: it is asked only if the menu passes the key on.
  gametest::TapOn(h, *menu->_buttonAbout);
  // The witness is shown while the about panel is open. Going back then shows the menu again,
  // which puts it after the witness in the list, and the view shown last is asked first. Created
  // after a plain start, the witness would be on top and be asked before the menu.
  auto* witness = engine::SceneObject::Create("Witness")->AddComponent<BackKeyWitness>();
  witness->Show();
  Settle();
  gametest::TapOn(h, *about->_buttonBack);
  Settle();
  // Lets the sounds of the two taps run out, so a count of 0 after the key means that the key
  // itself made none.
  LetSoundsEnd();
  ASSERT_EQ(snowlark::ViewController::Instance().VisibleViews().back(), menu);

  h.PressKey(engine::KeyCode::Backspace);
  h.Step();
  LetSoundsStart();
  EXPECT_EQ(witness->asked, 0) << "the menu took the key";
  EXPECT_EQ(PlayingSe(SeId::Decide), 0);
  ExpectOnly(menu, "after the back key");
  // The key also must not open a page or start a fade, the two other ways the menu leads away from
  // itself.
  EXPECT_TRUE(h.Platform().OpenedUrls().empty());
  EXPECT_FALSE(snowlark::FadeManager::Instance()->IsOperate());
}

// RANKING opens the online boards (here with no server: it says so and shows the device's best);
// its back button and the back key return to the menu.
TEST_F(TitleSceneTest, RankingOpensTheBoardsAndGoesBackWithButtonOrKey) {
  snowlark::RankingView* ranking = title->_rankingView;
  ASSERT_NE(ranking, nullptr);
  // Scores are kept in tenths of a metre, so 4321 reads as 432.1 m in the status text.
  snowlark::SaveData::Instance().SetHighScore(4321);
  // The second pass, by key, also proves that the boards open again after they were closed once.
  for (bool byKey : {false, true}) {
    gametest::TapOn(h, *menu->_buttonRanking);
    LetSoundsStart();
    EXPECT_EQ(PlayingSe(SeId::Decide), 1);
    EXPECT_FALSE(menu->IsVisible());
    EXPECT_TRUE(ranking->IsVisible());
    EXPECT_FALSE(title->_nameView->IsVisible()) << "without a server no name is asked for";
    EXPECT_EQ(ranking->_textStatus->GetText(), "No leaderboard server is set\nYour best on this device: 432.1 m");
    Settle();
    LetSoundsEnd();
    if (byKey) {
      h.PressKey(engine::KeyCode::Backspace);
      h.Step();
    } else {
      gametest::TapOn(h, *ranking->_buttonBack);
    }
    LetSoundsStart();
    EXPECT_EQ(PlayingSe(SeId::Decide), 1);
    ExpectOnly(menu, byKey ? "after the back key" : "after back");
    EXPECT_FALSE(ranking->IsVisible());
    Settle();
    LetSoundsEnd();
  }
  EXPECT_FALSE(snowlark::FadeManager::Instance()->IsOperate());
}

TEST_F(TitleSceneTest, LinkAndPolicyOpenTheMakersPagesSilently) {
  const std::string site = std::string("https://") + engine::build::MakerWebHost;
  struct Case {
    engine::ui::Button* button;
    std::string url;
  };
  const Case cases[] = {{about->_buttonLink, site + "/launcher.html"}, {about->_buttonPolicy, site + "/privacy-snowlark/"}};
  gametest::TapOn(h, *menu->_buttonAbout);
  Settle();
  LetSoundsEnd();
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    gametest::TapOn(h, *c.button);
    LetSoundsStart();
    // The platform keeps each opened address, so the expected list grows with it: one entry after
    // the first tap, two after the second. Comparing whole lists also catches a page opened twice.
    expected.push_back(c.url);
    EXPECT_EQ(h.Platform().OpenedUrls(), expected);
    EXPECT_EQ(PlayingSe(SeId::Decide), 0) << c.url;
    ExpectOnly(about, c.url);
  }
}

TEST_F(TitleSceneTest, AboutShowsTheVersion) {
  EXPECT_EQ(about->_textVersion->GetText(), "ver " + engine::Application::Version());
}

TEST_F(TitleSceneTest, StartFadesOutThenLoadsTheRunScene) {
  // Puts a scene with a single object under the name that the start button loads, so the test
  // watches the change of scene without building a real run.
  h.GetEngine().RegisterScene("GameScene", [](engine::Scene&) { engine::SceneObject::Create("RunStandIn"); });
  gametest::TapOn(h, *menu->_buttonStart);
  snowlark::FadeManager* fade = snowlark::FadeManager::Instance();
  // Checked with no wait after the tap: the fade is already running while the run scene is not
  // loaded yet, so the load waits for the cover.
  EXPECT_TRUE(fade->IsOperate());
  EXPECT_FALSE(engine::SceneManager::GetSceneByName("GameScene").IsLoaded());
  gametest::TapOn(h, *menu->_buttonStart);  // under the cover: ignored
  h.StepSeconds(0.5);
  EXPECT_TRUE(engine::SceneManager::GetSceneByName("GameScene").IsLoaded());
  EXPECT_FALSE(engine::SceneManager::GetSceneByName("TitleScene").IsLoaded());
  // Half a second is enough for the fade-out and the load. The cover itself is given another 0.6
  // seconds before it must be gone.
  EXPECT_EQ(fade->CurrentStatus(), snowlark::FadeManager::Status::Finish);
  h.StepSeconds(0.6);
  EXPECT_FALSE(fade->IsVisible());
}

}  // namespace
