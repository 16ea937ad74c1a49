// Reports for people: platform errors, bad input and missing assets go to stderr, one line each.
#pragma once

#include <string_view>

namespace engine {

void LogError(std::string_view message);
void LogWarning(std::string_view message);
void LogInfo(std::string_view message);

}  // namespace engine
