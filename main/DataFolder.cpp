/*
 * Picks the folder for saved data from the environment, trying XDG_DATA_HOME, then HOME, then a
 * private folder in the temporary one. Only that last choice touches the disk, through
 * EnsurePrivateFolder; its failure leaves path empty and fills error.
 */
#include "DataFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace snowlark {

namespace {

constexpr const char* ORGANISATION = "quillmoth";
constexpr const char* APP = "snowlark";

bool IsAbsolute(const char* path) { return path && path[0] == '/'; }

// Asked only once HOME has been rejected, so a non-empty value here must be relative.
const char* HomeProblem(const char* home) { return home && *home ? "HOME is not an absolute path" : "HOME is not set"; }

}  // namespace

std::string EnsurePrivateFolder(const std::string& folder) {
  // An existing entry is accepted for now; the checks below decide whether it will do. Only the
  // last level is made, so the parent must exist.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return "cannot make " + folder + ": " + std::strerror(errno);
  struct stat info {};
  // lstat: a link planted under the name must not lead our files somewhere else.
  if (::lstat(folder.c_str(), &info) != 0) return "cannot look at " + folder + ": " + std::strerror(errno);
  if (!S_ISDIR(info.st_mode)) return folder + " is not a folder";
  if (info.st_uid != ::geteuid()) return folder + " belongs to another user";
  // Any group or other bit refuses the folder: 0750 & 077 leaves 050, while 0700 leaves 0.
  if ((info.st_mode & 077) != 0) return folder + " can be opened by other users";
  return {};
}

std::string TemporaryFolder(const std::function<const char*(const char*)>& getEnv) {
  const char* tmp = getEnv("TMPDIR");
  return IsAbsolute(tmp) ? tmp : "/tmp";
}

DataFolderChoice ChooseDataFolder(const std::function<const char*(const char*)>& getEnv, const std::string& tempFolder) {
  DataFolderChoice choice;
  std::filesystem::path base;
  if (const char* xdg = getEnv("XDG_DATA_HOME"); IsAbsolute(xdg)) {
    base = xdg;
  } else if (const char* home = getEnv("HOME"); IsAbsolute(home)) {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    // No home: a folder of our own beside other users' files, or none at all.
    const std::string mine = (std::filesystem::path(tempFolder) / (std::string(APP) + "-" + std::to_string(::geteuid()))).string();
    if (std::string problem = EnsurePrivateFolder(mine); !problem.empty()) {
      choice.error = std::string(HomeProblem(getEnv("HOME"))) + " and the private folder cannot be used: " + problem + "; give one with --data-dir";
      return choice;
    }
    base = mine;
    choice.note = std::string(HomeProblem(getEnv("HOME"))) + ": keeping the saved data in " + mine + ", which the system may clear";
  }
  // An XDG_DATA_HOME of /data gives /data/quillmoth/snowlark; these two levels are not created
  // here.
  choice.path = (base / ORGANISATION / APP).string();
  return choice;
}

}  // namespace snowlark
