#include "game/debug/LayoutWatch.h"

#include "engine/runtime/Engine.h"
#include "engine/ui/UiSystem.h"

namespace snowlark {

namespace {
// The game's canvases sit below this order; adverts and the debug overlay above it.
constexpr int LAST_GAME_SORT_ORDER = 29999;
}  // namespace

void WatchLayout(engine::Engine& engine) {
  engine.Ui().SetLayoutCheckEnabled(true);
  engine.Ui().Layout().SetMaxSortOrder(LAST_GAME_SORT_ORDER);
}

long LayoutOverflows(engine::Engine& engine) { return engine.Ui().LayoutFindings(); }

}  // namespace snowlark
