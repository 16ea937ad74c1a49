/*
 * Checks how TaskSystem starts, updates and disposes of tasks made from a template or rented from
 * an ObjectPool. Creating a task runs its OnStart, ManagedUpdate() walks the tasks and calls
 * OnUpdate, and Kill() runs OnStop but leaves the task in place until the next walk removes it.
 * Removal sends a pooled object back to its pool, while one made from a template is destroyed by
 * the engine's next step. The tests call ManagedUpdate() by hand, as h.Step() alone updates no
 * task here, and compare the order of calls through g_log.
 */
#include "game/services/TaskSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/headless/Harness.h"
#include "game/run/ObjectPool.h"
#include "game/services/TaskObject.h"

using snowlark::ObjectPool;
using snowlark::TaskObject;
using snowlark::TaskSystem;

namespace {

// Shared by the tasks of this file; SetUp clears it so that a test sees just its own calls.
std::vector<std::string> g_log;

// An example task: it counts its frames and stops itself after a given number; the first one
// started may start another while it updates.
struct CountdownTask : TaskObject {
  int framesLeft = 2;
  int updates = 0;
  TaskSystem* spawnInto = nullptr;
  void OnStart() override {
    g_log.push_back("start " + GetSceneObject().Name());
    // A pooled task is started again on the same object, so both counters must be set back here
    // and not just by their initialisers.
    updates = 0;
    framesLeft = 2;
  }
  void OnStop() override { g_log.push_back("stop " + GetSceneObject().Name()); }
  void OnUpdate() override {
    ++updates;
    g_log.push_back("update " + GetSceneObject().Name());
    if (spawnInto) {
      TaskSystem* system = spawnInto;
      // Cleared before the call, so the task spawns one other and not one in each frame; the local
      // copy keeps the pointer for the call.
      spawnInto = nullptr;
      system->CreateTaskFromPrefab(Countdown("spawned"), nullptr);
    }
    if (--framesLeft == 0) Kill();
  }
  static engine::Template Countdown(std::string name) {
    // The name is captured by value because the template runs this function later, when the
    // parameter no longer exists.
    return {name, [name](engine::Transform* parent) {
              engine::SceneObject* o = engine::SceneObject::Create(name, parent);
              o->AddComponent<CountdownTask>();
              return o;
            }};
  }
};

struct TaskSystemTest : ::testing::Test {
  engine::testing::Harness h;
  TaskSystem* system = nullptr;
  void SetUp() override {
    g_log.clear();
    h.GetEngine().RegisterScene("Tasks", [](engine::Scene&) { engine::SceneObject::Create("System")->AddComponent<TaskSystem>(); });
    h.Boot({"Tasks"});
    h.Step();
    system = engine::FindFirstObjectByType<TaskSystem>();
    ASSERT_NE(system, nullptr);
  }
};

TEST_F(TaskSystemTest, AKilledTaskIsDisposedOfAtTheNextStepNotInTheCurrentOne) {
  TaskObject* task = system->CreateTaskFromPrefab(CountdownTask::Countdown("a"), nullptr);
  ASSERT_NE(task, nullptr);
  EXPECT_TRUE(task->IsActive());
  EXPECT_FALSE(task->IsPool());
  engine::Ref<TaskObject> ref(task);
  system->ManagedUpdate();
  system->ManagedUpdate();  // the task kills itself in this OnUpdate
  EXPECT_FALSE(task->IsActive());
  // framesLeft went from 2 to 0 in two walks. Kill() has run OnStop, but the task is still counted
  // until the next walk.
  EXPECT_EQ(system->TaskCount(), 1u);
  h.Step();
  EXPECT_TRUE(ref);  // still there: nothing disposed of it yet
  system->ManagedUpdate();
  EXPECT_EQ(system->TaskCount(), 0u);
  h.Step();
  EXPECT_FALSE(ref);  // destroyed
  EXPECT_EQ(g_log, (std::vector<std::string>{"start a", "update a", "update a", "stop a"}));
}

TEST_F(TaskSystemTest, ATaskStartedDuringTheWalkRunsInTheSameWalk) {
  auto* first = static_cast<CountdownTask*>(system->CreateTaskFromPrefab(CountdownTask::Countdown("a"), nullptr));
  ASSERT_NE(first, nullptr);
  first->spawnInto = system;
  // The spawned task joins the others while the walk is under way and is still reached by it, so
  // the walk must allow for tasks being added.
  system->ManagedUpdate();
  EXPECT_EQ(g_log, (std::vector<std::string>{"start a", "update a", "start spawned", "update spawned"}));
  EXPECT_EQ(system->TaskCount(), 2u);
}

TEST_F(TaskSystemTest, APooledTaskGoesBackToItsPoolAndStartsAgainWhenReused) {
  auto* pool = engine::SceneObject::Create("Pool")->AddComponent<ObjectPool>();
  pool->CreatePool(CountdownTask::Countdown("pooled"), nullptr, 1);
  TaskObject* task = system->CreateTaskFromPool(*pool);
  ASSERT_NE(task, nullptr);
  EXPECT_TRUE(task->IsPool());
  engine::SceneObject* object = &task->GetSceneObject();
  EXPECT_TRUE(object->ActiveSelf());
  task->Kill();
  system->ManagedUpdate();
  EXPECT_FALSE(object->ActiveSelf());  // free in its pool again
  TaskObject* again = system->CreateTaskFromPool(*pool);
  // The pool was made with one object and still counts one, so reuse has to give back the very
  // same task instead of creating a second.
  EXPECT_EQ(again, task);
  EXPECT_EQ(pool->Count(), 1u);
  EXPECT_TRUE(again->IsActive());
  EXPECT_EQ(static_cast<CountdownTask*>(again)->updates, 0);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "start pooled1"), 2);
}

TEST_F(TaskSystemTest, AnObjectWithoutATaskYieldsNone) {
  engine::Template plain{"Plain", [](engine::Transform* parent) { return engine::SceneObject::Create("Plain", parent); }};
  const std::size_t objects = h.GetEngine().LiveObjectCount();
  EXPECT_EQ(system->CreateTaskFromPrefab(plain, nullptr), nullptr);
  EXPECT_EQ(system->CreateTaskFromPrefab(engine::Template{}, nullptr), nullptr);
  h.Step();
  EXPECT_EQ(h.GetEngine().LiveObjectCount(), objects);  // the instance was destroyed

  auto* pool = engine::SceneObject::Create("Pool")->AddComponent<ObjectPool>();
  pool->CreatePool(plain, nullptr, 1);
  // A rented object without a task is handed back to its pool rather than destroyed, unlike the
  // template's instance above.
  EXPECT_EQ(system->CreateTaskFromPool(*pool), nullptr);
  EXPECT_EQ(pool->Count(), 1u);
  std::vector<engine::SceneObject*> children;
  engine::SceneObject* rented = pool->Rent();  // the one object is free again
  ASSERT_NE(rented, nullptr);
  EXPECT_EQ(pool->Count(), 1u);
  EXPECT_EQ(system->TaskCount(), 0u);
}

TEST_F(TaskSystemTest, RemoveTasksDisposesOfAllWithoutOnStop) {
  auto* pool = engine::SceneObject::Create("Pool")->AddComponent<ObjectPool>();
  pool->CreatePool(CountdownTask::Countdown("pooled"), nullptr, 1);
  TaskObject* pooled = system->CreateTaskFromPool(*pool);
  engine::Ref<TaskObject> made(system->CreateTaskFromPrefab(CountdownTask::Countdown("made"), nullptr));
  ASSERT_NE(pooled, nullptr);
  ASSERT_TRUE(made);
  // The pooled object goes back at once and the made one is destroyed by the next step. Neither
  // gets OnStop, unlike a task ended by Kill().
  system->RemoveTasks();
  EXPECT_EQ(system->TaskCount(), 0u);
  EXPECT_FALSE(pooled->GetSceneObject().ActiveSelf());
  h.Step();
  EXPECT_FALSE(made);
  EXPECT_EQ(std::count_if(g_log.begin(), g_log.end(), [](const std::string& s) { return s.rfind("stop", 0) == 0; }), 0);
}

// A task killed between two others: the walk that disposes of it still updates the one after it.
TEST_F(TaskSystemTest, TheWalkThatDisposesOfAKilledTaskStillUpdatesTheNextOne) {
  TaskObject* a = system->CreateTaskFromPrefab(CountdownTask::Countdown("a"), nullptr);
  TaskObject* b = system->CreateTaskFromPrefab(CountdownTask::Countdown("b"), nullptr);
  TaskObject* c = system->CreateTaskFromPrefab(CountdownTask::Countdown("c"), nullptr);
  ASSERT_TRUE(a && b && c);
  b->Kill();
  g_log.clear();
  // Removing b during the walk must not make it lose its place and pass over c. The stop of b was
  // logged by Kill(), before the log was cleared.
  system->ManagedUpdate();
  EXPECT_EQ(g_log, (std::vector<std::string>{"update a", "update c"}));
  EXPECT_EQ(system->TaskCount(), 2u);
}

// A task that looks at itself as it starts: already running, and knowing whether its object
// came from a pool, the first time and when its pooled object is used again.
struct SelfAwareTask : TaskObject {
  std::vector<std::pair<bool, bool>> seenAtStart;  // (active, pooled)
  // Appends rather than overwrites, so the pooled object, which is used twice, keeps an entry for
  // both starts.
  void OnStart() override { seenAtStart.emplace_back(IsActive(), IsPool()); }
  static engine::Template Make() {
    return {"aware", [](engine::Transform* parent) {
              engine::SceneObject* o = engine::SceneObject::Create("aware", parent);
              o->AddComponent<SelfAwareTask>();
              return o;
            }};
  }
};

TEST_F(TaskSystemTest, OnStartSeesTheTaskRunningAndWhereItCameFrom) {
  auto* made = static_cast<SelfAwareTask*>(system->CreateTaskFromPrefab(SelfAwareTask::Make(), nullptr));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->seenAtStart, (std::vector<std::pair<bool, bool>>{{true, false}}));
  auto* pool = engine::SceneObject::Create("Pool")->AddComponent<ObjectPool>();
  pool->CreatePool(SelfAwareTask::Make(), nullptr, 1);
  auto* pooled = static_cast<SelfAwareTask*>(system->CreateTaskFromPool(*pool));
  ASSERT_NE(pooled, nullptr);
  pooled->Kill();
  // The killed task goes back to the pool only in this walk; without it, the pool's one object
  // would not be free for the second start.
  system->ManagedUpdate();
  ASSERT_EQ(system->CreateTaskFromPool(*pool), pooled);
  EXPECT_EQ(pooled->seenAtStart, (std::vector<std::pair<bool, bool>>{{true, true}, {true, true}}));
}

}  // namespace
