// The ranking as a player meets it, drawn offscreen at two phone shapes with taps through the
// backend: RANKING on the title asks for a name once, then shows the online board from a
// leaderboard on a loopback port, the player's own row marked; with no server reachable it
// says so and shows the best kept on the device.
#include <gtest/gtest.h>
#include <httplib.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/app/Base64Url.h"
#include "engine/app/HttpClient.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/GameEnv.h"
#include "game/app/GameSetup.h"
#include "game/replay/ReplayFormat.h"
#include "game/run/GameScene.h"
#include "game/scenes/UiBuilder.h"
#include "game/services/SaveData.h"
#include "game/ui/FadeManager.h"
#include "game/ui/NameView.h"
#include "game/ui/RankingView.h"
#include "game/ui/TitleView.h"
#include "sdk/leaderboard/OnlineLeaderboard.h"
#include "tests/engine/platform/sdl/SdlTestKit.h"
#include "tests/game/screens/ScreenPixels.h"

namespace {

using engine::Rect;
using engine::Vector2;
namespace uipalette = snowlark::scenes::uipalette;

// The pixel size given to the offscreen platform, from which the tests also work out where to tap.
// The name ends up in test names and in screenshot file names, so it must differ from size to size
// and hold only letters, digits and underscores.
struct ScreenSize {
  int width;
  int height;
  const char* name;
};
const ScreenSize SIZES[] = {{750, 1334, "Phone750x1334"}, {1080, 2400, "Phone1080x2400"}};
// GoogleTest finds this by argument-dependent lookup and prints the name in reports; without it a
// parameter would show as raw bytes.
void PrintTo(const ScreenSize& size, std::ostream* out) { *out << size.name; }

// The part must sit on an object with a RectTransform, since the component is used without a null
// check.
Rect ScreenRectOf(const engine::Component& part) { return part.GetSceneObject().GetComponent<engine::ui::RectTransform>()->ScreenRect(); }

// Put into each replay the server hands out, so a run carrying this seed shows that the download
// was decoded and used.
constexpr uint64_t RUN_SEED = 77;

// A leaderboard with a few rows, the player's among them.
class BoardServer {
 public:
  BoardServer() {
    _server.Get("/api/boards/all", [](const httplib::Request& q, httplib::Response& r) {
      // The id the client asks around is sent back as the player of row 6, so the stub needs no
      // knowledge of the id beforehand.
      const std::string me = q.get_param_value("around");
      nlohmann::json top = nlohmann::json::array();
      const char* names[] = {"Ace", "Snowdrift", "Lark 1203", "Pip", "Mira", "Otto", "Kestrel", "Juno", "Wren", "Bo"};
      for (int i = 0; i < 10; ++i)
        top.push_back({{"rank", i + 1}, {"player", i == 6 ? me : "p" + std::to_string(i)}, {"name", i == 6 ? "Lark 4821" : names[i]},
                       {"score", 25000 - i * 1730}, {"date", "2026-12-23T04:26:40Z"}, {"run", "/api/runs/" + std::to_string(i + 1)}});
      nlohmann::json around = nlohmann::json::array({top[6]});
      r.set_content(nlohmann::json{{"board", "all"}, {"period", ""}, {"top", top}, {"around", around}}.dump(), "application/json");
    });
    // Every row's run is the same short one: the seed says which it is.
    _server.Get(R"(/api/runs/(\d+))", [](const httplib::Request&, httplib::Response& r) {
      snowlark::ReplayRecord record;
      record.seed = RUN_SEED;
      record.score = 10;
      record.steps = 100;
      // The written record is binary, and a JSON string must be valid UTF-8, hence the Base64Url
      // text.
      const std::string bytes = snowlark::ReplayFormat::Write(record);
      r.set_content(nlohmann::json{{"run", 1}, {"name", "Ace"}, {"score", 10}, {"replay", engine::crypto::Base64UrlEncode(bytes)}}.dump(),
                    "application/json");
    });
    // The system picks a free port, so runs side by side do not collide. It has to be bound here,
    // before the thread starts, because the tests build their URL from `port`.
    port = _server.bind_to_any_port("127.0.0.1");
    // listen_after_bind() blocks until stop(), so it gets its own thread. The constructor returns
    // only once the server is running, so the first request finds it and the destructor has a
    // running loop to stop.
    _thread = std::thread([this] { _server.listen_after_bind(); });
    while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~BoardServer() {
    // Stopping comes first: it ends the listening loop that join() waits for. A std::thread still
    // joinable when destroyed would terminate the program.
    _server.stop();
    _thread.join();
  }
  int port = 0;

 private:
  httplib::Server _server;
  std::thread _thread;
};

class RankingScreensTest : public ::testing::TestWithParam<ScreenSize> {
 protected:
  void TearDown() override {
    // The engine is null when StartGame gave up, and then there is nothing to put back. Otherwise
    // the time scale and GameEnv outlive the fixture and are reset while the engine still exists.
    if (_engine) {
      engine::Time::SetTimeScale(1);
      snowlark::GameEnv::Reset();
    }
    // The engine was built on a reference to the platform, so it has to go first.
    _engine.reset();
    _platform.reset();
  }

  // False (the test is skipped) without a GL ES 3 context here.
  bool StartGame(const std::string& server) {
    const ScreenSize size = GetParam();
    std::string error;
    _platform = engine::sdl::CreateSdlPlatform(sdltest::Offscreen(size.width, size.height, _temp.Path()), &error);
    if (!_platform) {
      // A missing environment only skips the test; any other error is recorded as a failure as
      // well, so a broken platform does not pass for a skip.
      EXPECT_TRUE(sdltest::IsMissingEnvironment(error)) << error;
      return false;
    }
    sdk::leaderboard::OnlineSettings online;
    online.enabled = true;
    online.serverUrl = server;
    online.dataPath = _temp.Path();
    online.http = &engine::PlatformHttpClient();
    // The leaderboard's clock counts frames at 60 a second, so 120 frames read as 2.0 seconds
    // however long they really took.
    online.now = [this] { return _frames / 60.0; };
    sdk::leaderboard::OnlineLeaderboard::Configure(online);
    _engine = std::make_unique<engine::Engine>(*_platform);
    snowlark::GameEnv::Reset();
    // SaveData is one instance for the whole process, so what an earlier test set must be dropped
    // before the game is installed.
    snowlark::SaveData::Instance().ResetForNewProcess();
    engine::Time::SetTimeScale(1);
    snowlark::InstallGame(*_engine);
    _engine->SetInputHook([this](engine::InputState& in) {
      // A tap: down for a frame, up the next.
      if (_tapFrames > 0) {
        // With 2 left the pointer is down, with 1 it is up at the same spot; at 0 the hook leaves
        // the input alone.
        in.SetPointer(_tapFrames == 2, _tapAt);
        --_tapFrames;
      }
    });
    _engine->Boot(snowlark::FirstScenes());
    return true;
  }

  void Tap(Vector2 at) {
    _tapAt = at;
    _tapFrames = 2;
    // Exactly the two frames the hook needs, so the tap is used up on return and the next one
    // cannot overwrite it.
    Frames(2);
  }
  // The rectangle is read at the moment of the tap, so the part should have reached its place;
  // callers run Settle() first after a change of screen.
  void TapOn(const engine::Component& part) { Tap(screentest::Centre(ScreenRectOf(part))); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      _engine->Frame();
      ++_frames;
    }
  }
  // Frames until `done`, at most `seconds` of game time; real time passes too, for the answers.
  bool FramesUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      // Checked before each frame, so a condition that already holds costs no frame; the check
      // after the loop covers the last one.
      if (done()) return true;
      Frames(1);
      // HTTP answers come in real time, not game time. A limit of 5 seconds is 300 frames, and
      // these pauses give the server at least 600 ms within it.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  void Settle() {
    // Having no FadeManager counts as no fade. The result is ignored: a fade longer than 3 seconds
    // does not fail here, and 20 more frames follow either way.
    FramesUntil([] { return !snowlark::FadeManager::Instance() || !snowlark::FadeManager::Instance()->IsProgress(); }, 3);
    Frames(20);
  }
  gltest::Image Shoot(const std::string& name) {
    const ScreenSize size = GetParam();
    const std::string path = gltest::OutputPath(_temp.Path(), std::string(size.name) + "-" + name + ".png");
    // The request is served by the next frame, so the file can be loaded only after Frames(1).
    _platform->RequestScreenshot(path);
    Frames(1);
    gltest::Image image;
    EXPECT_TRUE(image.Load(path)) << path;
    return image;
  }
  // From the logo to the title menu, by tapping.
  snowlark::TitleView* ToTitle() {
    const ScreenSize size = GetParam();
    // Each round is 6 frames, so 40 rounds give up after 240, about 4 seconds. Tapping stops once
    // a TitleView exists, so that no stray tap lands on its menu.
    for (int i = 0; i < 40 && !engine::FindFirstObjectByType<snowlark::TitleView>(); ++i) {
      Tap({size.width * 0.5f, size.height * 0.5f});
      Frames(4);
    }
    auto* title = engine::FindFirstObjectByType<snowlark::TitleView>();
    // Null means the title never came up; callers assert on it before using the pointer.
    if (!title || !FramesUntil([title] { return title->IsVisible(); }, 4)) return nullptr;
    Settle();
    return title;
  }

  // Declared first and so destroyed last, after everything that writes into the directory.
  sdltest::TempDir _temp;
  std::unique_ptr<engine::sdl::SdlPlatform> _platform;
  std::unique_ptr<engine::Engine> _engine;
  Vector2 _tapAt{};
  // Frames left of the pending tap: 2 is down next, 1 is up next, 0 is none.
  int _tapFrames = 0;
  long _frames = 0;
};

TEST_P(RankingScreensTest, RankingAsksForANameOnceThenShowsTheBoardWithThePlayersRow) {
  // Local to the test body, so it serves until the body ends and is gone before TearDown.
  BoardServer server;
  if (!StartGame("http://127.0.0.1:" + std::to_string(server.port))) GTEST_SKIP() << "no GL ES 3 context for offscreen drawing";
  snowlark::TitleView* title = ToTitle();
  ASSERT_NE(title, nullptr);

  TapOn(*title->_buttonRanking);
  auto* name = engine::FindFirstObjectByType<snowlark::NameView>();
  ASSERT_NE(name, nullptr);
  ASSERT_TRUE(FramesUntil([name] { return name->IsVisible(); }, 2));
  Settle();
  const std::string offered = name->_textName->GetText();
  EXPECT_TRUE(offered.starts_with("Lark ")) << offered;
  const gltest::Image namePicture = Shoot("name");
  EXPECT_TRUE(screentest::HasContent(namePicture));
  // The label covers part of the button's face, so just over half in the accent colour is enough;
  // taking the middle 0.6 keeps the edges out.
  EXPECT_GT(screentest::ShareNear(namePicture, screentest::Middle(ScreenRectOf(*name->_buttonOk), 0.6f), screentest::ToRgb(uipalette::Accent), 4), 0.5)
      << "the OK button's face";

  // A new offer may happen to equal the first, so up to five taps are allowed before it counts as
  // a failure.
  for (int i = 0; i < 5 && name->_textName->GetText() == offered; ++i) TapOn(*name->_buttonAnother);
  EXPECT_NE(name->_textName->GetText(), offered) << "ANOTHER offers a new name";
  const std::string chosen = name->_textName->GetText();
  TapOn(*name->_buttonOk);
  EXPECT_TRUE(sdk::leaderboard::OnlineLeaderboard::NameChosen());
  EXPECT_EQ(sdk::leaderboard::OnlineLeaderboard::PlayerName(), chosen);

  auto* ranking = engine::FindFirstObjectByType<snowlark::RankingView>();
  ASSERT_NE(ranking, nullptr);
  // Being visible is not enough, as the rows are filled when the answer arrives; "Ace" in row 0
  // shows that it has.
  ASSERT_TRUE(FramesUntil([ranking] { return ranking->IsVisible() && ranking->_rowNames[0]->GetText() == "Ace"; }, 5))
      << "status: " << ranking->_textStatus->GetText();
  Settle();
  EXPECT_EQ(ranking->_rowScores[0]->GetText(), "2500.0 m");
  EXPECT_EQ(ranking->_rowRanks[9]->GetText(), "10");
  // Scores are in tenths of a metre: 14620 reads as 1462.0 m.
  EXPECT_EQ(ranking->_textMine->GetText(), "You: #7  Lark 4821  1462.0 m");
  EXPECT_EQ(ranking->_textStatus->GetText(), "");
  const gltest::Image board = Shoot("ranking");
  EXPECT_TRUE(screentest::HasContent(board));
  // The player's row is in the accent colour; the others in navy.
  EXPECT_GT(screentest::ShareNear(board, ScreenRectOf(*ranking->_rowNames[6]), screentest::ToRgb(uipalette::Accent), 40), 0.005)
      << "the player's own row is marked";
  // Thin letters fill little of their rectangle and blend at the edges, hence the tiny share and
  // the wide tolerance.
  EXPECT_GT(screentest::ShareNear(board, ScreenRectOf(*ranking->_rowNames[0]), screentest::ToRgb(uipalette::Navy), 40), 0.005)
      << "the first row's name is drawn";

  // Back to the title; the name is not asked for again.
  TapOn(*ranking->_buttonBack);
  ASSERT_TRUE(FramesUntil([title] { return title->IsVisible(); }, 2));
  Settle();
  TapOn(*title->_buttonRanking);
  ASSERT_TRUE(FramesUntil([ranking] { return ranking->IsVisible(); }, 2));
  EXPECT_FALSE(name->IsVisible());
}

// A row is chosen by a tap; WATCH then plays that run, RACE starts a run against it.
TEST_P(RankingScreensTest, ARowChosenIsWatchedOrRaced) {
  BoardServer server;
  if (!StartGame("http://127.0.0.1:" + std::to_string(server.port))) GTEST_SKIP() << "no GL ES 3 context for offscreen drawing";
  // With a name already chosen, RANKING leads straight to the board without the name panel.
  sdk::leaderboard::OnlineLeaderboard::ChooseName("Lark 4821");
  for (snowlark::RunKind kind : {snowlark::RunKind::Watch, snowlark::RunKind::Race}) {
    snowlark::TitleView* title = ToTitle();
    ASSERT_NE(title, nullptr);
    TapOn(*title->_buttonRanking);
    // Looked up again in each round, because loading the title scene in Single mode replaces the
    // views of the round before.
    auto* ranking = engine::FindFirstObjectByType<snowlark::RankingView>();
    ASSERT_TRUE(FramesUntil([ranking] { return ranking->IsVisible() && ranking->_rowNames[2]->GetText() == "Lark 1203"; }, 5));
    Settle();
    EXPECT_FALSE(ranking->_buttonWatch->Enabled()) << "nothing to watch before a row is chosen";
    TapOn(*ranking->_rowButtons[2]);
    EXPECT_EQ(ranking->ChosenRow(), 2);
    EXPECT_TRUE(ranking->_buttonWatch->Enabled());
    // One picture is enough; the Race round would write the same file again.
    if (kind == snowlark::RunKind::Watch) {
      Frames(2);
      const gltest::Image chosen = Shoot("ranking-row-chosen");
      EXPECT_GT(screentest::ShareNear(chosen, ScreenRectOf(*ranking->_rowButtons[2]), screentest::ToRgb(uipalette::PaleBlue), 6), 0.5)
          << "the chosen row is marked";
    }
    TapOn(kind == snowlark::RunKind::Watch ? *ranking->_buttonWatch : *ranking->_buttonRace);
    snowlark::GameScene* run = nullptr;
    // The predicate stores the scene it finds in `run`, so the pointer is set once the wait
    // succeeds.
    ASSERT_TRUE(FramesUntil([&run] { return (run = engine::FindFirstObjectByType<snowlark::GameScene>()) != nullptr; }, 6));
    EXPECT_EQ(run->Kind(), kind);
    ASSERT_NE(run->PlayedRecord(), nullptr);
    EXPECT_EQ(run->PlayedRecord()->seed, RUN_SEED);
    // Back to the title for the next one.
    engine::SceneManager::LoadScene("TitleScene", engine::LoadSceneMode::Single);
    // Lets the scene change happen before the next round looks for its TitleView.
    Frames(2);
  }
}

TEST_P(RankingScreensTest, WithNoServerTheRankingSaysSoAndShowsTheBestOnTheDevice) {
  // Nobody listens on port 9 of the loopback.
  if (!StartGame("http://127.0.0.1:9")) GTEST_SKIP() << "no GL ES 3 context for offscreen drawing";
  // Must come after StartGame, which resets SaveData. 12345 tenths of a metre is the 1234.5 m
  // expected below.
  snowlark::SaveData::Instance().SetHighScore(12345);
  snowlark::TitleView* title = ToTitle();
  ASSERT_NE(title, nullptr);
  TapOn(*title->_buttonRanking);
  auto* name = engine::FindFirstObjectByType<snowlark::NameView>();
  ASSERT_TRUE(FramesUntil([name] { return name->IsVisible(); }, 2));
  Settle();
  // Accepts the offered name as it stands; the name is asked for even when no server answers.
  TapOn(*name->_buttonOk);
  auto* ranking = engine::FindFirstObjectByType<snowlark::RankingView>();
  // Waits only for the first word, so that a difference in the rest is reported by the full
  // comparison below.
  ASSERT_TRUE(FramesUntil([ranking] { return ranking->_textStatus->GetText().starts_with("Offline"); }, 5))
      << ranking->_textStatus->GetText();
  Settle();
  EXPECT_EQ(ranking->_textStatus->GetText(), "Offline: the leaderboard cannot be reached\nYour best on this device: 1234.5 m");
  EXPECT_EQ(ranking->_rowNames[0]->GetText(), "");
  const gltest::Image offline = Shoot("ranking-offline");
  EXPECT_GT(screentest::ShareNear(offline, ScreenRectOf(*ranking->_textStatus), screentest::ToRgb(uipalette::Dusk), 40), 0.01)
      << "the reason is drawn";
}

std::string SizeName(const ::testing::TestParamInfo<ScreenSize>& info) { return info.param.name; }
INSTANTIATE_TEST_SUITE_P(Screens, RankingScreensTest, ::testing::ValuesIn(SIZES), SizeName);

}  // namespace
