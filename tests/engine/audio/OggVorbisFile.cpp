/*
 * Makes sine tones and encodes them as Ogg Vorbis files for the audio tests. Samples pass through
 * in one direction: libvorbis gathers them into blocks, turns the blocks into packets, the Ogg
 * stream packs the packets into pages, and the pages go to the file. The three header packets have
 * to enter the stream before the audio, and the encoder has to be told of the end so that its last
 * blocks come out.
 */
#include "OggVorbisFile.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace audiotest {

// The channel count is the number of frequencies. Sample c of frame f sits at f * channels + c, so
// with two channels frame 3 of the second one is at index 7.
std::vector<float> Sine(int sampleRate, int frames, const std::vector<double>& frequencies, float amplitude) {
  const std::size_t channels = frequencies.size();
  std::vector<float> samples(static_cast<std::size_t>(frames) * channels);
  for (int f = 0; f < frames; ++f)
    for (std::size_t c = 0; c < channels; ++c)
      samples[f * channels + c] =
          amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * frequencies[c] * f / sampleRate));
  return samples;
}

namespace {

// Without flush a page comes out only once the stream has gathered enough data for one; with it,
// whatever is left is forced out. Both calls return 0 when there is nothing to give, which ends
// the loop. The page only points into the stream's memory, so it is written before the next call.
void WritePages(std::ofstream& out, ogg_stream_state& stream, bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
  }
}

}  // namespace

void WriteOggVorbis(const std::filesystem::path& file, int sampleRate, int channels, const std::vector<float>& samples) {
  std::ofstream out(file, std::ios::binary);
  if (!out) throw std::runtime_error("cannot write " + file.string());

  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, sampleRate, 0.5f) != 0) {
    vorbis_info_clear(&info);
    throw std::runtime_error("libvorbisenc refuses " + std::to_string(channels) + " channels at " + std::to_string(sampleRate) + " Hz");
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  WritePages(out, stream, true);  // the audio starts on a page of its own

  // Drains the encoder. One chunk may complete no block or several, so both loops run until
  // nothing is ready. The packet argument of vorbis_analysis is null because the packets are
  // fetched through the bitrate calls instead.
  auto encodeWaiting = [&] {
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        WritePages(out, stream, false);
      }
    }
  };
  const int frames = static_cast<int>(samples.size() / static_cast<std::size_t>(channels));
  constexpr int CHUNK = 1024;
  for (int start = 0; start < frames; start += CHUNK) {
    const int count = std::min(CHUNK, frames - start);
    // The encoder wants one array per channel, so the interleaved samples are split here. The last
    // chunk may be short: 2205 frames go in as 1024, 1024 and 157.
    float** buffer = vorbis_analysis_buffer(&dsp, count);
    for (int f = 0; f < count; ++f)
      for (int c = 0; c < channels; ++c) buffer[c][f] = samples[(static_cast<std::size_t>(start) + f) * channels + c];
    vorbis_analysis_wrote(&dsp, count);
    encodeWaiting();
  }
  // Besides releasing the blocks still held back, this lets the last packet carry the exact
  // length, so a decoder can drop the padding of the final block.
  vorbis_analysis_wrote(&dsp, 0);  // end of stream
  encodeWaiting();
  WritePages(out, stream, true);

  // The block and the encoder state refer to the info, so the info is cleared last.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace audiotest
