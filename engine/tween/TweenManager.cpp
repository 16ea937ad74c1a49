/*
 * Plays sequences of tweens, intervals and callbacks out of a pool of reusable slots. A Sequence
 * handle holds a slot index and a generation, which Lookup resolves to the slot's data, or to null
 * once that sequence has ended. Advance moves the running sequences through their steps. Ending a
 * sequence in Finish only clears its active flag; the sweep at the end of Advance hands the slot
 * back, so a callback can start or kill sequences while the list is being walked.
 */
#include "engine/tween/TweenManager.h"

#include "engine/runtime/Engine.h"

namespace engine::tween {

namespace {
constexpr uint32_t INITIAL_POOL = 64;

// A float tween travels in the x component. The blend is unclamped because the back eases leave
// the range 0 to 1.
void Apply(Step& step, float t) {
  TweenDesc& desc = step.desc;
  float k = Evaluate(desc.ease, t);
  if (desc.isVector) {
    if (desc.setVector) desc.setVector(Vector3::LerpUnclamped(step.start, desc.end, k));
  } else {
    if (desc.setFloat) desc.setFloat(Mathf::LerpUnclamped(step.start.x, desc.end.x, k));
  }
}

// Runs when the step is reached, so the start value includes what earlier steps did to it. A
// missing getter counts as zero.
void Begin(Step& step) {
  step.begun = true;
  if (step.kind != Step::Kind::Tween) return;
  TweenDesc& desc = step.desc;
  if (desc.isVector)
    step.start = desc.getVector ? desc.getVector() : Vector3{};
  else
    step.start = Vector3{desc.getFloat ? desc.getFloat() : 0.0f, 0, 0};
}
}  // namespace

TweenDesc To(FloatGetter getter, FloatSetter setter, float endValue, float duration) {
  TweenDesc s;
  s.isVector = false;
  s.getFloat = std::move(getter);
  s.setFloat = std::move(setter);
  s.end = {endValue, 0, 0};
  // A tween of zero length jumps to its end value in the first advance that reaches it.
  s.duration = duration < 0 ? 0 : duration;
  return s;
}

TweenDesc To(VectorGetter getter, VectorSetter setter, Vector3 endValue, float duration) {
  TweenDesc s;
  s.isVector = true;
  s.getVector = std::move(getter);
  s.setVector = std::move(setter);
  s.end = endValue;
  s.duration = duration < 0 ? 0 : duration;
  return s;
}

TweenManager::TweenManager() {
  _slots.reserve(INITIAL_POOL);
  _free.reserve(INITIAL_POOL);
  _active.reserve(INITIAL_POOL);
  for (uint32_t i = 0; i < INITIAL_POOL; ++i) {
    _slots.push_back(std::make_unique<SequenceData>());
    // Filled from the highest index down because NewSequence takes from the back, so slot 0 goes
    // out first.
    _free.push_back(INITIAL_POOL - 1 - i);
  }
}

TweenManager::~TweenManager() = default;

Sequence TweenManager::NewSequence() {
  uint32_t index;
  if (_free.empty()) {
    index = static_cast<uint32_t>(_slots.size());
    // Slots are held by pointer, so the SequenceData reference Advance is working on survives this
    // growth.
    _slots.push_back(std::make_unique<SequenceData>());
  } else {
    index = _free.back();
    _free.pop_back();
  }
  SequenceData& s = *_slots[index];
  // Steps and onComplete are not reset here: Release has already cleared them in a reused slot.
  s.stepCount = 0;
  s.current = 0;
  s.elapsed = 0;
  s.timeScale = 1;
  s.unscaled = false;
  s.paused = false;
  s.active = true;
  _active.push_back(index);
  return Sequence(this, index, s.generation);
}

SequenceData* TweenManager::Lookup(uint32_t index, uint32_t generation) {
  if (index >= _slots.size()) return nullptr;
  SequenceData* s = _slots[index].get();
  // The generation rejects a handle whose slot was released; the flag rejects one whose sequence
  // has ended but not yet been swept.
  return (s->generation == generation && s->active) ? s : nullptr;
}

void TweenManager::Advance(float scaledDelta, float unscaledDelta) {
  const std::size_t count = _active.size();  // sequences made during this step start next frame
  // Walked by index, since a callback that makes a sequence may reallocate the list.
  for (std::size_t i = 0; i < count; ++i) {
    SequenceData& s = *_slots[_active[i]];
    if (!s.active || s.paused) continue;
    float delta = (s.unscaled ? unscaledDelta : scaledDelta) * s.timeScale;
    if (AdvanceOne(s, delta)) Finish(s, false, true);
  }
  // Closes the gaps in place, keeping the play order, and covers sequences made and killed during
  // this same pass.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < _active.size(); ++i) {
    uint32_t index = _active[i];
    if (_slots[index]->active)
      _active[kept++] = index;
    else
      Release(index);
  }
  _active.resize(kept);
}

// Returns true when the steps have run out, which an empty sequence does at once, so steps must be
// appended before the next Advance. False means time ran out or a callback ended the sequence.
bool TweenManager::AdvanceOne(SequenceData& s, float delta) {
  float remaining = delta;
  while (s.current < s.stepCount) {
    Step& step = s.steps[s.current];
    if (!step.begun) Begin(step);
    if (step.kind == Step::Kind::Callback) {
      // Moves on before the callback, so a Kill(true) inside it doesn't run this step again.
      ++s.current;
      if (step.desc.onComplete) step.desc.onComplete();
      if (!s.active) return false;
      continue;
    }
    float duration = step.desc.duration;
    // With 0.2 s elapsed of 0.25 s and 0.1 s to spend, the step ends and the next one gets 0.05 s.
    // A zero duration never passes this test, so the division below is not reached with it.
    if (s.elapsed + remaining < duration) {
      s.elapsed += remaining;
      if (step.kind == Step::Kind::Tween) Apply(step, s.elapsed / duration);
      return false;
    }
    // The step ends within this advance; its unused time goes to the next step.
    remaining -= duration - s.elapsed;
    s.elapsed = 0;
    if (step.kind == Step::Kind::Tween) Apply(step, 1.0f);
    ++s.current;
    if (step.desc.onComplete) step.desc.onComplete();
    if (!s.active) return false;
  }
  return true;
}

// A natural end passes jumpToEnd as false because its steps have already run; Kill passes the same
// value for both flags.
void TweenManager::Finish(SequenceData& s, bool jumpToEnd, bool notify) {
  if (!s.active) return;
  if (jumpToEnd) {
    while (s.current < s.stepCount) {
      Step& step = s.steps[s.current++];
      if (!step.begun) Begin(step);
      if (step.kind == Step::Kind::Tween) Apply(step, 1.0f);
      if (step.desc.onComplete) step.desc.onComplete();
    }
  }
  // Cleared before the callback, which therefore sees its own handle as ended.
  s.active = false;
  if (notify && s.onComplete) s.onComplete();
}

void TweenManager::Release(uint32_t index) {
  SequenceData& s = *_slots[index];
  // Makes the handles given out for this use stale before the slot can be taken again.
  ++s.generation;
  // Overwriting the steps drops whatever their getters, setters and callbacks captured.
  for (int i = 0; i < s.stepCount; ++i) s.steps[i] = Step{};
  s.stepCount = 0;
  s.onComplete.Reset();
  _free.push_back(index);
}

// Ends every sequence without callbacks or jumps, and releases the slots at once instead of
// waiting for the sweep.
void TweenManager::Clear() {
  for (uint32_t index : _active) {
    _slots[index]->active = false;
    Release(index);
  }
  _active.clear();
}

// --- Sequence handle -------------------------------------------------------------------------

SequenceData* Sequence::Data() const { return _manager ? _manager->Lookup(_index, _generation) : nullptr; }

Sequence& Sequence::Append(TweenDesc desc) {
  SequenceData* s = Data();
  // A full sequence ignores further steps, as does an ended one.
  if (s && s->stepCount < SequenceData::MAX_STEPS) {
    Step& step = s->steps[s->stepCount++];
    step = Step{};
    step.kind = Step::Kind::Tween;
    step.desc = std::move(desc);
  }
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  SequenceData* s = Data();
  if (s && s->stepCount < SequenceData::MAX_STEPS) {
    Step& step = s->steps[s->stepCount++];
    step = Step{};
    step.kind = Step::Kind::Interval;
    step.desc.duration = seconds < 0 ? 0 : seconds;
  }
  return *this;
}

Sequence& Sequence::AppendCallback(Callback cb) {
  SequenceData* s = Data();
  if (s && s->stepCount < SequenceData::MAX_STEPS) {
    Step& step = s->steps[s->stepCount++];
    step = Step{};
    step.kind = Step::Kind::Callback;
    step.desc.onComplete = std::move(cb);
  }
  return *this;
}

Sequence& Sequence::OnComplete(Callback cb) {
  if (SequenceData* s = Data()) s->onComplete = std::move(cb);
  return *this;
}

Sequence& Sequence::SetTimeScale(float scale) {
  // Zero holds the sequence in place while IsPlaying stays true; a negative scale is raised to
  // zero so that time can't run backwards.
  if (SequenceData* s = Data()) s->timeScale = scale < 0 ? 0 : scale;
  return *this;
}

Sequence& Sequence::SetUpdate(bool unscaledTime) {
  if (SequenceData* s = Data()) s->unscaled = unscaledTime;
  return *this;
}

void Sequence::Kill(bool complete) {
  // Killing without completing leaves the values where they are and calls no callback.
  if (SequenceData* s = Data()) _manager->Finish(*s, complete, complete);
}

float Sequence::TimeScale() const {
  SequenceData* s = Data();
  return s ? s->timeScale : 0.0f;
}

bool Sequence::IsActive() const { return Data() != nullptr; }

bool Sequence::IsPlaying() const {
  SequenceData* s = Data();
  return s && !s->paused;
}

void Sequence::Pause() {
  if (SequenceData* s = Data()) s->paused = true;
}

void Sequence::Play() {
  if (SequenceData* s = Data()) s->paused = false;
}

Sequence NewSequence() { return Engine::Current().Tweens().NewSequence(); }

// Nothing is applied until the next Advance, so the caller can still set options on the returned
// handle.
Sequence Play(TweenDesc desc) {
  Sequence s = NewSequence();
  s.Append(std::move(desc));
  return s;
}

}  // namespace engine::tween
