// The program's command-line flags.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace snowlark {

struct ScreenshotRequest {
  int frame = 0;
  std::string file;
};

struct ProgramOptions {
  bool help = false;
  bool headless = false;
  bool autoplay = false;
  bool offscreen = false;
  std::vector<ScreenshotRequest> screenshots;
  std::string reportFile;
  int runs = 1;  // with autoplay: runs to play
  int frames = -1;  // -1: until the app quits
  std::optional<uint64_t> seed;
  double fixedDelta = 1.0 / 60.0;
  std::string dataDir;  // empty: the platform's own folder
  int width = 750;
  int height = 1334;
  std::optional<engine::Rect> safeArea;
  std::string language;  // empty: the system's
  std::string platform;  // "desktop" or "android"; empty: where it runs
  std::string ads = "fill";  // how the stand-in ads network answers: fill, nofill, slow or never
};

struct ParseResult {
  ProgramOptions options;
  std::string error;  // empty when the flags were understood
};

ParseResult ParseProgramOptions(const std::vector<std::string>& args);
std::string ProgramUsage();

}  // namespace snowlark
