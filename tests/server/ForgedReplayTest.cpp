// The server's play-back against forged runs, over both databases: a real run the bot played is
// ranked with the score the server reached; the same run with its score raised, its input
// changed after the crash, steps cut, another seed, other rules or damaged bytes is refused
// with the reason and stored nowhere; a valid run sent twice is ranked once; and whatever the
// replay reader's fuzzing corpus holds, sent as the replay or as the whole body, never brings
// the server down.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "game/replay/ReplayFormat.h"
#include "game/replay/RunRules.h"
#include "server/verify/GameRunVerifier.h"
#include "support/BotReplays.h"
#include "support/ServerUnderTest.h"
#include "support/StoreBackends.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using snowlark::ReplayFormat;
using snowlark::ReplayRecord;
using testsupport::Backend;

// Sends replays to a running server over HTTP and compares its answers with what its database then
// holds. Two bot runs are made once and shared by the tests, while each test gets a database,
// verifier and server of its own. Most forgeries decode the first run to a record, change one
// thing and write it again; the others alter its bytes directly. The last test posts corpus files
// and their mutations to one server, one after another.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

using testsupport::BotReplay;

class ForgedReplayTest : public ::testing::TestWithParam<Backend> {
 protected:
  // Runs once for the suite, not for each test. The two replays have to differ, since the
  // duplicate test stores both and expects two ranked runs.
  static void SetUpTestSuite() {
    s_replay = BotReplay(5);
    s_other = BotReplay(11);
  }

  void SetUp() override {
    ASSERT_FALSE(s_replay.empty()) << "the bot's run left no replay";
    ASSERT_FALSE(s_other.empty());
    db = std::make_unique<testsupport::TestDatabase>(GetParam());
    // The skip returns from SetUp and keeps the test body from running, so a body never meets the
    // null server it would leave behind.
    if (!db->Unavailable().empty()) GTEST_SKIP() << db->Unavailable();
    verifier = server::MakeGameRunVerifier();
    server::ServerOptions options;
    // The fuzzing test turns each corpus file into 41 inputs and posts each of them twice from one
    // address, so a limit per minute would answer in place of the checks under test.
    options.submitPerMinute = 0;
    options.verifiers = 2;
    server = std::make_unique<testsupport::ServerUnderTest>(options, *verifier, *db);
  }

  httplib::Result Submit(const std::string& replay, const std::string& player = "player-one") {
    return server->Client()->Post("/api/runs", testsupport::SubmissionBody(player, "Lark", replay), "application/json");
  }
  // Decodes afresh on each call, so a forgery can change its copy without touching s_replay or the
  // next forgery.
  static ReplayRecord Record() { return ReplayFormat::Read(s_replay).record; }

  static inline std::string s_replay;
  static inline std::string s_other;
  std::unique_ptr<testsupport::TestDatabase> db;
  std::unique_ptr<server::RunVerifier> verifier;
  // Declared after db and verifier, from which it is built, so it is destroyed before them.
  std::unique_ptr<testsupport::ServerUnderTest> server;
};

TEST_P(ForgedReplayTest, ARealRunIsRankedWithTheScoreTheServerReached) {
  const ReplayRecord record = Record();
  auto result = Submit(s_replay);
  ASSERT_TRUE(result);
  ASSERT_EQ(result->status, 201) << result->body;
  const json reply = json::parse(result->body);
  EXPECT_EQ(reply["score"], record.score);
  EXPECT_EQ(reply["frames"], record.steps);
  const auto stored = server->Database().Run(reply["run"]);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->seed, record.seed);
  EXPECT_EQ(stored->rulesVersion, snowlark::RULES_VERSION);
  // The stored replay must equal the sent one byte for byte, not merely decode to the same record.
  EXPECT_EQ(stored->replay, s_replay);
}

TEST_P(ForgedReplayTest, ForgedRunsAreRefusedWithTheReasonAndStoredNowhere) {
  struct Forgery {
    const char* what;
    // A function rather than finished bytes, so a forgery is made only when the loop reaches it.
    std::function<std::string()> bytes;
    const char* reason;  // a part of the error the server gives
  };
  // A change is a plain function pointer, which the captureless lambdas below convert to. The
  // returned lambda copies that pointer, so it stays usable after this call has ended.
  auto rewritten = [](void (*change)(ReplayRecord&)) {
    return [change] {
      ReplayRecord r = Record();
      change(r);
      return ReplayFormat::Write(r);
    };
  };
  const std::vector<Forgery> forgeries = {
      {"the score a tenth higher", rewritten([](ReplayRecord& r) { r.score += 1; }), "does not play back"},
      {"the score doubled", rewritten([](ReplayRecord& r) { r.score *= 2; }), "does not play back"},
      // Input after the crash, with the run claimed to go on to take it (a record whose input
      // lies past its end is unwritable).
      {"input added after the crash", rewritten([](ReplayRecord& r) {
         // The edge is placed from the old end, so it must be added before steps grows. With 1000
         // steps and an even number of edges it lands at 1030, and the run then claims 1120 steps,
         // which keeps it inside the record.
         r.pressEdges.push_back(r.steps + (r.pressEdges.size() % 2 == 0 ? 30 : 31));
         r.steps += 120;
       }),
       "does not play back"},
      {"steps cut from the end", rewritten([](ReplayRecord& r) { r.steps -= 60; }), "does not play back"},
      {"lane changes taken out",
       rewritten([](ReplayRecord& r) {
         // Removing two edges keeps an even count even and an odd one odd. With fewer than two the
         // record stays as it was, which the comparison with s_replay below is there to notice.
         if (r.pressEdges.size() >= 2) r.pressEdges.erase(r.pressEdges.begin(), r.pressEdges.begin() + 2);
       }),
       "does not play back"},
      {"another seed", rewritten([](ReplayRecord& r) { r.seed += 1; }), "does not play back"},
      {"other rules",
       [] {
         ReplayRecord r = Record();
         r.rules = snowlark::RULES_VERSION + 1;
         try {
           // The writer may throw on rules it does not know; a ready-made file from the corpus
           // then stands in for the forgery.
           return ReplayFormat::Write(r);
         } catch (const std::invalid_argument&) {
           return ReadBytes(fs::path(SNOWLARK_SOURCE_DIR) / "fuzz/replay-corpus/other-rules");
         }
       },
       "rules"},
      {"a byte changed", [] {
         std::string bytes = s_replay;
         // XOR with a non-zero value cannot leave a byte as it was, and the length stays the same,
         // so only the content can give this one away.
         bytes[bytes.size() / 2] ^= 0x20;
         return bytes;
       }, "refused"},
      {"cut short", [] { return s_replay.substr(0, s_replay.size() - 3); }, "refused"},
  };
  for (const Forgery& f : forgeries) {
    const std::string bytes = f.bytes();
    // Guards the test itself: a change without effect would send the genuine run, and the answer
    // would say nothing about forgeries.
    ASSERT_NE(bytes, s_replay) << f.what;
    auto result = Submit(bytes);
    ASSERT_TRUE(result) << f.what;
    EXPECT_EQ(result->status, 422) << f.what << ": " << result->body;
    // A missing error field becomes an empty string, in which no reason is found, so the check
    // below fails with the forgery's name instead of an exception.
    const std::string error = json::parse(result->body).value("error", "");
    EXPECT_NE(error.find(f.reason), std::string::npos) << f.what << ": " << error;
  }
  EXPECT_EQ(server->Database().Audit().runs, 0);
  EXPECT_TRUE(server->Database().Top(server::PeriodAt(server::Board::All, db->nowMs), 10).empty());
}

TEST_P(ForgedReplayTest, AValidRunSentTwiceIsRankedOnce) {
  ASSERT_EQ(Submit(s_replay)->status, 201);
  ASSERT_EQ(Submit(s_other, "player-two")->status, 201);
  // The sender is new and only the bytes are old, so the 409 must come from the replay and not
  // from the player.
  auto again = Submit(s_replay, "player-three");
  EXPECT_EQ(again->status, 409) << again->body;
  const auto top = server->Database().Top(server::PeriodAt(server::Board::All, db->nowMs), 10);
  ASSERT_EQ(top.size(), 2u);
  EXPECT_NE(top[0].playerId, "player-three");
  EXPECT_NE(top[1].playerId, "player-three");
  EXPECT_EQ(server->Database().Audit().runs, 2);
}

TEST_P(ForgedReplayTest, TheFuzzingCorpusSentAsReplaysAndBodiesNeverBringsTheServerDown) {
  std::vector<std::string> inputs;
  const fs::path corpus = fs::path(SNOWLARK_SOURCE_DIR) / "fuzz/replay-corpus";
  for (const auto& entry : fs::directory_iterator(corpus)) inputs.push_back(ReadBytes(entry.path()));
  inputs.push_back(s_replay);
  // Mutations of each, as a fuzzer makes them: bytes flipped, cut, grown, spliced, random.
  std::mt19937 random(20);
  // Taken before the loop, which appends to the same vector. Mutations are thus made from the
  // originals alone, and the loop comes to an end.
  const std::size_t seeds = inputs.size();
  for (std::size_t i = 0; i < seeds; ++i)
    for (int m = 0; m < 40; ++m) {
      // A copy, because the push_back below may move the vector's elements and leave a reference
      // dangling.
      std::string bytes = inputs[i];
      switch (m % 5) {
        case 0: if (!bytes.empty()) bytes[random() % bytes.size()] ^= static_cast<char>(1 << (random() % 8)); break;
        // The + 1 lets the full length be drawn and avoids a modulo by zero: 10 bytes are cut to
        // between 0 and 10, and an empty input stays empty.
        case 1: bytes.resize(random() % (bytes.size() + 1)); break;
        case 2: bytes.append(random() % 64, static_cast<char>(random())); break;
        case 3: {
          const std::string& other = inputs[random() % seeds];
          // Joins the first half of one input to the second half of another: 10 and 7 bytes give 5
          // + 4.
          bytes = bytes.substr(0, bytes.size() / 2) + other.substr(other.size() / 2);
          break;
        }
        default: bytes.assign(random() % 512, '\0'); for (char& c : bytes) c = static_cast<char>(random()); break;
      }
      inputs.push_back(bytes);
    }
  int answered = 0;
  for (const std::string& bytes : inputs) {
    auto asReplay = Submit(bytes, "fuzz-player-" + std::to_string(answered % 7));
    ASSERT_TRUE(asReplay) << "no answer: the server is down";
    // The real replay is among the inputs, and a mutation may leave it whole (a cut at full
    // length, a growth by 0 bytes), so being stored or found a duplicate is as good an answer as a
    // refusal. A 5xx is not.
    EXPECT_TRUE(asReplay->status == 201 || asReplay->status == 409 || (asReplay->status >= 400 && asReplay->status < 500))
        << asReplay->status << ": " << asReplay->body;
    // With false as the last argument, parse returns a discarded value for bad JSON instead of
    // throwing, and contains is then false.
    EXPECT_TRUE(json::parse(asReplay->body, nullptr, false).contains("run") || json::parse(asReplay->body, nullptr, false).contains("error"));
    auto asBody = server->Client()->Post("/api/runs", bytes, "application/octet-stream");
    ASSERT_TRUE(asBody) << "no answer: the server is down";
    EXPECT_GE(asBody->status, 400);
    EXPECT_LT(asBody->status, 500);
    ++answered;
  }
  EXPECT_EQ(server->Client()->Get("/healthz")->status, 200);
  EXPECT_TRUE(server->Database().Audit().Sound());
}

INSTANTIATE_TEST_SUITE_P(Databases, ForgedReplayTest, ::testing::Values(Backend::Sqlite, Backend::Postgres), testsupport::BackendName);

}  // namespace
