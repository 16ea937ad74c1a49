/*
 * Forwards the game's static calls to one shared client, which exists only after Configure. Until
 * then submissions and names are dropped, reads report a problem at once, and the getters return
 * empty values. Update must be called regularly, since the client sends its queued runs from
 * there.
 */
#include "sdk/leaderboard/OnlineLeaderboard.h"

#include <memory>

#include "sdk/leaderboard/online/OnlineClient.h"

namespace sdk::leaderboard {

namespace {
// Returned by reference so that Configure can replace the client in place.
std::unique_ptr<online::OnlineClient>& Client() {
  static std::unique_ptr<online::OnlineClient> client;
  return client;
}
}  // namespace

// The new client loads its stored state before the old one is destroyed; an answer to a submission
// of the old one is then ignored.
void OnlineLeaderboard::Configure(const OnlineSettings& settings) { Client() = std::make_unique<online::OnlineClient>(settings); }
bool OnlineLeaderboard::Enabled() { return Client() && Client()->Enabled(); }

void OnlineLeaderboard::SubmitRun(int32_t score, const std::string& replay) {
  if (Client()) Client()->SubmitRun(score, replay);
}

void OnlineLeaderboard::FetchBoard(BoardKind kind, std::function<void(const BoardView&)> done) {
  if (Client()) {
    Client()->FetchBoard(kind, std::move(done));
    return;
  }
  BoardView view;
  view.problem = "No leaderboard server is set";
  // Called before this returns, so a caller must have its state ready before asking.
  done(view);
}

void OnlineLeaderboard::FetchRun(const std::string& runPath, std::function<void(const RunDownload&)> done) {
  if (Client()) {
    Client()->FetchRun(runPath, std::move(done));
    return;
  }
  RunDownload download;
  download.problem = "No leaderboard server is set";
  done(download);
}

void OnlineLeaderboard::Update() {
  if (Client()) Client()->Update();
}

std::string OnlineLeaderboard::PlayerName() { return Client() ? Client()->Identity().name : ""; }
bool OnlineLeaderboard::NameChosen() { return Client() && Client()->Identity().nameChosen; }
void OnlineLeaderboard::ChooseName(const std::string& name) {
  if (Client()) Client()->ChooseName(name);
}
std::string OnlineLeaderboard::SuggestName() { return online::PlayerIdentity::SuggestName(); }
// Counts the run being sent too, as it leaves the queue only on a final answer.
int OnlineLeaderboard::Queued() { return Client() ? Client()->Queued() : 0; }

}  // namespace sdk::leaderboard
