#include "server/verify/GameRunVerifier.h"

namespace server {

namespace {
// Until the game records its runs as replays there is nothing to play back: every submission
// is refused, and said to be.
class NoReplaysYet final : public RunVerifier {
 public:
  Verdict Verify(std::string_view, const VerifyLimits&) override {
    Verdict verdict;
    verdict.reason = "this server cannot play runs back yet";
    return verdict;
  }
};
}  // namespace

std::unique_ptr<RunVerifier> MakeGameRunVerifier() { return std::make_unique<NoReplaysYet>(); }

}  // namespace server
