// snowlark in the browser: the page's flags (?autoplay=1&seed=S&runs=N), the web backend, and
// the game's frames driven by the browser's animation frames. main returns at once and the
// browser calls Step for every frame; nothing here may block.
//
// The page can ask the running game (window.snowlark):
//   report()  the same figures as the desktop's --report, as an object
//   state()   what is on screen now, the runner's lane, and whether the bot has finished
//
// ?speed=N (with autoplay) plays N frames for every frame the browser shows, drawing the last:
// the bot's runs in a slow browser (a software GPU) take a fraction of the time.
#include <emscripten.h>
#include <emscripten/heap.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "RunReport.h"
#include "engine/app/Files.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/platform/web/WebAudio.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/platform/web/WebStorage.h"
#include "engine/render/gl/GlRenderer.h"
#include "game/app/GameSetup.h"
#include "game/app/ProgramOptions.h"
#include "game/debug/AutoPlayer.h"
#include "game/run/GameScene.h"
#include "game/run/Player.h"
#include "game/services/SaveData.h"
#include "game/ui/ControlView.h"
#include "game/ui/ResultView.h"
#include "game/ui/TitleView.h"

// The page's query as program flags, one a line ("--seed\n7\n--autoplay\n"); their length
// in bytes, which may exceed `capacity` (nothing is written then).
EM_JS(int, snowlark_page_flags, (char* out, int capacity), {
  var lines = [];
  new URLSearchParams(location.search).forEach(function(value, key) {
    if (key === 'speed') {
      lines.push('@speed', value);
    } else if (key === 'autoplay') {
      if (value !== '0' && value !== 'false') lines.push('--autoplay');
    } else {
      lines.push('--' + key, value);
    }
  });
  var text = lines.join('\n');
  var length = lengthBytesUTF8(text);
  if (length < capacity) stringToUTF8(text, out, capacity);
  return length;
});

EM_JS(void, snowlark_page_failed, (const char* message), {
  var text = UTF8ToString(message);
  console.error('snowlark: ' + text);
  if (Module.snowlarkFailed) Module.snowlarkFailed(text);
});

EM_JS(void, snowlark_page_started, (), {
  window.snowlark = window.snowlark || {};
  window.snowlark.report = function() { return JSON.parse(UTF8ToString(_snowlark_report_json())); };
  window.snowlark.state = function() { return JSON.parse(UTF8ToString(_snowlark_state_json())); };
  if (Module.snowlarkStarted) Module.snowlarkStarted();
});

namespace {

// The flags that mean something in a page; the others (windows, files, headless) do not.
constexpr std::array<const char*, 5> PAGE_FLAGS = {"--autoplay", "--seed", "--runs", "--language", "--frames"};
// Frame figures are medians of the most recent frames: constant space however long the page runs.
constexpr std::size_t RECENT_FRAMES = 2048;

class RecentFigures {
 public:
  void Add(double value) {
    _values[_next] = value;
    _next = (_next + 1) % RECENT_FRAMES;
    _count = std::min(_count + 1, RECENT_FRAMES);
  }
  double Median() const {
    if (_count == 0) return 0;
    std::vector<double> copy(_values.begin(), _values.begin() + static_cast<long>(_count));
    std::nth_element(copy.begin(), copy.begin() + static_cast<long>(copy.size() / 2), copy.end());
    return copy[copy.size() / 2];
  }

 private:
  std::array<double, RECENT_FRAMES> _values{};
  std::size_t _next = 0, _count = 0;
};

struct WebGame {
  snowlark::ProgramOptions options;
  std::unique_ptr<engine::web::WebPlatform> platform;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::web::WebAudio> audio;
  std::unique_ptr<snowlark::AutoPlayer> bot;
  engine::Ref<snowlark::GameScene> scene;
  engine::Ref<snowlark::TitleView> title;
  const void* seenScene = nullptr;

  int speed = 1;  // frames played for each frame shown
  long frames = 0;
  double firstFrameMs = 0;  // page time when the first frame was done
  RecentFigures cpuMs, runDrawCalls;
  uint64_t runFrames = 0, runAllocations = 0;
  std::string text;  // the last answer to the page, kept so its pointer stays valid

  void Refresh() {
    const void* active = engine->ActiveScene();
    if (active != seenScene || (!scene && !title)) {
      seenScene = active;
      scene = engine::FindFirstObjectByType<snowlark::GameScene>();
      title = scene ? nullptr : engine::FindFirstObjectByType<snowlark::TitleView>();
    }
  }
  bool Running() const {
    return scene && scene->_controlView && scene->_controlView->IsVisible() && scene->_player && scene->_player->IsAlive();
  }
  const char* Moment() const {
    if (Running()) return "run";
    if (scene && scene->_resultView && scene->_resultView->IsVisible()) return "result";
    if (scene) return "game";
    if (title && title->IsVisible()) return "title";
    return "logo";
  }
};

WebGame* g_game = nullptr;

void Fail(const std::string& message) {
  emscripten_cancel_main_loop();
  snowlark_page_failed(message.c_str());
}

void StepOnce(bool draw) {
  WebGame& game = *g_game;
  {
    game.platform->SetDrawNextFrame(draw);
    game.Refresh();
    const bool running = game.Running();
    const uint64_t allocationsBefore = counting::AllocationCount();
    const double t0 = emscripten_get_now();
    game.engine->Frame();
    const double t1 = emscripten_get_now();
    if (game.frames == 0) game.firstFrameMs = t1;
    if (draw) game.cpuMs.Add(t1 - t0);  // the frames a player sees; a fast-forwarded one draws nothing
    game.Refresh();
    if (running && game.Running()) {
      ++game.runFrames;
      game.runAllocations += counting::AllocationCount() - allocationsBefore;
      if (draw) game.runDrawCalls.Add(game.platform->Renderer().LastFrameStats().drawCalls);
    }
    ++game.frames;
  }
}

void Step() {
  WebGame& game = *g_game;
  try {
    for (int i = 0; i < game.speed; ++i) {
      StepOnce(i == game.speed - 1);
      if (game.options.frames >= 0 && game.frames >= game.options.frames) {
        emscripten_cancel_main_loop();
        return;
      }
    }
  } catch (const std::exception& e) {
    Fail(std::string("the game stopped: ") + e.what());
  }
}

snowlark::RunReport MakeReport(const WebGame& game) {
  snowlark::RunReport report;
  report.mode = "web";
  report.frames = game.frames;
  if (game.bot) report.runs = game.bot->RunScores();
  report.best = snowlark::SaveData::Instance().GetHighScore();
  const double seconds = (emscripten_get_now() - game.firstFrameMs) / 1000.0;
  report.simFramesPerSecond = seconds > 0 && game.frames > 1 ? static_cast<double>(game.frames - 1) / seconds : 0;
  report.startupMs = game.firstFrameMs;  // from the page's navigation start
  report.cpuMsPerFrame = game.cpuMs.Median();
  report.drawCallsPerFrame = game.runDrawCalls.Median();
  report.allocationsPerRunFrame =
      game.runFrames ? static_cast<double>(game.runAllocations) / static_cast<double>(game.runFrames) : 0;
  report.peakRssMb = static_cast<double>(emscripten_get_heap_size()) / (1024.0 * 1024.0);
  return report;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* snowlark_report_json() {
  g_game->text = MakeReport(*g_game).ToJson();
  return g_game->text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* snowlark_state_json() {
  WebGame& game = *g_game;
  game.Refresh();
  nlohmann::ordered_json j;
  j["moment"] = game.Moment();
  j["frames"] = game.frames;
  j["best"] = snowlark::SaveData::Instance().GetHighScore();
  j["bot_finished"] = game.bot && game.bot->Finished();
  if (game.scene && game.scene->_player) {
    const snowlark::Player& player = *game.scene->_player;
    j["runner"] = {{"alive", player.IsAlive()}, {"left", player.IsLeft()}, {"moving", player.IsMoving()},
                   {"x", player.GetTransform().Position().x}};
  }
  const engine::ScreenMetrics screen = game.platform->Screen();
  j["screen"] = {{"width", screen.width}, {"height", screen.height},
                 {"safe_area", {screen.safeArea.x, screen.safeArea.y, screen.safeArea.width, screen.safeArea.height}}};
  game.text = j.dump();
  return game.text.c_str();
}

int main() {
  char flagText[1024] = {};
  if (snowlark_page_flags(flagText, sizeof flagText) >= static_cast<int>(sizeof flagText)) {
    snowlark_page_failed("the page's address carries more flags than the game takes");
    return 2;
  }
  std::vector<std::string> args;
  for (const char* p = flagText; *p;) {
    const char* end = p;
    while (*end && *end != '\n') ++end;
    args.emplace_back(p, end);
    p = *end ? end + 1 : end;
  }
  int speed = 1;
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] != "@speed") continue;
    char* end = nullptr;
    const long n = std::strtol(args[i + 1].c_str(), &end, 10);
    if (args[i + 1].empty() || *end != '\0' || n < 1 || n > 64) {
      snowlark_page_failed(("?speed needs a whole number of frames from 1 to 64, not \"" + args[i + 1] + "\"").c_str());
      return 2;
    }
    speed = static_cast<int>(n);
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    break;
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i].rfind("--", 0) != 0) continue;
    if (std::find(PAGE_FLAGS.begin(), PAGE_FLAGS.end(), args[i]) == PAGE_FLAGS.end()) {
      snowlark_page_failed(("the page does not take ?" + args[i].substr(2) +
                            " (it takes autoplay, seed, runs, language and frames)").c_str());
      return 2;
    }
  }
  snowlark::ParseResult parsed = snowlark::ParseProgramOptions(args);
  if (!parsed.error.empty()) {
    snowlark_page_failed(parsed.error.c_str());
    return 2;
  }

  static WebGame game;
  g_game = &game;
  game.options = parsed.options;
  if (speed > 1 && !game.options.autoplay) {
    snowlark_page_failed("?speed is for the bot: it needs ?autoplay=1 too");
    return 2;
  }
  game.speed = speed;

  engine::web::WebPlatformOptions platformOptions;
  if (!game.options.language.empty()) platformOptions.language = engine::LanguageFromCode(game.options.language);
  // The bot's runs repeat for a seed only when frames advance by the same step.
  if (game.options.autoplay) platformOptions.fixedDelta = game.options.fixedDelta;
  std::string error;
  game.platform = engine::web::CreateWebPlatform(platformOptions, &error);
  if (!game.platform) {
    snowlark_page_failed(error.c_str());
    return 1;
  }
  engine::web::WatchDataFolder();
  try {
    game.engine = std::make_unique<engine::Engine>(*game.platform);
    if (game.options.seed) game.engine->GetRandom().Seed(*game.options.seed);
    std::string audioError;
    game.audio = engine::web::WebAudio::Open(game.engine->Audio(), &audioError);
    if (!game.audio) std::fprintf(stderr, "snowlark: no sound: %s; playing silently\n", audioError.c_str());
    snowlark::InstallGame(*game.engine);
    if (game.options.autoplay) {
      snowlark::AutoPlayerOptions botOptions;
      botOptions.runs = game.options.runs;
      botOptions.seed = game.options.seed.value_or(1);
      game.bot = std::make_unique<snowlark::AutoPlayer>(botOptions);
      game.bot->Install(*game.engine);
    }
    game.engine->Boot(snowlark::FirstScenes());
  } catch (const std::exception& e) {
    snowlark_page_failed((std::string("the game could not start: ") + e.what()).c_str());
    return 1;
  }
  snowlark_page_started();
  emscripten_set_main_loop(Step, 0, 0);
  return 0;
}
