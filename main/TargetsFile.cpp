/*
 * Builds the JSON by hand in a member string on each call and compares it with the text last
 * written, which decides whether the file is replaced.
 */
#include "TargetsFile.h"

#include <cstdio>
#include <exception>

#include "engine/app/Files.h"

namespace snowlark {

namespace {
// One decimal: a shift too small to change that digit leaves the text equal.
void AppendNumber(std::string& out, double value) {
  char number[32];
  std::snprintf(number, sizeof number, "%.1f", value);
  out += number;
}
}  // namespace

bool TargetsFile::Update(const char* moment, int screenWidth, int screenHeight, float dpi, std::string* error) {
  _targets.Collect();
  // The names are the game's own (letters and underscores): nothing to escape.
  _text = "{\"moment\": \"";
  _text += moment;
  _text += "\", \"window\": \"";
  _text += _targets.Window();
  _text += "\", \"screen\": [" + std::to_string(screenWidth) + ", " + std::to_string(screenHeight) + "], \"dpi\": ";
  AppendNumber(_text, dpi);
  _text += ", \"targets\": {";
  const float height = static_cast<float>(screenHeight);
  for (std::size_t i = 0; i < _targets.Count(); ++i) {
    const ScreenTarget& t = _targets.At(i);
    if (i > 0) _text += ", ";
    _text += "\"";
    _text += t.name;
    _text += "\": [";
    AppendNumber(_text, t.pixels.x);
    _text += ", ";
    // Target rectangles count y up from the bottom, so YMax becomes the top: at height 800, y 100
    // and YMax 150 give top 650, bottom 700.
    AppendNumber(_text, height - t.pixels.YMax());
    _text += ", ";
    AppendNumber(_text, t.pixels.XMax());
    _text += ", ";
    AppendNumber(_text, height - t.pixels.y);
    _text += "]";
  }
  _text += "}}\n";
  if (_text == _written) return true;
  try {
    engine::Files::Replace(_path, _text);
  } catch (const std::exception& e) {
    if (error) *error = "cannot write the targets file " + _path + ": " + e.what();
    return false;
  }
  // Set only once Replace has succeeded, so after a failure the same text is tried again.
  _written = _text;
  return true;
}

}  // namespace snowlark
