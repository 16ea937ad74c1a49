/*
 * Keeps a player's leaderboard identity in a JSON file and makes a random one when no usable file
 * is found. LoadOrCreate either fills the identity from the file and sets saved, or returns fresh
 * values with saved still false. Fresh values live only in memory until Save writes them, so
 * loading twice without a Save between gives two different players.
 */
#include "sdk/leaderboard/online/PlayerIdentity.h"

#include <filesystem>
#include <random>

#include "engine/app/Base64Url.h"
#include "sdk/common/StandInFile.h"

namespace sdk::leaderboard::online {

namespace {
std::string PathIn(const std::string& dataPath) { return dataPath + "/" + PlayerIdentity::FILE_NAME; }

// The length follows from the byte count: 12 bytes are 96 bits, or 16 characters of 6 bits, and 32
// bytes are 256 bits, which need 43.
bool IsToken(const std::string& text, std::size_t length) {
  if (text.size() != length) return false;
  for (char c : text)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
  return true;
}
}  // namespace

std::string RandomToken(int bytes) {
  std::random_device source;
  std::string raw;
  for (int i = 0; i < bytes; ++i) raw += static_cast<char>(source() & 0xff);
  return engine::crypto::Base64UrlEncode(raw);
}

std::string PlayerIdentity::SuggestName() {
  std::random_device source;
  // The remainder is 0 to 8999, so the number runs from 1000 to 9999: a draw of 12345 leaves 3345
  // and gives "Lark 4345".
  return "Lark " + std::to_string(1000 + source() % 9000);
}

PlayerIdentity PlayerIdentity::LoadOrCreate(const std::string& dataPath) {
  PlayerIdentity identity;
  if (std::optional<nlohmann::json> file = ReadStandInFile(PathIn(dataPath), "the leaderboard player file")) {
    const nlohmann::json& j = *file;
    // The id and key are taken together or not at all: a missing one reads as empty, fails its
    // check and leads to a whole new identity below.
    if (j.value("playerId", "").size() && IsToken(j.value("playerId", ""), 16) && IsToken(j.value("key", ""), 43) &&
        j.contains("name") && j["name"].is_string()) {
      identity.playerId = j["playerId"];
      identity.key = j["key"];
      identity.name = j["name"];
      identity.nameChosen = j.value("nameChosen", false);
      identity.saved = true;
      return identity;
    }
  }
  identity.playerId = RandomToken(12);
  identity.key = RandomToken(32);
  identity.name = SuggestName();
  return identity;
}

bool PlayerIdentity::Save(const std::string& dataPath) {
  const bool written = WriteStandInFile(PathIn(dataPath), nlohmann::json{{"playerId", playerId}, {"key", key}, {"name", name}, {"nameChosen", nameChosen}},
                                        "the leaderboard player file");
  // The key is the player's proof of who they are: only their own user may read it.
  std::error_code ec;
  if (written) std::filesystem::permissions(PathIn(dataPath), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                            std::filesystem::perm_options::replace, ec);
  // Once true this stays true; a later write that fails shows only in the return value.
  saved = saved || written;
  return written;
}

}  // namespace sdk::leaderboard::online
