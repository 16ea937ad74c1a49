// The store over both databases: one row per player per board, ranks and ties, refusals that
// change nothing, rollover of the week and day boards, migrations, and many writers at once.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <fstream>
#include <random>
#include <thread>

#include "engine/app/Crypto.h"
#include "server/storage/OpenStore.h"
#include "server/storage/Store.h"
#include "support/StoreBackends.h"

namespace {

using server::Board;
using server::BoardPeriod;
using server::PeriodAt;
using server::SubmitOutcome;
using testsupport::Backend;
using testsupport::TestDatabase;

// Calls the store directly, without HTTP: a test builds records, submits them, then reads them
// back through boards, windows around a player, single runs and an audit. The clock is db->nowMs,
// which stamps the records and picks the periods asked for, so tests move time by setting it. The
// StoreTest cases run once for each database, while the two opening tests at the end use SQLite
// files alone.
constexpr int64_t DAY_MS = 86'400'000;

class StoreTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    db = std::make_unique<TestDatabase>(GetParam());
    if (!db->Unavailable().empty()) GTEST_SKIP() << db->Unavailable();
    store = db->Open();
  }

  // A run whose replay bytes are unique to `tag`.
  server::VerifiedRunRecord Run(const std::string& player, int32_t score, const std::string& tag) {
    server::VerifiedRunRecord run;
    // The length 7 keeps the NUL in the prefix. A store that handled replays as C strings would
    // cut them all to "replay" and lose the tag.
    run.replay = std::string("replay\0", 7) + tag;
    run.replayHash = engine::crypto::Sha256(run.replay);
    run.playerId = player;
    // The key follows from the player id alone, so a player's runs agree on it, and a test must
    // overwrite it to pose as someone else.
    run.playerKeyHash = engine::crypto::Sha256("key of " + player);
    run.name = "Name " + player;
    run.score = score;
    run.frames = score * 2;
    // Its top bit is set, so it is too large for a signed 64-bit integer, the widest that either
    // database's integer columns hold; it must still come back unchanged.
    run.seed = 0xFEDCBA9876543210ull;
    run.rulesVersion = 3;
    // Read when the record is built, so nowMs has to be set before Run is called.
    run.submittedAtMs = db->nowMs;
    return run;
  }

  BoardPeriod Now(Board board) const { return PeriodAt(board, db->nowMs); }

  std::unique_ptr<TestDatabase> db;
  // Declared after db, so the store is closed before its database goes.
  std::unique_ptr<server::Store> store;
};

TEST_P(StoreTest, KeepsOneRowPerPlayerHoldingTheirBestRun) {
  const auto first = store->Submit(Run("player-a", 500, "1"));
  const auto better = store->Submit(Run("player-a", 800, "2"));
  const auto worse = store->Submit(Run("player-a", 600, "3"));
  EXPECT_TRUE(first.newBest);
  EXPECT_TRUE(better.newBest);
  EXPECT_FALSE(worse.newBest);
  // A weaker run is stored as a run but moves no board.
  EXPECT_EQ(worse.improved, (std::array<bool, 3>{false, false, false}));
  for (Board board : server::ALL_BOARDS) {
    const auto top = store->Top(Now(board), 10);
    ASSERT_EQ(top.size(), 1u) << server::BoardName(board);
    EXPECT_EQ(top[0].score, 800);
    EXPECT_EQ(top[0].runId, better.runId);
    EXPECT_EQ(top[0].rank, 1);
  }
  const auto audit = store->Audit();
  EXPECT_EQ(audit.runs, 3);
  // One player on three boards makes three rows. That this equals the three runs is chance: a
  // fourth run would raise only the run count.
  EXPECT_EQ(audit.rows, 3);
  EXPECT_TRUE(audit.Sound());
}

TEST_P(StoreTest, RanksByScoreThenByWhoGotThereFirst) {
  store->Submit(Run("player-a", 100, "a"));
  store->Submit(Run("player-b", 200, "b"));
  const auto c = store->Submit(Run("player-c", 100, "c"));  // ties with a, later
  // Equal scores do not share a rank: c has the same 100 as a but came later, so it is third, not
  // second.
  EXPECT_EQ(c.ranks, (std::array<int64_t, 3>{3, 3, 3}));
  const auto top = store->Top(Now(Board::All), 10);
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[0].playerId, "player-b");
  EXPECT_EQ(top[1].playerId, "player-a");
  EXPECT_EQ(top[2].playerId, "player-c");
  // The same order seen from around a player.
  const auto around = store->Around(Now(Board::All), "player-a", 1);
  ASSERT_EQ(around.size(), 3u);
  EXPECT_EQ(around[0].playerId, "player-b");
  EXPECT_EQ(around[0].rank, 1);
  EXPECT_EQ(around[1].playerId, "player-a");
  EXPECT_EQ(around[1].rank, 2);
  EXPECT_EQ(around[2].playerId, "player-c");
  EXPECT_EQ(around[2].rank, 3);
  EXPECT_TRUE(store->Around(Now(Board::All), "player-z", 1).empty());
  EXPECT_EQ(store->Top(Now(Board::All), 2).size(), 2u);
}

TEST_P(StoreTest, AWindowAroundAPlayerStopsAtTheEndsOfTheBoard) {
  // Scores fall by 10 from 1000, so player-(100 + i) has rank i + 1. Player-110 is 11th, and a
  // window of 3 on each side covers ranks 8 to 14, that is player-107 to player-113.
  for (int i = 0; i < 20; ++i) store->Submit(Run("player-" + std::to_string(100 + i), 1000 - i * 10, std::to_string(i)));
  const auto middle = store->Around(Now(Board::Week), "player-110", 3);
  ASSERT_EQ(middle.size(), 7u);
  for (std::size_t i = 0; i < middle.size(); ++i) {
    EXPECT_EQ(middle[i].rank, 8 + static_cast<int64_t>(i));
    EXPECT_EQ(middle[i].playerId, "player-" + std::to_string(107 + i));
  }
  EXPECT_EQ(store->Around(Now(Board::Week), "player-100", 3).size(), 4u);  // first: nobody above
  EXPECT_EQ(store->Around(Now(Board::Week), "player-119", 3).size(), 4u);  // last: nobody below
}

TEST_P(StoreTest, ADuplicateReplayOrAnotherPlayersKeyChangesNothing) {
  const auto stored = store->Submit(Run("player-a", 300, "same"));
  ASSERT_EQ(stored.outcome, SubmitOutcome::Stored);
  auto again = Run("player-b", 300, "same");  // the same bytes, by someone else
  EXPECT_EQ(store->Submit(again).outcome, SubmitOutcome::Duplicate);
  EXPECT_TRUE(store->HasReplay(again.replayHash));

  auto impostor = Run("player-a", 900, "other");
  // The replay is new and the score higher than the stored one, so the key is the only ground for
  // refusal.
  impostor.playerKeyHash = engine::crypto::Sha256("someone else's key");
  impostor.name = "Impostor";
  EXPECT_FALSE(store->KeyMatches("player-a", impostor.playerKeyHash));
  // Submit must refuse a wrong key by itself, whether or not the caller asked KeyMatches first.
  EXPECT_EQ(store->Submit(impostor).outcome, SubmitOutcome::WrongKey);
  // A refused run leaves no trace of its replay, so the same bytes are not taken for a duplicate
  // later.
  EXPECT_FALSE(store->HasReplay(impostor.replayHash));

  const auto top = store->Top(Now(Board::All), 10);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].name, "Name player-a");
  EXPECT_EQ(top[0].score, 300);
  EXPECT_EQ(store->Audit().runs, 1);
  EXPECT_TRUE(store->KeyMatches("player-new", impostor.playerKeyHash));  // unknown ids are free
}

TEST_P(StoreTest, TheLatestNameIsShownForAPlayer) {
  store->Submit(Run("player-a", 300, "1"));
  // The score is lower, so the best run stays and only the name changes: the name shown follows
  // the player's latest run, not the best one.
  auto renamed = Run("player-a", 200, "2");
  renamed.name = "Lark 4821";
  store->Submit(renamed);
  EXPECT_EQ(store->Top(Now(Board::All), 1).at(0).name, "Lark 4821");
}

TEST_P(StoreTest, WeekAndDayBoardsRollOverAtMidnightUtc) {
  // Sunday 2026-12-27 23:59:59.999 UTC, then Monday 00:00:00.000.
  const int64_t sundayLast = 1'798'415'999'999;
  db->nowMs = sundayLast;
  ASSERT_EQ(server::PeriodLabel(Now(Board::Week)), "2026-12-21");
  store->Submit(Run("player-a", 700, "sunday"));
  // One millisecond later both the day and the week are new.
  db->nowMs = sundayLast + 1;
  ASSERT_EQ(server::PeriodLabel(Now(Board::Week)), "2026-12-28");
  const auto monday = store->Submit(Run("player-a", 400, "monday"));
  // The flags are in the order all, week, day. Sunday's 700 still leads the all-time board, while
  // 400 is the first score of the new week and day.
  EXPECT_EQ(monday.improved, (std::array<bool, 3>{false, true, true}));
  EXPECT_EQ(store->Top(Now(Board::All), 10).at(0).score, 700);
  EXPECT_EQ(store->Top(Now(Board::Week), 10).at(0).score, 400);
  EXPECT_EQ(store->Top(Now(Board::Day), 10).at(0).score, 400);
  // Rollover removes nothing: last week's board can still be read by asking for a moment within
  // it.
  EXPECT_EQ(store->Top(PeriodAt(Board::Week, sundayLast), 10).at(0).score, 700);
  db->nowMs = sundayLast + 1 + DAY_MS;  // Tuesday: a new day, the same week
  EXPECT_TRUE(store->Top(Now(Board::Day), 10).empty());
  EXPECT_EQ(store->Top(Now(Board::Week), 10).size(), 1u);
  EXPECT_TRUE(store->Audit().Sound());
}

TEST_P(StoreTest, AStoredRunGivesBackItsBytesAndFigures) {
  // Starts with a NUL and goes on with bytes that are not UTF-8, so handling the replay as text
  // would cut or spoil it.
  auto run = Run("player-a", 1234, std::string("\x00\xff\x80 bytes", 9));
  const auto stored = store->Submit(run);
  const auto back = store->Run(stored.runId);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->replay, run.replay);
  EXPECT_EQ(back->score, 1234);
  EXPECT_EQ(back->frames, 2468);
  EXPECT_EQ(back->seed, 0xFEDCBA9876543210ull);
  EXPECT_EQ(back->rulesVersion, 3u);
  EXPECT_EQ(back->name, "Name player-a");
  EXPECT_FALSE(store->Run(stored.runId + 1000).has_value());
}

TEST_P(StoreTest, ReopeningKeepsTheSchemaAndTheRows) {
  store->Submit(Run("player-a", 300, "1"));
  EXPECT_EQ(store->SchemaVersion(), 1);
  // Closes the first store before the second opens. Assigning directly would open the new one
  // while the old one was still alive.
  store.reset();
  store = db->Open();
  EXPECT_EQ(store->SchemaVersion(), 1);
  EXPECT_EQ(store->Top(Now(Board::All), 10).size(), 1u);
}

TEST_P(StoreTest, ManyWritersAtOnceLoseAndDoubleNothing) {
  store = db->Open(8);
  constexpr int THREADS = 8;
  constexpr int EACH = 40;
  constexpr int PLAYERS = 12;  // few players, so that the same rows are fought over
  std::vector<std::thread> threads;
  std::atomic<int> stored{0};
  for (int t = 0; t < THREADS; ++t)
    threads.emplace_back([&, t] {
      // Each thread has its own generator, since sharing one would be a data race. The fixed seeds
      // repeat the same players and scores on each run; only the order in which threads meet
      // varies.
      std::mt19937 random(static_cast<unsigned>(t));
      for (int i = 0; i < EACH; ++i) {
        const std::string player = "player-" + std::to_string(100 + random() % PLAYERS);
        const int32_t score = static_cast<int32_t>(random() % 50) * 10;  // many equal scores
        // The tag t/i differs for each of the 320 runs, so none is a duplicate and any outcome but
        // Stored is a lost write.
        if (store->Submit(Run(player, score, std::to_string(t) + "/" + std::to_string(i))).outcome == SubmitOutcome::Stored) ++stored;
      }
    });
  // Joined before anything is checked: the threads use store and stored by reference, and the
  // audit must see all their writes.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(stored, THREADS * EACH);
  const auto audit = store->Audit();
  EXPECT_EQ(audit.runs, THREADS * EACH);
  EXPECT_EQ(audit.rowsWithoutRun, 0);
  EXPECT_EQ(audit.rowsNotPlayersBest, 0);
  EXPECT_EQ(audit.countMismatches, 0);
  const auto top = store->Top(Now(Board::All), 100);
  EXPECT_EQ(top.size(), static_cast<std::size_t>(PLAYERS));
  // Neighbours may be equal, since only 50 different scores are drawn.
  for (std::size_t i = 1; i < top.size(); ++i) EXPECT_GE(top[i - 1].score, top[i].score);
}

INSTANTIATE_TEST_SUITE_P(Databases, StoreTest, ::testing::Values(Backend::Sqlite, Backend::Postgres), testsupport::BackendName);

TEST(StoreOpening, ASchemaNewerThanTheServersIsRefusedByName) {
  TestDatabase db(Backend::Sqlite);
  // Opening once creates the schema, and the reset closes the store again before SQLite is used on
  // the file directly.
  db.Open().reset();
  // Written behind the store's back, as a newer server would have.
  sqlite3* handle = nullptr;
  ASSERT_EQ(sqlite3_open(db.Setting().c_str(), &handle), SQLITE_OK);
  // Records version 2 where this server knows only 1.
  ASSERT_EQ(sqlite3_exec(handle, "INSERT INTO schema_migrations VALUES (2, 0)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(handle);
  try {
    db.Open();
    // FAIL returns from the test and throws nothing, so the catch below cannot swallow it.
    FAIL() << "a schema from a newer server was taken";
  } catch (const server::StoreError& e) {
    EXPECT_NE(std::string(e.what()).find("version 2, newer than this server's 1"), std::string::npos) << e.what();
  }
}

TEST(StoreOpening, AFileThatIsNotADatabaseIsNamedInTheError) {
  TestDatabase db(Backend::Sqlite);
  { std::ofstream(db.Setting()) << "this is not a database, just a text file that happens to be long enough to have a header\n"; }
  try {
    // SQLite reads a file's header only when it first needs the content, so opening a text file
    // succeeds at first. The error comes with a later statement, and Open must still report it as
    // a StoreError.
    db.Open();
    FAIL() << "a text file opened as a database";
  } catch (const server::StoreError& e) {
    EXPECT_NE(std::string(e.what()).find("not a database"), std::string::npos) << e.what();
  }
}

}  // namespace
