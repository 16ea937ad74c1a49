// The debug overlay's owner: it holds the overlay canvas and three monitors, the frame rate, the
// last frame's CPU times and the memory in use, which in a DEBUG_MODE build draw themselves in
// the top-left corner every frame (F3, or a three-finger tap, shows and hides them). In other
// builds Init and ManagedUpdate do nothing and no overlay element is ever made.
//
// Memory, for a program without a garbage collector: the "GC" line is the time between the last
// two changes of our allocation count (the collection count's stand-in), "MONO" our heap's bytes
// in use and its peak, both read when that count has moved, and "HEAP" the process's resident
// and mapped memory, read every frame.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/app/SingletonBehaviour.h"

namespace snowlark {

class CUICanvas;

class DebugManager : public SingletonBehaviour<DebugManager> {
 public:
  // What the memory monitor reads; a test may put in its own.
  struct MemoryReadings {
    int32_t collectionCount = 0;
    int64_t heapUsedBytes = 0;
    int64_t heapSizeBytes = 0;
    int64_t totalAllocatedBytes = 0;
    int64_t totalReservedBytes = 0;
  };
  using MemoryReader = MemoryReadings (*)();
  static MemoryReadings ReadProcessMemory();

  // One of the overlay's text lines, "MONO:1.5/3.0MB", and for a memory line its bar's fill,
  // used / total in 0..1.
  struct MemoryLine {
    char text[48] = {};
    int length = 0;
    float ratio = 0;
    std::string_view Text() const { return {text, static_cast<std::size_t>(length)}; }
    void Set(std::string_view formatted) { length = static_cast<int>(formatted.size()); }
  };
  static MemoryLine PrepareMemoryLine(std::string_view format, int64_t usedBytes, int64_t totalBytes);

  void Init();
  void ManagedUpdate();
  CUICanvas* GetCUICanvas() const { return _cuiCanvas.Get(); }

  void UpdateFpsMonitor();
  void UpdateCpuMonitor();
  void UpdateMemoryMonitor();

  bool IsOverlayShown() const { return _overlayShown; }
  void SetMemoryReader(MemoryReader reader) { _readMemory = reader; }
  float Fps() const { return _fps; }
  float CpuUpdateMs() const { return _cpuUpdateMs; }
  float CpuRenderMs() const { return _cpuRenderMs; }
  float MonoCollectDeltaTime() const { return _monoCollectDeltaTime; }
  int64_t MonoUsedSize() const { return _monoUsedSize; }
  int64_t MonoHeapSize() const { return _monoHeapSize; }
  const MemoryLine& FpsLine() const { return _fpsLine; }
  const MemoryLine& GcLine() const { return _gcLine; }
  const MemoryLine& MonoLine() const { return _monoLine; }
  const MemoryLine& HeapLine() const { return _heapLine; }

  // Set in the scene data.
  engine::Ref<CUICanvas> _cuiCanvas;

 protected:
  void Awake() override;

 private:
  // Draws the lines the monitors prepared: a translucent background, the texts and the bars.
  void DrawOverlay();

  float _fps = 0;
  float _accum = 0;
  float _timeleft = 0;
  int32_t _frames = 0;
  uint64_t _fpsCountedFrame = 0;  // the shown frame last counted
  int32_t _monoGCCount = 0;
  int64_t _monoUsedSize = 0;
  int64_t _monoHeapSize = 0;
  float _monoCollectDeltaTime = 0;
  float _monoCollectLastTime = 0;

  float _cpuUpdateMs = 0;
  float _cpuRenderMs = 0;
  MemoryLine _fpsLine, _cpuLine, _gcLine, _monoLine, _heapLine;
  MemoryReader _readMemory = &ReadProcessMemory;
  bool _overlayShown = true;
};

}  // namespace snowlark
