// The UI toolkit's per-engine state: the enabled canvases, the event system (a frame step at the
// UI events stage) and the draw list the renderer reads. The engine owns one (Engine::Ui()).
#pragma once

#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutCheck.h"

namespace engine {
class Engine;
}

namespace engine::ui {

class TextMeasure;

class UiSystem {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  CanvasRegistry& Canvases() { return _canvases; }
  EventSystem& Events() { return _events; }
  // Rebuilds the engine's draw list from the canvases as they are now and returns it. With the
  // layout check on, the list is checked too and its findings added to LayoutFindings().
  const DrawList& BuildDrawList();

  // What measures texts (the renderer's font), or null: texts then keep their sizes. Not owned.
  TextMeasure* GetTextMeasure() const { return _textMeasure; }
  void SetTextMeasure(TextMeasure* measure) { _textMeasure = measure; }

  // The layout check over every draw list built (off unless switched on: a program that wants
  // to know, not every test).
  LayoutCheck& Layout() { return _layout; }
  bool LayoutCheckEnabled() const { return _layoutCheckEnabled; }
  void SetLayoutCheckEnabled(bool enabled) { _layoutCheckEnabled = enabled; }
  // Findings of every check since the engine started.
  long LayoutFindings() const { return _layoutFindings; }

 private:
  Engine& _engine;
  CanvasRegistry _canvases;
  EventSystem _events;
  DrawList _drawList;
  TextMeasure* _textMeasure = nullptr;
  LayoutCheck _layout;
  bool _layoutCheckEnabled = false;
  long _layoutFindings = 0;
};

}  // namespace engine::ui
