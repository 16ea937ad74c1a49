// engine::Files: the few file operations user data needs, with the system's reason in every
// error. Replacing a file is atomic: a reader (or a crash) sees the old file or the new one,
// never a mix, and a failed replace leaves the old file as it was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class Files {
 public:
  // The steps of Replace, for the test seam below.
  enum class ReplaceStep { Create, Write, Flush, Rename };

  // True if something exists at `path`; false if it does not. Throws FileError when the system
  // cannot tell (a folder that cannot be searched, an I/O error), so that a file that is there
  // is never taken for a missing one and overwritten.
  static bool Exists(const std::string& path);

  // The whole file. Throws FileError if it cannot be opened or read, is not a regular file, or
  // is longer than `maxBytes` (a guard against reading a huge foreign file into memory).
  static std::string ReadAll(const std::string& path, std::size_t maxBytes);

  // Writes `bytes` to a new temporary file in the same folder, flushes it to disk, renames it
  // over `path` and flushes the folder. Throws FileError naming `path` and the system's reason;
  // the temporary file is removed and the previous file at `path` is untouched.
  static void Replace(const std::string& path, std::string_view bytes);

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
