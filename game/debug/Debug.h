// The game's log wrapper. Its operations have empty bodies, and every call through the macros
// below is removed, arguments and all, unless the build defines DUMMY (no preset does): logging
// costs a shipped game nothing. The engine's own reports (a damaged save file, a missing asset)
// do not go through here; they always reach stderr.
//
//   DEBUG_LOG("spawned at ", depth);
#pragma once

namespace snowlark {

struct Debug {
  template <class... Args>
  static void Log(const Args&...) {}
  template <class... Args>
  static void LogWarning(const Args&...) {}
  template <class... Args>
  static void LogError(const Args&...) {}
  template <class... Args>
  static void Assert(bool, const Args&...) {}
  template <class... Args>
  static void DrawLine(const Args&...) {}
};

}  // namespace snowlark

#ifdef DUMMY
#define DEBUG_LOG(...) ::snowlark::Debug::Log(__VA_ARGS__)
#define DEBUG_LOG_WARNING(...) ::snowlark::Debug::LogWarning(__VA_ARGS__)
#define DEBUG_LOG_ERROR(...) ::snowlark::Debug::LogError(__VA_ARGS__)
#define DEBUG_ASSERT(...) ::snowlark::Debug::Assert(__VA_ARGS__)
#define DEBUG_DRAW_LINE(...) ::snowlark::Debug::DrawLine(__VA_ARGS__)
#else
#define DEBUG_LOG(...) static_cast<void>(0)
#define DEBUG_LOG_WARNING(...) static_cast<void>(0)
#define DEBUG_LOG_ERROR(...) static_cast<void>(0)
#define DEBUG_ASSERT(...) static_cast<void>(0)
#define DEBUG_DRAW_LINE(...) static_cast<void>(0)
#endif
