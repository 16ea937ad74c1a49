// snowlark-server's command-line flags.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace server {

struct ServerOptions {
  bool help = false;
  bool audit = false;            // check the database against itself, print what was found, exit
  std::string host = "127.0.0.1";
  int port = 8080;               // 0: any free port (printed at start)
  std::string www;               // the page's folder; empty: the API only
  std::string db = "snowlark.db";
  int verifiers = 0;             // play-back threads; 0: one per hardware thread
  std::size_t queue = 256;       // play-backs waiting at most; past it, 503
  int httpThreads = 64;          // connections answered at once
  double submitPerMinute = 30;   // submissions per client; 0: no limit
  double submitBurst = 10;
  double readsPerSecond = 20;    // board and run reads per client; 0: no limit
  double readBurst = 60;
  long long maxSteps = 216'000;  // an hour of play at 60 steps a second
  double maxSeconds = 5;         // wall time one play-back may take
  int timeoutSeconds = 5;        // a client silent this long while sending or receiving is dropped
  int dbConnections = 8;
  bool trustProxy = false;       // take the client's address from X-Forwarded-For
};

struct ServerParse {
  ServerOptions options;
  std::string error;  // empty when the flags were understood
};

ServerParse ParseServerOptions(const std::vector<std::string>& args);
std::string ServerUsage();

}  // namespace server
