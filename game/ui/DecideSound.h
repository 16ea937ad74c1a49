// The confirmation sound every view plays after it has passed a press on to its listener.
#pragma once

#include "game/services/SimpleSoundManager.h"
#include "game/services/SoundIds.h"

namespace snowlark {

inline void PlayDecideSound() {
  if (SimpleSoundManager* sound = SimpleSoundManager::Instance()) sound->PlaySe(static_cast<int>(SeId::Decide), 1.0f);
}

}  // namespace snowlark
