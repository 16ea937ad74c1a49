// Helpers for tests of the desktop backend: they run without a display or sound card, on SDL's
// offscreen video driver (EGL on Mesa's llvmpipe) and its disk or dummy audio driver.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "engine/platform/sdl/SdlPlatform.h"

namespace sdltest {

// Sets an environment variable for the scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (_old)
      setenv(_name, _old->c_str(), 1);
    else
      unsetenv(_name);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* _name;
  std::optional<std::string> _old;
};

// A fresh folder under the system's temp folder, removed with the object.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "snowlark-sdl-XXXXXX").string();
    if (mkdtemp(pattern.data())) _path = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    if (!_path.empty()) std::filesystem::remove_all(_path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return _path; }

 private:
  std::string _path;
};

inline engine::sdl::SdlPlatformOptions Offscreen(int width, int height, const std::string& dataPath) {
  engine::sdl::SdlPlatformOptions options;
  options.offscreen = true;
  options.width = width;
  options.height = height;
  options.dataPath = dataPath;
  options.language = engine::SystemLanguage::English;
#ifdef SNOWLARK_ASSETS_DIR
  options.assetsPath = SNOWLARK_ASSETS_DIR;
#endif
  return options;
}

// Whether a factory error says the machine lacks what the backend needs (a display driver, a
// window, a GL ES 3 context), rather than that the backend itself is broken (a shader that does
// not compile, a bad option): only the first may skip a test.
inline bool IsMissingEnvironment(const std::string& error) {
  return error.rfind("no display", 0) == 0 || error.rfind("no OpenGL ES 3.0 context", 0) == 0 ||
         error.rfind("cannot open a window", 0) == 0;
}

}  // namespace sdltest

// Makes `platform` (a std::unique_ptr<SdlPlatform>) from `options`. Skips the test when this
// machine cannot give an offscreen GL ES 3 context (with SDL's reason); fails it for any other
// reason the backend does not start.
#define SDLTEST_CREATE_OR_SKIP(platform, options)                                          \
  std::string platform##Error;                                                             \
  auto platform = engine::sdl::CreateSdlPlatform((options), &platform##Error);             \
  if (!platform && sdltest::IsMissingEnvironment(platform##Error))                         \
    GTEST_SKIP() << "no offscreen GL ES 3 context here: " << platform##Error;              \
  ASSERT_NE(platform, nullptr) << platform##Error
