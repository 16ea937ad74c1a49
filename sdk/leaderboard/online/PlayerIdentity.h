// Who this player is to the online leaderboard: a public id, a secret key that proves the id
// is theirs (the server keeps only its digest), and the name they show. Made once, on first
// use, from the system's random source, and kept in "leaderboard-player.json" in the app's
// private data folder, readable by the player's own user only.
#pragma once

#include <string>

namespace sdk::leaderboard::online {

struct PlayerIdentity {
  static constexpr const char* FILE_NAME = "leaderboard-player.json";

  std::string playerId;  // 16 base64url characters
  std::string key;       // 43 base64url characters: 32 random bytes
  std::string name;
  bool nameChosen = false;

  // The identity in `dataPath`, or a new one when there is none or it was damaged (the damaged
  // file is moved aside). A new one is written only by Save: nothing is written until the
  // player does something the server will remember (a run sent, a name chosen).
  static PlayerIdentity LoadOrCreate(const std::string& dataPath);
  bool saved = false;  // it is in the data folder
  bool Save(const std::string& dataPath);
  // "Lark " and four digits.
  static std::string SuggestName();
};

// `bytes` random bytes from the system's source, as base64url without padding.
std::string RandomToken(int bytes);

}  // namespace sdk::leaderboard::online
