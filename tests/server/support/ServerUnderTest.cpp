/*
 * Runs a LeaderboardServer on a thread beside the test, logging to an unnamed temporary file. Bind
 * comes before the thread starts, so the port is known once the constructor returns. The
 * destructor joins the thread before it frees the server and closes the log.
 */
#include "support/ServerUnderTest.h"

#include <nlohmann/json.hpp>

#include "engine/app/Base64Url.h"

namespace testsupport {

ServerUnderTest::ServerUnderTest(server::ServerOptions options, server::RunVerifier& verifier, TestDatabase& db) {
  options.host = "127.0.0.1";
  options.port = 0;
  options.db = db.Setting();
  _log = std::tmpfile();
  _server = std::make_unique<server::LeaderboardServer>(options, verifier, [&db] { return db.nowMs.load(); }, _log);
  _port = _server->Bind();
  _thread = std::thread([this] { _server->Run(); });
}

ServerUnderTest::~ServerUnderTest() {
  Stop();
  _server.reset();
  if (_log) std::fclose(_log);
}

void ServerUnderTest::Stop() {
  if (!_server) return;
  _server->Stop();
  // After a Stop by the test, the destructor's second call finds nothing left to join.
  if (_thread.joinable()) _thread.join();
}

std::unique_ptr<httplib::Client> ServerUnderTest::Client() const {
  auto client = std::make_unique<httplib::Client>("127.0.0.1", _port);
  client->set_read_timeout(60, 0);
  return client;
}

std::string ServerUnderTest::Log() const {
  std::fflush(_log);
  std::rewind(_log);
  std::string text;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, _log)) > 0) text.append(buffer, n);
  // Reads and writes share one file position, so it goes back to the end.
  std::fseek(_log, 0, SEEK_END);
  return text;
}

std::string SubmissionBody(const std::string& playerId, const std::string& name, const std::string& replay, const std::string& key) {
  return nlohmann::json{{"playerId", playerId}, {"playerKey", key}, {"name", name}, {"replay", engine::crypto::Base64UrlEncode(replay)}}.dump();
}

}  // namespace testsupport
