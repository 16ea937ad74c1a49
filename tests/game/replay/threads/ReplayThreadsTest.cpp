// Several replays verified at once, one on each of four threads, as the leaderboard's server
// does: each comes to exactly what it comes to alone. Built and run under ThreadSanitizer too
// (make test-tsan), which would name any state two verifications share.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "game/replay/ReplayFormat.h"
#include "game/replay/ReplayVerifier.h"

namespace {

using snowlark::ReplayCheck;
using snowlark::ReplayRecord;

// A run on `seed` whose input swaps lane every `every` steps, as the game plays it.
ReplayRecord ZigZagRun(uint64_t seed, uint32_t every) {
  ReplayRecord claim;
  claim.seed = seed;
  claim.steps = 20000;
  for (uint32_t s = every; s < claim.steps; s += every) claim.pressEdges.push_back(s);
  const ReplayCheck played = snowlark::PlayReplay(claim);
  EXPECT_TRUE(played.ended) << played.reason;
  ReplayRecord run = claim;
  run.steps = played.steps;
  run.score = played.score;
  run.stateHash = played.stateHash;
  while (!run.pressEdges.empty() && run.pressEdges.back() >= run.steps) run.pressEdges.pop_back();
  return run;
}

TEST(ReplayThreadsTest, FourThreadsVerifyingDifferentRecordsAtOnceEachGetTheirOwnRun) {
  std::vector<ReplayRecord> runs;
  for (uint64_t seed : {11u, 22u, 33u, 44u}) runs.push_back(ZigZagRun(seed * 7919, 23 + static_cast<uint32_t>(seed % 17)));
  // Different runs, so a verification that read another's state would not come to its own.
  for (std::size_t i = 1; i < runs.size(); ++i) EXPECT_NE(runs[i].stateHash, runs[0].stateHash);

  constexpr int ROUNDS = 3;
  std::vector<ReplayCheck> checks(runs.size() * ROUNDS);
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < runs.size(); ++t) {
    threads.emplace_back([&, t] {
      ++ready;
      while (ready.load() < static_cast<int>(runs.size())) std::this_thread::yield();  // all start together
      for (int round = 0; round < ROUNDS; ++round) {
        // Each thread takes another record each round, through its bytes.
        const std::size_t which = (t + static_cast<std::size_t>(round)) % runs.size();
        checks[t * ROUNDS + static_cast<std::size_t>(round)] = snowlark::VerifyReplayBytes(snowlark::ReplayFormat::Write(runs[which]));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t t = 0; t < runs.size(); ++t)
    for (int round = 0; round < ROUNDS; ++round) {
      const ReplayRecord& run = runs[(t + static_cast<std::size_t>(round)) % runs.size()];
      const ReplayCheck& check = checks[t * ROUNDS + static_cast<std::size_t>(round)];
      EXPECT_TRUE(check.matches) << "thread " << t << " round " << round << ": " << check.reason;
      EXPECT_EQ(check.stateHash, run.stateHash);
      EXPECT_EQ(check.score, run.score);
    }
}

}  // namespace
