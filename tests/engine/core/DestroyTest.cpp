/*
 * Checks what Destroy does to objects, components, children and the references to them, and which
 * components the lookups return. Destroy only queues its target: the tests call it, step the
 * harness by one frame, and then look at the references, the live count and the event log. The
 * lookup tests cover the related rule that disabled components and inactive objects are passed
 * over.
 */
#include <gtest/gtest.h>

#include "engine/core/Lifetime.h"
#include "engine/platform/headless/Harness.h"
#include "support/EventLog.h"

using engine::SceneObject;
using testsupport::EventLog;
using testsupport::Recorder;

namespace {

struct Marker : engine::Component {};

struct DestroyTest : ::testing::Test {
  EventLog log;  // outlives the harness: components log while it shuts down
  engine::testing::Harness h;
  void SetUp() override { h.Boot({}); }
};

TEST_F(DestroyTest, RefReadsNullOnlyAfterTheFrameCarriesOutTheDestroy) {
  SceneObject* o = SceneObject::Create("o");
  engine::Ref<SceneObject> ref(o);
  // The component is watched through a reference of its own, to show that it goes along with its
  // object.
  engine::Ref<Recorder> rec(o->AddComponent<Recorder>(log, "o"));
  h.Step();
  engine::Destroy(o);
  EXPECT_TRUE(ref);  // deferred: still there until the end of the frame
  EXPECT_TRUE(o->IsDestroyPending());
  h.Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(rec);
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(log.With("o.On").back(), "o.OnDestroy");
}

TEST_F(DestroyTest, DestroyedComponentGetsNoMoreUpdatesInItsFrame) {
  struct Killer : engine::Component {
    engine::Component* victim = nullptr;
    // The killer is added before its victim, so its Update comes first and the victim is already
    // pending when its own turn would come. The pointer is a plain one, so the test takes a single
    // step: a second would pass on a component that is gone.
    void Update() override { engine::Destroy(victim); }
  };
  SceneObject* o = SceneObject::Create("o");
  auto* killer = o->AddComponent<Killer>();
  killer->victim = o->AddComponent<Recorder>(log, "victim");
  h.Step();
  EXPECT_TRUE(log.With("victim.Update").empty());
  EXPECT_EQ(log.With("victim.OnDestroy").size(), 1u);
}

TEST_F(DestroyTest, DestroyingAComponentKeepsItsObjectAndSiblings) {
  SceneObject* o = SceneObject::Create("o");
  auto* marker = o->AddComponent<Marker>();
  engine::Ref<Recorder> rec(o->AddComponent<Recorder>(log, "r"));
  engine::Destroy(rec.Get());
  h.Step();
  EXPECT_FALSE(rec);
  // The sibling must be the same instance as before, not merely one of the same type.
  EXPECT_EQ(o->GetComponent<Marker>(), marker);
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
}

TEST_F(DestroyTest, DestroyingAnObjectTakesItsChildren) {
  SceneObject* parent = SceneObject::Create("parent");
  SceneObject* child = SceneObject::Create("child", &parent->GetTransform());
  child->AddComponent<Recorder>(log, "child");
  engine::Ref<SceneObject> childRef(child);
  // Taken while both objects are alive, so the expected drop is exactly two: the parent and its
  // child.
  std::size_t before = h.GetEngine().LiveObjectCount();
  engine::Destroy(parent);
  engine::Destroy(child);  // queued twice through the parent; must not be freed twice
  h.Step();
  EXPECT_FALSE(childRef);
  EXPECT_EQ(h.GetEngine().LiveObjectCount(), before - 2);
  EXPECT_EQ(log.With("child.OnDestroy").size(), 1u);
}

TEST_F(DestroyTest, DestroyingAChildDetachesItFromItsParent) {
  SceneObject* parent = SceneObject::Create("parent");
  SceneObject* child = SceneObject::Create("child", &parent->GetTransform());
  engine::Destroy(child);
  h.Step();
  // The parent lives on, so a child left in its list would be a dangling entry.
  EXPECT_EQ(parent->GetTransform().ChildCount(), 0u);
}

TEST_F(DestroyTest, FindFirstObjectByTypeSeesOnlyActiveEnabledComponents) {
  // Registering only stores the builder. The marker comes into being when the scene is loaded, in
  // the step after the request.
  h.GetEngine().RegisterScene("WithMarker", [](engine::Scene&) { SceneObject::Create("m")->AddComponent<Marker>(); });
  EXPECT_EQ(engine::FindFirstObjectByType<Marker>(), nullptr);
  engine::SceneManager::LoadScene("WithMarker");
  EXPECT_EQ(engine::FindFirstObjectByType<Marker>(), nullptr);  // not before the load happens
  h.Step();
  Marker* m = engine::FindFirstObjectByType<Marker>();
  ASSERT_NE(m, nullptr);
  m->SetEnabled(false);
  EXPECT_EQ(engine::FindFirstObjectByType<Marker>(), nullptr);
  // Enabled again so that the next check fails the lookup for the inactive object alone.
  m->SetEnabled(true);
  m->GetSceneObject().SetActive(false);
  EXPECT_EQ(engine::FindFirstObjectByType<Marker>(), nullptr);
}

TEST_F(DestroyTest, GetComponentsInChildrenIsInHierarchyOrderAndSkipsInactive) {
  SceneObject* root = SceneObject::Create("root");
  auto* r = root->AddComponent<Marker>();
  SceneObject* a = SceneObject::Create("a", &root->GetTransform());
  auto* ma = a->AddComponent<Marker>();
  SceneObject* a1 = SceneObject::Create("a1", &a->GetTransform());
  auto* ma1 = a1->AddComponent<Marker>();
  SceneObject* b = SceneObject::Create("b", &root->GetTransform());
  b->AddComponent<Marker>();
  // The marker on b stays enabled; it is left out because its object is inactive.
  b->SetActive(false);
  SceneObject* c = SceneObject::Create("c", &root->GetTransform());
  auto* mc = c->AddComponent<Marker>();
  // Each object comes before its children, and those before its next sibling: a1 precedes c, where
  // a level-by-level walk would give c first.
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(), (std::vector<Marker*>{r, ma, ma1, mc}));
}

}  // namespace
