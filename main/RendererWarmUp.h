// When the renderer's warm-up may begin, for the program's backends that draw.
#pragma once

namespace snowlark {

// The logo opens out of black over half a second and then stands still until the title: the
// renderer's warm-up (each shader and state drawn once, a few a frame) waits for that, so that
// the frames in which the driver compiles fall where nothing on screen moves.
inline constexpr double RENDERER_WARM_UP_AFTER_SECONDS = 0.55;

}  // namespace snowlark
