/*
 * Checks which folder is chosen for the game's data, and when a choice is refused. The environment
 * is a map read through a lookup function, and the temporary folder is made anew for each test, so
 * the choice does not depend on the variables of whoever runs it. With no usable home the choice
 * falls to a private folder inside that temporary one, which the tests then inspect or spoil
 * beforehand. A refusal shows as an empty path with an error text.
 */
#include "main/DataFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>

namespace fs = std::filesystem;
using snowlark::ChooseDataFolder;

namespace {

struct DataFolderTest : ::testing::Test {
  std::string temp;
  std::map<std::string, std::string> env;

  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "snowlark-datafolder-XXXXXX").string();
    // mkdtemp replaces the X letters in place, so the pattern holds the real path afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    temp = pattern;
  }
  void TearDown() override { fs::remove_all(temp); }

  snowlark::DataFolderChoice Choose() const {
    // Null stands for an unset variable and an empty string for one set to nothing. The returned
    // text belongs to the map, which stays unchanged during the call.
    return ChooseDataFolder([this](const char* name) -> const char* {
      auto it = env.find(name);
      return it == env.end() ? nullptr : it->second.c_str();
    }, temp);
  }
  // The name carries the effective user id, so users who share a temporary folder get different
  // names.
  std::string Private() const { return temp + "/snowlark-" + std::to_string(geteuid()); }
};

TEST_F(DataFolderTest, XdgDataHomeWhenAbsoluteElseTheHomesShareFolder) {
  struct Case {
    const char* xdg;
    const char* home;
    std::string expected;
  };
  const Case cases[] = {
      {"/data/me", "/home/me", "/data/me/quillmoth/snowlark"},
      {"relative/data", "/home/me", "/home/me/.local/share/quillmoth/snowlark"},  // the XDG rule: ignored
      {"", "/home/me", "/home/me/.local/share/quillmoth/snowlark"},
      {nullptr, "/home/me", "/home/me/.local/share/quillmoth/snowlark"},
      {"/data/me", "relative-home", "/data/me/quillmoth/snowlark"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    env.clear();
    // A null row leaves the variable out of the map, which keeps unset apart from the empty row
    // above it.
    if (c.xdg) env["XDG_DATA_HOME"] = c.xdg;
    env["HOME"] = c.home;
    const auto choice = Choose();
    EXPECT_EQ(choice.path, c.expected);
    EXPECT_EQ(choice.error, "");
  }
}

TEST_F(DataFolderTest, WithoutAHomeAPrivateFolderIsMadeAndSaidSo) {
  const auto choice = Choose();
  EXPECT_EQ(choice.path, Private() + "/quillmoth/snowlark");
  EXPECT_NE(choice.note.find(Private()), std::string::npos) << choice.note;
  struct stat info {};
  // lstat does not follow links, so a link to a folder would fail the check below.
  ASSERT_EQ(lstat(Private().c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  env["HOME"] = "";  // set but empty is no home either
  // The folder from the first call is still there, so this also shows that an existing one with
  // the right mode is accepted.
  EXPECT_EQ(Choose().path, Private() + "/quillmoth/snowlark");
}

TEST_F(DataFolderTest, APrivateFolderOthersCouldUseIsRefused) {
  fs::create_directory(Private());
  // Set by chmod because the mode given at creation is cut down by the umask.
  chmod(Private().c_str(), 0777);  // made by someone else's hand, open to all
  auto choice = Choose();
  EXPECT_EQ(choice.path, "");
  EXPECT_NE(choice.error.find("can be opened by other users"), std::string::npos) << choice.error;
  EXPECT_NE(choice.error.find("--data-dir"), std::string::npos) << choice.error;

  fs::remove(Private());
  fs::create_directory(temp + "/elsewhere");
  // The link leads to a real folder, so a check that followed it would find nothing wrong; the
  // link itself has to be noticed.
  fs::create_symlink(temp + "/elsewhere", Private());  // a link planted under the name
  choice = Choose();
  EXPECT_EQ(choice.path, "");
  EXPECT_NE(choice.error.find("is not a folder"), std::string::npos) << choice.error;
}

// A relative HOME is no home (it would be wherever the program was started from): the private
// folder is used and the note says why.
TEST_F(DataFolderTest, ARelativeHomeCountsAsNone) {
  for (const char* home : {"relative-home", "./home", "home/me"}) {
    SCOPED_TRACE(home);
    // Replaces the whole map, so no other variable can supply a folder.
    env = {{"HOME", home}};
    const auto choice = Choose();
    EXPECT_EQ(choice.path, Private() + "/quillmoth/snowlark");
    EXPECT_NE(choice.note.find("HOME is not an absolute path"), std::string::npos) << choice.note;
  }
}

TEST_F(DataFolderTest, TheTemporaryFolderIsAnAbsoluteTmpdirElseTmp) {
  const std::pair<const char*, std::string> cases[] = {
      {"/var/tmp/me", "/var/tmp/me"}, {"relative-tmp", "/tmp"}, {"", "/tmp"}, {nullptr, "/tmp"}};
  for (const auto& [tmpdir, expected] : cases) {
    SCOPED_TRACE(tmpdir ? tmpdir : "(unset)");
    env.clear();
    if (tmpdir) env["TMPDIR"] = tmpdir;
    EXPECT_EQ(snowlark::TemporaryFolder([this](const char* name) -> const char* {
                auto it = env.find(name);
                return it == env.end() ? nullptr : it->second.c_str();
              }),
              expected);
  }
}

// Readable or writable by the folder's group is not private either.
TEST_F(DataFolderTest, APrivateFolderItsGroupCouldUseIsRefused) {
  // One permission beyond the owner's is enough: 0710 only lets the group enter and 0701 only lets
  // others enter, yet both are refused.
  for (mode_t mode : {0750, 0770, 0710, 0701, 0705}) {
    // The trace prints the mode in decimal, so 0750 shows as 488.
    SCOPED_TRACE(mode);
    fs::remove_all(Private());
    fs::create_directory(Private());
    chmod(Private().c_str(), mode);
    const auto choice = Choose();
    EXPECT_EQ(choice.path, "");
    EXPECT_NE(choice.error.find("can be opened by other users"), std::string::npos) << choice.error;
  }
  fs::remove_all(Private());
  // With the spoiled folder gone the same call succeeds, so the refusals came from the mode alone.
  EXPECT_EQ(Choose().path, Private() + "/quillmoth/snowlark");  // made afresh, 0700
}

}  // namespace
