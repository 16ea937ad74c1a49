/*
 * Collects code points in an ordered set, so repeated characters are kept once and come out
 * ascending. Files go through AddText line by line, which lets an encoding error be reported with
 * its line number.
 */
#include "CharacterSet.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "Utf8.h"

namespace snowlark::fontbake {

void CharacterSet::AddPrintableAscii() {
  for (char32_t c = 0x20; c <= 0x7E; ++c) _codepoints.insert(c);
}

void CharacterSet::AddFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read character list '" + path.string() + "'");
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.front() == '#') continue;
    try {
      AddText(line);
    } catch (const std::runtime_error&) {
      throw std::runtime_error("character list '" + path.string() + "' line " + std::to_string(number) +
                               " is not valid UTF-8");
    }
  }
}

void CharacterSet::AddText(std::string_view utf8) {
  // The whole text is decoded before anything is inserted, so invalid text adds nothing.
  const auto codepoints = DecodeUtf8(utf8);
  if (!codepoints) throw std::runtime_error("text is not valid UTF-8");
  for (char32_t c : *codepoints) {
    // Carriage returns do get here: the file is opened in binary, so getline leaves them on CRLF
    // lines.
    if (c == U' ' || c == U'\t' || c == U'\r' || c == U'\n' || c == 0xFEFF) continue;  // layout, not glyphs
    _codepoints.insert(c);
  }
}

}  // namespace snowlark::fontbake
