// What the game sends to the speaker: SDL's disk audio driver plays the mixer into a file in
// real time, so the stretch of output after a moment on screen can be read back and measured.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/platform/headless/Harness.h"
#include "engine/platform/sdl/SdlAudioDevice.h"
#include "game/app/GameEnv.h"
#include "game/app/GameSetup.h"
#include "game/run/Block.h"
#include "game/run/GameScene.h"
#include "game/run/Player.h"
#include "game/services/SaveData.h"
#include "game/services/SimpleSoundManager.h"
#include "game/ui/ControlView.h"
#include "game/ui/FadeManager.h"
#include "game/ui/TitleView.h"
#include "tests/engine/platform/sdl/SdlTestKit.h"
#include "tests/game/ui/GameTestKit.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t BYTES_PER_FRAME = sizeof(float) * 2;  // stereo float

// The speaker file as the disk driver has written it so far.
class SpeakerFile {
 public:
  explicit SpeakerFile(std::string path) : _path(std::move(path)) {}
  const std::string& Path() const { return _path; }

  // Output frames written so far.
  std::size_t FramesWritten() const {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(_path, ec);
    return ec ? 0 : static_cast<std::size_t>(bytes) / BYTES_PER_FRAME;
  }
  // Waits (in real time: the driver paces itself) until `frames` are written; false after 5 s.
  bool WaitFor(std::size_t frames) const {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (FramesWritten() < frames) {
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }
  // The root mean square of the samples of output frames [first, first + count).
  double Rms(std::size_t first, std::size_t count) const {
    std::ifstream in(_path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(first * BYTES_PER_FRAME));
    std::vector<float> samples(count * 2);
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
    const std::size_t got = static_cast<std::size_t>(in.gcount()) / sizeof(float);
    double sum = 0;
    for (std::size_t i = 0; i < got; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return got ? std::sqrt(sum / static_cast<double>(got)) : 0.0;
  }

 private:
  std::string _path;
};

double ClipRms(const engine::audio::AudioClip& clip) {
  const std::vector<float> samples = clip.ReadAllSamples();  // the music streams: decode a copy
  double sum = 0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

engine::testing::HarnessOptions GameAssetsOptions() {
  engine::testing::HarnessOptions options;
  options.assetsDir = SNOWLARK_ASSETS_DIR;
  return options;
}

class GameAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    snowlark::GameEnv::Reset();
    snowlark::SaveData::Instance().ResetForNewProcess();
    engine::Time::SetTimeScale(1);
    snowlark::InstallGame(h.GetEngine());
  }
  void TearDown() override {
    _device.reset();  // before the engine's mixer goes
    engine::Time::SetTimeScale(1);
    snowlark::GameEnv::Reset();
  }

  // Frames at the real pace (the speaker's) while `paced` says so, so that a stretch of output
  // is that stretch of the game; as fast as they go otherwise.
  template <class F, class P>
  bool StepUntil(F done, double seconds, P paced) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      const auto next = Clock::now() + std::chrono::microseconds(16667);
      h.Step();
      if (paced()) std::this_thread::sleep_until(next);
    }
    return done();
  }
  template <class F>
  bool PacedUntil(F done, double seconds) {
    return StepUntil(done, seconds, [] { return true; });
  }

  engine::testing::Harness h{GameAssetsOptions()};
  sdltest::TempDir _temp;
  std::unique_ptr<engine::sdl::SdlAudioDevice> _device;
};

TEST_F(GameAudioTest, TheTitleMusicAndTheCrashReachTheSpeaker) {
  const auto started = Clock::now();
  SpeakerFile speaker(_temp.Path() + "/speaker.raw");
  {
    sdltest::ScopedEnv file("SDL_DISKAUDIOFILE", speaker.Path());
    sdltest::ScopedEnv driver("SDL_AUDIODRIVER", "disk");  // SDL reads its driver hint from here
    std::string error;
    _device = engine::sdl::SdlAudioDevice::Open(h.GetEngine().Audio(), &error);
    if (!_device) GTEST_SKIP() << "SDL's disk audio driver could not be opened: " << error;
  }
  ASSERT_EQ(_device->DriverName(), "disk");
  const std::size_t rate = static_cast<std::size_t>(_device->SampleRate());
  const std::size_t stretch = rate * 4 / 10;  // 0.4 s
  h.Boot(snowlark::FirstScenes());

  // The logo, skipped with taps as soon as it takes them; the title starts its music.
  auto title = [] { return gametest::Find<snowlark::TitleView>(); };
  for (int i = 0; i < 60 && !title(); ++i) {
    h.Tap({375, 667});
    h.Step(4);
  }
  ASSERT_TRUE(PacedUntil([&] { return title() && title()->IsVisible(); }, 3));
  snowlark::SimpleSoundManager* sound = snowlark::SimpleSoundManager::Instance();
  ASSERT_NE(sound, nullptr);
  ASSERT_NE(sound->BgmSource()->Clip(), nullptr) << "the title plays music";
  const engine::audio::AudioClip& music = *sound->BgmSource()->Clip();
  EXPECT_NE(music.Name().find("Title"), std::string::npos) << music.Name();
  const std::size_t titleShown = speaker.FramesWritten();
  ASSERT_TRUE(speaker.WaitFor(titleShown + stretch)) << "the driver stopped writing";
  const double titleRms = speaker.Rms(titleShown, stretch);
  const double musicRms = ClipRms(music);
  EXPECT_GT(titleRms, 0.01) << "music in the output after the title shows";
  EXPECT_GT(titleRms, musicRms * 0.25) << "at about the clip's own level (" << musicRms << ")";
  EXPECT_LT(titleRms, musicRms * 4) << "at about the clip's own level (" << musicRms << ")";

  // Music off, so the effects stand alone; then a run nobody steers, until a snowman ends it.
  sound->Volume().SetBgmVolume(0);
  // The title takes taps once its fade-in is over.
  ASSERT_TRUE(PacedUntil([] { return !snowlark::FadeManager::Instance()->IsProgress(); }, 3));
  PacedUntil([] { return false; }, 0.3);
  gametest::TapOn(h, *title()->_buttonStart);
  auto run = [] { return gametest::Find<snowlark::GameScene>(); };
  ASSERT_TRUE(PacedUntil([&] { return run() != nullptr; }, 3));
  ASSERT_TRUE(PacedUntil([&] { return run()->_controlView->IsVisible(); }, 6));
  // The countdown's sound plays out at the speaker's pace, whatever pace the frames kept: wait
  // until the mixer reports every effect channel idle, so the stretch before the crash is quiet.
  auto effectsIdle = [&] {
    for (int i = 0; i < snowlark::SimpleSoundManager::NUM_CHANNEL; ++i)
      if (sound->SeSource(i)->IsPlaying()) return false;
    return true;
  };
  ASSERT_TRUE(PacedUntil(effectsIdle, 5)) << "the countdown's sound ends";
  if (!run()->_player->IsAlive()) GTEST_SKIP() << "the runner met a snowman before the countdown's sound had ended";
  // Fast until the next snowman in the runner's lane is about two seconds off, so the countdown's
  // sounds are long over; from there at the speaker's pace.
  snowlark::GameScene* scene = run();
  auto crashNear = [&] {
    const float lane = scene->_player->GetTransform().Position().x;
    for (const snowlark::Block* b : scene->EnemyList())
      if ((b->Position().x > 0) == (lane > 0) && b->Position().z > -0.3f && b->Position().z < 4.5f) return true;
    return false;
  };
  ASSERT_TRUE(StepUntil([&] { return !scene->_player->IsAlive(); }, 30, crashNear)) << "the runner met a snowman";
  ASSERT_TRUE(crashNear()) << "the run went at the speaker's pace into the crash";
  const std::size_t crashed = speaker.FramesWritten();
  PacedUntil([] { return false; }, 0.1);
  // The file's size trails what has been mixed by a few milliseconds (the file's write buffer,
  // SDL's own buffering), so the stretch before ends a little earlier.
  const std::size_t guard = rate / 10;
  ASSERT_GE(crashed, stretch + guard);
  ASSERT_TRUE(speaker.WaitFor(crashed + stretch)) << "the driver stopped writing";
  const double before = speaker.Rms(crashed - guard - stretch, stretch);
  const double after = speaker.Rms(crashed, stretch);
  EXPECT_GT(after, 0.01) << "the crash is heard";
  EXPECT_GT(after, before * 4 + 1e-4) << "the crash stands out from the muted run before it (" << before << " before, " << after << " after)";

  std::printf("[ audio ] title %.4f (clip %.4f); before the crash %.4f, after %.4f; %.1f s\n", titleRms, musicRms, before, after,
              std::chrono::duration<double>(Clock::now() - started).count());
}

}  // namespace
