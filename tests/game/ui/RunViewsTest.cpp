// The five in-run views as the player meets them: through the pointer on their buttons, with
// the texts they show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/game/ui/RunViewsFixture.h"

using gametest::PlayingSe;
using snowlark::SeId;

namespace {

class RunViewsTest : public gametest::RunViewsFixture {
 protected:
  std::string MoveLabel() const { return views.controlView->_moveButtonLabel->GetText(); }
  // The button's look consists of two image objects that take turns being active, so the tests
  // check both to catch a state with both or neither on.
  bool PushedImageOn() const { return views.controlView->_moveButtonImageR->GetSceneObject().ActiveSelf(); }
  bool ReleasedImageOn() const { return views.controlView->_moveButtonImageL->GetSceneObject().ActiveSelf(); }
};

TEST_F(RunViewsTest, MoveButtonReportsEveryPressAndChangesItsLookOncePerHold) {
  views.controlView->Show();
  Settle();
  EXPECT_EQ(MoveLabel(), "PUSH");
  EXPECT_TRUE(ReleasedImageOn());
  EXPECT_FALSE(PushedImageOn());
  // Read after Settle, when the button is at rest, and used again for the second press, since the
  // view comes back to the same place.
  const engine::Vector2 onMove = gametest::ScreenCenter(*views.controlView->_moveButton);

  // First press. The view then goes away and comes back while the finger stays down, so the
  // release never reaches it, and a second press arrives without a release in between.
  h.PointerDown(onMove);
  h.Step();
  EXPECT_EQ(log.events, (std::vector<std::string>{"control.push"}));
  EXPECT_EQ(MoveLabel(), "RELEASE");
  EXPECT_TRUE(PushedImageOn());
  EXPECT_FALSE(ReleasedImageOn());

  // Hiding the view under the finger means that the button gets no release. The finger is lifted
  // while the view is away.
  views.controlView->Hide();
  Settle();
  h.PointerUp();
  h.Step();
  views.controlView->Show();
  Settle();
  // Showing the view again reports nothing and resets nothing: the label still says RELEASE from
  // the first press.
  EXPECT_EQ(log.events, (std::vector<std::string>{"control.push"}));
  EXPECT_EQ(MoveLabel(), "RELEASE");

  h.PointerDown(onMove);
  h.Step();
  // The listener hears the second press although the look was already the pushed one. Events
  // follow the presses, the look follows the hold.
  EXPECT_EQ(log.events, (std::vector<std::string>{"control.push", "control.push"}));
  EXPECT_EQ(MoveLabel(), "RELEASE");
  EXPECT_TRUE(PushedImageOn());

  h.PointerUp();
  h.Step();
  // Two presses are closed by a single release, so a listener must not count them in pairs.
  EXPECT_EQ(log.events, (std::vector<std::string>{"control.push", "control.push", "control.release"}));
  EXPECT_EQ(MoveLabel(), "PUSH");
  EXPECT_TRUE(ReleasedImageOn());
  EXPECT_FALSE(PushedImageOn());
  LetSoundsStart();
  EXPECT_EQ(PlayingSe(SeId::Decide), 0) << "the move button is silent";
}

TEST_F(RunViewsTest, PauseButtonReportsTheClickWithTheConfirmSound) {
  views.controlView->Show();
  Settle();
  gametest::TapOn(h, *views.controlView->_pauseButton);
  LetSoundsStart();
  EXPECT_EQ(log.events, (std::vector<std::string>{"control.pause"}));
  EXPECT_EQ(PlayingSe(SeId::Decide), 1);
}

TEST_F(RunViewsTest, PauseAndResultButtonsReachTheirListenerOperation) {
  struct Case {
    snowlark::ViewBehaviour* view;
    engine::ui::Button* button;
    const char* event;
  };
  const Case cases[] = {
      {views.pauseView, views.pauseView->_buttonBack, "pause.back"},
      {views.pauseView, views.pauseView->_buttonRetry, "pause.retry"},
      {views.pauseView, views.pauseView->_buttonTitle, "pause.title"},
      {views.pauseView, views.pauseView->_buttonOption, "pause.option"},
      {views.resultView, views.resultView->_buttonRetry, "result.retry"},
      {views.resultView, views.resultView->_buttonTitle, "result.title"},
      {views.optionView, views.optionView->_buttonBack, "option.back"},
  };
  for (const Case& c : cases) {
    c.view->Show();
    // The button has to be at rest before the tap, which aims at its current centre.
    Settle();
    log.Clear();
    gametest::TapOn(h, *c.button);
    LetSoundsStart();
    EXPECT_EQ(log.events, (std::vector<std::string>{c.event})) << c.event;
    // Exactly one: a sound left over from the case before, or one played twice, would make it two.
    EXPECT_EQ(PlayingSe(SeId::Decide), 1) << c.event;
    c.view->Hide();
    // The clips last one second, so 1.1 s silences this one before the next case counts its own.
    h.StepSeconds(1.1);  // the sound ends
  }
}

TEST_F(RunViewsTest, HiddenPauseAndResultButtonsIgnoreClicks) {
  struct Case {
    snowlark::ViewBehaviour* view;
    engine::ui::Button* button;
  };
  const Case cases[] = {
      {views.pauseView, views.pauseView->_buttonRetry},
      {views.pauseView, views.pauseView->_buttonTitle},
      {views.resultView, views.resultView->_buttonRetry},
      {views.resultView, views.resultView->_buttonTitle},
  };
  for (const Case& c : cases) {
    const std::string name = c.button->GetSceneObject().Name();
    c.view->Show();
    Settle();
    // The position has to be taken while the view is up and at rest. Both later taps go to this
    // same spot.
    const engine::Vector2 where = gametest::ScreenCenter(*c.button);
    c.view->Hide();
    log.Clear();
    // Comes directly after Hide, so clicks must be refused from the moment hiding starts and not
    // only once the animation is over.
    h.Tap(where);  // during the hide animation
    Settle();
    h.Tap(where);  // after it
    LetSoundsStart();
    EXPECT_TRUE(log.events.empty()) << name;
    EXPECT_EQ(PlayingSe(SeId::Decide), 0) << name;
  }
}

TEST_F(RunViewsTest, ButtonsWithoutAListenerStaySilent) {
  // Replaces the recorders that SetUp connected.
  views.pauseView->Init(nullptr);
  views.resultView->Init(nullptr);
  views.pauseView->Show();
  Settle();
  gametest::TapOn(h, *views.pauseView->_buttonRetry);
  views.pauseView->Hide();
  views.resultView->Show();
  Settle();
  gametest::TapOn(h, *views.resultView->_buttonTitle);
  // One check serves both taps. Between them lie about 28 frames, less than the one-second clip,
  // so a sound from the first tap would still be playing here.
  LetSoundsStart();
  EXPECT_TRUE(log.events.empty());
  EXPECT_EQ(PlayingSe(SeId::Decide), 0);
}

// Scores are whole tenths of a metre, so 1234 reads as 123.4m. The small values check that the
// zero before the point stays (5 gives 0.5m) and the one after it too (10 gives 1.0m).
TEST_F(RunViewsTest, ResultShowsTenthsOfAMetreAsMetres) {
  struct Case {
    int32_t tenths;
    const char* score;
    const char* best;
  };
  const Case cases[] = {
      {1234, "123.4m", "(Best 123.4m)"}, {0, "0.0m", "(Best 0.0m)"}, {1, "0.1m", "(Best 0.1m)"},
      {5, "0.5m", "(Best 0.5m)"},        {10, "1.0m", "(Best 1.0m)"}, {99999, "9999.9m", "(Best 9999.9m)"},
  };
  for (const Case& c : cases) {
    views.resultView->SetScore(c.tenths);
    views.resultView->SetHighScore(c.tenths);
    EXPECT_EQ(views.resultView->_textScore->GetText(), c.score) << c.tenths;
    EXPECT_EQ(views.resultView->_textHighScore->GetText(), c.best) << c.tenths;
  }
}

TEST_F(RunViewsTest, NewRecordMarkIsSwitchedAsAWhole) {
  // The mark is switched through its scene object, so its text can stay the same in both states.
  engine::SceneObject& mark = views.resultView->_textNewRecord->GetSceneObject();
  EXPECT_FALSE(mark.ActiveSelf()) << "hidden until a run sets a new best";
  views.resultView->SetNewRecord(true);
  EXPECT_TRUE(mark.ActiveSelf());
  EXPECT_EQ(views.resultView->_textNewRecord->GetText(), "NEW RECORD");
  views.resultView->SetNewRecord(false);
  EXPECT_FALSE(mark.ActiveSelf());
}

TEST_F(RunViewsTest, CountShowsThePlainNumber) {
  // 10 checks that the text is not limited to a single digit, and 0 that it is not left blank.
  const std::pair<int, const char*> cases[] = {{3, "3"}, {2, "2"}, {1, "1"}, {0, "0"}, {10, "10"}};
  for (const auto& [count, text] : cases) {
    views.countView->SetCount(count);
    EXPECT_EQ(views.countView->_textCount->GetText(), text);
  }
}

TEST_F(RunViewsTest, ScoreFollowsTheDistanceAndLandsAQuarterSecondAfterTheLastValue) {
  snowlark::StatusView& status = *views.statusView;
  EXPECT_EQ(status._scoreText->GetText(), "0.0m");
  status.Show();
  // A run at 6 m/s for one second, one value per frame.
  float distance = 0;
  float shownBefore = status.ShownScore();
  for (int frame = 0; frame < 60; ++frame) {
    // 0.1 m a frame at 60 frames a second is 6 m/s. Adding 0.1f sixty times does not give exactly
    // 6, so the expected values below are taken from `distance` itself.
    distance += 0.1f;
    status.SetScore(distance);
    h.Step();
    // Strictly less: a new value must not appear at once, even in the frame after it was set.
    EXPECT_LT(status.ShownScore(), distance) << "frame " << frame << ": the text runs behind";
    EXPECT_GE(status.ShownScore(), shownBefore) << "frame " << frame << ": and never goes back";
    shownBefore = status.ShownScore();
  }
  // At 6 m/s, one metre is a sixth of a second of running.
  EXPECT_GT(status.ShownScore(), distance - 1.0f) << "the lag is short";

  // One frame of the quarter second has passed in the loop's last step.
  h.Step(13);
  EXPECT_LT(status.ShownScore(), distance) << "not there yet before the quarter second is over";
  h.Step(1);
  EXPECT_FLOAT_EQ(status.ShownScore(), distance);
  char expected[16];
  // Formatted from the same float as the view's text, so rounding in the sum cannot make the two
  // differ.
  std::snprintf(expected, sizeof expected, "%.1fm", static_cast<double>(distance));
  EXPECT_EQ(status._scoreText->GetText(), expected);
  h.Step(30);
  EXPECT_FLOAT_EQ(status.ShownScore(), distance) << "and stays";
}

TEST_F(RunViewsTest, ScoreMovesLinearlyFromTheShownValue) {
  snowlark::StatusView& status = *views.statusView;
  // UpdateScore sets the shown value at once, without the glide, which gives SetScore a known
  // start of 4.
  status.UpdateScore(4.0f);
  status.SetScore(16.0f);
  for (int frame = 1; frame <= 15; ++frame) {
    h.Step();
    // 12 m over 15 frames is 0.8 m a frame, so frame 5 shows 8.0 and frame 15 the full 16.0.
    EXPECT_NEAR(status.ShownScore(), 4.0f + 12.0f * static_cast<float>(frame) / 15.0f, 1e-3f) << "frame " << frame;
  }
}

TEST_F(RunViewsTest, ScoreTextHasOneDecimal) {
  // 12.34 and 12.36 lie on either side of a rounding step. 0.05f is stored slightly above 0.05, so
  // it rounds up to 0.1.
  const std::pair<float, const char*> cases[] = {{0.0f, "0.0m"}, {12.34f, "12.3m"}, {12.36f, "12.4m"}, {999.0f, "999.0m"}, {0.05f, "0.1m"}};
  for (const auto& [metres, text] : cases) {
    views.statusView->UpdateScore(metres);
    EXPECT_EQ(views.statusView->_scoreText->GetText(), text) << metres;
  }
}

TEST_F(RunViewsTest, ScoreTextIsWhatOneDecimalFormattingGivesForAnyValue) {
  // Picked for where a hand-written formatter could differ from printf: negative values, 0.25,
  // which is an exact tie in binary, and 3e20, which is too large for a 64-bit integer.
  std::vector<float> values = {-3.25f, -17.04f, 0.05f, 0.15f, 0.25f, 0.35f, 1.45f, 2.5f, 1e9f, 3e20f, 123456.78f};
  // Walks from 0 to about 274 in uneven steps, so many different digits after the first decimal
  // come up.
  for (int i = 0; i < 20000; ++i) values.push_back(static_cast<float>(i) * 0.0137f);
  for (int i = 0; i < 2000; ++i) values.push_back(static_cast<float>(i) * 0.05f);  // boundaries in binary
  for (float metres : values) {
    views.statusView->UpdateScore(metres);
    char expected[64];
    // A float converts to double without loss, so snprintf formats exactly the value the view was
    // given. Even 3e20 needs only about 25 characters of the buffer.
    std::snprintf(expected, sizeof expected, "%.1fm", static_cast<double>(metres));
    // ASSERT stops at the first mismatch, where EXPECT could print thousands of lines for one
    // rounding error.
    ASSERT_EQ(views.statusView->_scoreText->GetText(), expected) << metres;
  }
}

}  // namespace
