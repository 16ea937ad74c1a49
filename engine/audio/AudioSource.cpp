#include "engine/audio/AudioSource.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"

namespace engine::audio {

AudioSource::AudioSource() : _mixer(&Engine::Current().Audio()), _voice(_mixer->AcquireVoice()) {}

AudioSource::~AudioSource() { _mixer->ReleaseVoice(_voice); }

void AudioSource::SetClip(AudioClipPtr clip) {
  _clip = std::move(clip);
  _mixer->SetClip(_voice, _clip);
}

void AudioSource::SetLoop(bool loop) {
  _loop = loop;
  _mixer->SetLoop(_voice, loop);
}

void AudioSource::SetPitch(float pitch) {
  _pitch = Mixer::ClampPitch(pitch);
  _mixer->SetPitch(_voice, _pitch);
}

// The game sets volume and mute on every source each frame; the voice already holds the same
// values (it starts at the source's defaults and only the source changes it), so a repeat is
// not sent again.
void AudioSource::SetVolume(float volume) {
  const float clamped = Mixer::ClampVolume(volume);
  if (clamped == _volume) return;
  _volume = clamped;
  _mixer->SetVolume(_voice, _volume);
}

void AudioSource::SetMute(bool mute) {
  if (mute == _mute) return;
  _mute = mute;
  _mixer->SetMute(_voice, mute);
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    LogWarning("cannot play the audio source on \"" + GetSceneObject().Name() + "\": it is disabled or its object is inactive");
    return;
  }
  _mixer->Play(_voice);
}

void AudioSource::Stop() { _mixer->Stop(_voice); }

bool AudioSource::IsPlaying() const { return _mixer->IsPlaying(_voice); }

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine::audio
