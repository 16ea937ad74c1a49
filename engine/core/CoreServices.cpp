/*
 * Keeps the per-thread pointer to the running engine's services, set on construction and cleared
 * on destruction.
 */
#include "engine/core/CoreServices.h"

#include <cassert>

namespace engine {

CoreServices& CoreServices::Current() {
  // Asserts vanish in NDEBUG builds, so callers unsure of an engine ask HasCurrent first.
  assert(s_running && "no engine is running");
  return *s_running;
}

bool CoreServices::HasCurrent() { return s_running != nullptr; }

CoreServices::CoreServices(Clock& clock) : _clock(&clock) {
  assert(!s_running && "only one engine may run at a time");
  s_running = this;
}

CoreServices::~CoreServices() { s_running = nullptr; }

void CoreServices::MakeCurrent() { s_running = this; }

}  // namespace engine
