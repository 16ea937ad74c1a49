// The snow lark: a round blue-grey bird with a cream belly, an orange beak, little wings that
// beat as it runs and two thin legs. "Run" bobs it along; "Die" tips it over into the snow.
#include "game/scenes/BirdModel.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/scenes/SceneParts.h"

namespace snowlark::scenes {

namespace {
using engine::Vector3;

constexpr float RUN_CYCLE = 0.4f;   // seconds per stride at animation speed 1
constexpr float DIE_LENGTH = 0.6f;
constexpr float TWO_PI = 6.2831853f;

// The parts the clips move, found once when the bird is built; held weakly, so a part that is
// gone is skipped like a missing one.
struct BirdRig {
  engine::Ref<engine::SceneObject> bird, wingL, wingR, legL, legR;

  explicit BirdRig(engine::Transform& body) : bird(&body.GetSceneObject()) {
    wingL = Part(body, "WingL");
    wingR = Part(body, "WingR");
    legL = Part(body, "LegL");
    legR = Part(body, "LegR");
  }
  static engine::SceneObject* Part(engine::Transform& body, const char* name) {
    engine::Transform* t = body.Find(name);
    return t ? &t->GetSceneObject() : nullptr;
  }
};

void Turn(const engine::Ref<engine::SceneObject>& part, Vector3 euler) {
  if (engine::SceneObject* o = part.Get()) o->GetTransform().SetLocalEulerAngles(euler);
}

void PoseRun(const BirdRig& rig, float time) {
  engine::SceneObject* bird = rig.bird.Get();
  if (!bird) return;
  const float phase = time / RUN_CYCLE * TWO_PI;
  bird->GetTransform().SetLocalPosition({0, -0.5f + 0.04f * std::fabs(std::sin(phase)), 0});
  bird->GetTransform().SetLocalEulerAngles({6.0f, 0, 4.0f * std::sin(phase)});
  Turn(rig.wingL, {0, 0, 20.0f + 35.0f * std::sin(phase * 2.0f)});
  Turn(rig.wingR, {0, 0, -20.0f - 35.0f * std::sin(phase * 2.0f)});
  Turn(rig.legL, {30.0f * std::sin(phase), 0, 0});
  Turn(rig.legR, {-30.0f * std::sin(phase), 0, 0});
}

void PoseDie(const BirdRig& rig, float time) {
  engine::SceneObject* bird = rig.bird.Get();
  if (!bird) return;
  const float k = time / DIE_LENGTH;  // 0..1
  const float ease = 1.0f - (1.0f - k) * (1.0f - k);
  // A little hop back, then onto its side in the snow.
  bird->GetTransform().SetLocalPosition({0, -0.5f + 0.25f * std::sin(k * 3.14159f) - 0.08f * ease, -0.15f * ease});
  bird->GetTransform().SetLocalEulerAngles({-25.0f * ease, 0, 95.0f * ease});
  Turn(rig.wingL, {0, 0, 70.0f * ease});
  Turn(rig.wingR, {0, 0, -10.0f});
}
}  // namespace

engine::SceneObject* BuildBirdModel(engine::Transform* parent, bool animated) {
  engine::SceneObject* bird = engine::SceneObject::Create("Bird", parent);
  bird->GetTransform().SetLocalPosition({0, animated ? -0.5f : 0.0f, 0});
  engine::Transform* b = &bird->GetTransform();
  MakePart("Body", b, Meshes::SmoothSphere(), palette::Feather, {0, 0.28f, 0}, {0.42f, 0.38f, 0.48f});
  MakePart("Belly", b, Meshes::SmoothSphere(), palette::Belly, {0, 0.24f, 0.07f}, {0.32f, 0.3f, 0.36f});
  MakePart("Head", b, Meshes::SmoothSphere(), palette::Feather, {0, 0.5f, 0.12f}, {0.28f, 0.27f, 0.28f});
  MakePart("Crest", b, Meshes::Cone(), palette::Feather, {0, 0.66f, 0.08f}, {0.08f, 0.12f, 0.08f}, {-25, 0, 0});
  MakePart("Beak", b, Meshes::Cone(), palette::Beak, {0, 0.49f, 0.28f}, {0.07f, 0.12f, 0.07f}, {90, 0, 0});
  MakePart("EyeL", b, Meshes::Sphere(), palette::Coal, {-0.08f, 0.54f, 0.23f}, {0.045f, 0.05f, 0.045f});
  MakePart("EyeR", b, Meshes::Sphere(), palette::Coal, {0.08f, 0.54f, 0.23f}, {0.045f, 0.05f, 0.045f});
  MakePart("Tail", b, Meshes::Cone(), palette::Feather, {0, 0.36f, -0.27f}, {0.12f, 0.2f, 0.06f}, {-60, 0, 0});
  MakePart("WingL", b, Meshes::Sphere(), palette::Feather, {-0.2f, 0.32f, -0.02f}, {0.08f, 0.22f, 0.3f});
  MakePart("WingR", b, Meshes::Sphere(), palette::Feather, {0.2f, 0.32f, -0.02f}, {0.08f, 0.22f, 0.3f});
  MakePart("LegL", b, Meshes::Cylinder(), palette::Beak, {-0.08f, 0.06f, 0.02f}, {0.03f, 0.14f, 0.03f});
  MakePart("LegR", b, Meshes::Cylinder(), palette::Beak, {0.08f, 0.06f, 0.02f}, {0.03f, 0.14f, 0.03f});

  if (animated && parent) {
    auto* animator = parent->GetSceneObject().AddComponent<engine::Animator>();
    const BirdRig rig(*b);
    animator->AddState("Run", engine::AnimationClip{RUN_CYCLE, true, [rig](engine::Animator&, float t) { PoseRun(rig, t); }});
    animator->AddState("Die", engine::AnimationClip{DIE_LENGTH, false, [rig](engine::Animator&, float t) { PoseDie(rig, t); }});
  }
  return bird;
}

}  // namespace snowlark::scenes
