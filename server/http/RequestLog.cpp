/*
 * Turns one finished request into one line of text and appends it to a stream. MarkStart stores a
 * time in a thread-local variable, and Write, called later on the same thread, subtracts it to get
 * the milliseconds taken. Line only formats and touches no shared state, so the mutex is held just
 * for the output.
 */
#include "server/http/RequestLog.h"

#include <httplib.h>

#include <ctime>

#include "server/storage/BoardPeriod.h"

namespace server {

namespace {
thread_local std::chrono::steady_clock::time_point requestStart;

// Control characters in a path would forge log lines: they are shown escaped.
std::string Printable(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    // The quote and the backslash are escaped too, because the path is printed between quotes and
    // an escape starts with a backslash: a newline comes out as \x0a.
    if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}
}  // namespace

void RequestLog::MarkStart() { requestStart = std::chrono::steady_clock::now(); }

std::string RequestLog::Line(const std::string& when, const httplib::Request& request, const httplib::Response& response, double millis) {
  // A body sent through a content provider leaves `body` empty, so its declared length is taken
  // first.
  const std::size_t bytes = response.content_length_ ? response.content_length_ : response.body.size();
  char figures[96];
  std::snprintf(figures, sizeof figures, " %d %zu %.1fms", response.status, bytes, millis);
  return when + " " + Printable(request.remote_addr) + " " + Printable(request.method) + " \"" + Printable(request.path) + "\"" + figures;
}

void RequestLog::Write(const httplib::Request& request, const httplib::Response& response) {
  // The steady clock measures the duration, as the system clock may be set back between the two
  // readings.
  const double millis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - requestStart).count();
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const std::string line = Line(UtcTimestamp(now), request, response, millis);
  std::lock_guard lock(_mutex);
  std::fprintf(_out, "%s\n", line.c_str());
  std::fflush(_out);
}

}  // namespace server
