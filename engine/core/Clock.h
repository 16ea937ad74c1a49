// The engine's timing. Game code reads it through the static Time facade.
//
// Two clocks run side by side. A step is one advance of the game: its time (DeltaTime, the time
// since start, FrameCount) moves in steps, which the game's engine makes a fixed 1/60 s. A shown
// frame is one picture on screen: it runs as many steps as real time asks (none, one or a few)
// and draws once; ShownFrameDelta and ShownFrames count those.
#pragma once

#include <cstdint>

namespace engine {

class Clock {
 public:
  // Called once per step with the step's length in seconds.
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
  // Steps so far.
  uint64_t FrameCount() const { return _frameCount; }
  // Called once per shown frame, before its steps, with the real seconds since the last one.
  void BeginShownFrame(double realDelta) {
    _shownFrameDelta = realDelta;
    ++_shownFrames;
  }
  double ShownFrameDelta() const { return _shownFrameDelta; }
  uint64_t ShownFrames() const { return _shownFrames; }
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
  double _shownFrameDelta = 0;
  uint64_t _shownFrames = 0;
  int _targetFrameRate = -1;  // -1: as fast as the platform presents
  int _vSyncCount = 0;
};

}  // namespace engine
