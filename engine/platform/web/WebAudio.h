// engine::web::WebAudio: the engine's mixer played through Web Audio. A script processor node
// pulls stereo frames from Mixer::Mix (on the page's one thread, between frames, so the mixer's
// main-thread rules hold). Browsers keep a new audio context suspended until the player touches
// the page; the first touch, click or key resumes it. A hidden page suspends it, and showing the
// page again resumes it.
#pragma once

#include <memory>
#include <string>

namespace engine::audio {
class Mixer;
}

namespace engine::web {

class WebAudio {
 public:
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
