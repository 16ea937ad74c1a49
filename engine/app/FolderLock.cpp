#include "engine/app/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/app/Errors.h"

namespace engine {

namespace {

// Every folder lock of this process: exclusive between its threads, re-entrant on one. A thread
// that waits sleeps until the holder lets go or its time is up, rather than looking again every
// millisecond: the replay writer waits out the frame loop's saves without waking meanwhile. (A
// condition variable, not a timed mutex: ThreadSanitizer does not follow a timed mutex's lock.)
class InProcessLock {
 public:
  bool LockUntil(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(_mutex);
    const std::thread::id self = std::this_thread::get_id();
    if (_depth > 0 && _owner == self) {
      ++_depth;
      return true;
    }
    if (!_free.wait_until(lock, deadline, [&] { return _depth == 0; })) return false;
    _owner = self;
    _depth = 1;
    return true;
  }
  void Unlock() {
    {
      std::lock_guard lock(_mutex);
      if (--_depth > 0) return;
      _owner = std::thread::id();
    }
    _free.notify_one();
  }

 private:
  std::mutex _mutex;
  std::condition_variable _free;
  std::thread::id _owner;
  int _depth = 0;
};

InProcessLock inProcess;

struct HeldFolder {
  std::string folder;  // as named by the first taker
  dev_t device;        // the folder itself, however it is named ("data", "data/", "./data")
  ino_t inode;
  int fd;
  int depth;
};

bool Identify(const std::string& folder, dev_t& device, ino_t& inode) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return false;
  device = info.st_dev;
  inode = info.st_ino;
  return true;
}
// The folders this thread holds, with the descriptor that holds each one's system lock.
thread_local std::vector<HeldFolder> heldByThisThread;

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

// The system lock on `fd`, waiting until `deadline`. False when another process still holds it.
bool LockUntil(int fd, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    // No such locks on this file system: nothing to wait for, and nothing better to do.
    if (errno != EWOULDBLOCK) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace

FolderLock::FolderLock(const std::string& folder, double timeoutSeconds) : _folder(folder) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                                std::chrono::duration<double>(timeoutSeconds));
  if (!inProcess.LockUntil(deadline))
    throw FileError(folder, "another part of the game held the folder's lock for more than " + Seconds(timeoutSeconds) + " s");
  dev_t device = 0;
  ino_t inode = 0;
  const bool known = Identify(folder, device, inode);
  for (HeldFolder& held : heldByThisThread) {
    if (held.folder == folder || (known && held.fd >= 0 && held.device == device && held.inode == inode)) {
      ++held.depth;
      _folder = held.folder;
      return;
    }
  }
  // A folder that cannot be opened holds no other copy's files either: what is done in it next
  // fails with its own reason, which says more than this would.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0 && !LockUntil(fd, deadline)) {
    ::close(fd);
    inProcess.Unlock();
    throw FileError(folder, "another copy of the game held the folder's lock for more than " + Seconds(timeoutSeconds) + " s");
  }
  heldByThisThread.push_back({folder, device, inode, fd, 1});
}

FolderLock::~FolderLock() {
  for (auto it = heldByThisThread.begin(); it != heldByThisThread.end(); ++it) {
    if (it->folder != _folder) continue;
    if (--it->depth == 0) {
      if (it->fd >= 0) ::close(it->fd);  // lets the system lock go
      heldByThisThread.erase(it);
    }
    break;
  }
  inProcess.Unlock();
}

}  // namespace engine
