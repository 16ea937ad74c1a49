// engine::Resources: loading the game's read-only assets by resource folder, below
// engine::Application::AssetsPath() of the running engine (the headless Harness sets it with
// HarnessOptions::assetsDir).
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

struct Resources {
  // Every Ogg Vorbis clip of the resource folder `folder` ("Audio/SE"), in byte order of the
  // clip names; each clip is named after its file without the extension. A missing or empty
  // folder gives no clips and a message naming it; an undecodable file is reported and skipped
  // (see audio::AudioClipLoader::LoadFolder). Only the files' headers are read now: long clips
  // stream as they play, short ones are decoded the first time they are heard. Main thread.
  static std::vector<audio::AudioClipPtr> LoadAllAudioClips(const std::string& folder);

  // The clips of the resource folder `folder` ("Audio/BGM") when the program makes them itself
  // instead of reading files (the page synthesises its sounds): LoadAllAudioClips(folder) then
  // gives these, in the order given, and reads no file. An empty list takes the folder back to
  // its files. Main thread, before the game loads its clips.
  static void ProvideAudioClips(const std::string& folder, std::vector<audio::AudioClipPtr> clips);

  // Whether short clips are decoded as they load instead of the first time they are heard. A
  // backend whose audio is always heard sets it before the game loads, so that
  // no frame of play has to decode (and allocate) the first time an effect sounds. Off by
  // default: a headless run never decodes them. Main thread.
  static void SetDecodeShortClipsOnLoad(bool decode);
};

}  // namespace engine
