// The runner's look, a small bird built from meshes, shared by the run and the title.
#pragma once

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace snowlark::scenes {

// Builds the bird under `parent`; its feet are at the root's origin and it faces +z.
// With `animated`, the root carries an Animator with a running state and "Die".
engine::SceneObject* BuildBirdModel(engine::Transform* parent, bool animated);

}  // namespace snowlark::scenes
