// Keeps leak-checked builds (AddressSanitizer) usable with Mesa's GL driver.
//
// Mesa keeps a few allocations (driver options, LLVM's compiler state) until the process ends,
// and unloads its driver libraries when SDL shuts EGL down, so the leak checker sees blocks
// from "unknown modules" that no suppression can name. After a context exists,
// KeepGlDriverLoaded() marks the driver's libraries never to be unloaded, so their names stay
// on those reports and the suppressions this file adds apply: for those libraries and for D-Bus
// (which SDL's desktop services use), never for the game's or the engine's own code. Without a
// sanitizer it does nothing.
#pragma once

namespace engine::sdl {

void KeepGlDriverLoaded();

}  // namespace engine::sdl
