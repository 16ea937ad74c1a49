// The online leaderboard (snowlark-server): the game submits its best runs' replays, and reads
// the boards back. Nothing here waits: a submission is queued in the data folder at once and
// sent when the server can be reached (once, even across restarts), and a board comes back
// through a callback a few frames later. Update runs it, once a frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class HttpClient;
}

namespace sdk::leaderboard {

enum class BoardKind { All, Week, Day };

struct OnlineSettings {
  bool enabled = false;    // false: there is no server, and the ranking says so
  std::string serverUrl;   // "http://host:port", or "" for the page's own origin
  std::string dataPath;    // where the queue and the player's id are kept
  engine::HttpClient* http = nullptr;
  std::function<double()> now;  // seconds, for waiting between attempts
};

struct BoardEntry {
  int64_t rank = 0;
  std::string name;
  int32_t score = 0;  // tenths of a metre
  std::string date;
  std::string runPath;  // the server's path of the run's replay
  bool mine = false;
};

struct BoardView {
  bool online = false;
  std::string problem;  // why there is no board, for the player
  std::vector<BoardEntry> top;
  BoardEntry mine;      // rank 0 when the player has no row
};

struct RunDownload {
  bool ok = false;
  std::string problem;
  std::string replay;  // the replay's bytes
  std::string name;
  int32_t score = 0;
};

class OnlineLeaderboard {
 public:
  static void Configure(const OnlineSettings& settings);
  static bool Enabled();

  // Queues a run to submit (kept in the data folder until the server has it).
  static void SubmitRun(int32_t score, const std::string& replay);
  static void FetchBoard(BoardKind kind, std::function<void(const BoardView&)> done);
  static void FetchRun(const std::string& runPath, std::function<void(const RunDownload&)> done);
  static void Update();

  static std::string PlayerName();
  static bool NameChosen();
  static void ChooseName(const std::string& name);
  // A new name like "Lark 4821".
  static std::string SuggestName();
  static int Queued();
};

}  // namespace sdk::leaderboard
