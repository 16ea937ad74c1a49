/*
 * Sends queued runs to the leaderboard server one at a time and reads boards and single runs back
 * as JSON. SubmitRun only queues; Update polls the HTTP client and, when no send is under way and
 * the wait is over, posts the front run. That run stays at the front until Answered sees a final
 * answer, otherwise the time of the next attempt moves out. Reads bypass the queue and its
 * waiting, and report through their callback.
 */
#include "sdk/leaderboard/online/OnlineClient.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/app/Base64Url.h"
#include "engine/app/HttpClient.h"

namespace sdk::leaderboard::online {

namespace {

using nlohmann::json;

const char* BoardPath(BoardKind kind) {
  switch (kind) {
    case BoardKind::All: return "all";
    case BoardKind::Week: return "week";
    case BoardKind::Day: return "day";
  }
  // Reached only by a value outside the enum, which reads the all-time board.
  return "all";
}

// What a player is told when no board came back.
std::string ProblemOf(const engine::HttpResponse& response) {
  // Checked before the status codes, which mean something only once a server has answered. A 200
  // whose body cannot be used ends at the last message.
  if (!response.Answered()) return "Offline: the leaderboard cannot be reached";
  if (response.status == 429 || response.status == 503) return "The leaderboard is busy: try again soon";
  return "The leaderboard did not answer as expected";
}

// A field absent from the row takes its default, so a sparse row still gives an entry. `me` is the
// player's id, against which the row's own is compared.
BoardEntry EntryOf(const json& row, const std::string& me) {
  BoardEntry entry;
  entry.rank = row.value("rank", int64_t{0});
  entry.name = row.value("name", "");
  entry.score = row.value("score", 0);
  entry.date = row.value("date", "");
  entry.runPath = row.value("run", "");
  entry.mine = row.value("player", "") == me;
  return entry;
}

}  // namespace

OnlineClient::OnlineClient(OnlineSettings settings) : _settings(std::move(settings)) {
  // `settings` has been moved from by now, so the path must be read from the member.
  _identity = PlayerIdentity::LoadOrCreate(_settings.dataPath);
  _queue.Load(_settings.dataPath);
}

std::string OnlineClient::Url(const std::string& path) const { return _settings.serverUrl + path; }

// The name is read when a run is sent, not when it is queued, so runs already waiting go out under
// the new name.
void OnlineClient::ChooseName(const std::string& name) {
  _identity.name = name;
  _identity.nameChosen = true;
  _identity.Save(_settings.dataPath);
}

void OnlineClient::SubmitRun(int32_t score, const std::string& replay) {
  // The id the run is sent under must be the one the next start finds.
  if (!_identity.saved) _identity.Save(_settings.dataPath);
  _queue.Push({score, replay});
  // Clearing both ends any wait left by an earlier failure and starts the delays over. A send
  // already under way is unaffected, since Update checks `_sending` first.
  _nextAttempt = 0;  // a new run is worth an attempt now
  _retryDelay = 0;
}

// With the next attempt at 130 and the clock at 127.5 this gives 2.5; once the time has passed, or
// without a clock, it gives 0.
double OnlineClient::SecondsUntilRetry() const {
  if (!_settings.now || _queue.Size() == 0) return 0;
  return std::max(0.0, _nextAttempt - _settings.now());
}

void OnlineClient::Update() {
  if (!_settings.http) return;
  // Polled even when submitting is disabled or nothing is queued, since board and run reads share
  // this client. Coming first, it lets an answer delivered here free the queue for the next run in
  // the same call.
  _settings.http->Poll();
  if (!_settings.enabled || _sending || _queue.Size() == 0) return;
  if (_settings.now && _settings.now() < _nextAttempt) return;
  SendFront();
}

void OnlineClient::SendFront() {
  const QueuedRun* run = _queue.Front();
  if (!run) return;
  engine::HttpRequest request;
  request.method = "POST";
  request.url = Url("/api/runs");
  // The score is not part of the request; only the replay goes, encoded as text so its bytes fit
  // in a JSON string.
  request.body = json{{"playerId", _identity.playerId}, {"playerKey", _identity.key}, {"name", _identity.name}, {"replay", engine::crypto::Base64UrlEncode(run->replay)}}.dump();
  // Set before Send, so that an answer delivered from inside that call would still leave the flag
  // cleared.
  _sending = true;
  _settings.http->Send(std::move(request), [this, alive = std::weak_ptr<int>(_alive)](const engine::HttpResponse& response) {
    if (alive.lock()) Answered(response);
  });
}

void OnlineClient::Answered(const engine::HttpResponse& response) {
  _sending = false;
  _lastOutcome = {};
  _lastOutcome.status = response.status;
  // Parsing without exceptions turns an empty or non-JSON body into a value that is no object, so
  // the checks below skip it and the status alone decides.
  const json body = json::parse(response.body, nullptr, false);
  if (body.is_object() && body.contains("error") && body["error"].is_string()) _lastOutcome.message = body["error"];
  const bool stored = response.status == 201;
  const bool alreadyThere = response.status == 409;  // sent before, its answer lost: it is there
  // A refusal of the run itself will not change on a second try.
  const bool refusedForGood = response.status == 400 || response.status == 403 || response.status == 413 || response.status == 422;
  if (stored && body.is_object() && body.contains("ranks")) _lastOutcome.allTimeRank = body["ranks"].value("all", int64_t{0});
  // These answers are final, so the run leaves the queue and the next one may go at the next
  // Update. Any other status keeps it at the front.
  if (stored || alreadyThere || refusedForGood) {
    _queue.PopFront();
    _retryDelay = 0;
    _nextAttempt = 0;
    return;
  }
  // Offline, busy, or the server failed: the run waits, longer each time, or as long as asked.
  _retryDelay = _retryDelay == 0 ? FIRST_RETRY_SECONDS : std::min(LAST_RETRY_SECONDS, _retryDelay * 2);
  // Without a server hint the waits run 5, 10, 20, 40, 80, 160, then 300 seconds. A hint replaces
  // the wait for this attempt, up to 300, but the delay has still doubled for the next failure.
  const double wait = response.retryAfterSeconds > 0 ? std::min<double>(LAST_RETRY_SECONDS, response.retryAfterSeconds) : _retryDelay;
  _nextAttempt = (_settings.now ? _settings.now() : 0) + wait;
}

// Without a server `done` runs before this returns. The answer's callback captures the id and
// `done` but not the client, so it does not depend on the client still existing.
void OnlineClient::FetchBoard(BoardKind kind, std::function<void(const BoardView&)> done) {
  if (!_settings.enabled || !_settings.http) {
    BoardView view;
    view.problem = "No leaderboard server is set";
    done(view);
    return;
  }
  engine::HttpRequest request;
  request.url = Url(std::string("/api/boards/") + BoardPath(kind) + "?limit=10&around=" + _identity.playerId);
  const std::string me = _identity.playerId;
  _settings.http->Send(std::move(request), [done = std::move(done), me](const engine::HttpResponse& response) {
    BoardView view;
    // Any status but 200 gives a null value, which fails the object check and is reported as a
    // problem.
    const json body = response.status == 200 ? json::parse(response.body, nullptr, false) : json();
    if (!body.is_object() || !body.contains("top") || !body["top"].is_array()) {
      view.problem = ProblemOf(response);
      done(view);
      return;
    }
    view.online = true;
    for (const json& row : body["top"])
      if (row.is_object()) view.top.push_back(EntryOf(row, me));
    // The player's own row is taken from the list around them, not from the top; when it is absent
    // `mine` keeps rank 0.
    if (body.contains("around") && body["around"].is_array())
      for (const json& row : body["around"])
        if (row.is_object() && row.value("player", "") == me) view.mine = EntryOf(row, me);
    done(view);
  });
}

void OnlineClient::FetchRun(const std::string& runPath, std::function<void(const RunDownload&)> done) {
  // A path outside the runs endpoint is turned down here, without a request.
  if (!_settings.enabled || !_settings.http || !runPath.starts_with("/api/runs/")) {
    RunDownload download;
    download.problem = "No leaderboard server is set";
    done(download);
    return;
  }
  engine::HttpRequest request;
  request.url = Url(runPath);
  _settings.http->Send(std::move(request), [done = std::move(done)](const engine::HttpResponse& response) {
    RunDownload download;
    const json body = response.status == 200 ? json::parse(response.body, nullptr, false) : json();
    std::optional<std::string> replay;
    if (body.is_object() && body.contains("replay") && body["replay"].is_string()) replay = engine::crypto::Base64UrlDecode(body["replay"].get<std::string>());
    // Still unset when the status was not 200 or the body held no replay string; name and score
    // are then left at their defaults.
    if (!replay) {
      download.problem = ProblemOf(response);
    } else {
      download.ok = true;
      download.replay = std::move(*replay);
      download.name = body.value("name", "");
      download.score = body.value("score", 0);
    }
    done(download);
  });
}

}  // namespace sdk::leaderboard::online
