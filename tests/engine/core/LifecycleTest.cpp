/*
 * Pins the order in which components get their creation, start, update and teardown calls, within
 * a scene and across scene loads. Recorders write each call to a shared log, and the tests compare
 * the log after single steps, clearing it between phases so that each comparison holds only that
 * phase's events. Scene loads are requested from a component's Update or by the test itself, and
 * take effect in the next step. The later tests cover reactivation, templates and components added
 * during a frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Lifetime.h"
#include "engine/core/Template.h"
#include "engine/platform/headless/Harness.h"
#include "support/EventLog.h"

using engine::SceneObject;
using testsupport::EventLog;
using testsupport::Recorder;

namespace {

// A component that requests a scene load from its Update once.
class Loader : public engine::Component {
 public:
  // Keeps a pointer to the log, which therefore has to outlive the component.
  Loader(EventLog& log, std::string scene) : _log(&log), _scene(std::move(scene)) {}
  // Set by a test to make the next Update request the load.
  bool armed = false;

 protected:
  void Update() override {
    if (!armed) return;
    // Cleared before the request, so each arming asks for one load only.
    armed = false;
    _log->Add("load " + _scene);
    engine::SceneManager::LoadScene(_scene);
    // Logged right after the call: no teardown event may stand between the two entries, which
    // shows that LoadScene returns before anything is unloaded.
    _log->Add("after load request");
  }

 private:
  EventLog* _log;
  std::string _scene;
};

struct LifecycleTest : ::testing::Test {
  EventLog log;  // outlives the harness: components log while it shuts down
  engine::testing::Harness h;
  // Set by the scene builders and not owned. It dangles once the loader's scene is unloaded, so
  // tests arm it before that.
  Loader* loader = nullptr;

  void SetUp() override {
    // Only registers the builders; each test boots the scene it needs. The loader is created last,
    // so its Update follows those of a1 and a2.
    h.GetEngine().RegisterScene("A", [this](engine::Scene&) {
      SceneObject::Create("a1")->AddComponent<Recorder>(log, "a1");
      SceneObject::Create("a2")->AddComponent<Recorder>(log, "a2");
      loader = SceneObject::Create("loader")->AddComponent<Loader>(log, "B");
    });
    h.GetEngine().RegisterScene("B", [this](engine::Scene&) {
      SceneObject::Create("b1")->AddComponent<Recorder>(log, "b1");
    });
  }
};

TEST_F(LifecycleTest, CreationStartAndUpdateRunInOrderAcrossASceneLoad) {
  h.Boot({"A"});
  // Creation steps run once the whole scene exists, in creation order; Start waits for the frame.
  EXPECT_EQ(log.events, (std::vector<std::string>{"a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable"}));
  log.Clear();
  h.Step();
  EXPECT_EQ(log.events, (std::vector<std::string>{"a1.Start", "a2.Start", "a1.Update", "a2.Update"}));
  log.Clear();

  loader->armed = true;
  h.Step();
  // The load is only requested in this frame: the old scene still updates to the end.
  EXPECT_EQ(log.events, (std::vector<std::string>{"a1.Update", "a2.Update", "load B", "after load request"}));
  log.Clear();

  // The load happens at the start of this frame. All of the old scene is disabled before any of it
  // is destroyed, and the new scene is created, started and updated within the same step.
  h.Step();
  EXPECT_EQ(log.events, (std::vector<std::string>{"a1.OnDisable", "a2.OnDisable", "a1.OnDestroy", "a2.OnDestroy",
                                                  "b1.Awake", "b1.OnEnable", "b1.Start", "b1.Update"}));
}

TEST_F(LifecycleTest, LoadKeepsPersistentObjects) {
  h.GetEngine().RegisterScene("Keep", [this](engine::Scene&) {
    SceneObject* keeper = SceneObject::Create("keeper");
    keeper->AddComponent<Recorder>(log, "keeper");
    SceneObject::Create("child", &keeper->GetTransform())->AddComponent<Recorder>(log, "child");
    // Only the parent is marked; its child has to be kept along with it.
    engine::DontDestroyOnLoad(keeper);
    loader = SceneObject::Create("loader")->AddComponent<Loader>(log, "B");
  });
  h.Boot({"Keep"});
  h.Step();
  loader->armed = true;
  // The first step makes the request and the second carries it out, so the step after the clear
  // shows a plain frame.
  h.Step(2);
  log.Clear();
  h.Step();
  EXPECT_EQ(log.events, (std::vector<std::string>{"keeper.Update", "child.Update", "b1.Update"}));
  // The scene itself is gone although two of its objects live on.
  EXPECT_FALSE(engine::SceneManager::GetSceneByName("Keep").IsValid());
  EXPECT_TRUE(engine::SceneManager::GetSceneByName("B").IsLoaded());
}

TEST_F(LifecycleTest, UnknownSceneIsReportedAndNothingIsUnloaded) {
  h.Boot({"A"});
  h.Step();
  ::testing::internal::CaptureStderr();
  // An unknown name is refused at once, through the return value and a message, rather than in the
  // next frame.
  EXPECT_FALSE(engine::SceneManager::LoadScene("Nowhere"));
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("\"Nowhere\""), std::string::npos) << err;
  log.Clear();
  h.Step();
  EXPECT_EQ(log.events, (std::vector<std::string>{"a1.Update", "a2.Update"}));
  EXPECT_TRUE(engine::SceneManager::GetSceneByName("A").IsLoaded());
}

TEST_F(LifecycleTest, AdditiveLoadKeepsTheCurrentScene) {
  h.Boot({"A"});
  engine::SceneManager::LoadScene("B", engine::LoadSceneMode::Additive);
  // An additive load waits for the next step as well.
  EXPECT_FALSE(engine::SceneManager::GetSceneByName("B").IsValid());
  h.Step();
  EXPECT_TRUE(engine::SceneManager::GetSceneByName("A").IsLoaded());
  EXPECT_TRUE(engine::SceneManager::GetSceneByName("B").IsLoaded());
}

TEST_F(LifecycleTest, DeactivationDisablesAndReactivationDoesNotStartAgain) {
  h.Boot({"A"});
  h.Step();
  // The first object of the scene is a1, as it was created first.
  SceneObject& a1 = h.GetEngine().GetSceneByName("A").scene->Objects()[0]->GetTransform().GetSceneObject();
  log.Clear();
  a1.SetActive(false);
  h.Step();
  a1.SetActive(true);
  h.Step();
  // The step taken while a1 is inactive leaves no Update, and coming back adds OnEnable but no
  // second Start.
  EXPECT_EQ(log.With("a1"), (std::vector<std::string>{"a1.OnDisable", "a1.OnEnable", "a1.Update"}));
}

TEST_F(LifecycleTest, InactiveTemplateChildAwakesOnFirstActivation) {
  h.Boot({"A"});
  engine::Template t{"Thing", [this](engine::Transform* parent) {
                       SceneObject* root = SceneObject::Create("thing", parent);
                       SceneObject* child = SceneObject::Create("hidden", &root->GetTransform());
                       child->AddComponent<Recorder>(log, "hidden");
                       // This comes after AddComponent, so the empty log below shows that the
                       // creation calls wait until the builder has returned.
                       child->SetActive(false);
                       return root;
                     }};
  log.Clear();
  SceneObject* parent = SceneObject::Create("parent");
  parent->GetTransform().SetPosition({10, 0, 0});
  SceneObject* made = engine::Instantiate(t, &parent->GetTransform());
  EXPECT_TRUE(log.events.empty());
  // The root is left at its local origin, so under a parent at x = 10 its world position is x = 10
  // too.
  EXPECT_EQ(made->GetTransform().Position(), (engine::Vector3{10, 0, 0}));  // local placement kept
  // The first activation runs the held-back calls at once, without a step.
  made->GetTransform().GetChild(0)->GetSceneObject().SetActive(true);
  EXPECT_EQ(log.events, (std::vector<std::string>{"hidden.Awake", "hidden.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  struct Spawner : engine::Component {
    EventLog* log;
    bool done = false;
    explicit Spawner(EventLog& l) : log(&l) {}
    void Update() override {
      // Without this guard each frame would add another recorder.
      if (done) return;
      done = true;
      GetSceneObject().AddComponent<Recorder>(*log, "late");
    }
  };
  h.Boot({});
  SceneObject::Create("s")->AddComponent<Spawner>(log);
  h.Step();
  // Awake and OnEnable run inside AddComponent's frame, while Start and the first Update wait for
  // the next step.
  EXPECT_EQ(log.events, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  h.Step();
  EXPECT_EQ(log.events, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start", "late.Update"}));
}

}  // namespace
