// The scene data: one builder per scene, registered by name; each in <Scene>Data.cpp.
#pragma once

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace snowlark::scenes {

// The scene the app opens with.
inline constexpr const char* FIRST_SCENE_NAME = "LogoScene";

void RegisterAll(engine::Engine& engine);

void BuildInitializeScene(engine::Scene& scene);
void BuildGameScene(engine::Scene& scene);
void BuildLogoScene(engine::Scene& scene);
void BuildTitleScene(engine::Scene& scene);

}  // namespace snowlark::scenes
