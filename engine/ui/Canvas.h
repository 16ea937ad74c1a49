// engine::ui::Canvas: the root of a UI tree. Its rectangle covers the screen and is always
// REFERENCE_HEIGHT (1334) units high; its width follows the screen's shape. One canvas unit is
// ScaleFactor() pixels (screen height / 1334).
//
// Canvases stack by sort order (higher on top); equal orders stack in the order they were
// enabled. A canvas that ignores raycasts is drawn but never hit (a debug overlay, a cover).
// A Canvas below another canvas starts a tree of its own: the outer canvas skips that subtree.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/ui/UiBehaviour.h"

namespace engine::ui {

class Canvas final : public UiBehaviour {
 public:
  static constexpr float REFERENCE_HEIGHT = 1334.0f;

  Canvas() : UiBehaviour(UiRole::Canvas) {}

  // Pixels per canvas unit on the current screen.
  static float ScaleFactor();
  // The canvas's size in canvas units on the current screen.
  static Vector2 Size();
  // (0, 0, Size()): the root rect every tree is laid out in.
  static Rect LayoutRect();

  int SortOrder() const { return _sortOrder; }
  void SetSortOrder(int order);
  bool IgnoresRaycasts() const { return _ignoresRaycasts; }
  void SetIgnoresRaycasts(bool ignore) { _ignoresRaycasts = ignore; }

  // Stacking tie-break, given by the registry when the canvas is enabled.
  uint64_t Sequence() const { return _sequence; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class CanvasRegistry;
  int _sortOrder = 0;
  bool _ignoresRaycasts = false;
  bool _registered = false;
  uint64_t _sequence = 0;
};

}  // namespace engine::ui
