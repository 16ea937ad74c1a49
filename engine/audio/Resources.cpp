#include "engine/audio/Resources.h"

#include <filesystem>

#include "engine/app/Application.h"
#include "engine/audio/AudioClipLoader.h"

namespace engine {

std::vector<audio::AudioClipPtr> Resources::LoadAllAudioClips(const std::string& folder) {
  return audio::AudioClipLoader::LoadFolder(std::filesystem::path(Application::AssetsPath()) / folder, audio::AudioLoad::OnDemand);
}

}  // namespace engine
