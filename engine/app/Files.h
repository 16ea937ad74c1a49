// engine::Files: the few file operations user data needs, with the system's reason in every
// error. Replacing a file is atomic: a reader (or a crash) sees the old file or the new one,
// never a mix, and a failed replace leaves the old file as it was. Every change is made under
// the folder's lock (engine::FolderLock), so another copy of the game on the same folder never
// tidies away a file that is still being written, nor writes between another's read and write.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileMirror;
class SharedRecord;

class Files {
 public:
  // The steps of Replace, and the move of MoveAside, for the test seam below.
  enum class ReplaceStep { Create, Write, Flush, Rename, SetAside };

  // True if there is an entry named `path` (a file, a folder, or a link, even one that leads
  // nowhere or round in a loop); false if there is none. Throws FileError when the system cannot
  // tell (a folder that cannot be searched, an I/O error), so that a file that is there is never
  // taken for a missing one and overwritten.
  static bool Exists(const std::string& path);

  // The whole file. Throws FileError if it cannot be opened or read, is not a regular file, or
  // is longer than `maxBytes` (a guard against reading a huge foreign file into memory).
  static std::string ReadAll(const std::string& path, std::size_t maxBytes);

  // Writes `bytes` to a new temporary file in the same folder, flushes it to disk, renames it
  // over `path` and flushes the folder. Throws FileError naming `path` and the system's reason;
  // the temporary file is removed and the previous file at `path` is untouched.
  static void Replace(const std::string& path, std::string_view bytes);

  // Rewrites `path` as `record`'s merge with what the file holds now, read and written under
  // the folder's lock. A file that cannot be read back (`record` refuses it, or it cannot be
  // read at all) is first set aside with MoveAside(path, ".bad"), whose name is returned ("" when
  // nothing was set aside). Then record.Written() and record.Stored() are called, or the mirror
  // is told instead of the second. Throws
  // FileError as Replace does, and when the file can be neither read nor set aside.
  static std::string Update(const std::string& path, std::size_t maxBytes, SharedRecord& record);

  // Removes the temporary files that an interrupted Replace of `path` left beside it (its name,
  // ".tmp-" and six letters or digits; regular files only, nothing else) and returns their
  // names. A temporary file that a Replace still writes (in this or another process) is left
  // alone. Throws FileError when the folder cannot be read or locked, or a file cannot be removed.
  static std::vector<std::string> RemoveStaleTemporaries(const std::string& path);

  // Renames `path` to `path` + suffix, or when that is taken `path` + ".N" + suffix with N one
  // more than the highest in use, and returns the new name. Never replaces an existing file.
  // Only the ASIDE_KEPT newest files set aside so are kept: older ones (regular files) go.
  // Throws FileError.
  static std::string MoveAside(const std::string& path, const std::string& suffix);
  static constexpr int ASIDE_KEPT = 3;

  // Told of every change Replace, Update, MoveAside and RemoveStaleTemporaries make (the
  // browser copies each changed file to IndexedDB). Null: nobody is told.
  static void SetMirror(FileMirror* mirror);

  // Test seam: the next `times` Replaces (or MoveAsides, for SetAside) fail at `step` as if the
  // system had returned `error` (an errno value), after really doing the steps before it.
  // Tests only.
  static void FailNextReplace(ReplaceStep step, int error, int times = 1);
};

}  // namespace engine
