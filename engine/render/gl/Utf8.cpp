/*
 * Decodes one code point per call: the lead byte gives the length, then each continuation byte
 * adds six bits.
 */
#include "engine/render/gl/Utf8.h"

namespace engine::gl {

char32_t NextCodePoint(std::string_view text, std::size_t* index) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const std::size_t start = *index;
  const unsigned char lead = byte(start);
  // Moves one byte on before any check, so each failure below resumes at the very next byte and
  // callers always progress.
  ++*index;
  if (lead < 0x80) return lead;

  int length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return REPLACEMENT_CHARACTER;  // a continuation byte or an invalid lead
  }
  if (start + static_cast<std::size_t>(length) > text.size()) return REPLACEMENT_CHARACTER;
  for (int i = 1; i < length; ++i) {
    const unsigned char next = byte(start + static_cast<std::size_t>(i));
    if ((next & 0xC0) != 0x80) return REPLACEMENT_CHARACTER;
    // For E3 81 82 the value goes 0x3, 0xC1, 0x3042.
    value = (value << 6) | (next & 0x3F);
  }
  // The minimum catches overlong forms: C0 80 decodes to 0, below 0x80.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return REPLACEMENT_CHARACTER;
  *index = start + static_cast<std::size_t>(length);
  return value;
}

}  // namespace engine::gl
