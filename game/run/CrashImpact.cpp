#include "game/run/CrashImpact.h"

#include "engine/core/Lifetime.h"
#include "game/run/CameraShake.h"
#include "game/ui/CrashFlash.h"

namespace snowlark {

void CrashImpact::Awake() {
  // Awake, not Start: the puff is made on the contact frame, and the knock belongs to that frame.
  if (auto* shake = engine::FindFirstObjectByType<CameraShake>()) shake->Shake(SHAKE_AMPLITUDE, SHAKE_SECONDS);
  if (auto* flash = engine::FindFirstObjectByType<CrashFlash>()) flash->Flash(FLASH_SECONDS);
}

}  // namespace snowlark
