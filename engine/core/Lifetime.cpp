/*
 * Forwards destroy and keep-across-loads requests to the current CoreServices, ignoring null
 * arguments, and builds objects from templates. Both Instantiate overloads return null for an
 * empty template and otherwise run its build function between BeginConstruction and
 * EndConstruction.
 */
#include "engine/core/Lifetime.h"

#include "engine/core/Template.h"

namespace engine {

void Destroy(SceneObject* object) {
  if (object) CoreServices::Current().Destroy(*object);
}

void Destroy(Component* component) {
  if (component) CoreServices::Current().Destroy(*component);
}

void DontDestroyOnLoad(SceneObject* object) {
  if (object) CoreServices::Current().DontDestroyOnLoad(*object);
}

SceneObject* Instantiate(const Template& what, Transform* parent) {
  if (!what) return nullptr;
  CoreServices& engine = CoreServices::Current();
  engine.BeginConstruction();
  SceneObject* root = what.build(parent);
  engine.EndConstruction();
  return root;
}

SceneObject* Instantiate(const Template& what, Vector3 position, Quaternion rotation) {
  if (!what) return nullptr;
  CoreServices& engine = CoreServices::Current();
  engine.BeginConstruction();
  SceneObject* root = what.build(nullptr);
  if (root) {
    // The pose is set while construction is still open, so EndConstruction runs with the root
    // already in place.
    root->GetTransform().SetPosition(position);
    root->GetTransform().SetRotation(rotation);
  }
  engine.EndConstruction();
  return root;
}

}  // namespace engine
