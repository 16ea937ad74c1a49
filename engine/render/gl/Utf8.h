// Reads UTF-8 text one code point at a time. Broken sequences (stray continuation bytes, cut-off
// or overlong sequences, surrogates, values past U+10FFFF) read as U+FFFD, one per bad byte, so
// a damaged string still lays out and never reads past its end.
#pragma once

#include <cstddef>
#include <string_view>

namespace engine::gl {

inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

// The code point at text[*index]; *index moves past it. *index must be < text.size().
char32_t NextCodePoint(std::string_view text, std::size_t* index);

}  // namespace engine::gl
