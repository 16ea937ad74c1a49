// The ghost of a race: the recorded run's runner, drawn see-through in its own lane beside the
// player's. It takes its recorded lane input at each of the run's steps and changes lanes as the
// runner does; where its run ended, it falls in the snow and stays behind on the track. If the
// player crashes first, it runs on ahead until its own end.
//
// It is drawn only: it has no collider, draws no number of the run's stream, and nothing of the
// run reads it, so a race is a normal run for the best.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "game/replay/LaneRecorder.h"
#include "game/replay/ReplayRecord.h"

namespace engine {
class Animator;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace snowlark {

class GhostRunner : public engine::Component {
 public:
  enum class Phase { Idle, Running, Crashed, RunningOn, Finished };

  // Starts racing `ghost` (its object becomes active), in the right lane at the runner's place.
  void Begin(std::shared_ptr<const ReplayRecord> ghost);
  // The run's step `step` (counted from 0) moved the track by `trackStep` at `speed`, taking
  // `seconds`; the player has covered `distance`.
  void Step(uint32_t step, float trackStep, float speed, float seconds, float distance);
  // The player crashed at `distance`, the track at `speed`: a ghost still running goes on ahead.
  void PlayerCrashed(float distance, float speed);

  Phase CurrentPhase() const { return _phase; }
  // Metres: how far the ghost's run goes in all, and how far ahead of the player it is now
  // (below zero: behind, once it has crashed and the player runs on).
  float GhostDistance() const { return _ghostDistance; }
  float Lead() const { return _lead; }
  bool IsLeft() const { return _left; }

  // Scene data.
  engine::Animator* _animator = nullptr;       // the ghost bird's Run and Die
  engine::ParticleSystem* _crashPuff = nullptr;  // a burst of snow where it falls

 protected:
  void Awake() override;
  // While it runs on ahead of a crashed player.
  void Update() override;

 private:
  void Lanes(uint32_t step, float speed, float seconds);
  void Crash();
  void PlaceAt(float z);

  std::shared_ptr<const ReplayRecord> _record;
  LaneScript _script;
  engine::Transform* _transform = nullptr;
  Phase _phase = Phase::Idle;
  bool _left = false;
  bool _moving = false;
  float _fromX = 0.5f, _toX = 0.5f, _progress = 1.0f;
  float _z = 0;
  float _ghostDistance = 0;
  float _lead = 0;
  float _runOnSpeed = 0;
  float _runOnTo = 0;  // metres ahead of the crashed player where the ghost's run ends
  uint32_t _step = 0;
  float _puffLeft = 0;  // seconds the crash's puff still blows
};

}  // namespace snowlark
