/*
 * Turns the standard Base64 of Crypto.h into the URL-safe form and back by swapping two characters
 * and dropping or restoring the padding.
 */
#include "engine/app/Base64Url.h"

#include "engine/app/Crypto.h"
#include "engine/app/Errors.h"

namespace engine::crypto {

// The engine's Base64 is the standard alphabet with padding; these only change the dress.
std::string Base64UrlEncode(std::string_view bytes) {
  std::string text = Base64Encode(bytes);
  while (!text.empty() && text.back() == '=') text.pop_back();
  for (char& c : text) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  return text;
}

std::optional<std::string> Base64UrlDecode(std::string_view text) {
  // Four characters carry three bytes; one left over holds only 6 bits, less than a byte.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string standard(text);
  for (char& c : standard) {
    if (c == '+' || c == '/' || c == '=') return std::nullopt;
    if (c == '-') c = '+';
    if (c == '_') c = '/';
  }
  // Six characters get two '='; eight get none, thanks to the outer % 4.
  standard.append((4 - standard.size() % 4) % 4, '=');
  try {
    return Base64Decode(standard);
  } catch (const engine::FormatError&) {
    return std::nullopt;
  }
}

}  // namespace engine::crypto
