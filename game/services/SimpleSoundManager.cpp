/*
 * Plays one looping music track and queued sound effects through audio sources that Awake adds to
 * its own object. PlaySe only queues a request; ManagedUpdate applies mute and volume, then takes
 * at most one request per call and starts it on the first idle source. The two queues run in
 * parallel, entry for entry, so whatever adds to, removes from or clears one must do the same to
 * the other.
 */
#include "game/services/SimpleSoundManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Resources.h"
#include "engine/core/SceneObject.h"

namespace snowlark {

namespace {
// Space reserved up front, not a limit: PlaySe does not check it.
constexpr std::size_t QUEUE_ROOM = 64;

int IndexOf(const std::unordered_map<std::string, int>& map, const std::string& name, const char* kind) {
  auto it = map.find(name);
  if (it == map.end()) throw std::out_of_range(std::string("no ") + kind + " clip named \"" + name + "\"");
  return it->second;
}
}  // namespace

void SimpleSoundManager::Awake() {
  if (DestroyIfDuplicate()) return;
  engine::DontDestroyOnLoad(&GetSceneObject());
  _bgmSource = GetSceneObject().AddComponent<engine::audio::AudioSource>();
  _bgmSource->SetLoop(true);
  for (auto& source : _seSources) source = GetSceneObject().AddComponent<engine::audio::AudioSource>();
  _seClips = engine::Resources::LoadAllAudioClips("Audio/SE");
  _bgmClips = engine::Resources::LoadAllAudioClips("Audio/BGM");
  // If two clips share a name, the later index overwrites the earlier one, and a lookup by name
  // finds only the last.
  for (std::size_t i = 0; i < _seClips.size(); ++i) _seIndexes[_seClips[i]->Name()] = static_cast<int>(i);
  for (std::size_t i = 0; i < _bgmClips.size(); ++i) _bgmIndexes[_bgmClips[i]->Name()] = static_cast<int>(i);
  _seRequestQueue.reserve(QUEUE_ROOM);
  _seComposeQueue.reserve(QUEUE_ROOM);
}

void SimpleSoundManager::ManagedUpdate() {
  // A duplicate leaves Awake before its sources are made, so it has nothing to update.
  if (!_bgmSource) return;
  const bool mute = _volume.Mute();
  _bgmSource->SetMute(mute);
  for (auto* source : _seSources) source->SetMute(mute);
  _bgmSource->SetVolume(_volume.BgmVolume());
  for (auto* source : _seSources) source->SetVolume(_volume.SeVolume());
  if (!_seRequestQueue.empty()) {
    // Both entries are copied out before the erase. The request is used up here even if PlaySeImpl
    // then finds no idle source.
    const int index = _seRequestQueue.front();
    const ComposeData data = _seComposeQueue.front();
    _seRequestQueue.erase(_seRequestQueue.begin());
    _seComposeQueue.erase(_seComposeQueue.begin());
    PlaySeImpl(index, data);
  }
}

void SimpleSoundManager::PlaySe(int index, float pitch) {
  // While index 3 waits at pitch 1.0, a call for 3 at 1.5 is dropped and the first pitch stands.
  // The index is not range-checked until PlaySeImpl, which ignores a bad one.
  if (std::find(_seRequestQueue.begin(), _seRequestQueue.end(), index) != _seRequestQueue.end()) return;
  _seRequestQueue.push_back(index);
  _seComposeQueue.push_back(ComposeData{pitch});
}

void SimpleSoundManager::PlaySe(const std::string& name, float pitch) { PlaySe(GetSeIndex(name), pitch); }

int SimpleSoundManager::GetSeIndex(const std::string& name) const { return IndexOf(_seIndexes, name, "sound effect"); }

int SimpleSoundManager::GetBgmIndex(const std::string& name) const { return IndexOf(_bgmIndexes, name, "music"); }

void SimpleSoundManager::PlaySeImpl(int index, ComposeData data) {
  if (index < 0 || index >= static_cast<int>(_seClips.size())) return;
  for (auto* source : _seSources) {
    if (source->IsPlaying()) continue;
    source->SetClip(_seClips[index]);
    source->SetPitch(data.pitch);
    source->Play();
    return;
  }
  // Every channel is busy: the request is dropped.
}

void SimpleSoundManager::PlayBgm(int index) {
  if (!_bgmSource || index < 0 || index >= static_cast<int>(_bgmClips.size())) return;
  if (_bgmSource->Clip() == _bgmClips[index]) return;  // the track goes on
  _bgmSource->Stop();
  _bgmSource->SetClip(_bgmClips[index]);
  _bgmSource->Play();
}

void SimpleSoundManager::PlayBgm(const std::string& name) { PlayBgm(GetBgmIndex(name)); }

void SimpleSoundManager::StopBgm() {
  if (!_bgmSource) return;
  _bgmSource->Stop();
  // PlayBgm returns early when the source already holds the wanted clip, so without this the same
  // track could not be started again after a stop.
  _bgmSource->SetClip(nullptr);
}

void SimpleSoundManager::StopSe() {
  // Waiting requests must go too, or the next ManagedUpdate would start one of them after the
  // stop.
  ClearAllSeRequest();
  for (auto* source : _seSources) {
    if (!source) continue;
    source->Stop();
    source->SetClip(nullptr);
  }
}

void SimpleSoundManager::ClearAllSeRequest() {
  _seRequestQueue.clear();
  _seComposeQueue.clear();
}

}  // namespace snowlark
