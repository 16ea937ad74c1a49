// Base64url (RFC 4648 section 5) without padding, over the Base64 of Crypto.h: how the leaderboard's
// replays and the player's tokens travel in JSON.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine::crypto {

std::string Base64UrlEncode(std::string_view bytes);
// Strict: only the URL-safe alphabet, no padding, no spare bits set; none for anything else.
std::optional<std::string> Base64UrlDecode(std::string_view text);

}  // namespace engine::crypto
