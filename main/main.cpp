// snowlark: the program. Reads the flags, picks the backend (a window, offscreen drawing, or
// headless) and runs the game's frames.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "GameLoop.h"
#include "engine/audio/Mixer.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlAudioDevice.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/runtime/Engine.h"
#include "game/app/GameSetup.h"
#include "game/app/ProgramOptions.h"

namespace {

const auto PROCESS_START = std::chrono::steady_clock::now();

// Where a desktop keeps the app's own files when SDL cannot tell (headless runs).
std::string DefaultDataDir() {
  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = std::filesystem::path(home) / ".local" / "share";
  else
    base = std::filesystem::temp_directory_path();
  return (base / "quillmoth" / "snowlark").string();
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

void Finish(const snowlark::ProgramOptions& options, const snowlark::RunReport& report) {
  for (std::size_t i = 0; i < report.runs.size(); ++i)
    std::printf("run %zu: %d.%dm\n", i + 1, report.runs[i] / 10, report.runs[i] % 10);
  if (options.autoplay && static_cast<int>(report.runs.size()) < options.runs)
    std::fprintf(stderr, "snowlark: the bot finished %zu of %d runs within %ld frames\n", report.runs.size(), options.runs, report.frames);
  for (const std::string& shot : report.screenshots) std::printf("screenshot: %s\n", shot.c_str());
  std::printf("snowlark %s: %ld frames, best %d.%dm, %.0f frames/s, start-up %.0f ms, %.2f ms a frame, %.0f draw calls a frame, "
              "%.2f allocations a run frame (%.1f in the driver), peak %.1f MB\n",
              report.mode.c_str(), report.frames, report.best / 10, report.best % 10, report.simFramesPerSecond, report.startupMs,
              report.cpuMsPerFrame, report.drawCallsPerFrame, report.allocations.oursPerRunFrame,
              report.allocations.driverPerRunFrame, report.peakRssMb);
  if (!options.reportFile.empty()) report.WriteJson(options.reportFile);
}

int RunHeadless(const snowlark::ProgramOptions& options, const std::string& assets, const std::string& demoShots) {
  engine::HeadlessConfig config;
  config.fixedDelta = options.fixedDelta;
  config.screen.width = options.width;
  config.screen.height = options.height;
  config.screen.safeArea = options.safeArea.value_or(
      engine::Rect{0, 0, static_cast<float>(options.width), static_cast<float>(options.height)});
  config.platform = PlatformOf(options);
  config.language = engine::LanguageFromCode(options.language.empty() ? "en" : options.language);
  config.dataPath = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  config.assetsPath = assets;
  if (!EnsureFolder(config.dataPath)) return 1;
  engine::HeadlessPlatform platform(config);
  engine::Engine engine(platform);
  if (options.seed) engine.GetRandom().Seed(*options.seed);
  snowlark::InstallGame(engine);
  snowlark::LoopSetup setup{&options, "headless", demoShots, PROCESS_START};
  Finish(options, snowlark::RunGameLoop(engine, nullptr, setup));
  return 0;
}

// A window, or offscreen drawing. Empty (with the reason printed) when SDL cannot give either;
// otherwise the program's exit code.
std::optional<int> RunDesktop(const snowlark::ProgramOptions& options, const std::string& assets, bool offscreen, const std::string& demoShots) {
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
  sdl.dataPath = options.dataDir;
  sdl.assetsPath = assets;
  if (offscreen || options.autoplay || !options.screenshots.empty()) sdl.fixedDelta = options.fixedDelta;
  std::string error;
  std::unique_ptr<engine::sdl::SdlPlatform> platform = engine::sdl::CreateSdlPlatform(sdl, &error);
  if (!platform) {
    std::fprintf(stderr, "snowlark: %s: %s\n", offscreen ? "cannot draw offscreen" : "cannot open a window", error.c_str());
    return std::nullopt;
  }
  if (!options.dataDir.empty() && !EnsureFolder(options.dataDir)) return 1;
  engine::Engine engine(*platform);
  if (options.seed) engine.GetRandom().Seed(*options.seed);
  std::unique_ptr<engine::sdl::SdlAudioDevice> audio;
  if (!offscreen) {
    std::string audioError;
    audio = engine::sdl::SdlAudioDevice::Open(engine.Audio(), &audioError);
    if (!audio) std::fprintf(stderr, "snowlark: no sound: %s; playing silently\n", audioError.c_str());
  }
  snowlark::InstallGame(engine);
  snowlark::LoopSetup setup{&options, offscreen ? "offscreen" : "window", demoShots, PROCESS_START};
  snowlark::RunReport report = snowlark::RunGameLoop(engine, platform.get(), setup);
  audio.reset();  // the device stops pulling before the mixer goes
  Finish(options, report);
  return 0;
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
  const std::string assets = AssetsDir(argv[0]);
  // A bot left without a frame limit stops after its runs; this bounds a bot that gets stuck.
  if (options.autoplay && options.frames < 0) options.frames = 60 * 60 * 10 * options.runs;
  if (options.headless) return RunHeadless(options, assets, {});
  if (options.offscreen || HasDisplay()) {
    if (std::optional<int> code = RunDesktop(options, assets, options.offscreen, {})) return *code;
  } else {
    std::fprintf(stderr, "snowlark: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
  }
  if (options.offscreen) {
    std::fprintf(stderr, "snowlark: running headless instead\n");
    return RunHeadless(options, assets, {});
  }
  // No display: the demo. The bot plays from the logo through one run to the result, drawn
  // offscreen, with a picture of each scene in out/.
  std::fprintf(stderr, "snowlark: no display; running the demo offscreen (pictures in out/)\n");
  snowlark::ProgramOptions demo = options;
  demo.autoplay = true;
  demo.runs = 1;
  demo.frames = 60 * 60 * 5;
  if (!demo.seed) demo.seed = 1;
  if (std::optional<int> code = RunDesktop(demo, assets, true, "out")) return *code;
  std::fprintf(stderr, "snowlark: running the demo headless (no pictures)\n");
  return RunHeadless(demo, assets, {});
}
