/*
 * Turns the command line into a set of options or a single error message, and holds the help text.
 * The arguments are walked once, and flags with numbers pass their values through small strict
 * parsers that accept a text only as a whole. Rules that tie flags together run after the walk, so
 * they hold whatever the order of the flags. The first failure ends parsing with the options
 * filled only up to that point, so a caller must look at the error before using them.
 */
#include "game/app/ProgramOptions.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace snowlark {

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
  // from_chars skips no spaces and takes no plus sign, and ptr must reach the end, so "12" passes
  // while "12a", " 12" and an empty text fail. A number too large for T sets ec and is refused,
  // not wrapped around.
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Overload resolution prefers this plain function to the template when out is a double, so the
// integer types do not depend on the library check below.
bool ParseNumber(const std::string& text, double& out) {
#if defined(__cpp_lib_to_chars)
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
#else
  // The browser's C++ library reads no floating-point numbers with from_chars; strtod does, but it
  // skips leading spaces and takes a sign, which the desktop refuses.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+') return false;
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so a value left by an
  // earlier call would make a good number look out of range.
  errno = 0;
  out = std::strtod(text.c_str(), &end);
  return errno != ERANGE && end == text.c_str() + text.size();
#endif
}

// A finite decimal number, nothing before or after it ("nan", "inf" and " 1" are not numbers here).
bool ParseDouble(const std::string& text, double& out) {
  return ParseNumber(text, out) && std::isfinite(out);
}

bool ParseSize(const std::string& text, int& w, int& h) {
  // Splits at the first x: "750x1334" gives 750 and 1334, while "750x" fails on its empty half and
  // "1x2x3" on the text left over after the 2. w may already be overwritten when the result is
  // false.
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w > 0 && h > 0;
}

bool ParseRect(const std::string& text, engine::Rect& r) {
  double v[4];
  std::stringstream in(text);
  std::string part;
  int n = 0;
  while (std::getline(in, part, ',')) {
    // The count is tested before v[n] is written, so a fifth part is refused instead of running
    // past the array.
    if (n == 4 || !ParseDouble(part, v[n])) return false;
    ++n;
  }
  // Fewer than four parts are refused too. The corner may lie at 0, but an area without width or
  // height is not accepted.
  if (n != 4 || v[0] < 0 || v[1] < 0 || v[2] <= 0 || v[3] <= 0) return false;
  r = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]), static_cast<float>(v[3])};
  return true;
}

}  // namespace

// Written by hand, apart from the parser: a new flag needs a branch in ParseProgramOptions and its
// own lines here, and a changed default must be carried into this text.
std::string ProgramUsage() {
  return "usage: snowlark [flags]\n"
         "  --headless            run without a window or sound (tests, benchmarks, servers)\n"
         "  --offscreen           draw without a window (screenshots on machines without a display)\n"
         "  --autoplay            a bot plays through the pointer like a person\n"
         "  --runs N              with --autoplay: runs to play (Retry from the result), then stop\n"
         "  --frames N            stop after N frames\n"
         "  --seed S              seed the random numbers (the default is a new seed each run)\n"
         "  --fixed-dt S          real seconds per shown frame when headless or offscreen (default\n"
         "                        1/60: one 1/60 s game step a frame; 1/30: two steps a frame)\n"
         "  --data-dir DIR        where the save file lives\n"
         "  --size WxH            screen size in pixels (default 750x1334)\n"
         "  --safe-area X,Y,W,H   safe area in pixels, origin bottom-left\n"
         "  --dpi N               screen density in dots per inch (160 is 1 pixel per dp; default:\n"
         "                        the display's, 160 offscreen, 326 headless)\n"
         "  --lang CODE           system language, e.g. en or ja\n"
         "  --platform NAME       android or desktop (chooses the back key)\n"
         "  --ads MODE            the stand-in ads network: fill (default), nofill, slow or never\n"
         "  --screenshot F:FILE   write frame F as a PNG to FILE (may be given more than once)\n"
         "  --report FILE         write a JSON summary: runs, best, frame rate, start-up time, ...\n"
         "  --leaderboard URL     the online leaderboard, e.g. http://192.168.1.20:8080 (\"none\": offline)\n"
         "  --replay FILE         a run's replay (last.replay in the data folder, say; or a shared\n"
         "                        link): with --headless play it and print its score, else watch it\n"
         "  --verify              with --replay --headless: exit 0 only when the replay comes to\n"
         "                        exactly its recorded score, steps and final state\n"
         "  --check-replays       with --autoplay: read each run's replay back from the data folder\n"
         "                        and verify it on a thread of its own\n"
         "  --targets FILE        keep FILE up to date with where the buttons on screen are (JSON,\n"
         "                        for test drivers that touch the game with real input events)\n"
         "  --help                this text\n";
}

ParseResult ParseProgramOptions(const std::vector<std::string>& args) {
  ParseResult result;
  ProgramOptions& o = result.options;
  bool runsGiven = false;
  auto fail = [&](const std::string& message) {
    result.error = message;
    return result;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Moves i on to the value, so the loop does not read it again as a flag. When the flag is the
    // last argument it returns false and leaves out untouched.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (flag == "--help" || flag == "-h") {
      // Parsing goes on after this flag, so a bad one behind it still ends in an error.
      o.help = true;
    } else if (flag == "--headless") {
      o.headless = true;
    } else if (flag == "--offscreen") {
      o.offscreen = true;
    } else if (flag == "--screenshot") {
      ScreenshotRequest shot;
      // Stays npos when the value is missing or has no colon, and the test below then stops before
      // it reaches substr. In "120:out/title.png" the colon is at 3, so the frame is 120 and the
      // rest is the file; further colons stay part of the file name.
      auto colon = std::string::npos;
      if (value(v)) colon = v.find(':');
      if (colon == std::string::npos || !ParseNumber(v.substr(0, colon), shot.frame) || shot.frame < 0 || colon + 1 >= v.size())
        return fail("--screenshot needs FRAME:FILE, e.g. 120:out/title.png");
      shot.file = v.substr(colon + 1);
      // Repeating this flag adds a request, whereas for the other flags with a value the last one
      // given wins.
      o.screenshots.push_back(shot);
    } else if (flag == "--report") {
      if (!value(o.reportFile) || o.reportFile.empty()) return fail("--report needs a file");
    } else if (flag == "--targets") {
      if (!value(o.targetsFile) || o.targetsFile.empty()) return fail("--targets needs a file");
    } else if (flag == "--autoplay") {
      o.autoplay = true;
    } else if (flag == "--runs") {
      // Noted separately because o.runs alone cannot tell a given value from an equal default.
      runsGiven = true;
      if (!value(v) || !ParseNumber(v, o.runs) || o.runs < 1 || o.runs > ProgramOptions::MAX_RUNS)
        return fail("--runs needs a whole number of runs from 1 to " + std::to_string(ProgramOptions::MAX_RUNS));
    } else if (flag == "--frames") {
      if (!value(v) || !ParseNumber(v, o.frames) || o.frames < 0) return fail("--frames needs a whole number of frames");
    } else if (flag == "--seed") {
      uint64_t s;
      // s has no value until the parse succeeds, so it is copied only afterwards. A minus sign is
      // refused because the type is unsigned.
      if (!value(v) || !ParseNumber(v, s)) return fail("--seed needs a whole number");
      o.seed = s;
    } else if (flag == "--fixed-dt") {
      // Both limits are themselves allowed. The message spells them out as text, so a change to
      // either constant must be repeated there.
      if (!value(v) || !ParseDouble(v, o.fixedDelta) || o.fixedDelta < ProgramOptions::MIN_FIXED_DELTA ||
          o.fixedDelta > ProgramOptions::MAX_FIXED_DELTA)
        return fail("--fixed-dt needs seconds from 0.0001 to 1, e.g. 0.0166667");
    } else if (flag == "--data-dir") {
      if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder");
    } else if (flag == "--size") {
      if (!value(v) || !ParseSize(v, o.width, o.height)) return fail("--size needs WIDTHxHEIGHT in pixels, e.g. 1080x2340");
    } else if (flag == "--safe-area") {
      engine::Rect r;
      if (!value(v) || !ParseRect(v, r)) return fail("--safe-area needs X,Y,WIDTH,HEIGHT in pixels");
      o.safeArea = r;
    } else if (flag == "--dpi") {
      double dpi = 0;
      // The range is tested on the double, before the value is narrowed to float. This message
      // also repeats its limits by hand.
      if (!value(v) || !ParseDouble(v, dpi) || dpi < ProgramOptions::MIN_DPI || dpi > ProgramOptions::MAX_DPI)
        return fail("--dpi needs dots per inch from 60 to 1000, e.g. 480 for three pixels a dp");
      o.dpi = static_cast<float>(dpi);
    } else if (flag == "--lang") {
      if (!value(o.language) || o.language.empty()) return fail("--lang needs a language code, e.g. en or ja");
    } else if (flag == "--platform") {
      if (!value(o.platform) || (o.platform != "android" && o.platform != "desktop"))
        return fail("--platform needs android or desktop");
    } else if (flag == "--leaderboard") {
      if (!value(v) || (v != "none" && !(v.starts_with("http://") && v.size() > 7 && v.back() != '/')))
        return fail("--leaderboard needs an address like http://host:8080 (no path), or none");
      o.leaderboard = v == "none" ? "" : v;
    } else if (flag == "--ads") {
      if (!value(o.ads) || (o.ads != "fill" && o.ads != "nofill" && o.ads != "slow" && o.ads != "never"))
        return fail("--ads needs fill, nofill, slow or never");
    } else if (flag == "--replay") {
      if (!value(o.replayFile) || o.replayFile.empty()) return fail("--replay needs a replay file");
    } else if (flag == "--verify") {
      o.verify = true;
    } else if (flag == "--check-replays") {
      o.checkReplays = true;
    } else {
      return fail("unknown flag \"" + flag + "\"");
    }
  }
  // These checks wait for the end of the loop, since --verify may come before the --replay and
  // --headless it depends on.
  if (o.verify && (o.replayFile.empty() || !o.headless)) return fail("--verify checks a replay headless: it needs --replay FILE and --headless");
  if (o.checkReplays && !o.autoplay) return fail("--check-replays checks the bot's runs: it needs --autoplay");
  if (!o.replayFile.empty() && o.autoplay) return fail("--replay plays a recorded run; the bot (--autoplay) cannot play it too");
  // Runs are the bot's: without it nobody would ever finish them, and the program would run on.
  if (runsGiven && !o.autoplay) return fail("--runs is for the bot: give --autoplay too, or --frames N to stop after N frames");
  // The safe area is part of the screen: checked once the screen's size is known, whatever the
  // order of the flags.
  if (o.safeArea) {
    const engine::Rect& r = *o.safeArea;
    // Adding as doubles keeps float rounding from hiding a small overhang. On a 750x1334 screen,
    // 0,44,750,1246 ends at 1290 and passes, while 0,100,750,1246 ends at 1346 and is refused;
    // touching the edge is allowed.
    if (static_cast<double>(r.x) + r.width > o.width || static_cast<double>(r.y) + r.height > o.height)
      return fail("--safe-area must lie inside the " + std::to_string(o.width) + "x" + std::to_string(o.height) + " screen");
  }
  return result;
}

}  // namespace snowlark
