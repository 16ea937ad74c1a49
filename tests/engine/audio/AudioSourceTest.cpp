/*
 * Plays AudioSource components in a headless engine and judges them by the mixed output. Each Step
 * of the harness runs one engine frame, which adds 800 stereo frames to the capture sink, and the
 * tests read the samples back from there. The clips are constant levels, so volume, mute and
 * silence can be read straight off the samples. The sink is attached after the engine boots and
 * detached before the fixture goes, because the engine holds just a pointer to it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/CaptureSink.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Scene.h"
#include "engine/platform/headless/Harness.h"

using engine::SceneObject;
using engine::audio::AudioClip;
using engine::audio::AudioClipPtr;
using engine::audio::AudioSource;
using engine::audio::CaptureSink;

namespace {

constexpr int FRAME = 800;  // output frames per engine frame at 48000 Hz and 1/60 s

// A mono clip that holds one value throughout, at the output's own rate: at pitch 1 one clip frame
// gives one output frame.
AudioClipPtr Flat(std::size_t frames, float value = 0.5f) {
  return std::make_shared<const AudioClip>("flat", 48000, 1, std::vector<float>(frames, value));
}

struct AudioSourceTest : ::testing::Test {
  CaptureSink sink;  // outlives the harness
  engine::testing::Harness h;

  void SetUp() override {
    h.Boot({});
    h.GetEngine().Audio().SetCaptureSink(&sink);
  }
  void TearDown() override { h.GetEngine().Audio().SetCaptureSink(nullptr); }

  // Creates an object with a source on it, set up but not playing; the test calls Play.
  AudioSource* MakeSource(AudioClipPtr clip, bool loop = false, const char* name = "speaker") {
    auto* source = SceneObject::Create(name)->AddComponent<AudioSource>();
    source->SetClip(std::move(clip));
    source->SetLoop(loop);
    return source;
  }
  // The left samples of the last `frames` captured frames.
  std::vector<float> LastFrames(int frames) const {
    std::vector<float> left;
    const auto& s = sink.Samples();
    // Samples are interleaved left and right, so frame f has its left sample at 2 * f. At least
    // `frames` frames must have been captured, or the start index would wrap below zero.
    for (std::size_t f = sink.Frames() - frames; f < sink.Frames(); ++f) left.push_back(s[2 * f]);
    return left;
  }
  // Looks for exact zeros over the last whole engine frame, so a fade that is still running does
  // not pass as silence.
  bool LastFrameSilent() const {
    for (float s : LastFrames(FRAME))
      if (s != 0.0f) return false;
    return true;
  }
};

TEST_F(AudioSourceTest, PlaysThroughTheFramePumpAndStopsAtTheClipsEnd) {
  AudioSource* source = MakeSource(Flat(6 * FRAME));
  source->SetVolume(0.5f);
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  h.Step(5);
  EXPECT_TRUE(source->IsPlaying());
  ASSERT_EQ(sink.Frames(), 5u * FRAME);
  // Clip level 0.5 times volume 0.5 gives 0.25, from the very first sample on: there is no fade at
  // the start.
  for (float s : sink.Samples()) ASSERT_FLOAT_EQ(s, 0.25f);
  // The clip is exactly six engine frames long, so the sixth step uses it up and the source stops
  // in that same step. The seventh has nothing left to play.
  h.Step();
  EXPECT_FALSE(source->IsPlaying());
  h.Step();
  EXPECT_TRUE(LastFrameSilent());
}

struct PitchCase {
  float pitch;
  int framesPlaying;  // engine frames until a 0.1 s clip has played out
};

class AudioSourcePitchTest : public AudioSourceTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(AudioSourcePitchTest, PitchSetsHowManyFramesTheClipLasts) {
  AudioSource* source = MakeSource(Flat(6 * FRAME));
  source->SetPitch(GetParam().pitch);
  source->Play();
  // The clip has 4800 frames and each step uses 800 * pitch of them: at pitch 3 it lasts 4800 /
  // 2400 = 2 steps, at 0.5 it lasts 12. It must still play one step earlier, which rules out
  // ending too soon.
  h.Step(GetParam().framesPlaying - 1);
  EXPECT_TRUE(source->IsPlaying());
  h.Step();
  EXPECT_FALSE(source->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Pitches, AudioSourcePitchTest, ::testing::Values(PitchCase{1, 6}, PitchCase{2, 3}, PitchCase{0.5f, 12}, PitchCase{3, 2}));

TEST_F(AudioSourceTest, LoopingSourceKeepsPlayingUntilStopped) {
  // A clip of 200 frames has to wrap around four times within each engine frame, not just between
  // frames.
  AudioSource* source = MakeSource(Flat(FRAME / 4), true);
  h.Step();
  source->Play();
  h.Step(60);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_FALSE(LastFrameSilent());
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  h.Step();
  EXPECT_TRUE(LastFrameSilent());
}

TEST_F(AudioSourceTest, MuteSilencesWithoutStopping) {
  AudioSource* source = MakeSource(Flat(48000), true);
  source->Play();
  h.Step();
  source->SetMute(true);
  h.Step(2);  // the first muted frame glides down
  EXPECT_TRUE(LastFrameSilent());
  EXPECT_TRUE(source->IsPlaying());
  source->SetMute(false);
  // Coming back takes two steps as well, so that the sample read below lies after the glide up to
  // full level.
  h.Step(2);
  EXPECT_FLOAT_EQ(LastFrames(1)[0], 0.5f);
}

// One way for a source to end, and whether its mixer voice becomes free again with it.
struct EndCase {
  const char* name;
  std::function<void(AudioSource&)> end;
  bool voiceFreed;
};

class AudioSourceEndTest : public AudioSourceTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(AudioSourceEndTest, SourceFallsSilentWhenItsComponentOrObjectGoes) {
  const int freeBefore = h.GetEngine().Audio().FreeVoiceCount();
  AudioSource* source = MakeSource(Flat(48000), true);
  // The voice is taken when the source is created, not when it plays.
  EXPECT_EQ(h.GetEngine().Audio().FreeVoiceCount(), freeBefore - 1);
  source->Play();
  h.Step();
  ASSERT_FALSE(LastFrameSilent());
  GetParam().end(*source);
  h.Step();
  EXPECT_TRUE(LastFrameSilent());
  // Destroying the component or its object gives the voice back. Disabling or deactivating only
  // silences the source, which keeps its voice.
  EXPECT_EQ(h.GetEngine().Audio().FreeVoiceCount(), GetParam().voiceFreed ? freeBefore : freeBefore - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, AudioSourceEndTest,
    ::testing::Values(EndCase{"DestroyComponent", [](AudioSource& s) { engine::Destroy(&s); }, true},
                      EndCase{"DestroyObject", [](AudioSource& s) { engine::Destroy(&s.GetSceneObject()); }, true},
                      EndCase{"DisableComponent", [](AudioSource& s) { s.SetEnabled(false); }, false},
                      EndCase{"DeactivateObject", [](AudioSource& s) { s.GetSceneObject().SetActive(false); }, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(AudioSourceTest, UnloadingTheSceneSilencesItsSources) {
  // The source is made while its scene loads, so it belongs to that scene and must fall silent
  // when the next one replaces it.
  h.GetEngine().RegisterScene("Loud", [this](engine::Scene&) { MakeSource(Flat(48000), true)->Play(); });
  h.GetEngine().RegisterScene("Quiet", [](engine::Scene&) {});
  engine::SceneManager::LoadScene("Loud");
  h.Step(2);
  ASSERT_FALSE(LastFrameSilent());
  engine::SceneManager::LoadScene("Quiet");
  h.Step();
  EXPECT_TRUE(LastFrameSilent());
}

TEST_F(AudioSourceTest, PlayOnADisabledSourceIsRefusedWithAWarningNamingTheObject) {
  AudioSource* source = MakeSource(Flat(48000), true, "Jukebox");
  // A disabled source does not store the Play for later: it is dropped, and the warning names the
  // object to look for.
  source->SetEnabled(false);
  ::testing::internal::CaptureStderr();
  source->Play();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_NE(err.find("Jukebox"), std::string::npos) << err;
  h.Step();
  EXPECT_TRUE(LastFrameSilent());
}

TEST_F(AudioSourceTest, SourcesBeyondTheMixersVoicesAreSilentButKeepTheirSettings) {
  std::vector<AudioSource*> sources;
  // Takes each voice of the mixer with a source that is never played, so the next source finds
  // none left.
  for (int i = 0; i < h.GetEngine().Audio().VoiceCount(); ++i) sources.push_back(MakeSource(Flat(48000, 0.001f), true));
  ::testing::internal::CaptureStderr();
  AudioSource* extra = MakeSource(Flat(48000), true);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("voices"), std::string::npos);
  extra->SetVolume(0.75f);
  extra->SetPitch(2);
  extra->Play();
  // Play on a source without a voice does nothing, yet volume and pitch can still be set and read.
  EXPECT_FALSE(extra->IsPlaying());
  EXPECT_EQ(extra->Volume(), 0.75f);
  EXPECT_EQ(extra->Pitch(), 2.0f);
  h.Step();
  EXPECT_TRUE(LastFrameSilent());

  engine::Destroy(sources.front());
  // The step lets the engine finish the destruction, so that the voice is free before the next
  // source asks for one.
  h.Step();
  AudioSource* late = MakeSource(Flat(48000), true);
  late->Play();
  EXPECT_TRUE(late->IsPlaying()) << "a freed voice serves the next source";
}

TEST_F(AudioSourceTest, HeadlessFramesKeepNothingQueuedAndTheCaptureBounded) {
  // Keeps at most 1000 frames, little more than one engine frame, while the loop below produces
  // 400000.
  CaptureSink small(1000);
  h.GetEngine().Audio().SetCaptureSink(&small);
  AudioSource* source = MakeSource(Flat(100), false);
  for (int i = 0; i < 500; ++i) {
    // A new clip in every round leaves the old one to be disposed of. The count of retired clips
    // must be back at 0 after the last step, or a long run would pile them up.
    source->SetClip(Flat(100 + i));
    source->Play();
    source->Stop();
    source->Play();
    h.Step();
  }
  EXPECT_EQ(h.GetEngine().Audio().RetiredClipCount(), 0u);
  EXPECT_EQ(small.Frames(), 1000u);
  // The total goes on counting frames that are no longer kept: 500 * 800 = 400000.
  EXPECT_EQ(small.TotalFrames(), 500u * FRAME);
  EXPECT_FLOAT_EQ(small.Peak(), 0.5f);
  // `small` ends with this function, so the engine must let go of it first; the fixture's own sink
  // takes its place.
  h.GetEngine().Audio().SetCaptureSink(&sink);
}

}  // namespace
