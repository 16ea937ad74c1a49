// snowlark_synth: writes the game's sound effects and music loops as Ogg Vorbis.
//
//   snowlark_synth <assets-dir>
//
// writes <assets-dir>/Audio/SE/{00_Decide,01_Count,02_Swap,03_Crash,04_Record}.ogg and
// <assets-dir>/Audio/BGM/{00_Title,01_Game}.ogg. The game addresses clips by their index in
// name order, so the number prefixes are the sound ids; any other .ogg left in those folders by
// an older build is removed, because it would shift the indexes.
// Everything is synthesised from fixed seeds: the same build writes the same files.

#include <cmath>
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
#include "Loudness.h"
#include "Music.h"
#include "OggWriter.h"
#include "SoundEffects.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;
using namespace snowlark::synth;

namespace {

constexpr int SAMPLE_RATE = 44100;
constexpr float VORBIS_QUALITY = 0.4f;
// The music loops are long: at about 64 kbit/s they keep the web page's download small, and the
// synthesised instruments lose nothing a phone's speaker would tell.
constexpr float MUSIC_VORBIS_QUALITY = 0.0f;

// Every clip has a loudness to sit at, under a ceiling for its loudest sample (the encoder's
// ripple must not reach full scale). Music sits under the effects, and the crash above them all.
struct Clip {
  std::string folder;   // under Audio/
  std::string file;
  double loudnessLufs;  // integrated loudness to master to
  std::function<AudioBuffer(OggWriter::Tags&)> make;  // may add tags of its own
};

constexpr float PEAK_CEILING = 0.72f;  // saturated noise comes out of the encoder up to a quarter higher

// Brings the clip to `target` LUFS. Where the gain would take peaks over the ceiling, they are
// rounded off (a soft saturation that leaves quiet samples as they were), and the level measured
// again; a few rounds settle it.
double Master(AudioBuffer& audio, double target) {
  double loudness = IntegratedLoudness(audio.Interleaved(), audio.Channels(), audio.SampleRate());
  for (int round = 0; round < 8 && std::abs(loudness - target) > 0.2; ++round) {
    audio.Scale(static_cast<float>(std::pow(10.0, (target - loudness) / 20.0)));
    if (audio.Peak() > PEAK_CEILING) audio.SoftLimit(PEAK_CEILING);
    loudness = IntegratedLoudness(audio.Interleaved(), audio.Channels(), audio.SampleRate());
  }
  if (const float peak = audio.Peak(); peak > PEAK_CEILING) audio.Scale(PEAK_CEILING / peak);
  return IntegratedLoudness(audio.Interleaved(), audio.Channels(), audio.SampleRate());
}

// An effect starts from silence and dies away to it, however far mastering lifted its level:
// a few milliseconds in, and its last tenth out.
AudioBuffer Effect(AudioBuffer (*make)(int), OggWriter::Tags&) {
  AudioBuffer audio = make(SAMPLE_RATE);
  audio.FadeEnds(0.003, audio.Seconds() * 0.1);
  return audio;
}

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
      {"SE", "00_Decide.ogg", -17.0, [](OggWriter::Tags& t) { return Effect(MakeDecide, t); }},
      {"SE", "01_Count.ogg", -16.0, [](OggWriter::Tags& t) { return Effect(MakeCount, t); }},
      {"SE", "02_Swap.ogg", -20.0, [](OggWriter::Tags& t) { return Effect(MakeSwap, t); }},
      {"SE", "03_Crash.ogg", -13.5, [](OggWriter::Tags& t) { return Effect(MakeCrash, t); }},
      {"SE", "04_Record.ogg", -15.0, [](OggWriter::Tags& t) { return Effect(MakeRecord, t); }},
      {"BGM", "00_Title.ogg", -18.0, [](OggWriter::Tags& t) { return Loop(MakeTitleLoop, t); }},
      {"BGM", "01_Game.ogg", -17.0, [](OggWriter::Tags& t) { return Loop(MakeGameLoop, t); }},
  };

  try {
    std::map<std::string, std::set<std::string>> written;  // folder -> its files
    for (const Clip& clip : clips) {
      const fs::path folder = root / clip.folder;
      fs::create_directories(folder);
      OggWriter::Tags tags = {{"TITLE", fs::path(clip.file).stem().string().substr(3)}, {"ARTIST", "Snowlark"}};
      AudioBuffer audio = clip.make(tags);
      if (audio.Peak() <= 0.0f) throw std::runtime_error("synthesised silence for " + clip.file);
      const double loudness = Master(audio, clip.loudnessLufs);
      if (clip.folder == "SE") audio.FadeEnds(0.003, audio.Seconds() * 0.1);
      std::printf("snowlark_synth: %s/%s %.1f LUFS integrated, peak %.2f, %.1f s\n", clip.folder.c_str(), clip.file.c_str(), loudness,
                  static_cast<double>(audio.Peak()), audio.Seconds());
      OggWriter::Write(folder / clip.file, audio, tags, clip.folder == "BGM" ? MUSIC_VORBIS_QUALITY : VORBIS_QUALITY);
      written[clip.folder].insert(clip.file);
    }
    for (const auto& [folder, files] : written) RemoveStaleClips(root / folder, files);
  } catch (const std::exception& e) {
    engine::LogError(std::string("snowlark_synth: ") + e.what());
    return 1;
  }
  return 0;
}
