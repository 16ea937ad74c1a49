/*
 * Writes each report to stderr as one prefixed line and flushes it at once.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
void Write(const char* level, std::string_view message) {
  // The explicit length is needed because a string_view need not end in a null character.
  std::fprintf(stderr, "snowlark: %s%.*s\n", level, static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
}
}  // namespace

void LogError(std::string_view message) { Write("error: ", message); }
void LogWarning(std::string_view message) { Write("warning: ", message); }
void LogInfo(std::string_view message) { Write("", message); }

}  // namespace engine
