// snowlark-server: the online leaderboard. Verifies each submitted run by playing it back with
// the game's own code, ranks what it reproduced, and serves the page beside the API.
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "server/LeaderboardServer.h"
#include "server/ServerOptions.h"
#include "server/storage/OpenStore.h"
#include "server/verify/GameRunVerifier.h"

int main(int argc, char** argv) {
  const server::ServerParse parse = server::ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parse.error.empty()) {
    std::fprintf(stderr, "snowlark-server: %s\n%s", parse.error.c_str(), server::ServerUsage().c_str());
    return 2;
  }
  if (parse.options.help) {
    std::printf("%s", server::ServerUsage().c_str());
    return 0;
  }
  if (parse.options.audit) {
    try {
      std::unique_ptr<server::Store> store = server::OpenStore(parse.options.db, 1, server::SystemClockMs);
      const server::StoreAudit audit = store->Audit();
      std::printf("{\"runs\": %lld, \"rows\": %lld, \"rows_without_run\": %lld, \"rows_not_players_best\": %lld, "
                  "\"count_mismatches\": %lld, \"sound\": %s}\n",
                  static_cast<long long>(audit.runs), static_cast<long long>(audit.rows), static_cast<long long>(audit.rowsWithoutRun),
                  static_cast<long long>(audit.rowsNotPlayersBest), static_cast<long long>(audit.countMismatches),
                  audit.Sound() ? "true" : "false");
      return audit.Sound() ? 0 : 1;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "snowlark-server: error: %s\n", e.what());
      return 1;
    }
  }
  // SIGTERM and SIGINT are taken by a thread of their own, which stops the server in order; the
  // others never see them. A client that goes away mid-answer is no reason to die.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  try {
    std::unique_ptr<server::RunVerifier> verifier = server::MakeGameRunVerifier();
    server::LeaderboardServer leaderboard(parse.options, *verifier, server::SystemClockMs, stderr);
    const int port = leaderboard.Bind();
    std::fprintf(stderr, "snowlark-server: %s, schema %d\n", leaderboard.Database().Describe().c_str(), leaderboard.Database().SchemaVersion());
    std::printf("listening on http://%s:%d/\n", parse.options.host.c_str(), port);
    std::fflush(stdout);
    std::atomic<bool> runEnded{false};
    std::atomic<bool> stoppedBySignal{false};
    std::thread stopper([&leaderboard, &runEnded, &stoppedBySignal, stopSignals] {
      int signalNumber = 0;
      sigwait(&stopSignals, &signalNumber);
      if (runEnded) return;
      stoppedBySignal = true;
      std::fprintf(stderr, "snowlark-server: %s: finishing the requests under way\n", signalNumber == SIGTERM ? "SIGTERM" : "SIGINT");
      leaderboard.Stop();
    });
    leaderboard.Run();
    runEnded = true;
    // Run also returns when listening fails: the stopper is then woken by a signal of our own.
    if (!stoppedBySignal) pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    if (!stoppedBySignal) {
      std::fprintf(stderr, "snowlark-server: error: the server stopped listening\n");
      return 1;
    }
    std::fprintf(stderr, "snowlark-server: stopped\n");
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "snowlark-server: error: %s\n", e.what());
    return 1;
  }
}
