#include "engine/app/PlainReason.h"

#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>

#include "engine/app/Errors.h"

namespace engine {

namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A disk can be full of files rather than of bytes: both are ENOSPC, and only the file
// system's count of free entries tells them apart.
bool NoFreeFileEntries(const std::string& path) {
  struct statvfs info {};
  if (::statvfs(FolderOf(path).c_str(), &info) != 0) return false;
  return info.f_files > 0 && info.f_favail == 0;
}

}  // namespace

std::string PlainReason(const FileError& error) {
  switch (error.SystemError()) {
    case ENOSPC: return NoFreeFileEntries(error.Path()) ? "the disk has no room for another file" : "the disk is full";
#ifdef EDQUOT
    case EDQUOT: return "your disk quota is used up";
#endif
    case EROFS: return "the disk is read-only";
    case EACCES:
    case EPERM: return "the game may not write to its data folder";
    case EIO: return "the disk reported an error";
    case ENOENT:
    case ENOTDIR: return "its data folder is missing";
    case 0: break;
    default: {
      std::string text = std::strerror(error.SystemError());
      if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
      return text;
    }
  }
  return error.Reason();
}

}  // namespace engine
