// Clips kept as their Ogg Vorbis file (Streamed, Compressed) sound as the same file decoded
// whole: the mixer's output is compared sample by sample, across loop seams, pitches, rates,
// restarts and a voice that was moved on unheard before anyone listened.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "OggVorbisFile.h"
#include "TempFolder.h"
#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/CaptureSink.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/OggStream.h"
#include "engine/audio/OggVorbisHeader.h"

using engine::audio::AudioClip;
using engine::audio::AudioClipForm;
using engine::audio::AudioClipPtr;
using engine::audio::Mixer;
using engine::audio::MixerConfig;
using engine::audio::VoiceId;

namespace {

// A chord that changes over time, so that any frame read from the wrong place shows.
std::vector<unsigned char> EncodedSweep(int sampleRate, int channels, int frames) {
  std::vector<float> samples(static_cast<std::size_t>(frames) * channels);
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c) {
      const double t = static_cast<double>(f) / sampleRate;
      // Each channel has its own frequency, so swapped sides show as well. The peaks add up to 0.4
      // + 0.2 = 0.6, well short of full scale.
      samples[static_cast<std::size_t>(f) * channels + c] =
          static_cast<float>(0.4 * std::sin(2 * M_PI * (220 + 300 * t + 110 * c) * t) + 0.2 * std::sin(2 * M_PI * 3.0 * t));
    }
  audiotest::TempFolder folder;
  audiotest::WriteOggVorbis(folder / "sweep.ogg", sampleRate, channels, samples);
  std::ifstream in(folder / "sweep.ogg", std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

AudioClipPtr FileBacked(const std::vector<unsigned char>& bytes, AudioClipForm form) {
  std::string why;
  auto header = engine::audio::OggVorbisHeader::Read(bytes, why);
  // EXPECT rather than ASSERT, since gtest's ASSERT macros need a function that returns void.
  EXPECT_TRUE(header) << why;
  return std::make_shared<const AudioClip>("sweep", form, bytes, header->sampleRate, header->channels, header->frames);
}

// One way of playing the clip, applied alike to the decoded and the streamed form so that only the
// form differs between the two outputs.
struct StreamCase {
  const char* name;
  int clipRate;
  int channels;
  int mixerRate;
  float pitch;
  bool loop;
  double unheardSeconds;  // moved on by the frame pump before the device is attached
  int restartAfter;       // frames after which Play is called again; 0: never
};

class StreamedClipTest : public ::testing::TestWithParam<StreamCase> {};

// Plays `clip` through a mixer of its own as the case says and returns what was mixed.
std::vector<float> Played(const AudioClipPtr& clip, const StreamCase& c, int frames) {
  Mixer mixer(MixerConfig{.sampleRate = c.mixerRate, .voiceCount = 2});
  VoiceId voice = mixer.AcquireVoice();
  mixer.SetClip(voice, clip);
  mixer.SetLoop(voice, c.loop);
  mixer.SetPitch(voice, c.pitch);
  mixer.Play(voice);
  // Must come before AttachDevice: once a device is attached, EndFrame no longer mixes and the
  // voice wouldn't move.
  if (c.unheardSeconds > 0) mixer.EndFrame(c.unheardSeconds);
  mixer.AttachDevice();
  std::vector<float> out(static_cast<std::size_t>(frames) * 2);
  int done = 0;
  while (done < frames) {
    int block = std::min(300, frames - done);
    // Cuts the block so that it ends exactly at the restart. For 20000, 66 blocks of 300 reach
    // 19800 and the next is cut to 200; otherwise the equality test below would never match. A
    // value of 0 never matches, as done is above 0 by then.
    if (c.restartAfter > done && c.restartAfter < done + block) block = c.restartAfter - done;
    mixer.Mix(out.data() + static_cast<std::size_t>(done) * 2, block);
    done += block;
    if (done == c.restartAfter) mixer.Play(voice);
  }
  mixer.DetachDevice();
  return out;
}

TEST_P(StreamedClipTest, SoundsLikeTheSameFileDecodedWhole) {
  const StreamCase& c = GetParam();
  // One and a half seconds of clip, 33075 frames at 22050.
  const int clipFrames = c.clipRate * 3 / 2;
  const std::vector<unsigned char> bytes = EncodedSweep(c.clipRate, c.channels, clipFrames);
  const AudioClipPtr decoded = engine::audio::AudioClipLoader::Decode("sweep", bytes);
  ASSERT_EQ(decoded->Frames(), static_cast<std::size_t>(clipFrames));
  const AudioClipPtr streamed = FileBacked(bytes, AudioClipForm::Streamed);
  ASSERT_EQ(streamed->Frames(), decoded->Frames()) << "the last page's length is the decoded length";

  // Enough output for several passes over the clip when it loops.
  const int frames = static_cast<int>(3.5 * clipFrames / c.pitch * c.mixerRate / c.clipRate);
  // Both runs use a fresh mixer and the same blocks. For LoopResampledSlow the length is 3.5 *
  // 33075 / 0.5 * 48000 / 22050 = 504000 frames; for a clip that doesn't loop, the rest of the
  // output checks the silence after its end.
  const std::vector<float> expected = Played(decoded, c, frames);
  const std::vector<float> got = Played(streamed, c, frames);
  double energy = 0;
  int far = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    energy += static_cast<double>(expected[i]) * expected[i];
    // The order matters: far goes up for each sample that differs, but only the first five are
    // printed, so a broken stream doesn't flood the log.
    if (std::fabs(expected[i] - got[i]) > 1e-5f && far++ < 5)
      ADD_FAILURE() << "frame " << i / 2 << (i % 2 ? " right" : " left") << ": decoded " << expected[i] << ", streamed " << got[i];
  }
  EXPECT_EQ(far, 0) << "samples that differ";
  // Two silent outputs would agree perfectly, so the comparison counts only if the decoded run
  // carries real signal.
  EXPECT_GT(energy / static_cast<double>(expected.size()), 0.01) << "the case plays sound at all";
}

// In HeardAfterMovingOnUnheard, 2.2 seconds of a 1.5 second loop put the voice 0.7 seconds into
// its second pass when the device comes, so the stream has to open in mid-clip. In
// RestartedPartWay, 20000 frames at pitch 1.25 reach clip frame 25000 of 33075, so Play interrupts
// a voice that is still sounding.
INSTANTIATE_TEST_SUITE_P(Cases, StreamedClipTest,
                         ::testing::Values(StreamCase{"OncePitchOne", 22050, 1, 22050, 1.0f, false, 0, 0},
                                           StreamCase{"LoopAtAPitchAcrossTheSeam", 22050, 2, 22050, 1.37f, true, 0, 0},
                                           StreamCase{"LoopResampledSlow", 22050, 1, 48000, 0.5f, true, 0, 0},
                                           StreamCase{"HeardAfterMovingOnUnheard", 22050, 2, 44100, 1.0f, true, 2.2, 0},
                                           StreamCase{"RestartedPartWay", 22050, 2, 22050, 1.25f, false, 0, 20000}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(CompressedClipTest, IsDecodedOnlyOnceHeardAndThenSoundsLikeTheFileWithin16Bits) {
  const std::vector<unsigned char> bytes = EncodedSweep(22050, 2, 22050);
  const AudioClipPtr decoded = engine::audio::AudioClipLoader::Decode("sweep", bytes);
  const AudioClipPtr compressed = FileBacked(bytes, AudioClipForm::Compressed);

  Mixer mixer(MixerConfig{.sampleRate = 22050, .voiceCount = 2});
  VoiceId voice = mixer.AcquireVoice();
  mixer.SetClip(voice, compressed);
  mixer.Play(voice);
  // With neither device nor sink the voice still advances, by 5512 whole frames of the 5512.5 in a
  // quarter second, and the comparison below starts from there.
  mixer.EndFrame(0.25);
  EXPECT_EQ(compressed->Pcm16(), nullptr) << "nobody listens: nothing is decoded";
  EXPECT_TRUE(mixer.IsPlaying(voice));

  engine::audio::CaptureSink sink;
  // Decoding happens within this call, as the samples are checked before another frame is pumped.
  mixer.SetCaptureSink(&sink);
  ASSERT_NE(compressed->Pcm16(), nullptr) << "a sink listens: the playing clip is decoded";
  mixer.EndFrame(0.5);
  ASSERT_EQ(sink.Frames(), 11025u);
  // The voice was a quarter of a second in when the sink came.
  const std::size_t offset = 22050 / 4;
  // The tolerance is one 16-bit step, 1 / 32768, plus a little for float rounding.
  for (std::size_t f = 0; f < sink.Frames(); ++f)
    for (int c = 0; c < 2; ++c)
      ASSERT_NEAR(sink.Samples()[f * 2 + static_cast<std::size_t>(c)], decoded->Sample(offset + f, c), 1.0f / 32768 + 1e-6f) << f;
  EXPECT_LT(compressed->MemoryBytes(), decoded->MemoryBytes()) << "16-bit samples and the file take less than floats";
}

TEST(StreamedClipTest, AStreamHoldsLessThanTheDecodedClip) {
  const std::vector<unsigned char> bytes = EncodedSweep(44100, 2, 44100 * 6);
  const AudioClipPtr streamed = FileBacked(bytes, AudioClipForm::Streamed);
  // Worked out from the frame count, without decoding: 264600 frames * 2 channels * 4 bytes is
  // about 2.1 MB, so the file and its stream together must stay under about 530 KB.
  const std::size_t decodedBytes = streamed->Frames() * 2 * sizeof(float);
  Mixer mixer;
  VoiceId voice = mixer.AcquireVoice();
  mixer.SetClip(voice, streamed);
  mixer.Play(voice);
  EXPECT_EQ(mixer.StreamMemoryBytes(), 0u) << "unheard, the voice opens no stream";
  mixer.AttachDevice();
  // Attaching the device is enough to open the stream for a playing voice; no Mix has run yet.
  EXPECT_GT(mixer.StreamMemoryBytes(), 0u);
  EXPECT_LT(streamed->MemoryBytes() + mixer.StreamMemoryBytes(), decodedBytes / 4);
  mixer.DetachDevice();
}

}  // namespace
