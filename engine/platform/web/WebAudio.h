// engine::web::WebAudio: the engine's mixer played through Web Audio. The page mixes blocks with
// Mixer::Mix on its one thread, between frames (so the mixer's main-thread rules hold), and an
// AudioWorklet plays them on the browser's audio thread from a queue kept AHEAD_FRAMES deep: a
// frame that takes long (a scene being built) does not drop a block. Browsers without
// AudioWorklet get a script processor node that pulls the mixer on the page's thread instead.
// Browsers keep a new audio context suspended until the player touches the page; the first
// touch, click or key resumes it. A hidden or left page suspends it, and showing it again
// resumes it.
//
// The page can read Module.snowlarkAudio: {context, node, kind: 'worklet' | 'script', stats:
// {played, starved}}: frames played, and frames the worklet had nothing to play for since it
// began playing.
#pragma once

#include <memory>
#include <string>

namespace engine::audio {
class Mixer;
}

namespace engine::web {

class WebAudio {
 public:
  // Frames mixed at a time, and how many the worklet's queue holds ahead of what it plays: 128
  // ms at 48 kHz, several times a scene's build (no task of 50 ms in the page's build of the run
  // scene, even on a software GPU), and still short enough that a tap's sound follows the tap.
  static constexpr int BLOCK_FRAMES = 1024;
  static constexpr int AHEAD_FRAMES = 6 * BLOCK_FRAMES;
  // Null, with the reason, when the browser has no Web Audio.
  static std::unique_ptr<WebAudio> Open(audio::Mixer& mixer, std::string* error);
  ~WebAudio();
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

 private:
  explicit WebAudio(audio::Mixer& mixer) : _mixer(mixer) {}
  audio::Mixer& _mixer;
};

}  // namespace engine::web
