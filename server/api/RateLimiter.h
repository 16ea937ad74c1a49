// How often each client may ask: a token bucket per client address, refilled at a steady rate
// up to a burst. The table has a fixed number of slots; when it is full the bucket idle longest
// gives its slot up (a bucket idle that long has refilled anyway), so a flood of addresses
// costs no memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace server {

class RateLimiter {
 public:
  // `perSecond` tokens a second, at most `burst` saved up; `perSecond` 0 lets everything through.
  RateLimiter(double perSecond, double burst, std::size_t slots = 16384);

  // Takes a token for `client` at `nowMs`. When none is left, false and the seconds until one is.
  bool Allow(const std::string& client, int64_t nowMs, int* retryAfterSeconds = nullptr);
  std::size_t Tracked() const;

 private:
  struct Bucket {
    std::string client;
    double tokens = 0;
    int64_t lastMs = 0;
  };

  double _perSecond;
  double _burst;
  std::size_t _slots;
  mutable std::mutex _mutex;
  std::vector<Bucket> _buckets;
  std::unordered_map<std::string, std::size_t> _index;
};

}  // namespace server
