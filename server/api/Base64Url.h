// Base64url (RFC 4648 section 5) without padding: how replays travel in JSON and in links.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

std::string Base64UrlEncode(std::string_view bytes);
// Strict: only the URL-safe alphabet, no padding, no spare bits set; none for anything else.
std::optional<std::string> Base64UrlDecode(std::string_view text);

}  // namespace server
