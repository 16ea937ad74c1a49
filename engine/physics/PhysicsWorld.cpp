#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <iterator>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
// Room for the run scene (about a hundred colliders) and then some, so steps do not grow lists.
constexpr std::size_t RESERVED_COLLIDERS = 512;
constexpr std::size_t RESERVED_CONTACTS = 256;
constexpr std::size_t RESERVED_BODIES = 16;
}  // namespace

PhysicsWorld::PhysicsWorld() {
  _colliders.reserve(RESERVED_COLLIDERS);
  _entries.reserve(RESERVED_COLLIDERS);
  _withBody.reserve(RESERVED_COLLIDERS);
  _bodies.reserve(RESERVED_BODIES);
  _touching.reserve(RESERVED_CONTACTS);
  _overlaps.reserve(RESERVED_CONTACTS);
  _begun.reserve(RESERVED_CONTACTS);
}

PhysicsWorld::~PhysicsWorld() {
  for (Collider* c : _colliders) c->_world = nullptr;
  for (Rigidbody* b : _bodies) b->_world = nullptr;
}

void PhysicsWorld::Add(Collider& collider) {
  if (collider._world == this) return;
  if (collider._world) collider._world->Remove(collider);
  collider._world = this;
  collider._worldIndex = static_cast<uint32_t>(_colliders.size());
  collider._serial = _nextSerial++;
  _colliders.push_back(&collider);
}

void PhysicsWorld::Remove(Collider& collider) {
  if (collider._world != this) return;
  const uint32_t index = collider._worldIndex;
  Collider* last = _colliders.back();
  _colliders[index] = last;
  last->_worldIndex = index;
  _colliders.pop_back();
  collider._world = nullptr;
  std::erase_if(_touching, [&](const Contact& k) { return k.first == &collider || k.second == &collider; });
}

void PhysicsWorld::Add(Rigidbody& body) {
  if (body._world == this) return;
  if (body._world) body._world->Remove(body);
  body._world = this;
  _bodies.push_back(&body);
}

void PhysicsWorld::Remove(Rigidbody& body) {
  if (body._world != this) return;
  body._world = nullptr;
  std::erase(_bodies, &body);
}

Rigidbody* PhysicsWorld::FindBody(const Transform& transform) const {
  // Bodies are few, so comparing owners up the chain is cheaper than searching components.
  for (const Transform* t = &transform; t; t = t->Parent()) {
    const SceneObject* object = &t->GetSceneObject();
    for (Rigidbody* b : _bodies)
      if (&b->GetSceneObject() == object && b->IsActiveAndEnabled()) return b;
  }
  return nullptr;
}

bool PhysicsWorld::AreTouching(const Collider& a, const Collider& b) const {
  if (a._world != this || b._world != this) return false;
  Contact probe = MakeContact(const_cast<Collider&>(a), const_cast<Collider&>(b));
  return std::binary_search(_touching.begin(), _touching.end(), probe);
}

PhysicsWorld::Contact PhysicsWorld::MakeContact(Collider& a, Collider& b) {
  if (a._serial < b._serial) return {a._serial, b._serial, &a, &b};
  return {b._serial, a._serial, &b, &a};
}

void PhysicsWorld::Step(Engine& engine) {
  (void)engine;
  if (_bodies.empty()) {
    // No pair can report without a body: nothing touches, nothing begins.
    _touching.clear();
    return;
  }
  GatherEntries();
  FindOverlaps();
  CollectBegun();
  _touching.swap(_overlaps);
  Report();
}

void PhysicsWorld::GatherEntries() {
  _entries.resize(_colliders.size());
  _withBody.clear();
  for (std::size_t i = 0; i < _colliders.size(); ++i) {
    const Collider& c = *_colliders[i];
    Entry& e = _entries[i];
    // A collider whose destruction is pending is still in the list until its disable step.
    e.live = c.IsActiveAndEnabled();
    e.shaped = false;
    e.body = e.live && !_bodies.empty() ? FindBody(c.GetTransform()) : nullptr;
    if (e.body) _withBody.push_back(static_cast<uint32_t>(i));
  }
}

const PhysicsWorld::Entry& PhysicsWorld::Shaped(std::size_t index) {
  Entry& e = _entries[index];
  if (!e.shaped) {
    e.shape = _colliders[index]->WorldShape();
    e.bounds = e.shape.Bounds();
    e.shaped = true;
  }
  return e;
}

void PhysicsWorld::FindOverlaps() {
  _overlaps.clear();
  const std::size_t n = _colliders.size();
  // Every pair that reports has a body on at least one side: start from those.
  for (const uint32_t i : _withBody) {
    Collider& ci = *_colliders[i];
    const Rigidbody* bodyI = _entries[i].body;
    for (std::size_t j = 0; j < n; ++j) {
      const Entry& ej = _entries[j];
      if (j == i || !ej.live) continue;
      // Two bodied colliders meet from both sides: take the pair once. Parts of one body (which
      // includes colliders on one object) never touch each other.
      if (ej.body && (j < i || ej.body == bodyI)) continue;
      Collider& cj = *_colliders[j];
      if (!ci._trigger && !cj._trigger) continue;
      const Entry& a = Shaped(i);
      // Most obstacles are far from the runner: a loose box rules them out before their exact
      // shape is worked out.
      if (!ej.shaped && !a.bounds.Intersects(cj.LooseBounds())) continue;
      const Entry& b = Shaped(j);
      if (!a.bounds.Intersects(b.bounds) || !ShapesOverlap(a.shape, b.shape)) continue;
      _overlaps.push_back(MakeContact(ci, cj));
    }
  }
  std::sort(_overlaps.begin(), _overlaps.end());
}

void PhysicsWorld::CollectBegun() {
  _begun.clear();
  std::set_difference(_overlaps.begin(), _overlaps.end(), _touching.begin(), _touching.end(), std::back_inserter(_begun));
}

void PhysicsWorld::Report() {
  // Handlers run here and may disable, deactivate or destroy colliders (which edits _colliders
  // and _touching); _begun is this step's own list and pointers stay valid because destruction
  // is deferred to the end of the frame.
  for (const Contact& k : _begun) {
    Collider& a = *k.first;
    Collider& b = *k.second;
    if (a._world != this || b._world != this || !a.IsActiveAndEnabled() || !b.IsActiveAndEnabled()) continue;
    NotifyObject(a, b);
    if (b._world == this && b.IsActiveAndEnabled()) NotifyObject(b, a);
  }
}

void PhysicsWorld::NotifyObject(Collider& self, Collider& other) {
  const SceneObject& object = self.GetSceneObject();
  const auto& components = object.Components();
  // Components added by a handler wait for the next contact; indexes survive the list growing.
  const std::size_t count = components.size();
  for (std::size_t i = 0; i < count && i < components.size(); ++i) {
    Component* c = components[i].get();
    if (c->IsActiveAndEnabled()) c->OnTriggerEnter(other);
  }
}

}  // namespace engine
