/*
 * Checks what the header reader reports about Ogg Vorbis bytes without decoding them, and how the
 * folder loader acts on such files. The clips are encoded on the spot, so the expected rate,
 * channels and length are known, and the damaged inputs are made by altering or cutting good
 * bytes. The last test goes through real files in a folder and checks which form each clip is kept
 * in.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "OggVorbisFile.h"
#include "TempFolder.h"
#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/OggVorbisHeader.h"

using engine::audio::OggVorbisHeader;

namespace {

// Returns the bytes of a freshly encoded clip with the same 440 Hz tone on each channel. The file
// is read into memory before the folder goes away with the function's locals.
std::vector<unsigned char> Encoded(int sampleRate, int channels, int frames) {
  audiotest::TempFolder folder;
  audiotest::WriteOggVorbis(folder / "t.ogg", sampleRate, channels, audiotest::Sine(sampleRate, frames, std::vector<double>(channels, 440.0), 0.5f));
  std::ifstream in(folder / "t.ogg", std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(OggVorbisHeaderTest, GivesRateChannelsAndTheDecodedLength) {
  struct Case {
    int rate, channels, frames;
  };
  // The lengths cover a short clip, one of just over two seconds, and a single frame. That last
  // one is far shorter than a Vorbis block, so a length counted in whole blocks would be wrong.
  for (const Case c : {Case{22050, 1, 2205}, Case{48000, 2, 100000}, Case{44100, 2, 1}}) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels, " + std::to_string(c.frames) + " frames");
    const std::vector<unsigned char> bytes = Encoded(c.rate, c.channels, c.frames);
    std::string why;
    auto header = OggVorbisHeader::Read(bytes, why);
    ASSERT_TRUE(header) << why;
    EXPECT_EQ(header->sampleRate, c.rate);
    EXPECT_EQ(header->channels, c.channels);
    EXPECT_EQ(header->frames, static_cast<std::size_t>(c.frames));
    // The full decoder is the second opinion: both must agree to the frame.
    EXPECT_EQ(header->frames, engine::audio::AudioClipLoader::Decode("t", bytes)->Frames());
  }
}

TEST(OggVorbisHeaderTest, RefusesWhatIsNotOggVorbisAndLeavesATruncatedLengthUnknown) {
  const std::vector<unsigned char> whole = Encoded(22050, 1, 22050);
  std::vector<unsigned char> notVorbis = whole;
  // The first Ogg page has a 27-byte header and a one-byte segment table, so its packet starts at
  // 28. Byte 0 of the packet is its type and the codec name follows, so this overwrites the "v".
  notVorbis[28 + 1] = 'x';  // "vorbis" in the first packet
  std::vector<unsigned char> noChannels = whole;
  // The channel count follows the type (1 byte), the name (6) and the version (4), hence offset
  // 11.
  noChannels[28 + 11] = 0;
  const std::string text = "this is not a sound at all";
  const std::pair<const char*, std::vector<unsigned char>> refused[] = {
      {"empty", {}},
      {"text", std::vector<unsigned char>(text.begin(), text.end())},
      {"cut inside the first page", std::vector<unsigned char>(whole.begin(), whole.begin() + 40)},
      {"another codec", notVorbis},
      {"no channels", noChannels},
  };
  for (const auto& [name, bytes] : refused) {
    std::string why;
    EXPECT_FALSE(OggVorbisHeader::Read(bytes, why)) << name;
    // A refusal has to come with a reason, not just an empty result.
    EXPECT_FALSE(why.empty()) << name;
  }
  // Cut part way: the start is fine, the length must come from decoding.
  const std::vector<unsigned char> cut(whole.begin(), whole.begin() + static_cast<long>(whole.size() * 2 / 3));
  std::string why;
  auto header = OggVorbisHeader::Read(cut, why);
  ASSERT_TRUE(header) << why;
  // The last page, which holds the total length, is cut off. The test asks only that the full
  // length is not claimed.
  EXPECT_LT(header->frames, 22050u);
}

TEST(OggVorbisHeaderTest, OnDemandLoadStreamsLongClipsKeepsShortOnesCompressedAndDecodesATruncatedOne) {
  audiotest::TempFolder folder;
  const int rate = 8000;
  // Six seconds make 48000 frames, against 4000 for the half-second clip below; the loader is
  // expected to treat the two differently.
  audiotest::WriteOggVorbis(folder / "Long.ogg", rate, 1, audiotest::Sine(rate, rate * 6, {440}, 0.5f));
  audiotest::WriteOggVorbis(folder / "Short.ogg", rate, 1, audiotest::Sine(rate, rate / 2, {440}, 0.5f));
  std::ifstream in(folder / "Long.ogg", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Half of the long file keeps its valid headers but loses the end that tells its length.
  folder.WriteBytes("Truncated.ogg", bytes.substr(0, bytes.size() / 2));

  ::testing::internal::CaptureStderr();
  // The indices below rely on the clips coming back as Long, Short, Truncated.
  auto clips = engine::audio::AudioClipLoader::LoadFolder(folder.Path(), engine::audio::AudioLoad::OnDemand);
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(clips.size(), 3u);
  EXPECT_EQ(clips[0]->Name(), "Long");
  EXPECT_EQ(clips[0]->Form(), engine::audio::AudioClipForm::Streamed);
  EXPECT_EQ(clips[0]->Frames(), static_cast<std::size_t>(rate * 6));
  EXPECT_EQ(clips[1]->Form(), engine::audio::AudioClipForm::Compressed);
  EXPECT_EQ(clips[1]->Frames(), static_cast<std::size_t>(rate / 2));
  EXPECT_EQ(clips[1]->Pcm16(), nullptr) << "not decoded before it is heard";
  EXPECT_EQ(clips[2]->Form(), engine::audio::AudioClipForm::Decoded) << "its length is only known by decoding it";
  EXPECT_GT(clips[2]->Frames(), 0u);
  // The damaged file still loads, but a message on stderr has to name it.
  EXPECT_NE(err.find("Truncated.ogg"), std::string::npos) << err;
}

}  // namespace
