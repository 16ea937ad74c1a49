// Base64url without padding: every byte string has one text, and anything else is refused.
#include <gtest/gtest.h>

#include "engine/app/Base64Url.h"

namespace {

using engine::crypto::Base64UrlDecode;
using engine::crypto::Base64UrlEncode;

TEST(Base64Url, EncodesWithTheUrlAlphabetAndNoPaddingAndReadsItBack) {
  struct Case {
    std::string bytes;
    const char* text;
  };
  // The bytes fb ff bf split into the six-bit values 62, 63, 62 and 63, the two whose characters
  // differ between the alphabets. Zero bytes need an explicit length, as a C string would end at
  // the first.
  for (const Case& c : std::vector<Case>{{"", ""},
                                         {"f", "Zg"},
                                         {"fo", "Zm8"},
                                         {"foo", "Zm9v"},
                                         {std::string("\xfb\xff\xbf", 3), "-_-_"},
                                         {std::string("\0\0", 2), "AAA"}}) {
    EXPECT_EQ(Base64UrlEncode(c.bytes), c.text);
    EXPECT_EQ(Base64UrlDecode(c.text), c.bytes) << c.text;
  }
}

TEST(Base64Url, RefusesPaddingTheStandardAlphabetAndStrayBits) {
  // Z alone carries six bits, too few for a byte; Zh and Zm9 leave a set bit after their last
  // whole byte.
  for (const char* text : {"Zg==", "Zm8=", "+/+/", "a+b/", "Z", "Zh", "Zm9", "Zm9v!", "Zm 9v"})
    EXPECT_FALSE(Base64UrlDecode(text).has_value()) << text;
}

}  // namespace
