// A template: a named builder that makes a scene-object hierarchy (what a stored prefab holds).
#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class SceneObject;
class Transform;

struct Template {
  std::string name;
  // Creates the hierarchy under `parent` (null: at the scene root) and returns its root.
  std::function<SceneObject*(Transform* parent)> build;

  explicit operator bool() const { return static_cast<bool>(build); }
};

// Makes an instance under `parent`, keeping the template's local placement. Its components get
// their creation step once the whole hierarchy exists. Null when the template is empty.
SceneObject* Instantiate(const Template& what, Transform* parent = nullptr);
// Makes an instance at the scene root at a world position and rotation.
SceneObject* Instantiate(const Template& what, Vector3 position, Quaternion rotation);

}  // namespace engine
