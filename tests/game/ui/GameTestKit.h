// Running the game's scenes in tests: a harness whose assets folder holds short test clips (so
// the sounds the views play can be counted), the screen position of UI parts, and taps on them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Lifetime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/headless/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/services/SoundIds.h"

namespace gametest {

// A folder made once per test run with one-second tones for every sound effect and music id,
// named so that their name order is the id order.
const std::string& TestAssetsDir();

// Harness options for the game: the design screen, fixed 1/60 s frames, the test clips.
engine::testing::HarnessOptions GameOptions();

// How many effect channels are playing `id`'s clip now. A clip lasts one second, so this counts
// the plays of the last second.
int PlayingSe(snowlark::SeId id);

// The centre of a UI part on screen, in pixels.
engine::Vector2 ScreenCenter(const engine::Component& part);
// A point at `fraction` of the part's width from its left edge, at its middle height.
engine::Vector2 ScreenPointAcross(const engine::Component& part, float fraction);

// A finger down on the part for one frame and up for one frame.
inline void TapOn(engine::testing::Harness& h, const engine::Component& part) { h.Tap(ScreenCenter(part)); }

template <class T>
T* Find() {
  return engine::FindFirstObjectByType<T>();
}

}  // namespace gametest
