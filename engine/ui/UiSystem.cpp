#include "engine/ui/UiSystem.h"

#include "engine/app/Application.h"
#include "engine/runtime/Engine.h"

namespace engine::ui {

UiSystem::UiSystem(Engine& engine) : _engine(engine), _events(_canvases) {
  _engine.AddFrameStep(FrameStage::UiEvents, &_events);
}

UiSystem::~UiSystem() { _engine.RemoveFrameStep(FrameStage::UiEvents, &_events); }

const DrawList& UiSystem::BuildDrawList() {
  _drawList.Build(_canvases, _textMeasure);
  if (_layoutCheckEnabled) {
    const Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    _layoutFindings += static_cast<long>(_layout.Check(_drawList, screen, Screen::SafeArea(), _textMeasure));
  }
  return _drawList;
}

}  // namespace engine::ui
