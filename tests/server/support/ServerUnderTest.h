// snowlark-server in the test's process, on a free loopback port, with the test's verifier
// and clock; stopped (requests and play-backs under way finished) when the test ends.
#pragma once

#include <httplib.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "server/LeaderboardServer.h"
#include "server/ServerOptions.h"
#include "support/StoreBackends.h"

namespace testsupport {

class ServerUnderTest {
 public:
  ServerUnderTest(server::ServerOptions options, server::RunVerifier& verifier, TestDatabase& db);
  ~ServerUnderTest();

  int Port() const { return _port; }
  // A new client of the server (each thread its own).
  std::unique_ptr<httplib::Client> Client() const;
  server::Store& Database() { return _server->Database(); }
  // Stops as SIGTERM does; returns when the server has finished.
  void Stop();
  // What the server logged, one line a request.
  std::string Log() const;

 private:
  std::FILE* _log = nullptr;
  std::unique_ptr<server::LeaderboardServer> _server;
  std::thread _thread;
  int _port = 0;
};

// A submission's body, with a replay of these bytes.
std::string SubmissionBody(const std::string& playerId, const std::string& name, const std::string& replay,
                           const std::string& key = "the-players-own-secret-key-0123456789");

}  // namespace testsupport
