#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/CaptureSink.h"
#include "engine/core/Log.h"

namespace engine::audio {

namespace {

// A frame pump longer than this (a stalled frame, a huge fixed step) mixes only this much.
constexpr double MAX_PUMP_SECONDS = 10.0;
// How often Mix re-reads a voice whose command word changes while it is being read.
constexpr int SNAPSHOT_TRIES = 4;

const AudioClipPtr NO_CLIP;

}  // namespace

Mixer::Mixer(MixerConfig config)
    : _voiceCount(static_cast<uint32_t>(std::max(config.voiceCount, 1))),
      _views(new VoiceView[_voiceCount]),
      _shared(new VoiceShared[_voiceCount]),
      _render(new VoiceRender[_voiceCount]),
      _sampleRate(config.sampleRate > 0 ? config.sampleRate : MixerConfig{}.sampleRate),
      _pumpBuffer(static_cast<std::size_t>(PUMP_BLOCK_FRAMES) * CHANNELS) {
  if (config.voiceCount < 1) LogWarning("mixer voice count " + std::to_string(config.voiceCount) + " is not positive; using 1");
  if (config.sampleRate <= 0)
    LogWarning("mixer sample rate " + std::to_string(config.sampleRate) + " is not positive; using " + std::to_string(SampleRate()));
  _freeVoices.reserve(_voiceCount);
  for (uint32_t i = _voiceCount; i-- > 0;) _freeVoices.push_back(i);
  _retired.reserve(_voiceCount);
}

Mixer::~Mixer() {
  if (_deviceAttached) LogError("audio mixer destroyed while a device is still attached; the backend must close its device first");
}

float Mixer::ClampPitch(float pitch) { return std::isnan(pitch) ? 1.0f : std::clamp(pitch, MIN_PITCH, MAX_PITCH); }

float Mixer::ClampVolume(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

// --- voices ---------------------------------------------------------------------------------

Mixer::VoiceView* Mixer::View(VoiceId voice) {
  if (!voice.IsValid() || voice.index >= _voiceCount) return nullptr;
  VoiceView& view = _views[voice.index];
  return view.inUse && view.generation == voice.generation ? &view : nullptr;
}

const Mixer::VoiceView* Mixer::View(VoiceId voice) const { return const_cast<Mixer*>(this)->View(voice); }

bool Mixer::IsValid(VoiceId voice) const { return View(voice) != nullptr; }

VoiceId Mixer::AcquireVoice() {
  if (_freeVoices.empty()) {
    if (!_warnedNoVoice)
      LogWarning("all " + std::to_string(_voiceCount) + " audio mixer voices are in use; further audio sources stay silent");
    _warnedNoVoice = true;
    return {};
  }
  const uint32_t index = _freeVoices.back();
  _freeVoices.pop_back();
  VoiceView& view = _views[index];
  const uint32_t generation = view.generation;
  const uint32_t command = view.command;
  view = VoiceView{};
  view.generation = generation;
  view.command = command;
  view.inUse = true;
  VoiceShared& shared = _shared[index];
  shared.loop.store(false, std::memory_order_relaxed);
  shared.pitch.store(1, std::memory_order_relaxed);
  shared.volume.store(1, std::memory_order_relaxed);
  shared.mute.store(false, std::memory_order_relaxed);
  return {index, generation};
}

void Mixer::ReleaseVoice(VoiceId voice) {
  VoiceView* view = View(voice);
  if (!view) return;
  Stop(voice);
  SetClip(voice, nullptr);
  view->inUse = false;
  if (++view->generation == 0) view->generation = 1;
  _freeVoices.push_back(voice.index);
  _warnedNoVoice = false;
}

// --- voice state --------------------------------------------------------------------------------

void Mixer::SendCommand(uint32_t index, bool play) {
  VoiceView& view = _views[index];
  view.command = (((view.command >> 1) + 1) << 1) | (play ? 1u : 0u);
  view.playing = play;
  _shared[index].command.store(view.command, std::memory_order_seq_cst);
  _pumpIdle = false;
}

void Mixer::SetClip(VoiceId voice, AudioClipPtr clip) {
  VoiceView* view = View(voice);
  if (!view || view->clip == clip) return;
  // The stop goes out before the new pointer: Mix reads the command word on both sides of the
  // clip pointer, so it never pairs a play word with a clip that was set after it.
  SendCommand(voice.index, false);
  _shared[voice.index].clip.store(clip.get(), std::memory_order_seq_cst);
  // A stream belongs to its clip; the new clip gets its own when it is heard.
  _shared[voice.index].stream.store(nullptr, std::memory_order_seq_cst);
  std::unique_ptr<OggStream> oldStream = std::move(view->stream);
  if (oldStream) --_streams;
  view->damageReported = false;
  AudioClipPtr old = std::move(view->clip);
  view->clip = std::move(clip);
  Retire(std::move(old), std::move(oldStream));
}

void Mixer::PrepareVoice(uint32_t index) {
  VoiceView& view = _views[index];
  if (!view.clip) return;
  switch (view.clip->Form()) {
    case AudioClipForm::Decoded: break;
    case AudioClipForm::Deferred: break;  // its samples come when they are made
    case AudioClipForm::Compressed: view.clip->Prepare(); break;
    case AudioClipForm::Streamed:
      if (!view.stream) {
        view.stream = OggStream::Open(view.clip);
        if (view.stream) ++_streams;
        _shared[index].stream.store(view.stream.get(), std::memory_order_seq_cst);
      }
      break;
  }
}

void Mixer::AttachDevice() {
  _deviceAttached = true;
  for (uint32_t i = 0; i < _voiceCount; ++i)
    if (_views[i].inUse) PrepareVoice(i);
}

void Mixer::SetCaptureSink(CaptureSink* sink) {
  _captureSink = sink;
  if (!sink) return;
  for (uint32_t i = 0; i < _voiceCount; ++i)
    if (_views[i].inUse) PrepareVoice(i);
}

std::size_t Mixer::StreamMemoryBytes() const {
  std::size_t bytes = 0;
  for (uint32_t i = 0; i < _voiceCount; ++i)
    if (_views[i].stream) bytes += _views[i].stream->MemoryBytes();
  return bytes;
}

void Mixer::ReportDamagedStreams() {
  for (uint32_t i = 0; i < _voiceCount; ++i) {
    VoiceView& view = _views[i];
    if (!view.stream || view.damageReported || !view.stream->Damaged()) continue;
    view.damageReported = true;
    LogWarning("audio clip " + view.clip->Name() + ": the stream cannot be decoded to its end; the rest plays as silence");
  }
}

const AudioClipPtr& Mixer::Clip(VoiceId voice) const {
  const VoiceView* view = View(voice);
  return view ? view->clip : NO_CLIP;
}

void Mixer::SetLoop(VoiceId voice, bool loop) {
  if (VoiceView* view = View(voice)) {
    view->loop = loop;
    _shared[voice.index].loop.store(loop, std::memory_order_relaxed);
  }
}

bool Mixer::Loop(VoiceId voice) const {
  const VoiceView* view = View(voice);
  return view && view->loop;
}

void Mixer::SetPitch(VoiceId voice, float pitch) {
  VoiceView* view = View(voice);
  if (!view) return;
  view->pitch = ClampPitch(pitch);
  _shared[voice.index].pitch.store(view->pitch, std::memory_order_relaxed);
}

float Mixer::Pitch(VoiceId voice) const {
  const VoiceView* view = View(voice);
  return view ? view->pitch : 1.0f;
}

void Mixer::SetVolume(VoiceId voice, float volume) {
  VoiceView* view = View(voice);
  if (!view) return;
  view->volume = ClampVolume(volume);
  _shared[voice.index].volume.store(view->volume, std::memory_order_relaxed);
}

float Mixer::Volume(VoiceId voice) const {
  const VoiceView* view = View(voice);
  return view ? view->volume : 1.0f;
}

void Mixer::SetMute(VoiceId voice, bool mute) {
  if (VoiceView* view = View(voice)) {
    view->mute = mute;
    _shared[voice.index].mute.store(mute, std::memory_order_relaxed);
  }
}

bool Mixer::Mute(VoiceId voice) const {
  const VoiceView* view = View(voice);
  return view && view->mute;
}

void Mixer::Play(VoiceId voice) {
  VoiceView* view = View(voice);
  if (!view || !view->clip) return;
  if (IsHeard()) PrepareVoice(voice.index);
  SendCommand(voice.index, true);
}

void Mixer::Stop(VoiceId voice) {
  VoiceView* view = View(voice);
  if (!view || !view->playing) return;
  SendCommand(voice.index, false);
}

bool Mixer::IsPlaying(VoiceId voice) const {
  const VoiceView* view = View(voice);
  if (!view || !view->playing) return false;
  return _shared[voice.index].ended.load(std::memory_order_acquire) != view->command;
}

// --- clip lifetime ----------------------------------------------------------------------------

void Mixer::Retire(AudioClipPtr clip, std::unique_ptr<OggStream> stream) {
  if (!clip && !stream) return;
  // Read after the new pointer was published. Even: no Mix is running, and the next one reads
  // the new pointer, so the old clip can go now. Odd: wait until that Mix has returned.
  const uint64_t mixCount = _mixCount.load(std::memory_order_seq_cst);
  if (mixCount % 2 == 0) return;
  _retired.push_back({std::move(clip), std::move(stream), mixCount});
}

void Mixer::CollectRetired() {
  if (_retired.empty()) return;
  const uint64_t now = _mixCount.load(std::memory_order_seq_cst);
  std::erase_if(_retired, [now](const RetiredClip& r) { return r.mixCount != now; });
}

// --- output -----------------------------------------------------------------------------------

void Mixer::SetSampleRate(int framesPerSecond) {
  if (framesPerSecond <= 0) {
    LogWarning("mixer sample rate " + std::to_string(framesPerSecond) + " is not positive; keeping " + std::to_string(SampleRate()));
    return;
  }
  _sampleRate.store(framesPerSecond, std::memory_order_relaxed);
}

void Mixer::EndFrame(double seconds) {
  CollectRetired();
  if (_streams > 0) ReportDamagedStreams();
  if (_deviceAttached || !(seconds > 0)) return;
  _pumpRemainder += std::min(seconds, MAX_PUMP_SECONDS) * SampleRate();
  // A hair of slack so that frame times that add up to whole frames give them (1/60 s * 44100).
  auto frames = static_cast<int64_t>(_pumpRemainder + 1e-6);
  _pumpRemainder -= static_cast<double>(frames);
  if (!_captureSink) {
    // Nobody listens: move the voices on (so clips still end) without making the samples.
    if (frames > 0) Advance(static_cast<int>(std::min<int64_t>(frames, INT32_MAX)));
    return;
  }
  while (frames > 0) {
    const int block = static_cast<int>(std::min<int64_t>(frames, PUMP_BLOCK_FRAMES));
    Mix(_pumpBuffer.data(), block);
    _captureSink->Write(_pumpBuffer.data(), block);
    frames -= block;
  }
}

void Mixer::Advance(int frames) noexcept {
  // Only the frame pump calls this, on the main thread, so the main thread's view of a voice
  // can be read: a voice that was last told to stop and has nothing sounding is skipped (it
  // would only note the stop, which the next Play's new command word overrides anyway). Once a
  // pass finds nothing sounding, nothing is done until the next command.
  if (_pumpIdle) return;
  _mixCount.fetch_add(1, std::memory_order_seq_cst);
  const int sampleRate = _sampleRate.load(std::memory_order_relaxed);
  bool sounding = false;
  for (uint32_t i = 0; i < _voiceCount; ++i)
    if (_views[i].playing || _render[i].active) {
      RenderVoice(i, nullptr, frames, sampleRate);
      sounding = sounding || _render[i].active;
    }
  _mixCount.fetch_add(1, std::memory_order_seq_cst);
  _pumpIdle = !sounding;
}

void Mixer::Mix(float* out, int frames) noexcept {
  if (!out || frames <= 0) return;
  _mixCount.fetch_add(1, std::memory_order_seq_cst);
  const std::size_t count = static_cast<std::size_t>(frames) * CHANNELS;
  std::fill(out, out + count, 0.0f);
  const int sampleRate = _sampleRate.load(std::memory_order_relaxed);
  for (uint32_t i = 0; i < _voiceCount; ++i) RenderVoice(i, out, frames, sampleRate);
  for (std::size_t i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  _mixCount.fetch_add(1, std::memory_order_seq_cst);
}

// The clip forms as pairs of frames to blend: `a` at i0 and `b` at i1, two values each (a mono
// clip gives its one value for both sides).
namespace {

struct DecodedFrames {
  const float* samples;
  int channels;
  void Get(std::size_t i0, std::size_t i1, float (&a)[2], float (&b)[2]) const noexcept {
    const float* pa = samples + i0 * static_cast<std::size_t>(channels);
    const float* pb = samples + i1 * static_cast<std::size_t>(channels);
    a[0] = pa[0];
    b[0] = pb[0];
    a[1] = channels > 1 ? pa[1] : pa[0];
    b[1] = channels > 1 ? pb[1] : pb[0];
  }
};

struct Pcm16Frames {
  const int16_t* samples;
  int channels;
  void Get(std::size_t i0, std::size_t i1, float (&a)[2], float (&b)[2]) const noexcept {
    constexpr float SCALE = 1.0f / 32768.0f;
    const int16_t* pa = samples + i0 * static_cast<std::size_t>(channels);
    const int16_t* pb = samples + i1 * static_cast<std::size_t>(channels);
    a[0] = pa[0] * SCALE;
    b[0] = pb[0] * SCALE;
    a[1] = (channels > 1 ? pa[1] : pa[0]) * SCALE;
    b[1] = (channels > 1 ? pb[1] : pb[0]) * SCALE;
  }
};

struct StreamFrames {
  OggStream& stream;
  void Get(std::size_t i0, std::size_t i1, float (&a)[2], float (&b)[2]) noexcept {
    const bool stereo = stream.Channels() > 1;
    const float* pb = stream.Frame(i1);  // the later frame first: see OggStream::Frame
    b[0] = pb[0];
    b[1] = stereo ? pb[1] : pb[0];
    const float* pa = stream.Frame(i0);
    a[0] = pa[0];
    a[1] = stereo ? pa[1] : pa[0];
  }
};

}  // namespace

template <class Source>
void Mixer::MixFrames(Source& source, float* out, int frames, double& position, float& gain, float target, double step, std::size_t clipFrames,
                      bool loop) noexcept {
  constexpr float MAX_GAIN_STEP = 1.0f / GAIN_RAMP_FRAMES;
  const double length = static_cast<double>(clipFrames);
  float a[2], b[2];
  for (int f = 0; f < frames; ++f) {
    if (position >= length) {
      if (!loop) break;
      position = std::fmod(position, length);
    }
    const auto i0 = static_cast<std::size_t>(position);
    std::size_t i1 = i0 + 1;
    if (i1 >= clipFrames) i1 = loop ? 0 : i0;
    const float t = static_cast<float>(position - static_cast<double>(i0));
    source.Get(i0, i1, a, b);
    const float left = a[0] + (b[0] - a[0]) * t;
    const float right = a[1] + (b[1] - a[1]) * t;
    gain += std::clamp(target - gain, -MAX_GAIN_STEP, MAX_GAIN_STEP);
    out[2 * f] += left * gain;
    out[2 * f + 1] += right * gain;
    position += step;
  }
}

void Mixer::RenderVoice(uint32_t index, float* out, int frames, int sampleRate) noexcept {
  VoiceShared& shared = _shared[index];
  VoiceRender& render = _render[index];

  // A command word and a clip pointer that belong together: the word is the same before and
  // after the pointer was read. If the main thread keeps changing it, try again next Mix.
  uint32_t command = 0;
  const AudioClip* clip = nullptr;
  bool consistent = false;
  for (int attempt = 0; attempt < SNAPSHOT_TRIES && !consistent; ++attempt) {
    command = shared.command.load(std::memory_order_seq_cst);
    clip = shared.clip.load(std::memory_order_seq_cst);
    consistent = shared.command.load(std::memory_order_seq_cst) == command;
  }
  if (!consistent) return;

  const bool loop = shared.loop.load(std::memory_order_relaxed);
  const float target = shared.mute.load(std::memory_order_relaxed) ? 0.0f : shared.volume.load(std::memory_order_relaxed);
  if (command != render.command) {
    render.command = command;
    render.clip = clip;
    render.active = (command & 1u) && clip && clip->Frames() > 0;
    render.position = 0;
    render.gain = target;
    if ((command & 1u) && !render.active) shared.ended.store(command, std::memory_order_release);
  }
  // Every clip change comes with a new command word, so this holds; a stale pointer is never read.
  if (!render.active || clip != render.clip) return;

  const std::size_t clipFrames = clip->Frames();
  const double length = static_cast<double>(clipFrames);
  const double step = static_cast<double>(shared.pitch.load(std::memory_order_relaxed)) * clip->SampleRate() / sampleRate;
  double position = render.position;
  float gain = render.gain;
  // Unheard, or a clip not ready to be read: the same motion in one step, without samples; the
  // gain is where its ramp would have brought it.
  bool silent = out == nullptr;
  if (!silent) {
    switch (clip->Form()) {
      case AudioClipForm::Decoded: {
        DecodedFrames source{clip->Samples().data(), clip->Channels()};
        MixFrames(source, out, frames, position, gain, target, step, clipFrames, loop);
        break;
      }
      case AudioClipForm::Compressed:
      case AudioClipForm::Deferred:
        if (const int16_t* pcm = clip->Pcm16()) {
          Pcm16Frames source{pcm, clip->Channels()};
          MixFrames(source, out, frames, position, gain, target, step, clipFrames, loop);
        } else {
          silent = true;
        }
        break;
      case AudioClipForm::Streamed: {
        OggStream* stream = shared.stream.load(std::memory_order_acquire);
        if (stream && stream->Clip() == clip) {
          StreamFrames source{*stream};
          MixFrames(source, out, frames, position, gain, target, step, clipFrames, loop);
        } else {
          silent = true;
        }
        break;
      }
    }
  }
  if (silent) {
    position += step * frames;
    if (loop && position >= length) position = std::fmod(position, length);
    gain = target;
  }
  render.position = position;
  render.gain = gain;
  if (!loop && position >= length) {
    render.active = false;
    shared.ended.store(command, std::memory_order_release);
  }
}

}  // namespace engine::audio
