// SDL key codes to the engine's key codes, and the back key of each runtime.
#pragma once

#include <SDL.h>

#include "engine/app/Platform.h"
#include "engine/input/KeyCode.h"

namespace engine::sdl {

// The engine key for an SDL key (by its layout meaning, so "A" is the key labelled A);
// KeyCode::None for keys the engine does not know.
KeyCode KeyFromSdl(SDL_Keycode key);

// The key that means "back" to the game on this runtime: Escape on Android (its back button),
// Backspace elsewhere.
KeyCode BackKeyFor(RuntimePlatform runtime);

// Whether a physical key also acts as the back key: Escape and Backspace on a keyboard, and the
// system back button (SDLK_AC_BACK) of a phone.
bool IsBackGesture(SDL_Keycode key);

}  // namespace engine::sdl
