// Where the program keeps the player's data when no --data-dir is given: the desktop's per-user
// folder ($XDG_DATA_HOME or ~/.local/share, then quillmoth/snowlark). A relative XDG_DATA_HOME
// is ignored, as the XDG rules say, and so are a relative HOME and TMPDIR: each would put the
// player's data wherever the program happened to be started. Without a HOME the data goes to a
// folder of this user's own in the temporary folder, made readable by nobody else and checked to
// be ours, never to a folder other users could have made or could read.
#pragma once

#include <functional>
#include <string>

namespace snowlark {

struct DataFolderChoice {
  std::string path;   // empty when there is none to use
  std::string note;   // something worth saying in the log (a private temporary folder), or empty
  std::string error;  // why there is none, when path is empty
};

// `getEnv` reads an environment variable (null when unset); `tempFolder` is the system's
// temporary folder. The private folder, when one is needed, is made here.
DataFolderChoice ChooseDataFolder(const std::function<const char*(const char*)>& getEnv, const std::string& tempFolder);

// The system's temporary folder: $TMPDIR when it is an absolute path, else /tmp.
std::string TemporaryFolder(const std::function<const char*(const char*)>& getEnv);

// Makes `folder` (mode 0700) if it is missing and checks that it is a real folder owned by this
// user that nobody else can read or write. Empty when it is, else the reason.
std::string EnsurePrivateFolder(const std::string& folder);

}  // namespace snowlark
