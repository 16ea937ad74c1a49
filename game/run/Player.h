// The runner: stands at depth 0 and changes lanes (held: left, released: right); matches its
// run animation and snow spray to the track's speed; dies at the first contact with a snowman.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace snowlark {

class Player : public engine::Component {
 public:
  void Init() { _isAlive = true; }
  // One run step; does nothing once dead.
  void ManagedUpdate();
  void OnTriggerEnter(engine::Collider& other) override;

  bool IsAlive() const { return _isAlive; }
  bool IsTouch() const { return _isTouch; }
  void SetIsTouch(bool touch) { _isTouch = touch; }
  bool IsMoving() const { return _move; }
  bool IsLeft() const { return _left; }

  // Scene data.
  engine::ParticleSystem* _pa = nullptr;
  engine::Template _hitEffectPrefab;

 protected:
  void Awake() override;

 private:
  void StartLaneChange(bool left, float x);

  bool _left = false;
  bool _move = false;
  engine::Animator* _animator = nullptr;
  engine::Transform* _transform = nullptr;
  engine::tween::Sequence _sequence;
  bool _isAlive = false;
  bool _isTouch = false;
};

}  // namespace snowlark
