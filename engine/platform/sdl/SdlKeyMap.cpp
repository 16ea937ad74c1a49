/*
 * Maps SDL key codes to engine keys, by offset for letters, digits and function keys and case by
 * case for the rest, and decides which keys mean back.
 */
#include "engine/platform/sdl/SdlKeyMap.h"

namespace engine::sdl {

namespace {

// Needs the engine's codes in each run to be consecutive and in SDL's order: SDLK_c is 2 past
// SDLK_a, so it gives A plus 2.
KeyCode Offset(KeyCode first, int offset) { return static_cast<KeyCode>(static_cast<int>(first) + offset); }

}  // namespace

KeyCode KeyFromSdl(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return Offset(KeyCode::A, key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return Offset(KeyCode::Alpha0, key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return Offset(KeyCode::F1, key - SDLK_F1);
  switch (key) {
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_AC_BACK: return KeyCode::Escape;  // Android's back button, as SDL's Android port reports it
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    // Both Enter keys share one engine key; the mapper's source count keeps it down until both are
    // up.
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    default: return KeyCode::None;
  }
}

KeyCode BackKeyFor(RuntimePlatform runtime) {
  return runtime == RuntimePlatform::Android ? KeyCode::Escape : KeyCode::Backspace;
}

bool IsBackGesture(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK; }

}  // namespace engine::sdl
