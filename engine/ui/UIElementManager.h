// engine::ui::UIElementManager: shows and hides UI elements by name and category, wherever they
// are in the loaded scenes (hidden elements are usually inactive objects, so they are looked up
// on demand rather than registered). Every element with that name and category is affected.
// A request that matches no element is reported on stderr and changes nothing.
#pragma once

#include <string_view>

namespace engine::ui {

class UIElement;

class UIElementManager {
 public:
  // Each returns how many elements it reached.
  static int Show(std::string_view name, std::string_view category);
  static int Hide(std::string_view name, std::string_view category);
  // The first element with that name and category, or null.
  static UIElement* Find(std::string_view name, std::string_view category);
};

}  // namespace engine::ui
