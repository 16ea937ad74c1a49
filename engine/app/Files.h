// engine::Files: the few file operations user data needs, with the system's reason in every
// error. Replacing a file is atomic: a reader (or a crash) sees the old file or the new one,
// never a mix, and a failed replace leaves the old file as it was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Files {
 public:
  // The steps of Replace, for the test seam below.
  enum class ReplaceStep { Create, Write, Flush, Rename };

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

  // Removes the temporary files that an interrupted Replace of `path` left beside it (its name,
  // ".tmp-" and six letters or digits; regular files only, nothing else) and returns their
  // names. A temporary file that a Replace still writes (in this or another process) is left
  // alone. Throws FileError when the folder cannot be read or a file cannot be removed.
  static std::vector<std::string> RemoveStaleTemporaries(const std::string& path);

  // Renames `path` to the first free name among `path` + suffix, `path` + ".2" + suffix,
  // `path` + ".3" + suffix ... and returns it. Never replaces an existing file. Throws FileError.
  static std::string MoveAside(const std::string& path, const std::string& suffix);

  // Called after every Replace and MoveAside that changed a file (the browser copies its data
  // folder to IndexedDB then). Null: nobody is told.
  static void SetChangeListener(void (*listener)());

  // Test seam: the next Replace fails at `step` as if the system had returned `error` (an errno
  // value), after really doing the steps before it. One shot; tests only.
  static void FailNextReplace(ReplaceStep step, int error);
};

}  // namespace engine
