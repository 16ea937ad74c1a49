// Where a text sits inside its rectangle.
#pragma once

#include <cstdint>

namespace engine::ui {

enum class TextAlignment : uint8_t {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

}  // namespace engine::ui
