// The live volume settings every sound channel follows, applied once per frame.
#pragma once

#include <atomic>

namespace snowlark {

class SimpleSoundVolume {
 public:
  // Written by the ads network's callbacks on their own thread while an advert covers the game.
  bool Mute() const { return _mute.load(std::memory_order_relaxed); }
  void SetMute(bool mute) { _mute.store(mute, std::memory_order_relaxed); }
  float BgmVolume() const { return _bgmVolume; }
  void SetBgmVolume(float volume) { _bgmVolume = volume; }
  float SeVolume() const { return _seVolume; }
  void SetSeVolume(float volume) { _seVolume = volume; }

  void Reset() {
    SetMute(false);
    _bgmVolume = 1.0f;
    _seVolume = 1.0f;
  }

 private:
  std::atomic<bool> _mute{false};
  float _bgmVolume = 1.0f;
  float _seVolume = 1.0f;
};

}  // namespace snowlark
