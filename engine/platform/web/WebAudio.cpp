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

// The audio context's sample rate, or 0 when the browser has no Web Audio. Where the browser has
// AudioWorklet, the mixed blocks go to a worklet that plays them on the audio thread from a queue
// the page keeps `aheadFrames` deep: a long frame on the page's thread (a scene being built)
// then plays on from the queue instead of dropping a block. Elsewhere a script processor pulls
// the mixer on the page's thread, as browsers before AudioWorklet allow.
EM_JS(int, snowlark_audio_open, (int blockFrames, int aheadFrames), {
  var AudioContextType = window.AudioContext || window.webkitAudioContext;
  if (!AudioContextType) return 0;
  var context = new AudioContextType();
  var audio = {context: context, node: null, kind: 'starting', stats: {played: 0, starved: 0}, closed: false};
  Module.snowlarkAudio = audio;

  // Runs in the worklet's own scope (it is sent there as text): plays the queued blocks, hands
  // each spent block back for reuse, and counts the frames it had nothing for once playing began.
  function mixerWorklet() {
    class SnowlarkMixer extends AudioWorkletProcessor {
      constructor() {
        super();
        this.queue = [];
        this.block = null;
        this.at = 0;
        this.played = 0;
        this.starved = 0;
        this.reported = 0;
        this.starvedAt = null;
        this.port.onmessage = (event) => { this.queue.push(event.data); };
      }
      process(inputs, outputs) {
        const left = outputs[0][0];
        const right = outputs[0].length > 1 ? outputs[0][1] : left;
        let filled = 0;
        while (filled < left.length) {
          if (!this.block) {
            if (this.queue.length === 0) break;
            this.block = this.queue.shift();
            this.at = 0;
          }
          const n = Math.min(left.length - filled, (this.block.length >> 1) - this.at);
          for (let i = 0; i < n; ++i) {
            left[filled + i] = this.block[2 * (this.at + i)];
            right[filled + i] = this.block[2 * (this.at + i) + 1];
          }
          filled += n;
          this.at += n;
          if (2 * this.at >= this.block.length) {
            this.port.postMessage(this.block, [this.block.buffer]);
            this.block = null;
          }
        }
        if (this.played > 0 && filled < left.length) {
          this.starved += left.length - filled;
          this.starvedAt = currentTime;
        }
        this.played += filled;
        if (this.played - this.reported >= sampleRate / 4) {
          this.reported = this.played;
          this.port.postMessage({played: this.played, starved: this.starved, starvedAt: this.starvedAt});
        }
        return true;
      }
    }
    registerProcessor('snowlark-mixer', SnowlarkMixer);
  }

  function startWorklet() {
    var url = URL.createObjectURL(new Blob(['(' + mixerWorklet.toString() + ')();'], {type: 'text/javascript'}));
    return context.audioWorklet.addModule(url).then(function() {
      URL.revokeObjectURL(url);
      if (audio.closed) return;
      var node = new AudioWorkletNode(context, 'snowlark-mixer', {numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2]});
      var spare = [];
      var queued = 0;
      var pump = function() {
        while (!audio.closed && queued < aheadFrames) {
          var block = spare.pop() || new Float32Array(2 * blockFrames);
          var at = _snowlark_audio_pull(blockFrames) >> 2;
          block.set(HEAPF32.subarray(at, at + 2 * blockFrames));
          node.port.postMessage(block, [block.buffer]);
          queued += blockFrames;
        }
      };
      node.port.onmessage = function(event) {
        if (event.data instanceof Float32Array) {
          spare.push(event.data);
          queued -= blockFrames;
          pump();
        } else {
          audio.stats = event.data;
        }
      };
      node.connect(context.destination);
      audio.node = node;
      audio.kind = 'worklet';
      pump();
    });
  }

  function startScriptProcessor() {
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
      audio.stats.played += frames;
    };
    node.connect(context.destination);
    audio.node = node;
    audio.kind = 'script';
  }

  if (context.audioWorklet && typeof AudioWorkletNode === 'function') {
    startWorklet().catch(function(error) {
      console.warn('snowlark: no audio worklet (' + error + '); mixing on the page instead');
      if (!audio.closed) startScriptProcessor();
    });
  } else {
    startScriptProcessor();
  }

  // Browsers keep a new context suspended until the player touches the page. A page that is
  // hidden or left (another tab, the home screen) is silent until it is shown again.
  var unlocked = false;
  var away = function() { return document.hidden || audio.pageHidden; };
  var unlock = function() {
    unlocked = true;
    if (context.state !== 'running' && !away()) context.resume();
  };
  ['pointerdown', 'touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function(type) {
    document.addEventListener(type, unlock, {capture: true, passive: true});
  });
  var follow = function() {
    if (away()) context.suspend();
    else if (unlocked) context.resume();
  };
  document.addEventListener('visibilitychange', follow);
  window.addEventListener('pagehide', function() { audio.pageHidden = true; follow(); });
  window.addEventListener('pageshow', function() { audio.pageHidden = false; follow(); });
  return context.sampleRate | 0;
});

EM_JS(void, snowlark_audio_close, (), {
  var audio = Module.snowlarkAudio;
  if (!audio) return;
  audio.closed = true;
  if (audio.node) {
    audio.node.disconnect();
    if (audio.node.port) audio.node.port.onmessage = null;
    audio.node.onaudioprocess = null;
  }
  audio.context.close();
  Module.snowlarkAudio = null;
});

namespace engine::web {

std::unique_ptr<WebAudio> WebAudio::Open(audio::Mixer& mixer, std::string* error) {
  const int rate = snowlark_audio_open(BLOCK_FRAMES, AHEAD_FRAMES);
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
