// A window a stand-in puts above the game: a banner, a full-screen advert, a native dialog.
// While a window is modal it takes the pointer and the keys, as a dialog window on a phone
// does: the game beneath sees no pointer and no key presses.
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
  // This frame's pointer (pixels, origin bottom-left) while this is the topmost modal window,
  // or while a press it claimed goes on.
  // `pressed` is true in the frame a press began over the window, `released` when it ended.
  virtual void OnPointer(engine::Vector2 position, bool pressed, bool released) = 0;
  // The back key went down while this was the topmost modal window.
  virtual void OnBackKey() {}
};

}  // namespace sdk
