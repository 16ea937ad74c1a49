/*
 * Drives the mixer by hand on one thread and checks the samples it writes, so no audio device is
 * needed. Clips with known samples go into a voice, the helpers mix a given number of frames, and
 * the output is compared with values worked out from the clip. Output is interleaved left and
 * right, so the left sample of frame f sits at out[2 * f]. A voice keeps its place from one Mix
 * call to the next, so the number of frames mixed before a check is part of what the check means.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"

using engine::audio::AudioClip;
using engine::audio::AudioClipPtr;
using engine::audio::Mixer;
using engine::audio::MixerConfig;
using engine::audio::VoiceId;

namespace {

constexpr int RATE = 48000;

// Every frame holds `value` (exact through interpolation and gain, so levels compare exactly).
AudioClipPtr Flat(std::size_t frames, float value = 0.5f, int sampleRate = RATE, int channels = 1) {
  return std::make_shared<const AudioClip>("flat", sampleRate, channels, std::vector<float>(frames * channels, value));
}

// Frame i holds i / frames: the output tells which clip position was played.
AudioClipPtr Ramp(std::size_t frames, int sampleRate = RATE) {
  // Values stay in [0, 1): with 1000 frames the last holds 0.999, so a wrap back to the start
  // shows as a drop to 0.
  std::vector<float> samples(frames);
  for (std::size_t i = 0; i < frames; ++i) samples[i] = static_cast<float>(i) / static_cast<float>(frames);
  return std::make_shared<const AudioClip>("ramp", sampleRate, 1, std::move(samples));
}

// Mixes `frames` frames in blocks of `block` and returns them (interleaved L R).
std::vector<float> MixFrames(Mixer& mixer, int frames, int block = 512) {
  std::vector<float> out(static_cast<std::size_t>(frames) * 2);
  // Two floats per frame, hence the offset done * 2. The last block is cut to what remains: 1000
  // frames in blocks of 512 go as 512 and 488.
  for (int done = 0; done < frames; done += block) mixer.Mix(out.data() + done * 2, std::min(block, frames - done));
  return out;
}

// Frames until the voice stops sounding, mixing one frame at a time up to `limit`.
int AudibleFrames(Mixer& mixer, int limit) {
  float frame[2];
  int audible = 0;
  for (int i = 0; i < limit; ++i) {
    mixer.Mix(frame, 1);
    // Keeps the last non-zero frame rather than stopping at the first zero one, so a gap in the
    // middle can't end the count early. Only the left side is read, and a clip ending in zeros
    // would count short, which is why callers use Flat clips.
    if (frame[0] != 0.0f) audible = i + 1;
  }
  return audible;
}

// The clip goes in before Play, because Play on a voice without a clip starts nothing. The handle
// isn't checked, so the mixer must have a voice free.
VoiceId PlayingVoice(Mixer& mixer, AudioClipPtr clip, bool loop = false) {
  VoiceId v = mixer.AcquireVoice();
  mixer.SetClip(v, std::move(clip));
  mixer.SetLoop(v, loop);
  mixer.Play(v);
  return v;
}

struct LevelCase {
  const char* name;
  float volume;
  bool mute;
  float gain;  // what reaches the output
};

class MixerLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(MixerLevelTest, VolumeAndMuteScaleTheOutputFromTheFirstFrame) {
  const LevelCase& c = GetParam();
  Mixer mixer;
  VoiceId v = mixer.AcquireVoice();
  mixer.SetClip(v, Flat(4800, 0.5f));
  // Level and mute are set before Play, so the very first frame must already have the final gain.
  // Changes made to a voice that is already sounding glide instead.
  mixer.SetVolume(v, c.volume);
  mixer.SetMute(v, c.mute);
  mixer.Play(v);
  const std::vector<float> out = MixFrames(mixer, 1000);
  for (std::size_t i = 0; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], 0.5f * c.gain) << "sample " << i;
  EXPECT_TRUE(mixer.IsPlaying(v));  // muted or silent, it still plays on
}

// The last two cases pin the clamp of volume to 0..1: a volume of 3 leaves the 0.5 samples at 0.5,
// and -2 gives silence rather than an inverted signal.
INSTANTIATE_TEST_SUITE_P(Levels, MixerLevelTest,
                         ::testing::Values(LevelCase{"full", 1, false, 1}, LevelCase{"half", 0.5f, false, 0.5f},
                                           LevelCase{"silent", 0, false, 0}, LevelCase{"muted", 1, true, 0},
                                           LevelCase{"above_one_is_one", 3, false, 1},
                                           LevelCase{"negative_is_zero", -2, false, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

struct LengthCase {
  const char* name;
  float pitch;
  int clipRate;
  int outputRate;
  std::size_t clipFrames;
  int expectedFrames;  // clip seconds / pitch, in output frames (rounded up)
};

class MixerLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(MixerLengthTest, PitchAndSampleRateSetHowLongAClipPlays) {
  const LengthCase& c = GetParam();
  Mixer mixer(MixerConfig{c.outputRate, 8});
  VoiceId v = mixer.AcquireVoice();
  mixer.SetClip(v, Flat(c.clipFrames, 0.5f, c.clipRate));
  mixer.SetPitch(v, c.pitch);
  mixer.Play(v);
  // The limit lies well past the expected end, so a clip that plays too long gives a larger count
  // instead of being cut off at the right answer.
  EXPECT_EQ(AudibleFrames(mixer, c.expectedFrames * 2 + 100), c.expectedFrames);
}

// Expected length is clipFrames * outputRate / (clipRate * pitch), rounded up. For output_at_44100
// that is 4801 * 44100 / 48000 = 4410.9, so 4411. In pitch_2_and_half_rate the two factors cancel
// and 2400 frames stay 2400.
INSTANTIATE_TEST_SUITE_P(Lengths, MixerLengthTest,
                         ::testing::Values(LengthCase{"as_recorded", 1, RATE, RATE, 4800, 4800},
                                           LengthCase{"pitch_2_twice_as_fast", 2, RATE, RATE, 4800, 2400},
                                           LengthCase{"pitch_half_twice_as_long", 0.5f, RATE, RATE, 4800, 9600},
                                           LengthCase{"pitch_1_5", 1.5f, RATE, RATE, 4800, 3200},
                                           LengthCase{"clip_at_half_rate", 1, 24000, RATE, 2400, 4800},
                                           LengthCase{"output_at_44100", 1, RATE, 44100, 4801, 4411},
                                           LengthCase{"pitch_2_and_half_rate", 2, 24000, RATE, 2400, 2400}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(MixerTest, PitchInterpolatesBetweenClipFrames) {
  Mixer mixer;
  auto clip = Ramp(1000);
  VoiceId v = PlayingVoice(mixer, clip);
  // The voice now moves half a clip frame per output frame: output frame 2k falls on clip frame k,
  // and 2k + 1 half way to k + 1. On the left side these are out[4k] and out[4k + 2]; for k = 3,
  // out[12] is 0.003 and out[14] is 0.0035.
  mixer.SetPitch(v, 0.5f);
  const std::vector<float> out = MixFrames(mixer, 200);
  for (int k = 0; k < 100; ++k) {
    ASSERT_FLOAT_EQ(out[4 * k], clip->Sample(k, 0)) << k;
    ASSERT_NEAR(out[4 * k + 2], (clip->Sample(k, 0) + clip->Sample(k + 1, 0)) / 2, 1e-6) << k;
  }
}

TEST(MixerTest, NonLoopingClipEndsAndIsPlayingTurnsFalseExactlyAtItsEnd) {
  Mixer mixer;
  VoiceId v = PlayingVoice(mixer, Flat(1000));
  EXPECT_TRUE(mixer.IsPlaying(v)) << "true at once, before any mixing";
  MixFrames(mixer, 999, 333);
  EXPECT_TRUE(mixer.IsPlaying(v)) << "one frame left";
  // This one frame is the clip's last, and the flag must drop in the same call that plays it, not
  // in the next mix.
  MixFrames(mixer, 1);
  EXPECT_FALSE(mixer.IsPlaying(v));
  for (float s : MixFrames(mixer, 500)) ASSERT_EQ(s, 0.0f);
}

TEST(MixerTest, LoopingClipKeepsGoingAndRepeatsItsFrames) {
  Mixer mixer;
  VoiceId v = PlayingVoice(mixer, Ramp(1000), true);
  // Blocks of 700 don't divide the 1000-frame clip, so the wrap falls inside a block: the first
  // comes 300 frames into the second one.
  const std::vector<float> out = MixFrames(mixer, 5500, 700);
  EXPECT_TRUE(mixer.IsPlaying(v));
  for (int f = 0; f + 1000 < 5500; ++f) ASSERT_FLOAT_EQ(out[2 * f], out[2 * (f + 1000)]) << f;
  EXPECT_FLOAT_EQ(out[2 * 1000], 0.0f);    // the loop starts over at the first frame
  EXPECT_FLOAT_EQ(out[2 * 999], 0.999f);
}

// Between a loop's last frame and its first, a half step (a pitch of a half, or a clip at half
// the output's rate) plays the blend of the two, not the last frame held.
TEST(MixerTest, ALoopBlendsAcrossItsSeamFromTheLastFrameIntoTheFirst) {
  struct Case {
    const char* name;
    float pitch;
    int clipRate;
  };
  for (const Case& c : {Case{"pitch 0.5", 0.5f, RATE}, Case{"clip at half the output's rate", 1, RATE / 2}}) {
    SCOPED_TRACE(c.name);
    Mixer mixer;
    std::vector<float> samples(1000, 0.0f);
    samples.back() = 0.8f;  // silence but the last frame: the seam's blend is plain to see
    auto clip = std::make_shared<const AudioClip>("seam", c.clipRate, 1, std::move(samples));
    VoiceId v = PlayingVoice(mixer, clip, true);
    mixer.SetPitch(v, c.pitch);
    // Long enough for both laps checked below: the last frame read is 3998 + 2 = 4000.
    const std::vector<float> out = MixFrames(mixer, 4200, 300);
    for (int lap = 0; lap < 2; ++lap) {
      // At half a clip frame per step, clip frame 999 comes at output frame 1998 and a whole lap
      // takes 2000.
      const int last = 1998 + lap * 2000;  // output frames 2 apart per clip frame
      EXPECT_FLOAT_EQ(out[2 * last], 0.8f) << "lap " << lap;
      EXPECT_FLOAT_EQ(out[2 * (last + 1)], 0.4f) << "lap " << lap << ": half way from the last frame to the first";
      EXPECT_FLOAT_EQ(out[2 * (last + 2)], 0.0f) << "lap " << lap;
      EXPECT_FLOAT_EQ(out[2 * (last - 1)], 0.4f) << "lap " << lap << ": half way into the last frame";
    }
  }
}

TEST(MixerTest, TurningLoopOffLetsTheClipEndAtItsNextEnd) {
  Mixer mixer;
  VoiceId v = PlayingVoice(mixer, Flat(1000), true);
  MixFrames(mixer, 1500);
  // 1500 frames in, the voice is 500 into its second pass, so 500 are left to hear. Turning the
  // loop off must neither cut the pass short nor allow another.
  mixer.SetLoop(v, false);
  EXPECT_EQ(AudibleFrames(mixer, 2000), 500);
  EXPECT_FALSE(mixer.IsPlaying(v));
}

TEST(MixerTest, StopSilencesAtOnceAndPlayRestartsFromTheStart) {
  Mixer mixer;
  auto clip = Ramp(4800);
  VoiceId v = PlayingVoice(mixer, clip, true);
  MixFrames(mixer, 1000);
  mixer.Stop(v);
  EXPECT_FALSE(mixer.IsPlaying(v));
  for (float s : MixFrames(mixer, 600)) ASSERT_EQ(s, 0.0f);
  mixer.Play(v);
  // Index 2 is the left sample of the second frame. The ramp's first frame is 0, which couldn't be
  // told from silence, while the second holds 1 / 4800 only if playback began at the start.
  EXPECT_FLOAT_EQ(MixFrames(mixer, 2)[2], clip->Sample(1, 0));
  MixFrames(mixer, 500);
  mixer.Play(v);  // while playing: from the start again
  EXPECT_FLOAT_EQ(MixFrames(mixer, 2)[2], clip->Sample(1, 0));
}

TEST(MixerTest, PlayThenStopBeforeAnyMixIsNeverHeard) {
  Mixer mixer;
  VoiceId v = PlayingVoice(mixer, Flat(4800));
  // No Mix falls between Play and Stop, so the first mix has to honour the later of the two; a
  // start that outlived the stop would be heard below.
  mixer.Stop(v);
  for (float s : MixFrames(mixer, 1000)) ASSERT_EQ(s, 0.0f);
  EXPECT_FALSE(mixer.IsPlaying(v));
}

TEST(MixerTest, MuteAndVolumeChangesGlideWithinTheRampAndThenHold) {
  Mixer mixer;
  VoiceId v = PlayingVoice(mixer, Flat(48000, 1.0f), true);
  // The voice must have sounded before the change, or the new gain would apply from its first
  // frame with no glide to observe.
  MixFrames(mixer, 100);
  mixer.SetMute(v, true);
  std::vector<float> out = MixFrames(mixer, 1000, 100);
  EXPECT_GT(out[0], 0.5f) << "no jump to silence";
  // Frame 100 opens the second block, so the gain has to carry on falling across Mix calls rather
  // than start again in each.
  EXPECT_LT(out[2 * 100], out[0]);
  // From here on the gain must be exactly 0, not merely small. The loop checks something only
  // while GAIN_RAMP_FRAMES is below 1000.
  for (int f = Mixer::GAIN_RAMP_FRAMES; f < 1000; ++f) ASSERT_EQ(out[2 * f], 0.0f) << f;
  mixer.SetMute(v, false);
  mixer.SetVolume(v, 0.25f);
  out = MixFrames(mixer, 1000, 100);
  // The glide climbs from the muted level of 0, so the first frame is still under the new volume.
  EXPECT_LT(out[0], 0.25f);
  for (int f = Mixer::GAIN_RAMP_FRAMES; f < 1000; ++f) ASSERT_FLOAT_EQ(out[2 * f], 0.25f) << f;
}

TEST(MixerTest, ChangingTheClipStopsTheVoiceSettingTheSameDoesNot) {
  Mixer mixer;
  auto clip = Flat(4800);
  VoiceId v = PlayingVoice(mixer, clip);
  // What counts is which clip object it is, not its samples: the same pointer changes nothing,
  // while the second Flat(4800) below holds equal samples and still stops the voice.
  mixer.SetClip(v, clip);
  EXPECT_TRUE(mixer.IsPlaying(v));
  mixer.SetClip(v, Flat(4800));
  EXPECT_FALSE(mixer.IsPlaying(v));
  for (float s : MixFrames(mixer, 100)) ASSERT_EQ(s, 0.0f);
  mixer.SetClip(v, nullptr);
  mixer.Play(v);  // nothing to play
  EXPECT_FALSE(mixer.IsPlaying(v));
}

TEST(MixerTest, MonoPlaysOnBothSidesStereoKeepsItsSides) {
  Mixer mixer;
  PlayingVoice(mixer, std::make_shared<const AudioClip>("lr", RATE, 2, std::vector<float>{0.25f, -0.5f, 0.25f, -0.5f}));
  PlayingVoice(mixer, Flat(2, 0.125f));
  const std::vector<float> out = MixFrames(mixer, 2);
  // The mono clip adds 0.125 to both sides: 0.25 + 0.125 = 0.375 on the left, -0.5 + 0.125 =
  // -0.375 on the right.
  EXPECT_FLOAT_EQ(out[0], 0.375f);
  EXPECT_FLOAT_EQ(out[1], -0.375f);
}

TEST(MixerTest, VoicesAddUpAndTheSumIsClampedToFullScale) {
  Mixer mixer;
  for (int i = 0; i < 3; ++i) PlayingVoice(mixer, Flat(100, 0.25f));
  EXPECT_FLOAT_EQ(MixFrames(mixer, 1)[0], 0.75f);
  // The first three voices still have 99 frames to play, so five now sound together: 5 * 0.25 =
  // 1.25, held to 1.
  for (int i = 0; i < 2; ++i) PlayingVoice(mixer, Flat(100, 0.25f));
  EXPECT_FLOAT_EQ(MixFrames(mixer, 1)[0], 1.0f);
}

TEST(MixerTest, ReleasedHandleIsDeadEvenWhenItsSlotHasANewOwner) {
  // A single voice forces the next owner into the same slot, so the index alone can't tell the old
  // handle from the new.
  Mixer mixer(MixerConfig{RATE, 1});
  VoiceId old = PlayingVoice(mixer, Flat(4800));
  mixer.ReleaseVoice(old);
  EXPECT_FALSE(mixer.IsValid(old));
  for (float s : MixFrames(mixer, 100)) ASSERT_EQ(s, 0.0f) << "releasing stops the voice";

  VoiceId next = mixer.AcquireVoice();
  ASSERT_TRUE(next.IsValid());
  EXPECT_EQ(next.index, old.index);
  EXPECT_FALSE(mixer.Clip(next)) << "a new owner starts from the defaults";
  EXPECT_EQ(mixer.Volume(next), 1.0f);
  mixer.SetClip(next, Flat(4800));
  // These three calls go through the dead handle and must do nothing. If one reached the slot, the
  // new owner would be silenced or lose its voice, and the checks after Play would fail.
  mixer.SetVolume(old, 0);
  mixer.Stop(old);
  mixer.ReleaseVoice(old);
  mixer.Play(next);
  EXPECT_TRUE(mixer.IsPlaying(next));
  EXPECT_FLOAT_EQ(MixFrames(mixer, 1)[0], 0.5f) << "the old handle reached the new owner";
  EXPECT_FALSE(mixer.IsPlaying(old));
}

TEST(MixerTest, WhenEveryVoiceIsTakenTheNextIsInvalidWithAWarning) {
  Mixer mixer(MixerConfig{RATE, 2});
  VoiceId a = mixer.AcquireVoice();
  VoiceId b = mixer.AcquireVoice();
  ::testing::internal::CaptureStderr();
  VoiceId none = mixer.AcquireVoice();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(a.IsValid() && b.IsValid());
  EXPECT_FALSE(none.IsValid());
  EXPECT_NE(err.find("voices"), std::string::npos) << err;
  mixer.SetClip(none, Flat(10));
  mixer.Play(none);  // ignored, not a crash
  EXPECT_FALSE(mixer.IsPlaying(none));
  // Giving back one voice is enough for the next acquire to succeed.
  mixer.ReleaseVoice(a);
  EXPECT_TRUE(mixer.AcquireVoice().IsValid());
}

TEST(MixerTest, AReplacedClipIsLetGoWhenNoMixIsRunning) {
  Mixer mixer;
  VoiceId v = mixer.AcquireVoice();
  auto clip = Flat(100);
  std::weak_ptr<const AudioClip> watch = clip;
  // Moving the pointer in leaves the mixer as the clip's only owner, so the weak pointer expires
  // exactly when the mixer lets go.
  mixer.SetClip(v, std::move(clip));
  mixer.Play(v);
  MixFrames(mixer, 10);
  // With no Mix under way the old clip is freed inside this call, without waiting for an EndFrame
  // to clear retired clips.
  mixer.SetClip(v, Flat(100));
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(mixer.RetiredClipCount(), 0u);
}

TEST(MixerTest, FramePumpMixesTheFramesSecondsWithoutADeviceAndNothingWithOne) {
  Mixer mixer;
  VoiceId v = PlayingVoice(mixer, Flat(4800));
  for (int i = 0; i < 5; ++i) mixer.EndFrame(1.0 / 60.0);  // 5 * 800 frames
  EXPECT_TRUE(mixer.IsPlaying(v));
  // The sixth pump brings the total to 6 * 800 = 4800 frames, the clip's whole length.
  mixer.EndFrame(1.0 / 60.0);
  EXPECT_FALSE(mixer.IsPlaying(v));

  mixer.Play(v);
  mixer.AttachDevice();
  // Ten pumps would mix 8000 frames, far past the clip's end, so a voice still playing shows that
  // EndFrame left the mixing to the device.
  for (int i = 0; i < 10; ++i) mixer.EndFrame(1.0 / 60.0);
  EXPECT_TRUE(mixer.IsPlaying(v)) << "with a device, only the device mixes";
  mixer.DetachDevice();
}

TEST(MixerTest, BadSettingsAreReportedAndReplaced) {
  ::testing::internal::CaptureStderr();
  Mixer mixer(MixerConfig{0, 0});
  mixer.SetSampleRate(-5);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(mixer.SampleRate(), 48000);
  EXPECT_EQ(mixer.VoiceCount(), 1);
  EXPECT_NE(err.find("-5"), std::string::npos) << err;
  VoiceId v = mixer.AcquireVoice();
  mixer.SetPitch(v, 0);
  EXPECT_EQ(mixer.Pitch(v), Mixer::MIN_PITCH);
  // NaN compares false with every number, so a clamp built on comparisons alone could let it
  // through. Pitch falls back to 1 and volume to 0.
  mixer.SetPitch(v, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(mixer.Pitch(v), 1.0f);
  mixer.SetVolume(v, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(mixer.Volume(v), 0.0f);
}

// A clip whose samples are made while the game runs (the page's synthesiser): a looping voice on
// it moves through the silent clip on time, and sounds from the next mix after the samples come,
// at the place in the loop it has reached; a second delivery, or one of another length, is
// refused and changes nothing.
TEST(MixerTest, ADeferredClipIsSilentUntilItsSamplesComeThenSoundsWhereTheVoiceHasGot) {
  Mixer mixer;
  constexpr std::size_t FRAMES = 1000;
  auto clip = std::make_shared<const AudioClip>("made", engine::audio::AudioClipForm::Deferred, RATE, 1, FRAMES);
  VoiceId v = PlayingVoice(mixer, clip, true);
  for (float s : MixFrames(mixer, 1250, 250)) ASSERT_EQ(s, 0.0f) << "nothing to play yet";
  EXPECT_TRUE(mixer.IsPlaying(v));

  std::string why;
  // One frame short: the delivery is refused, the message names the length expected, and the clip
  // can still take its samples afterwards.
  EXPECT_FALSE(clip->Supply(std::make_unique<int16_t[]>(FRAMES - 1), FRAMES - 1, &why));
  EXPECT_NE(why.find("1000"), std::string::npos) << why;
  auto ramp = std::make_unique<int16_t[]>(FRAMES);
  // The largest value is 999 * 32 = 31968, which still fits in 16 bits.
  for (std::size_t i = 0; i < FRAMES; ++i) ramp[i] = static_cast<int16_t>(i * 32);
  ASSERT_TRUE(clip->Supply(std::move(ramp), FRAMES, &why)) << why;
  const std::vector<float> out = MixFrames(mixer, 10);
  // 1250 frames in: a quarter of the way through the second time round.
  EXPECT_FLOAT_EQ(out[0], 250 * 32 / 32768.0f);
  EXPECT_FLOAT_EQ(out[2 * 9], 259 * 32 / 32768.0f);

  // This second delivery is all zeros, so had it been taken, clip frame 250 would read 0 below.
  EXPECT_FALSE(clip->Supply(std::make_unique<int16_t[]>(FRAMES), FRAMES, &why)) << "samples come once";
  EXPECT_NE(why.find("already"), std::string::npos) << why;
  EXPECT_FLOAT_EQ(clip->Sample(250, 0), 250 * 32 / 32768.0f) << "the first samples stay";
}

TEST(MixerTest, ANonLoopingDeferredClipEndsOnTimeWithoutItsSamples) {
  Mixer mixer;
  VoiceId v = PlayingVoice(mixer, std::make_shared<const AudioClip>("made", engine::audio::AudioClipForm::Deferred, RATE, 2, 600));
  // Stops one frame short of the 600 the clip was declared with; that declared length alone
  // decides where the voice ends.
  MixFrames(mixer, 599, 100);
  EXPECT_TRUE(mixer.IsPlaying(v));
  MixFrames(mixer, 1);
  EXPECT_FALSE(mixer.IsPlaying(v));
}

}  // namespace
