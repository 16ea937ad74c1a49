// Objects with colliders for the contact tests, and a component that records its contacts.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace contacttest {

// Keeps one entry for each call, in call order, so tests can check both how often and in what
// order contacts came. The pointers are not owned and may outlive their colliders; compare them,
// but don't follow them after a destroy.
class ContactRecorder : public engine::Component {
 public:
  std::vector<engine::Collider*> others;
  std::function<void(engine::Collider&)> onEnter;

  void OnTriggerEnter(engine::Collider& other) override {
    // Recorded before the handler runs, so the contact counts even if the handler deactivates
    // either object.
    others.push_back(&other);
    // Calling an empty std::function throws, and most recorders have no handler set.
    if (onEnter) onEnter(other);
  }
  int Count() const { return static_cast<int>(others.size()); }
};

struct Body {
  engine::SceneObject* object = nullptr;
  engine::Collider* collider = nullptr;
  engine::Rigidbody* body = nullptr;
  ContactRecorder* recorder = nullptr;
};

// Tests fill this with designated initialisers, which must follow the order of declaration, so
// reordering the fields breaks them.
struct BodySpec {
  engine::Vector3 position{};
  bool trigger = false;
  bool rigidbody = false;
  bool sphere = false;
  engine::Vector3 boxSize{1, 1, 1};
  float radius = 0.5f;
};

inline Body MakeBody(const char* name, const BodySpec& spec, engine::Transform* parent = nullptr) {
  Body b;
  b.object = engine::SceneObject::Create(name, parent);
  // The position is in world terms, even when a parent is given.
  b.object->GetTransform().SetPosition(spec.position);
  if (spec.sphere) {
    auto* s = b.object->AddComponent<engine::SphereCollider>();
    s->SetRadius(spec.radius);
    b.collider = s;
  } else {
    auto* box = b.object->AddComponent<engine::BoxCollider>();
    box->SetSize(spec.boxSize);
    b.collider = box;
  }
  b.collider->SetTrigger(spec.trigger);
  // Without a rigidbody in the spec, body stays null.
  if (spec.rigidbody) {
    b.body = b.object->AddComponent<engine::Rigidbody>();
    b.body->SetKinematic(true);
  }
  b.recorder = b.object->AddComponent<ContactRecorder>();
  return b;
}

}  // namespace contacttest
