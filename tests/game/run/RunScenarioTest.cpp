/*
 * Plays runs through the pointer and keys, from the countdown to the pause menu, the result and a
 * retry. A test starts the scene with StartRun and usually waits for the controls, since moves are
 * not read before they show. Score, obstacles and ground tiles advance together at GameEnv's
 * scroll speed, so the tests check one against another. Where a scene is replaced, an engine::Ref
 * tells when the old one is gone.
 */
#include <cmath>
#include <fstream>

#include "engine/input/KeyCode.h"
#include "tests/game/run/RunFixture.h"

using engine::KeyCode;
using snowlark::GameEnv;

namespace runtest {
namespace {

// Binary mode keeps the bytes as stored, with no line-end conversion. A file that cannot be opened
// reads as an empty string.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(RunFixture, TrackMovesDuringTheCountdown) {
  StartRun();
  snowlark::Block* fromFourteen = Scene()->EnemyList()[2];
  // The first run step has already been taken, in the frame the scene started.
  ASSERT_GT(Scene()->Score(), 0.0f);
  // This obstacle began at z 14 and comes nearer by exactly the distance scored.
  ASSERT_NEAR(fromFourteen->Position().z, 14.0f - Scene()->Score(), 1e-5f);
  ASSERT_TRUE(StepUntilControls());
  const float score = Scene()->Score();
  // 3 s at 2 units a second, plus the speed-ups of the spawns on the way.
  EXPECT_GE(score, 6.0f);
  EXPECT_LT(score, 6.6f);
  // Looser than the first check, because rounding has added up over some 180 steps.
  EXPECT_NEAR(fromFourteen->Position().z, 14.0f - score, 1e-3f);
  EXPECT_NEAR(fromFourteen->Position().z, 8.0f, 0.6f);
}

// Each spawn adds exactly a tenth to the speed from its start of 2; the spawn that passes 15
// leaves it at 15, and there it stays.
TEST_F(RunFixture, SpeedRisesATenthASpawnUpToFifteenAndStaysThere) {
  StartRun();
  // Frames until `spawns` obstacles have spawned (each frame checked), false if the run ended.
  auto watchSpawns = [&](int spawns, auto check) {
    // Gives up after 600 frames, and the closing comparison then reports the missing spawns as
    // false.
    for (int frame = 0; frame < 600 && spawns > 0; ++frame) {
      if (!Runner()->IsAlive()) return false;
      const float range = Scene()->SpawnRange();
      const float speed = GameEnv::ScrollSpeed();
      h.Step();
      // The spawn range grows only when an obstacle is spawned, so comparing it across one step
      // marks the frame of a spawn.
      const bool spawned = Scene()->SpawnRange() > range;
      check(speed, GameEnv::ScrollSpeed(), spawned);
      spawns -= spawned ? 1 : 0;
    }
    return spawns == 0;
  };
  EXPECT_NEAR(GameEnv::ScrollSpeed(), 2.0f, 0.1f + 1e-6f) << "at most the first frame's spawn on top of the start";
  ASSERT_TRUE(watchSpawns(3, [](float before, float after, bool spawned) {
    // Compared exactly: a frame without a spawn must leave the speed untouched to the last bit.
    EXPECT_EQ(after, spawned ? before + 0.1f : before);
  }));

  Scene()->MoveEnemies(100);  // a clear track, so that the runner lives through the fast spawns
  // Half a step below the limit, so the next spawn would reach 15.05 and has to be held at 15.
  GameEnv::SetScrollSpeed(14.95f);
  int spawnsAtTheCap = 0;
  ASSERT_TRUE(watchSpawns(4, [&](float before, float after, bool spawned) {
    EXPECT_EQ(after, before == 14.95f && !spawned ? 14.95f : 15.0f) << "spawned " << spawned << " from " << before;
    spawnsAtTheCap += spawned && before == 15.0f ? 1 : 0;
  }));
  // Of the four spawns the first lifts 14.95 to 15, which leaves three that begin at the limit.
  EXPECT_EQ(spawnsAtTheCap, 3);
}

TEST_F(RunFixture, TouchHeldThroughTheCountdownActsOnceTheControlsShow) {
  StartRun();
  h.PointerDown(OpenScreen());
  h.Step(30);
  EXPECT_FALSE(Runner()->IsTouch()) << "the screen is not read during the countdown";
  int frames = 0;
  // The pointer stays down all the while, and each countdown frame is checked for a move that
  // starts too early. The limit of 300 frames is 5 s.
  while (!Scene()->_controlView->IsVisible() && frames < 300) {
    EXPECT_FALSE(Runner()->IsMoving());
    h.Step();
    ++frames;
  }
  ASSERT_TRUE(Scene()->_controlView->IsVisible());
  // The run step of the frame in which the controls appeared has read the held touch.
  EXPECT_TRUE(Runner()->IsTouch());
  EXPECT_TRUE(Runner()->IsMoving());
  EXPECT_TRUE(Runner()->IsLeft());
}

TEST_F(RunFixture, PauseFreezesALaneChangeAndResumingCompletesIt) {
  StartRun();
  ASSERT_TRUE(StepUntilControls());
  h.Tap(OpenScreen());  // starts a lane change to the left
  ASSERT_TRUE(Runner()->IsMoving());
  gametest::TapOn(h, *Scene()->_controlView->_pauseButton);
  ASSERT_TRUE(Scene()->_pauseView->IsVisible());
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  const float x = RunnerX();
  const float score = Scene()->Score();
  // Strictly between the lanes, so the pause caught the change halfway and the frozen position
  // means something.
  EXPECT_LT(x, 0.5f);
  EXPECT_GT(x, -0.5f);
  h.Step(120);
  EXPECT_EQ(RunnerX(), x);
  EXPECT_EQ(Scene()->Score(), score);
  h.PressKey(KeyCode::Backspace);  // the pause view takes the back key: resume
  h.Step();
  EXPECT_FALSE(Scene()->_pauseView->IsVisible());
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  // The rest of a change needs less than the quarter second of a whole one, so half a second is
  // ample.
  EXPECT_TRUE(StepUntil([&] { return RunnerX() <= -0.5f + 1e-4f; }, 0.5));
  // Having arrived without a touch held, the runner heads back to the right.
  EXPECT_TRUE(StepUntil([&] { return RunnerX() >= 0.5f - 1e-4f; }, 0.6));
}

// One way out of the pause menu: the name becomes the test's suffix and the flag picks the button
// and the scene expected next.
struct LeaveCase {
  const char* name;
  bool toTitle;
};

class LeaveFromPauseTest : public RunFixture, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveFromPauseTest, TrackStandsStillUnderTheFade) {
  StartRun();
  ASSERT_TRUE(StepUntilControls());
  gametest::TapOn(h, *Scene()->_controlView->_pauseButton);
  h.Step(20);  // the menu's show animation
  snowlark::PauseView* pause = Scene()->_pauseView;
  gametest::TapOn(h, GetParam().toTitle ? *pause->_buttonTitle : *pause->_buttonRetry);
  // Time runs again once the button is tapped, so it is the zero scroll speed that holds the track
  // under the fade.
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_EQ(GameEnv::ScrollSpeed(), 0.0f);
  snowlark::GameScene* old = Scene();
  const float score = old->Score();
  const float tileZ = old->BlockList()[10]->Position().z;
  // Turns false when the scene object is destroyed, where the plain pointer would be left
  // dangling. For a retry it is also the proof of a change, since the next scene has the same
  // name.
  engine::Ref<snowlark::GameScene> oldRef(old);
  for (int i = 0; i < 60 && oldRef; ++i) {
    EXPECT_EQ(oldRef->Score(), score);
    EXPECT_EQ(oldRef->BlockList()[10]->Position().z, tileZ);
    h.Step();
  }
  EXPECT_FALSE(oldRef) << "the scene changed after the fade-out";
  EXPECT_EQ(GameEnv::ClearCount(), 0) << "a run left from the pause menu is not counted";
  h.Step(2);
  const char* next = GetParam().toTitle ? "TitleScene" : "GameScene";
  EXPECT_TRUE(engine::SceneManager::GetSceneByName(next).IsLoaded());
}

INSTANTIATE_TEST_SUITE_P(Leave, LeaveFromPauseTest, ::testing::Values(LeaveCase{"retry", false}, LeaveCase{"title", true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RunFixture, ResultShowsTheTruncatedScoreTheBestAndTheNewRecord) {
  StartRun();
  // Nobody touches: the runner stays in the right lane until a snowman stands there.
  ASSERT_TRUE(StepUntil([&] { return Scene()->_resultView->IsVisible(); }, 60));
  const float score = Scene()->Score();
  // The cast drops the rest: a score of 12.39 becomes 123 tenths and shows as 12.3m, where
  // rounding would give 12.4m.
  const int32_t tenths = static_cast<int32_t>(score * 10.0f);
  EXPECT_EQ(snowlark::SaveData::Instance().GetHighScore(), tenths);
  char expected[32];
  std::snprintf(expected, sizeof expected, "%.1fm", static_cast<float>(tenths) * 0.1f);
  EXPECT_EQ(Scene()->_resultView->_textScore->GetText(), expected);
  // Searched for and not compared whole, because the label wraps the number in other text.
  EXPECT_NE(Scene()->_resultView->_textHighScore->GetText().find(std::string(expected)), std::string::npos);
  EXPECT_TRUE(Scene()->_resultView->_textNewRecord->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(std::filesystem::exists(SavePath()));
  EXPECT_EQ(GameEnv::ClearCount(), 1);
  EXPECT_TRUE(Scene()->_maskView->ActiveSelf());
}

TEST_F(RunFixture, RunThatIsNotABestShowsTheStoredBestAndWritesNoFile) {
  // The score is kept in tenths, so this is 98765.4 m, far beyond what the run reaches. As nothing
  // is saved here, a file at the end could only come from the run.
  snowlark::SaveData::Instance().SetHighScore(987654);  // in memory only
  StartRun();
  ASSERT_TRUE(StepUntil([&] { return Scene()->_resultView->IsVisible(); }, 60));
  EXPECT_EQ(Scene()->_resultView->_textHighScore->GetText(), "(Best 98765.4m)");
  EXPECT_FALSE(Scene()->_resultView->_textNewRecord->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

TEST_F(RunFixture, RetryFromTheResultStartsAFreshRun) {
  StartRun();
  ASSERT_TRUE(StepUntil([&] { return Scene()->_resultView->IsVisible(); }, 60));
  h.Step(30);
  const std::string saved = FileBytes(SavePath());
  engine::Ref<snowlark::GameScene> first(Scene());
  gametest::TapOn(h, *Scene()->_resultView->_buttonRetry);
  // Waits for both halves of the change, the old scene destroyed and a new one found.
  ASSERT_TRUE(StepUntil([&] { return !first && Scene(); }, 2));
  // A frame at speed 2 adds 2 / 60, about 0.033, so the new run is at most a few steps old.
  EXPECT_LT(Scene()->Score(), 0.1f);
  EXPECT_EQ(GameEnv::ScrollSpeed(), 2.0f);
  EXPECT_FALSE(Scene()->_resultView->IsVisible());
  EXPECT_EQ(FileBytes(SavePath()), saved) << "starting a run writes nothing";
  ASSERT_TRUE(StepUntilControls());
  EXPECT_GT(Scene()->Score(), 5.0f);
}

}  // namespace
}  // namespace runtest

namespace runtest {
namespace {

TEST_F(RunFixture, HoldingSpaceOrLeftIsHoldingTheMoveButton) {
  for (KeyCode key : {KeyCode::Space, KeyCode::LeftArrow}) {
    engine::Ref<snowlark::GameScene> previous(Scene());
    // Only the first key starts a run; the second is tried in the same one, with the controls
    // already showing.
    if (!Scene()) StartRun();
    ASSERT_TRUE(StepUntilControls());
    // Pressed and released separately through the platform, so the key stays down for the frames
    // between. Twenty frames outlast a lane change.
    h.Platform().PressKey(key);
    h.Step(20);
    EXPECT_TRUE(Runner()->IsTouch()) << static_cast<int>(key);
    EXPECT_EQ(Scene()->_controlView->_moveButtonLabel->GetText(), "RELEASE");
    EXPECT_FLOAT_EQ(RunnerX(), -0.5f);
    h.Platform().ReleaseKey(key);
    h.Step(20);
    EXPECT_FALSE(Runner()->IsTouch());
    EXPECT_EQ(Scene()->_controlView->_moveButtonLabel->GetText(), "PUSH");
    EXPECT_FLOAT_EQ(RunnerX(), 0.5f);
  }
}

TEST_F(RunFixture, MoveKeysDoNothingBeforeTheControlsShow) {
  StartRun();
  h.Platform().PressKey(KeyCode::Space);
  // Half a second, well inside the countdown of about 3 s.
  h.Step(30);
  EXPECT_FALSE(Runner()->IsTouch());
  h.Platform().ReleaseKey(KeyCode::Space);
}

}  // namespace
}  // namespace runtest
