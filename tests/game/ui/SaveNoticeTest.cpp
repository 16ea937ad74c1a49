// A best that cannot be saved is told on screen, in a player's words, while the game goes on:
// the result still shows the run and its best, and the notice goes after a few seconds.
#include <gtest/gtest.h>

#include <cerrno>

#include "engine/app/Files.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/ui/SaveNotice.h"
#include "game/ui/TitleView.h"
#include "tests/game/run/RunFixture.h"

namespace runtest {
namespace {

TEST_F(RunFixture, ABestThatCannotBeSavedIsToldOnScreenAndTheGameGoesOn) {
  // From the title, as a player comes: the notice has to last through the change of scene.
  h.Boot({"TitleScene"});
  snowlark::TitleView* title = nullptr;
  ASSERT_TRUE(StepUntil([&] { return (title = gametest::Find<snowlark::TitleView>()) && title->IsVisible() && !gametest::Find<snowlark::FadeManager>()->IsProgress(); }, 5));
  gametest::TapOn(h, *title->_buttonStart);
  ASSERT_TRUE(StepUntil([&] { return Scene() != nullptr; }, 3));
  snowlark::SaveNotice* notice = gametest::Find<snowlark::SaveNotice>();
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(notice->IsShowing());
  engine::Files::FailNextReplace(engine::Files::ReplaceStep::Write, ENOSPC);
  ASSERT_TRUE(StepUntil([&] { return notice->IsShowing(); }, 60)) << "the run's best was never saved";
  EXPECT_EQ(notice->_text->GetText(), "Your best could not be saved:\nthe disk is full");
  ASSERT_TRUE(StepUntil([&] { return Scene()->_resultView->IsVisible(); }, 2));
  EXPECT_TRUE(notice->IsShowing());
  EXPECT_TRUE(Scene()->_resultView->_textNewRecord->GetSceneObject().ActiveSelf());
  EXPECT_EQ(snowlark::SaveData::Instance().GetHighScore(), static_cast<int32_t>(Scene()->Score() * 10.0f));
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
  // Gone after its few seconds, the result's buttons working all along.
  ASSERT_TRUE(StepUntil([&] { return !notice->IsShowing(); }, snowlark::SaveNotice::SHOW_SECONDS + 0.5));
  engine::Ref<snowlark::GameScene> first(Scene());
  gametest::TapOn(h, *Scene()->_resultView->_buttonRetry);
  EXPECT_TRUE(StepUntil([&] { return !first && Scene(); }, 2));
}

}  // namespace
}  // namespace runtest
