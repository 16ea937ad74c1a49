// A replay as a link: base64url without padding after "#run=", read back strictly.
#include "game/replay/ReplayLink.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/BuildSettings.h"
#include "game/replay/ReplayFormat.h"

namespace {

using snowlark::ReplayLink;

// Checks the three parts of a replay link separately: turning bytes into text and back, putting
// the text behind a page address, and finding it again in whatever a user pastes. Encode and
// Decode are tried on a real record, on every length from 0 to 69 bytes and on malformed text.
// RunText only locates the run and leaves judging it to Decode, so its cases use text that need
// not be a replay.
TEST(ReplayLinkTest, TheWorkedExampleIsThisLink) {
  snowlark::ReplayRecord r;
  r.seed = 0x0123456789abcdefull;
  r.pressEdges = {3, 130, 200, 460};
  r.score = 1234;
  r.steps = 600;
  r.stateHash = 0xfedcba9876543210ull;
  const std::string bytes = snowlark::ReplayFormat::Write(r);
  EXPECT_EQ(ReplayLink::Encode(bytes), "U0xSUAEBAO_Nq4lnRSMB0gnYBBAyVHaYutz-BAN_RoQCpmApBg");
  EXPECT_EQ(ReplayLink::Make("https://example.test/play/", bytes), "https://example.test/play/#run=U0xSUAEBAO_Nq4lnRSMB0gnYBBAyVHaYutz-BAN_RoQCpmApBg");
  EXPECT_EQ(ReplayLink::Make(bytes).rfind(engine::build::ShareLinkBase, 0), 0u) << "the build's page is the setting";
}

TEST(ReplayLinkTest, EveryLengthOfBytesComesBackAsItWent) {
  std::string bytes;
  // The string grows by one byte per round, so n is its length when checked and all three
  // remainders of a division by 3 come up, which decide how the last group of characters ends.
  for (int n = 0; n < 70; ++n) {
    const std::string text = ReplayLink::Encode(bytes);
    EXPECT_EQ(text.find_first_of("+/="), std::string::npos) << text;
    std::string error;
    if (n == 0) {
      EXPECT_FALSE(ReplayLink::Decode(text, &error));  // an empty run is no run
    } else {
      const auto back = ReplayLink::Decode(text, &error);
      ASSERT_TRUE(back) << error;
      EXPECT_EQ(*back, bytes);
    }
    bytes.push_back(static_cast<char>((n * 73 + 250) & 0xFF));
  }
}

TEST(ReplayLinkTest, TextThatIsNotExactlyBase64UrlIsRefusedWithWhy) {
  struct Case {
    const char* text;
    const char* said;
  };
  // These are broken forms of U0xSUA, which is "SLRP". In U0xSUB the final B leaves the four spare
  // bits as 0001; taking it would let two texts stand for the same bytes.
  const Case cases[] = {
      {"", "no run"},
      {"U0xSU", "cut short"},           // 5 characters: no whole bytes
      {"U0xSUA==", "does not belong"},  // padding
      {"U0x+UA", "does not belong"},    // the standard alphabet, not the link's
      {"U0x SUA", "does not belong"},
      {"U0xSUB", "not well formed"},    // the last character's unused bits are not zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(ReplayLink::Decode(c.text, &error));
    EXPECT_NE(error.find(c.said), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(ReplayLink::Decode(std::string(ReplayLink::MAX_TEXT + 1, 'A'), &error));
  EXPECT_NE(error.find("longer"), std::string::npos) << error;
}

TEST(ReplayLinkTest, TheRunIsFoundInALinkOrAFragment) {
  struct Case {
    const char* link;
    const char* run;  // null: none
  };
  // The key must be exactly "run", at any place among the fragment's pairs, and a bare "run="
  // without the "#" is taken too.
  const Case cases[] = {
      {"https://example.test/play/#run=AbC-_", "AbC-_"},
      {"#run=xyz", "xyz"},
      {"run=xyz", "xyz"},
      {"https://example.test/#lang=ja&run=xyz&x=1", "xyz"},
      {"https://example.test/?run=xyz", nullptr},  // a query is not the page's fragment
      {"https://example.test/#", nullptr},
      {"#runs=3", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    const auto run = ReplayLink::RunText(c.link);
    if (c.run) {
      ASSERT_TRUE(run);
      EXPECT_EQ(*run, c.run);
    } else {
      EXPECT_FALSE(run);
    }
  }
}

}  // namespace
