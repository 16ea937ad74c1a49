// One line per request on the standard error: time, client, method, path, status, bytes sent
// and milliseconds taken. The query and the body are never written: a body carries the
// player's key.
#pragma once

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace server {

class RequestLog {
 public:
  explicit RequestLog(std::FILE* out) : _out(out) {}
  // Marks the start of a request on this thread (the library answers a request on one thread).
  static void MarkStart();
  void Write(const httplib::Request& request, const httplib::Response& response);
  // The line Write writes, for a request that took `millis`.
  static std::string Line(const std::string& when, const httplib::Request& request, const httplib::Response& response, double millis);

 private:
  std::FILE* _out;
  std::mutex _mutex;
};

}  // namespace server
