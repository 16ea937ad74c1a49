#include "engine/audio/Resources.h"

#include <filesystem>

#include "engine/app/Application.h"
#include "engine/audio/AudioClipLoader.h"

namespace engine {

namespace {
bool decodeShortClipsOnLoad = false;
}  // namespace

std::vector<audio::AudioClipPtr> Resources::LoadAllAudioClips(const std::string& folder) {
  std::vector<audio::AudioClipPtr> clips =
      audio::AudioClipLoader::LoadFolder(std::filesystem::path(Application::AssetsPath()) / folder, audio::AudioLoad::OnDemand);
  if (decodeShortClipsOnLoad)
    for (const audio::AudioClipPtr& clip : clips)
      if (clip && clip->Form() == audio::AudioClipForm::Compressed) clip->Prepare();
  return clips;
}

void Resources::SetDecodeShortClipsOnLoad(bool decode) { decodeShortClipsOnLoad = decode; }

}  // namespace engine
