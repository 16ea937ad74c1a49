// The sound effects and music loops that tools/synth generates into the build tree: they
// decode, have the lengths the game expects, stay under full scale, and the loops join up.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/synth/GameClips.h"
#include "tools/synth/Loudness.h"

namespace {

namespace fs = std::filesystem;

const fs::path ASSETS = SNOWLARK_ASSETS_DIR;

struct DecodedClip {
  int channels = 0;
  int sampleRate = 0;
  std::vector<float> samples;  // interleaved
  std::map<std::string, std::string> tags;

  std::size_t Frames() const { return samples.size() / static_cast<std::size_t>(channels); }
  float At(std::size_t frame, int channel) const { return samples[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)]; }
  double Seconds() const { return static_cast<double>(Frames()) / sampleRate; }

  // Root mean square of all channels over [from, to) seconds.
  double Rms(double from, double to) const {
    const auto a = static_cast<std::size_t>(std::max(0.0, from) * sampleRate);
    const auto b = std::min(Frames(), static_cast<std::size_t>(to * sampleRate));
    double sum = 0.0;
    for (std::size_t f = a; f < b; ++f) {
      for (int c = 0; c < channels; ++c) sum += static_cast<double>(At(f, c)) * At(f, c);
    }
    return b > a ? std::sqrt(sum / static_cast<double>((b - a) * static_cast<std::size_t>(channels))) : 0.0;
  }

  // Pitch estimate from zero crossings of channel 0 over [from, to) seconds.
  double ZeroCrossingHz(double from, double to) const {
    const auto a = static_cast<std::size_t>(from * sampleRate);
    const auto b = std::min(Frames(), static_cast<std::size_t>(to * sampleRate));
    int crossings = 0;
    for (std::size_t f = a + 1; f < b; ++f) {
      if ((At(f - 1, 0) < 0.0f) != (At(f, 0) < 0.0f)) ++crossings;
    }
    return crossings / 2.0 / (static_cast<double>(b - a) / sampleRate);
  }
};

std::optional<DecodedClip> Decode(const fs::path& path) {
  int error = 0;
  stb_vorbis* vorbis = stb_vorbis_open_filename(path.string().c_str(), &error, nullptr);
  if (vorbis == nullptr) return std::nullopt;
  DecodedClip clip;
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
  clip.channels = info.channels;
  clip.sampleRate = static_cast<int>(info.sample_rate);
  const stb_vorbis_comment comment = stb_vorbis_get_comment(vorbis);
  for (int i = 0; i < comment.comment_list_length; ++i) {
    const std::string entry = comment.comment_list[i];
    const std::size_t eq = entry.find('=');
    if (eq != std::string::npos) clip.tags[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  std::vector<float> chunk(4096 * static_cast<std::size_t>(clip.channels));
  for (;;) {
    const int frames = stb_vorbis_get_samples_float_interleaved(vorbis, clip.channels, chunk.data(), static_cast<int>(chunk.size()));
    if (frames <= 0) break;
    clip.samples.insert(clip.samples.end(), chunk.begin(), chunk.begin() + frames * clip.channels);
  }
  stb_vorbis_close(vorbis);
  return clip;
}

struct ClipExpectation {
  const char* file;  // under assets/
  int channels;
  double minSeconds;
  double maxSeconds;
};

// Name order is id order: SeId Decide 0, Count 1, Swap 2, Crash 3, Record 4; BgmId Title 0, Game 1.
const ClipExpectation EFFECTS[] = {
    {"Audio/SE/00_Decide.ogg", 1, 0.1, 0.6},
    {"Audio/SE/01_Count.ogg", 1, 3.0, 3.0},  // one clip for the whole 3-2-1 countdown
    {"Audio/SE/02_Swap.ogg", 1, 0.1, 0.5},   // about the 0.25 s lane change
    {"Audio/SE/03_Crash.ogg", 1, 0.3, 1.2},
    {"Audio/SE/04_Record.ogg", 1, 0.6, 2.0},
};
const ClipExpectation MUSIC[] = {
    {"Audio/BGM/00_Title.ogg", 2, 40.0, 60.0},
    {"Audio/BGM/01_Game.ogg", 2, 40.0, 60.0},
};

// Shown in test names and failures instead of the struct's bytes.
void PrintTo(const ClipExpectation& e, std::ostream* os) { *os << e.file; }

// Test names from file names: "Audio/SE/00_Decide.ogg" -> "00Decide".
std::string ClipTestName(const ::testing::TestParamInfo<ClipExpectation>& param) {
  std::string name = fs::path(param.param.file).stem().string();
  std::erase_if(name, [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); });
  return name;
}

class GeneratedAudio : public ::testing::TestWithParam<ClipExpectation> {};
class GeneratedEffect : public ::testing::TestWithParam<ClipExpectation> {};
class GeneratedLoop : public ::testing::TestWithParam<ClipExpectation> {};

TEST_P(GeneratedAudio, DecodesToAudibleSoundOfTheExpectedLengthUnderFullScale) {
  const ClipExpectation& e = GetParam();
  const auto clip = Decode(ASSETS / e.file);
  ASSERT_TRUE(clip) << "cannot decode " << (ASSETS / e.file);
  EXPECT_EQ(clip->channels, e.channels);
  EXPECT_TRUE(clip->sampleRate == 44100 || clip->sampleRate == 48000) << clip->sampleRate;
  EXPECT_GE(clip->Seconds(), e.minSeconds - 1e-6);
  EXPECT_LE(clip->Seconds(), e.maxSeconds + 1e-6);

  float peak = 0.0f;
  for (float s : clip->samples) peak = std::max(peak, std::abs(s));
  EXPECT_LT(peak, 1.0f) << "clipped";
  EXPECT_GT(peak, 0.3f) << "too quiet to hear over the music";
  EXPECT_GT(clip->Rms(0.0, clip->Seconds()), 0.03);
}

// The loudness meter the synthesiser masters with, against the reference points of the
// standard: a full-scale 1 kHz sine in one channel reads -3.01 LUFS, in both 0.0; a quieter one
// reads lower by its level, and a tone under the absolute gate reads as silence.
TEST(LoudnessMeter, ReadsTheReferenceTones) {
  struct Case {
    int channels, sampleRate;
    double amplitudeDb, expected;
  };
  for (const Case c : {Case{1, 48000, 0.0, -3.01}, Case{2, 48000, 0.0, 0.0}, Case{2, 44100, -20.0, -20.0}, Case{1, 44100, -12.0, -15.01}}) {
    const double amplitude = std::pow(10.0, c.amplitudeDb / 20.0);
    std::vector<float> samples;
    for (int f = 0; f < c.sampleRate * 3; ++f)
      for (int ch = 0; ch < c.channels; ++ch)
        samples.push_back(static_cast<float>(amplitude * std::sin(2 * 3.14159265358979 * 1000.0 * f / c.sampleRate)));
    EXPECT_NEAR(snowlark::synth::IntegratedLoudness(samples, c.channels, c.sampleRate), c.expected, 0.1)
        << c.channels << " channels at " << c.amplitudeDb << " dB";
  }
  std::vector<float> faint(48000, 1e-5f);
  EXPECT_TRUE(std::isinf(snowlark::synth::IntegratedLoudness(faint, 1, 48000)));
}

// What the player hears together: the crash over the run's music, the other effects near it.
// The figures go to the test log for the record (RecordProperty and stdout).
TEST(GeneratedAudioLevels, TheCrashSitsAboveTheMusicAndEveryClipIsAudible) {
  std::map<std::string, double> lufs;
  std::vector<ClipExpectation> clips(std::begin(EFFECTS), std::end(EFFECTS));
  clips.insert(clips.end(), std::begin(MUSIC), std::end(MUSIC));
  for (const ClipExpectation& e : clips) {
      const auto clip = Decode(ASSETS / e.file);
      ASSERT_TRUE(clip) << e.file;
      const double l = snowlark::synth::IntegratedLoudness(clip->samples, clip->channels, clip->sampleRate);
      lufs[fs::path(e.file).stem().string()] = l;
      std::printf("%s: %.1f LUFS integrated, %.1f s\n", e.file, l, clip->Seconds());
      ::testing::Test::RecordProperty(fs::path(e.file).stem().string() + "_lufs", std::to_string(l));
  }
  const double music = std::max(lufs["00_Title"], lufs["01_Game"]);
  EXPECT_GE(lufs["03_Crash"], music + 3.0) << "the crash drowns in the music";
  for (const auto& [name, l] : lufs) {
    EXPECT_GT(l, music - 6.0) << name << " is lost under the music";
    EXPECT_LT(l, -9.0) << name << " is mastered too hot";
  }
}

TEST_P(GeneratedEffect, StartsAndEndsInSilence) {
  const auto clip = Decode(ASSETS / GetParam().file);
  ASSERT_TRUE(clip && clip->Frames() > 2);
  EXPECT_LT(std::abs(clip->At(0, 0)), 0.02f) << "starts with a click";
  EXPECT_LT(std::abs(clip->At(clip->Frames() - 1, 0)), 0.02f) << "is cut off at the end";
  EXPECT_LT(clip->Rms(clip->Seconds() - 0.01, clip->Seconds()), 0.01) << "still sounding when the clip ends";
}

TEST_P(GeneratedLoop, LastSampleLeadsIntoTheFirstLikeAnyOtherStep) {
  const auto clip = Decode(ASSETS / GetParam().file);
  ASSERT_TRUE(clip && clip->Frames() > 2);
  const std::size_t last = clip->Frames() - 1;
  for (int c = 0; c < clip->channels; ++c) {
    // The loop plays its last sample and then its first: that step must look like any other
    // step of the music, not like a click. Compare with the 99th percentile of all steps.
    std::vector<float> steps;
    for (std::size_t f = 1; f < clip->Frames(); ++f) steps.push_back(std::abs(clip->At(f, c) - clip->At(f - 1, c)));
    const auto p99 = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100);
    std::nth_element(steps.begin(), p99, steps.end());
    EXPECT_LE(std::abs(clip->At(0, c) - clip->At(last, c)), *p99) << "channel " << c;
  }
  // And the music runs through the seam: no fade to silence on either side.
  EXPECT_GT(clip->Rms(0.0, 0.05), 0.02);
  EXPECT_GT(clip->Rms(clip->Seconds() - 0.05, clip->Seconds()), 0.02);
}

TEST_P(GeneratedLoop, IsWholeBarsAtItsTempoWithoutGaps) {
  const auto clip = Decode(ASSETS / GetParam().file);
  ASSERT_TRUE(clip);
  ASSERT_TRUE(clip->tags.contains("LOOPLENGTH") && clip->tags.contains("BPM") && clip->tags.contains("BARS"));
  EXPECT_EQ(std::stoul(clip->tags.at("LOOPLENGTH")), clip->Frames()) << "decoded length differs from the loop";
  const double bpm = std::stod(clip->tags.at("BPM"));
  const int bars = std::stoi(clip->tags.at("BARS"));
  EXPECT_EQ(clip->Frames() % static_cast<std::size_t>(bars), 0u);
  const double framesPerBar = static_cast<double>(clip->Frames()) / bars;
  EXPECT_NEAR(framesPerBar, 4 * 60.0 * clip->sampleRate / bpm, 4.0) << "bars are not 4 beats at the stated tempo";
  // Music never drops out: every half second has sound.
  for (double t = 0.0; t + 0.5 <= clip->Seconds(); t += 0.5) {
    EXPECT_GT(clip->Rms(t, t + 0.5), 0.03) << "silent at " << t << " s";
  }
}

INSTANTIATE_TEST_SUITE_P(Effects, GeneratedAudio, ::testing::ValuesIn(EFFECTS), ClipTestName);
INSTANTIATE_TEST_SUITE_P(Music, GeneratedAudio, ::testing::ValuesIn(MUSIC), ClipTestName);
INSTANTIATE_TEST_SUITE_P(Effects, GeneratedEffect, ::testing::ValuesIn(EFFECTS), ClipTestName);
INSTANTIATE_TEST_SUITE_P(Music, GeneratedLoop, ::testing::ValuesIn(MUSIC), ClipTestName);

// A long loop that is one short phrase over and over would sound like a short one: its quarters
// must differ (a repeated quarter correlates at 1.0 with another).
TEST_P(GeneratedLoop, ItsQuartersAreNotTheSameMusicRepeated) {
  const auto clip = Decode(ASSETS / GetParam().file);
  ASSERT_TRUE(clip);
  const std::size_t quarter = clip->Frames() / 4;
  for (int a = 0; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b) {
      double ab = 0, aa = 0, bb = 0;
      for (std::size_t f = 0; f < quarter; ++f) {
        const double x = clip->At(a * quarter + f, 0), y = clip->At(b * quarter + f, 0);
        ab += x * y, aa += x * x, bb += y * y;
      }
      const double correlation = ab / std::sqrt(aa * bb);
      EXPECT_LT(correlation, 0.8) << "quarters " << a << " and " << b << " repeat each other";
    }
}

TEST(GeneratedAudioFolders, ListExactlyTheClipsInIdOrder) {
  const std::vector<std::vector<std::string>> expected = {{"Decide", "Count", "Swap", "Crash", "Record"}, {"Title", "Game"}};
  const char* folders[] = {"Audio/SE", "Audio/BGM"};
  for (int i = 0; i < 2; ++i) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(ASSETS / folders[i])) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), expected[static_cast<std::size_t>(i)].size()) << folders[i];
    for (std::size_t k = 0; k < names.size(); ++k) {
      EXPECT_NE(names[k].find(expected[static_cast<std::size_t>(i)][k]), std::string::npos)
          << folders[i] << " index " << k << " is " << names[k];
    }
  }
}

TEST(GeneratedAudioCount, BeepsOnEachSecondOfTheCountdownWithTheLastHigher) {
  const auto clip = Decode(ASSETS / "Audio/SE/01_Count.ogg");
  ASSERT_TRUE(clip);
  double pitch[3];
  for (int n = 0; n < 3; ++n) {
    EXPECT_GT(clip->Rms(n + 0.01, n + 0.12), 0.1) << "no beep at " << n << " s";
    EXPECT_LT(clip->Rms(n + 0.6, n + 0.95), 0.01) << "no pause before " << n + 1 << " s";
    pitch[n] = clip->ZeroCrossingHz(n + 0.01, n + 0.12);
  }
  EXPECT_NEAR(pitch[0], pitch[1], pitch[0] * 0.05);
  EXPECT_GT(pitch[2], pitch[0] * 1.5);
}

// What the page plays is not the Ogg files but the synthesiser's own samples, made in a worker
// and turned to 16 bits: they must be mastered to the same levels the files were, and have the
// shapes the list the page reads says (the page refuses a clip of another shape). Each clip is
// made once here, as the worker makes it, and measured as 16-bit samples.
TEST(SynthesisedClips, SoundAtTheirMasteredLevelsAsSixteenBitSamplesAndMatchTheFilesAndTheList) {
  std::ifstream listFile(ASSETS / "Audio" / "Clips.json");
  ASSERT_TRUE(listFile) << "no list of clips beside the audio";
  const nlohmann::json list = nlohmann::json::parse(listFile);
  ASSERT_EQ(list.at("clips").size(), snowlark::synth::GameClips().size());
  std::size_t i = 0;
  for (const snowlark::synth::GameClip& clip : snowlark::synth::GameClips()) {
    SCOPED_TRACE(clip.folder + "/" + clip.name);
    const snowlark::synth::MadeClip made = snowlark::synth::MakeClip(clip);
    const std::vector<int16_t> pcm = snowlark::synth::ToPcm16(made.audio);
    std::vector<float> heard(pcm.size());
    float peak = 0;
    for (std::size_t k = 0; k < pcm.size(); ++k) {
      heard[k] = static_cast<float>(pcm[k]) / 32768.0f;
      peak = std::max(peak, std::abs(heard[k]));
    }
    const double loudness = snowlark::synth::IntegratedLoudness(heard, made.audio.Channels(), made.audio.SampleRate());
    EXPECT_NEAR(loudness, clip.loudnessLufs, 0.3) << "not at the level it is mastered to";
    EXPECT_LE(peak, snowlark::synth::PEAK_CEILING + 1e-4f);
    EXPECT_GT(peak, 0.3f);

    const auto file = Decode(ASSETS / (clip.folder + "/" + clip.name + ".ogg"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Frames(), made.audio.Frames());
    EXPECT_NEAR(snowlark::synth::IntegratedLoudness(file->samples, file->channels, file->sampleRate), loudness, 0.5)
        << "the desktop's file and the page's samples differ in level";

    const nlohmann::json& entry = list["clips"][i++];
    EXPECT_EQ(entry.at("folder"), clip.folder);
    EXPECT_EQ(entry.at("name"), clip.name);
    EXPECT_EQ(entry.at("channels").get<int>(), made.audio.Channels());
    EXPECT_EQ(entry.at("sampleRate").get<int>(), made.audio.SampleRate());
    EXPECT_EQ(entry.at("frames").get<std::size_t>(), made.audio.Frames());
    EXPECT_DOUBLE_EQ(entry.at("loudness").get<double>(), clip.loudnessLufs);
  }
}

// Full scale and past it stay inside 16 bits; the rest rounds to the nearest step.
TEST(SynthesisedClips, SixteenBitSamplesRoundAndClampAtFullScale) {
  snowlark::synth::AudioBuffer audio(1, 6, 44100);
  const float in[] = {0.0f, 0.5f, -0.5f, 1.0f, 1.7f, -3.0f};
  for (std::size_t f = 0; f < 6; ++f) audio.At(f, 0) = in[f];
  EXPECT_EQ(snowlark::synth::ToPcm16(audio), (std::vector<int16_t>{0, 16384, -16384, 32767, 32767, -32767}));
}

}  // namespace
