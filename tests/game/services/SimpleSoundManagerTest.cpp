/*
 * Drives the game's SimpleSoundManager in a headless engine and checks its effect queue, music and
 * volume settings. PlaySe only queues a request; each frame step then starts at most one waiting
 * request on a free channel, so tests step the harness before they look at SeSource. PlayBgm and
 * StopBgm act on the single music source at once, while volume and mute settings reach the sources
 * at the next update. The manager comes with InitializeScene, which has to be booted before
 * Instance() is used.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/CaptureSink.h"
#include "game/app/GameSetup.h"
#include "game/services/SimpleSoundManager.h"
#include "tests/game/ui/GameTestKit.h"

using snowlark::SimpleSoundManager;

namespace {

// The service scene alone, with one-second test clips: 4 effects and 2 music tracks.
struct SoundManagerTest : ::testing::Test {
  engine::testing::Harness h{gametest::GameOptions()};
  SimpleSoundManager* sound = nullptr;
  void SetUp() override {
    snowlark::InstallGame(h.GetEngine());
    h.Boot({"InitializeScene"});
    h.Step();
    sound = SimpleSoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    ASSERT_EQ(sound->SeClipCount(), 4u);
    ASSERT_EQ(sound->BgmClipCount(), 2u);
  }
  int Playing() {
    int n = 0;
    for (int i = 0; i < SimpleSoundManager::NUM_CHANNEL; ++i) n += sound->SeSource(i)->IsPlaying() ? 1 : 0;
    return n;
  }
  // Null when the channel holds no clip, so a test must know that the channel has been used before
  // it reads a name.
  const engine::audio::AudioClip* ClipOn(int channel) { return sound->SeSource(channel)->Clip().get(); }
};

TEST_F(SoundManagerTest, EqualWaitingRequestsMerge) {
  sound->PlaySe(0, 1.0f);
  sound->PlaySe(0, 2.0f);  // merged: dropped with its pitch
  h.Step(3);
  EXPECT_EQ(Playing(), 1);
  EXPECT_EQ(sound->SeSource(0)->Pitch(), 1.0f);
}

TEST_F(SoundManagerTest, OneRequestStartsPerFrameInQueueOrder) {
  sound->PlaySe(0, 1.0f);
  sound->PlaySe(2, 1.0f);
  h.Step();
  EXPECT_EQ(Playing(), 1);
  EXPECT_EQ(ClipOn(0)->Name(), "0_decide");
  h.Step();
  EXPECT_EQ(Playing(), 2);
  EXPECT_EQ(ClipOn(1)->Name(), "2_swap");
}

TEST_F(SoundManagerTest, ServedRequestCanPlayAgainOverItself) {
  sound->PlaySe(1, 1.0f);
  h.Step();
  // The first request has already left the queue, so this equal one is not merged and starts on a
  // second channel while the first clip still plays.
  sound->PlaySe(1, 1.0f);
  h.Step();
  EXPECT_EQ(Playing(), 2);
}

TEST_F(SoundManagerTest, RequestIsDroppedWhenAllSixteenChannelsAreBusy) {
  // One request starts per frame, so filling the channels takes sixteen steps, all within the one
  // second that the first clip lasts.
  for (int i = 0; i < SimpleSoundManager::NUM_CHANNEL; ++i) {
    sound->PlaySe(1, 1.0f);
    h.Step();
  }
  ASSERT_EQ(Playing(), 16);
  sound->PlaySe(3, 1.0f);
  h.Step();
  for (int i = 0; i < SimpleSoundManager::NUM_CHANNEL; ++i) EXPECT_EQ(ClipOn(i)->Name(), "1_count");
  h.StepSeconds(1.2);  // the channels free up; the dropped request does not come back
  EXPECT_EQ(Playing(), 0);
}

TEST_F(SoundManagerTest, OutOfRangeIndexesChangeNothing) {
  // The four effects have indexes 0 to 3 and the two tracks 0 and 1, so 4 and 2 are the first
  // values past the end.
  for (int index : {-1, 4, 1000}) sound->PlaySe(index, 1.0f);
  h.Step(4);
  EXPECT_EQ(Playing(), 0);
  sound->PlayBgm(0);
  const auto* before = sound->BgmSource()->Clip().get();
  sound->PlayBgm(-1);
  sound->PlayBgm(2);
  EXPECT_EQ(sound->BgmSource()->Clip().get(), before);
  EXPECT_TRUE(sound->BgmSource()->IsPlaying());
}

TEST_F(SoundManagerTest, MusicIsNotRestartedButStopThenPlayRestarts) {
  sound->PlayBgm(1);
  h.StepSeconds(0.5);
  engine::audio::AudioSource* bgm = sound->BgmSource();
  ASSERT_TRUE(bgm->IsPlaying());
  EXPECT_TRUE(bgm->Loop());
  // Playing the same track again must not restart it: it keeps looping past its length.
  sound->PlayBgm(1);
  h.StepSeconds(0.7);
  EXPECT_TRUE(bgm->IsPlaying());
  EXPECT_EQ(bgm->Clip()->Name(), "1_game");
  sound->PlayBgm(0);
  EXPECT_EQ(bgm->Clip()->Name(), "0_title");
  // StopBgm also takes the clip off the source, so the next PlayBgm(0) is not seen as the same
  // track and starts it again.
  sound->StopBgm();
  EXPECT_FALSE(bgm->IsPlaying());
  EXPECT_EQ(bgm->Clip(), nullptr);
  sound->PlayBgm(0);
  EXPECT_TRUE(bgm->IsPlaying());
}

TEST_F(SoundManagerTest, VolumesAndMuteReachEveryChannelAtTheNextUpdate) {
  sound->Volume().SetBgmVolume(0.25f);
  sound->Volume().SetSeVolume(0.5f);
  sound->Volume().SetMute(true);
  EXPECT_FALSE(sound->BgmSource()->Mute());
  h.Step();
  EXPECT_TRUE(sound->BgmSource()->Mute());
  EXPECT_EQ(sound->BgmSource()->Volume(), 0.25f);
  for (int i = 0; i < SimpleSoundManager::NUM_CHANNEL; ++i) {
    EXPECT_TRUE(sound->SeSource(i)->Mute());
    EXPECT_EQ(sound->SeSource(i)->Volume(), 0.5f);
  }
  sound->Volume().Reset();
}

TEST_F(SoundManagerTest, StopSeClearsTheQueueAndEveryChannel) {
  sound->PlaySe(0, 1.0f);
  h.Step();
  sound->PlaySe(1, 1.0f);
  sound->PlaySe(2, 1.0f);
  sound->StopSe();
  // Three steps would be enough for both waiting requests to start if StopSe had left them in the
  // queue.
  h.Step(3);
  EXPECT_EQ(Playing(), 0);
  EXPECT_EQ(ClipOn(0), nullptr);
}

TEST_F(SoundManagerTest, NamesLookUpTheirClipsAndAnUnknownNameIsAnError) {
  EXPECT_EQ(sound->GetSeIndex("2_swap"), 2);
  EXPECT_EQ(sound->GetBgmIndex("1_game"), 1);
  // An unknown name throws, unlike an index out of range, which is ignored.
  EXPECT_THROW(sound->GetSeIndex("nope"), std::out_of_range);
  EXPECT_THROW(sound->PlayBgm(std::string("nope")), std::out_of_range);
}

TEST_F(SoundManagerTest, NothingIsDecodedWhileNobodyListensThenWhatPlaysIs) {
  sound->PlaySe(0, 1.0f);
  sound->PlayBgm(0);
  h.Step(3);
  const engine::audio::AudioClip* effect = ClipOn(0);
  const engine::audio::AudioClip* music = sound->BgmSource()->Clip().get();
  ASSERT_TRUE(effect && music);
  ASSERT_TRUE(sound->SeSource(0)->IsPlaying());
  EXPECT_NE(effect->Form(), engine::audio::AudioClipForm::Decoded) << "kept as its file";
  EXPECT_EQ(effect->Pcm16(), nullptr) << "headless: nothing decoded";
  EXPECT_EQ(music->Pcm16(), nullptr);

  engine::audio::CaptureSink sink;
  h.GetEngine().Audio().SetCaptureSink(&sink);
  // No step lies between attaching the sink and this check, so attaching it must itself decode the
  // clips that are playing.
  EXPECT_NE(effect->Pcm16(), nullptr) << "a listener came: the playing effect is decoded";
  EXPECT_NE(music->Pcm16(), nullptr) << "and the playing music";
  h.Step(3);
  EXPECT_GT(sink.Peak(), 0.01f) << "and heard";
  // The sink is a local that is destroyed before the fixture's engine, so it has to be detached
  // first.
  h.GetEngine().Audio().SetCaptureSink(nullptr);
}

TEST(SoundManagerAssetsTest, MissingClipFoldersAreReportedAndTheGameGoesOnSilent) {
  engine::testing::HarnessOptions options = gametest::GameOptions();
  options.assetsDir = "/nonexistent/snowlark-assets";
  engine::testing::Harness h(options);
  snowlark::InstallGame(h.GetEngine());
  ::testing::internal::CaptureStderr();
  h.Boot({"InitializeScene"});
  h.Step();
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Audio/SE"), std::string::npos) << err;
  EXPECT_NE(err.find("Audio/BGM"), std::string::npos) << err;
  SimpleSoundManager* sound = SimpleSoundManager::Instance();
  ASSERT_NE(sound, nullptr);
  // With no clips loaded, index 0 is already out of range, so both calls do nothing.
  sound->PlaySe(0, 1.0f);
  sound->PlayBgm(0);
  h.Step(2);
  EXPECT_FALSE(sound->BgmSource()->IsPlaying());
}

}  // namespace
