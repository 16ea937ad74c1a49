// A file built as with DUMMY defined, for DebugLogTest.
#define DUMMY
#include "game/debug/Debug.h"

namespace snowlark::testing {

int CallsInDummyBuild(int& evaluations) {
  auto evaluate = [&] { return ++evaluations; };
  DEBUG_LOG("score ", evaluate());
  DEBUG_LOG_WARNING(evaluate());
  DEBUG_LOG_ERROR("lost ", evaluate());
  DEBUG_ASSERT(evaluate() > 0, "counted");
  DEBUG_DRAW_LINE(evaluate());
  return evaluations;
}

}  // namespace snowlark::testing
