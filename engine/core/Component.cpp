/*
 * Holds the parts of a component that need the running engine or its scene object, passing state
 * changes and routines on to them.
 */
#include "engine/core/Component.h"

#include "engine/core/CoreServices.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneObject.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  // Stored before the report, so the engine's handler already sees the new state.
  _enabled = enabled;
  CoreServices::Current().OnComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
  return _enabled && !_destroyPending && _object->ActiveInHierarchy();
}

void Component::StartRoutine(Routine routine) { CoreServices::Current().Routines().Start(*this, std::move(routine)); }

void Component::StopAllRoutines() { ++_routineGeneration; }

void Component::Update() {}

}  // namespace engine
