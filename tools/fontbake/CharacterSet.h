// Which characters to bake: printable ASCII and the characters listed in UTF-8 text files.
#pragma once

#include <filesystem>
#include <set>
#include <string_view>

namespace snowlark::fontbake {

class CharacterSet {
 public:
  void AddPrintableAscii();  // U+0020 to U+007E

  // Adds every character of the file except line breaks, tabs and spaces; lines whose first
  // character is '#' are comments. Throws std::runtime_error naming the file if it cannot be
  // read or is not valid UTF-8.
  void AddFile(const std::filesystem::path& path);

  // Adds every character of a UTF-8 text; throws std::runtime_error on bad UTF-8.
  void AddText(std::string_view utf8);

  const std::set<char32_t>& Codepoints() const { return _codepoints; }

 private:
  std::set<char32_t> _codepoints;
};

}  // namespace snowlark::fontbake
