// Owns the pool of sequences and advances them once per frame (after the routines).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine::tween {

struct Step {
  enum class Kind : uint8_t { Tween, Interval, Callback } kind = Kind::Tween;
  TweenDesc desc;
  Vector3 start{};
  bool begun = false;
};

struct SequenceData {
  static constexpr int MAX_STEPS = 8;
  Step steps[MAX_STEPS];
  int stepCount = 0;
  int current = 0;
  float elapsed = 0;  // seconds into the current step
  float timeScale = 1;
  bool unscaled = false;
  bool active = false;
  bool paused = false;
  uint32_t generation = 1;
  Callback onComplete;
};

class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  Sequence NewSequence();
  void Advance(float scaledDelta, float unscaledDelta);
  void Clear();
  std::size_t ActiveCount() const { return _active.size(); }

  SequenceData* Lookup(uint32_t index, uint32_t generation);
  void Finish(SequenceData& s, bool jumpToEnd, bool notify);

 private:
  bool AdvanceOne(SequenceData& s, float delta);
  void Release(uint32_t index);

  std::vector<std::unique_ptr<SequenceData>> _slots;  // stable addresses while callbacks run
  std::vector<uint32_t> _free;
  std::vector<uint32_t> _active;
};

}  // namespace engine::tween
