/*
 * Holds ComponentCast to the results of dynamic_cast, for components that place their bases
 * differently, and then checks the lookups by type on scene objects. The casts run twice over the
 * same parts because a remembered answer must match the first one. The second test repeats this
 * through GetComponent and FindFirstObjectByType, including after a destroy.
 */
#include "engine/core/ComponentCast.h"

#include <gtest/gtest.h>

#include "engine/core/Lifetime.h"
#include "engine/platform/headless/Harness.h"

namespace {

// An interface that sits before Component in the layout, so reaching it moves the pointer.
struct Tagged {
  virtual ~Tagged() = default;
  int tag = 0;
};
struct Plain : engine::Component {};
struct TaggedPart : Tagged, engine::Component {
  TaggedPart() { tag = 7; }
};
// The bases are in the opposite order to TaggedPart, so the step from Component to Tagged goes the
// other way. One remembered offset for Tagged can't serve both types.
struct OtherTaggedPart : engine::Component, Tagged {
  OtherTaggedPart() { tag = 9; }
};
// Casting this to Plain has to succeed, which a test for the exact type would miss.
struct DerivedPlain : Plain {};

TEST(ComponentCastTest, GivesWhatDynamicCastGivesEveryTimeForEachType) {
  engine::testing::Harness h;
  h.Boot({});
  engine::SceneObject* o = engine::SceneObject::Create("parts");
  std::vector<engine::Component*> parts = {o->AddComponent<Plain>(), o->AddComponent<TaggedPart>(), o->AddComponent<OtherTaggedPart>(),
                                           o->AddComponent<DerivedPlain>()};
  // Asked twice over, so the second round reads the remembered answers.
  for (int round = 0; round < 2; ++round)
    for (engine::Component* c : parts) {
      // Comparing addresses checks the pointer adjustment too. For the two parts without a Tagged
      // base both sides are null.
      EXPECT_EQ(engine::ComponentCast<Tagged>(c), dynamic_cast<Tagged*>(c));
      EXPECT_EQ(engine::ComponentCast<Plain>(c), dynamic_cast<Plain*>(c));
      EXPECT_EQ(engine::ComponentCast<TaggedPart>(c), dynamic_cast<TaggedPart*>(c));
      EXPECT_EQ(engine::ComponentCast<DerivedPlain>(c), dynamic_cast<DerivedPlain*>(c));
    }
  EXPECT_EQ(engine::ComponentCast<Tagged>(static_cast<engine::Component*>(nullptr)), nullptr);
}

TEST(ComponentCastTest, LookupsByTypeFindTheRightObjectsAfterTheAnswerIsKnown) {
  engine::testing::Harness h;
  h.Boot({});
  engine::SceneObject* first = engine::SceneObject::Create("first");
  first->AddComponent<Plain>();
  auto* firstTagged = first->AddComponent<OtherTaggedPart>();
  engine::SceneObject* second = engine::SceneObject::Create("second");
  auto* secondTagged = second->AddComponent<OtherTaggedPart>();
  engine::SceneObject* third = engine::SceneObject::Create("third");
  third->AddComponent<Plain>();
  h.Step();
  ASSERT_NE(first->GetComponent<Tagged>(), nullptr);
  EXPECT_EQ(first->GetComponent<Tagged>(), static_cast<Tagged*>(firstTagged));
  EXPECT_EQ(second->GetComponent<Tagged>(), static_cast<Tagged*>(secondTagged));
  // Reading the tag shows that the pointer really lands on the Tagged part: a wrong offset would
  // hardly give 9.
  EXPECT_EQ(second->GetComponent<Tagged>()->tag, 9);
  EXPECT_EQ(third->GetComponent<Tagged>(), nullptr);
  EXPECT_EQ(engine::FindFirstObjectByType<OtherTaggedPart>(), firstTagged);
  engine::Destroy(first);
  // The destroy is carried out in this frame, after which the search has to move on to the second
  // object.
  h.Step();
  EXPECT_EQ(engine::FindFirstObjectByType<OtherTaggedPart>(), secondTagged);
}

}  // namespace
