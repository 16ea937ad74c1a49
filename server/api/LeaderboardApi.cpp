/*
 * Answers the leaderboard's HTTP requests by joining the store, the play-back queue and the rate
 * limiters. A submission passes from checks on its form, through two look-ups in the store, to a
 * play-back on the queue, and only an accepted verdict is stored and ranked. Reads of boards and
 * runs go straight to the store. Submissions and reads each spend a token from their own limiter
 * before anything else is done, and the health check spends none. A refused request is answered at
 * once and its handler returns.
 */
#include "server/api/LeaderboardApi.h"

#include <httplib.h>

#include <cstdio>
#include <regex>

#include "engine/app/Crypto.h"
#include "engine/app/MemoryStats.h"
#include "engine/app/Base64Url.h"
#include "server/api/JsonReply.h"
#include "server/api/PlayerName.h"

namespace server {

namespace {

using nlohmann::json;

// A player's public id and their secret key: letters, digits, '-' and '_' (what a base64url
// encoder writes); the key is long enough that guessing it is hopeless.
bool IsPlayerId(const std::string& text) {
  // The pattern is static because compiling a regex is slow next to matching it; it is built on
  // the first call and shared by later ones.
  static const std::regex pattern("[A-Za-z0-9_-]{8,64}");
  return std::regex_match(text, pattern);
}
bool IsPlayerKey(const std::string& text) {
  static const std::regex pattern("[A-Za-z0-9_-]{22,128}");
  return std::regex_match(text, pattern);
}

// Null covers both a missing field and one that is not a string. The pointer leads into `body`, so
// it is good only while that JSON value lives unchanged.
const std::string* StringField(const json& body, const char* name) {
  auto it = body.find(name);
  if (it == body.end() || !it->is_string()) return nullptr;
  return it->get_ptr<const std::string*>();
}

json RowJson(const BoardRow& row) {
  return json{{"rank", row.rank},   {"player", row.playerId},           {"name", row.name},
              {"score", row.score}, {"date", UtcTimestamp(row.achievedAtMs)}, {"run", "/api/runs/" + std::to_string(row.runId)}};
}

}  // namespace

LeaderboardApi::LeaderboardApi(Store& store, VerificationQueue& verifications, RateLimiter& submissions, RateLimiter& reads,
                               std::function<int64_t()> clockMs, ApiSettings settings)
    : _store(store),
      _verifications(verifications),
      _submissions(submissions),
      _reads(reads),
      _clockMs(std::move(clockMs)),
      _settings(settings) {}

// Routes are tried in the order they are added, so the general /api pattern comes last: ahead of
// the others it would answer their GET requests with 404. It also keeps an unknown /api path from
// reaching a catch-all route added later.
void LeaderboardApi::Register(httplib::Server& http) {
  http.Post("/api/runs", [this](const httplib::Request& q, httplib::Response& r) { SubmitRun(q, r); });
  http.Get("/api/boards/([^/]*)", [this](const httplib::Request& q, httplib::Response& r) { GetBoard(q, r); });
  http.Get("/api/runs/([^/]*)", [this](const httplib::Request& q, httplib::Response& r) { GetRun(q, r); });
  http.Get("/healthz", [this](const httplib::Request& q, httplib::Response& r) { Health(q, r); });
  http.Get("/api(/.*)?", [](const httplib::Request&, httplib::Response& r) { WriteError(r, 404, "no such request"); });
}

// The name under which a client's tokens are counted. The header is read only when the settings
// say a proxy sets it, since a client can write anything there itself.
std::string LeaderboardApi::ClientOf(const httplib::Request& request) const {
  if (_settings.trustForwardedFor && request.has_header("X-Forwarded-For")) {
    // The proxy appends the address it saw: the last entry is the one it vouches for.
    const std::string forwarded = request.get_header_value("X-Forwarded-For");
    // For "a, b " the text after the last comma is " b ", trimmed to "b". A blank last entry falls
    // through to the connection's own address.
    const auto comma = forwarded.rfind(',');
    std::string last = comma == std::string::npos ? forwarded : forwarded.substr(comma + 1);
    const auto begin = last.find_first_not_of(' ');
    if (begin != std::string::npos) return last.substr(begin, last.find_last_not_of(' ') - begin + 1);
  }
  return request.remote_addr;
}

// On false the 429 answer is already written, so the caller must return without touching the
// response. The wait goes out twice, in Retry-After for programs and in the message for people.
bool LeaderboardApi::Admit(RateLimiter& limiter, const httplib::Request& request, httplib::Response& response) {
  int retryAfter = 1;
  if (limiter.Allow(ClientOf(request), _clockMs(), &retryAfter)) return true;
  response.set_header("Retry-After", std::to_string(retryAfter));
  WriteError(response, 429, "too many requests: try again in " + std::to_string(retryAfter) + " s");
  return false;
}

void LeaderboardApi::SubmitRun(const httplib::Request& request, httplib::Response& response) {
  // The token is spent before the body is parsed, so malformed submissions count against the limit
  // too.
  if (!Admit(_submissions, request, response)) return;
  // With exceptions turned off, bad JSON gives a discarded value, which the next line tests for.
  const json body = json::parse(request.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) return WriteError(response, 400, "the body is not a JSON object");
  const std::string* playerId = StringField(body, "playerId");
  const std::string* playerKey = StringField(body, "playerKey");
  const std::string* name = StringField(body, "name");
  const std::string* replayText = StringField(body, "replay");
  if (!playerId || !IsPlayerId(*playerId))
    return WriteError(response, 400, "playerId is 8 to 64 letters, digits, - or _");
  if (!playerKey || !IsPlayerKey(*playerKey))
    return WriteError(response, 400, "playerKey is 22 to 128 letters, digits, - or _");
  if (!name) return WriteError(response, 400, "name is missing");
  const NameCheck checkedName = CheckPlayerName(*name);
  if (!checkedName.Accepted()) return WriteError(response, 400, checkedName.error);
  if (!replayText) return WriteError(response, 400, "replay is missing");
  std::optional<std::string> replay = engine::crypto::Base64UrlDecode(*replayText);
  if (!replay) return WriteError(response, 400, "replay is not base64url without padding");
  // The limit counts decoded bytes: 2048 of them arrive as 2731 base64url characters. An empty
  // replay gets the same 413 as one too long.
  if (replay->empty() || replay->size() > _settings.maxReplayBytes)
    return WriteError(response, 413, "a replay has 1 to " + std::to_string(_settings.maxReplayBytes) + " bytes");

  // The record carries the key only as its hash. The replay's hash is taken over the decoded bytes
  // and is what duplicates are recognised by here.
  VerifiedRunRecord record;
  record.replayHash = engine::crypto::Sha256(*replay);
  record.playerKeyHash = engine::crypto::Sha256(*playerKey);
  record.playerId = *playerId;
  record.name = checkedName.name;
  // Cheap refusals first: neither costs a play-back.
  if (_store.HasReplay(record.replayHash)) return WriteError(response, 409, "this run has been submitted already");
  if (!_store.KeyMatches(record.playerId, record.playerKeyHash))
    return WriteError(response, 403, "this player id belongs to another player's key");

  // No future means the queue did not take the run. The replay is handed over as an lvalue because
  // its bytes are needed again for the record once the verdict is in.
  std::optional<std::future<Verdict>> pending = _verifications.Submit(*replay);
  if (!pending) {
    response.set_header("Retry-After", "1");
    return WriteError(response, 503, "the server is busy verifying other runs: try again in a second");
  }
  // The wait holds this request's thread, so it is bounded by verifyWait. Nothing is stored when
  // it runs out, even if the play-back would have been accepted.
  if (pending->wait_for(_settings.verifyWait) != std::future_status::ready)
    return WriteError(response, 503, "the run could not be verified in time: try again later");
  const Verdict verdict = pending->get();
  if (!verdict.accepted) return WriteError(response, 422, verdict.reason);

  // Score, frames, seed and rules version come from the verdict, not from the request: a client
  // has no field in which to claim them.
  record.replay = std::move(*replay);
  record.score = verdict.score;
  record.frames = verdict.frames;
  record.seed = verdict.seed;
  record.rulesVersion = verdict.rulesVersion;
  // This is the time after the play-back, so time spent in the queue counts towards the submission
  // date.
  record.submittedAtMs = _clockMs();
  // The store decides again on duplicates and keys, because another request may have stored the
  // same run or claimed the id while this one was being played back.
  const SubmitResult stored = _store.Submit(record);
  if (stored.outcome == SubmitOutcome::Duplicate) return WriteError(response, 409, "this run has been submitted already");
  if (stored.outcome == SubmitOutcome::WrongKey) return WriteError(response, 403, "this player id belongs to another player's key");
  json ranks = json::object();
  json improved = json::object();
  // `ranks` and `improved` are read by position, so the store must fill them in the order of
  // ALL_BOARDS.
  for (std::size_t b = 0; b < ALL_BOARDS.size(); ++b) {
    ranks[std::string(BoardName(ALL_BOARDS[b]))] = stored.ranks[b];
    improved[std::string(BoardName(ALL_BOARDS[b]))] = stored.improved[b];
  }
  WriteJson(response, 201,
            json{{"run", stored.runId}, {"score", verdict.score}, {"frames", verdict.frames}, {"newBest", stored.newBest},
                 {"ranks", ranks}, {"improved", improved}, {"watch", "/api/runs/" + std::to_string(stored.runId)}});
}

void LeaderboardApi::GetBoard(const httplib::Request& request, httplib::Response& response) {
  if (!Admit(_reads, request, response)) return;
  const std::optional<Board> board = BoardFromName(request.matches[1].str());
  if (!board) return WriteError(response, 404, "boards are all, week and day");
  int limit = 10;
  if (request.has_param("limit")) {
    const std::string text = request.get_param_value("limit");
    static const std::regex digits("[0-9]{1,4}");
    // At most four digits reach stoi, so it cannot throw. "0" and "0000" match the pattern and are
    // refused by the range check.
    if (!std::regex_match(text, digits) || std::stoi(text) < 1 || std::stoi(text) > _settings.maxBoardRows)
      return WriteError(response, 400, "limit is 1 to " + std::to_string(_settings.maxBoardRows));
    limit = std::stoi(text);
  }
  // Empty stands for "not asked for": an empty `around` parameter fails IsPlayerId and never gets
  // past the check.
  std::string around;
  if (request.has_param("around")) {
    around = request.get_param_value("around");
    if (!IsPlayerId(around)) return WriteError(response, 400, "around is a player id: 8 to 64 letters, digits, - or _");
  }
  // The clock is read once, so the top rows, the label and the rows around a player belong to the
  // same period even if a day ends meanwhile.
  const BoardPeriod period = PeriodAt(*board, _clockMs());
  json top = json::array();
  for (const BoardRow& row : _store.Top(period, limit)) top.push_back(RowJson(row));
  json reply{{"board", std::string(BoardName(*board))}, {"period", PeriodLabel(period)}, {"top", top}};
  if (!around.empty()) {
    json window = json::array();
    for (const BoardRow& row : _store.Around(period, around, _settings.aroundEach)) window.push_back(RowJson(row));
    reply["around"] = window;
  }
  WriteJson(response, 200, reply);
}

void LeaderboardApi::GetRun(const httplib::Request& request, httplib::Response& response) {
  if (!Admit(_reads, request, response)) return;
  // Up to 18 digits stay below the largest 64-bit integer, about 9.2e18, so stoll cannot overflow.
  // Zero and leading zeros are refused as unknown runs.
  static const std::regex digits("[1-9][0-9]{0,17}");
  const std::string text = request.matches[1].str();
  if (!std::regex_match(text, digits)) return WriteError(response, 404, "no such run");
  const std::optional<StoredRun> run = _store.Run(std::stoll(text));
  if (!run) return WriteError(response, 404, "no such run");
  // The seed is sent as text because a reader that keeps JSON numbers as doubles would round
  // integers above 2^53.
  WriteJson(response, 200,
            json{{"run", run->id}, {"player", run->playerId}, {"name", run->name}, {"score", run->score}, {"frames", run->frames},
                 {"rules", run->rulesVersion}, {"seed", std::to_string(run->seed)}, {"date", UtcTimestamp(run->submittedAtMs)},
                 {"replay", engine::crypto::Base64UrlEncode(run->replay)}});
}

// The database is asked first, and its StoreError becomes a 503, so "ok" is sent only after Ping
// has returned.
void LeaderboardApi::Health(const httplib::Request&, httplib::Response& response) {
  try {
    _store.Ping();
  } catch (const StoreError&) {
    return WriteError(response, 503, "the database does not answer");
  }
  WriteJson(response, 200,
            json{{"status", "ok"}, {"verifiers", _verifications.Workers()}, {"waiting", _verifications.Waiting()},
                 {"capacity", _verifications.Capacity()}, {"heap_bytes", engine::memory::BytesInUse()}});
}

}  // namespace server
