/*
 * Turns Ogg Vorbis bytes into clips, singly or by the folder. LoadFolder filters and sorts paths
 * and hands each to LoadFile, which reads the bytes and either wraps them undecoded or decodes
 * them whole. Undecodable data travels as FormatError: Decode rethrows it with the clip's name,
 * while LoadFile logs it and returns null, so the folder loop goes on to the next file.
 */
#include "engine/audio/AudioClipLoader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "engine/app/Errors.h"
#include "engine/audio/OggVorbisHeader.h"
#include "engine/audio/VorbisDecode.h"
#include "engine/core/Log.h"

namespace engine::audio {

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF, which a plain char can hold in a non-ASCII name.
std::string Lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Decodes the whole stream; `damage` tells, when not empty, why the sound stops early. Errors
// throw FormatError with the reason only; the callers name the clip or file.
AudioClipPtr DecodeStream(std::string name, std::span<const unsigned char> data, std::string& damage) {
  VorbisDecode::Floats decoded = VorbisDecode::ToFloats(data);
  damage = std::move(decoded.damage);
  return std::make_shared<const AudioClip>(std::move(name), decoded.sampleRate, decoded.channels, std::move(decoded.samples));
}

// The clip over the file's bytes when its headers give everything a voice needs; null when the
// file must be decoded now to learn its length. Throws FormatError for headers that are not
// Ogg Vorbis.
AudioClipPtr OnDemandClip(std::string name, std::vector<unsigned char>& bytes) {
  std::string why;
  std::optional<OggVorbisHeader> header = OggVorbisHeader::Read(bytes, why);
  if (!header) throw FormatError("cannot decode Ogg Vorbis: " + why);
  // Returns before `bytes` is moved from, so LoadFile can still decode them whole.
  if (header->frames == 0) return nullptr;
  // At 44100 Hz the limit is 5.0 * 44100 = 220500 frames: a clip of exactly that length streams,
  // one frame less is Compressed.
  const bool stream = static_cast<double>(header->frames) >= AudioClipLoader::STREAM_MIN_SECONDS * header->sampleRate;
  return std::make_shared<const AudioClip>(std::move(name), stream ? AudioClipForm::Streamed : AudioClipForm::Compressed, std::move(bytes),
                                           header->sampleRate, header->channels, header->frames);
}

}  // namespace

AudioClipPtr AudioClipLoader::Decode(std::string name, std::span<const unsigned char> data) {
  std::string damage;
  // Copied first because `name` is moved into DecodeStream, and both messages below still need it.
  const std::string label = name;
  AudioClipPtr clip;
  try {
    clip = DecodeStream(std::move(name), data, damage);
  } catch (const FormatError& e) {
    throw FormatError("audio clip " + label + ": " + e.what());
  }
  if (!damage.empty()) LogWarning("audio clip " + label + ": " + damage);
  return clip;
}

AudioClipPtr AudioClipLoader::LoadFile(const std::filesystem::path& file, AudioLoad load) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    LogError("cannot read audio clip " + file.string() + ": the file cannot be opened");
    return nullptr;
  }
  std::vector<unsigned char> bytes;
  std::error_code sizeError;
  const auto size = std::filesystem::file_size(file, sizeError);
  // A file of known size under 2 GiB is read in one call; otherwise the stream is read through to
  // its end.
  if (!sizeError && size < (std::uintmax_t{1} << 31)) {
    bytes.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Trims the buffer to what arrived, in case the file became shorter after its size was taken.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
  } else {
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Reaching the end early sets eofbit and failbit but not badbit, so a short file goes on to be
  // decoded.
  if (in.bad()) {
    LogError("cannot read audio clip " + file.string() + ": read error");
    return nullptr;
  }
  try {
    if (load == AudioLoad::OnDemand)
      if (AudioClipPtr clip = OnDemandClip(file.stem().string(), bytes)) return clip;
    std::string damage;
    AudioClipPtr clip = DecodeStream(file.stem().string(), bytes, damage);
    if (!damage.empty()) LogWarning("audio clip " + file.string() + ": " + damage);
    return clip;
  } catch (const FormatError& e) {
    LogError("skipped audio clip " + file.string() + ": " + e.what());
    return nullptr;
  }
}

std::vector<AudioClipPtr> AudioClipLoader::LoadFolder(const std::filesystem::path& folder, AudioLoad load) {
  std::vector<AudioClipPtr> clips;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    LogError("audio folder " + folder.string() + " does not exist or is not a folder; no clips loaded from it");
    return clips;
  }
  std::vector<std::filesystem::path> files;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) {
    LogError("cannot list audio folder " + folder.string() + ": " + ec.message());
    return clips;
  }
  for (const auto& entry : it) {
    const std::filesystem::path& path = entry.path();
    const std::string fileName = path.filename().string();
    if (fileName.empty() || fileName[0] == '.') continue;
    std::error_code typeError;
    // An entry whose type cannot be determined also counts as not regular and is passed over
    // without a message.
    if (!entry.is_regular_file(typeError)) continue;
    if (Lowercase(path.extension().string()) != EXTENSION) {
      LogWarning("skipped " + path.string() + " in audio folder " + folder.string() + ": not an Ogg Vorbis (.ogg) file");
      continue;
    }
    files.push_back(path);
  }
  // Directory iteration has no specified order, so sorting makes the result repeatable. Comparing
  // stems puts "a.ogg" before "a-b.ogg", which whole file names would reverse because '-' sorts
  // before '.'. On equal stems, "Hit.OGG" comes before "Hit.ogg".
  std::sort(files.begin(), files.end(), [](const std::filesystem::path& a, const std::filesystem::path& b) {
    const std::string sa = a.stem().string(), sb = b.stem().string();
    if (sa != sb) return sa < sb;
    return a.filename().string() < b.filename().string();
  });
  // Files that gave null are left out, so the result can be shorter than the file list and
  // positions in the two need not match.
  for (const auto& file : files)
    if (AudioClipPtr clip = LoadFile(file, load)) clips.push_back(std::move(clip));
  if (clips.empty()) LogWarning("audio folder " + folder.string() + " holds no decodable Ogg Vorbis clips");
  return clips;
}

}  // namespace engine::audio
