// The game's tuning constants. Lengths in world units (depth is z, the runner stays at 0 and
// the track moves toward -z); times in seconds.
#pragma once

namespace snowlark {

struct Define {
  static constexpr int GroundNum = 30;            // ground rows laid at the start of a run
  static constexpr float GroundSize = 1.0f;       // length of one row along z
  static constexpr float GroundNearDepth = -5.0f; // rows and obstacles at or below this wrap / go
  static constexpr float GroundFarDepth = 24.0f;  // depth of new obstacles
  static constexpr int SpawnRangeMin = 3;         // smallest distance between obstacles
  static constexpr int SpawnRangeMax = 6;         // exclusive: distances are 3, 4 or 5
  static constexpr float ScrollSpeedMin = 2.0f;   // speed at the start of a run
  static constexpr float ScrollSpeedMax = 15.0f;
  static constexpr float ScrollSpeedUp = 0.1f;    // added per spawned obstacle
  static constexpr float SwapDuration = 0.25f;    // one lane change at time scale 1
  static constexpr float SwapSpeedRatio = 0.5f;
  static constexpr float SwapSpeedMin = 1.0f;
  static constexpr float SwapSpeedMax = 1.5f;
  static constexpr float AnimSpeedRatio = 0.2f;
  static constexpr float AnimSpeedMin = 1.0f;
  static constexpr float AnimSpeedMax = 2.0f;
  static constexpr float FadeTime = 0.5f;         // fade out before and fade in after a scene change
  // The game advances in steps of exactly this long, however fast the display draws: a run is
  // then the same run on every device, and a replay plays it again to the last bit.
  static constexpr double StepSeconds = 1.0 / 60.0;
};

}  // namespace snowlark
