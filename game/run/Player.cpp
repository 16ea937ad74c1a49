/*
 * Turns the touch flag into a lane, the scroll speed into animation, spray and lane-change rates,
 * and the first contact into death. ManagedUpdate starts a lane change only while _move is false,
 * and the tween's completion clears that flag, so one change ends before the next begins. Both
 * ManagedUpdate and OnTriggerEnter return at once unless Init has set _isAlive, which the first
 * contact clears.
 */
#include "game/run/Player.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/app/Define.h"
#include "game/app/GameEnv.h"
#include "game/services/SimpleSoundManager.h"
#include "game/services/SoundIds.h"

namespace snowlark {

namespace {
constexpr float LEFT_LANE = -0.5f;
constexpr float RIGHT_LANE = 0.5f;
constexpr float RUN_HEIGHT = 0.5f;
// The snow spray follows the speed.
constexpr float SPRAY_SIZE_RATIO = 0.03f;
constexpr float SPRAY_SIZE_MIN = 0.1f;
constexpr float SPRAY_SIZE_MAX = 0.45f;
constexpr float SPRAY_SIZE_SPREAD = 0.05f;
constexpr float SPRAY_RATE_RATIO = 4.0f;
constexpr float HIT_EFFECT_LIFT = 0.5f;

void PlaySe(SeId id) {
  if (SimpleSoundManager* sound = SimpleSoundManager::Instance()) sound->PlaySe(static_cast<int>(id), 1.0f);
}
}  // namespace

void Player::Awake() {
  _animator = GetComponent<engine::Animator>();
  _transform = &GetTransform();
}

void Player::ManagedUpdate() {
  if (!_isAlive) return;
  // The touch flag is compared with the lane only between changes: a press and release that both
  // fall inside one change have no effect, while a lasting release starts the way back once it
  // ends.
  if (!_move) {
    if (_isTouch && !_left)
      StartLaneChange(true, LEFT_LANE);
    else if (!_isTouch && _left)
      StartLaneChange(false, RIGHT_LANE);
  }
  const float speed = GameEnv::ScrollSpeed();
  if (_animator)
    _animator->SetSpeed(std::clamp(speed * Define::AnimSpeedRatio, Define::AnimSpeedMin, Define::AnimSpeedMax));
  if (_pa) {
    _pa->SetStartSpeed(-speed);
    // At speed 5 the size runs from 0.15 to 0.2 and the rate is 20; the lower size stays at 0.1
    // below about 3.3 and at 0.45 from 15.
    const float size = std::clamp(speed * SPRAY_SIZE_RATIO, SPRAY_SIZE_MIN, SPRAY_SIZE_MAX);
    _pa->SetStartSize(size, size + SPRAY_SIZE_SPREAD);
    _pa->SetEmissionRate(speed * SPRAY_RATE_RATIO);
  }
  // Faster tracks make faster lane changes: 0.25 s up to speed 2, 0.25 / 1.5 s from speed 3.
  if (_sequence.IsActive())
    _sequence.SetTimeScale(std::clamp(speed * Define::SwapSpeedRatio, Define::SwapSpeedMin, Define::SwapSpeedMax));
}

void Player::StartLaneChange(bool left, float x) {
  _left = left;
  _move = true;
  _sequence = engine::tween::NewSequence();
  engine::Transform* t = _transform;
  _sequence.Append(engine::tween::To([t] { return t->Position(); }, [t](engine::Vector3 p) { t->SetPosition(p); },
                                     engine::Vector3{x, RUN_HEIGHT, 0}, Define::SwapDuration)
                       .SetEase(engine::tween::Ease::Linear)
                       .OnComplete([this] { _move = false; }));
  PlaySe(SeId::Swap);
}

void Player::OnTriggerEnter(engine::Collider& other) {
  if (!_isAlive) return;
  if (_sequence.IsPlaying()) {
    // The runner stays where the lane change had brought it.
    _sequence.Kill();
    _sequence = {};
  }
  // The scroll speed is shared through GameEnv, so this also halts the scenery that reads it.
  GameEnv::SetScrollSpeed(0);
  if (_animator) {
    _animator->SetSpeed(1);
    _animator->Play("Die");
  }
  if (_pa) _pa->Stop();
  engine::Vector3 p = other.ClosestPointOnBounds(_transform->Position());
  engine::Instantiate(_hitEffectPrefab, engine::Vector3{p.x, p.y + HIT_EFFECT_LIFT, p.z}, engine::Quaternion::Identity());  // upright, unturned
  PlaySe(SeId::Crash);
  _isAlive = false;
}

}  // namespace snowlark
