#include "game/run/GhostRunner.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/app/Define.h"

namespace snowlark {

namespace {
constexpr float LEFT_LANE = -0.5f;
constexpr float RIGHT_LANE = 0.5f;
constexpr float RUN_HEIGHT = 0.5f;
constexpr float GONE_DEPTH = -8.0f;  // behind the camera
constexpr float PUFF_SECONDS = 0.15f;
}  // namespace

void GhostRunner::Awake() { _transform = &GetTransform(); }

void GhostRunner::Begin(std::shared_ptr<const ReplayRecord> ghost) {
  _record = std::move(ghost);
  if (!_record) return;
  _script = LaneScript(&_record->pressEdges);
  _phase = Phase::Running;
  _left = _moving = false;
  _fromX = _toX = RIGHT_LANE;
  _progress = 1.0f;
  _z = 0;
  _step = 0;
  _ghostDistance = static_cast<float>(_record->score) * 0.1f;
  _lead = _ghostDistance;
  GetSceneObject().SetActive(true);
  if (_animator) _animator->Play("Run");
  PlaceAt(0);
}

void GhostRunner::Lanes(uint32_t step, float speed, float seconds) {
  // The runner's own rule: a new lane change only once the last has ended, as fast as the track
  // asks (0.25 s at the start, 0.25 / 1.5 s from speed 3).
  // A change begun in a step first moves in the next, as the runner's tween does.
  const bool held = _script.HeldAt(step);
  bool begunNow = false;
  if (!_moving && held != _left) {
    _left = held;
    _moving = true;
    _fromX = _transform->Position().x;
    _toX = held ? LEFT_LANE : RIGHT_LANE;
    _progress = 0;
    begunNow = true;
  }
  if (_moving && !begunNow) {
    const float scale = std::clamp(speed * Define::SwapSpeedRatio, Define::SwapSpeedMin, Define::SwapSpeedMax);
    _progress = std::min(1.0f, _progress + seconds * scale / Define::SwapDuration);
    if (_progress >= 1.0f) _moving = false;
  }
  if (_animator) _animator->SetSpeed(std::clamp(speed * Define::AnimSpeedRatio, Define::AnimSpeedMin, Define::AnimSpeedMax));
}

void GhostRunner::Step(uint32_t step, float trackStep, float speed, float seconds, float distance) {
  _step = step;
  switch (_phase) {
    case Phase::Running:
      // Its run's last step was its steps - 1: at the next one it had met its snowman.
      if (_record && step >= _record->steps) {
        Crash();
      } else {
        Lanes(step, speed, seconds);
      }
      _lead = _ghostDistance - distance;
      PlaceAt(0);
      break;
    case Phase::Crashed:
      // Where it fell, going by with the track.
      _z -= trackStep;
      _lead = _ghostDistance - distance;
      PlaceAt(_z);
      break;
    default: break;
  }
}

void GhostRunner::PlayerCrashed(float distance, float speed) {
  _lead = _ghostDistance - distance;
  if (_phase != Phase::Running) return;
  _phase = Phase::RunningOn;
  _runOnSpeed = std::max(speed, Define::ScrollSpeedMin);
  _runOnTo = _lead;  // where its run ends, ahead of the player
  _lead = 0;
}

void GhostRunner::Update() {
  const float seconds = engine::Time::DeltaTime();
  if (_puffLeft > 0) {
    _puffLeft -= seconds;
    if (_puffLeft <= 0 && _crashPuff) _crashPuff->Stop();
  }
  if (_phase != Phase::RunningOn || seconds <= 0) return;
  // Ahead down the track at the last speed until it has covered its run's distance; only the
  // distance is its run's, the way there is drawn as it might have gone.
  _z += _runOnSpeed * seconds;
  Lanes(++_step, _runOnSpeed, seconds);
  if (_z >= _runOnTo) {
    _z = std::max(_runOnTo, 0.0f);
    Crash();
    _phase = Phase::Finished;
  }
  _lead = _z;
  PlaceAt(_z);
}

void GhostRunner::Crash() {
  _phase = Phase::Crashed;
  _moving = false;
  if (_animator) {
    _animator->SetSpeed(1);
    _animator->Play("Die");
  }
  if (_crashPuff) {
    _crashPuff->Clear();
    _crashPuff->Play();
    _puffLeft = PUFF_SECONDS;
  }
}

void GhostRunner::PlaceAt(float z) {
  const float x = _moving || _progress < 1.0f ? _fromX + (_toX - _fromX) * _progress : _toX;
  _transform->SetPosition({x, RUN_HEIGHT, z});
  if (z < GONE_DEPTH) GetSceneObject().SetActive(false);
}

}  // namespace snowlark
