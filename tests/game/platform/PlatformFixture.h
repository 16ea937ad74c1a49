// The stand-ins and the platform services back at their process-start state around each test,
// and the ways tests wait for the stand-ins' own threads.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/app/GameEnv.h"
#include "game/app/GameSetup.h"
#include "game/platform/AdStatistics.h"
#include "game/platform/AndroidEscape.h"
#include "game/services/SaveData.h"
#include "sdk/ads/standin/AdsNetwork.h"
#include "sdk/android/standin/JavaVm.h"
#include "sdk/leaderboard/standin/LeaderboardStore.h"
#include "sdk/rating/standin/RatingStore.h"
#include "tests/game/ui/GameTestKit.h"

namespace gametest {

// Counts the frames in which the game beneath the stand-ins' windows saw the pointer held.
class PointerProbe : public engine::Component {
 public:
  int heldFrames = 0;

 protected:
  void Update() override {
    if (engine::Input::GetMouseButton(0)) ++heldFrames;
  }
};

inline void ResetPlatformServices() {
  sdk::ads::standin::AdsNetwork::Instance().Reset();
  sdk::android::standin::JavaVm::Instance().Reset();
  sdk::leaderboard::standin::LeaderboardStore::Instance().Reset();
  sdk::rating::standin::RatingStore::Instance().Reset();
  snowlark::AdStatistics::Process().Reset();
  snowlark::AndroidEscape::ResetForNewProcess();
  snowlark::GameEnv::Reset();
  snowlark::SaveData::Instance().ResetForNewProcess();
}

// The game in a harness, its stand-ins reset before and after.
class PlatformFixture : public ::testing::Test {
 protected:
  explicit PlatformFixture(engine::testing::HarnessOptions options = GameOptions()) : _options(options) {}

  void SetUp() override {
    ResetPlatformServices();
    h = std::make_unique<engine::testing::Harness>(_options);
    snowlark::InstallGame(h->GetEngine());
    engine::Time::SetTimeScale(1);
  }
  void TearDown() override {
    h.reset();
    ResetPlatformServices();
  }
  sdk::ads::standin::AdsNetwork& Network() { return sdk::ads::standin::AdsNetwork::Instance(); }
  void SetMode(sdk::ads::standin::FillMode mode) {
    sdk::ads::standin::NetworkSettings settings;
    settings.mode = mode;
    Network().Configure(settings);
  }
  // Frames for `seconds`, then until the network has raised every event that fell due.
  void StepAndSettle(double seconds) {
    h->StepSeconds(seconds);
    ASSERT_TRUE(Network().WaitIdle());
    h->Step();
  }
  template <class F>
  bool StepUntil(F done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      h->Step();
    }
    return done();
  }

  std::unique_ptr<engine::testing::Harness> h;

 private:
  engine::testing::HarnessOptions _options;
};

}  // namespace gametest
