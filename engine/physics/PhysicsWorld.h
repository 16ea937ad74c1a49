// The physics world: every collider enabled on an active object, and the once-per-frame contact
// step (FrameStage::Physics). The engine owns one (Engine::GetPhysics()).
//
// Which pairs report. A pair of colliders reports a trigger contact when
//   - at least one of the two is a trigger, and
//   - at least one of the two has an attached Rigidbody (on its object or an ancestor), and
//   - they do not belong to the same object or to the same Rigidbody,
// which is the rule the game's content was made for: the runner carries a kinematic body, the
// obstacles carry trigger volumes and no body, and ground tiles without a trigger never report.
// Two solid colliders never report anything (there is no collision response).
//
// When. Once per frame every such pair is tested for overlap (boxes as oriented boxes, spheres
// exactly; touching counts). A pair that overlaps now and did not in the previous step has
// begun: OnTriggerEnter(other collider) is called on every enabled component of the object of
// the collider that joined the world first, then of the other's. Pairs are reported in joining
// order (by their earlier collider, then their later one), so runs replay alike. A collider
// joins again each time it is enabled. A pair that stays overlapping is not reported again; one
// that separates and touches again is. A collider that is disabled, deactivated or destroyed
// drops its pairs at once, so if it comes back still overlapping, the contact begins again.
//
// Handlers may change the world (deactivate, enable, destroy). A begun pair whose colliders are
// no longer both enabled and active when its turn comes is skipped; once its first side has been
// called, the second side is called as long as its own collider is still enabled and active.
//
// Cost: only pairs with a body are looked at (bodies are few: the runner's), so a step is
// about (colliders x bodies), and a collider's exact world shape is worked out only when a pair
// with a trigger needs it and its loose bounds (Collider::LooseBounds) reach the body's. Lists are reserved up front and reused; a step allocates only when the
// world holds more colliders or contacts than ever before.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/ColliderShape.h"
#include "engine/runtime/Engine.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

class PhysicsWorld final : public FrameStep {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void Step(Engine& engine) override;

  // Colliders and bodies call these from their enable and disable steps.
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);

  // The nearest enabled body on the object or up its ancestors, or null.
  Rigidbody* FindBody(const Transform& transform) const;

  std::size_t ColliderCount() const { return _colliders.size(); }
  std::size_t BodyCount() const { return _bodies.size(); }
  // Pairs found overlapping by the last step (minus those dropped since).
  std::size_t ContactCount() const { return _touching.size(); }
  // Whether the last step found the two overlapping (and they are still in the world).
  bool AreTouching(const Collider& a, const Collider& b) const;

 private:
  struct Contact {
    uint64_t firstSerial;  // the earlier-joined collider's serial; pairs sort by joining order
    uint64_t secondSerial;
    Collider* first;
    Collider* second;
    bool operator<(const Contact& o) const {
      return firstSerial != o.firstSerial ? firstSerial < o.firstSerial : secondSerial < o.secondSerial;
    }
  };
  // A collider's state for one step; its shape is worked out only if a pair needs it.
  struct Entry {
    ColliderShape shape;
    BoundingBox bounds;
    const Rigidbody* body;
    bool live;
    bool shaped;
  };

  static Contact MakeContact(Collider& a, Collider& b);
  void GatherEntries();
  const Entry& Shaped(std::size_t index);
  void FindOverlaps();
  void CollectBegun();
  void Report();
  static void NotifyObject(Collider& self, Collider& other);

  std::vector<Collider*> _colliders;
  std::vector<Rigidbody*> _bodies;   // enabled bodies on active objects, usually one or two
  std::vector<Entry> _entries;       // parallel to _colliders during a step
  std::vector<uint32_t> _withBody;   // indexes of this step's colliders that belong to a body
  std::vector<Contact> _touching;    // sorted
  std::vector<Contact> _overlaps;    // this step's, sorted
  std::vector<Contact> _begun;
  uint64_t _nextSerial = 1;
};

}  // namespace engine
