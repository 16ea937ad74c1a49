// engine::audio::Mixer: the engine's software mixer, a fixed set of voices mixed to stereo float.
//
// Terms
//   sample   one float value of one channel, -1..1.
//   frame    one sample per channel at one instant; the output frame is two samples, L then R.
//            Mix(out, frames) writes frames * 2 floats.
//   voice    one playing position in one clip, with loop, pitch, volume and mute; what a game
//            calls an audio channel. Voices are made once with the mixer and handed out as
//            VoiceId handles (slot index plus generation), so a released handle never reaches
//            the next owner of its slot.
//
// Threads (who calls what)
//   Main thread   everything but Mix: acquiring and releasing voices, setting clip, loop,
//                 pitch, volume and mute, Play, Stop, IsPlaying, EndFrame, device attachment.
//                 None of these may be called from two threads at once.
//   Mixing side   Mix, from one thread at a time: a backend's audio thread (SDL's audio
//                 callback, the web's audio worklet pump), or the main thread itself through
//                 EndFrame when no device is attached. Mix takes no lock, allocates nothing and
//                 never frees a clip.
//
// How state crosses
//   Every voice has one set of atomics that the main thread writes and Mix reads: clip pointer,
//   loop, pitch, volume, mute, and a command word (a counter bumped by every Play, Stop and clip
//   change, with the low bit telling play or stop). Mix compares the command word with the last
//   one it saw: a new play word restarts the voice from the clip's first frame, a new stop word
//   silences it. Only the latest state matters, so nothing queues up when nobody mixes (a
//   headless run, a device that is paused): a Play followed by a Stop before the next Mix is
//   simply never heard. When a non-looping clip has played to its end, Mix stores that command
//   word back as "ended"; the main thread's IsPlaying is "the last command was Play and it has
//   not ended", so it reads true right after Play and false once the end has been mixed.
//   Clip lifetime: the main thread keeps every clip a voice uses alive (shared ownership). A
//   replaced clip is retired, not dropped: Mix counts its calls (odd while inside one), and a
//   retired clip is let go only when no Mix that could have read it is still running.
//
// Output
//   Clips are read in their own form (see AudioClip): a Decoded clip directly, a Compressed or
//   Deferred one from its 16-bit samples (silence while it has none yet), a Streamed one through
//   an OggStream that the voice owns. What
//   decoding a clip needs is done on the main thread only while someone can hear the mixer (a
//   device or a capture sink is attached): at Play, and for the voices already playing when a
//   device or sink is attached. Unheard, voices move on without any clip being decoded.
//   Frames per second are configurable (default 48000); a clip of another rate is resampled, and
//   pitch scales the playback rate (2 = an octave up, twice as fast), both with linear
//   interpolation. Mono clips play on both sides; of clips with more channels, the first two are
//   used. Volume and mute changes glide to the new level within GAIN_RAMP_FRAMES so they do not
//   click; a voice starts at its level at once. The sum is clamped to -1..1.
//
// Devices and the frame pump
//   A backend that pulls audio from its own thread calls AttachDevice() before its first Mix and
//   DetachDevice() after its last (when the device is closed and no Mix can run any more). While
//   no device is attached, Engine::Frame calls EndFrame(frame seconds), which mixes that much
//   audio on the main thread and hands it to the CaptureSink, if one is set; without one, it
//   only moves the voices on by that many frames, as mixing would, without making samples. So
//   headless runs advance voices in real time (clips end, IsPlaying turns false) without a
//   device. Tests of a Mixer of their own (no engine) call Mix directly.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/OggStream.h"

namespace engine::audio {

class CaptureSink;

// A handle to one voice. The default handle is invalid; every call ignores invalid and released
// handles (getters give the defaults).
struct VoiceId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0: no voice
  bool IsValid() const { return generation != 0; }
  friend bool operator==(VoiceId a, VoiceId b) = default;
};

struct MixerConfig {
  int sampleRate = 48000;  // output frames per second
  int voiceCount = 64;     // voices available to AcquireVoice
};

class Mixer {
 public:
  static constexpr int CHANNELS = 2;                  // the output is stereo
  static constexpr int GAIN_RAMP_FRAMES = 256;        // a volume change from 0 to 1 takes this long
  static constexpr float MIN_PITCH = 1.0f / 64.0f;    // pitch is clamped to MIN_PITCH..MAX_PITCH
  static constexpr float MAX_PITCH = 64.0f;
  static constexpr int PUMP_BLOCK_FRAMES = 1024;      // EndFrame mixes in blocks of this size

  explicit Mixer(MixerConfig config = {});
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // MIN_PITCH..MAX_PITCH; NaN gives 1.
  static float ClampPitch(float pitch);
  // 0..1; NaN gives 0.
  static float ClampVolume(float volume);

  // --- main thread: voices -------------------------------------------------------------------
  // A free voice with the defaults (no clip, not looping, pitch 1, volume 1, not muted,
  // stopped), or an invalid handle (with a warning) when all are taken.
  VoiceId AcquireVoice();
  // Stops the voice and gives it back; the handle becomes invalid.
  void ReleaseVoice(VoiceId voice);
  bool IsValid(VoiceId voice) const;
  int VoiceCount() const { return static_cast<int>(_voiceCount); }
  int FreeVoiceCount() const { return static_cast<int>(_freeVoices.size()); }

  // --- main thread: voice state ------------------------------------------------------------
  // Setting another clip stops the voice (setting the same one changes nothing). Null clears.
  void SetClip(VoiceId voice, AudioClipPtr clip);
  const AudioClipPtr& Clip(VoiceId voice) const;
  void SetLoop(VoiceId voice, bool loop);
  bool Loop(VoiceId voice) const;
  // Playback rate factor, 1 = as recorded; stored as ClampPitch gives it.
  void SetPitch(VoiceId voice, float pitch);
  float Pitch(VoiceId voice) const;
  // Stored as ClampVolume gives it.
  void SetVolume(VoiceId voice, float volume);
  float Volume(VoiceId voice) const;
  void SetMute(VoiceId voice, bool mute);
  bool Mute(VoiceId voice) const;
  // Starts the clip from its first frame (restarting it if it plays). Without a clip, nothing
  // happens and the voice stays stopped.
  void Play(VoiceId voice);
  void Stop(VoiceId voice);
  // True from Play until Stop, a clip change, or the mixed end of a non-looping clip.
  bool IsPlaying(VoiceId voice) const;

  // --- main thread: output and devices ------------------------------------------------------
  int SampleRate() const { return _sampleRate.load(std::memory_order_relaxed); }
  // Output frames per second; a backend sets its device's rate before attaching it.
  void SetSampleRate(int framesPerSecond);
  void AttachDevice();
  void DetachDevice() { _deviceAttached = false; }
  bool HasDevice() const { return _deviceAttached; }
  // Where EndFrame's mixed audio goes when no device is attached; null drops it. The sink must
  // outlive its attachment.
  void SetCaptureSink(CaptureSink* sink);
  // Whether what is mixed reaches anyone: a device or a capture sink is attached.
  bool IsHeard() const { return _deviceAttached || _captureSink; }
  CaptureSink* GetCaptureSink() const { return _captureSink; }
  // Called by Engine::Frame once per frame with the frame's real seconds: lets go of retired
  // clips that no Mix can still read, and, without a device, mixes `seconds` of audio.
  void EndFrame(double seconds);
  // Clips replaced on a voice that may still be read by a running Mix.
  std::size_t RetiredClipCount() const { return _retired.size(); }
  // Heap bytes of the voices' streams (decoder memory and windows).
  std::size_t StreamMemoryBytes() const;

  // --- mixing side ----------------------------------------------------------------------------
  // Writes `frames` stereo frames (frames * 2 floats, interleaved L R) of every playing voice.
  // One thread at a time; no locks, no allocation.
  void Mix(float* out, int frames) noexcept;

 private:
  // What the main thread believes, and the handle bookkeeping. Main thread only.
  struct VoiceView {
    uint32_t generation = 1;
    bool inUse = false;
    AudioClipPtr clip;
    bool loop = false;
    float pitch = 1;
    float volume = 1;
    bool mute = false;
    bool playing = false;   // the last command was Play
    uint32_t command = 0;   // the last command word sent
    std::unique_ptr<OggStream> stream;  // for a Streamed clip, once it is heard
    bool damageReported = false;
  };
  // Written by the main thread, read by Mix (and `ended` the other way).
  struct VoiceShared {
    std::atomic<uint32_t> command{0};
    std::atomic<const AudioClip*> clip{nullptr};
    std::atomic<bool> loop{false};
    std::atomic<float> pitch{1};
    std::atomic<float> volume{1};
    std::atomic<bool> mute{false};
    std::atomic<OggStream*> stream{nullptr};
    std::atomic<uint32_t> ended{0};  // the play command word whose clip has played out
  };
  // The mixing side's own state. Mix only.
  struct VoiceRender {
    uint32_t command = 0;
    const AudioClip* clip = nullptr;  // valid only while equal to the shared pointer
    bool active = false;
    double position = 0;  // in clip frames
    float gain = 0;
  };
  struct RetiredClip {
    AudioClipPtr clip;
    std::unique_ptr<OggStream> stream;
    uint64_t mixCount;  // _mixCount when the clip was replaced
  };

  VoiceView* View(VoiceId voice);
  const VoiceView* View(VoiceId voice) const;
  void SendCommand(uint32_t index, bool play);
  void Retire(AudioClipPtr clip, std::unique_ptr<OggStream> stream);
  // Whatever the voice's clip needs before it can be heard (main thread, while heard).
  void PrepareVoice(uint32_t index);
  void ReportDamagedStreams();
  void CollectRetired();
  // Moves every voice on by `frames` without producing samples (the mixing side's call).
  void Advance(int frames) noexcept;
  void RenderVoice(uint32_t index, float* out, int frames, int sampleRate) noexcept;
  template <class Source>
  static void MixFrames(Source& source, float* out, int frames, double& position, float& gain, float target, double step, std::size_t clipFrames,
                        bool loop) noexcept;

  uint32_t _voiceCount;
  std::unique_ptr<VoiceView[]> _views;
  std::unique_ptr<VoiceShared[]> _shared;
  std::unique_ptr<VoiceRender[]> _render;
  std::vector<uint32_t> _freeVoices;  // a stack; the lowest index is handed out first
  std::vector<RetiredClip> _retired;
  std::atomic<int> _sampleRate;
  std::atomic<uint64_t> _mixCount{0};  // +1 entering Mix, +1 leaving it
  bool _deviceAttached = false;
  bool _warnedNoVoice = false;
  int _streams = 0;  // voices that hold an OggStream
  bool _pumpIdle = false;  // the frame pump found nothing sounding and no command came since
  CaptureSink* _captureSink = nullptr;
  double _pumpRemainder = 0;  // frames owed to the frame pump, below one
  std::vector<float> _pumpBuffer;

  static_assert(std::atomic<float>::is_always_lock_free && std::atomic<const AudioClip*>::is_always_lock_free && std::atomic<OggStream*>::is_always_lock_free &&
                std::atomic<uint64_t>::is_always_lock_free);
};

}  // namespace engine::audio
