/*
 * Lists a scene's top-level objects and passes static scene requests to the running engine's
 * CoreServices, so loading and lookup keep no state here.
 */
#include "engine/core/Scene.h"

#include "engine/core/CoreServices.h"
#include "engine/core/SceneObject.h"

namespace engine {

Scene::Scene(std::string name, bool persistent) : _name(std::move(name)), _persistent(persistent) {}

Scene::~Scene() = default;

std::vector<SceneObject*> Scene::RootObjects() const {
  std::vector<SceneObject*> roots;
  // Order follows _objects; the pointers are borrowed, as the scene keeps ownership.
  for (const auto& o : _objects)
    if (!o->GetTransform().Parent()) roots.push_back(o.get());
  return roots;
}

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) { return CoreServices::Current().LoadScene(name, mode); }

SceneInfo SceneManager::GetSceneByName(const std::string& name) { return CoreServices::Current().GetSceneByName(name); }

}  // namespace engine
