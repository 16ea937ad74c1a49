// The names players show on the boards: 1 to 16 characters after the spaces at either end are
// trimmed, each a letter or a digit of any script, a space, '-', '_' or '.'. A combining mark
// counts as a character and may only follow a letter, digit or mark (scripts such as Devanagari
// and Thai write vowels as marks), at most four in a row.
#pragma once

#include <string>
#include <string_view>

namespace server {

inline constexpr int NAME_MAX_CHARACTERS = 16;

struct NameCheck {
  std::string name;   // the trimmed name, when it is accepted
  std::string error;  // why it is refused; empty when accepted
  bool Accepted() const { return error.empty(); }
};

NameCheck CheckPlayerName(std::string_view utf8);

}  // namespace server
