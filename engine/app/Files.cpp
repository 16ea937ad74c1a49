#include "engine/app/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/app/Errors.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

struct InjectedFailure {
  bool armed = false;
  Files::ReplaceStep step = Files::ReplaceStep::Create;
  int error = 0;
};
InjectedFailure injected;
void (*changeListener)() = nullptr;

void NotifyChange() {
  if (changeListener) changeListener();
}

// True (with errno set) when the armed test failure is for `step`; it is then used up.
bool Injected(Files::ReplaceStep step) {
  if (!injected.armed || injected.step != step) return false;
  injected.armed = false;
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
    throw FileError(from, Reason("cannot remove the old name after linking it aside", error));
  }
  if (errno == EEXIST) return false;
  // ...but folders and some file systems have no hard links: look, then rename. Only another
  // process creating the same name in between could be overwritten.
  if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != ENOSYS && errno != EMLINK)
    throw FileError(from, Reason(("cannot move it aside to " + to).c_str(), errno));
  if (Files::Exists(to)) return false;
  if (::rename(from.c_str(), to.c_str()) != 0) throw FileError(from, Reason(("cannot move it aside to " + to).c_str(), errno));
  return true;
}

}  // namespace

bool Files::Exists(const std::string& path) {
  // lstat: a broken link or a link loop is an entry that is there, not a missing file.
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0) return true;
  if (errno == ENOENT || errno == ENOTDIR) return false;
  throw FileError(path, Reason("cannot tell whether it exists", errno));
}

std::string Files::ReadAll(const std::string& path, std::size_t maxBytes) {
  // Non-blocking open and a type check: a FIFO or device under the file's name must not hang
  // the game at start-up. (The flag changes nothing for regular files.)
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw FileError(path, Reason("cannot open", errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    int error = errno;
    ::close(fd);
    throw FileError(path, Reason("cannot read", error));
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
      throw FileError(path, Reason("cannot read", error));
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

void Files::Replace(const std::string& path, std::string_view bytes) {
  std::string temp = path + TEMPORARY_INFIX + "XXXXXX";
  int fd = Injected(ReplaceStep::Create) ? -1 : ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) throw FileError(path, Reason("cannot create a temporary file beside it", errno));
  // Held until the file is closed (or the process dies): another copy of the game tidying the
  // folder at its start leaves a save in progress alone.
  ::flock(fd, LOCK_EX | LOCK_NB);

  auto fail = [&](const char* what) {
    int error = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    throw FileError(path, Reason(what, error));
  };
  if (Injected(ReplaceStep::Write) || !WriteAllTo(fd, bytes)) fail("cannot write the new file");
  if (Injected(ReplaceStep::Flush) || ::fsync(fd) != 0) fail("cannot flush the new file to disk");
  // A close can report a late write error (network file systems).
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) fail("cannot close the new file");
  if (Injected(ReplaceStep::Rename) || ::rename(temp.c_str(), path.c_str()) != 0) fail("cannot rename the new file over it");
  FlushFolder(FolderOf(path));
  NotifyChange();
}

std::vector<std::string> Files::RemoveStaleTemporaries(const std::string& path) {
  const std::string folder = FolderOf(path);
  const std::size_t slash = path.find_last_of('/');
  const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + TEMPORARY_INFIX;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) {
    if (errno == ENOENT) return {};
    throw FileError(folder, Reason("cannot read the folder to tidy it", errno));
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
  if (failure != 0) throw FileError(failed, Reason("cannot remove the temporary file an interrupted save left", failure));
  if (!removed.empty()) FlushFolder(folder);
  return removed;
}

std::string Files::MoveAside(const std::string& path, const std::string& suffix) {
  constexpr int MAX_NAMES = 1000;
  for (int n = 1; n <= MAX_NAMES; ++n) {
    std::string candidate = n == 1 ? path + suffix : path + "." + std::to_string(n) + suffix;
    if (MoveIfFree(path, candidate)) {
      FlushFolder(FolderOf(path));
      NotifyChange();
      return candidate;
    }
  }
  throw FileError(path, "cannot move it aside: every name up to " + path + "." + std::to_string(MAX_NAMES) + suffix + " is taken");
}

void Files::SetChangeListener(void (*listener)()) { changeListener = listener; }

void Files::FailNextReplace(ReplaceStep step, int error) { injected = {true, step, error}; }

}  // namespace engine
