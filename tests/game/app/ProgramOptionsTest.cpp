/*
 * Hands argument lists to ParseProgramOptions and checks either the options that come out or that
 * an error does. The result holds both, and an empty error string marks the arguments as accepted.
 * Rejections concern single values, such as a wrong format or range, as well as flags that make no
 * sense together. The usage text is checked separately against a list of flags.
 */
#include <gtest/gtest.h>

#include "game/app/ProgramOptions.h"

using snowlark::ParseProgramOptions;

namespace {

TEST(ProgramOptionsTest, UnderstandsTheFlags) {
  // A screenshot argument splits at its first colon, so "0:a:b.png" means frame 0 and the file
  // "a:b.png". Giving the flag twice adds a second entry instead of replacing the first.
  auto r = ParseProgramOptions({"--headless", "--autoplay", "--runs", "3", "--frames", "600", "--seed", "42", "--fixed-dt", "0.02", "--data-dir", "/tmp/x",
                                "--size", "1080x2340", "--safe-area", "0,102,1080,2130", "--lang", "ja", "--platform", "android",
                                "--ads", "never", "--dpi", "480", "--offscreen", "--screenshot", "30:out/logo.png", "--screenshot", "0:a:b.png", "--report", "r.json", "--targets", "t.json"});
  ASSERT_EQ(r.error, "");
  const auto& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.autoplay);
  EXPECT_EQ(o.runs, 3);
  EXPECT_EQ(o.frames, 600);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_DOUBLE_EQ(o.fixedDelta, 0.02);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.width, 1080);
  EXPECT_EQ(o.height, 2340);
  // Has to hold before the next line dereferences the optional.
  ASSERT_TRUE(o.safeArea.has_value());
  EXPECT_EQ(*o.safeArea, (engine::Rect{0, 102, 1080, 2130}));
  EXPECT_EQ(o.language, "ja");
  EXPECT_EQ(o.platform, "android");
  EXPECT_EQ(o.ads, "never");
  EXPECT_EQ(o.dpi, 480.0f);
  EXPECT_TRUE(o.offscreen);
  ASSERT_EQ(o.screenshots.size(), 2u);
  EXPECT_EQ(o.screenshots[0].frame, 30);
  EXPECT_EQ(o.screenshots[0].file, "out/logo.png");
  EXPECT_EQ(o.screenshots[1].file, "a:b.png");
  EXPECT_EQ(o.reportFile, "r.json");
  EXPECT_EQ(o.targetsFile, "t.json");
}

TEST(ProgramOptionsTest, RejectsWhatItCannotUse) {
  // Each inner list is one command line that must fail. "0x10" is a width of 0. With no --size the
  // screen is 750x1334, so a safe area 751 wide is one too many, and one starting at y 1 with
  // height 1334 ends at 1335. With --size 100x100 the full default area no longer fits either.
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},           {"--frames"},           {"--frames", "ten"},   {"--frames", "-3"},
      {"--seed", "x"},       {"--fixed-dt", "0"},    {"--fixed-dt", "abc"}, {"--size", "1080"},
      {"--size", "0x10"},    {"--safe-area", "1,2,3"}, {"--safe-area", "1,2,3,x"}, {"--platform", "ios"},
      {"--data-dir"},        {"--lang"},             {"--runs", "0"},      {"--runs"},
      {"--screenshot", "x.png"}, {"--screenshot", "-1:x.png"}, {"--screenshot", "5:"}, {"--report"},
      // Numbers that parse but make no sense.
      {"--fixed-dt", "1e-300"}, {"--fixed-dt", "nan"}, {"--fixed-dt", "inf"}, {"--fixed-dt", "2"}, {"--fixed-dt", " 0.5"},
      {"--safe-area", "0,0,nan,100"}, {"--safe-area", "0,0,inf,100"}, {"--safe-area", "-1,0,100,100"},
      {"--safe-area", "0,0,751,1334"}, {"--safe-area", "0,1,750,1334"}, {"--size", "100x100", "--safe-area", "0,0,750,1334"},
      {"--runs", "10000001"}, {"--runs", "99999999999"}, {"--frames", "99999999999999999999"},
      {"--ads"},             {"--ads", "sometimes"},
      {"--leaderboard"},     {"--leaderboard", "lark.example:8080"}, {"--leaderboard", "https://lark.example"},
      {"--leaderboard", "http://lark.example/"}, {"--leaderboard", "http://"},
      // Replays: a file to play, --verify only with one and headless, the checks only of the bot.
      {"--replay"}, {"--headless", "--verify"}, {"--replay", "r.replay", "--verify"}, {"--headless", "--check-replays"},
      {"--replay", "r.replay", "--autoplay"},
      {"--targets"},         {"--dpi"},             {"--dpi", "0"},         {"--dpi", "-160"},     {"--dpi", "nan"},  {"--dpi", "1e9"}, {"--dpi", "3x"},
      // Runs nobody plays: the program would never stop.
      {"--runs", "3"},       {"--headless", "--runs", "1", "--frames", "10"},
  };
  for (const auto& args : bad) {
    auto r = ParseProgramOptions(args);
    // Joins the arguments so that a failure names the command line that was wrongly accepted.
    std::string shown;
    for (const std::string& a : args) shown += a + " ";
    EXPECT_NE(r.error, "") << shown;
  }
}

// Three outcomes stay distinct: no value when the flag is absent, the address when one is given,
// and an empty string for "none". An optional without a value does not equal "", so the last check
// also proves that a value was set.
TEST(ProgramOptionsTest, TheLeaderboardIsAnAddressOrNone) {
  EXPECT_FALSE(ParseProgramOptions({}).options.leaderboard.has_value()) << "unset: the build's setting";
  EXPECT_EQ(ParseProgramOptions({"--leaderboard", "http://192.168.1.20:8080"}).options.leaderboard, "http://192.168.1.20:8080");
  EXPECT_EQ(ParseProgramOptions({"--leaderboard", "none"}).options.leaderboard, "");
}

// Verifying needs both a replay file and headless mode, while a replay alone is simply watched.
// Checking replays belongs to the bot's runs instead and takes no file.
TEST(ProgramOptionsTest, AReplayIsPlayedVerifiedOrWatched) {
  auto r = ParseProgramOptions({"--headless", "--replay", "last.replay", "--verify"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.replayFile, "last.replay");
  EXPECT_TRUE(r.options.verify);
  r = ParseProgramOptions({"--replay", "best.replay"});
  ASSERT_EQ(r.error, "");
  EXPECT_FALSE(r.options.verify);
  r = ParseProgramOptions({"--headless", "--autoplay", "--runs", "10", "--check-replays"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.checkReplays);
}

TEST(ProgramOptionsTest, LongSessionsAndTheWholeScreenAreAccepted) {
  // The safe area comes before --size here and is larger than the default 750x1334 screen, so it
  // can only be checked once all the flags have been read. Ten million runs is the upper limit;
  // one more is rejected above.
  auto r = ParseProgramOptions({"--frames", "9000000000", "--autoplay", "--runs", "10000000", "--safe-area", "0,0,1080,2340", "--size", "1080x2340",
                                "--fixed-dt", "0.0001", "--screenshot", "5000000000:late.png"});
  ASSERT_EQ(r.error, "");
  // Nine billion does not fit in 32 bits, so frame numbers have to be parsed and stored as 64-bit
  // values, for screenshots too.
  EXPECT_EQ(r.options.frames, int64_t{9'000'000'000});
  EXPECT_EQ(r.options.runs, 10'000'000);
  EXPECT_EQ(r.options.screenshots.at(0).frame, int64_t{5'000'000'000});
}

TEST(ProgramOptionsTest, UsageListsEveryFlag) {
  std::string usage = snowlark::ProgramUsage();
  // This list is kept by hand: a new flag is covered only once it is added here.
  for (const char* flag : {"--headless", "--autoplay", "--runs", "--frames", "--seed", "--fixed-dt", "--data-dir", "--size", "--safe-area", "--lang",
                           "--platform", "--ads", "--dpi", "--offscreen", "--screenshot", "--report", "--targets", "--replay", "--verify", "--check-replays",
                           "--leaderboard", "--help"})
    EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

}  // namespace
