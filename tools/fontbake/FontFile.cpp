/*
 * Loads a whole font file into memory, selects one face and sets up stb_truetype's record for it.
 * That record holds pointers into the loaded bytes, so the object owns both and rebuilds the
 * record when it is moved. Callers get a font only through Open, after stbtt_InitFont has accepted
 * the chosen face.
 */
#include "FontFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace snowlark::fontbake {

namespace {

std::vector<unsigned char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot read font file '" + path + "': " + std::strerror(errno));
  }
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("cannot read font file '" + path + "'");
  return bytes;
}

// A sign makes this false, so "-1" is searched as a family name and a parsed face number is never
// negative.
bool IsNumber(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

std::string ReadFamilyName(const stbtt_fontinfo& info) {
  int length = 0;
  const char* name = stbtt_GetFontNameString(&info, &length, STBTT_PLATFORM_ID_MICROSOFT,
                                             STBTT_MS_EID_UNICODE_BMP, STBTT_MS_LANG_ENGLISH, 1);
  if (name != nullptr) {
    // UTF-16 big-endian; family names of the fonts we use are plain ASCII.
    std::string out;
    // Bytes 00 4E give 0x4E, 'N'; a unit of 0x80 or above becomes '?'. The bound leaves out an odd
    // last byte.
    for (int i = 0; i + 1 < length; i += 2) {
      const int unit = (static_cast<unsigned char>(name[i]) << 8) | static_cast<unsigned char>(name[i + 1]);
      out += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    return out;
  }
  name = stbtt_GetFontNameString(&info, &length, STBTT_PLATFORM_ID_MAC, STBTT_MAC_EID_ROMAN, STBTT_MAC_LANG_ENGLISH, 1);
  // The string from stb_truetype has no terminating zero, hence the explicit length.
  return name != nullptr ? std::string(name, static_cast<std::size_t>(length)) : std::string();
}

FontFile FontFile::Open(const std::string& spec) {
  FontFile font;
  std::string face;
  // Splitting at the last '#' lets a path contain one: "a#b.ttf#1" is face 1 of a#b.ttf, and
  // "a#b.ttf#" is its face 0.
  const std::size_t hash = spec.rfind('#');
  font._path = hash == std::string::npos ? spec : spec.substr(0, hash);
  if (hash != std::string::npos) face = spec.substr(hash + 1);

  font._bytes = ReadAll(font._path);
  const int faces = stbtt_GetNumberOfFonts(font._bytes.data());
  if (faces <= 0) throw std::runtime_error("'" + font._path + "' is not a TrueType or OpenType font");

  int chosen = -1;
  if (face.empty()) {
    chosen = 0;
  } else if (IsNumber(face)) {
    chosen = std::stoi(face);
    if (chosen >= faces) {
      throw std::runtime_error("'" + font._path + "' has " + std::to_string(faces) + " faces; there is no face " + face);
    }
  } else {
    // Each face is opened in a throwaway record just to read its family; the first exact match
    // ends the loop, and faces that cannot be opened are passed over.
    for (int i = 0; i < faces && chosen < 0; ++i) {
      stbtt_fontinfo probe{};
      const int offset = stbtt_GetFontOffsetForIndex(font._bytes.data(), i);
      if (offset >= 0 && stbtt_InitFont(&probe, font._bytes.data(), offset) != 0 && ReadFamilyName(probe) == face) {
        chosen = i;
      }
    }
    if (chosen < 0) throw std::runtime_error("'" + font._path + "' has no face of the family '" + face + "'");
  }
  font._faceIndex = chosen;
  font._faceOffset = stbtt_GetFontOffsetForIndex(font._bytes.data(), chosen);
  if (font._faceOffset < 0 || stbtt_InitFont(&font._info, font._bytes.data(), font._faceOffset) == 0) {
    throw std::runtime_error("'" + font._path + "' face " + std::to_string(chosen) + " cannot be read as a font");
  }
  font._family = ReadFamilyName(font._info);
  return font;
}

FontFile::FontFile(FontFile&& other) noexcept
    : _path(std::move(other._path)),
      _family(std::move(other._family)),
      _faceIndex(other._faceIndex),
      _faceOffset(other._faceOffset),
      _bytes(std::move(other._bytes)),
      _info(other._info) {
  Rebind();
}

FontFile& FontFile::operator=(FontFile&& other) noexcept {
  _path = std::move(other._path);
  _family = std::move(other._family);
  _faceIndex = other._faceIndex;
  _faceOffset = other._faceOffset;
  _bytes = std::move(other._bytes);
  _info = other._info;
  Rebind();
  return *this;
}

void FontFile::Rebind() {
  // A font whose bytes were moved away has nothing to read, so it is left alone. Otherwise these
  // are the bytes Open already accepted at this offset, so the result is not checked.
  if (!_bytes.empty()) stbtt_InitFont(&_info, _bytes.data(), _faceOffset);
}

int FontFile::FindGlyph(char32_t codepoint) const { return stbtt_FindGlyphIndex(&_info, static_cast<int>(codepoint)); }

// A 1000-unit em at 48 pixels gives 0.048 pixels per unit.
float FontFile::ScaleForEm(float emPixels) const { return stbtt_ScaleForMappingEmToPixels(&_info, emPixels); }

}  // namespace snowlark::fontbake
