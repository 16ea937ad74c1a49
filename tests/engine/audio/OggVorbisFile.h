// Test clips: tones written as real Ogg Vorbis files with libvorbisenc, so the loader is tested
// against what an encoder makes.
#pragma once

#include <filesystem>
#include <vector>

namespace audiotest {

// Interleaved samples (frames * channels) of a sine per channel, `frequencies[c]` Hz for channel c.
std::vector<float> Sine(int sampleRate, int frames, const std::vector<double>& frequencies, float amplitude);

// Encodes interleaved samples as Ogg Vorbis at quality 0.5 and writes them to `file`.
// Throws std::runtime_error when the encoder refuses the settings or the file cannot be written.
void WriteOggVorbis(const std::filesystem::path& file, int sampleRate, int channels, const std::vector<float>& samples);

}  // namespace audiotest
