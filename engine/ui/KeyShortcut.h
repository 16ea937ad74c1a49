// Keys that act as a press on this UI object: while one of them is held, the object gets the
// same pointer down (and, on release, pointer up and click) the event system gives a finger on
// it. A desktop player holds Space for the move button, say. Keys go through the event system's
// step, so a disabled or hidden object takes no key, exactly as it takes no touch.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/input/KeyCode.h"

namespace engine::ui {

class KeyShortcut final : public Component {
 public:
  void AddKey(KeyCode key) { _keys.push_back(key); }
  const std::vector<KeyCode>& Keys() const { return _keys; }
  // Set by the event system while one of the keys holds the press.
  bool Holding() const { return _holding; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class EventSystem;
  std::vector<KeyCode> _keys;
  bool _holding = false;
  bool _waitForRelease = false;  // its press was ended by a window taking the keys
};

}  // namespace engine::ui
