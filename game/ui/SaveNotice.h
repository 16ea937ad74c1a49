// A short notice at the top of the screen when the player's best or settings could not be
// saved ("Your best could not be saved: the disk is full"), over whatever is on screen, for a
// few seconds; the game plays on beneath it. It watches the save data's failure count, so a
// save that fails later (in a page, on its way to the browser's storage) is told as well.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Text;
}

namespace snowlark {

class SaveData;

class SaveNotice : public engine::Component {
 public:
  static constexpr float SHOW_SECONDS = 5.0f;

  // Scene data.
  SaveData* _saveData = nullptr;
  engine::SceneObject* _panel = nullptr;  // off while nothing is told
  engine::ui::Text* _text = nullptr;

  bool IsShowing() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  int64_t _failuresSeen = 0;
  float _timeLeft = 0;
};

}  // namespace snowlark
