// snowlark_synth: writes the game's sound effects and music loops as Ogg Vorbis.
//
//   snowlark_synth <assets-dir>
//
// writes <assets-dir>/Audio/SE/{00_Decide,01_Count,02_Swap,03_Crash}.ogg and
// <assets-dir>/Audio/BGM/{00_Title,01_Game}.ogg. The game addresses clips by their index in
// name order, so the number prefixes are the sound ids; any other .ogg left in those folders by
// an older build is removed, because it would shift the indexes.
// Everything is synthesised from fixed seeds: the same build writes the same files.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "AudioBuffer.h"
#include "Music.h"
#include "OggWriter.h"
#include "SoundEffects.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;
using namespace snowlark::synth;

namespace {

constexpr int SAMPLE_RATE = 44100;
constexpr float VORBIS_QUALITY = 0.4f;

struct Clip {
  std::string folder;  // under Audio/
  std::string file;
  float peak;          // level of the loudest sample after scaling, below full scale
  std::function<AudioBuffer(OggWriter::Tags&)> make;  // may add tags of its own
};

AudioBuffer Effect(AudioBuffer (*make)(int), OggWriter::Tags&) { return make(SAMPLE_RATE); }

AudioBuffer Loop(MusicLoop (*make)(int), OggWriter::Tags& tags) {
  MusicLoop music = make(SAMPLE_RATE);
  // The usual loop tags, for players that want to know the loop without measuring it.
  tags.emplace_back("LOOPSTART", "0");
  tags.emplace_back("LOOPLENGTH", std::to_string(music.audio.Frames()));
  tags.emplace_back("BPM", std::to_string(static_cast<int>(music.beatsPerMinute)));
  tags.emplace_back("BARS", std::to_string(music.bars));
  return std::move(music.audio);
}

void RemoveStaleClips(const fs::path& folder, const std::set<std::string>& keep) {
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const fs::path& p = entry.path();
    if (entry.is_regular_file() && p.extension() == ".ogg" && !keep.contains(p.filename().string())) {
      fs::remove(p);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    engine::LogError("usage: snowlark_synth <assets-dir>  (writes Audio/SE/*.ogg and Audio/BGM/*.ogg there)");
    return 2;
  }
  const fs::path root = fs::path(argv[1]) / "Audio";

  const std::vector<Clip> clips = {
      {"SE", "00_Decide.ogg", 0.70f, [](OggWriter::Tags& t) { return Effect(MakeDecide, t); }},
      {"SE", "01_Count.ogg", 0.70f, [](OggWriter::Tags& t) { return Effect(MakeCount, t); }},
      {"SE", "02_Swap.ogg", 0.60f, [](OggWriter::Tags& t) { return Effect(MakeSwap, t); }},
      {"SE", "03_Crash.ogg", 0.89f, [](OggWriter::Tags& t) { return Effect(MakeCrash, t); }},
      {"BGM", "00_Title.ogg", 0.80f, [](OggWriter::Tags& t) { return Loop(MakeTitleLoop, t); }},
      {"BGM", "01_Game.ogg", 0.84f, [](OggWriter::Tags& t) { return Loop(MakeGameLoop, t); }},
  };

  try {
    std::map<std::string, std::set<std::string>> written;  // folder -> its files
    for (const Clip& clip : clips) {
      const fs::path folder = root / clip.folder;
      fs::create_directories(folder);
      OggWriter::Tags tags = {{"TITLE", fs::path(clip.file).stem().string().substr(3)}, {"ARTIST", "Snowlark"}};
      AudioBuffer audio = clip.make(tags);
      const float peak = audio.Peak();
      if (peak <= 0.0f) throw std::runtime_error("synthesised silence for " + clip.file);
      // Headroom under full scale: the encoder's ripple must not reach 1.0 either.
      audio.Scale(clip.peak / peak);
      OggWriter::Write(folder / clip.file, audio, tags, VORBIS_QUALITY);
      written[clip.folder].insert(clip.file);
    }
    for (const auto& [folder, files] : written) RemoveStaleClips(root / folder, files);
  } catch (const std::exception& e) {
    engine::LogError(std::string("snowlark_synth: ") + e.what());
    return 1;
  }
  return 0;
}
