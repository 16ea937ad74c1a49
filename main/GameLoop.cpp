#include "GameLoop.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "FixedHistogram.h"
#include "ReplayChecker.h"
#include "StorageFailures.h"
#include "TargetsFile.h"
#include "engine/app/Application.h"
#include "engine/app/Errors.h"
#include "engine/app/Files.h"
#include "engine/core/Lifetime.h"
#include "engine/app/ScreenBackend.h"
#include "engine/runtime/Engine.h"
#include "game/app/GameSetup.h"
#include "game/debug/AutoPlayer.h"
#include "game/debug/LayoutWatch.h"
#include "game/replay/ReplayFormat.h"
#include "game/replay/ReplayStore.h"
#include "game/services/ReplayLibrary.h"
#include "game/run/GameScene.h"
#include "game/run/Player.h"
#include "game/services/SaveData.h"
#include "game/ui/ControlView.h"
#include "game/ui/FadeManager.h"
#include "game/ui/ResultView.h"
#include "game/ui/TitleView.h"

namespace snowlark {

namespace {

// Frame times in steps of 0.05 ms up to 400 ms (slower frames read as the slowest seen); draw
// calls exactly, up to 4095 a frame. 64 KB at most each, however long the session.
constexpr double FRAME_MS_BIN = 0.05;
constexpr std::size_t FRAME_MS_BINS = 8000;
constexpr std::size_t DRAW_CALL_BINS = 4096;

// This process's own high-water mark. Not getrusage's maximum: that one survives fork and exec,
// so a launcher's (a test runner's, a shell's) memory would be reported as the game's.
double PeakRssMb() {
  if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    long kilobytes = -1;
    while (std::fgets(line, sizeof line, status))
      if (std::sscanf(line, "VmHWM: %ld kB", &kilobytes) == 1) break;
    std::fclose(status);
    if (kilobytes >= 0) return static_cast<double>(kilobytes) / 1024.0;
  }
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
  const char* Moment() const { return Running() ? "run" : OnResult() ? "result" : _scene ? "game" : OnTitle() ? "title" : "logo"; }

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
  std::string Next(const GameWatcher& game, int64_t frame) {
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

RunReport RunGameLoop(engine::Engine& engine, engine::ScreenBackend* screen, const LoopSetup& setup) {
  const ProgramOptions& options = *setup.options;
  RunReport report;
  report.mode = setup.mode;
  std::unique_ptr<AutoPlayer> bot;
  if (options.autoplay) {
    AutoPlayerOptions botOptions;
    botOptions.runs = options.runs;
    botOptions.seed = options.seed.value_or(1);
    botOptions.titleEveryRuns = 5;  // now and then back to the title, where the rating prompt waits
    bot = std::make_unique<AutoPlayer>(botOptions);
    bot->Install(engine);
  }
  if (!setup.demoShotsFolder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(setup.demoShotsFolder, ec);
  }
  DemoShots demo(setup.demoShotsFolder);
  GameWatcher game;
  FixedHistogram cpuMs(FRAME_MS_BIN, FRAME_MS_BINS);
  FixedHistogram laterCpuMs(FRAME_MS_BIN, FRAME_MS_BINS);  // every frame but the first
  FixedHistogram frameIntervalMs(FRAME_MS_BIN, FRAME_MS_BINS);
  FixedHistogram runDrawCalls(1.0, DRAW_CALL_BINS);
  uint64_t presented = 0;
  double lastPresentTime = 0;
  RunFrameAllocations allocations;

  // Each run's replay, read back from the data folder as the game wrote it and verified elsewhere.
  std::unique_ptr<ReplayChecker> replayChecker;
  if (options.checkReplays && bot) replayChecker = std::make_unique<ReplayChecker>();
  std::size_t runsSubmitted = 0;
  std::unique_ptr<TargetsFile> targets;
  if (!options.targetsFile.empty()) targets = std::make_unique<TargetsFile>(options.targetsFile);

  // The layout is checked where the UI is drawn; headless nothing is, and the run's controls
  // would work out the runner's place on screen every frame for nobody.
  if (screen) WatchLayout(engine);
  const auto start = std::chrono::steady_clock::now();
  engine.Boot(setup.firstScenes.empty() ? FirstScenes() : setup.firstScenes);
  int64_t frame = 0;
  // After the bot's last run, the demo waits for the result's picture before it stops.
  auto done = [&] { return bot && bot->Finished() && demo.Done(); };
  auto stuck = [&] {
    return bot && !bot->Finished() && setup.stuckBotGameSeconds > 0 && engine.GetClock().UnscaledTimeSinceStart() >= setup.stuckBotGameSeconds;
  };
  while ((options.frames < 0 || frame < options.frames) && !engine.IsQuitRequested() && !done() && !stuck()) {
    game.Refresh(engine);
    const bool running = game.Running();
    std::string shot = demo.Next(game, frame);
    for (const ScreenshotRequest& r : options.screenshots)
      if (r.frame == frame) shot = r.file;
    if (screen && !shot.empty()) screen->RequestScreenshot(shot);

    allocations.Begin(running);
    const auto t0 = std::chrono::steady_clock::now();
    engine.Frame();
    const auto t1 = std::chrono::steady_clock::now();
    if (frame == 0) report.startupMs = std::chrono::duration<double, std::milli>(t1 - setup.processStart).count();
    // The frame's work: on a screen, without the time spent waiting for the display or the pacer.
    double workMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
    if (screen) {
      workMs = std::max(0.0, workMs - screen->LastPresentWaitSeconds() * 1000.0);
      if (screen->PresentedFrames() != presented) {
        if (presented > 0) frameIntervalMs.Add((screen->LastPresentTime() - lastPresentTime) * 1000.0);
        presented = screen->PresentedFrames();
        lastPresentTime = screen->LastPresentTime();
      }
    }
    cpuMs.Add(workMs);
    if (frame > 0) laterCpuMs.Add(workMs);
    game.Refresh(engine);
    // Frames inside a run, not the one that starts or ends it, nor one that writes a picture.
    const bool runFrame = running && game.Running() && shot.empty();
    allocations.End(runFrame);
    if (runFrame) {
      if (screen) runDrawCalls.Add(static_cast<double>(screen->LastFrameDrawCalls()));
    }
    if (!shot.empty()) {
      if (screen && screen->LastScreenshotWritten())
        report.screenshots.push_back(shot);
      else if (!screen)
        report.failures.push_back("no picture for " + shot + ": headless runs draw nothing");
      else
        report.failures.push_back("the picture " + shot + " of frame " + std::to_string(frame) + " could not be written");
    }
    if (targets) {
      std::string error;
      if (!targets->Update(game.Moment(), engine::Screen::Width(), engine::Screen::Height(), engine::Screen::Dpi(), &error)) {
        report.failures.push_back(error);
        targets.reset();
      }
    }
    ++frame;
    if (replayChecker && bot->RunScores().size() > runsSubmitted) {
      runsSubmitted = bot->RunScores().size();
      if (ReplayLibrary* library = ReplayLibrary::Instance()) library->FlushFiles();  // the file as written
      std::string bytes, error;
      try {
        bytes = engine::Files::ReadAll(engine::Application::PersistentDataPath() + "/" + ReplayStore::LAST_FILE, ReplayFormat::MAX_BYTES + 1);
      } catch (const engine::FileError& e) {
        error = e.what();
      }
      replayChecker->Submit(runsSubmitted, bot->RunScores().back(), std::move(bytes), std::move(error));
    }
    if (setup.afterFrame) setup.afterFrame(engine, LoopProgress{frame, bot ? bot->RunScores().size() : 0, game.Running()});
  }
  const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  report.frames = frame;
  for (const ScreenshotRequest& r : options.screenshots)
    if (r.frame >= frame)
      report.failures.push_back("no picture " + r.file + ": frame " + std::to_string(r.frame) + " was never reached (the program stopped after " +
                                std::to_string(frame) + " frames)");
  if (bot) report.runs = bot->RunScores();
  if (stuck())
    report.failures.push_back("the bot finished " + std::to_string(report.runs.size()) + " of " + std::to_string(options.runs) +
                              " runs within " + std::to_string(static_cast<long long>(setup.stuckBotGameSeconds)) + " s of game time (" +
                              std::to_string(frame) + " frames): it looks stuck");
  report.best = SaveData::Instance().GetHighScore();
  AddStorageFailures(report.failures);
  report.simFramesPerSecond = wallSeconds > 0 ? static_cast<double>(frame) / wallSeconds : 0;
  report.cpuMsPerFrame = cpuMs.Percentile(0.5);
  if (laterCpuMs.Count() > 0) {
    report.cpuMsP95 = laterCpuMs.Percentile(0.95);
    report.cpuMsP99 = laterCpuMs.Percentile(0.99);
    report.cpuMsMax = laterCpuMs.Max();
  }
  if (frameIntervalMs.Count() > 0) {
    report.frameIntervalMsP50 = frameIntervalMs.Percentile(0.50);
    report.frameIntervalMsP95 = frameIntervalMs.Percentile(0.95);
    report.frameIntervalMsP99 = frameIntervalMs.Percentile(0.99);
    report.frameIntervalMsMax = frameIntervalMs.Max();
  }
  report.drawCallsPerFrame = runDrawCalls.Percentile(0.5);
  report.allocations = {allocations.OursPerFrame(), allocations.DriverPerFrame(), allocations.Frames(), allocations.Ours()};
  report.peakRssMb = PeakRssMb();
  report.platform = PlatformServicesReport::Capture(engine.IsQuitRequested());
  report.layoutOverflows = LayoutOverflows(engine);
  if (replayChecker) {
    report.replays = replayChecker->Finish();
    if (report.replays->matched != report.replays->checked) {
      std::string first = report.replays->mismatches.empty() ? "" : " (" + report.replays->mismatches.front() + ")";
      report.failures.push_back(std::to_string(report.replays->checked - report.replays->matched) + " of " + std::to_string(report.replays->checked) +
                                " replays did not play back to their run" + first);
    }
  }
  return report;
}

}  // namespace snowlark
