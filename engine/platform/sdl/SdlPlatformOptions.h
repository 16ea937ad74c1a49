// How the desktop backend starts: window, mode, and the figures a tester may override.
#pragma once

#include <optional>
#include <string>

#include "engine/app/Platform.h"
#include "engine/core/Math.h"

namespace engine::sdl {

struct SdlPlatformOptions {
  std::string title = "Snowlark";
  // The window's size in points (on a HiDPI screen the drawable has more pixels); in offscreen
  // mode, the frame's size in pixels. Portrait by default; a window taller than the display's
  // usable area is shrunk to fit, keeping its shape.
  int width = 450;
  int height = 800;
  bool resizable = true;
  // SDL's offscreen video driver: no display needed, frames go to an EGL surface only, for
  // screenshots on machines without a screen (CI). URLs are logged instead of opened.
  bool offscreen = false;
  // Multisampling of the window's frame (0: none). Falls back to none if the driver refuses it.
  int multisamples = 4;

  RuntimePlatform runtime = RuntimePlatform::Desktop;
  // Empty: the system's preferred language.
  std::optional<SystemLanguage> language;
  // Pixels, origin bottom-left. Empty: the whole screen, following the window's size.
  std::optional<Rect> safeArea;
  // The screen's density in dots per inch. Empty: the display's own, or 160 per window point
  // when the display does not say (an offscreen frame has no display).
  std::optional<float> dpi;
  // Empty: SDL's per-user folder, PREF_ORGANISATION/PREF_APP.
  std::string dataPath;
  std::string assetsPath = "assets";
  // Every frame advances the clock by this many seconds instead of the real time between frames
  // (repeatable runs and screenshots). Offscreen runs use 1/60 when it is not given, and are not
  // paced: nobody watches them, so they run as fast as they can.
  std::optional<double> fixedDelta;
  // The renderer's warm-up begins once the game's clock has run this long (see
  // gl::RendererSettings::warmUpAfterSeconds): the program knows how its first scene opens.
  double warmUpAfterSeconds = 0.0;
};

inline constexpr const char* PREF_ORGANISATION = "quillmoth";
inline constexpr const char* PREF_APP = "snowlark";

}  // namespace engine::sdl
