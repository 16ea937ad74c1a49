/*
 * Writes real Ogg Vorbis files of sine tones into temporary folders, loads them through
 * AudioClipLoader or Resources, and checks names, order, lengths and sound. The codec is lossy, so
 * the sound is judged by its zero crossings and its level, not sample by sample. Loading from
 * files reports trouble on stderr and carries on, so those tests capture stderr around the call;
 * decoding from memory throws instead. The Resources tests first start a Harness whose options
 * point at the temporary assets folder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "OggVorbisFile.h"
#include "TempFolder.h"
#include "engine/app/Errors.h"
#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/Resources.h"
#include "engine/platform/headless/Harness.h"

using engine::audio::AudioClipLoader;
using engine::audio::AudioClipPtr;
using audiotest::TempFolder;

namespace {

// Binary mode keeps the bytes as they are on every platform. A file that cannot be opened gives an
// empty string.
std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sign changes of one channel: a sine of f Hz crosses zero 2 f times a second.
int ZeroCrossings(const engine::audio::AudioClip& clip, int channel) {
  // Compares each frame with the one before it, so a clip of no frames or one frame gives 0. A
  // sample of exactly zero counts as positive, so passing through it is one crossing and not two.
  int crossings = 0;
  for (std::size_t f = 1; f < clip.Frames(); ++f)
    if ((clip.Sample(f - 1, channel) < 0) != (clip.Sample(f, channel) < 0)) ++crossings;
  return crossings;
}

// The level of one channel: a sine of amplitude 0.5 gives 0.5 / sqrt(2), about 0.354. The clip
// must have frames, or this divides zero by zero.
double Rms(const engine::audio::AudioClip& clip, int channel) {
  double sum = 0;
  for (std::size_t f = 0; f < clip.Frames(); ++f) sum += clip.Sample(f, channel) * clip.Sample(f, channel);
  return std::sqrt(sum / static_cast<double>(clip.Frames()));
}

// Keeps the order of the clips, so one comparison checks both which clips were loaded and how they
// are sorted.
std::vector<std::string> Names(const std::vector<AudioClipPtr>& clips) {
  std::vector<std::string> names;
  for (const auto& c : clips) names.push_back(c->Name());
  return names;
}

// Writes a 440 Hz mono tone, 0.1 s long by default (2205 frames at 22050 Hz). `name` may hold
// subfolders, which are made first.
void WriteTone(const TempFolder& folder, const std::string& name, int frames = 2205) {
  std::filesystem::create_directories((folder / name).parent_path());
  audiotest::WriteOggVorbis(folder / name, 22050, 1, audiotest::Sine(22050, frames, {440}, 0.5f));
}

// One tone file to write and read back; the number of frequencies sets the number of channels.
struct ToneCase {
  int sampleRate;
  int frames;
  std::vector<double> frequencies;  // one per channel
};

class AudioClipDecodeTest : public ::testing::TestWithParam<ToneCase> {};

TEST_P(AudioClipDecodeTest, DecodesRateChannelsLengthAndTone) {
  const ToneCase& tone = GetParam();
  TempFolder folder;
  const int channels = static_cast<int>(tone.frequencies.size());
  audiotest::WriteOggVorbis(folder / "Tone.ogg", tone.sampleRate, channels, audiotest::Sine(tone.sampleRate, tone.frames, tone.frequencies, 0.5f));

  AudioClipPtr clip = AudioClipLoader::LoadFile(folder / "Tone.ogg");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Name(), "Tone");
  EXPECT_EQ(clip->SampleRate(), tone.sampleRate);
  EXPECT_EQ(clip->Channels(), channels);
  // Lossy coding changes the samples but not their number: the frame count must match exactly.
  EXPECT_EQ(clip->Frames(), static_cast<std::size_t>(tone.frames));
  EXPECT_NEAR(clip->Length(), static_cast<double>(tone.frames) / tone.sampleRate, 1e-9);
  const double seconds = static_cast<double>(tone.frames) / tone.sampleRate;
  for (int c = 0; c < channels; ++c) {
    SCOPED_TRACE("channel " + std::to_string(c));
    // 11025 frames at 22050 Hz last 0.5 s, so 440 Hz should cross zero 440 times, give or take 4.
    // The stereo case has another frequency in each channel, so swapped or mixed channels would
    // show here.
    EXPECT_NEAR(ZeroCrossings(*clip, c), 2 * tone.frequencies[c] * seconds, 4);
    EXPECT_NEAR(Rms(*clip, c), 0.5 / std::sqrt(2.0), 0.03);  // lossy, but the level survives
  }
}

INSTANTIATE_TEST_SUITE_P(Tones, AudioClipDecodeTest,
                         ::testing::Values(ToneCase{22050, 11025, {440}}, ToneCase{48000, 24000, {440, 1000}},
                                           ToneCase{44100, 4410, {880}}));

TEST(AudioClipLoaderTest, FolderGivesClipsInNameOrderWhateverTheWritingOrder) {
  TempFolder folder;
  // Written in exactly the reverse of the expected order, so neither the order of writing nor its
  // reverse can pass for sorting.
  for (const char* name : {"Swap", "Decide", "Crash", "Count", "00_first"}) WriteTone(folder, std::string(name) + ".ogg");
  EXPECT_EQ(Names(AudioClipLoader::LoadFolder(folder.Path())), (std::vector<std::string>{"00_first", "Count", "Crash", "Decide", "Swap"}));
}

TEST(AudioClipLoaderTest, UndecodableFilesAreSkippedByNameAndTheOthersStillLoad) {
  TempFolder folder;
  WriteTone(folder, "a_good.ogg");
  WriteTone(folder, "d_good.ogg");
  const std::string valid = ReadBytes(folder / "a_good.ogg");
  // A file that must not load, with the bytes to put in it.
  struct Bad {
    const char* file;
    std::string bytes;
  };
  // The names sort between a_good and d_good, so d_good shows that loading goes on after each
  // failure. The last file is the first 60 bytes of a valid one: it starts properly and breaks off
  // early.
  const Bad bad[] = {
      {"b_empty.ogg", ""},
      {"c_text.ogg", "this is not a sound at all, just text pretending"},
      {"c_truncated_headers.ogg", valid.substr(0, 60)},
  };
  for (const Bad& b : bad) folder.WriteBytes(b.file, b.bytes);

  ::testing::internal::CaptureStderr();
  auto clips = AudioClipLoader::LoadFolder(folder.Path());
  const std::string err = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(Names(clips), (std::vector<std::string>{"a_good", "d_good"}));
  for (const Bad& b : bad) EXPECT_NE(err.find((folder / b.file).string()), std::string::npos) << b.file << " not named in:\n" << err;
}

TEST(AudioClipLoaderTest, DamagedOrTruncatedFileKeepsTheSoundBeforeTheBreakWithAWarning) {
  TempFolder folder;
  audiotest::WriteOggVorbis(folder / "Whole.ogg", 48000, 2, audiotest::Sine(48000, 48000, {440, 660}, 0.5f));
  const std::string whole = ReadBytes(folder / "Whole.ogg");
  std::string flipped = whole;
  // Damages 2000 bytes from the two-thirds mark on. XOR with a value that is not zero changes each
  // of them, and the length of the file stays as it was. The file must be at least 6000 bytes long
  // for the loop to stay inside it.
  for (std::size_t i = flipped.size() * 2 / 3; i < flipped.size() * 2 / 3 + 2000; ++i) flipped[i] = static_cast<char>(flipped[i] ^ 0x5a);
  const std::pair<const char*, std::string> cases[] = {{"Truncated.ogg", whole.substr(0, whole.size() * 2 / 3)}, {"Flipped.ogg", flipped}};
  for (const auto& [file, bytes] : cases) {
    SCOPED_TRACE(file);
    folder.WriteBytes(file, bytes);
    ::testing::internal::CaptureStderr();
    AudioClipPtr clip = AudioClipLoader::LoadFile(folder / file);
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(clip);
    EXPECT_GT(clip->Frames(), 0u);
    // Some sound is kept but not all of it: the whole clip has 48000 frames.
    EXPECT_LT(clip->Frames(), 48000u);
    // The clip loads, so the warning is the only sign of the damage, and it must name the file.
    EXPECT_NE(err.find((folder / file).string()), std::string::npos) << err;
  }
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(AudioClipLoader::LoadFile(folder / "Whole.ogg")->Frames(), 48000u);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "an intact file loads without a word";
}

TEST(AudioClipLoaderTest, OtherFilesAreNamedAndSkippedHiddenFilesAndSubfoldersIgnored) {
  TempFolder folder;
  WriteTone(folder, "Decide.ogg");
  // The extension is matched whatever its case, and the clip's name keeps its capitals.
  WriteTone(folder, "UPPER.OGG");
  folder.WriteBytes("readme.txt", "notes");
  folder.WriteBytes(".DS_Store", "junk");
  // The folder is not searched below its top level: Nested must not turn up among the names.
  WriteTone(folder, "sub/Nested.ogg");

  ::testing::internal::CaptureStderr();
  auto clips = AudioClipLoader::LoadFolder(folder.Path());
  const std::string err = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(Names(clips), (std::vector<std::string>{"Decide", "UPPER"}));
  EXPECT_NE(err.find((folder / "readme.txt").string()), std::string::npos) << err;
  // A hidden file is passed over in silence, while readme.txt is skipped with a mention.
  EXPECT_EQ(err.find(".DS_Store"), std::string::npos) << err;
}

TEST(AudioClipLoaderTest, MissingOrEmptyFolderGivesNoClipsAndNamesTheFolder) {
  TempFolder folder;
  std::filesystem::create_directories(folder / "Empty");
  // A folder can have files and still give no clips: its one file cannot be decoded. The caller
  // gets an empty list in all three cases, never an exception.
  folder.WriteBytes("Broken/only.ogg", "garbage");
  for (const char* sub : {"Missing", "Empty", "Broken"}) {
    SCOPED_TRACE(sub);
    ::testing::internal::CaptureStderr();
    auto clips = AudioClipLoader::LoadFolder(folder / sub);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(clips.empty());
    EXPECT_NE(err.find((folder / sub).string()), std::string::npos) << err;
  }
}

// There is no path to report here, so the error carries the name the caller passed in.
TEST(AudioClipLoaderTest, DecodeFromMemoryThrowsFormatErrorNamingTheClip) {
  const std::string junk = "OggS but nothing after it";
  const std::vector<unsigned char> bytes(junk.begin(), junk.end());
  try {
    AudioClipLoader::Decode("Jingle", bytes);
    FAIL() << "junk decoded";
  } catch (const engine::FormatError& e) {
    EXPECT_NE(std::string(e.what()).find("Jingle"), std::string::npos) << e.what();
  }
}

TEST(AudioClipLoaderTest, UnreadableFileIsNamed) {
  TempFolder folder;
  ::testing::internal::CaptureStderr();
  // A file that cannot be read gives a null clip and a message, so callers of LoadFile must check
  // the pointer.
  EXPECT_FALSE(AudioClipLoader::LoadFile(folder / "Nowhere.ogg"));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find((folder / "Nowhere.ogg").string()), std::string::npos) << err;
}

TEST(ResourcesTest, LoadAllAudioClipsReadsBelowTheEnginesAssetsPath) {
  TempFolder assets;
  // Written with 1 before 0, so the order expected below comes from the names. Folder names passed
  // to Resources are relative to the assets folder.
  WriteTone(assets, "Audio/SE/1_Count.ogg");
  WriteTone(assets, "Audio/SE/0_Decide.ogg");
  // Twice the default length, so the frame count below shows that this very file was read.
  WriteTone(assets, "Audio/BGM/Title.ogg", 4410);
  engine::testing::HarnessOptions options;
  options.assetsDir = assets.Path().string();
  engine::testing::Harness h(options);

  EXPECT_EQ(Names(engine::Resources::LoadAllAudioClips("Audio/SE")), (std::vector<std::string>{"0_Decide", "1_Count"}));
  auto bgm = engine::Resources::LoadAllAudioClips("Audio/BGM");
  ASSERT_EQ(bgm.size(), 1u);
  EXPECT_EQ(bgm[0]->Frames(), 4410u);

  ::testing::internal::CaptureStderr();
  // A missing folder is no error for the caller: the list is empty and the warning names the
  // folder.
  EXPECT_TRUE(engine::Resources::LoadAllAudioClips("Audio/Voice").empty());
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("Audio/Voice"), std::string::npos);
}

// A page is always heard: its effects are decoded as they load, never in a frame of play.
TEST(ResourcesTest, ShortClipsAreDecodedAtLoadOnlyWhenAsked) {
  TempFolder assets;
  WriteTone(assets, "Audio/SE/0_Decide.ogg");
  engine::testing::HarnessOptions options;
  options.assetsDir = assets.Path().string();
  engine::testing::Harness h(options);

  // By default a clip stays compressed after loading and has no PCM samples to hand out yet.
  auto lazy = engine::Resources::LoadAllAudioClips("Audio/SE");
  ASSERT_EQ(lazy.size(), 1u);
  ASSERT_EQ(lazy[0]->Form(), engine::audio::AudioClipForm::Compressed);
  EXPECT_EQ(lazy[0]->Pcm16(), nullptr);

  // The setting belongs to Resources as a whole, not to one call. It is switched off right after
  // the load and before the checks, so that a failed ASSERT cannot leave it on for the tests that
  // follow.
  engine::Resources::SetDecodeShortClipsOnLoad(true);
  auto eager = engine::Resources::LoadAllAudioClips("Audio/SE");
  engine::Resources::SetDecodeShortClipsOnLoad(false);
  ASSERT_EQ(eager.size(), 1u);
  EXPECT_NE(eager[0]->Pcm16(), nullptr);
}

// The page makes its clips itself: a folder given clips reads no files until it is given none.
TEST(ResourcesTest, AFolderGivenClipsOfTheProgramsOwnReadsNoFilesUntilItIsGivenNone) {
  TempFolder assets;
  WriteTone(assets, "Audio/SE/0_Decide.ogg");
  WriteTone(assets, "Audio/BGM/Title.ogg", 4410);
  engine::testing::HarnessOptions options;
  options.assetsDir = assets.Path().string();
  engine::testing::Harness h(options);

  using engine::audio::AudioClipForm;
  // Deferred clips are made from a name, rate, channel count and length alone, without any
  // samples. Their names differ from those of the files, so the two sources cannot be mistaken for
  // each other.
  const engine::audio::AudioClipPtr made[] = {std::make_shared<const engine::audio::AudioClip>("00_Decide", AudioClipForm::Deferred, 44100, 1, 100),
                                              std::make_shared<const engine::audio::AudioClip>("01_Count", AudioClipForm::Deferred, 44100, 1, 200)};
  engine::Resources::ProvideAudioClips("Audio/SE", {made[0], made[1]});
  const auto effects = engine::Resources::LoadAllAudioClips("Audio/SE");
  ASSERT_EQ(effects.size(), 2u);
  // Compares pointers: the very clips that were given come back, in the order given, and not
  // copies.
  EXPECT_EQ(effects[0], made[0]);
  EXPECT_EQ(effects[1], made[1]);
  EXPECT_EQ(Names(engine::Resources::LoadAllAudioClips("Audio/BGM")), (std::vector<std::string>{"Title"})) << "other folders keep their files";

  // An empty list takes the provided clips away and does not mean a folder without clips: the file
  // on disk is found again.
  engine::Resources::ProvideAudioClips("Audio/SE", {});
  EXPECT_EQ(Names(engine::Resources::LoadAllAudioClips("Audio/SE")), (std::vector<std::string>{"0_Decide"}));
}

}  // namespace
