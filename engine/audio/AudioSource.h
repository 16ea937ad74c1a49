// engine::audio::AudioSource: a component that plays clips through one voice of the engine's mixer.
//
// Each source takes a voice when it is made and gives it back when it is destroyed, so a source
// that is destroyed (or whose scene is unloaded) falls silent. Disabling the source or its
// object stops it, and Play on a disabled source is refused with a warning. The properties live
// on the source, so they read back what was set even when every mixer voice was taken (the
// source is then silent and never playing). Main thread only; see Mixer.h for how the state
// reaches the audio thread.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"

namespace engine::audio {

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  // Setting another clip stops the source; null clears it.
  void SetClip(AudioClipPtr clip);
  const AudioClipPtr& Clip() const { return _clip; }
  void SetLoop(bool loop);
  bool Loop() const { return _loop; }
  // 1 = as recorded, 2 = twice as fast and an octave up; see Mixer::SetPitch for the range.
  void SetPitch(float pitch);
  float Pitch() const { return _pitch; }
  // 0..1; values outside are clamped.
  void SetVolume(float volume);
  float Volume() const { return _volume; }
  void SetMute(bool mute);
  bool Mute() const { return _mute; }

  // Plays the clip from its start (restarting it if it plays); nothing without a clip.
  void Play();
  void Stop();
  // True from Play until Stop, a clip change, or the end of a non-looping clip.
  bool IsPlaying() const;

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Mixer* _mixer;
  VoiceId _voice;
  AudioClipPtr _clip;
  bool _loop = false;
  float _pitch = 1;
  float _volume = 1;
  bool _mute = false;
};

}  // namespace engine::audio
