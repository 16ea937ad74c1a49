/*
 * Translates language codes to SystemLanguage and back by scanning one shared table, and names the
 * runtime platforms. The table has no row for Unknown, so a failed scan is what yields Unknown one
 * way and an empty string the other.
 */
#include "engine/app/Platform.h"

#include <cctype>

namespace engine {

namespace {
struct LanguageEntry {
  const char* code;
  SystemLanguage language;
};
constexpr LanguageEntry LANGUAGES[] = {
    {"en", SystemLanguage::English}, {"ja", SystemLanguage::Japanese}, {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},  {"es", SystemLanguage::Spanish},  {"it", SystemLanguage::Italian},
    {"pt", SystemLanguage::Portuguese}, {"ru", SystemLanguage::Russian}, {"zh", SystemLanguage::Chinese},
    {"ko", SystemLanguage::Korean},
};
}  // namespace

SystemLanguage LanguageFromCode(const std::string& code) {
  std::string lang;
  for (char c : code) {
    // Only the part before the first separator counts: "PT_br" reduces to "pt". An empty code
    // matches no row and ends as Unknown.
    if (c == '-' || c == '_' || c == '.') break;
    lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  for (const LanguageEntry& e : LANGUAGES)
    if (lang == e.code) return e.language;
  return SystemLanguage::Unknown;
}

const char* LanguageCode(SystemLanguage language) {
  for (const LanguageEntry& e : LANGUAGES)
    if (language == e.language) return e.code;
  return "";
}

const char* RuntimePlatformName(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::Desktop: return "desktop";
    case RuntimePlatform::Android: return "android";
    case RuntimePlatform::Web: return "web";
    case RuntimePlatform::IPhone: return "iphone";
  }
  return "unknown";
}

}  // namespace engine
