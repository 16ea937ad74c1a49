/*
 * Gives the UI tests a temporary assets folder of generated tones and the helpers that measure
 * sounds and positions. GameOptions points the harness at the folder, which is built on first use
 * and shared from then on. PlayingSe relies on the clip names written there, matching them against
 * what the sound manager's channels are playing. The screen helpers turn a component's layout
 * rectangle into a point that a test can touch.
 */
#include "tests/game/ui/GameTestKit.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/audio/AudioSource.h"
#include "game/services/SimpleSoundManager.h"
#include "tests/engine/audio/OggVorbisFile.h"

namespace gametest {

namespace {
constexpr int SAMPLE_RATE = 22050;
// PlayingSe indexes this list with the SeId value, so the order must follow the enum: the id with
// value 2 is looked up as "2_swap".
const char* const SE_CLIPS[] = {"0_decide", "1_count", "2_swap", "3_crash", "4_record"};
const char* const BGM_CLIPS[] = {"0_title", "1_game"};

// Removed when the test program ends.
struct AssetsFolder {
  std::filesystem::path path;
  AssetsFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "snowlark-game-assets-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, which is why the pattern is a writable
    // string. If it fails, nothing has been created that would need removing.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temp folder for the test clips");
    path = pattern;
    const auto tone = audiotest::Sine(SAMPLE_RATE, SAMPLE_RATE, {440}, 0.2f);
    std::filesystem::create_directories(path / "Audio/SE");
    std::filesystem::create_directories(path / "Audio/BGM");
    for (const char* name : SE_CLIPS) audiotest::WriteOggVorbis(path / "Audio/SE" / (std::string(name) + ".ogg"), SAMPLE_RATE, 1, tone);
    for (const char* name : BGM_CLIPS) audiotest::WriteOggVorbis(path / "Audio/BGM" / (std::string(name) + ".ogg"), SAMPLE_RATE, 1, tone);
  }
  ~AssetsFolder() {
    // The overload with an error code reports failure without throwing, which matters in a
    // destructor that runs at program exit.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};
}  // namespace

const std::string& TestAssetsDir() {
  // Function-local statics are built once, in this order, and the text needs the folder's path.
  // Later calls return the same string.
  static const AssetsFolder folder;
  static const std::string text = folder.path.string();
  return text;
}

engine::testing::HarnessOptions GameOptions() {
  engine::testing::HarnessOptions options;
  options.assetsDir = TestAssetsDir();
  return options;
}

int PlayingSe(snowlark::SeId id) {
  snowlark::SimpleSoundManager* sound = snowlark::SimpleSoundManager::Instance();
  if (!sound) return 0;
  const std::string name = SE_CLIPS[static_cast<int>(id)];
  int playing = 0;
  for (int i = 0; i < snowlark::SimpleSoundManager::NUM_CHANNEL; ++i) {
    engine::audio::AudioSource* source = sound->SeSource(i);
    if (source && source->IsPlaying() && source->Clip() && source->Clip()->Name() == name) ++playing;
  }
  return playing;
}

engine::Vector2 ScreenPointAcross(const engine::Component& part, float fraction) {
  const auto* rect = part.GetComponent<engine::ui::RectTransform>();
  // ASSERT_NE needs a function that returns void, so this records the failure and the next line
  // returns a default point.
  EXPECT_NE(rect, nullptr) << part.GetSceneObject().Name() << " has no layout rectangle";
  if (!rect) return {};
  const engine::Rect r = rect->ScreenRect();
  // With x = 100 and width = 200, a fraction of 0.25 gives x = 150.
  return {r.x + r.width * fraction, r.y + r.height * 0.5f};
}

engine::Vector2 ScreenCenter(const engine::Component& part) { return ScreenPointAcross(part, 0.5f); }

}  // namespace gametest
