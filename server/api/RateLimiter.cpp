/*
 * Keeps a token bucket per client in a vector, with a map from client to position. Buckets are
 * replaced in place and never removed, so positions in the map stay valid. One mutex guards both.
 */
#include "server/api/RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace server {

RateLimiter::RateLimiter(double perSecond, double burst, std::size_t slots)
    : _perSecond(perSecond), _burst(std::max(1.0, burst)), _slots(std::max<std::size_t>(1, slots)) {
  _buckets.reserve(_slots);
  _index.reserve(_slots);
}

bool RateLimiter::Allow(const std::string& client, int64_t nowMs, int* retryAfterSeconds) {
  if (_perSecond <= 0) return true;
  std::lock_guard lock(_mutex);
  auto found = _index.find(client);
  std::size_t slot = 0;
  if (found != _index.end()) {
    slot = found->second;
  } else if (_buckets.size() < _slots) {
    slot = _buckets.size();
    _buckets.push_back({client, _burst, nowMs});
    _index.emplace(client, slot);
  } else {
    // Rarely reached (the table holds thousands of clients): a scan for the longest idle.
    slot = static_cast<std::size_t>(
        std::min_element(_buckets.begin(), _buckets.end(), [](const Bucket& a, const Bucket& b) { return a.lastMs < b.lastMs; }) -
        _buckets.begin());
    // The old client's entry must go before its bucket is overwritten, or it would point at the
    // newcomer's tokens.
    _index.erase(_buckets[slot].client);
    _buckets[slot] = {client, _burst, nowMs};
    _index.emplace(client, slot);
  }
  Bucket& bucket = _buckets[slot];
  // A clock that steps back counts as no time passed, so it takes no tokens away.
  const double elapsed = std::max<int64_t>(0, nowMs - bucket.lastMs) / 1000.0;
  bucket.tokens = std::min(_burst, bucket.tokens + elapsed * _perSecond);
  bucket.lastMs = nowMs;
  if (bucket.tokens >= 1.0) {
    bucket.tokens -= 1.0;
    return true;
  }
  // With 0.2 tokens left at 0.5 a second, 0.8 / 0.5 = 1.6 is rounded up to 2 seconds.
  if (retryAfterSeconds) *retryAfterSeconds = std::max(1, static_cast<int>(std::ceil((1.0 - bucket.tokens) / _perSecond)));
  return false;
}

std::size_t RateLimiter::Tracked() const {
  std::lock_guard lock(_mutex);
  return _buckets.size();
}

}  // namespace server
