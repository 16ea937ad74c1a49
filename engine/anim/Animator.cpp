/*
 * Keeps states, parameters and transitions in three vectors and refers to them by index. Entries
 * are replaced but never removed, so an index stored in a transition stays valid. States and
 * parameters must be added before the transitions that name them. After that, each Update may
 * follow a transition, then moves the time on and calls the current clip's pose. Every change of
 * state goes through Enter, which also sets the time back to zero.
 */
#include "engine/anim/Animator.h"

#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// CurrentStateName returns a reference, so the empty name needs an object that outlives the call.
const std::string NO_STATE;
}  // namespace

// Replacing a clip keeps the state's index, its transitions and, if it is playing, its time. Only
// the very first state is entered by being added.
void Animator::AddState(std::string name, AnimationClip clip) {
  if (int existing = FindState(name); existing >= 0) {
    _states[existing].clip = std::move(clip);
    return;
  }
  _states.push_back({std::move(name), std::move(clip)});
  if (_current < 0) Enter(0);
}

void Animator::AddInteger(std::string name, int initialValue) {
  if (int existing = FindParameter(name); existing >= 0) {
    _parameters[existing].value = initialValue;
    return;
  }
  _parameters.push_back({std::move(name), initialValue});
}

void Animator::AddTransition(std::string_view from, std::string_view parameter, int value, std::string_view to) {
  const int fromState = FindState(from);
  const int toState = FindState(to);
  const int param = FindParameter(parameter);
  if (fromState < 0 || toState < 0 || param < 0) {
    LogWarning("Animator on \"" + ObjectName() + "\": transition " + std::string(from) + " -> " + std::string(to) +
               " on \"" + std::string(parameter) + "\" needs both states and the parameter added first; ignored");
    return;
  }
  _transitions.push_back({fromState, param, value, toState});
}

void Animator::Play(std::string_view name) {
  const int state = FindState(name);
  if (state < 0) {
    LogWarning("Animator on \"" + ObjectName() + "\" has no state \"" + std::string(name) + "\"; kept playing \"" +
               CurrentStateName() + "\"");
    return;
  }
  Enter(state);
}

// An infinite speed would make the time infinite, and fmod would then hand NaN to a looping pose.
// Negative speeds are allowed and play backwards.
void Animator::SetSpeed(float speed) {
  if (!std::isfinite(speed)) {
    LogWarning("Animator on \"" + ObjectName() + "\": speed must be a finite number; kept " + std::to_string(_speed));
    return;
  }
  _speed = speed;
}

void Animator::SetInteger(std::string_view name, int value) {
  const int param = FindParameter(name);
  if (param < 0) {
    LogWarning("Animator on \"" + ObjectName() + "\" has no integer parameter \"" + std::string(name) + "\"");
    return;
  }
  _parameters[param].value = value;
}

int Animator::GetInteger(std::string_view name) const {
  const int param = FindParameter(name);
  if (param < 0) {
    LogWarning("Animator on \"" + ObjectName() + "\" has no integer parameter \"" + std::string(name) + "\"");
    return 0;
  }
  return _parameters[param].value;
}

const std::string& Animator::CurrentStateName() const { return _current >= 0 ? _states[_current].name : NO_STATE; }

// A looping clip of 2 seconds gives 1.5 after 3 seconds, where a one-shot gives 1. A clip without
// length counts as complete, which avoids dividing by zero.
float Animator::NormalizedTime() const {
  if (_current < 0) return 0.0f;
  const AnimationClip& clip = _states[_current].clip;
  if (clip.length <= 0.0f) return 1.0f;
  const float t = _time / clip.length;
  return clip.loop ? t : std::min(t, 1.0f);
}

bool Animator::IsStateFinished() const {
  if (_current < 0) return false;
  const AnimationClip& clip = _states[_current].clip;
  return !clip.loop && _time >= clip.length;
}

void Animator::Update() {
  if (_current < 0) return;
  for (const Transition& t : _transitions)
    if (t.from == _current && _parameters[t.parameter].value == t.value) {
      // The first match in the order added wins. The parameter is not reset, so a transition whose
      // target is its own state restarts it every frame while the value matches.
      Enter(t.to);
      break;
    }
  // Runs after Enter, so a state reached by a transition is first posed one scaled frame in.
  // Played backwards, the time stops at 0 and does not wrap to the end.
  _time = std::max(0.0f, _time + Time::DeltaTime() * _speed);
  // A clip's pose may Play another state but must not add states (that would move the clip).
  const AnimationClip& clip = _states[_current].clip;
  if (clip.pose) clip.pose(*this, ClipTime());
}

int Animator::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < _states.size(); ++i)
    if (_states[i].name == name) return static_cast<int>(i);
  return -1;
}

int Animator::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < _parameters.size(); ++i)
    if (_parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

void Animator::Enter(int state) {
  _current = state;
  _time = 0.0f;
}

// Needs a current state, which Update has checked. After 5 seconds a looping clip of 2 seconds is
// at 1, while a one-shot stays at 2. At exactly 2 seconds the loop is back at 0.
float Animator::ClipTime() const {
  const AnimationClip& clip = _states[_current].clip;
  if (clip.length <= 0.0f) return 0.0f;
  if (!clip.loop) return std::min(_time, clip.length);
  return std::fmod(_time, clip.length);
}

const std::string& Animator::ObjectName() const { return GetSceneObject().Name(); }

}  // namespace engine
