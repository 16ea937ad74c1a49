// Keeps the live tasks in creation order, runs the active ones once per ManagedUpdate, and
// disposes of the killed ones at the next step: back into their pool, or destroyed. Whoever uses
// tasks owns a TaskSystem and calls its ManagedUpdate once a frame.
#pragma once

#include <list>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class Transform;
}

namespace snowlark {

class ObjectPool;
class TaskObject;

class TaskSystem : public engine::Component {
 public:
  // Rents an object from the pool and starts its task; null when the pool gives none or the
  // object has no task (it goes back to the pool).
  TaskObject* CreateTaskFromPool(ObjectPool& pool);
  // Makes the template under `parent` and starts its task; null when it makes nothing or the
  // new object has no task (it is destroyed).
  TaskObject* CreateTaskFromPrefab(const engine::Template& prefab, engine::Transform* parent);
  // Runs every active task once; disposes of the inactive ones. Tasks started meanwhile run in
  // the same walk.
  void ManagedUpdate();
  // Disposes of every task, active or not, without OnStop.
  void RemoveTasks();

  std::size_t TaskCount() const { return _tasks.size(); }

 private:
  void DisposeTask(TaskObject& task);

  std::list<engine::Ref<TaskObject>> _tasks;
};

}  // namespace snowlark
