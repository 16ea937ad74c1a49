/*
 * Forwards each static call to the engine that is current at that moment and keeps no state of its
 * own, so a result is as fresh as what the platform reports then. Calls therefore rely on
 * Engine::Current() having an engine to give. Version is the exception: it comes from a build
 * constant and works without one.
 */
#include "engine/app/Application.h"

#include "engine/BuildSettings.h"
#include "engine/runtime/Engine.h"

namespace engine {

void Application::Quit() { Engine::Current().RequestQuit(); }
bool Application::IsQuitRequested() { return Engine::Current().IsQuitRequested(); }
RuntimePlatform Application::Platform() { return Engine::Current().GetPlatform().Runtime(); }
SystemLanguage Application::Language() { return Engine::Current().GetPlatform().Language(); }
std::string Application::Version() { return build::VersionText; }
std::string Application::PersistentDataPath() { return Engine::Current().GetPlatform().PersistentDataPath(); }
std::string Application::AssetsPath() { return Engine::Current().GetPlatform().AssetsPath(); }
void Application::OpenURL(const std::string& url) { Engine::Current().GetPlatform().OpenURL(url); }
ShareResult Application::Share(const std::string& text) { return Engine::Current().GetPlatform().Share(text); }

// Each getter asks for the metrics again, so width and height read separately may straddle a
// resize.
int Screen::Width() { return Engine::Current().GetPlatform().Screen().width; }
int Screen::Height() { return Engine::Current().GetPlatform().Screen().height; }
Rect Screen::SafeArea() { return Engine::Current().GetPlatform().Screen().safeArea; }
float Screen::Dpi() { return Engine::Current().GetPlatform().Screen().dpi; }
float Screen::PixelsPerDp() { return Engine::Current().GetPlatform().Screen().PixelsPerDp(); }

}  // namespace engine
