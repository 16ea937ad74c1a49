// The asset tools themselves: bad input gets a clear message and a failing exit code, and the
// synthesiser writes the same bytes every time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// The tools run as separate programs through RunTool and are judged by their exit code, their
// stderr and the files they leave. The AssetTools fixture gives each test a new scratch folder for
// input files, output and the captured stderr, and removes it afterwards. The synthesiser's output
// is also compared byte for byte with the audio in the assets folder.
struct ToolRun {
  int exitCode;
  std::string stderrText;
};

// Runs a tool through the shell with its stderr captured.
ToolRun RunTool(const std::string& commandLine, const fs::path& scratch) {
  const fs::path errors = scratch / "stderr.txt";
  // The shell parses this line, so callers put single quotes around their paths. Only stderr is
  // redirected.
  const int status = std::system((commandLine + " 2>'" + errors.string() + "'").c_str());
  std::ifstream in(errors);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // std::system returns a wait status, not the exit code itself. A status that is not a normal
  // exit becomes -1, so it cannot pass for success.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {(std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()};
}

class AssetTools : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder of its own: the same test may be running from another build on this machine.
    std::string pattern = (fs::temp_directory_path() / "snowlark_assettools_XXXXXX").string();
    // mkdtemp fills in the six X's in place, so it needs a writable string, and scratch is set
    // only once the folder exists.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "cannot make a scratch folder under " << fs::temp_directory_path();
    scratch = pattern;
  }
  void TearDown() override {
    // TearDown runs even when SetUp failed, and scratch is then still empty.
    if (!scratch.empty()) fs::remove_all(scratch);
  }
  fs::path scratch;
};

TEST_F(AssetTools, FontBakerNamesAMissingFontFileAndFails) {
  const std::string missing = (scratch / "NoSuchFont.ttf").string();
  const ToolRun run = RunTool(std::string("'") + SNOWLARK_FONTBAKE_EXE + "' --out '" + (scratch / "out").string() +
                              "' --ascii --face Regular --font '" + missing + "'",
                          scratch);
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.stderrText.find(missing), std::string::npos) << run.stderrText;
  EXPECT_FALSE(fs::exists(scratch / "out" / "FontAtlas.json")) << "wrote an atlas without its font";
}

TEST_F(AssetTools, FontBakerRejectsACharacterNoFontHas) {
  std::ofstream(scratch / "chars.txt") << "確\n";  // a kanji, and the Latin font alone
  const ToolRun run = RunTool(std::string("'") + SNOWLARK_FONTBAKE_EXE + "' --out '" + (scratch / "out").string() +
                              "' --chars '" + (scratch / "chars.txt").string() +
                              "' --face Regular --font '" + SNOWLARK_LATIN_FONT + "'",
                          scratch);
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.stderrText.find("U+78BA"), std::string::npos) << run.stderrText;
}

TEST_F(AssetTools, SynthWritesTheSameFilesAsTheBuildAndClearsStaleClips) {
  fs::create_directories(scratch / "Audio" / "SE");
  // Sorted by name, this file would come before 02_Swap.ogg and push that clip from index 2 to 3.
  std::ofstream(scratch / "Audio" / "SE" / "02_Old.ogg") << "left by an older build";
  const ToolRun run = RunTool(std::string("'") + SNOWLARK_SYNTH_EXE + "' '" + scratch.string() + "'", scratch);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_FALSE(fs::exists(scratch / "Audio" / "SE" / "02_Old.ogg")) << "a stale clip would shift the sound ids";
  int compared = 0;
  for (const char* folder : {"SE", "BGM"}) {
    for (const auto& entry : fs::directory_iterator(fs::path(SNOWLARK_ASSETS_DIR) / "Audio" / folder)) {
      const fs::path again = scratch / "Audio" / folder / entry.path().filename();
      // A file the tool did not write reads as an empty string, so it shows up as a difference.
      EXPECT_EQ(ReadBytes(entry.path()), ReadBytes(again)) << entry.path().filename() << " differs between runs";
      ++compared;
    }
  }
  // Without the count, empty asset folders would pass with nothing compared.
  EXPECT_EQ(compared, 7);  // five effects and two loops
}

}  // namespace
