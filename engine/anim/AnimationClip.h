// One animation state's motion, written as code: `pose` places the object's parts (usually
// child transforms) for a time into the clip.
#pragma once

#include <functional>

namespace engine {

class Animator;

struct AnimationClip {
  // Seconds the clip lasts at speed 1.
  float length = 1.0f;
  // A looping clip starts over at its end; a one-shot clip stops there and holds its last pose.
  bool loop = true;
  // Called every frame with the time into the clip, from 0 to `length`.
  std::function<void(Animator& animator, float time)> pose;
};

}  // namespace engine
