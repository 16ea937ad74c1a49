// Where the desktop keeps the player's data, and which language it reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/sdl/SdlSystem.h"
#include "tests/engine/platform/sdl/SdlTestKit.h"

namespace {

namespace fs = std::filesystem;

// No folder below the temp home exists beforehand, so the directory check shows that PrefPath
// makes the whole chain itself, four levels deep in the HOME case.
TEST(SdlSystemTest, PrefPathIsTheAppsFolderUnderTheUsersDataHomeAndExists) {
  sdltest::TempDir home;
  struct Case {
    const char* what;
    bool setXdg;
    fs::path expected;
  };
  const Case cases[] = {
      {"XDG_DATA_HOME set", true, fs::path(home.Path()) / "xdg" / "quillmoth" / "snowlark"},
      {"only HOME", false, fs::path(home.Path()) / ".local" / "share" / "quillmoth" / "snowlark"},
  };
  for (const Case& c : cases) {
    sdltest::ScopedEnv homeVar("HOME", home.Path());
    sdltest::ScopedEnv xdgVar("XDG_DATA_HOME", c.setXdg ? home.Path() + "/xdg" : "");
    // ScopedEnv can set a variable but not remove it, so the HOME case removes it by hand. The
    // guard saved the old value before this and still puts it back at the end of the pass.
    if (!c.setXdg) unsetenv("XDG_DATA_HOME");
    std::string error;
    const std::string path = engine::sdl::PrefPath(engine::sdl::PREF_ORGANISATION, engine::sdl::PREF_APP, &error);
    ASSERT_FALSE(path.empty()) << c.what << ": " << error;
    // Compared as paths, not strings: a trailing separator gives fs::path an extra last element,
    // so "a/b/" and "a/b" differ and the check catches it.
    EXPECT_EQ(fs::path(path), c.expected) << c.what << ": no trailing separator, under the user's data home";
    EXPECT_TRUE(fs::is_directory(path)) << c.what << ": made if missing";
  }
}

TEST(SdlSystemTest, PrefPathThatCannotBeMadeSaysWhy) {
  sdltest::TempDir home;
  const std::string blocker = home.Path() + "/file";
  { std::FILE* f = std::fopen(blocker.c_str(), "w"); ASSERT_NE(f, nullptr); std::fclose(f); }
  sdltest::ScopedEnv xdgVar("XDG_DATA_HOME", blocker);  // a file where a folder must go
  std::string error;
  EXPECT_EQ(engine::sdl::PrefPath("quillmoth", "snowlark", &error), "");
  EXPECT_NE(error.find("no folder for saved data"), std::string::npos) << error;
  EXPECT_NE(error.find("quillmoth/snowlark"), std::string::npos) << error;
}

TEST(SdlSystemTest, LanguageComesFromTheUsersLocale) {
  struct Case {
    const char* lang;
    engine::SystemLanguage expected;
  };
  const Case cases[] = {{"ja_JP.UTF-8", engine::SystemLanguage::Japanese},
                        {"en_GB.UTF-8", engine::SystemLanguage::English},
                        {"fr_FR", engine::SystemLanguage::French},
                        {"nl_NL.UTF-8", engine::SystemLanguage::Unknown}};
  for (const Case& c : cases) {
    // SDL reads LC_ALL first, then LC_MESSAGES and LANG; LANGUAGE may list more.
    sdltest::ScopedEnv all("LC_ALL", c.lang);
    // All three variables get the same value, so neither the order they are read in nor the
    // settings of the machine running the test can change the result.
    sdltest::ScopedEnv messages("LC_MESSAGES", c.lang);
    sdltest::ScopedEnv lang("LANG", c.lang);
    sdltest::ScopedEnv language("LANGUAGE", "");
    unsetenv("LANGUAGE");
    EXPECT_EQ(engine::sdl::PreferredLanguage(), c.expected) << c.lang << " (SDL says \"" << engine::sdl::PreferredLocale() << "\")";
  }
}

TEST(SdlSystemTest, ThePlatformUsesThePrefPathUnlessGivenAFolder) {
  sdltest::TempDir home;
  sdltest::ScopedEnv xdgVar("XDG_DATA_HOME", home.Path());
  auto options = sdltest::Offscreen(120, 200, "");
  {
    // The macro declares variables named after its argument, so each use needs a block of its own,
    // which also destroys the first platform before the second is made. A skip returns from the
    // whole test, later checks included.
    SDLTEST_CREATE_OR_SKIP(platform, options);
    EXPECT_EQ(fs::path(platform->PersistentDataPath()), fs::path(home.Path()) / "quillmoth" / "snowlark");
  }
  options.dataPath = home.Path() + "/given/deeper";
  {
    SDLTEST_CREATE_OR_SKIP(platform, options);
    EXPECT_EQ(platform->PersistentDataPath(), home.Path() + "/given/deeper");
    EXPECT_TRUE(fs::is_directory(platform->PersistentDataPath())) << "a given folder is made if missing";
  }
  // A file where the folder must go: refused, naming the folder.
  { std::FILE* f = std::fopen((home.Path() + "/blocked").c_str(), "w"); ASSERT_NE(f, nullptr); std::fclose(f); }
  options.dataPath = home.Path() + "/blocked/data";
  std::string error;
  // Both platforms above have started by now, so a null result here points to the blocked folder
  // and not to a missing display.
  EXPECT_EQ(engine::sdl::CreateSdlPlatform(options, &error), nullptr);
  EXPECT_NE(error.find("no folder for saved data: cannot make " + options.dataPath), std::string::npos) << error;
}

}  // namespace
