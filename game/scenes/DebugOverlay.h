// The debug overlay of the service scene: the debug manager, its canvas above every other one
// (adverts and dialogs included), and the templates of the canvas's planes and labels.
#pragma once

#include "engine/core/Template.h"

namespace snowlark::scenes {

// The canvas order of the overlay: the highest there is.
inline constexpr int DEBUG_CANVAS_ORDER = 32767;

void BuildDebugOverlay();
// A plane element: a plain image with its CUIPlane, placed from its top-left corner.
engine::Template DebugPlaneTemplate();
// A label element: one line of text in the game's font with its CUILabel.
engine::Template DebugLabelTemplate();

}  // namespace snowlark::scenes
