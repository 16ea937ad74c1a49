#include "game/debug/DebugManager.h"

#include <algorithm>

#include "engine/app/MemoryStats.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "game/debug/CompositeFormat.h"
#include "game/debug/DebugMacro.h"
#include "game/services/ScreenMonitor.h"

namespace snowlark {

namespace {
constexpr float FPS_INTERVAL = 0.5f;  // seconds of scaled time between two frame-rate figures
constexpr int BAR_COLUMNS = 6;  // the memory bars' length, in character cells
constexpr int OVERLAY_LINES = 5;
constexpr int OVERLAY_PADDING = 6;  // inside the background; the same as the scene data's
constexpr float OVERLAY_MARGIN = 8;  // from the screen's edge, as the scene data places it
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
  UpdateFpsMonitor();
  UpdateCpuMonitor();
  UpdateMemoryMonitor();
  DrawOverlay();
#endif
}

void DebugManager::UpdateFpsMonitor() {
  // Pictures shown per real second. The game steps at a fixed rate, a shown frame running as
  // many steps as it needs, so the rate is counted once a shown frame and from its real length;
  // a frame that took no time has no rate and the last figure stays.
  const uint64_t shown = engine::Time::ShownFrames();
  const float delta = static_cast<float>(engine::Time::ShownFrameDelta());
  if (shown != _fpsCountedFrame && delta > 0) {
    _fpsCountedFrame = shown;
    _timeleft -= delta;
    _accum += 1.0f / delta;
    ++_frames;
    if (_timeleft < 0) {
      _fps = _accum / static_cast<float>(_frames);
      _timeleft = FPS_INTERVAL;
      _accum = 0;
      _frames = 0;
    }
  }
  _fpsLine.Set(FormatComposite(_fpsLine.text, sizeof _fpsLine.text, "FPS:{0:F1}", {_fps}));
}

void DebugManager::UpdateCpuMonitor() {
  const engine::FrameTimings& timings = engine::Engine::Current().Timings();
  _cpuUpdateMs = static_cast<float>(timings.updateSeconds * 1000.0);
  _cpuRenderMs = static_cast<float>(timings.renderSeconds * 1000.0);
  _cpuLine.Set(FormatComposite(_cpuLine.text, sizeof _cpuLine.text, "CPU:{0:F2}+{1:F2}ms", {_cpuUpdateMs, _cpuRenderMs}));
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
  _gcLine.Set(FormatComposite(_gcLine.text, sizeof _gcLine.text, "GC:{0:F1}", {_monoCollectDeltaTime}));
  _monoLine = PrepareMemoryLine("MONO:{0:f1}/{1:f1}MB", _monoUsedSize, _monoHeapSize);
  _heapLine = PrepareMemoryLine("HEAP:{0:f1}/{1:f1}MB", now.totalAllocatedBytes, now.totalReservedBytes);
}

void DebugManager::DrawOverlay() {
#ifdef DEBUG_MODE
  constexpr int W = DebugMacro::FontWidth;
  constexpr int H = DebugMacro::FontHeight;
  const engine::Color darkGrey{0.2f, 0.2f, 0.2f, 0.9f};
  const engine::Color lightGrey{0.8f, 0.8f, 0.8f, 1.0f};
  // The bars start one cell after the longer memory line; the background fits what is drawn.
  const int barColumn = std::max(_monoLine.length, _heapLine.length) + 1;
  const int columns = std::max({_fpsLine.length, _cpuLine.length, _gcLine.length, barColumn + BAR_COLUMNS});
  // Kept inside the visible screen, however long a figure grows.
  const float maxWidth = ScreenMonitor::VisibleSize().x - 2 * OVERLAY_MARGIN;
  const float width = std::min(static_cast<float>(columns * W + 2 * OVERLAY_PADDING), maxWidth);
  DEBUG_DRAW(DrawPlane(0, 0, width, static_cast<float>(OVERLAY_LINES * H + 2 * OVERLAY_PADDING), OVERLAY_BACKGROUND));
  const MemoryLine* lines[] = {&_fpsLine, &_cpuLine, &_gcLine, &_monoLine, &_heapLine};
  for (int i = 0; i < OVERLAY_LINES; ++i) DEBUG_DRAW(DrawLabelLine(0, i, TEXT_COLOR, lines[i]->Text()));
  for (int line = 3; line < 5; ++line) {
    const float x = static_cast<float>(OVERLAY_PADDING + barColumn * W);
    const float y = static_cast<float>(OVERLAY_PADDING + line * H + 6);
    const float barWidth = static_cast<float>(BAR_COLUMNS * W);
    const float barHeight = static_cast<float>(H - 12);
    DEBUG_DRAW(DrawPlane(x, y, barWidth, barHeight, darkGrey));
    DEBUG_DRAW(DrawPlane(x, y, barWidth * lines[line]->ratio, barHeight, lightGrey));
  }
#endif
}

}  // namespace snowlark
