#include "engine/app/Files.h"

#include <fcntl.h>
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
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return true;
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
  std::string temp = path + ".tmp-XXXXXX";
  int fd = Injected(ReplaceStep::Create) ? -1 : ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) throw FileError(path, Reason("cannot create a temporary file beside it", errno));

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
