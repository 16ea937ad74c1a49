// snowlark_unicode_table UNICODE_DATA OUT: the ranges of code points that are letters (general
// category L*), decimal digits (Nd) and combining marks (Mn, Mc), read from Unicode's
// UnicodeData.txt, written as C++ initialisers { first, last, class } in code point order. The
// server's player-name rule reads them; no locale or library decides what a letter is.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum Class { NONE = 0, LETTER = 1, DIGIT = 2, MARK = 3 };

Class ClassOf(const std::string& category) {
  if (category.size() == 2 && category[0] == 'L') return LETTER;
  if (category == "Nd") return DIGIT;
  if (category == "Mn" || category == "Mc") return MARK;
  return NONE;
}

struct Range {
  uint32_t first;
  uint32_t last;
  Class kind;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: snowlark_unicode_table UnicodeData.txt OUT\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "snowlark_unicode_table: cannot read " << argv[1] << " (Debian's unicode-data package has it)\n";
    return 1;
  }
  std::vector<Range> ranges;
  auto add = [&ranges](uint32_t first, uint32_t last, Class kind) {
    if (kind == NONE) return;
    if (!ranges.empty() && ranges.back().kind == kind && ranges.back().last + 1 == first)
      ranges.back().last = last;
    else
      ranges.push_back({first, last, kind});
  };
  std::string line;
  uint32_t rangeStart = 0;
  bool inRange = false;
  uint32_t previous = 0;
  std::size_t lines = 0;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream split(line);
    std::string field;
    while (std::getline(split, field, ';')) fields.push_back(field);
    if (fields.size() < 3) continue;
    const uint32_t code = static_cast<uint32_t>(std::stoul(fields[0], nullptr, 16));
    if (lines > 0 && code <= previous) {
      std::cerr << "snowlark_unicode_table: " << argv[1] << " is not in code point order at " << fields[0] << "\n";
      return 1;
    }
    previous = code;
    ++lines;
    const std::string& name = fields[1];
    const Class kind = ClassOf(fields[2]);
    // Large blocks (CJK ideographs, Hangul syllables) are given as a First and a Last line.
    if (name.size() > 8 && name.ends_with(", First>")) {
      rangeStart = code;
      inRange = true;
      continue;
    }
    if (inRange && name.ends_with(", Last>")) {
      add(rangeStart, code, kind);
      inRange = false;
      continue;
    }
    add(code, code, kind);
  }
  if (lines < 1000) {
    std::cerr << "snowlark_unicode_table: " << argv[1] << " holds only " << lines << " characters: not Unicode's database\n";
    return 1;
  }
  std::ofstream out(argv[2]);
  out << "// Generated from UnicodeData.txt by snowlark_unicode_table: do not edit.\n";
  for (const Range& r : ranges) {
    char text[64];
    std::snprintf(text, sizeof text, "{0x%04X, 0x%04X, %d},\n", r.first, r.last, static_cast<int>(r.kind));
    out << text;
  }
  out.close();
  if (!out) {
    std::cerr << "snowlark_unicode_table: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
