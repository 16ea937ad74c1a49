// The runner's look, a small bird built from meshes, shared by the run and the title.
#pragma once

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace snowlark::scenes {

// Builds the bird ("Bird") under `parent` and returns it; it faces +z. Not animated, its feet
// are at the parent's origin. Animated, the parent's object gets an Animator with the states
// "Run" and "Die" that move the bird's parts, and the feet are 0.5 below the parent (the
// runner's origin is at running height).
engine::SceneObject* BuildBirdModel(engine::Transform* parent, bool animated);

}  // namespace snowlark::scenes
