// engine::FolderLock: the exclusive lock of a data folder, held while a file in it is read and
// rewritten, replaced, set aside or tidied. Two copies of the game on one folder (two programs,
// or a program and its own start-up tidy) then never see each other's files half made.
//
// Between processes it is flock(2) on the folder itself: it needs no file of its own, and the
// system lets it go when a process dies. Within a process it is re-entrant on one thread (a
// replace inside a read-and-rewrite takes it again for free) and exclusive between threads.
#pragma once

#include <string>

namespace engine {

class FolderLock {
 public:
  // Takes the lock of `folder`, waiting at most `timeoutSeconds` for another holder to let go.
  // Throws FileError naming the folder when the lock is not had in time. A folder that cannot
  // be opened, or a file system without such locks (some network ones), is used unlocked.
  FolderLock(const std::string& folder, double timeoutSeconds);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // How long a save waits for another copy's save or tidy: those take milliseconds, so this
  // only runs out when a copy hangs with the lock held.
  static constexpr double SAVE_TIMEOUT_SECONDS = 5.0;

 private:
  std::string _folder;
};

}  // namespace engine
