// The game's one contact with its analytics plugin: hands it the activity and the app's Flurry
// key at start-up. Nothing is sent afterwards.
#pragma once

#include "engine/core/Component.h"

namespace snowlark {

class AppPluginCode : public engine::Component {
 public:
  static constexpr const char* FLURRY_PLUGIN_CLASS = "jp.quillmoth.plugin.Flurry";

  // Throws sdk::android::JavaException when the plugin or the activity cannot be reached.
  static void SetupFlurryAnalytics();
};

}  // namespace snowlark
