// The engine's error types for platform failures. Game code catches them where it must go on
// and reports them on stderr.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class EngineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file could not be read, written or replaced. `what()` names the path and the reason;
// `SystemError()` is the errno value behind it, 0 when the system reported none.
class FileError : public EngineError {
 public:
  FileError(const std::string& path, const std::string& reason, int systemError = 0)
      : EngineError(path + ": " + reason), _path(path), _reason(reason), _systemError(systemError) {}
  const std::string& Path() const { return _path; }
  const std::string& Reason() const { return _reason; }
  int SystemError() const { return _systemError; }

 private:
  std::string _path;
  std::string _reason;
  int _systemError;
};

// Data that was read but does not have the expected form (a damaged file, a bad asset).
class FormatError : public EngineError {
 public:
  using EngineError::EngineError;
};

}  // namespace engine
