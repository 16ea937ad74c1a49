/*
 * Passes the engine player's current activity and the build's Flurry key to the plugin's static
 * Initialize; a Java exception on the way is left to the caller.
 */
#include "game/platform/AppPluginCode.h"

#include "engine/BuildSettings.h"
#include "sdk/android/EnginePlayer.h"
#include "sdk/android/JavaBridge.h"

namespace snowlark {

void AppPluginCode::SetupFlurryAnalytics() {
  using sdk::android::JavaValue;
  sdk::android::JavaClass plugin(FLURRY_PLUGIN_CLASS);
  sdk::android::JavaObject activity = sdk::android::JavaClass(sdk::android::ENGINE_PLAYER_CLASS).GetStaticObject(sdk::android::CURRENT_ACTIVITY_FIELD);
  plugin.CallStatic("Initialize", {JavaValue(activity), JavaValue(engine::build::FlurryApiKey)});
}

}  // namespace snowlark
