#include "engine/app/Platform.h"

#include <cctype>

namespace engine {

SystemLanguage LanguageFromCode(const std::string& code) {
  std::string lang;
  for (char c : code) {
    if (c == '-' || c == '_' || c == '.') break;
    lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  struct Entry { const char* code; SystemLanguage language; };
  static const Entry table[] = {
      {"en", SystemLanguage::English}, {"ja", SystemLanguage::Japanese}, {"fr", SystemLanguage::French},
      {"de", SystemLanguage::German},  {"es", SystemLanguage::Spanish},  {"it", SystemLanguage::Italian},
      {"pt", SystemLanguage::Portuguese}, {"ru", SystemLanguage::Russian}, {"zh", SystemLanguage::Chinese},
      {"ko", SystemLanguage::Korean},
  };
  for (const Entry& e : table)
    if (lang == e.code) return e.language;
  return SystemLanguage::Unknown;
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
