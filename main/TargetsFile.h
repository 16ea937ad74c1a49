// --targets FILE: keeps a file up to date with what a player could tap on screen (ScreenTargets),
// so that a test driving the real program with real input events (X events under Xvfb) knows
// where to touch. Written only when what it says changes, and atomically (a reader sees a whole
// file), as JSON:
//   {"moment": "title", "window": "", "screen": [W, H], "dpi": 160,
//    "targets": {"start": [left, top, right, bottom], ...}}
// in the drawable's pixels from its top-left corner (a window's own coordinates where a window
// point is a pixel, as on X without scaling).
#pragma once

#include <string>

#include "game/debug/ScreenTargets.h"

namespace snowlark {

class TargetsFile {
 public:
  explicit TargetsFile(std::string path) : _path(std::move(path)) {}
  // After a frame; `moment` names what is on screen ("logo", "title", "run", "result", "game").
  // False, with the reason, when the file cannot be written.
  bool Update(const char* moment, int screenWidth, int screenHeight, float dpi, std::string* error);

 private:
  std::string _path;
  std::string _written;
  std::string _text;
  ScreenTargets _targets;
};

}  // namespace snowlark
