#include "game/services/TaskSystem.h"

#include "engine/core/Lifetime.h"
#include "engine/core/SceneObject.h"
#include "game/run/ObjectPool.h"
#include "game/services/TaskObject.h"

namespace snowlark {

TaskObject* TaskSystem::CreateTaskFromPool(ObjectPool& pool) {
  engine::SceneObject* obj = pool.Rent();
  if (!obj) return nullptr;
  TaskObject* task = obj->GetComponent<TaskObject>();
  if (!task) {
    ObjectPool::Return(obj);
    return nullptr;
  }
  task->Init(true);
  _tasks.emplace_back(task);
  return task;
}

TaskObject* TaskSystem::CreateTaskFromPrefab(const engine::Template& prefab, engine::Transform* parent) {
  engine::SceneObject* obj = engine::Instantiate(prefab, parent);
  if (!obj) return nullptr;
  TaskObject* task = obj->GetComponent<TaskObject>();
  if (!task) {
    engine::Destroy(obj);
    return nullptr;
  }
  task->Init(false);
  _tasks.emplace_back(task);
  return task;
}

void TaskSystem::ManagedUpdate() {
  // A list's iterators survive appends, so tasks created by an OnUpdate are reached in this walk.
  for (auto it = _tasks.begin(); it != _tasks.end();) {
    TaskObject* task = it->Get();
    if (task && task->IsActive()) {
      task->OnUpdate();
      ++it;
      continue;
    }
    // Killed, or its object destroyed by someone else: either way it leaves the list.
    if (task) DisposeTask(*task);
    it = _tasks.erase(it);
  }
}

void TaskSystem::RemoveTasks() {
  for (engine::Ref<TaskObject>& ref : _tasks)
    if (TaskObject* task = ref.Get()) DisposeTask(*task);
  _tasks.clear();
}

void TaskSystem::DisposeTask(TaskObject& task) {
  if (task.IsPool())
    ObjectPool::Return(&task.GetSceneObject());
  else
    engine::Destroy(&task.GetSceneObject());
}

}  // namespace snowlark
