// snowlark: the program. Reads the flags, picks the backend (a window, offscreen drawing, or
// headless) and runs the game's frames.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "BotTimeLimit.h"
#include "DataFolder.h"
#include "DesktopModule.h"
#include "GameLoop.h"
#include "OnlineSetup.h"
#include "PlatformServices.h"
#include "RendererWarmUp.h"
#include "ReplayCommand.h"
#include "engine/app/ScreenBackend.h"
#include "engine/audio/Mixer.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlPlatformOptions.h"
#include "engine/platform/sdl/SdlScreenBackend.h"
#include "engine/runtime/Engine.h"
#include "game/app/GameSetup.h"
#include "game/app/ProgramOptions.h"

namespace {

const auto PROCESS_START = std::chrono::steady_clock::now();

// The player's data folder: --data-dir, or the desktop's per-user folder. Empty, with the reason
// on stderr, when there is none to use.
std::string DataFolderFor(const snowlark::ProgramOptions& options) {
  if (!options.dataDir.empty()) return options.dataDir;
  const auto getEnv = [](const char* name) -> const char* { return std::getenv(name); };
  const snowlark::DataFolderChoice choice = snowlark::ChooseDataFolder(getEnv, snowlark::TemporaryFolder(getEnv));
  if (choice.path.empty()) {
    std::fprintf(stderr, "snowlark: error: no folder for saved data: %s\n", choice.error.c_str());
    return {};
  }
  if (!choice.note.empty()) std::fprintf(stderr, "snowlark: %s\n", choice.note.c_str());
  return choice.path;
}

bool EnsureFolder(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "snowlark: error: cannot use the data folder %s: %s\n", dir.c_str(), ec.message().c_str());
    return false;
  }
  return true;
}

std::string AssetsDir(const char* argv0) {
  if (const char* env = std::getenv("SNOWLARK_ASSETS"); env && *env) return env;
  std::error_code ec;
  auto exe = std::filesystem::canonical("/proc/self/exe", ec);
  if (!ec) return (exe.parent_path() / "assets").string();
  return (std::filesystem::path(argv0).parent_path() / "assets").string();
}

// On the desktop a window needs an X or Wayland display; without one SDL would still find some
// driver (offscreen, KMS) and the game would run unseen.
bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

engine::RuntimePlatform PlatformOf(const snowlark::ProgramOptions& o) {
  return o.platform == "android" ? engine::RuntimePlatform::Android : engine::RuntimePlatform::Desktop;
}

// Prints what the run did and writes the report; the program's exit code: 0 only when all that
// was asked for was done.
int Finish(const snowlark::ProgramOptions& options, const snowlark::RunReport& report) {
  for (std::size_t i = 0; i < report.runs.size(); ++i)
    std::printf("run %zu: %d.%dm\n", i + 1, report.runs[i] / 10, report.runs[i] % 10);
  if (options.autoplay && static_cast<int>(report.runs.size()) < options.runs)
    std::fprintf(stderr, "snowlark: the bot finished %zu of %d runs within %lld frames\n", report.runs.size(), options.runs,
                 static_cast<long long>(report.frames));
  for (const std::string& shot : report.screenshots) std::printf("screenshot: %s\n", shot.c_str());
  std::printf("snowlark %s: %lld frames, best %d.%dm, %.0f frames/s, start-up %.0f ms, %.2f ms a frame, %.0f draw calls a frame, "
              "%.2f allocations a run frame (%.1f in the driver), peak %.1f MB\n",
              report.mode.c_str(), static_cast<long long>(report.frames), report.best / 10, report.best % 10, report.simFramesPerSecond,
              report.startupMs, report.cpuMsPerFrame, report.drawCallsPerFrame, report.allocations.oursPerRunFrame, report.allocations.driverPerRunFrame, report.peakRssMb);
  // A write error sticks to the stream: one failed flush (a full disk, /dev/full) is enough.
  const bool printed = std::fflush(stdout) == 0 && !std::ferror(stdout);
  const int printError = errno;
  bool ok = report.failures.empty();
  for (const std::string& failure : report.failures) std::fprintf(stderr, "snowlark: error: %s\n", failure.c_str());
  if (!options.reportFile.empty() && !report.WriteJson(options.reportFile)) ok = false;
  if (!printed) {
    std::fprintf(stderr, "snowlark: error: cannot write the summary to the standard output: %s\n", std::strerror(printError));
    ok = false;
  }
  return ok ? 0 : 1;
}

int RunHeadless(const snowlark::ProgramOptions& options, const std::string& assets, const std::string& demoShots, double stuckBotGameSeconds,
                const snowlark::GameLaunch& launch) {
  engine::HeadlessConfig config;
  config.fixedDelta = options.fixedDelta;
  config.screen.width = options.width;
  config.screen.height = options.height;
  config.screen.safeArea = options.safeArea.value_or(
      engine::Rect{0, 0, static_cast<float>(options.width), static_cast<float>(options.height)});
  if (options.dpi) config.screen.dpi = *options.dpi;
  config.platform = PlatformOf(options);
  config.language = engine::LanguageFromCode(options.language.empty() ? "en" : options.language);
  config.dataPath = DataFolderFor(options);
  config.assetsPath = assets;
  if (config.dataPath.empty() || !EnsureFolder(config.dataPath)) return 1;
  engine::HeadlessPlatform platform(config);
  snowlark::StepStandInsWithTheFrames(true);
  engine::Engine engine(platform);
  if (options.seed) engine.GetRandom().Seed(*options.seed);
  snowlark::ConfigureOnlineLeaderboard(options, config.dataPath, false);
  snowlark::InstallGame(engine, launch);
  snowlark::LoopSetup setup{&options, "headless", demoShots, PROCESS_START, stuckBotGameSeconds, snowlark::FirstScenes(launch), {}};
  return Finish(options, snowlark::RunGameLoop(engine, nullptr, setup));
}

// A window, or offscreen drawing. Empty (with the reason printed) when SDL cannot give either;
// otherwise the program's exit code.
std::optional<int> RunDesktop(const snowlark::ProgramOptions& options, const std::string& assets, bool offscreen, const std::string& demoShots,
                              double stuckBotGameSeconds, const snowlark::GameLaunch& launch) {
  engine::sdl::SdlPlatformOptions sdl;
  sdl.offscreen = offscreen;
  if (offscreen || options.width != 750 || options.height != 1334) {
    // A window opens at a comfortable size unless one is asked for; offscreen frames are the screen.
    sdl.width = options.width;
    sdl.height = options.height;
  }
  sdl.runtime = PlatformOf(options);
  if (!options.language.empty()) sdl.language = engine::LanguageFromCode(options.language);
  sdl.safeArea = options.safeArea;
  sdl.dpi = options.dpi;
  sdl.dataPath = DataFolderFor(options);
  if (sdl.dataPath.empty()) return 1;
  sdl.assetsPath = assets;
  sdl.warmUpAfterSeconds = snowlark::RENDERER_WARM_UP_AFTER_SECONDS;
  if (offscreen || options.autoplay || !options.screenshots.empty()) sdl.fixedDelta = options.fixedDelta;
  // The desktop backend lives in a module of its own, so that headless runs never load SDL, GL
  // or the sound libraries. Without it nothing asked for can be done: no fallback hides that.
  std::string error;
  const engine::sdl::CreateScreenBackendFunction create = snowlark::DesktopModule::LoadBesideProgram(&error);
  if (!create) {
    std::fprintf(stderr, "snowlark: error: %s\n", error.c_str());
    return 1;
  }
  engine::ScreenStartFailure failure = engine::ScreenStartFailure::None;
  std::unique_ptr<engine::ScreenBackend> screen(create(sizeof(sdl), &sdl, &error, &failure));
  if (!screen) {
    // A frame no GPU here can draw is the request's fault: drawing nothing instead would hide it.
    const bool refused = failure == engine::ScreenStartFailure::FrameTooLarge;
    std::fprintf(stderr, "snowlark: %s%s: %s\n", refused ? "error: " : "", offscreen ? "cannot draw offscreen" : "cannot open a window",
                 error.c_str());
    if (refused) return 2;
    return std::nullopt;
  }
  snowlark::StepStandInsWithTheFrames(offscreen);
  engine::Engine engine(screen->GetPlatform());
  if (options.seed) engine.GetRandom().Seed(*options.seed);
  if (!offscreen) {
    std::string audioError;
    if (!screen->OpenAudio(engine.Audio(), &audioError)) std::fprintf(stderr, "snowlark: no sound: %s; playing silently\n", audioError.c_str());
  }
  snowlark::ConfigureOnlineLeaderboard(options, sdl.dataPath, false);
  snowlark::InstallGame(engine, launch);
  snowlark::LoopSetup setup{&options, offscreen ? "offscreen" : "window", demoShots, PROCESS_START, stuckBotGameSeconds, snowlark::FirstScenes(launch), {}};
  snowlark::RunReport report = snowlark::RunGameLoop(engine, screen.get(), setup);
  screen->CloseAudio();  // the device stops pulling before the mixer goes
  return Finish(options, report);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  snowlark::ParseResult parsed = snowlark::ParseProgramOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "snowlark: %s\n%s", parsed.error.c_str(), snowlark::ProgramUsage().c_str());
    return 2;
  }
  snowlark::ProgramOptions options = parsed.options;
  if (options.help) {
    std::fputs(snowlark::ProgramUsage().c_str(), stdout);
    return 0;
  }
  // Playing a replay headless needs neither the game's assets nor its data folder.
  if (options.headless && !options.replayFile.empty()) return snowlark::RunReplayCommand(options.replayFile, options.verify);
  // Any other --replay opens the game straight into watching it.
  snowlark::GameLaunch launch;
  if (!options.replayFile.empty()) {
    launch.firstRun.kind = snowlark::RunKind::Watch;
    launch.firstRun.record = snowlark::ReadReplayToWatch(options.replayFile);
    if (!launch.firstRun.record) return 2;
  }
  const std::string assets = AssetsDir(argv[0]);
  snowlark::ConfigurePlatformServices(options);
  // A bot left without a frame limit stops after its runs; this bounds a bot that gets stuck.
  const double stuckBot = options.autoplay && options.frames < 0 ? snowlark::BotTimeLimit(options.runs) : 0;
  if (options.headless) return RunHeadless(options, assets, {}, stuckBot, launch);
  if (options.offscreen || HasDisplay()) {
    if (std::optional<int> code = RunDesktop(options, assets, options.offscreen, {}, stuckBot, launch)) return *code;
  } else {
    std::fprintf(stderr, "snowlark: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
  }
  if (options.offscreen) {
    std::fprintf(stderr, "snowlark: running headless instead\n");
    return RunHeadless(options, assets, {}, stuckBot, launch);
  }
  // No display: the demo. The bot plays from the logo through one run to the result, drawn
  // offscreen, with a picture of each scene in out/.
  std::fprintf(stderr, "snowlark: no display; running the demo offscreen (pictures in out/)\n");
  snowlark::ProgramOptions demo = options;
  demo.autoplay = true;
  demo.runs = 1;
  demo.frames = -1;
  if (!demo.seed) demo.seed = 1;
  constexpr double DEMO_GAME_SECONDS = 5 * 60;
  if (std::optional<int> code = RunDesktop(demo, assets, true, "out", DEMO_GAME_SECONDS, {})) return *code;
  std::fprintf(stderr, "snowlark: running the demo headless (no pictures)\n");
  return RunHeadless(demo, assets, {}, DEMO_GAME_SECONDS, {});
}
