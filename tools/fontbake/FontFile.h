// One face of a TrueType/OpenType font file (a .ttf, or one face inside a .ttc collection).
#pragma once

#include <stb_truetype.h>

#include <filesystem>
#include <string>
#include <vector>

namespace snowlark::fontbake {

class FontFile {
 public:
  // spec is "path", "path#index" (face number in a collection) or "path#Family Name" (the face
  // of a collection whose family is that name, e.g. "Noto Sans CJK JP"). Throws
  // std::runtime_error naming the file when it is missing, unreadable or not a font, or when the
  // face is not in it.
  static FontFile Open(const std::string& spec);

  const std::string& Path() const { return _path; }
  const std::string& Family() const { return _family; }
  int FaceIndex() const { return _faceIndex; }

  // Glyph index of a code point, 0 when the font has no glyph for it.
  int FindGlyph(char32_t codepoint) const;

  // Pixels per font unit for an em of emPixels.
  float ScaleForEm(float emPixels) const;

  const stbtt_fontinfo& Info() const { return _info; }

  FontFile(FontFile&&) noexcept;
  FontFile& operator=(FontFile&&) noexcept;
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;
  ~FontFile() = default;

 private:
  FontFile() = default;
  void Rebind();  // stbtt_fontinfo points into _bytes; keep it pointing there after a move

  std::string _path;
  std::string _family;
  int _faceIndex = 0;
  int _faceOffset = 0;
  std::vector<unsigned char> _bytes;
  stbtt_fontinfo _info{};
};

// Family name of a face (name id 1), read from the Windows Unicode or the Mac Roman record.
std::string ReadFamilyName(const stbtt_fontinfo& info);

}  // namespace snowlark::fontbake
