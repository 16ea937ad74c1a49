/*
 * Marks a task active before OnStart, so a Kill made there holds, and inactive after OnStop.
 */
#include "game/services/TaskObject.h"

namespace snowlark {

void TaskObject::Init(bool pool) {
  _isActive = true;
  _isPool = pool;
  OnStart();
}

void TaskObject::Kill() {
  OnStop();
  _isActive = false;
}

}  // namespace snowlark
