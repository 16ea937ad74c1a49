/*
 * Drives the alpha of a cover image through a small state machine. Out and In only set the
 * direction and the duration; ManagedUpdate then moves the coverage on with each call and falls
 * back to Wait at the end. After Out the cover stays up until In has run its course.
 */
#include "game/ui/FadeManager.h"

#include "engine/core/Lifetime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace snowlark {

namespace {
// A fade always takes at least one frame and never divides by zero.
constexpr float MIN_TIME = 0.01f;
float Duration(float time) { return time > 0 ? time : MIN_TIME; }
}  // namespace

void FadeManager::Awake() {
  if (DestroyIfDuplicate()) return;
  engine::DontDestroyOnLoad(&GetSceneObject());
}

void FadeManager::Out(float time, engine::Color color) {
  if (_status == Status::Start) return;
  _timeProgress = 0;
  _status = Status::Start;
  _visible = true;
  _operate = true;
  _color = color;
  _time = Duration(time);
  // The cover comes on at the coverage the last fade left (0 after a finished fade-in).
  if (_surfaceImage) _surfaceImage->GetSceneObject().SetActive(true);
  ApplyColor();
}

void FadeManager::In(float time) {
  if (_status == Status::Finish) return;
  _timeProgress = 0;
  _status = Status::Finish;
  // Drops as soon as the fade-in begins, while _visible holds until it has ended.
  _operate = false;
  _time = Duration(time);
}

void FadeManager::ManagedUpdate() {
  switch (_status) {
    case Status::Wait: return;
    case Status::Start:
      _timeProgress += engine::Time::DeltaTime();
      _ratio = _timeProgress / _time;
      // Negated so that a NaN ratio ends the fade too, instead of leaving it running for good.
      if (!(_ratio < 1)) {
        _status = Status::Wait;
        _ratio = 1;
      }
      break;
    case Status::Finish:
      _timeProgress += engine::Time::DeltaTime();
      // Coverage counts down from 1: 0.2 s into a 0.5 s fade it is 1 - 0.4 = 0.6.
      _ratio = 1 - _timeProgress / _time;
      if (!(_ratio > 0)) {
        _status = Status::Wait;
        _ratio = 0;
        _visible = false;
        if (_surfaceImage) _surfaceImage->GetSceneObject().SetActive(false);
      }
      break;
  }
  // The finishing step gets here as well, so the exact end value, 1 or 0, is written before Wait
  // stops the updates.
  ApplyColor();
}

// Alpha comes from the ratio alone; the alpha of the colour given to Out is ignored.
void FadeManager::ApplyColor() {
  if (_surfaceImage) _surfaceImage->SetColor({_color.r, _color.g, _color.b, _ratio});
}

}  // namespace snowlark
