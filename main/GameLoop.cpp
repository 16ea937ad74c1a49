#include "GameLoop.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/app/GameSetup.h"
#include "game/debug/AutoPlayer.h"
#include "game/run/GameScene.h"
#include "game/run/Player.h"
#include "game/services/SaveData.h"
#include "game/ui/ControlView.h"
#include "game/ui/FadeManager.h"
#include "game/ui/ResultView.h"
#include "game/ui/TitleView.h"

namespace snowlark {

namespace {

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Watches the game between frames: is a run under way, and which moment is on screen.
class GameWatcher {
 public:
  void Refresh(engine::Engine& engine) {
    const void* active = engine.ActiveScene();
    if (active != _seen || (!_scene && !_title)) {
      _seen = active;
      _scene = engine::FindFirstObjectByType<GameScene>();
      _title = _scene ? nullptr : engine::FindFirstObjectByType<TitleView>();
    }
  }
  bool Running() const {
    return _scene && _scene->_controlView && _scene->_controlView->IsVisible() && _scene->_player && _scene->_player->IsAlive();
  }
  bool OnTitle() const { return _title && _title->IsVisible(); }
  bool OnResult() const { return _scene && _scene->_resultView && _scene->_resultView->IsVisible(); }
  bool Fading() const { return FadeManager::Instance() && FadeManager::Instance()->IsProgress(); }

 private:
  const void* _seen = nullptr;
  engine::Ref<GameScene> _scene;
  engine::Ref<TitleView> _title;
};

// The demo's four pictures, each taken once its moment has settled on screen.
class DemoShots {
 public:
  explicit DemoShots(std::string folder) : _folder(std::move(folder)) {}
  bool Done() const { return _folder.empty() || _step >= 4; }
  // The file to write this frame, or empty.
  std::string Next(const GameWatcher& game, long frame) {
    if (_folder.empty() || _step >= 4) return {};
    bool ready = false;
    switch (_step) {
      case 0: ready = frame >= 40; break;  // the logo, out of its opening fade
      case 1: ready = game.OnTitle() && !game.Fading(); break;
      case 2: ready = game.Running(); break;
      case 3: ready = game.OnResult(); break;
    }
    _settle = ready ? _settle + 1 : 0;
    const int need[] = {1, 30, 120, 50};
    if (_settle < need[_step]) return {};
    static const char* const names[] = {"logo.png", "title.png", "run.png", "result.png"};
    _settle = 0;
    return (std::filesystem::path(_folder) / names[_step++]).string();
  }

 private:
  std::string _folder;
  int _step = 0;
  int _settle = 0;
};

}  // namespace

RunReport RunGameLoop(engine::Engine& engine, engine::sdl::SdlPlatform* desktop, const LoopSetup& setup) {
  const ProgramOptions& options = *setup.options;
  RunReport report;
  report.mode = setup.mode;
  std::unique_ptr<AutoPlayer> bot;
  if (options.autoplay) {
    AutoPlayerOptions botOptions;
    botOptions.runs = options.runs;
    botOptions.seed = options.seed.value_or(1);
    bot = std::make_unique<AutoPlayer>(botOptions);
    bot->Install(engine);
  }
  if (!setup.demoShotsFolder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(setup.demoShotsFolder, ec);
  }
  DemoShots demo(setup.demoShotsFolder);
  GameWatcher game;
  std::vector<double> cpuMs, runDrawCalls;
  cpuMs.reserve(1 << 16);
  runDrawCalls.reserve(1 << 16);
  RunFrameAllocations allocations;

  const auto start = std::chrono::steady_clock::now();
  engine.Boot(FirstScenes());
  long frame = 0;
  // After the bot's last run, the demo waits for the result's picture before it stops.
  auto done = [&] { return bot && bot->Finished() && demo.Done(); };
  while ((options.frames < 0 || frame < options.frames) && !engine.IsQuitRequested() && !done()) {
    game.Refresh(engine);
    const bool running = game.Running();
    std::string shot = demo.Next(game, frame);
    for (const ScreenshotRequest& r : options.screenshots)
      if (r.frame == frame) shot = r.file;
    if (desktop && !shot.empty()) desktop->RequestScreenshot(shot);

    allocations.Begin();
    const auto t0 = std::chrono::steady_clock::now();
    engine.Frame();
    const auto t1 = std::chrono::steady_clock::now();
    if (frame == 0) report.startupMs = std::chrono::duration<double, std::milli>(t1 - setup.processStart).count();
    cpuMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    game.Refresh(engine);
    // Frames inside a run, not the one that starts or ends it, nor one that writes a picture.
    const bool runFrame = running && game.Running() && shot.empty();
    allocations.End(runFrame);
    if (runFrame) {
      if (desktop) runDrawCalls.push_back(desktop->Renderer().LastFrameStats().drawCalls);
    }
    if (!shot.empty()) {
      if (desktop && desktop->LastScreenshotWritten())
        report.screenshots.push_back(shot);
      else if (!desktop)
        std::fprintf(stderr, "snowlark: no picture for %s: headless runs draw nothing\n", shot.c_str());
    }
    ++frame;
  }
  const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  report.frames = frame;
  if (bot) report.runs = bot->RunScores();
  report.best = SaveData::Instance().GetHighScore();
  report.simFramesPerSecond = wallSeconds > 0 ? static_cast<double>(frame) / wallSeconds : 0;
  // On a paced window the frame time includes waiting for the display; the median of the work
  // itself is what the machine spends.
  report.cpuMsPerFrame = Median(cpuMs);
  report.drawCallsPerFrame = Median(runDrawCalls);
  report.allocations = {allocations.OursPerFrame(), allocations.DriverPerFrame()};
  report.peakRssMb = PeakRssMb();
  return report;
}

}  // namespace snowlark
