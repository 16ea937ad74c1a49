/*
 * Turns the command line into a filled ServerOptions or one error message. A flag that takes a
 * value is looked up in a table that pairs a setter, which checks the text and writes it straight
 * into the result, with the words its error message uses. Parsing stops at the first mistake and
 * leaves the options partly filled, so a caller looks at the error before the options.
 */
#include "server/ServerOptions.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace server {

namespace {

// The whole text must be one decimal number: from_chars takes no leading space or plus sign, and
// the check against `end` refuses "80x". Empty text and a number too large for long long come back
// as an error code.
bool ParseInt(const std::string& text, long long low, long long high, long long& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && out >= low && out <= high;
}

// from_chars also reads "inf" and "nan", which isfinite turns away. `out` may already hold a
// refused value, so only the return value tells whether to use it.
bool ParseNumber(const std::string& text, double low, double high, double& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out) && out >= low && out <= high;
}

}  // namespace

// The defaults and flags are typed by hand: a change to ServerOptions or to the parser's table
// needs the same change here.
std::string ServerUsage() {
  return "usage: snowlark-server [flags]\n"
         "  --db FILE|URL         a SQLite file (default snowlark.db), or postgresql://user@host:port/dbname\n"
         "  --host H              the address to listen on (default 127.0.0.1; 0.0.0.0 for every network)\n"
         "  --port P              the port (default 8080; 0 picks a free one, printed at start)\n"
         "  --www DIR             serve the page from DIR (build/web/www) beside the API\n"
         "  --verifiers N         threads playing runs back (default: one per hardware thread)\n"
         "  --queue N             runs waiting for a play-back at most; past it the answer is 503 (default 256)\n"
         "  --http-threads N      connections answered at once (default 64)\n"
         "  --submit-rate R       submissions a client may make a minute, 0 for no limit (default 30)\n"
         "  --submit-burst B      submissions a client may make at once (default 10)\n"
         "  --read-rate R         board and run reads a client may make a second, 0 for no limit (default 20)\n"
         "  --read-burst B        reads a client may make at once (default 60)\n"
         "  --max-steps N         fixed steps one play-back may take (default 216000, an hour of play)\n"
         "  --max-seconds S       wall time one play-back may take (default 5)\n"
         "  --timeout S           seconds a silent client is waited for (default 5)\n"
         "  --db-connections N    database connections held open (default 8)\n"
         "  --trust-proxy         take the client's address from X-Forwarded-For (only behind your own proxy)\n"
         "  --audit               check the database against itself (every row a player's best run, the\n"
         "                        counts behind the ranks), print the figures as JSON and exit: 0 when sound\n"
         "  --help                this text\n";
}

ServerParse ParseServerOptions(const std::vector<std::string>& args) {
  ServerParse result;
  ServerOptions& o = result.options;
  // `field` refers to a member of `result`, which outlives the setter, while `low` and `high` are
  // parameters that end when this returns and so are copied. The cast loses nothing as long as the
  // bounds given fit the field's type.
  auto integer = [&](long long low, long long high, auto& field) {
    return [&, low, high](const std::string& v) {
      long long n = 0;
      if (!ParseInt(v, low, high, n)) return false;
      field = static_cast<std::remove_reference_t<decltype(field)>>(n);
      return true;
    };
  };
  auto number = [&](double low, double high, double& field) {
    return [&, low, high](const std::string& v) { return ParseNumber(v, low, high, field); };
  };
  // An empty value is refused, so `--www ""` is an error and not a way to ask for the API only.
  auto text = [](std::string& field) {
    return [&field](const std::string& v) {
      field = v;
      return !v.empty();
    };
  };
  const std::map<std::string, std::pair<std::function<bool(const std::string&)>, std::string>> valued = {
      {"--db", {text(o.db), "a file or a postgresql:// URL"}},
      {"--host", {text(o.host), "an address"}},
      {"--port", {integer(0, 65535, o.port), "a port, 0 to 65535"}},
      {"--www", {text(o.www), "a folder"}},
      {"--verifiers", {integer(0, 1024, o.verifiers), "a count, 0 to 1024"}},
      {"--queue", {integer(1, 1'000'000, o.queue), "a count, 1 to 1000000"}},
      {"--http-threads", {integer(1, 4096, o.httpThreads), "a count, 1 to 4096"}},
      {"--submit-rate", {number(0, 1e9, o.submitPerMinute), "a number of submissions a minute"}},
      {"--submit-burst", {number(1, 1e9, o.submitBurst), "a number, at least 1"}},
      {"--read-rate", {number(0, 1e9, o.readsPerSecond), "a number of reads a second"}},
      {"--read-burst", {number(1, 1e9, o.readBurst), "a number, at least 1"}},
      {"--max-steps", {integer(1, 100'000'000, o.maxSteps), "a count, 1 to 100000000"}},
      {"--max-seconds", {number(0.001, 3600, o.maxSeconds), "seconds, 0.001 to 3600"}},
      {"--timeout", {integer(1, 600, o.timeoutSeconds), "seconds, 1 to 600"}},
      {"--db-connections", {integer(1, 256, o.dbConnections), "a count, 1 to 256"}},
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // The loop goes on after --help, so a bad flag behind it is still reported.
    if (flag == "--help") {
      o.help = true;
      continue;
    }
    if (flag == "--audit") {
      o.audit = true;
      continue;
    }
    if (flag == "--trust-proxy") {
      o.trustProxy = true;
      continue;
    }
    auto it = valued.find(flag);
    if (it == valued.end()) {
      result.error = "unknown flag " + flag;
      return result;
    }
    if (i + 1 >= args.size()) {
      result.error = flag + " needs " + it->second.second;
      return result;
    }
    // The next argument is the value whatever it looks like: `--queue --help` tries "--help" as a
    // count and fails. A repeated flag overwrites its earlier value.
    const std::string& value = args[++i];
    if (!it->second.first(value)) {
      result.error = flag + " needs " + it->second.second + ", not \"" + value + "\"";
      return result;
    }
  }
  return result;
}

}  // namespace server
