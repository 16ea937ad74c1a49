// What the last frame cost the CPU, for the debug overlay: the update (input, scenes, physics,
// UI events, components, routines, tweens) and the render (building and submitting the draw,
// and the swap, which on a window synced to the display includes that wait; the pacer's sleep
// is not counted). The engine measures the update; the
// backend that draws adds its own work to the render. Measured only while enabled, so a build
// that never looks pays nothing.
#pragma once

#include <chrono>

namespace engine {

struct FrameTimings {
  using Clock = std::chrono::steady_clock;

  bool enabled = false;
  double updateSeconds = 0;
  double renderSeconds = 0;

  static Clock::time_point Now() { return Clock::now(); }
  static double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }
};

}  // namespace engine
