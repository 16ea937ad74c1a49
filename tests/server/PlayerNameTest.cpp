// Player names: letters and digits of every script, space and - _ ., trimmed, 1 to 16
// characters; everything else refused with the reason.
#include <gtest/gtest.h>

#include "server/api/PlayerName.h"

namespace {

TEST(PlayerName, AcceptsLettersAndDigitsOfEveryScript) {
  struct Case {
    const char* given;
    const char* kept;
  };
  for (const Case& c : std::vector<Case>{
           {"Lark 4821", "Lark 4821"},
           {"  padded  ", "padded"},
           {"x-y_z.w", "x-y_z.w"},
           {"Ünïcødé", "Ünïcødé"},
           {"雪のひばり", "雪のひばり"},
           {"한국어이름", "한국어이름"},
           {"Жаворонок", "Жаворонок"},
           {"نورس ٣٤٥", "نورس ٣٤٥"},             // Arabic letters and Arabic-Indic digits
           {"नमस्ते", "नमस्ते"},                  // Devanagari writes vowels as combining marks
           {"สวัสดี", "สวัสดี"},                  // so does Thai
           {"e\xCC\x81t\xC3\xA9", "e\xCC\x81t\xC3\xA9"},  // a decomposed é beside a composed one
           {"一二三四五六七八九十一二三四五六", "一二三四五六七八九十一二三四五六"},  // 16 characters, 48 bytes
           {"7", "7"},
       }) {
    const server::NameCheck check = server::CheckPlayerName(c.given);
    EXPECT_TRUE(check.Accepted()) << c.given << ": " << check.error;
    EXPECT_EQ(check.name, c.kept) << c.given;
  }
}

TEST(PlayerName, RefusesEverythingElseWithTheReason) {
  const std::string length = "a name has 1 to 16 characters";
  const std::string letters = "a name holds only letters, digits, spaces and - _ .";
  const std::string marks = "a name's combining marks follow a letter or a digit, at most four together";
  const std::string utf8 = "the name is not UTF-8 text";
  struct Case {
    std::string given;
    std::string error;
  };
  for (const Case& c : std::vector<Case>{
           {"", length},
           {"    ", length},
           {"seventeen letters", length},
           {"一二三四五六七八九十一二三四五六七", length},
           {"tab\there", letters},
           {"new\nline", letters},
           {"<script>", letters},
           {"Robert'); DROP", letters},
           {"smile \xF0\x9F\x98\x80", letters},    // an emoji
           {"zero\xE2\x80\x8Bwidth", letters},     // U+200B, a format character
           {"no\xC2\xA0" "break", letters},        // U+00A0 is a space, but not the space
           {"\xCC\x81" "alone", marks},            // a mark with nothing before it
           {"a\xCC\x81\xCC\x81\xCC\x81\xCC\x81\xCC\x81", marks},  // five marks stacked
           {"\xC3", utf8},                          // cut short
           {"\xC0\xAF", utf8},                      // an overlong '/'
           {"\xED\xA0\x80", utf8},                  // a surrogate
           {"\xF4\x90\x80\x80", utf8},              // past U+10FFFF
           {std::string("nul\0byte", 8), letters},
       }) {
    const server::NameCheck check = server::CheckPlayerName(c.given);
    EXPECT_FALSE(check.Accepted()) << c.given;
    EXPECT_EQ(check.error, c.error) << c.given;
  }
}

}  // namespace
