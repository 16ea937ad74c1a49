/*
 * Registers the event system as a frame step on construction and removes it on destruction,
 * because the engine is given a pointer to that member.
 */
#include "engine/ui/UiSystem.h"

#include "engine/runtime/Engine.h"

namespace engine::ui {

UiSystem::UiSystem(Engine& engine) : _engine(engine), _events(_canvases) {
  _engine.AddFrameStep(FrameStage::UiEvents, &_events);
}

UiSystem::~UiSystem() { _engine.RemoveFrameStep(FrameStage::UiEvents, &_events); }

const DrawList& UiSystem::BuildDrawList() {
  _drawList.Build(_canvases);
  return _drawList;
}

}  // namespace engine::ui
