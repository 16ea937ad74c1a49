#include "engine/app/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <optional>

#include "engine/app/Errors.h"
#include "engine/app/FolderLock.h"
#include "engine/app/SharedRecord.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

struct InjectedFailure {
  int times = 0;
  Files::ReplaceStep step = Files::ReplaceStep::Create;
  int error = 0;
};
InjectedFailure injected;
FileMirror* mirror = nullptr;

void NotifyChange(const std::string& path, SharedRecord* record = nullptr) {
  if (mirror) mirror->Changed(path, record);
}


// True (with errno set) when the armed test failure is for `step`; it is then used once.
bool Injected(Files::ReplaceStep step) {
  if (injected.times <= 0 || injected.step != step) return false;
  --injected.times;
  errno = injected.error;
  return true;
}

// What Replace puts between the file's name and mkstemp's six characters.
constexpr const char* TEMPORARY_INFIX = ".tmp-";
constexpr std::size_t TEMPORARY_SUFFIX_LENGTH = 6;

// `name` is `prefix` and then exactly the six characters mkstemp chooses from.
bool IsTemporaryName(const std::string& name, const std::string& prefix) {
  if (name.size() != prefix.size() + TEMPORARY_SUFFIX_LENGTH || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

std::string Reason(const char* what, int error) { return std::string(what) + ": " + std::strerror(error); }

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The number of `name` among the names MoveAside gives `base` with `suffix`: 1 for base+suffix,
// N for base.N+suffix; 0 when it is none of them.
long AsideNumber(const std::string& name, const std::string& base, const std::string& suffix) {
  if (name == base + suffix) return 1;
  if (name.size() <= base.size() + 1 + suffix.size() || name.compare(0, base.size() + 1, base + ".") != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return 0;
  const std::string digits = name.substr(base.size() + 1, name.size() - base.size() - 1 - suffix.size());
  if (digits.empty() || digits.size() > 9 || digits[0] == '0') return 0;
  for (char c : digits)
    if (c < '0' || c > '9') return 0;
  return std::stol(digits);
}

// Makes a rename in `folder` survive a power cut. The rename itself has happened, and either
// name leads to a whole file, so a failure here is only worth a warning.
void FlushFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    LogWarning(folder + ": " + Reason("cannot open the folder to flush it", errno));
    return;
  }
  // Some file systems cannot flush a folder (EINVAL); their renames are as durable as they get.
  if (::fsync(fd) != 0 && errno != EINVAL) LogWarning(folder + ": " + Reason("cannot flush the folder", errno));
  ::close(fd);
}

bool WriteAllTo(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Moves `from` to `to` unless `to` exists: true when moved, false when the name is taken.
bool MoveIfFree(const std::string& from, const std::string& to) {
  // A hard link claims the new name atomically (EEXIST if it is taken)...
  if (::link(from.c_str(), to.c_str()) == 0) {
    if (::unlink(from.c_str()) == 0) return true;
    int error = errno;
    ::unlink(to.c_str());
    throw FileError(from, Reason("cannot remove the old name after linking it aside", error), error);
  }
  if (errno == EEXIST) return false;
  // ...but folders and some file systems have no hard links: look, then rename. Only another
  // process creating the same name in between could be overwritten.
  if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != ENOSYS && errno != EMLINK) {
    const int error = errno;
    throw FileError(from, Reason(("cannot move it aside to " + to).c_str(), error), error);
  }
  if (Files::Exists(to)) return false;
  if (::rename(from.c_str(), to.c_str()) != 0) {
    const int error = errno;
    throw FileError(from, Reason(("cannot move it aside to " + to).c_str(), error), error);
  }
  return true;
}

}  // namespace

bool Files::Exists(const std::string& path) {
  // lstat: a broken link or a link loop is an entry that is there, not a missing file.
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0) return true;
  if (errno == ENOENT || errno == ENOTDIR) return false;
  const int error = errno;
  throw FileError(path, Reason("cannot tell whether it exists", error), error);
}

std::string Files::ReadAll(const std::string& path, std::size_t maxBytes) {
  // Non-blocking open and a type check: a FIFO or device under the file's name must not hang
  // the game at start-up. (The flag changes nothing for regular files.)
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    const int error = errno;
    throw FileError(path, Reason("cannot open", error), error);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    int error = errno;
    ::close(fd);
    throw FileError(path, Reason("cannot read", error), error);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    throw FileError(path, "not a regular file");
  }
  std::string bytes;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      ::close(fd);
      throw FileError(path, Reason("cannot read", error), error);
    }
    if (n == 0) break;
    if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
      ::close(fd);
      throw FileError(path, "longer than the " + std::to_string(maxBytes) + " bytes it may have");
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

namespace {

// Six characters as mkstemp would choose them, for a temporary file's name.
std::string RandomSuffix() {
  static const char LETTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static thread_local uint64_t state = static_cast<uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ull ^
                                       static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&state));
  std::string suffix(TEMPORARY_SUFFIX_LENGTH, 'a');
  for (char& c : suffix) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    c = LETTERS[(state >> 33) % (sizeof LETTERS - 1)];
  }
  return suffix;
}

// The new file, open for writing and locked (flock) before any other copy of the game can see
// it: nameless where the system allows (O_TMPFILE), else under its temporary name. `named` says
// which; `temp` is the temporary name of a named one.
int CreateLockedTemporary(const std::string& path, std::string& temp, bool& named) {
#ifdef O_TMPFILE
  {
    const int fd = ::open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::flock(fd, LOCK_EX | LOCK_NB);
      named = false;
      return fd;
    }
    // Only a file system without nameless files falls back; any other failure is the answer.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return -1;
  }
#endif
  temp = path + TEMPORARY_INFIX + "XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  // Here the file is visible for a moment before it is locked; only such file systems have that.
  if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);
  named = true;
  return fd;
}

// Gives the nameless file at `fd` a temporary name beside `path`; false (errno set) if it cannot.
bool NameTemporary(int fd, const std::string& path, std::string& temp) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = path + TEMPORARY_INFIX + RandomSuffix();
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

// Replace without the folder's lock or the mirror, which its callers see to. The new file holds
// its own lock from before anyone can see it until it has taken the old one's name, so another
// copy's start-up tidy never takes it for the leftover of a save cut short.
void WriteAndRename(const std::string& path, std::string_view bytes) {
  std::string temp;
  bool named = false;
  int fd = Injected(Files::ReplaceStep::Create) ? -1 : CreateLockedTemporary(path, temp, named);
  if (fd < 0) {
    const int error = errno;
    throw FileError(path, Reason("cannot create a temporary file beside it", error), error);
  }
  int holder = -1;  // a second descriptor of the same open file: the lock stays while it is open
  auto fail = [&](const char* what) {
    int error = errno;
    if (fd >= 0) ::close(fd);
    if (named) ::unlink(temp.c_str());
    if (holder >= 0) ::close(holder);
    throw FileError(path, Reason(what, error), error);
  };
  if (Injected(Files::ReplaceStep::Write) || !WriteAllTo(fd, bytes)) fail("cannot write the new file");
  if (Injected(Files::ReplaceStep::Flush) || ::fsync(fd) != 0) fail("cannot flush the new file to disk");
  if (!named) {
    if (!NameTemporary(fd, path, temp)) fail("cannot create a temporary file beside it");
    named = true;
  }
  holder = ::dup(fd);
  if (holder < 0) fail("cannot keep the new file open");
  // A close can report a late write error (network file systems).
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) fail("cannot close the new file");
  if (Injected(Files::ReplaceStep::Rename) || ::rename(temp.c_str(), path.c_str()) != 0) fail("cannot rename the new file over it");
  ::close(holder);
  FlushFolder(FolderOf(path));
}

}  // namespace

void Files::Replace(const std::string& path, std::string_view bytes) {
  // Not between another copy's read and write of the same file (Update).
  FolderLock lock(FolderOf(path), FolderLock::SAVE_TIMEOUT_SECONDS);
  WriteAndRename(path, bytes);
  NotifyChange(path);
}

std::string Files::Update(const std::string& path, std::size_t maxBytes, SharedRecord& record) {
  FolderLock lock(FolderOf(path), FolderLock::SAVE_TIMEOUT_SECONDS);
  std::optional<std::string> stored;
  std::string bytes;
  bool readable = true;
  try {
    if (Exists(path)) stored = ReadAll(path, maxBytes);
    bytes = record.MergeWithStored(stored);
  } catch (const FileError&) {
    readable = false;
  } catch (const FormatError&) {
    readable = false;
  }
  std::string aside;
  if (!readable) {
    // Another copy (or a damaged disk) left something that is not a record: kept, not overwritten.
    aside = MoveAside(path, ".bad");
    bytes = record.MergeWithStored(std::nullopt);
  }
  WriteAndRename(path, bytes);
  record.Written();
  if (mirror) {
    mirror->Changed(path, &record);
  } else {
    record.Stored();
  }
  return aside;
}

std::vector<std::string> Files::RemoveStaleTemporaries(const std::string& path) {
  const std::string folder = FolderOf(path);
  const std::string prefix = NameOf(path) + TEMPORARY_INFIX;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) {
    if (errno == ENOENT) return {};
    const int error = errno;
    throw FileError(folder, Reason("cannot read the folder to tidy it", error), error);
  }
  std::vector<std::string> removed;
  int failure = 0;
  std::string failed;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!IsTemporaryName(name, prefix)) continue;
    struct stat info {};
    if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
    // A save still writing it holds its lock; one that was cut short holds nothing.
    const int fd = ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      if (::unlinkat(::dirfd(dir), entry->d_name, 0) == 0) {
        removed.push_back(folder + "/" + name);
      } else if (errno != ENOENT && failure == 0) {
        failure = errno;
        failed = folder + "/" + name;
      }
    }
    ::close(fd);
  }
  ::closedir(dir);
  if (failure != 0) throw FileError(failed, Reason("cannot remove the temporary file an interrupted save left", failure), failure);
  if (!removed.empty()) FlushFolder(folder);
  for (const std::string& name : removed) NotifyChange(name);
  return removed;
}

std::string Files::MoveAside(const std::string& path, const std::string& suffix) {
  const std::string folder = FolderOf(path);
  const std::string base = NameOf(path);
  FolderLock lock(folder, FolderLock::SAVE_TIMEOUT_SECONDS);
  // The numbers in use: the new name comes after the highest, so the oldest are the lowest.
  std::vector<long> numbers;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir))
      if (const long n = AsideNumber(entry->d_name, base, suffix); n > 0) numbers.push_back(n);
    ::closedir(dir);
  }
  const long highest = numbers.empty() ? 0 : *std::max_element(numbers.begin(), numbers.end());
  constexpr long MAX_TRIES = 1000;
  auto nameFor = [&](long n) { return n == 1 ? path + suffix : path + "." + std::to_string(n) + suffix; };
  std::string moved;
  long movedNumber = 0;
  if (Injected(ReplaceStep::SetAside)) {
    const int error = errno;
    throw FileError(path, Reason(("cannot move it aside to " + nameFor(highest + 1)).c_str(), error), error);
  }
  for (long n = highest + 1; n <= highest + MAX_TRIES && moved.empty(); ++n) {
    if (MoveIfFree(path, nameFor(n))) {
      moved = nameFor(n);
      movedNumber = n;
    }
  }
  if (moved.empty())
    throw FileError(path, "cannot move it aside: every name from " + nameFor(highest + 1) + " to " + nameFor(highest + MAX_TRIES) + " is taken");
  // Damaged files kept for a person to look at, not piled up: the newest few stay.
  std::vector<std::string> removed;
  for (long n : numbers) {
    if (n > movedNumber - ASIDE_KEPT) continue;
    const std::string old = nameFor(n);
    struct stat info {};
    if (::lstat(old.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (::unlink(old.c_str()) == 0) removed.push_back(old);
    else LogWarning(old + ": " + Reason("cannot remove this older file set aside", errno));
  }
  FlushFolder(folder);
  NotifyChange(path);
  NotifyChange(moved);
  for (const std::string& name : removed) NotifyChange(name);
  return moved;
}

void Files::SetMirror(FileMirror* newMirror) { mirror = newMirror; }

void Files::FailNextReplace(ReplaceStep step, int error, int times) { injected = {times, step, error}; }

}  // namespace engine
