// The scene data: one builder per scene, registered by name; each in <Scene>Data.cpp.
#pragma once

#include <memory>

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace snowlark {
struct ReplayRecord;
}

namespace snowlark::scenes {

// The scene the app opens with.
inline constexpr const char* FIRST_SCENE_NAME = "LogoScene";

void RegisterAll(engine::Engine& engine);

void BuildInitializeScene(engine::Scene& scene);
void BuildGameScene(engine::Scene& scene);
void BuildLogoScene(engine::Scene& scene);
void BuildTitleScene(engine::Scene& scene);

// The bare run of a recorded run: the run's world and its controller playing the record's
// input, no views and no services. What the replay verifier plays; not registered with the
// game's scenes.
inline constexpr const char* RUN_CHECK_SCENE_NAME = "RunCheck";
void BuildRunCheckScene(std::shared_ptr<const ReplayRecord> record);

}  // namespace snowlark::scenes
