// The UI toolkit's per-engine state: the enabled canvases, the event system (a frame step at the
// UI events stage) and the draw list the renderer reads. The engine owns one (Engine::Ui()).
#pragma once

#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class Engine;
}

namespace engine::ui {

class UiSystem {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  CanvasRegistry& Canvases() { return _canvases; }
  EventSystem& Events() { return _events; }
  // Rebuilds the engine's draw list from the canvases as they are now and returns it.
  const DrawList& BuildDrawList();

 private:
  Engine& _engine;
  CanvasRegistry _canvases;
  EventSystem _events;
  DrawList _drawList;
};

}  // namespace engine::ui
