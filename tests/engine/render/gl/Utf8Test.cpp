/*
 * Decodes byte strings and checks that broken UTF-8 gives one replacement character for each bad
 * byte.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/gl/Utf8.h"

namespace {

using engine::gl::NextCodePoint;
constexpr char32_t BAD = engine::gl::REPLACEMENT_CHARACTER;

// The loop ends because NextCodePoint moves i on even when the bytes are broken.
std::vector<char32_t> DecodeAll(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) out.push_back(NextCodePoint(text, &i));
  return out;
}

TEST(Utf8Test, DecodesEveryLengthAndReplacesBrokenBytes) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<char32_t> expected;
  };
  // "\x80" and "b" are separate literals because b would otherwise be read as another hex digit.
  // The surrogate bytes have a valid three-byte form but spell U+D800, so each is replaced.
  const Case cases[] = {
      {"ASCII", "Ab1", {U'A', U'b', U'1'}},
      {"two bytes", "\xC3\xA9", {U'é'}},
      {"three bytes", "\xE3\x81\x82\xE9\x9B\xAA", {U'あ', U'雪'}},
      {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
      {"a stray continuation byte", "a\x80" "b", {U'a', BAD, U'b'}},
      {"cut off at the end", "a\xE3\x81", {U'a', BAD, BAD}},
      {"cut off before ASCII", "\xE3\x81z", {BAD, BAD, U'z'}},
      {"overlong", "\xC0\xAF", {BAD, BAD}},
      {"a surrogate", "\xED\xA0\x80", {BAD, BAD, BAD}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {BAD, BAD, BAD, BAD}},
      {"an invalid lead", "\xFF", {BAD}},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeAll(c.bytes), c.expected) << c.what;
}

}  // namespace
