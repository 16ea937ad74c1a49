// snowlark_load: sends real replays to a snowlark-server from many clients at once and says
// what came back: verified submissions a second, the latency's median and 99th percentile, how
// many were turned away (503, 429) and how many got no answer. Each replay is sent once; the run
// ids the server acknowledged are written out, so a check afterwards can find every one.
//
//   snowlark_load --url http://127.0.0.1:PORT --replays DIR [--replays DIR ...] [--clients N]
//                 [--seconds S] [--players N] [--ids FILE] [--json FILE]
#include <httplib.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "FixedHistogram.h"
#include "engine/app/Base64Url.h"

namespace {

using Clock = std::chrono::steady_clock;

// Filled in by main before the first client thread starts and only read after that, so the threads
// share it without a lock. A port of 0 means no --url was given, and main refuses to start with
// it.
struct Settings {
  std::string host = "127.0.0.1";
  int port = 0;
  std::vector<std::string> replayDirs;
  int clients = 32;
  double seconds = 0;  // 0: until every replay is sent
  int players = 1000;
  std::string idsFile;
  std::string jsonFile;
};

// Shared by the client threads, which write to it only while holding the mutex. Each post raises
// exactly one of the seven counts below, whatever came back. main reads the totals without the
// lock, but only once the threads are joined.
struct Totals {
  std::mutex mutex;
  snowlark::FixedHistogram latencyMs{0.25, 240'000};  // to a minute, in quarter milliseconds
  std::vector<int64_t> runIds;
  // Sum of the scores the server returned, in tenths of a metre: a reply with score 25,000 adds
  // 2.5 km to the report.
  long long verifiedTenths = 0;
  int created = 0, duplicate = 0, busy = 0, limited = 0, refused = 0, failed = 0, noAnswer = 0;
};

bool ParseUrl(const std::string& url, Settings& s) {
  const std::string scheme = "http://";
  if (!url.starts_with(scheme)) return false;
  const std::string rest = url.substr(scheme.size());
  const auto colon = rest.rfind(':');
  if (colon == std::string::npos) return false;
  s.host = rest.substr(0, colon);
  std::string port = rest.substr(colon + 1);
  if (!port.empty() && port.back() == '/') port.pop_back();
  auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), s.port);
  // The number must use up the whole text, so "80x" is refused although from_chars reads the 80.
  return ec == std::errc() && end == port.data() + port.size() && s.port > 0;
}

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  std::vector<std::string> args(argv + 1, argv + argc);
  // Flags and values are taken in pairs. --replays adds a folder each time it appears; for the
  // others the last one given wins.
  for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
    const std::string& flag = args[i];
    const std::string& value = args[i + 1];
    bool ok = true;
    if (flag == "--url") ok = ParseUrl(value, s);
    else if (flag == "--replays") s.replayDirs.push_back(value);
    else if (flag == "--clients") ok = std::from_chars(value.data(), value.data() + value.size(), s.clients).ec == std::errc() && s.clients > 0;
    else if (flag == "--seconds") ok = std::from_chars(value.data(), value.data() + value.size(), s.seconds).ec == std::errc();
    else if (flag == "--players") ok = std::from_chars(value.data(), value.data() + value.size(), s.players).ec == std::errc() && s.players > 0;
    else if (flag == "--ids") s.idsFile = value;
    else if (flag == "--json") s.jsonFile = value;
    else ok = false;
    if (!ok) {
      std::fprintf(stderr, "snowlark_load: cannot use %s %s\n", flag.c_str(), value.c_str());
      return 2;
    }
  }
  if (s.port == 0 || s.replayDirs.empty()) {
    std::fprintf(stderr, "usage: snowlark_load --url http://HOST:PORT --replays DIR [--clients N] [--seconds S] [--players N] [--ids FILE] [--json FILE]\n");
    return 2;
  }
  // Every request body is built in memory before the clock starts, so reading files and encoding
  // them is no part of the measured load.
  std::vector<std::string> bodies;
  std::vector<int32_t> claimed;
  for (const std::string& dir : s.replayDirs) {
    // With the error code, a folder that cannot be opened yields no entries instead of throwing.
    // The run then goes on with the other folders.
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
      if (entry.path().extension() == ".replay") files.push_back(entry.path());
    // Directory order is unspecified; sorting gives each replay the same player on every run over
    // the same files.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      std::ifstream in(file, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // Players are dealt out in rotation: with 1,000 players, body 1,000 belongs to player 0
      // again. The key is made from the id, so a player's later submissions carry the same key as
      // the first.
      const int player = static_cast<int>(bodies.size() % static_cast<std::size_t>(s.players));
      const std::string id = "load-player-" + std::to_string(player);
      bodies.push_back(nlohmann::json{{"playerId", id}, {"playerKey", "load-key-for-" + id + "-0123456789"}, {"name", "Load " + std::to_string(player)},
                                      {"replay", engine::crypto::Base64UrlEncode(bytes)}}.dump());
    }
  }
  if (bodies.empty()) {
    std::fprintf(stderr, "snowlark_load: no .replay files in the folders given\n");
    return 1;
  }

  Totals totals;
  // Each acknowledged run id is written at once, so whoever kills the server mid-load knows
  // which runs it was told were stored.
  std::ofstream ids;
  if (!s.idsFile.empty()) ids.open(s.idsFile);
  // The next body to send. The atomic increment hands each index to one thread only, which is what
  // keeps a replay from being sent twice. It ends above bodies.size() when the bodies run out, as
  // each thread takes one index too many before it stops.
  std::atomic<std::size_t> next{0};
  const auto start = Clock::now();
  const auto deadline = s.seconds > 0 ? start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s.seconds))
                                      : Clock::time_point::max();
  std::vector<std::thread> clients;
  for (int c = 0; c < s.clients; ++c)
    clients.emplace_back([&] {
      // One client per thread with keep-alive on, so a connection can serve many posts and most
      // latencies need not include a new connect.
      httplib::Client client(s.host, s.port);
      client.set_connection_timeout(10, 0);
      client.set_read_timeout(60, 0);
      client.set_keep_alive(true);
      for (;;) {
        const std::size_t i = next++;
        // The deadline is checked only before a post. One already under way is waited for, so the
        // run can last longer than --seconds by up to the time that post takes.
        if (i >= bodies.size() || Clock::now() >= deadline) return;
        const auto sent = Clock::now();
        httplib::Result result = client.Post("/api/runs", bodies[i], "application/json");
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
        // Taken after the reply and the clock reading: posts run side by side, and waiting for the
        // lock does not count as latency.
        std::lock_guard lock(totals.mutex);
        totals.latencyMs.Add(ms);
        // An empty result means no HTTP reply came, for example after a timeout, and must not be
        // dereferenced. Its waiting time is already in the histogram, so timeouts raise the
        // percentiles.
        if (!result) {
          ++totals.noAnswer;
          continue;
        }
        switch (result->status) {
          case 201: {
            ++totals.created;
            // Parsing with exceptions off turns a malformed body into a value that is not an
            // object. Such a run still counts as created but adds no id and no score.
            const auto reply = nlohmann::json::parse(result->body, nullptr, false);
            if (reply.is_object()) {
              const int64_t id = reply.value("run", int64_t{0});
              totals.runIds.push_back(id);
              if (ids.is_open()) ids << id << std::endl;
              totals.verifiedTenths += reply.value("score", 0);
            }
            break;
          }
          case 409: ++totals.duplicate; break;
          case 503: ++totals.busy; break;
          case 429: ++totals.limited; break;
          default:
            // Any status not named above lands here. Other 4xx codes count as refused and all the
            // rest as failed, even a 200, because only 201 confirms a new run.
            if (result->status >= 400 && result->status < 500)
              ++totals.refused;
            else
              ++totals.failed;
        }
      }
    });
  // The threads hold references to main's locals, so they must end before those are read or
  // destroyed.
  for (std::thread& t : clients) t.join();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

  // What the server holds once the load is over: its heap, as its allocator counts it.
  int64_t serverHeap = -1;
  {
    // Asked on a new connection after the timing has ended. The heap stays at -1 if the server
    // does not answer 200 with a JSON object holding the number.
    httplib::Client client(s.host, s.port);
    if (auto health = client.Get("/healthz"); health && health->status == 200) {
      const auto reply = nlohmann::json::parse(health->body, nullptr, false);
      if (reply.is_object()) serverHeap = reply.value("heap_bytes", int64_t{-1});
    }
  }
  nlohmann::ordered_json report;
  report["clients"] = s.clients;
  report["replays"] = bodies.size();
  // Smaller than "replays" when the deadline stopped the load before every body was sent.
  report["sent"] = totals.latencyMs.Count();
  report["seconds"] = seconds;
  report["verified"] = totals.created;
  report["verified_per_second"] = totals.created / seconds;
  // Tenths to metres to kilometres, then per second: 1,000,000 tenths in 10 seconds is 100 km, or
  // 10 km per second.
  report["verified_km_per_second"] = totals.verifiedTenths / 10.0 / 1000.0 / seconds;
  report["duplicates_409"] = totals.duplicate;
  report["busy_503"] = totals.busy;
  report["rate_limited_429"] = totals.limited;
  report["refused_4xx"] = totals.refused;
  report["failed_5xx"] = totals.failed;
  report["no_answer"] = totals.noAnswer;
  report["latency_ms_p50"] = totals.latencyMs.Percentile(0.5);
  report["latency_ms_p99"] = totals.latencyMs.Percentile(0.99);
  report["latency_ms_max"] = totals.latencyMs.Max();
  report["server_heap_bytes"] = serverHeap;
  std::printf("%s\n", report.dump().c_str());
  if (!s.jsonFile.empty()) std::ofstream(s.jsonFile) << report.dump(2) << "\n";
  return 0;
}
