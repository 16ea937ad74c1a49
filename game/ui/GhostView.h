// In a race, under the distance: where the ghost is. While both run: how far on its run ends;
// once it has fallen: how far past it the player is; when the player falls first: how far
// ahead it has run.
#pragma once

#include "game/ui/ViewBehaviour.h"

namespace engine::ui {
class Text;
}

namespace snowlark {

class GhostRunner;

class GhostView : public ViewBehaviour {
 public:
  // The line for the ghost's state, into `out` (with its size): "GHOST ENDS IN 12.3m", ...
  static void Describe(const GhostRunner& ghost, char* out, std::size_t size);

  // Scene data.
  engine::ui::Text* _text = nullptr;
  GhostRunner* _ghost = nullptr;

  void OnVisibleUpdate() override;

 protected:
  void OnShow() override;
  void OnHide() override;
};

}  // namespace snowlark
