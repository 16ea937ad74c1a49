#include "game/debug/DebugManager.h"

#include <algorithm>

#include "engine/app/MemoryStats.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/debug/CompositeFormat.h"
#include "game/debug/DebugMacro.h"
#include "game/services/ScreenMonitor.h"

namespace snowlark {

namespace {
constexpr float FPS_INTERVAL = 0.5f;  // seconds of scaled time between two frame-rate figures
constexpr int BAR_COLUMNS = 10;       // the memory bars' length, in character cells
constexpr int OVERLAY_COLUMNS = 30;
constexpr int OVERLAY_LINES = 5;
constexpr int OVERLAY_PADDING = 6;
constexpr engine::Color OVERLAY_BACKGROUND{0.0f, 0.0f, 0.0f, 0.55f};
constexpr engine::Color TEXT_COLOR{0.95f, 0.95f, 0.95f, 1.0f};
}  // namespace

DebugManager::MemoryReadings DebugManager::ReadProcessMemory() {
  const engine::memory::ProcessMemory process = engine::memory::ReadProcessMemory();
  MemoryReadings r;
  r.collectionCount = static_cast<int32_t>(engine::memory::OurAllocationCount());
  r.heapUsedBytes = engine::memory::BytesInUse();
  r.heapSizeBytes = engine::memory::PeakBytesInUse();
  r.totalAllocatedBytes = process.residentBytes;
  r.totalReservedBytes = process.mappedBytes;
  return r;
}

DebugManager::MemoryLine DebugManager::PrepareMemoryLine(std::string_view format, int64_t usedBytes, int64_t totalBytes) {
  const float used = static_cast<float>(usedBytes);
  const float total = static_cast<float>(totalBytes);
  constexpr float PER_KB = 1.0f / 1024.0f;
  MemoryLine line;
  const std::string_view text = FormatComposite(line.text, sizeof line.text, format, {used * PER_KB * PER_KB, total * PER_KB * PER_KB});
  line.length = static_cast<int>(text.size());
  line.ratio = total > 0 ? std::clamp(used / total, 0.0f, 1.0f) : 0.0f;
  return line;
}

void DebugManager::Awake() {
  if (DestroyIfDuplicate()) return;
  engine::DontDestroyOnLoad(&GetSceneObject());
}

void DebugManager::Init() {
#ifdef DEBUG_MODE
  engine::Engine::Current().Timings().enabled = true;
#endif
}

void DebugManager::ManagedUpdate() {
#ifdef DEBUG_MODE
  if (engine::Input::GetKeyDown(engine::KeyCode::F3)) _overlayShown = !_overlayShown;
  if (!_overlayShown) return;
  DrawBackground();
  UpdateFpsMonitor();
  UpdateCpuMonitor();
  UpdateMemoryMonitor();
#endif
}

void DebugManager::UpdateFpsMonitor() {
  const float delta = engine::Time::DeltaTime();
  // A frame that moved no time (the pause sets the time scale to 0) has no rate: the last figure stays.
  if (delta > 0) {
    _timeleft -= delta;
    _accum += engine::Time::TimeScale() / delta;
    ++_frames;
    if (_timeleft < 0) {
      _fps = _accum / static_cast<float>(_frames);
      _timeleft = FPS_INTERVAL;
      _accum = 0;
      _frames = 0;
    }
  }
  DEBUG_DRAW(DrawLabelLine(0, 0, TEXT_COLOR, "FPS:{0:F1}", _fps));
}

void DebugManager::UpdateCpuMonitor() {
  const engine::FrameTimings& timings = engine::Engine::Current().Timings();
  _cpuUpdateMs = static_cast<float>(timings.updateSeconds * 1000.0);
  _cpuRenderMs = static_cast<float>(timings.renderSeconds * 1000.0);
  DEBUG_DRAW(DrawLabelLine(0, 1, TEXT_COLOR, "CPU:{0:F2}+{1:F2}ms", _cpuUpdateMs, _cpuRenderMs));
}

void DebugManager::UpdateMemoryMonitor() {
  MemoryReadings now = _readMemory();
  if (now.collectionCount != _monoGCCount) {
    _monoCollectDeltaTime = static_cast<float>(engine::Time::RealtimeSinceStartup()) - _monoCollectLastTime;
    _monoCollectLastTime = static_cast<float>(engine::Time::RealtimeSinceStartup());
    _monoUsedSize = now.heapUsedBytes;
    _monoHeapSize = now.heapSizeBytes;
    _monoGCCount = now.collectionCount;
  }
  const engine::Vector2 visible = ScreenMonitor::VisibleSize();
  (void)visible;  // the overlay keeps to the top-left corner on every screen
  const engine::Color darkGrey{0.2f, 0.2f, 0.2f, 0.9f};
  const engine::Color lightGrey{0.8f, 0.8f, 0.8f, 1.0f};
  const std::string_view gc = FormatComposite(_gcLine.text, sizeof _gcLine.text, "GC:{0:F1}", {_monoCollectDeltaTime});
  _gcLine.length = static_cast<int>(gc.size());
  _monoLine = PrepareMemoryLine("MONO:{0:f1}/{1:f1}MB", _monoUsedSize, _monoHeapSize);
  _heapLine = PrepareMemoryLine("HEAP:{0:f1}/{1:f1}MB", now.totalAllocatedBytes, now.totalReservedBytes);
  DEBUG_DRAW(DrawLabelLine(0, 2, TEXT_COLOR, _gcLine.Text()));
  DEBUG_DRAW(DrawLabelLine(0, 3, TEXT_COLOR, _monoLine.Text()));
  DrawBar(3, _monoLine, darkGrey, lightGrey);
  DEBUG_DRAW(DrawLabelLine(0, 4, TEXT_COLOR, _heapLine.Text()));
  DrawBar(4, _heapLine, darkGrey, lightGrey);
}

void DebugManager::DrawBackground() {
  DEBUG_DRAW(DrawPlane(0, 0, static_cast<float>(OVERLAY_COLUMNS * 11 + 2 * OVERLAY_PADDING),
                       static_cast<float>(OVERLAY_LINES * 24 + 2 * OVERLAY_PADDING), OVERLAY_BACKGROUND));
}

void DebugManager::DrawBar(int line, const MemoryLine& text, engine::Color back, engine::Color fill) {
#ifdef DEBUG_MODE
  const float x = static_cast<float>(OVERLAY_PADDING + (text.length + 1) * DebugMacro::FontWidth);
  const float y = static_cast<float>(OVERLAY_PADDING + line * DebugMacro::FontHeight + 5);
  const float width = static_cast<float>(BAR_COLUMNS * DebugMacro::FontWidth);
  const float height = static_cast<float>(DebugMacro::FontHeight - 10);
  DEBUG_DRAW(DrawPlane(x, y, width, height, back));
  DEBUG_DRAW(DrawPlane(x, y, width * text.ratio, height, fill));
#else
  (void)line, (void)text, (void)back, (void)fill;
#endif
}

}  // namespace snowlark
