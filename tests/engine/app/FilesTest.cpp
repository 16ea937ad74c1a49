/*
 * Runs the file helpers on real files in a fresh temporary folder and checks what is left on disk
 * after reads, replaces, set-asides and merged updates. Files are prepared and read back with
 * plain streams, so the helpers are not used to check themselves, and the folder's names are
 * compared as a whole so that a forgotten temporary file shows up. Injected errors, a second
 * process and a watcher thread bring about failures and overlaps. The mirror is state shared by
 * the whole program, so a test that sets one clears it again.
 */
#include "engine/app/Files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include "engine/app/Errors.h"
#include "engine/app/FolderLock.h"
#include "engine/app/SharedRecord.h"

namespace fs = std::filesystem;
using engine::Files;

namespace {

struct FilesTest : ::testing::Test {
  std::string dir;

  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "snowlark-files-XXXXXX").string();
    // Fills in the six X characters in place, so the pattern holds the real folder name
    // afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string PathOf(const std::string& name) const { return dir + "/" + name; }

  void WriteRaw(const std::string& name, const std::string& bytes) const {
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the helper under test looks at it.
    std::ofstream(PathOf(name), std::ios::binary) << bytes;
  }
  std::string ReadRaw(const std::string& name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Lists files, links and folders directly in the test folder, not what lies below them. A set is
  // used because directory order is unspecified.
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
  // A path that goes through a regular file cannot lead anywhere; the answer is a plain no and not
  // an error.
  EXPECT_FALSE(Files::Exists(PathOf("file/below-a-file")));
}

TEST_F(FilesTest, ALinkIsThereEvenWhenItLeadsNowhere) {
  // None of these links can be followed to a file: one target is absent and the other two point at
  // each other. Exists therefore has to look at the link itself.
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
  // Five characters after the dash where a temporary name has six, so this is someone else's file.
  // The folder below does have six, and is spared only because it is not a file.
  WriteRaw("save.tmp-Ab3dE", "keep");
  WriteRaw("other.tmp-Ab3dE9", "keep");
  fs::create_directory(PathOf("save.tmp-folder"));
  // A save under way elsewhere holds the lock on its temporary file.
  WriteRaw("save.tmp-inUse1", "being written");
  // A flock belongs to the opened file, not to the process, so this lock also blocks a separate
  // open of the same file made by the helper in this very process.
  const int inUse = open(PathOf("save.tmp-inUse1").c_str(), O_RDONLY);
  ASSERT_GE(inUse, 0);
  ASSERT_EQ(flock(inUse, LOCK_EX), 0);
  const std::vector<std::string> removed = Files::RemoveStaleTemporaries(PathOf("save"));
  // Closing the only descriptor gives up the lock, which is what makes the file stale for the next
  // call.
  close(inUse);
  EXPECT_EQ(std::set<std::string>(removed.begin(), removed.end()),
            (std::set<std::string>{PathOf("save.tmp-Ab3dE9"), PathOf("save.tmp-000000")}));
  EXPECT_EQ(Names(), (std::set<std::string>{"save", "save.tmp-Ab3dE", "other.tmp-Ab3dE9", "save.tmp-folder", "save.tmp-inUse1"}));
  // Once that save is over (or its process gone), the file is stale.
  EXPECT_EQ(Files::RemoveStaleTemporaries(PathOf("save")), std::vector<std::string>{PathOf("save.tmp-inUse1")});
  EXPECT_TRUE(Files::RemoveStaleTemporaries(PathOf("save")).empty());
  // A folder that does not exist gives an empty list, not an error.
  EXPECT_TRUE(Files::RemoveStaleTemporaries(PathOf("no-folder/save")).empty());
}

TEST_F(FilesTest, ReadAllReturnsEveryByte) {
  std::string bytes;
  // As 7 is odd, the low bytes run through all 256 values, zero and line breaks among them, again
  // and again.
  for (int i = 0; i < 10000; ++i) bytes.push_back(static_cast<char>(i * 7));
  WriteRaw("data", bytes);
  // The limit is the exact size, which must still be accepted; the next test goes one byte over,
  // with 101 against 100.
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
  // The explicit length keeps the zero byte and what follows it; the file must hold all 7 bytes.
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
    // Arms one failure for the next replace only, so it has to be set again in each round.
    Files::FailNextReplace(c.step, c.error);
    try {
      Files::Replace(PathOf("save"), "new bytes");
      ADD_FAILURE() << "no error";
    } catch (const engine::FileError& e) {
      EXPECT_EQ(e.Path(), PathOf("save"));
      EXPECT_EQ(e.Reason(), std::string(c.reason) + ": " + std::strerror(c.error));
    }
    EXPECT_EQ(ReadRaw("save"), "old bytes");
    // Whichever step fails, the temporary file made before it must be gone again.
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
  // The first file set aside takes the plain suffix. Later ones find it taken and get a number
  // before the suffix, counting from 2.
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
  // The name save.bad is taken by a file, so the folder moves to number 2, with its contents.
  EXPECT_EQ(Files::MoveAside(PathOf("save"), ".bad"), PathOf("save.2.bad"));
  EXPECT_EQ(ReadRaw("save.bad"), "earlier");
  EXPECT_EQ(ReadRaw("save.2.bad/inside"), "kept");
  EXPECT_FALSE(Files::Exists(PathOf("save")));
}

TEST_F(FilesTest, MoveAsideKeepsOnlyTheNewestFewFilesSetAside) {
  WriteRaw("other.bad", "not one of them");
  // Sets aside three more than are kept. Files 1 to 3 must be dropped and the rest remain, yet the
  // numbers go on rising: a name freed by a dropped file is not used again, so a higher number is
  // always a newer file.
  for (int i = 1; i <= Files::ASIDE_KEPT + 3; ++i) {
    WriteRaw("save", "damaged " + std::to_string(i));
    EXPECT_EQ(Files::MoveAside(PathOf("save"), ".bad"), i == 1 ? PathOf("save.bad") : PathOf("save." + std::to_string(i) + ".bad"));
  }
  std::set<std::string> expected{"other.bad"};
  for (int i = 4; i <= Files::ASIDE_KEPT + 3; ++i) {
    expected.insert("save." + std::to_string(i) + ".bad");
    EXPECT_EQ(ReadRaw("save." + std::to_string(i) + ".bad"), "damaged " + std::to_string(i));
  }
  EXPECT_EQ(Names(), expected);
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
// Counts the changes it is told of, as the browser's copy to IndexedDB would hear them.
struct CountingMirror : engine::FileMirror {
  // Paths in the order they were reported, repeats included, so a test can check both the number
  // of changes and their order.
  std::vector<std::string> changed;
  void Changed(const std::string& path, engine::SharedRecord*) override { changed.push_back(path); }
};
}  // namespace

// The browser copies each changed file out: it must hear of every change that happened, and of
// none that did not.
TEST_F(FilesTest, TheMirrorHearsOfEachChangeAndOfNoFailedOne) {
  CountingMirror mirror;
  Files::SetMirror(&mirror);
  Files::Replace(PathOf("save"), "one");
  EXPECT_EQ(mirror.changed, std::vector<std::string>{PathOf("save")});
  Files::FailNextReplace(Files::ReplaceStep::Rename, EIO);
  EXPECT_THROW(Files::Replace(PathOf("save"), "two"), engine::FileError);
  EXPECT_EQ(mirror.changed.size(), 1u);
  Files::MoveAside(PathOf("save"), ".bad");
  // A move is two changes, first the old name that has gone and then the new one that has
  // appeared. A mirror told of only one would keep a stale copy or miss the new file.
  EXPECT_EQ(mirror.changed, (std::vector<std::string>{PathOf("save"), PathOf("save"), PathOf("save.bad")}));
  EXPECT_THROW(Files::MoveAside(PathOf("save"), ".bad"), engine::FileError);
  EXPECT_EQ(mirror.changed.size(), 3u);
  // The mirror is a local object, so it has to be taken out before the test ends and its address
  // goes dead.
  Files::SetMirror(nullptr);
  Files::Replace(PathOf("save"), "three");
  EXPECT_EQ(mirror.changed.size(), 3u);
}

namespace {
// A record whose merge is its own text joined to the stored one, as a list of who wrote.
struct JoiningRecord : engine::SharedRecord {
  std::string mine;
  std::vector<std::string> seen;  // the stored bytes each merge was given, "(none)" for no file
  int written = 0, stored = 0;
  // Notes the bytes before judging them, so refused ones are listed in seen as well. Merging b
  // into "list:a;" gives "list:a;b;", and with no stored file the list starts afresh. Throwing
  // FormatError is how a record tells Update that the stored bytes are not its own.
  std::string MergeWithStored(const std::optional<std::string>& bytes) override {
    seen.push_back(bytes.value_or("(none)"));
    if (bytes && bytes->rfind("list:", 0) != 0) throw engine::FormatError("not a list");
    return (bytes ? *bytes : std::string("list:")) + mine + ";";
  }
  void Written() override { ++written; }
  void Stored() override { ++stored; }
};
}  // namespace

TEST_F(FilesTest, UpdateWritesTheMergeWithWhatIsStoredAndSetsAsideWhatIsNotARecord) {
  JoiningRecord record;
  record.mine = "a";
  // An empty result means that nothing had to be set aside.
  EXPECT_EQ(Files::Update(PathOf("list"), 100, record), "");
  record.mine = "b";
  EXPECT_EQ(Files::Update(PathOf("list"), 100, record), "");
  EXPECT_EQ(ReadRaw("list"), "list:a;b;");
  EXPECT_EQ(record.seen, (std::vector<std::string>{"(none)", "list:a;"}));
  EXPECT_EQ(record.written, 2);
  EXPECT_EQ(record.stored, 2);

  WriteRaw("list", "something else");
  record.seen.clear();
  EXPECT_EQ(Files::Update(PathOf("list"), 100, record), PathOf("list.bad"));
  EXPECT_EQ(ReadRaw("list.bad"), "something else");
  EXPECT_EQ(ReadRaw("list"), "list:b;");
  // Two merges took place: the first refused the foreign bytes, and after they were moved away the
  // second ran as if no file had been there.
  EXPECT_EQ(record.seen, (std::vector<std::string>{"something else", "(none)"}));

  // A file too large to be one is kept too, and a failed write leaves all as it was.
  WriteRaw("list", std::string(101, 'x'));
  // At 101 bytes the file is one over the limit. The name list.bad is still taken from before, so
  // this one becomes number 2.
  EXPECT_EQ(Files::Update(PathOf("list"), 100, record), PathOf("list.2.bad"));
  Files::FailNextReplace(Files::ReplaceStep::Rename, ENOSPC);
  EXPECT_THROW(Files::Update(PathOf("list"), 100, record), engine::FileError);
  EXPECT_EQ(ReadRaw("list"), "list:b;");
  // Two plain updates and two that set a file aside make 4; the failed one is not counted, as
  // Written is called only after the new file is in place.
  EXPECT_EQ(record.written, 4);
  EXPECT_EQ(Names(), (std::set<std::string>{"list", "list.bad", "list.2.bad"}));
}

// With a mirror (the browser's copy in IndexedDB), the record is stored only once the mirror
// has carried it there: Update hands it over instead of calling Stored itself.
TEST_F(FilesTest, UpdateHandsASharedRecordToTheMirror) {
  struct RecordingMirror : engine::FileMirror {
    std::vector<std::pair<std::string, engine::SharedRecord*>> changes;
    void Changed(const std::string& path, engine::SharedRecord* record) override { changes.emplace_back(path, record); }
  } mirror;
  JoiningRecord record;
  record.mine = "a";
  Files::SetMirror(&mirror);
  Files::Update(PathOf("list"), 100, record);
  Files::Replace(PathOf("plain"), "x");
  // Cleared before the checks, because a failing ASSERT leaves the test at once and would leave
  // the mirror pointing at a dead local.
  Files::SetMirror(nullptr);
  ASSERT_EQ(mirror.changes.size(), 2u);
  EXPECT_EQ(mirror.changes[0], (std::pair<std::string, engine::SharedRecord*>{PathOf("list"), &record}));
  // A plain replace has no record behind it, so the mirror gets a null pointer and must allow for
  // it.
  EXPECT_EQ(mirror.changes[1], (std::pair<std::string, engine::SharedRecord*>{PathOf("plain"), nullptr}));
  // Update itself still reports the write to the file; only the Stored call is left to the mirror.
  EXPECT_EQ(record.written, 1);
  EXPECT_EQ(record.stored, 0);
}

// Another process holding the folder's lock (another copy of the game between its read and
// write of a record) makes a replace wait for it.
TEST_F(FilesTest, AnotherProcessHoldingTheFolderLockIsWaitedFor) {
  // One pipe for each direction: the child sends a byte once it holds the lock, and the parent
  // sends one when the child may finish.
  int toChild[2], toParent[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(toParent), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    char c = 0;
    // Exit code 1 means that the setup failed, 2 that the save appeared while the lock was held,
    // and 0 that the replace waited. _exit ends the child without running the exit handlers it
    // inherited from the test program. Its end also closes the descriptor and so frees the lock.
    if (fd < 0 || flock(fd, LOCK_EX) != 0 || write(toParent[1], "L", 1) != 1 || read(toChild[0], &c, 1) != 1) _exit(1);
    // Still holding the lock: the parent's replace must not have happened yet.
    _exit(fs::exists(dir + "/save") ? 2 : 0);
  }
  char c = 0;
  // Waits until the child has the lock; otherwise the replace could run first and prove nothing.
  ASSERT_EQ(read(toParent[0], &c, 1), 1);
  // The release comes from another thread because this one is about to block in Replace. The pause
  // gives a replace that does not wait the time to finish, so that the child can see its file.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(write(toChild[1], "U", 1), 1);
  });
  Files::Replace(PathOf("save"), "after the other copy");
  release.join();
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the replace did not wait for the other process's lock";
  EXPECT_EQ(ReadRaw("save"), "after the other copy");
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);
}

// A file being written is locked from before it has a name until it has taken the old one's:
// a tidy at any moment between finds nothing it may remove.
TEST_F(FilesTest, AFileBeingWrittenIsNeverSeenUnlockedUnderItsTemporaryName) {
  std::atomic<bool> done{false};
  std::atomic<long> seenUnlocked{0}, seen{0};
  std::thread watcher([&] {
    while (!done) {
      for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("save.tmp-", 0) != 0) continue;
        const int fd = open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;  // renamed meanwhile
        ++seen;
        // Getting the lock without waiting means that no writer held it. The name is looked up
        // only afterwards: if it has gone, the file was renamed between the open and the lock,
        // which is a finished save and does not count.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fs::exists(entry.path())) ++seenUnlocked;
        // Also drops the lock the watcher may just have taken.
        close(fd);
      }
    }
  });
  // Many short replaces in a row give the watcher many chances to meet a temporary file; how many
  // it met is shown if the check below fails.
  for (int i = 0; i < 500; ++i) Files::Replace(PathOf("save"), "save " + std::to_string(i));
  done = true;
  watcher.join();
  EXPECT_EQ(seenUnlocked.load(), 0) << "of " << seen.load() << " looks at a file being written";
  EXPECT_EQ(Names(), std::set<std::string>{"save"});
}

namespace {

// One thread may take its folder's lock again, however it names the folder (a save inside a
// read-and-rewrite, a set-aside inside a start-up check); another thread waits for it.
}  // namespace
