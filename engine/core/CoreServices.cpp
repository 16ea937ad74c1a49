#include "engine/core/CoreServices.h"

#include <cassert>

namespace engine {

namespace {
CoreServices* s_current = nullptr;
}  // namespace

CoreServices& CoreServices::Current() {
  assert(s_current && "no engine is running");
  return *s_current;
}

bool CoreServices::HasCurrent() { return s_current != nullptr; }

CoreServices::CoreServices() {
  assert(!s_current && "only one engine may run at a time");
  s_current = this;
}

CoreServices::~CoreServices() { s_current = nullptr; }

void CoreServices::MakeCurrent() { s_current = this; }

}  // namespace engine
