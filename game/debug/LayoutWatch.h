// The layout check the program runs on every frame it draws: texts and buttons inside the safe
// area, no two of them over each other, nothing over the runner. Findings are counted over the
// whole session for the report (layout_overflows), so any screen shape can be tried from the
// command line with --size and --safe-area.
#pragma once

namespace engine {
class Engine;
}

namespace snowlark {

// Switches the check on for the game's own canvases (the ads and debug overlays above them lay
// themselves out).
void WatchLayout(engine::Engine& engine);
// What the check found since the engine started, summed over the frames drawn.
long LayoutOverflows(engine::Engine& engine);

}  // namespace snowlark
