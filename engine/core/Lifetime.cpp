#include "engine/core/Lifetime.h"

#include "engine/core/Template.h"

namespace engine {

void Destroy(SceneObject* object) {
  if (object) Engine::Current().Destroy(*object);
}

void Destroy(Component* component) {
  if (component) Engine::Current().Destroy(*component);
}

void DontDestroyOnLoad(SceneObject* object) {
  if (object) Engine::Current().DontDestroyOnLoad(*object);
}

SceneObject* Instantiate(const Template& what, Transform* parent) {
  if (!what) return nullptr;
  Engine& engine = Engine::Current();
  engine.BeginConstruction();
  SceneObject* root = what.build(parent);
  engine.EndConstruction();
  return root;
}

SceneObject* Instantiate(const Template& what, Vector3 position, Quaternion rotation) {
  if (!what) return nullptr;
  Engine& engine = Engine::Current();
  engine.BeginConstruction();
  SceneObject* root = what.build(nullptr);
  if (root) {
    root->GetTransform().SetPosition(position);
    root->GetTransform().SetRotation(rotation);
  }
  engine.EndConstruction();
  return root;
}

}  // namespace engine
