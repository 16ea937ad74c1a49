// engine::ui::Image: a filled rectangle in one colour, optionally with a sprite or shape that the
// renderer looks up by name (empty: a plain quad). A raycast target unless told otherwise.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace engine::ui {

class Image final : public Graphic {
 public:
  Image() : Graphic(Color::White(), true) {}

  const std::string& SpriteName() const { return _spriteName; }
  void SetSpriteName(std::string_view name) { _spriteName.assign(name); }

  void Describe(DrawItem& item) const override;

 private:
  std::string _spriteName;
};

}  // namespace engine::ui
