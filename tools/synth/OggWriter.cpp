/*
 * Drives libvorbis and libogg from samples to file bytes: chunks go into the analysis state, which
 * yields blocks, then packets, then pages that WritePage puts on disk. Setup order matters, since
 * the analysis state is built from the chosen settings and the block from that state, and the
 * three header packets must precede the audio. Encoder frees the library state and the unique_ptr
 * closes the file even when an exception leaves Write.
 */
#include "OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace snowlark::synth {

namespace {

constexpr int STREAM_SERIAL = 0x534E4F57;  // any fixed number keeps the output reproducible
constexpr int CHUNK_FRAMES = 1024;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Owns the libvorbis and libogg states for one encode and releases them in reverse order.
class Encoder {
 public:
  Encoder() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~Encoder() {
    // Write can throw before the analysis states are set up, so they are cleared only when started
    // is set; info and comment date from the constructor and need clearing either way.
    if (started) {
      ogg_stream_clear(&stream);
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
  // A copy would share the libraries' allocations and free them twice.
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;

  vorbis_info info{};
  vorbis_comment comment{};
  vorbis_dsp_state dsp{};
  vorbis_block block{};
  ogg_stream_state stream{};
  bool started = false;
};

void WritePage(std::FILE* file, const ogg_page& page, const std::filesystem::path& path) {
  if (std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), file) != static_cast<std::size_t>(page.header_len) ||
      std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), file) != static_cast<std::size_t>(page.body_len)) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace

void OggWriter::Write(const std::filesystem::path& path, const AudioBuffer& audio, const Tags& tags, float quality) {
  Encoder enc;
  if (vorbis_encode_init_vbr(&enc.info, audio.Channels(), audio.SampleRate(), quality) != 0) {
    throw std::runtime_error("libvorbis refused the encoder settings for " + path.string());
  }
  for (const auto& [key, value] : tags) vorbis_comment_add_tag(&enc.comment, key.c_str(), value.c_str());
  vorbis_analysis_init(&enc.dsp, &enc.info);
  vorbis_block_init(&enc.dsp, &enc.block);
  ogg_stream_init(&enc.stream, STREAM_SERIAL);
  enc.started = true;

  // Opening with "wb" empties an existing file, so it waits until the encoder settings have been
  // accepted.
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.string().c_str(), "wb"));
  if (!file) throw std::runtime_error("cannot open " + path.string() + " for writing");

  ogg_packet header{}, commentHeader{}, codeHeader{};
  vorbis_analysis_headerout(&enc.dsp, &enc.comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&enc.stream, &header);
  ogg_stream_packetin(&enc.stream, &commentHeader);
  ogg_stream_packetin(&enc.stream, &codeHeader);
  ogg_page page{};
  // The headers end on a page of their own, as decoders expect.
  while (ogg_stream_flush(&enc.stream, &page) != 0) WritePage(file.get(), page, path);

  const std::size_t frames = audio.Frames();
  std::size_t next = 0;
  bool endSent = false;
  bool finished = false;
  while (!finished) {
    if (next < frames) {
      // For example, 2500 frames go in as 1024, 1024 and 452.
      const int count = static_cast<int>(std::min<std::size_t>(CHUNK_FRAMES, frames - next));
      // The buffer belongs to libvorbis and holds one array per channel, hence the channel index
      // first.
      float** buffer = vorbis_analysis_buffer(&enc.dsp, count);
      for (int i = 0; i < count; ++i) {
        for (int c = 0; c < audio.Channels(); ++c) buffer[c][i] = audio.At(next + static_cast<std::size_t>(i), c);
      }
      vorbis_analysis_wrote(&enc.dsp, count);
      next += static_cast<std::size_t>(count);
    } else {
      vorbis_analysis_wrote(&enc.dsp, 0);  // end of stream
      endSent = true;
    }
    while (vorbis_analysis_blockout(&enc.dsp, &enc.block) == 1) {
      // No packet is passed because the bitrate manager hands them out through
      // vorbis_bitrate_flushpacket.
      vorbis_analysis(&enc.block, nullptr);
      vorbis_bitrate_addblock(&enc.block);
      ogg_packet packet{};
      while (vorbis_bitrate_flushpacket(&enc.dsp, &packet) != 0) {
        ogg_stream_packetin(&enc.stream, &packet);
        // libogg holds data back until it has enough for a page, so a packet may yield none here.
        while (ogg_stream_pageout(&enc.stream, &page) != 0) {
          WritePage(file.get(), page, path);
          if (ogg_page_eos(&page) != 0) finished = true;
        }
      }
    }
    // If no end-of-stream page has come out by now, whatever the stream still holds is forced out,
    // and the loop ends without signalling the end twice.
    if (endSent && !finished) {
      while (ogg_stream_flush(&enc.stream, &page) != 0) WritePage(file.get(), page, path);
      finished = true;
    }
  }
  // stdio may still hold the last bytes in memory, and FileCloser drops the result of fclose, so a
  // failed write of them is caught here.
  if (std::fflush(file.get()) != 0) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace snowlark::synth
