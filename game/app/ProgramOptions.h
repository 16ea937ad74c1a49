// The program's command-line flags.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace snowlark {

struct ScreenshotRequest {
  int64_t frame = 0;
  std::string file;
};

struct ProgramOptions {
  // Past these a flag's value is a typing slip, not a plan (a million runs is weeks of play).
  static constexpr int MAX_RUNS = 10'000'000;
  static constexpr double MIN_FIXED_DELTA = 1e-4;  // 10,000 frames a game second
  static constexpr double MAX_FIXED_DELTA = 1.0;
  static constexpr double MIN_DPI = 60;  // wider than any screen made, narrower than a slip
  static constexpr double MAX_DPI = 1000;

  bool help = false;
  bool headless = false;
  bool autoplay = false;
  bool offscreen = false;
  std::vector<ScreenshotRequest> screenshots;
  std::string reportFile;
  std::string targetsFile;  // kept up to date with where the buttons on screen are
  int runs = 1;  // with autoplay: runs to play, 1..MAX_RUNS
  int64_t frames = -1;  // -1: until the app quits
  std::optional<uint64_t> seed;
  double fixedDelta = 1.0 / 60.0;
  std::string dataDir;  // empty: the platform's own folder
  int width = 750;
  int height = 1334;
  std::optional<engine::Rect> safeArea;
  std::optional<float> dpi;  // empty: the backend's own
  std::string language;  // empty: the system's
  std::string platform;  // "desktop" or "android"; empty: where it runs
  std::string ads = "fill";  // how the stand-in ads network answers: fill, nofill, slow or never
  std::string replayFile;    // --replay: a replay to play (headless) or watch
  bool verify = false;       // --verify: the replay must come to exactly what it records
  bool checkReplays = false;  // --check-replays: every run's replay is read back and verified
  // The online leaderboard's address; unset: the build's setting (often none), "" for none.
  std::optional<std::string> leaderboard;
};

struct ParseResult {
  ProgramOptions options;
  std::string error;  // empty when the flags were understood
};

ParseResult ParseProgramOptions(const std::vector<std::string>& args);
std::string ProgramUsage();

}  // namespace snowlark
