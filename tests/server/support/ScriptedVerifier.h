// A stand-in for the play-back, for the tests of the API around it: the replay's bytes say
// what the verdict is. "score=N" is accepted with score N, "refuse=WHY" is refused, and
// "hold=N" is accepted with score N once the test opens the gate. The real play-back is tested
// with real replays elsewhere.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

#include "server/verify/RunVerifier.h"

namespace testsupport {

class ScriptedVerifier final : public server::RunVerifier {
 public:
  server::Verdict Verify(std::string_view replay, const server::VerifyLimits&) override {
    ++calls;
    server::Verdict verdict;
    const std::string text(replay);
    if (text.starts_with("refuse=")) {
      verdict.reason = text.substr(7);
      return verdict;
    }
    if (text.starts_with("hold=")) {
      ++holding;
      std::unique_lock lock(_mutex);
      _opened.wait(lock, [this] { return _open; });
    }
    const auto equals = text.find('=');
    verdict.accepted = equals != std::string::npos;
    verdict.score = verdict.accepted ? std::stoi(text.substr(equals + 1)) : 0;
    verdict.frames = verdict.score * 3;
    verdict.seed = 99;
    verdict.rulesVersion = 1;
    if (!verdict.accepted) verdict.reason = "not a scripted replay";
    return verdict;
  }

  void OpenGate() {
    {
      std::lock_guard lock(_mutex);
      _open = true;
    }
    _opened.notify_all();
  }

  std::atomic<int> calls{0};
  std::atomic<int> holding{0};

 private:
  std::mutex _mutex;
  std::condition_variable _opened;
  bool _open = false;
};

}  // namespace testsupport
