// A growing pool of instances of one template: free instances are the inactive ones.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace snowlark {

class ObjectPool : public engine::Component {
 public:
  // Makes `maxCount` inactive instances under `parent`. maxCount is the start size, not a limit.
  void CreatePool(const engine::Template& prefab, engine::Transform* parent, int maxCount);
  // A free instance, activated; a new one when none is free; null if the template makes none.
  engine::SceneObject* Rent();
  // Deactivates the object, which frees it. Position is left as it is.
  static void Return(engine::SceneObject* obj);

  std::size_t Count() const { return _objects.size(); }

 private:
  engine::SceneObject* CreateObject();

  engine::Template _prefab;
  engine::Transform* _parent = nullptr;
  std::vector<engine::Ref<engine::SceneObject>> _objects;
};

}  // namespace snowlark
