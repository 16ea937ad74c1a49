// Tweens move a value through a getter and a setter over a duration with an ease. A sequence
// plays tweens one after another; it has an on-complete callback, kill (without completing),
// is-playing and its own time scale, and runs on scaled game time unless told otherwise.
//
//   auto seq = tween::NewSequence();
//   seq.Append(tween::To([&] { return t.Position(); }, [&](Vector3 p) { t.SetPosition(p); },
//                        target, 0.25f).SetEase(Ease::Linear).OnComplete([&] { moving = false; }));
//
// A tween's start value is read from the getter when the tween begins to play, not when it is
// made. Sequences come from a pool: making one in the frame path allocates nothing.
#pragma once

#include <cstdint>

#include "engine/core/InplaceFunction.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace engine::tween {

class TweenManager;

using FloatGetter = InplaceFunction<float()>;
using FloatSetter = InplaceFunction<void(float)>;
using VectorGetter = InplaceFunction<Vector3()>;
using VectorSetter = InplaceFunction<void(Vector3)>;
using Callback = InplaceFunction<void()>;

// The description of one tween; appended to a sequence or played alone.
struct TweenDesc {
  bool isVector = false;
  FloatGetter getFloat;
  FloatSetter setFloat;
  VectorGetter getVector;
  VectorSetter setVector;
  Vector3 end{};
  float duration = 0;
  Ease ease = Ease::OutQuad;
  Callback onComplete;

  TweenDesc& SetEase(Ease e) {
    ease = e;
    return *this;
  }
  TweenDesc& OnComplete(Callback cb) {
    onComplete = std::move(cb);
    return *this;
  }
};

TweenDesc To(FloatGetter getter, FloatSetter setter, float endValue, float duration);
TweenDesc To(VectorGetter getter, VectorSetter setter, Vector3 endValue, float duration);

// A handle to a pooled sequence. It stays safe after the sequence has ended: a stale handle is
// not playing and ignores calls.
class Sequence {
 public:
  Sequence() = default;

  Sequence& Append(TweenDesc desc);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(Callback cb);
  Sequence& OnComplete(Callback cb);
  Sequence& SetTimeScale(float scale);
  // true: advance on unscaled (real) time, so it plays while the game is paused.
  Sequence& SetUpdate(bool unscaledTime);
  // Ends the sequence. complete=false leaves every value where it is and calls no callbacks;
  // complete=true jumps to the end values and calls the callbacks.
  void Kill(bool complete = false);

  float TimeScale() const;
  bool IsActive() const;   // not ended or killed
  bool IsPlaying() const;  // active and running (not paused)
  void Pause();
  void Play();

  explicit operator bool() const { return IsActive(); }

 private:
  friend class TweenManager;
  Sequence(TweenManager* m, uint32_t index, uint32_t generation) : _manager(m), _index(index), _generation(generation) {}
  struct SequenceData* Data() const;

  TweenManager* _manager = nullptr;
  uint32_t _index = 0;
  uint32_t _generation = 0;
};

// A sequence from the running engine's manager; plays from the next tween step.
Sequence NewSequence();
// Plays a single tween (a sequence of one).
Sequence Play(TweenDesc desc);

}  // namespace engine::tween
