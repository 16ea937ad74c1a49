// The best distance under the game's name on the title: hidden before the first run has a score,
// shown with one decimal once there is one.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "tests/game/ui/TitleSceneFixture.h"

namespace {

class TitleBestTest : public gametest::TitleSceneFixture {};

TEST_F(TitleBestTest, HiddenWithoutABestAndShownOnceThereIsOne) {
  ASSERT_NE(menu->_textBest, nullptr);
  EXPECT_FALSE(menu->_textBest->GetSceneObject().ActiveInHierarchy()) << "no best yet";

  snowlark::SaveData::Instance().SetHighScore(1234);
  gametest::TapOn(h, *menu->_buttonAbout);
  Settle();
  gametest::TapOn(h, *about->_buttonBack);
  Settle();
  ASSERT_TRUE(menu->IsVisible());
  EXPECT_TRUE(menu->_textBest->GetSceneObject().ActiveInHierarchy());
  EXPECT_EQ(menu->_textBest->GetText(), "Best 123.4m");
}

}  // namespace
