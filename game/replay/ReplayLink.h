// A replay as a link: the page's address, then "#run=" and the record's bytes in base64url
// (RFC 4648's URL-safe alphabet, no padding), which a link, a chat message or a QR code carries
// as it is. The page's address is a deployment setting (engine::build::ShareLinkBase).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace snowlark {

class ReplayLink {
 public:
  static constexpr std::string_view FRAGMENT_KEY = "run=";
  // A link of the longest record would be about 87,000 characters; anything longer is no link.
  static constexpr std::size_t MAX_TEXT = 90'000;

  // The record's bytes as base64url text.
  static std::string Encode(std::string_view recordBytes);
  // The bytes back from base64url text; empty with `error` set when it is not exactly that
  // (another alphabet, padding, a length no text has, stray bits in its last character).
  static std::optional<std::string> Decode(std::string_view text, std::string* error);
  // `base` + "#run=" + the text.
  static std::string Make(std::string_view base, std::string_view recordBytes);
  // The build's own page for links.
  static std::string Make(std::string_view recordBytes);
  // The run's text from a link or a fragment ("#run=...", "run=...", or a whole address with
  // one); empty when it has none.
  static std::optional<std::string_view> RunText(std::string_view linkOrFragment);
};

}  // namespace snowlark
