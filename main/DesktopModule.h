// The desktop backend as the program loads it: a shared module beside the program, opened only
// when a window or offscreen drawing is asked for, so a headless run loads no windowing, GL or
// audio library.
//
// The module is found next to the running program (through /proc/self/exe), never through a
// search path or a variable someone else could set. It stays loaded until the process ends:
// SDL and the GL driver leave threads and exit handlers behind that point into it.
#pragma once

#include <string>

#include "engine/platform/sdl/SdlScreenBackend.h"

namespace snowlark {

class DesktopModule {
 public:
  // The module's file beside the program; empty, with the reason, when the program's own file
  // cannot be found.
  static std::string PathBesideProgram(std::string* error);

  // Loads the module at `path` (an absolute path) and finds its entry point. Null, with a
  // message naming the file and what is wrong with it, when it is missing, cannot be loaded, or
  // was built for another version of the program.
  static engine::sdl::CreateScreenBackendFunction Load(const std::string& path, std::string* error);

  // Both together: the module beside the program.
  static engine::sdl::CreateScreenBackendFunction LoadBesideProgram(std::string* error);
};

}  // namespace snowlark
