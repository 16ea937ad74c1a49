// A fresh folder under the system's temp folder, removed with everything in it at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace audiotest {

// Owns the folder on disk. It can't be copied, since the first copy to go would remove the folder
// under the other.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "snowlark-audio-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern then holds the real name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temp folder");
    _path = pattern;
  }
  ~TempFolder() {
    // The error code keeps remove_all from throwing out of a destructor.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return _path; }
  std::filesystem::path operator/(const std::string& name) const { return _path / name; }

  void WriteBytes(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories((_path / name).parent_path());
    // The temporary stream closes at the end of this statement, so the file can be read at once.
    std::ofstream(_path / name, std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path _path;
};

}  // namespace audiotest
