// engine::sdl::SdlScreenBackend: the desktop backend (a window or an offscreen surface, the GL ES
// renderer and the sound output) behind the program's ScreenBackend seam.
//
// The program does not link SDL, GL or the audio libraries: it loads this backend from its own
// shared module (libsnowlark_desktop.so beside the program) and calls the one C entry point
// below, so a headless run maps none of them. Tests and benchmarks may link it directly and call
// CreateSdlScreenBackend instead. This header names no SDL or GL type.
//
// The module shares the program's heap counters, its driver-call marks and its engine: it is
// linked without the engine and resolves them from the program, which exports its symbols.
//
// Threads: main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/app/ScreenBackend.h"
#include "engine/platform/sdl/SdlPlatformOptions.h"

namespace engine::sdl {

// Raised whenever ScreenBackend, Platform or SdlPlatformOptions change shape, so that a module
// left over from another build refuses to start instead of misreading the program's structures.
// 2: the renderer warms up behind the logo; the screen's density. 3: Platform tells when the app
// goes to the background. 4: Platform copies to the clipboard and shares.
inline constexpr int SCREEN_BACKEND_ABI = 4;
// The module's two entry points, looked up by name, and their types: the interface it was built
// for (asked first, with nothing but an int crossing), and the backend's constructor.
inline constexpr const char* SCREEN_BACKEND_ABI_ENTRY = "snowlark_sdl_screen_backend_abi";
inline constexpr const char* SCREEN_BACKEND_ENTRY = "snowlark_create_sdl_screen_backend";
using ScreenBackendAbiFunction = int (*)();
using CreateScreenBackendFunction = ScreenBackend* (*)(std::size_t optionsSize, const SdlPlatformOptions* options, std::string* error,
                                                       ScreenStartFailure* failure);

// Starts SDL's video (its offscreen driver if asked), the window and its GL ES 3.0 context, and the
// renderer. Null, with the reason in *error and its kind in *failure, when any of those fails.
std::unique_ptr<ScreenBackend> CreateSdlScreenBackend(const SdlPlatformOptions& options, std::string* error,
                                                      ScreenStartFailure* failure);

}  // namespace engine::sdl

// The module's entry points (ScreenBackendAbiFunction, CreateScreenBackendFunction). The caller
// owns the backend made; null, with the reason, also when its options have another size.
extern "C" int snowlark_sdl_screen_backend_abi();
extern "C" engine::ScreenBackend* snowlark_create_sdl_screen_backend(std::size_t optionsSize, const engine::sdl::SdlPlatformOptions* options,
                                                                    std::string* error, engine::ScreenStartFailure* failure);
