/*
 * Decides whether a name may be shown and gives back its trimmed bytes. The text is decoded to
 * code points, spaces are trimmed from both ends, and each remaining code point is looked up in a
 * table of character ranges. Length and the rules on marks count code points, while the result is
 * cut from the original UTF-8.
 */
#include "server/api/PlayerName.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace server {

namespace {

// The numbers are what the table's `kind` column holds, since ClassOf casts it straight to this
// type; renumbering means changing the table too.
enum class CharClass : int { None = 0, Letter = 1, Digit = 2, Mark = 3 };

struct ClassRange {
  uint32_t first;
  uint32_t last;
  int kind;
};

// Must be sorted by `first` without overlaps, or the binary search in ClassOf picks the wrong
// range.
constexpr ClassRange CLASS_RANGES[] = {
#include "server/NameCharacterTable.inc"
};

CharClass ClassOf(uint32_t code) {
  const auto* end = std::end(CLASS_RANGES);
  // Finds the first range starting past `code`, so only the one before it can hold the code. With
  // ranges 10-20 and 30-40, code 25 steps back to 10-20 and is None, being above 20.
  const auto* it = std::upper_bound(std::begin(CLASS_RANGES), end, code, [](uint32_t c, const ClassRange& r) { return c < r.first; });
  if (it == std::begin(CLASS_RANGES)) return CharClass::None;
  --it;
  return code <= it->last ? static_cast<CharClass>(it->kind) : CharClass::None;
}

constexpr int MARKS_IN_A_ROW = 4;

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
std::optional<std::vector<uint32_t>> DecodeUtf8(std::string_view text) {
  std::vector<uint32_t> out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    uint32_t code = 0;
    // The smallest code that needs this many bytes. C3 A9 gives (3 << 6) | 0x29 = 0xE9 and passes;
    // C0 AF gives 0x2F, below 0x80, and is refused as overlong.
    uint32_t least = 0;
    if (lead < 0x80) {
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, code = lead & 0x07, least = 0x10000;
    } else {
      return std::nullopt;
    }
    // Keeps the loop below from reading past the end of the text.
    if (i + static_cast<std::size_t>(extra) >= text.size() && extra > 0) return std::nullopt;  // cut short
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      code = (code << 6) | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    out.push_back(code);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

bool IsPunctuationAllowed(uint32_t code) { return code == ' ' || code == '-' || code == '_' || code == '.'; }

}  // namespace

NameCheck CheckPlayerName(std::string_view utf8) {
  NameCheck check;
  std::optional<std::vector<uint32_t>> codes = DecodeUtf8(utf8);
  if (!codes) {
    check.error = "the name is not UTF-8 text";
    return check;
  }
  std::size_t begin = 0;
  std::size_t end = codes->size();
  while (begin < end && (*codes)[begin] == ' ') ++begin;
  while (end > begin && (*codes)[end - 1] == ' ') --end;
  const std::size_t length = end - begin;
  if (length == 0 || length > static_cast<std::size_t>(NAME_MAX_CHARACTERS)) {
    check.error = "a name has 1 to 16 characters";
    return check;
  }
  int marks = 0;
  CharClass previous = CharClass::None;
  for (std::size_t i = begin; i < end; ++i) {
    const uint32_t code = (*codes)[i];
    const CharClass kind = IsPunctuationAllowed(code) ? CharClass::None : ClassOf(code);
    // Allowed punctuation is classed None as well, so None alone does not mean refusal.
    if (kind == CharClass::None && !IsPunctuationAllowed(code)) {
      check.error = "a name holds only letters, digits, spaces and - _ .";
      return check;
    }
    if (kind == CharClass::Mark) {
      // None stands for both the start of the name and punctuation, neither of which can carry a
      // mark. The fifth mark in a row makes the count 5 and is refused.
      if (previous == CharClass::None || ++marks > MARKS_IN_A_ROW) {
        check.error = "a name's combining marks follow a letter or a digit, at most four together";
        return check;
      }
    } else {
      marks = 0;
    }
    previous = kind;
  }
  // The bytes of the trimmed part: every code point kept was one accepted character.
  std::size_t byteBegin = 0;
  for (std::size_t i = 0; i < begin; ++i) ++byteBegin;  // leading spaces are one byte each
  // Trailing spaces are one byte each too. "  Zoé " has 7 bytes and 6 code points: bytes 2 to 6
  // are kept, the 4 bytes of "Zoé".
  std::size_t byteEnd = utf8.size();
  for (std::size_t i = end; i < codes->size(); ++i) --byteEnd;
  check.name = std::string(utf8.substr(byteBegin, byteEnd - byteBegin));
  return check;
}

}  // namespace server
