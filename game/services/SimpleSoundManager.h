// Plays one looping music track and short effects on 16 channels. Effect requests are queued,
// equal waiting requests merge, and at most one starts per frame. The volume record is applied
// to every channel once per frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/app/SingletonBehaviour.h"
#include "game/services/SimpleSoundVolume.h"

namespace engine::audio {
class AudioSource;
}  // namespace engine::audio

namespace snowlark {

class SimpleSoundManager : public SingletonBehaviour<SimpleSoundManager> {
 public:
  static constexpr int NUM_CHANNEL = 16;

  struct ComposeData {
    float pitch = 1.0f;
  };

  SimpleSoundVolume& Volume() { return _volume; }
  void ManagedUpdate();
  void PlaySe(int index, float pitch);
  void PlaySe(const std::string& name, float pitch);
  int GetSeIndex(const std::string& name) const;
  int GetBgmIndex(const std::string& name) const;
  void PlayBgm(int index);
  void PlayBgm(const std::string& name);
  void StopBgm();
  void StopSe();
  void ClearAllSeRequest();

  std::size_t SeClipCount() const { return _seClips.size(); }
  std::size_t BgmClipCount() const { return _bgmClips.size(); }
  engine::audio::AudioSource* BgmSource() const { return _bgmSource; }
  engine::audio::AudioSource* SeSource(int i) const { return _seSources[i]; }

 protected:
  void Awake() override;

 private:
  void PlaySeImpl(int index, ComposeData data);

  SimpleSoundVolume _volume;
  std::vector<engine::audio::AudioClipPtr> _seClips;
  std::vector<engine::audio::AudioClipPtr> _bgmClips;
  std::unordered_map<std::string, int> _seIndexes;
  std::unordered_map<std::string, int> _bgmIndexes;
  engine::audio::AudioSource* _bgmSource = nullptr;
  engine::audio::AudioSource* _seSources[NUM_CHANNEL] = {};
  // First in, first out. Waiting requests merge, so the queues stay short; their room is
  // reserved up front so a request allocates nothing.
  std::vector<int> _seRequestQueue;
  std::vector<ComposeData> _seComposeQueue;
};

}  // namespace snowlark
