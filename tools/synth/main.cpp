// snowlark_synth: writes the game's sound effects and music loops as Ogg Vorbis, and the list of
// them for a player that makes them itself (the page).
//
//   snowlark_synth <assets-dir>
//
// writes <assets-dir>/Audio/SE/{00_Decide,01_Count,02_Swap,03_Crash,04_Record}.ogg,
// <assets-dir>/Audio/BGM/{00_Title,01_Game}.ogg and <assets-dir>/Audio/Clips.json (each clip's
// folder, name, channels, rate, length in frames and the loudness it is mastered to, LUFS). The
// game addresses clips by their index in name order, so the number prefixes are the sound ids;
// any other .ogg left in those folders by an older build is removed, because it would shift the
// indexes.
// Everything is synthesised from fixed seeds: the same build writes the same files.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "GameClips.h"
#include "OggWriter.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;
using namespace snowlark::synth;

namespace {

constexpr float VORBIS_QUALITY = 0.4f;
// The music loops are long: at about 64 kbit/s the files stay small, and the synthesised
// instruments lose nothing a phone's speaker would tell.
constexpr float MUSIC_VORBIS_QUALITY = 0.0f;

void RemoveStaleClips(const fs::path& folder, const std::set<std::string>& keep) {
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const fs::path& p = entry.path();
    if (entry.is_regular_file() && p.extension() == ".ogg" && !keep.contains(p.filename().string())) {
      fs::remove(p);
    }
  }
}

// The clips' list as JSON, written whole to a temporary file and renamed over the old one.
void WriteClipList(const fs::path& file, const std::string& json) {
  const fs::path temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << json;
    if (!out.flush()) throw std::runtime_error("cannot write " + temporary.string());
  }
  fs::rename(temporary, file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    engine::LogError("usage: snowlark_synth <assets-dir>  (writes Audio/SE/*.ogg, Audio/BGM/*.ogg and Audio/Clips.json there)");
    return 2;
  }
  const fs::path assets = argv[1];

  try {
    std::map<std::string, std::set<std::string>> written;  // folder -> its files
    std::string list = "{\n \"format\": \"snowlark-clip-list\",\n \"version\": 1,\n \"clips\": [";
    const char* separator = "\n";
    for (const GameClip& clip : GameClips()) {
      const fs::path folder = assets / clip.folder;
      const std::string file = clip.name + ".ogg";
      fs::create_directories(folder);
      const MadeClip made = MakeClip(clip);
      std::printf("snowlark_synth: %s/%s %.1f LUFS integrated, peak %.2f, %.1f s\n", clip.folder.c_str(), file.c_str(), made.loudnessLufs,
                  static_cast<double>(made.audio.Peak()), made.audio.Seconds());
      OggWriter::Write(folder / file, made.audio, made.tags, clip.music ? MUSIC_VORBIS_QUALITY : VORBIS_QUALITY);
      written[clip.folder].insert(file);
      list += separator;
      list += "  {\"folder\": \"" + clip.folder + "\", \"name\": \"" + clip.name + "\", \"channels\": " + std::to_string(made.audio.Channels()) +
              ", \"sampleRate\": " + std::to_string(made.audio.SampleRate()) + ", \"frames\": " + std::to_string(made.audio.Frames()) +
              ", \"loudness\": " + std::to_string(clip.loudnessLufs) + "}";
      separator = ",\n";
    }
    list += "\n ]\n}\n";
    for (const auto& [folder, files] : written) RemoveStaleClips(assets / folder, files);
    WriteClipList(assets / "Audio" / "Clips.json", list);
  } catch (const std::exception& e) {
    engine::LogError(std::string("snowlark_synth: ") + e.what());
    return 1;
  }
  return 0;
}
