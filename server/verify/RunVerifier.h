// What the server asks of a submitted replay: play it back and say what it reproduced. The
// figures in a verdict come from the play-back, never from what the replay claims.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace server {

struct VerifyLimits {
  int64_t maxSteps = 0;                     // fixed steps a play-back may take
  std::chrono::milliseconds maxTime{0};     // wall time a play-back may take
};

struct Verdict {
  bool accepted = false;
  std::string reason;  // why the replay is refused, for the client; empty when accepted
  int32_t score = 0;   // tenths of a metre, as the play-back ended
  int32_t frames = 0;
  uint64_t seed = 0;
  uint32_t rulesVersion = 0;
};

class RunVerifier {
 public:
  virtual ~RunVerifier() = default;
  // Called on several threads at once: an implementation keeps no state between calls.
  virtual Verdict Verify(std::string_view replay, const VerifyLimits& limits) = 0;
};

}  // namespace server
