/*
 * Keeps instances of one template in a list and tells free from rented by their active flag alone,
 * so switching an object off by any other route also frees it. CreatePool fills the list, Rent
 * takes the first inactive entry or adds one, and Return only clears the flag.
 */
#include "game/run/ObjectPool.h"

#include "engine/core/SceneObject.h"

namespace snowlark {

void ObjectPool::CreatePool(const engine::Template& prefab, engine::Transform* parent, int maxCount) {
  _prefab = prefab;
  _parent = parent;
  _objects.clear();
  _objects.reserve(maxCount > 0 ? static_cast<std::size_t>(maxCount) * 2 : 8);
  for (int i = 0; i < maxCount; ++i) {
    if (engine::SceneObject* obj = CreateObject()) {
      obj->SetActive(false);
      _objects.emplace_back(obj);
    }
  }
}

engine::SceneObject* ObjectPool::CreateObject() {
  engine::SceneObject* obj = engine::Instantiate(_prefab, _parent);
  if (obj) obj->SetName(_prefab.name + std::to_string(_objects.size() + 1));
  return obj;
}

engine::SceneObject* ObjectPool::Rent() {
  for (auto& ref : _objects) {
    engine::SceneObject* obj = ref.Get();
    // An entry whose object is gone stays listed and is skipped.
    if (obj && !obj->ActiveSelf()) {
      obj->SetActive(true);
      return obj;
    }
  }
  engine::SceneObject* obj = CreateObject();
  if (obj) {
    obj->SetActive(true);
    _objects.emplace_back(obj);
  }
  return obj;
}

void ObjectPool::Return(engine::SceneObject* obj) {
  if (obj) obj->SetActive(false);
}

}  // namespace snowlark
