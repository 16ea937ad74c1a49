// The engine's Android player class: its static field "currentActivity" is the running activity.
#pragma once

namespace sdk::android {

inline constexpr const char* ENGINE_PLAYER_CLASS = "org.snowlark.engine.EnginePlayer";
inline constexpr const char* CURRENT_ACTIVITY_FIELD = "currentActivity";

}  // namespace sdk::android
