#include "engine/platform/sdl/GlDriverLeakGuard.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SNOWLARK_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SNOWLARK_LEAK_CHECKED 1
#endif

#if defined(SNOWLARK_LEAK_CHECKED) && defined(__linux__)

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace {

// The GL driver stack on Mesa: glvnd's vendor library, the DRI/Gallium driver, LLVM.
constexpr const char* DRIVER_LIBRARIES[] = {"libEGL_mesa", "_dri.so", "libgallium", "libglapi", "libLLVM"};

bool IsDriverLibrary(const char* path) {
  if (!path) return false;
  for (const char* name : DRIVER_LIBRARIES)
    if (std::strstr(path, name)) return true;
  return false;
}

int PinIfDriver(struct dl_phdr_info* info, size_t, void*) {
  if (IsDriverLibrary(info->dlpi_name)) {
    // NOLOAD finds the loaded library; NODELETE keeps it mapped until the process ends. The
    // handle is dropped on purpose.
    dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  }
  return 0;
}

}  // namespace

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libEGL_mesa.so\n"
         "leak:_dri.so\n"
         "leak:libgallium\n"
         "leak:libglapi.so\n"
         "leak:libLLVM\n"
         // SDL's desktop services (screen saver, input methods) through D-Bus.
         "leak:libdbus-1.so\n";
}

namespace engine::sdl {

void KeepGlDriverLoaded() { dl_iterate_phdr(&PinIfDriver, nullptr); }

}  // namespace engine::sdl

#else

namespace engine::sdl {

void KeepGlDriverLoaded() {}

}  // namespace engine::sdl

#endif
