/*
 * Hands out a folder's clips, preferring a list the program registered over the files on disk. The
 * lists and the decode switch are process-wide, so each affects only the loads that come after it.
 */
#include "engine/audio/Resources.h"

#include <filesystem>
#include <utility>

#include "engine/app/Application.h"
#include "engine/audio/AudioClipLoader.h"

namespace engine {

namespace {
bool decodeShortClipsOnLoad = false;
// Folders whose clips the program made (see ProvideAudioClips); few, so a list.
std::vector<std::pair<std::string, std::vector<audio::AudioClipPtr>>> providedFolders;
}  // namespace

std::vector<audio::AudioClipPtr> Resources::LoadAllAudioClips(const std::string& folder) {
  for (const auto& [name, clips] : providedFolders)
    if (name == folder) return clips;
  std::vector<audio::AudioClipPtr> clips =
      audio::AudioClipLoader::LoadFolder(std::filesystem::path(Application::AssetsPath()) / folder, audio::AudioLoad::OnDemand);
  // Null entries and clips in another form are left as the loader gave them.
  if (decodeShortClipsOnLoad)
    for (const audio::AudioClipPtr& clip : clips)
      if (clip && clip->Form() == audio::AudioClipForm::Compressed) clip->Prepare();
  return clips;
}

void Resources::SetDecodeShortClipsOnLoad(bool decode) { decodeShortClipsOnLoad = decode; }

void Resources::ProvideAudioClips(const std::string& folder, std::vector<audio::AudioClipPtr> clips) {
  // Dropping the old entry first keeps one entry per folder, so a second call replaces the first
  // list.
  std::erase_if(providedFolders, [&](const auto& entry) { return entry.first == folder; });
  if (!clips.empty()) providedFolders.emplace_back(folder, std::move(clips));
}

}  // namespace engine
