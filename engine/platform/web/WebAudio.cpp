#include "engine/platform/web/WebAudio.h"

#include <emscripten.h>

#include <algorithm>
#include <array>

#include "engine/audio/Mixer.h"

namespace {

constexpr int MAX_PULL_FRAMES = 4096;
engine::audio::Mixer* g_mixer = nullptr;
std::array<float, MAX_PULL_FRAMES * engine::audio::Mixer::CHANNELS> g_buffer{};

}  // namespace

// Mixes `frames` stereo frames (at most MAX_PULL_FRAMES) into the shared buffer and returns it;
// silence when no mixer is attached.
extern "C" EMSCRIPTEN_KEEPALIVE float* snowlark_audio_pull(int frames) {
  frames = std::clamp(frames, 0, MAX_PULL_FRAMES);
  if (g_mixer)
    g_mixer->Mix(g_buffer.data(), frames);
  else
    std::fill(g_buffer.begin(), g_buffer.begin() + frames * engine::audio::Mixer::CHANNELS, 0.0f);
  return g_buffer.data();
}

// The audio context's sample rate, or 0 when the browser has no Web Audio.
EM_JS(int, snowlark_audio_open, (), {
  var AudioContextType = window.AudioContext || window.webkitAudioContext;
  if (!AudioContextType) return 0;
  var context = new AudioContextType();
  var node = context.createScriptProcessor(2048, 0, 2);
  node.onaudioprocess = function(event) {
    var output = event.outputBuffer;
    var frames = output.length;
    var left = output.getChannelData(0), right = output.getChannelData(1);
    var at = _snowlark_audio_pull(frames) >> 2;
    for (var i = 0; i < frames; ++i) {
      left[i] = HEAPF32[at + 2 * i];
      right[i] = HEAPF32[at + 2 * i + 1];
    }
  };
  node.connect(context.destination);
  var unlocked = false;
  var unlock = function() {
    unlocked = true;
    if (context.state !== 'running' && !document.hidden) context.resume();
  };
  ['pointerdown', 'touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function(type) {
    document.addEventListener(type, unlock, {capture: true, passive: true});
  });
  document.addEventListener('visibilitychange', function() {
    if (document.hidden) context.suspend();
    else if (unlocked) context.resume();
  });
  Module.snowlarkAudio = {context: context, node: node};
  return context.sampleRate | 0;
});

EM_JS(void, snowlark_audio_close, (), {
  var audio = Module.snowlarkAudio;
  if (!audio) return;
  audio.node.disconnect();
  audio.node.onaudioprocess = null;
  audio.context.close();
  Module.snowlarkAudio = null;
});

namespace engine::web {

std::unique_ptr<WebAudio> WebAudio::Open(audio::Mixer& mixer, std::string* error) {
  const int rate = snowlark_audio_open();
  if (rate <= 0) {
    if (error) *error = "this browser has no Web Audio";
    return nullptr;
  }
  mixer.SetSampleRate(rate);
  mixer.AttachDevice();
  g_mixer = &mixer;
  return std::unique_ptr<WebAudio>(new WebAudio(mixer));
}

WebAudio::~WebAudio() {
  snowlark_audio_close();
  g_mixer = nullptr;
  _mixer.DetachDevice();
}

}  // namespace engine::web
