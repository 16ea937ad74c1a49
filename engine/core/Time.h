// Static access to the running engine's clock.
#pragma once

#include <cstdint>

#include "engine/core/Clock.h"
#include "engine/core/CoreServices.h"

namespace engine {

struct Time {
  // Seconds of game time this frame: real frame time multiplied by the time scale.
  static float DeltaTime() { return CoreServices::CurrentClock().DeltaTime(); }
  static float UnscaledDeltaTime() { return CoreServices::CurrentClock().UnscaledDeltaTime(); }
  static float TimeScale();
  static void SetTimeScale(float scale);
  // Game seconds since start (scaled).
  static double TimeSinceStart();
  // Real seconds since the process started, as the platform's clock tells.
  static double RealtimeSinceStartup();
  // Steps since start (the game steps at a fixed rate; see Clock).
  static uint64_t FrameCount();
  // Real seconds between the last two frames shown on screen, and how many have been shown: a
  // frame rate is these, not the steps.
  static double ShownFrameDelta() { return CoreServices::CurrentClock().ShownFrameDelta(); }
  static uint64_t ShownFrames() { return CoreServices::CurrentClock().ShownFrames(); }
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  static int VSyncCount();
  static void SetVSyncCount(int count);
};

}  // namespace engine
