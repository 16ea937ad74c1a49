#include "DesktopModule.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace snowlark {

namespace {

// The module's file name, as the build names it.
#ifndef SNOWLARK_DESKTOP_MODULE
#error "SNOWLARK_DESKTOP_MODULE (the desktop module's file name) must be defined by the build"
#endif
constexpr const char* MODULE_FILE = SNOWLARK_DESKTOP_MODULE;

// A symbol of the module as a function pointer (POSIX guarantees the conversion; copying the
// bits keeps the compiler's pedantic warnings quiet).
template <typename Function>
Function FindEntry(void* module, const char* name) {
  void* symbol = dlsym(module, name);
  Function function = nullptr;
  static_assert(sizeof(function) == sizeof(symbol));
  if (symbol) std::memcpy(&function, &symbol, sizeof(function));
  return function;
}

std::string Failed(const std::string& path, const std::string& why) {
  return "cannot load the desktop backend " + path + ": " + why;
}

}  // namespace

std::string DesktopModule::PathBesideProgram(std::string* error) {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || program.empty() || !program.is_absolute()) {
    if (error) *error = "cannot find the desktop backend " + std::string(MODULE_FILE) + ": the program's own file is unknown (" + ec.message() + ")";
    return {};
  }
  return (program.parent_path() / MODULE_FILE).string();
}

engine::sdl::CreateScreenBackendFunction DesktopModule::Load(const std::string& path, std::string* error) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (status.type() != std::filesystem::file_type::regular) {
    if (error)
      *error = Failed(path, status.type() == std::filesystem::file_type::not_found ? "no such file (it is built beside the program)"
                            : ec                                                  ? ec.message()
                                                                                  : "not a regular file");
    return nullptr;
  }
  // Every symbol is bound now, so a module that does not fit this program fails here, with the
  // loader's words, rather than in the middle of a frame.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* why = dlerror();
    if (error) *error = Failed(path, why ? why : "the loader refused it");
    return nullptr;
  }
  const auto abi = FindEntry<engine::sdl::ScreenBackendAbiFunction>(module, engine::sdl::SCREEN_BACKEND_ABI_ENTRY);
  const auto create = FindEntry<engine::sdl::CreateScreenBackendFunction>(module, engine::sdl::SCREEN_BACKEND_ENTRY);
  if (!abi || !create) {
    if (error) *error = Failed(path, "it has no " + std::string(abi ? engine::sdl::SCREEN_BACKEND_ENTRY : engine::sdl::SCREEN_BACKEND_ABI_ENTRY) + " entry point");
    dlclose(module);
    return nullptr;
  }
  if (const int built = abi(); built != engine::sdl::SCREEN_BACKEND_ABI) {
    if (error)
      *error = Failed(path, "it was built for interface " + std::to_string(built) + ", this program speaks interface " +
                                std::to_string(engine::sdl::SCREEN_BACKEND_ABI) + " (rebuild both)");
    dlclose(module);
    return nullptr;
  }
  return create;  // the module stays loaded for the rest of the process
}

engine::sdl::CreateScreenBackendFunction DesktopModule::LoadBesideProgram(std::string* error) {
  const std::string path = PathBesideProgram(error);
  if (path.empty()) return nullptr;
  return Load(path, error);
}

}  // namespace snowlark
