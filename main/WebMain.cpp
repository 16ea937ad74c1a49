// snowlark in the browser: the page's flags (?autoplay=1&seed=S&runs=N, ?lang=ja or ?language=ja),
// the web backend, and
// the game's frames driven by the browser's animation frames. main returns at once and the
// browser calls Step for every frame; nothing here may block.
//
// The page can ask the running game (window.snowlark):
//   report()  the same figures as the desktop's --report, as an object
//   state()   what is on screen now (with the title's best line and a failed save's notice), the
//             runner's lane, whether the run is paused, the language, whether the bot has
//             finished, the window above the game (window) and where each button a player could
//             tap is (targets: name to [left, top, right, bottom] in CSS pixels of the page)
//   freeze(b) holds the game on the frame shown (true) or lets it go on (false)
//   musicVolume(v) sets the music's volume (0..1) for now, as the options' slider does, unsaved
//   timeFrames(b) times each frame's update and render (as the debug overlay does), shown by state()
//
// ?speed=N (with autoplay) plays N frames for every frame the browser shows, drawing the last:
// the bot's runs in a slow browser (a software GPU) take a fraction of the time.
//
// #run=<base64url> (a shared run's link) opens the game straight into watching that run; a link
// that is no run of these rules says why on the page and the game opens as usual.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RendererWarmUp.h"
#include "RunReport.h"
#include "StorageFailures.h"
#include "engine/app/Files.h"
#include "engine/app/MemoryStats.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/platform/web/WebAudio.h"
#include "engine/platform/web/WebMadeClips.h"
#include "engine/platform/web/WebPage.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/platform/web/WebStorage.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "OnlineSetup.h"
#include "game/app/GameSetup.h"
#include "game/app/ProgramOptions.h"
#include "game/replay/ReplayFormat.h"
#include "game/replay/ReplayLink.h"
#include "game/services/ReplayLibrary.h"
#include "game/ui/WatchView.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/debug/AutoPlayer.h"
#include "game/debug/ScreenTargets.h"
#include "game/run/GameScene.h"
#include "game/run/Player.h"
#include "game/services/SaveData.h"
#include "game/services/SimpleSoundManager.h"
#include "game/ui/ControlView.h"
#include "game/ui/FadeManager.h"
#include "game/ui/ResultView.h"
#include "game/ui/SaveNotice.h"
#include "game/ui/NameView.h"
#include "game/ui/RankingView.h"
#include "game/ui/TitleView.h"

// The address's fragment ("#run=..."), without the "#".
EM_JS(int, snowlark_page_fragment, (char* out, int capacity), {
  var text = location.hash.replace(/^#/, "");
  var length = lengthBytesUTF8(text);
  if (length < capacity) stringToUTF8(text, out, capacity);
  return length;
});

namespace {

// The flags that mean something in a page; the others (windows, files, headless) do not.
// ?language= is the page's longer name for ?lang=.
constexpr std::array<const char*, 7> PAGE_FLAGS = {"--autoplay", "--seed", "--runs", "--lang", "--language", "--frames", "--leaderboard"};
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
  bool soundTried = false;  // opened once, or failed once and told
  std::unique_ptr<engine::web::WebMadeClips> madeClips;  // the music and sounds the page synthesises
  std::unique_ptr<snowlark::AutoPlayer> bot;
  engine::Ref<snowlark::GameScene> scene;
  engine::Ref<snowlark::TitleView> title;
  const void* seenScene = nullptr;

  int speed = 1;  // frames played for each frame shown
  bool frozen = false;  // held on the frame shown, for a picture
  long frames = 0;
  double firstFrameMs = 0;  // page time when the first frame was done
  RecentFigures cpuMs, runDrawCalls;
  uint64_t runFrames = 0, runAllocations = 0;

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
    if (const auto* ranking = engine::FindFirstObjectByType<snowlark::RankingView>(); ranking && ranking->IsVisible()) return "ranking";
    if (const auto* name = engine::FindFirstObjectByType<snowlark::NameView>(); name && name->IsVisible()) return "name";
    return "logo";
  }
};

WebGame* g_game = nullptr;

// The run a shared link opens, if the page's address has one; empty otherwise, or (with the
// reason said on the page) when it is no run this build can play.
snowlark::GameLaunch LaunchFromLink() {
  snowlark::GameLaunch launch;
  std::string fragment(snowlark::ReplayLink::MAX_TEXT + 64, '\0');
  const int length = snowlark_page_fragment(fragment.data(), static_cast<int>(fragment.size()));
  if (length >= static_cast<int>(fragment.size())) {
    engine::web::ShowNotice("This link's run is longer than any run can be, so it is not played.");
    return launch;
  }
  fragment.resize(static_cast<std::size_t>(length));
  const std::optional<std::string_view> text = snowlark::ReplayLink::RunText(fragment);
  if (!text) return launch;
  std::string why;
  const std::optional<std::string> bytes = snowlark::ReplayLink::Decode(*text, &why);
  snowlark::ReplayReadResult read;
  if (bytes) read = snowlark::ReplayFormat::Read(*bytes);
  if (!bytes || !read.Ok()) {
    if (bytes && read.rejection == snowlark::ReplayRejection::OtherRules)
      why = "it was recorded under another version of the game's rules, where it would be a different run here";
    else if (bytes)
      why = read.message;
    std::fprintf(stderr, "snowlark: the link's run is not played: %s\n", why.c_str());
    engine::web::ShowNotice("This link's run cannot be played: " + why + ".");
    return launch;
  }
  launch.firstRun.kind = snowlark::RunKind::Watch;
  launch.firstRun.record = std::make_shared<const snowlark::ReplayRecord>(std::move(read.record));
  return launch;
}

// A button's place on the page, in CSS pixels from the top-left: left, top, right, bottom.
nlohmann::ordered_json CssRect(const engine::ui::Button* button, const engine::web::WebPlatform& platform) {
  if (!button || !button->GetSceneObject().ActiveInHierarchy()) return nullptr;
  const auto* rect = button->GetSceneObject().GetComponent<engine::ui::RectTransform>();
  if (!rect) return nullptr;
  const engine::Rect r = rect->ScreenRect();
  const double k = platform.PixelRatio(), h = platform.Screen().height;
  return {r.x / k, (h - r.YMax()) / k, r.XMax() / k, (h - r.y) / k};
}

void Fail(const std::string& message) {
  engine::web::StopFrames();
  engine::web::ShowFailure(message);
}

// The sound opens once the logo has faded in and the renderer's warm-up is over: the logo is
// silent, and making the audio context takes a frame long enough to see in a fade, but not on a
// logo that stands still (nor added to one of the warm-up's long frames). The title, at three
// seconds, has its music either way.
constexpr double SOUND_OPENS_BY_SECONDS = 2.0;  // whatever the first scene does
bool SoundMayOpen(WebGame& game) {
  if (game.soundTried || game.frames < 1) return false;
  if (game.engine->GetClock().UnscaledTimeSinceStart() >= SOUND_OPENS_BY_SECONDS) return true;
  const snowlark::FadeManager* fade = snowlark::FadeManager::Instance();
  return !(fade && fade->IsProgress()) && game.platform->Renderer().WarmUpStepsLeft() == 0;
}

void OpenSound(WebGame& game) {
  game.soundTried = true;
  std::string audioError;
  game.audio = engine::web::WebAudio::Open(game.engine->Audio(), &audioError);
  if (!game.audio) std::fprintf(stderr, "snowlark: no sound: %s; playing silently\n", audioError.c_str());
}

void StepOnce(bool draw) {
  WebGame& game = *g_game;
  if (SoundMayOpen(game)) OpenSound(game);
  {
    game.platform->SetDrawNextFrame(draw);
    game.Refresh();
    const bool running = game.Running();
    const uint64_t allocationsBefore = engine::memory::OurAllocationCount();
    const double t0 = engine::web::NowMs();
    game.engine->Frame();
    const double t1 = engine::web::NowMs();
    if (game.frames == 0) game.firstFrameMs = t1;
    if (draw) game.cpuMs.Add(t1 - t0);  // the frames a player sees; a fast-forwarded one draws nothing
    game.Refresh();
    if (running && game.Running()) {
      ++game.runFrames;
      game.runAllocations += engine::memory::OurAllocationCount() - allocationsBefore;
      if (draw) game.runDrawCalls.Add(game.platform->Renderer().LastFrameStats().drawCalls);
    }
    ++game.frames;
  }
}

void Step() {
  WebGame& game = *g_game;
  if (game.frozen) return;  // the canvas keeps showing the last frame drawn
  try {
    for (int i = 0; i < game.speed; ++i) {
      StepOnce(i == game.speed - 1);
      if (game.options.frames >= 0 && game.frames >= game.options.frames) {
        engine::web::StopFrames();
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
  snowlark::AddStorageFailures(report.failures);
  const double seconds = (engine::web::NowMs() - game.firstFrameMs) / 1000.0;
  report.simFramesPerSecond = seconds > 0 && game.frames > 1 ? static_cast<double>(game.frames - 1) / seconds : 0;
  report.startupMs = game.firstFrameMs;  // from the page's navigation start
  report.cpuMsPerFrame = game.cpuMs.Median();
  report.drawCallsPerFrame = game.runDrawCalls.Median();
  report.allocations.oursPerRunFrame =
      game.runFrames ? static_cast<double>(game.runAllocations) / static_cast<double>(game.runFrames) : 0;
  report.allocations.runFrames = game.runFrames;
  report.allocations.oursInRunFrames = game.runAllocations;
  report.peakRssMb = engine::web::HeapMegabytes();
  return report;
}

void Freeze(bool frozen) { g_game->frozen = frozen; }

void TimeFrames(bool on) { g_game->engine->Timings().enabled = on; }

void MusicVolume(float volume) {
  if (snowlark::SimpleSoundManager* sound = snowlark::SimpleSoundManager::Instance())
    sound->Volume().SetBgmVolume(std::clamp(volume, 0.0f, 1.0f));
}

std::string ReportJson() { return MakeReport(*g_game).ToJson(); }

std::string StateJson() {
  WebGame& game = *g_game;
  game.Refresh();
  nlohmann::ordered_json j;
  j["moment"] = game.Moment();
  j["frames"] = game.frames;
  j["best"] = snowlark::SaveData::Instance().GetHighScore();
  // What the title's best line and a failed save's notice show now (null: nothing).
  if (game.title && game.title->IsVisible() && game.title->_textBest && game.title->_textBest->GetSceneObject().ActiveSelf())
    j["title_best"] = game.title->_textBest->GetText();
  else
    j["title_best"] = nullptr;
  const snowlark::SaveNotice* notice = engine::FindFirstObjectByType<snowlark::SaveNotice>();
  if (notice && notice->IsShowing() && notice->_text)
    j["save_notice"] = notice->_text->GetText();
  else
    j["save_notice"] = nullptr;
  j["bot_finished"] = game.bot && game.bot->Finished();
  j["fading"] = snowlark::FadeManager::Instance() && snowlark::FadeManager::Instance()->IsProgress();
  j["paused"] = game.scene && game.scene->_pauseView && game.scene->_pauseView->IsVisible();
  j["language"] = engine::LanguageCode(game.platform->Language());
  static constexpr const char* KINDS[] = {"play", "watch", "race", "check"};
  if (game.scene) {
    const snowlark::GameScene& run = *game.scene;
    char hash[24];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(run.StateHash()));
    j["run"] = {{"kind", KINDS[static_cast<int>(run.Kind())]}, {"steps", run.RunSteps()}, {"score", run.ScoreTenths()},
                {"over", run.RunOver()}, {"hash", hash}};
    j["run_kind"] = KINDS[static_cast<int>(run.Kind())];
    if (const auto& record = run.PlayedRecord()) j["run_seed"] = std::to_string(record->seed);
    nlohmann::ordered_json buttons;
    if (run._watchView && run._watchView->IsVisible()) {
      buttons["speed1"] = CssRect(run._watchView->_buttonSpeed[0], *game.platform);
      buttons["speed2"] = CssRect(run._watchView->_buttonSpeed[1], *game.platform);
      buttons["speed4"] = CssRect(run._watchView->_buttonSpeed[2], *game.platform);
      buttons["skip"] = CssRect(run._watchView->_buttonSkip, *game.platform);
      buttons["leave"] = CssRect(run._watchView->_buttonLeave, *game.platform);
      buttons["race"] = CssRect(run._watchView->_buttonRace, *game.platform);
    }
    if (run._resultView && run._resultView->IsVisible()) {
      buttons["retry"] = CssRect(run._resultView->_buttonRetry, *game.platform);
      buttons["watch"] = CssRect(run._resultView->_buttonWatch, *game.platform);
      buttons["share"] = CssRect(run._resultView->_buttonShare, *game.platform);
      buttons["race"] = CssRect(run._resultView->_buttonRace, *game.platform);
    }
    j["buttons"] = buttons;
  }
  if (const snowlark::ReplayLibrary* library = snowlark::ReplayLibrary::Instance())
    if (library->Last()) j["last_replay_link"] = snowlark::ReplayLink::Make(snowlark::ReplayFormat::Write(*library->Last()));
  if (game.scene && game.scene->_player) {
    const snowlark::Player& player = *game.scene->_player;
    j["runner"] = {{"alive", player.IsAlive()}, {"left", player.IsLeft()}, {"moving", player.IsMoving()},
                   {"x", player.GetTransform().Position().x}};
  }
  // The title's buttons a test taps, where they are now (screen pixels, origin bottom-left), and
  // what the ranking shows.
  if (game.title) {
    auto rectOf = [](const engine::Component* part) {
      const engine::Rect r = part->GetSceneObject().GetComponent<engine::ui::RectTransform>()->ScreenRect();
      return nlohmann::json::array({r.x, r.y, r.width, r.height});
    };
    nlohmann::ordered_json buttons = j.contains("buttons") ? j["buttons"] : nlohmann::ordered_json::object();
    if (game.title->IsVisible() && game.title->_buttonRanking) buttons["ranking"] = rectOf(game.title->_buttonRanking);
    if (const auto* name = engine::FindFirstObjectByType<snowlark::NameView>(); name && name->IsVisible() && name->_buttonOk)
      buttons["name_ok"] = rectOf(name->_buttonOk);
    if (const auto* ranking = engine::FindFirstObjectByType<snowlark::RankingView>(); ranking && ranking->IsVisible()) {
      nlohmann::json names = nlohmann::json::array();
      for (const engine::ui::Text* row : ranking->_rowNames)
        if (row && !row->GetText().empty()) names.push_back(row->GetText());
      j["ranking"] = {{"names", names}, {"mine", ranking->_textMine ? ranking->_textMine->GetText() : ""},
                      {"status", ranking->_textStatus ? ranking->_textStatus->GetText() : ""}};
      if (ranking->_buttonBack) buttons["ranking_back"] = rectOf(ranking->_buttonBack);
      if (ranking->_rowButtons[0]) buttons["ranking_row_1"] = rectOf(ranking->_rowButtons[0]);
      if (ranking->_buttonRace) buttons["ranking_race"] = rectOf(ranking->_buttonRace);
      if (ranking->_buttonWatch) buttons["ranking_watch"] = rectOf(ranking->_buttonWatch);
      j["ranking"]["chosen_row"] = ranking->ChosenRow();
    }
    j["buttons"] = buttons;
  }
  const engine::FrameTimings& timings = game.engine->Timings();
  if (timings.enabled) j["frame_timing_ms"] = {{"update", timings.updateSeconds * 1000.0}, {"render", timings.renderSeconds * 1000.0}};
  if (game.madeClips) {
    nlohmann::ordered_json clips = nlohmann::ordered_json::array();
    for (const engine::web::MadeClipRecord& r : game.madeClips->Records())
      clips.push_back({{"folder", r.folder}, {"name", r.name}, {"made", r.made}, {"loudness", r.loudness}, {"peak", r.peak},
                       {"make_ms", r.makeMs}, {"take_ms", r.takeMs}, {"arrived_ms", r.arrivedMs}});
    j["made_clips"] = clips;
  }
  const engine::ScreenMetrics screen = game.platform->Screen();
  j["screen"] = {{"width", screen.width}, {"height", screen.height}, {"dpi", screen.dpi},
                 {"safe_area", {screen.safeArea.x, screen.safeArea.y, screen.safeArea.width, screen.safeArea.height}}};
  // Buttons in the page's CSS pixels, from the top-left, as a test driver's touches take them.
  static snowlark::ScreenTargets targets;
  targets.Collect();
  j["window"] = targets.Window();
  const double toCss = game.platform->CssWidth() > 0 ? game.platform->CssWidth() / screen.width : 1.0;
  nlohmann::ordered_json places = nlohmann::ordered_json::object();
  for (std::size_t i = 0; i < targets.Count(); ++i) {
    const engine::Rect& r = targets.At(i).pixels;
    places[targets.At(i).name] = {r.x * toCss, (screen.height - r.YMax()) * toCss, r.XMax() * toCss, (screen.height - r.y) * toCss};
  }
  j["targets"] = places;
  return j.dump();
}

}  // namespace

int main() {
  std::vector<std::string> args;
  std::string error;
  if (!engine::web::PageFlags(args, &error)) {
    engine::web::ShowFailure(error);
    return 2;
  }
  // ?speed=N is the page's own: how many frames the bot plays for each frame shown.
  int speed = 1;
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] != "--speed") continue;
    char* end = nullptr;
    const long n = std::strtol(args[i + 1].c_str(), &end, 10);
    if (args[i + 1].empty() || *end != '\0' || n < 1 || n > 64) {
      engine::web::ShowFailure("?speed needs a whole number of frames from 1 to 64, not \"" + args[i + 1] + "\"");
      return 2;
    }
    speed = static_cast<int>(n);
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    break;
  }
  for (const std::string& arg : args) {
    if (arg.rfind("--", 0) != 0) continue;
    if (std::find(PAGE_FLAGS.begin(), PAGE_FLAGS.end(), arg) == PAGE_FLAGS.end()) {
      engine::web::ShowFailure("the page does not take ?" + arg.substr(2) + " (it takes autoplay, seed, runs, lang or language, frames, speed and leaderboard)");
      return 2;
    }
  }
  for (std::string& arg : args)
    if (arg == "--language") arg = "--lang";
  snowlark::ParseResult parsed = snowlark::ParseProgramOptions(args);
  if (!parsed.error.empty()) {
    engine::web::ShowFailure(parsed.error);
    return 2;
  }

  static WebGame game;
  g_game = &game;
  game.options = parsed.options;
  if (speed > 1 && !game.options.autoplay) {
    engine::web::ShowFailure("?speed is for the bot: it needs ?autoplay=1 too");
    return 2;
  }
  game.speed = speed;

  engine::web::WebPlatformOptions platformOptions;
  platformOptions.warmUpAfterSeconds = snowlark::RENDERER_WARM_UP_AFTER_SECONDS;
  if (!game.options.language.empty()) platformOptions.language = engine::LanguageFromCode(game.options.language);
  // The bot's runs repeat for a seed only when frames advance by the same step.
  if (game.options.autoplay) platformOptions.fixedDelta = game.options.fixedDelta;
  game.platform = engine::web::CreateWebPlatform(platformOptions, &error);
  if (!game.platform) {
    engine::web::ShowFailure(error);
    return 1;
  }
  engine::web::WatchDataFolder();
  try {
    game.engine = std::make_unique<engine::Engine>(*game.platform);
    if (game.options.seed) game.engine->GetRandom().Seed(*game.options.seed);
    // The page downloads no audio: its synthesiser's worker makes the clips while the logo shows.
    std::string clipsError;
    game.madeClips = engine::web::WebMadeClips::Start(game.platform->AssetsPath(), &clipsError);
    if (!game.madeClips) std::fprintf(stderr, "snowlark: no music or sounds: %s\n", clipsError.c_str());
    snowlark::ConfigureOnlineLeaderboard(game.options, game.platform->PersistentDataPath(), true);
    const snowlark::GameLaunch launch = game.options.autoplay ? snowlark::GameLaunch{} : LaunchFromLink();
    snowlark::InstallGame(*game.engine, launch);
    // Another tab's new best shows here too.
    engine::web::ShareWithOtherTabs(game.platform->PersistentDataPath() + "/" + snowlark::SaveData::FilePath, &snowlark::SaveData::Instance());
    if (game.options.autoplay) {
      snowlark::AutoPlayerOptions botOptions;
      botOptions.runs = game.options.runs;
      botOptions.seed = game.options.seed.value_or(1);
      game.bot = std::make_unique<snowlark::AutoPlayer>(botOptions);
      game.bot->Install(*game.engine);
    }
    game.engine->Boot(snowlark::FirstScenes(launch));
  } catch (const std::exception& e) {
    engine::web::ShowFailure(std::string("the game could not start: ") + e.what());
    return 1;
  }
  engine::web::AnnounceStarted({&ReportJson, &StateJson, &Freeze, &TimeFrames, &MusicVolume});
  engine::web::RunFrames(Step);
  return 0;
}
