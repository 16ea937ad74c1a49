// The engine's frame timing. Game code reads it through the static Time facade.
#pragma once

#include <cstdint>

namespace engine {

class Clock {
 public:
  // Called once per frame with the real seconds since the previous frame.
  void Advance(double unscaledDelta) {
    _unscaledDelta = static_cast<float>(unscaledDelta);
    _delta = static_cast<float>(unscaledDelta * _timeScale);
    _time += unscaledDelta * _timeScale;
    _unscaledTime += unscaledDelta;
    ++_frameCount;
  }

  float DeltaTime() const { return _delta; }
  float UnscaledDeltaTime() const { return _unscaledDelta; }
  double TimeSinceStart() const { return _time; }
  double UnscaledTimeSinceStart() const { return _unscaledTime; }
  float TimeScale() const { return _timeScale; }
  void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
  uint64_t FrameCount() const { return _frameCount; }
  int TargetFrameRate() const { return _targetFrameRate; }
  void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
  int VSyncCount() const { return _vSyncCount; }
  void SetVSyncCount(int count) { _vSyncCount = count < 0 ? 0 : count; }

 private:
  float _delta = 0;
  float _unscaledDelta = 0;
  double _time = 0;
  double _unscaledTime = 0;
  float _timeScale = 1;
  uint64_t _frameCount = 0;
  int _targetFrameRate = -1;  // -1: as fast as the platform presents
  int _vSyncCount = 0;
};

}  // namespace engine
