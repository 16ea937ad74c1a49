// The UI toolkit's per-frame work on a busy screen: the game's panels with their buttons plus a
// full debug overlay of labels. Reports time per build or raycast and heap allocations each.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/app/MemoryStats.h"
#include "engine/platform/headless/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObject.h"
#include "engine/ui/UiSystem.h"

namespace {

using engine::Vector2;
namespace ui = engine::ui;

constexpr int PANELS = 5;
constexpr int BUTTONS_PER_PANEL = 8;
constexpr int DEBUG_LABELS = 256;

// Both anchors sit on the parent's (0, 0) corner, so the offsets are plain distances from it and
// the size does not follow the parent's. Button 2 of a panel, made with y = 380 and h = 120, spans
// 380 to 500.
ui::RectTransform* Box(engine::Transform& parent, float x, float y, float w, float h) {
  ui::RectTransform* rect = ui::CreateUiObject("Box", &parent);
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({0, 0});
  rect->SetOffsetMin({x, y});
  rect->SetOffsetMax({x + w, y + h});
  return rect;
}

// Built anew by each benchmark function, outside its timed loop. The constructor attaches 5 panel
// images, 40 button images with 40 labels, the slider's image and 256 debug labels, 342 graphics
// in all.
struct BusyUi {
  engine::testing::Harness h{[] {
    engine::testing::HarnessOptions o;
    o.width = 1080;
    o.height = 2340;
    return o;
  }()};
  ui::Slider* slider = nullptr;

  BusyUi() {
    h.Boot({});
    auto* game = engine::SceneObject::Create("Game")->AddComponent<ui::Canvas>();
    // Every panel is stretched over the same canvas with its buttons at the same offsets, so the
    // panels overlap instead of sharing out the screen.
    for (int p = 0; p < PANELS; ++p) {
      ui::RectTransform* panel = ui::CreateUiObject("Panel", &game->GetTransform());
      panel->Stretch();
      panel->GetSceneObject().AddComponent<ui::Image>();
      for (int b = 0; b < BUTTONS_PER_PANEL; ++b) {
        ui::RectTransform* button = Box(panel->GetTransform(), 50, 100.0f + 140.0f * b, 500, 120);
        button->GetSceneObject().AddComponent<ui::Image>();
        button->GetSceneObject().AddComponent<ui::Button>();
        ui::RectTransform* label = ui::CreateUiObject("Label", &button->GetTransform());
        label->Stretch();
        label->GetSceneObject().AddComponent<ui::Text>()->SetText("BUTTON");
      }
    }
    ui::RectTransform* track = Box(game->GetTransform(), 50, 1250, 500, 40);
    track->GetSceneObject().AddComponent<ui::Image>();
    slider = track->GetSceneObject().AddComponent<ui::Slider>();
    slider->OnValueChanged().AddListener([](float) {});

    auto* debug = engine::SceneObject::Create("Debug")->AddComponent<ui::Canvas>();
    debug->SetSortOrder(1000);
    debug->SetIgnoresRaycasts(true);
    for (int i = 0; i < DEBUG_LABELS; ++i) {
      // Rows repeat after 50 labels, so the 256 labels overlap five or six deep within a height of
      // 1200.
      ui::RectTransform* label = Box(debug->GetTransform(), 0, static_cast<float>(i % 50) * 24, 300, 24);
      label->GetSceneObject().AddComponent<ui::Text>()->SetText("FPS 60.0 CPU 1.23ms");
    }
    h.Step(2);
  }
};

// Call it after the timed loop, when the iteration count is final, with a count taken after all
// setup: 500 allocations over 1000 iterations report 0.5.
void ReportAllocations(benchmark::State& state, uint64_t before) {
  state.counters["allocs_per_iteration"] =
      benchmark::Counter(static_cast<double>(engine::memory::OurAllocationCount() - before) / static_cast<double>(state.iterations()));
}

void BM_UiBuildDrawList(benchmark::State& state) {
  BusyUi world;
  auto& system = world.h.GetEngine().Ui();
  // An untimed first build keeps one-off buffer growth out of the allocation count.
  system.BuildDrawList();
  uint64_t before = engine::memory::OurAllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(system.BuildDrawList().Items().size());
  ReportAllocations(state, before);
  state.counters["items"] = static_cast<double>(system.BuildDrawList().Items().size());
}
BENCHMARK(BM_UiBuildDrawList)->Unit(benchmark::kMicrosecond);

void BM_UiRaycastAll(benchmark::State& state) {
  BusyUi world;
  std::vector<ui::RaycastResult> hits;
  // Reserved before counting and reused, so growing to 64 hits costs no allocation in the loop.
  hits.reserve(64);
  uint64_t before = engine::memory::OurAllocationCount();
  for (auto _ : state) {
    ui::EventSystem::Current().RaycastAll({300, 400}, hits);
    benchmark::DoNotOptimize(hits.data());
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_UiRaycastAll)->Unit(benchmark::kMicrosecond);

// A whole engine frame while the pointer drags the slider (raycast-free drag path).
void BM_UiFrameWhileDragging(benchmark::State& state) {
  BusyUi world;
  // Canvas units to screen pixels, about 1.754. The track spans x 50 to 550 and y 1250 to 1290, so
  // y = 1270 presses its middle.
  const float k = 2340.0f / 1334.0f;
  world.h.PointerDown({100 * k, 1270 * k});
  world.h.Step();
  float x = 100;
  uint64_t before = engine::memory::OurAllocationCount();
  for (auto _ : state) {
    // Sweeps from 60 to 540 and jumps back, staying on the track and moving the pointer every
    // frame.
    x = x >= 540 ? 60 : x + 1;
    world.h.PointerMove({x * k, 1270 * k});
    world.h.Step();
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_UiFrameWhileDragging)->Unit(benchmark::kMicrosecond);

}  // namespace
