// UTF-8 to code points and back, strict: overlong forms, surrogates and stray bytes are errors.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace snowlark::fontbake {

// The code points of `text`, or nothing if it is not valid UTF-8.
std::optional<std::vector<char32_t>> DecodeUtf8(std::string_view text);

std::string EncodeUtf8(char32_t codepoint);

// "U+3042" style name of a code point, for messages.
std::string CodepointName(char32_t codepoint);

}  // namespace snowlark::fontbake
