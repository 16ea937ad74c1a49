// The snow lark: a round blue-grey bird with a cream belly, an orange beak, little wings that
// beat as it runs and two thin legs. "Run" bobs it along; "Die" tips it over into the snow.
#include "game/scenes/BirdModel.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "game/scenes/SceneParts.h"

namespace snowlark::scenes {

namespace {
using engine::Vector3;

constexpr float RUN_CYCLE = 0.4f;   // seconds per stride at animation speed 1
constexpr float DIE_LENGTH = 0.6f;
constexpr float TWO_PI = 6.2831853f;

engine::Transform* Child(engine::Animator& a, const char* name) {
  engine::Transform* body = a.GetTransform().Find("Bird");
  return body ? body->Find(name) : nullptr;
}

void PoseRun(engine::Animator& a, float time) {
  engine::Transform* bird = a.GetTransform().Find("Bird");
  if (!bird) return;
  const float phase = time / RUN_CYCLE * TWO_PI;
  bird->SetLocalPosition({0, -0.5f + 0.04f * std::fabs(std::sin(phase)), 0});
  bird->SetLocalEulerAngles({6.0f, 0, 4.0f * std::sin(phase)});
  if (auto* w = Child(a, "WingL")) w->SetLocalEulerAngles({0, 0, 20.0f + 35.0f * std::sin(phase * 2.0f)});
  if (auto* w = Child(a, "WingR")) w->SetLocalEulerAngles({0, 0, -20.0f - 35.0f * std::sin(phase * 2.0f)});
  if (auto* l = Child(a, "LegL")) l->SetLocalEulerAngles({30.0f * std::sin(phase), 0, 0});
  if (auto* l = Child(a, "LegR")) l->SetLocalEulerAngles({-30.0f * std::sin(phase), 0, 0});
}

void PoseDie(engine::Animator& a, float time) {
  engine::Transform* bird = a.GetTransform().Find("Bird");
  if (!bird) return;
  const float k = time / DIE_LENGTH;  // 0..1
  const float ease = 1.0f - (1.0f - k) * (1.0f - k);
  // A little hop back, then onto its side in the snow.
  bird->SetLocalPosition({0, -0.5f + 0.25f * std::sin(k * 3.14159f) - 0.08f * ease, -0.15f * ease});
  bird->SetLocalEulerAngles({-25.0f * ease, 0, 95.0f * ease});
  if (auto* w = Child(a, "WingL")) w->SetLocalEulerAngles({0, 0, 70.0f * ease});
  if (auto* w = Child(a, "WingR")) w->SetLocalEulerAngles({0, 0, -10.0f});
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
    animator->AddState("Run", engine::AnimationClip{RUN_CYCLE, true, &PoseRun});
    animator->AddState("Die", engine::AnimationClip{DIE_LENGTH, false, &PoseDie});
  }
  return bird;
}

}  // namespace snowlark::scenes
