// A desktop module of the right interface that needs a function nothing provides (as one built
// against another version of a library does): loading it must fail at once, naming the
// function, not in the middle of a run when the function is first called.
#include "engine/platform/sdl/SdlScreenBackend.h"

extern "C" void snowlark_test_function_nobody_provides();

extern "C" int snowlark_sdl_screen_backend_abi() { return engine::sdl::SCREEN_BACKEND_ABI; }

extern "C" engine::ScreenBackend* snowlark_create_sdl_screen_backend(std::size_t, const engine::sdl::SdlPlatformOptions*, std::string*,
                                                                     engine::ScreenStartFailure*) {
  snowlark_test_function_nobody_provides();
  return nullptr;
}
