#include "engine/app/Files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/app/Errors.h"

namespace fs = std::filesystem;
using engine::Files;

namespace {

struct FilesTest : ::testing::Test {
  std::string dir;

  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "snowlark-files-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string PathOf(const std::string& name) const { return dir + "/" + name; }

  void WriteRaw(const std::string& name, const std::string& bytes) const {
    std::ofstream(PathOf(name), std::ios::binary) << bytes;
  }
  std::string ReadRaw(const std::string& name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
  }
};

TEST_F(FilesTest, ExistsTellsFilesFoldersAndNothing) {
  WriteRaw("file", "x");
  fs::create_directory(PathOf("folder"));
  EXPECT_TRUE(Files::Exists(PathOf("file")));
  EXPECT_TRUE(Files::Exists(PathOf("folder")));
  EXPECT_FALSE(Files::Exists(PathOf("missing")));
  EXPECT_FALSE(Files::Exists(PathOf("file/below-a-file")));
}

TEST_F(FilesTest, ALinkIsThereEvenWhenItLeadsNowhere) {
  fs::create_symlink("missing", PathOf("broken"));
  fs::create_symlink("loop-b", PathOf("loop-a"));
  fs::create_symlink("loop-a", PathOf("loop-b"));
  EXPECT_TRUE(Files::Exists(PathOf("broken")));
  EXPECT_TRUE(Files::Exists(PathOf("loop-a")));
}

TEST_F(FilesTest, RemoveStaleTemporariesTakesOnlyTheInterruptedReplacesOfThatFile) {
  WriteRaw("save", "the save");
  WriteRaw("save.tmp-Ab3dE9", "half");
  WriteRaw("save.tmp-000000", "half");
  WriteRaw("save.tmp-Ab3dE", "keep");
  WriteRaw("other.tmp-Ab3dE9", "keep");
  fs::create_directory(PathOf("save.tmp-folder"));
  // A save under way elsewhere holds the lock on its temporary file.
  WriteRaw("save.tmp-inUse1", "being written");
  const int inUse = open(PathOf("save.tmp-inUse1").c_str(), O_RDONLY);
  ASSERT_GE(inUse, 0);
  ASSERT_EQ(flock(inUse, LOCK_EX), 0);
  const std::vector<std::string> removed = Files::RemoveStaleTemporaries(PathOf("save"));
  close(inUse);
  EXPECT_EQ(std::set<std::string>(removed.begin(), removed.end()),
            (std::set<std::string>{PathOf("save.tmp-Ab3dE9"), PathOf("save.tmp-000000")}));
  EXPECT_EQ(Names(), (std::set<std::string>{"save", "save.tmp-Ab3dE", "other.tmp-Ab3dE9", "save.tmp-folder", "save.tmp-inUse1"}));
  // Once that save is over (or its process gone), the file is stale.
  EXPECT_EQ(Files::RemoveStaleTemporaries(PathOf("save")), std::vector<std::string>{PathOf("save.tmp-inUse1")});
  EXPECT_TRUE(Files::RemoveStaleTemporaries(PathOf("save")).empty());
  EXPECT_TRUE(Files::RemoveStaleTemporaries(PathOf("no-folder/save")).empty());
}

TEST_F(FilesTest, ReadAllReturnsEveryByte) {
  std::string bytes;
  for (int i = 0; i < 10000; ++i) bytes.push_back(static_cast<char>(i * 7));
  WriteRaw("data", bytes);
  EXPECT_EQ(Files::ReadAll(PathOf("data"), bytes.size()), bytes);
}

TEST_F(FilesTest, ReadAllErrorsNameThePathAndTheReason) {
  WriteRaw("big", std::string(101, 'x'));
  fs::create_directory(PathOf("folder"));
  ASSERT_EQ(mkfifo(PathOf("fifo").c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::string reason;
  };
  const Case cases[] = {
      {PathOf("missing"), std::string("cannot open: ") + std::strerror(ENOENT)},
      {PathOf("folder"), "not a regular file"},
      {PathOf("fifo"), "not a regular file"},  // and no wait for a writer
      {PathOf("big"), "longer than the 100 bytes it may have"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      Files::ReadAll(c.path, 100);
      ADD_FAILURE() << "no error";
    } catch (const engine::FileError& e) {
      EXPECT_EQ(e.Path(), c.path);
      EXPECT_EQ(e.Reason(), c.reason);
      EXPECT_EQ(std::string(e.what()), c.path + ": " + c.reason);
    }
  }
}

TEST_F(FilesTest, ReplaceCreatesAndReplacesLeavingNoTemporaryFile) {
  Files::Replace(PathOf("save"), "first");
  EXPECT_EQ(ReadRaw("save"), "first");
  Files::Replace(PathOf("save"), std::string("se\0cond", 7));
  EXPECT_EQ(ReadRaw("save"), std::string("se\0cond", 7));
  EXPECT_EQ(Names(), std::set<std::string>{"save"});
}

struct InjectedCase {
  Files::ReplaceStep step;
  int error;
  const char* reason;
};

TEST_F(FilesTest, AFailedReplaceLeavesTheOldFileAndReportsWhy) {
  const InjectedCase cases[] = {
      {Files::ReplaceStep::Create, EACCES, "cannot create a temporary file beside it"},
      {Files::ReplaceStep::Write, ENOSPC, "cannot write the new file"},
      {Files::ReplaceStep::Flush, EIO, "cannot flush the new file to disk"},
      {Files::ReplaceStep::Rename, EROFS, "cannot rename the new file over it"},
  };
  WriteRaw("save", "old bytes");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    Files::FailNextReplace(c.step, c.error);
    try {
      Files::Replace(PathOf("save"), "new bytes");
      ADD_FAILURE() << "no error";
    } catch (const engine::FileError& e) {
      EXPECT_EQ(e.Path(), PathOf("save"));
      EXPECT_EQ(e.Reason(), std::string(c.reason) + ": " + std::strerror(c.error));
    }
    EXPECT_EQ(ReadRaw("save"), "old bytes");
    EXPECT_EQ(Names(), std::set<std::string>{"save"});
  }
  // The failure was one shot each time.
  Files::Replace(PathOf("save"), "new bytes");
  EXPECT_EQ(ReadRaw("save"), "new bytes");
}

TEST_F(FilesTest, ReplaceBelowARegularFileFailsWithTheSystemReason) {
  WriteRaw("file", "x");
  const std::string path = PathOf("file/save");
  try {
    Files::Replace(path, "bytes");
    ADD_FAILURE() << "no error";
  } catch (const engine::FileError& e) {
    EXPECT_EQ(e.Path(), path);
    EXPECT_EQ(e.Reason(), std::string("cannot create a temporary file beside it: ") + std::strerror(ENOTDIR));
  }
  EXPECT_EQ(ReadRaw("file"), "x");
}

TEST_F(FilesTest, MoveAsideNeverReplacesAnEarlierFile) {
  for (const char* content : {"one", "two", "three"}) {
    WriteRaw("save", content);
    Files::MoveAside(PathOf("save"), ".bad");
  }
  EXPECT_EQ(Names(), (std::set<std::string>{"save.bad", "save.2.bad", "save.3.bad"}));
  EXPECT_EQ(ReadRaw("save.bad"), "one");
  EXPECT_EQ(ReadRaw("save.2.bad"), "two");
  EXPECT_EQ(ReadRaw("save.3.bad"), "three");
}

TEST_F(FilesTest, MoveAsideReturnsTheNewNameAndMovesFolders) {
  fs::create_directory(PathOf("save"));
  WriteRaw("save.bad", "earlier");
  WriteRaw("save/inside", "kept");
  EXPECT_EQ(Files::MoveAside(PathOf("save"), ".bad"), PathOf("save.2.bad"));
  EXPECT_EQ(ReadRaw("save.bad"), "earlier");
  EXPECT_EQ(ReadRaw("save.2.bad/inside"), "kept");
  EXPECT_FALSE(Files::Exists(PathOf("save")));
}

TEST_F(FilesTest, MoveAsideOfAMissingFileFails) {
  try {
    Files::MoveAside(PathOf("missing"), ".bad");
    ADD_FAILURE() << "no error";
  } catch (const engine::FileError& e) {
    EXPECT_EQ(e.Path(), PathOf("missing"));
    EXPECT_NE(e.Reason().find(std::strerror(ENOENT)), std::string::npos) << e.Reason();
  }
  EXPECT_TRUE(Names().empty());
}

}  // namespace

namespace {
int changesSeen = 0;
void CountChange() { ++changesSeen; }
}  // namespace

// The browser copies its data folder out after each change: it must hear of every change that
// happened, and of none that did not.
TEST_F(FilesTest, TheChangeListenerHearsOfEachChangeAndOfNoFailedOne) {
  changesSeen = 0;
  Files::SetChangeListener(&CountChange);
  Files::Replace(PathOf("save"), "one");
  EXPECT_EQ(changesSeen, 1);
  Files::FailNextReplace(Files::ReplaceStep::Rename, EIO);
  EXPECT_THROW(Files::Replace(PathOf("save"), "two"), engine::FileError);
  EXPECT_EQ(changesSeen, 1);
  Files::MoveAside(PathOf("save"), ".bad");
  EXPECT_EQ(changesSeen, 2);
  EXPECT_THROW(Files::MoveAside(PathOf("save"), ".bad"), engine::FileError);
  EXPECT_EQ(changesSeen, 2);
  Files::SetChangeListener(nullptr);
  Files::Replace(PathOf("save"), "three");
  EXPECT_EQ(changesSeen, 2);
}
