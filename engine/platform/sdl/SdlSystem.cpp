/*
 * Asks SDL for the user's data folder and preferred language, copying each answer before freeing
 * SDL's memory.
 */
#include "engine/platform/sdl/SdlSystem.h"

#include <SDL.h>

namespace engine::sdl {

std::string PrefPath(const char* organisation, const char* app, std::string* error) {
  char* path = SDL_GetPrefPath(organisation, app);
  if (!path) {
    if (error)
      *error = std::string("no folder for saved data: SDL could not find or create the folder for ") + organisation +
               "/" + app + " (" + SDL_GetError() + ")";
    return {};
  }
  // SDL ends the path with a separator, which is stripped below; a lone "/" stays.
  std::string result(path);
  SDL_free(path);
  while (result.size() > 1 && (result.back() == '/' || result.back() == '\\')) result.pop_back();
  return result;
}

std::string PreferredLocale() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return {};
  std::string result;
  // A null language ends SDL's list. "en" with "US" gives "en_US", without a country just "en".
  if (locales[0].language) {
    result = locales[0].language;
    if (locales[0].country) result += std::string("_") + locales[0].country;
  }
  SDL_free(locales);
  return result;
}

SystemLanguage PreferredLanguage() { return LanguageFromCode(PreferredLocale()); }

}  // namespace engine::sdl
