// Static access to the application: quitting, where it runs, its language and version, its
// private data folder and the browser.
#pragma once

#include <string>

#include "engine/app/Platform.h"

namespace engine {

struct Application {
  // Asks the main loop to end after the current frame.
  static void Quit();
  static bool IsQuitRequested();
  static RuntimePlatform Platform();
  static SystemLanguage Language();
  static std::string Version();
  // The app's own writable folder for user data (no trailing slash).
  static std::string PersistentDataPath();
  static void OpenURL(const std::string& url);
  // Offers a link to share (the share sheet where there is one, else the clipboard).
  static ShareResult Share(const std::string& text);
  // Read-only game assets; resource folders such as "Audio/SE" are below it.
  static std::string AssetsPath();
};

// Static access to the screen in pixels.
struct Screen {
  static int Width();
  static int Height();
  // The part of the screen not covered by notches and rounded corners; origin bottom-left.
  static Rect SafeArea();
  static float Dpi();
  // Pixels for one density-independent pixel (see ScreenMetrics).
  static float PixelsPerDp();
};

}  // namespace engine
