/*
 * Runs the title menu: swaps panels in and out, turns the model, and hands over to the run scene.
 * Start gives each view a listener whose owner is this scene, so a button press comes back here as
 * a method that hides one view and shows another. Both ways of playing a recorded run, from the
 * local library or fetched by path, leave a request with ReplayLibrary first and then go through
 * JumpScene. Work that spans frames runs as routines, while the answer to a fetch comes through a
 * callback that may outlive the scene.
 */
#include "game/ui/TitleScene.h"

#include "engine/BuildSettings.h"
#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/app/Define.h"
#include "game/app/GameEnv.h"
#include "game/platform/AdManager.h"
#include "game/platform/AndroidEscape.h"
#include "game/services/ReplayLibrary.h"
#include "game/services/SimpleSoundManager.h"
#include "game/services/SimpleTouchManager.h"
#include "game/services/SoundIds.h"
#include "game/ui/FadeManager.h"
#include "game/ui/UIUtils.h"
#include "game/replay/ReplayFormat.h"
#include "game/services/ReplayLibrary.h"
#include "game/services/SaveData.h"
#include "sdk/leaderboard/OnlineLeaderboard.h"
#include "sdk/rating/RatingPrompt.h"

namespace snowlark {

namespace {
constexpr const char* GAME_SCENE_NAME = "GameScene";
constexpr const char* LINK_PAGE = "/launcher.html";
constexpr const char* POLICY_PAGE = "/privacy-snowlark/";

// Nothing is put between host and path, so a path has to begin with its own slash.
void OpenMakerPage(const char* path) {
  engine::Application::OpenURL(std::string("https://") + engine::build::MakerWebHost + path);
}
}  // namespace

void TitleScene::Start() {
  // The listeners use owner without a null check, so it is set before any view is given one.
  _aboutListener.owner = this;
  _optionListener.owner = this;
  _replaysListener.owner = this;
  _rankingListener.owner = this;
  _nameListener.owner = this;
  if (_titleView) _titleView->Init(this);
  if (_replaysView) _replaysView->Init(&_replaysListener);
  if (_aboutView) _aboutView->Init(&_aboutListener);
  if (_optionView) _optionView->Init(&_optionListener);
  // The boards are passed by address, which is why they are a member and not a local. The high
  // score goes in as a function, so it is read when the view asks and not fixed here.
  if (_rankingView) _rankingView->Init(&_rankingListener, &_onlineBoards, [] { return SaveData::Instance().GetHighScore(); });
  if (_nameView) _nameView->Init(&_nameListener, [] { return sdk::leaderboard::OnlineLeaderboard::SuggestName(); });
  if (AdManager* ads = AdManager::Instance()) {
    ads->LoadBanner();
    ads->ShowBanner();
  }
  _modelRotate = MODEL_START_ANGLE;
  // Stays null without a model; UpdateModel then still advances the angle but turns nothing.
  _modelTransform = _model ? &_model->GetTransform() : nullptr;
  StartRoutine(CoStart());
}

engine::Routine TitleScene::CoStart() {
  // The menu appears at the end of the scene's first frame.
  co_await engine::EndOfFrame{};
  if (_titleView) _titleView->Show();
  if (SimpleSoundManager* sound = SimpleSoundManager::Instance()) sound->PlayBgm(static_cast<int>(BgmId::Title));
  // A routine of its own, started only once there is at least one clear, so its delay counts from
  // the menu's appearance.
  if (GameEnv::ClearCount() > 0) StartRoutine(CoRateApp());
}

engine::Routine TitleScene::CoRateApp() {
  co_await engine::WaitForSeconds{RATE_APP_DELAY};
  const bool japanese = engine::Application::Language() == engine::SystemLanguage::Japanese;
  // The package decides from its own counter whether the prompt really shows.
  if (japanese)
    sdk::rating::RatingPrompt::ShowPromptIfConditionsMet("遊んでくれてありがとう！", "よろしければアプリの評価にご協力ください。", "評価する",
                                                         "あとで", "評価しない");
  else
    sdk::rating::RatingPrompt::ShowPromptIfConditionsMet(
        "Rate my App", "If you like my app, please take a moment to rate it. Thanks for your support!", "Rate it now", "Remind me later",
        "No, Thanks");
}

void TitleScene::Update() {
  AndroidEscape::QuitCheck();
  UpdateModel();
}

// Adds two turns to one angle: the steady spin of 15 degrees a second, a full circle in 24
// seconds, and the drag. The spin goes on during a drag. A finger moving 10 pixels to the right
// adds 10 * -0.5 = -5 degrees.
void TitleScene::UpdateModel() {
  if (SimpleTouchManager* touch = SimpleTouchManager::Instance()) {
    // A drag starts only with a press on the open title menu that misses every UI element; once
    // started it lasts while the finger stays down.
    if (_titleView && _titleView->IsVisible() && touch->IsTrigger() && !UIUtils::IsPointerOverUIObject()) _modelControl = true;
    // Once a drag has begun, neither the menu nor the elements under the finger are looked at
    // again; lifting the finger is what ends it.
    if (_modelControl) {
      if (!touch->IsPush())
        _modelControl = false;
      else
        _modelRotate += touch->PositionDelta().x * MODEL_DRAG_RATE;
    }
  }
  _modelRotate += engine::Time::DeltaTime() * MODEL_SPIN_SPEED;
  if (_modelTransform) _modelTransform->SetRotation(engine::Quaternion::Euler(0, _modelRotate, 0));
}

void TitleScene::JumpScene(const std::string& name) {
  // The fade starts before the routine, whose first check could otherwise find no fade in progress
  // and load at once. Without a FadeManager the load simply doesn't wait.
  if (FadeManager* fade = FadeManager::Instance()) fade->Out(Define::FadeTime, engine::Color::Black());
  StartRoutine(CoJumpScene(name));
}

// Takes the name by value: the routine is suspended while the fade runs, and by then a caller's
// temporary string is gone.
engine::Routine TitleScene::CoJumpScene(std::string name) {
  while (FadeManager::Instance() && FadeManager::Instance()->IsProgress()) co_await engine::EndOfFrame{};
  // From here on the body uses no member of this scene, which the load replaces.
  engine::SceneManager::LoadScene(name, engine::LoadSceneMode::Single);
  if (FadeManager* fade = FadeManager::Instance()) fade->In(Define::FadeTime);
}

void TitleScene::OnButtonClickStart() { JumpScene(GAME_SCENE_NAME); }

void TitleScene::OnButtonClickOption() {
  if (_titleView) _titleView->Hide();
  if (_optionView) _optionView->Show();
}

// The ranking: the online boards, after the player has picked the name they show there.
void TitleScene::OnButtonClickRanking() {
  if (_titleView) _titleView->Hide();
  // The name panel comes first only when no name is chosen yet, the leaderboard is enabled and the
  // panel exists; otherwise the ranking opens directly.
  if (!sdk::leaderboard::OnlineLeaderboard::NameChosen() && sdk::leaderboard::OnlineLeaderboard::Enabled() && _nameView) {
    _nameView->Offer(sdk::leaderboard::OnlineLeaderboard::PlayerName());
    _nameView->Show();
    return;
  }
  ShowRanking();
}

void TitleScene::ShowRanking() {
  if (!_rankingView) return;
  _rankingView->Show();
  // Hands the view its own current selection, so opening the ranking doesn't impose a particular
  // board.
  _rankingView->SelectBoard(_rankingView->SelectedBoard());
}

void TitleScene::OnRankingBack() {
  if (_titleView) _titleView->Show();
  if (_rankingView) _rankingView->Hide();
}

// Offers the current name even if one was already chosen, unlike the way in from the menu.
void TitleScene::OnRankingName() {
  if (_rankingView) _rankingView->Hide();
  if (!_nameView) return;
  _nameView->Offer(sdk::leaderboard::OnlineLeaderboard::PlayerName());
  _nameView->Show();
}

// Both the first choice and a later change end here. The name is stored before the ranking is
// shown again.
void TitleScene::OnNameChosen(const std::string& name) {
  sdk::leaderboard::OnlineLeaderboard::ChooseName(name);
  if (_nameView) _nameView->Hide();
  ShowRanking();
}

void TitleScene::OnButtonClickAbout() {
  if (_titleView) _titleView->Hide();
  if (_aboutView) _aboutView->Show();
}

// Quitting is left to AndroidEscape, which Update also polls every frame.
void TitleScene::OnButtonClickExit() { AndroidEscape::ShowAlert(); }

void TitleScene::OnButtonClickReplays() {
  if (!_replaysView) return;
  const ReplayLibrary* library = ReplayLibrary::Instance();
  // A missing record becomes nullopt, not a score of 0, so the view can tell "no run" from a run
  // that scored nothing.
  auto score = [](const std::shared_ptr<const ReplayRecord>& r) { return r ? std::optional<int32_t>(r->score) : std::nullopt; };
  _replaysView->SetRuns(library ? score(library->Last()) : std::nullopt, library ? score(library->Best()) : std::nullopt);
  if (_titleView) _titleView->Hide();
  _replaysView->Show();
}

void TitleScene::OnReplaysBack() {
  if (_titleView) _titleView->Show();
  if (_replaysView) _replaysView->Hide();
}

void TitleScene::StartRecordedRun(RunKind kind, std::shared_ptr<const ReplayRecord> record) {
  ReplayLibrary* library = ReplayLibrary::Instance();
  // A refused request returns before anything changes, leaving the panel open and usable.
  if (!library || !library->RequestRun(kind, std::move(record))) return;
  if (_replaysView) _replaysView->AcceptControl(false);  // one choice per visit
  JumpScene(GAME_SCENE_NAME);
}

void TitleScene::OnAboutBack() {
  if (_titleView) _titleView->Show();
  if (_aboutView) _aboutView->Hide();
}

void TitleScene::OnOptionBack() {
  if (_titleView) _titleView->Show();
  if (_optionView) _optionView->Hide();
}

void TitleScene::AboutListener::OnButtonClickBack() { owner->OnAboutBack(); }
void TitleScene::AboutListener::OnButtonClickLink() { OpenMakerPage(LINK_PAGE); }
void TitleScene::AboutListener::OnButtonClickPolicy() { OpenMakerPage(POLICY_PAGE); }
void TitleScene::OptionListener::OnButtonClickBack() { owner->OnOptionBack(); }
void TitleScene::ReplaysListener::OnButtonClickBack() { owner->OnReplaysBack(); }
void TitleScene::ReplaysListener::OnButtonClickWatchLast() {
  if (const ReplayLibrary* library = ReplayLibrary::Instance()) owner->StartRecordedRun(RunKind::Watch, library->Last());
}
void TitleScene::ReplaysListener::OnButtonClickWatchBest() {
  if (const ReplayLibrary* library = ReplayLibrary::Instance()) owner->StartRecordedRun(RunKind::Watch, library->Best());
}
void TitleScene::ReplaysListener::OnButtonClickRaceBest() {
  if (const ReplayLibrary* library = ReplayLibrary::Instance()) owner->StartRecordedRun(RunKind::Race, library->Best());
}
void TitleScene::RankingListener::OnButtonClickBack() { owner->OnRankingBack(); }
void TitleScene::RankingListener::OnButtonClickName() { owner->OnRankingName(); }
void TitleScene::RankingListener::OnButtonClickWatch(const std::string& runPath) { owner->PlayRankedRun(runPath, RunKind::Watch); }
void TitleScene::RankingListener::OnButtonClickRace(const std::string& runPath) { owner->PlayRankedRun(runPath, RunKind::Race); }

void TitleScene::PlayRankedRun(const std::string& runPath, RunKind kind) {
  if (_fetchingRun) return;
  _fetchingRun = true;
  if (_rankingView) _rankingView->ShowProblem("Fetching the run...");
  // The callback holds a bare this, so the weak pointer must be tested before any member is
  // touched. The scene keeps the only strong reference, which makes it expire together with the
  // scene.
  sdk::leaderboard::OnlineLeaderboard::FetchRun(runPath, [this, kind, alive = std::weak_ptr<int>(_alive)](const sdk::leaderboard::RunDownload& run) {
    if (!alive.lock()) return;
    // Cleared before the result is examined, so after a failed download or an unreadable replay
    // the player can try again.
    _fetchingRun = false;
    if (!run.ok) {
      if (_rankingView) _rankingView->ShowProblem(run.problem);
      return;
    }
    // A completed download may still hold a replay that can't be read; the reader's message is
    // then shown and the scene stays.
    ReplayReadResult read = ReplayFormat::Read(run.replay);
    if (!read.Ok()) {
      if (_rankingView) _rankingView->ShowProblem("This run cannot be played here: " + read.message);
      return;
    }
    if (ReplayLibrary* library = ReplayLibrary::Instance()) {
      RunRequest request;
      request.kind = kind;
      request.record = std::make_shared<const ReplayRecord>(std::move(read.record));
      library->RequestRun(std::move(request));
    }
    JumpScene(GAME_SCENE_NAME);
  });
}
void TitleScene::NameListener::OnNameChosen(const std::string& name) { owner->OnNameChosen(name); }

void TitleScene::OnlineBoards::Fetch(sdk::leaderboard::BoardKind kind, std::function<void(const sdk::leaderboard::BoardView&)> done) {
  sdk::leaderboard::OnlineLeaderboard::FetchBoard(kind, std::move(done));
}

}  // namespace snowlark
