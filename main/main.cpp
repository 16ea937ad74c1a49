// snowlark: the program. Reads the flags, picks the backend and runs the game's frames.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/app/GameSetup.h"
#include "game/debug/AutoPlayer.h"
#include "game/app/ProgramOptions.h"

namespace {

// Where a desktop keeps the app's own files when no folder is given.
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

int RunHeadless(const snowlark::ProgramOptions& options, const std::string& assets) {
  engine::HeadlessConfig config;
  config.fixedDelta = options.fixedDelta;
  config.screen.width = options.width;
  config.screen.height = options.height;
  config.screen.safeArea = options.safeArea.value_or(
      engine::Rect{0, 0, static_cast<float>(options.width), static_cast<float>(options.height)});
  config.platform = options.platform == "android" ? engine::RuntimePlatform::Android : engine::RuntimePlatform::Desktop;
  config.language = engine::LanguageFromCode(options.language.empty() ? "en" : options.language);
  config.dataPath = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  config.assetsPath = assets;
  if (!EnsureFolder(config.dataPath)) return 1;

  engine::HeadlessPlatform platform(config);
  engine::Engine engine(platform);
  if (options.seed) engine.GetRandom().Seed(*options.seed);
  snowlark::InstallGame(engine);
  std::unique_ptr<snowlark::AutoPlayer> bot;
  if (options.autoplay) {
    snowlark::AutoPlayerOptions botOptions;
    botOptions.runs = options.runs;
    botOptions.seed = options.seed.value_or(1);
    bot = std::make_unique<snowlark::AutoPlayer>(botOptions);
    bot->Install(engine);
  }

  const auto start = std::chrono::steady_clock::now();
  engine.Boot(snowlark::FirstScenes());
  int frames = 0;
  while ((options.frames < 0 || frames < options.frames) && !engine.IsQuitRequested() && !(bot && bot->Finished())) {
    engine.Frame();
    ++frames;
  }
  if (bot) {
    const auto& scores = bot->RunScores();
    for (std::size_t i = 0; i < scores.size(); ++i)
      std::printf("run %zu: %d.%dm\n", i + 1, scores[i] / 10, scores[i] % 10);
    if (static_cast<int>(scores.size()) < options.runs)
      std::fprintf(stderr, "snowlark: the bot finished %zu of %d runs within %d frames\n", scores.size(), options.runs, frames);
  }
  const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

  std::string scenes;
  for (const auto& scene : engine.LoadedScenes()) {
    if (scene->Objects().empty() && scene->IsPersistent()) continue;
    if (!scenes.empty()) scenes += ",";
    scenes += scene->Name();
  }
  std::printf("snowlark headless: %d frames, %.2f s of game time, %.1f ms wall clock, scenes %s, %zu objects, %zu components\n",
              frames, engine.GetClock().TimeSinceStart(), wallMs, scenes.c_str(), engine.LiveObjectCount(),
              engine.LiveComponentCount());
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
  if (parsed.options.help) {
    std::fputs(snowlark::ProgramUsage().c_str(), stdout);
    return 0;
  }
  // The desktop window comes with its own backend; until then every run is headless.
  if (!parsed.options.headless)
    std::fprintf(stderr, "snowlark: this build has no window yet; running headless\n");
  snowlark::ProgramOptions options = parsed.options;
  if (!options.headless && options.frames < 0 && !options.autoplay) options.frames = 600;
  // A bot left without a frame limit stops after its runs; this bounds a bot that gets stuck.
  if (options.autoplay && options.frames < 0) options.frames = 60 * 60 * 10 * options.runs;
  return RunHeadless(options, AssetsDir(argv[0]));
}
