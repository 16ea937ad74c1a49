// A window a stand-in puts above the game: a banner, a full-screen advert, a native dialog.
// While a window is modal it takes the pointer and the keys, as a dialog window on a phone
// does: the game beneath sees no pointer and no keys.
//
// A press is a whole gesture, down to up, and belongs to whoever was under it when it began, as
// a phone hands a touch to one window: the window it began on gets every frame of it until the
// finger lifts, even when that is many frames later, and the game sees none of it.
#pragma once

#include "engine/core/Math.h"

namespace sdk {

class StandInWindow {
 public:
  virtual ~StandInWindow() = default;
  // Up on screen now and taking the input.
  virtual bool IsModal() const = 0;
  // Whether a press beginning at `position` (pixels, origin bottom-left) lands on a part of
  // this window that is up though the window is not modal (a banner). Such a press is the
  // window's until it ends: it gets OnPointer for it and the game beneath sees none of it.
  virtual bool Claims(engine::Vector2 position) const {
    (void)position;
    return false;
  }
  // Each frame of a press that began on this window (pixels, origin bottom-left): `pressed` in
  // the frame it began, `released` in the frame the finger lifted, neither in between.
  virtual void OnPointer(engine::Vector2 position, bool pressed, bool released) = 0;
  // A press of this window's ended without a release of its own: a window came up over it.
  virtual void OnPointerCancel() {}
  // The back key went down while this was the topmost modal window.
  virtual void OnBackKey() {}
};

}  // namespace sdk
