// A small animation state machine: named states that each play a clip written as code.
//
// The first state added is the one the animator starts in. Every frame step it first follows at
// most one transition of the current state whose integer parameter has the wanted value, then
// advances the state's time by the scaled frame time times Speed(), then poses the clip.
// Play(name) restarts a state from its beginning at once. A one-shot clip (loop false) holds its
// last pose once its time has passed its length, which is how a death animation stays down.
//
// Set-up (states, parameters, transitions) allocates; playing does not.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
 public:
  // --- set-up -----------------------------------------------------------------------------
  // Adds a state; a name already in use replaces that state's clip.
  void AddState(std::string name, AnimationClip clip);
  bool HasState(std::string_view name) const { return FindState(name) >= 0; }
  // Declares an integer parameter (SetInteger only changes declared ones).
  void AddInteger(std::string name, int initialValue = 0);
  // While in state `from`, when `parameter` equals `value`, go to state `to` (from its start).
  void AddTransition(std::string_view from, std::string_view parameter, int value, std::string_view to);

  // --- playing ------------------------------------------------------------------------------
  // Restarts the state from time 0; an unknown name is reported and changes nothing.
  void Play(std::string_view name);
  float Speed() const { return _speed; }
  void SetSpeed(float speed);
  void SetInteger(std::string_view name, int value);
  // The parameter's value; 0 (and a warning) for an undeclared one.
  int GetInteger(std::string_view name) const;

  // Empty before any state was added.
  const std::string& CurrentStateName() const;
  // Seconds the current state has played (speed applied). Keeps counting past a clip's end.
  float StateTime() const { return _time; }
  // Time into the state over the clip's length: past 1 for a looping clip in its second round,
  // at most 1 for a one-shot clip.
  float NormalizedTime() const;
  // A one-shot state that has reached its end.
  bool IsStateFinished() const;

 protected:
  void Update() final;

 private:
  struct State {
    std::string name;
    AnimationClip clip;
  };
  struct Parameter {
    std::string name;
    int value;
  };
  struct Transition {
    int from;
    int parameter;
    int value;
    int to;
  };

  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;
  void Enter(int state);
  float ClipTime() const;
  const std::string& ObjectName() const;

  std::vector<State> _states;
  std::vector<Parameter> _parameters;
  std::vector<Transition> _transitions;
  int _current = -1;
  float _time = 0.0f;
  float _speed = 1.0f;
};

}  // namespace engine
