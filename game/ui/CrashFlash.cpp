/*
 * Sets the cover image to its peak alpha and tweens it down to zero, keeping one sequence at a
 * time.
 */
#include "game/ui/CrashFlash.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

namespace snowlark {

void CrashFlash::Awake() { _image = GetSceneObject().GetComponent<engine::ui::Image>(); }

float CrashFlash::Alpha() const { return _image ? _image->GetColor().a : 0.0f; }

void CrashFlash::SetAlpha(float alpha) {
  if (!_image) return;
  engine::Color c = _image->GetColor();
  c.a = alpha;
  _image->SetColor(c);
}

void CrashFlash::Flash(float seconds) {
  // A fade still running would go on writing the same alpha against the new one.
  _sequence.Kill();
  SetAlpha(PEAK_ALPHA);
  _sequence = engine::tween::NewSequence();
  _sequence.Append(engine::tween::To([this] { return Alpha(); }, [this](float a) { SetAlpha(a); }, 0.0f, seconds)
                       .SetEase(engine::tween::Ease::OutQuad));
  // The fade thus still finishes while game time is slowed or stopped.
  _sequence.SetUpdate(true);
}

// The tween's lambdas capture this, so the sequence must not outlive the component.
void CrashFlash::OnDestroy() { _sequence.Kill(); }

}  // namespace snowlark
