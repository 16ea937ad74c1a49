// What the desktop tells about the user: the folder for the app's own data and the preferred
// language. Plain functions over SDL, usable before any window exists.
#pragma once

#include <optional>
#include <string>

#include "engine/app/Platform.h"

namespace engine::sdl {

// SDL's per-user data folder for this organisation and app (created if missing), without a
// trailing separator: $XDG_DATA_HOME/org/app or ~/.local/share/org/app on Linux. Empty, with the
// reason in *error, when SDL cannot find or create it.
std::string PrefPath(const char* organisation, const char* app, std::string* error);

// The first of the user's preferred locales ("ja_JP", "en"), or empty when the system tells none.
std::string PreferredLocale();

// The language of PreferredLocale(); Unknown when the system tells none or one the engine does
// not know.
SystemLanguage PreferredLanguage();

}  // namespace engine::sdl
