// State that outlives a scene but not the process (one per thread that runs the game): the run's scroll speed, how many runs have
// ended, and when an interstitial advert is due. Never saved; zero at process start.
#pragma once

#include <cstdint>

namespace snowlark {

class GameEnv {
 public:
  // A run starts: the scroll speed becomes the start speed.
  static void StartGame();
  // A run reached its result (score in tenths of a metre). Counts it and decides
  // IsInterstitial: every run earns a point, 200 m and 400 m one more each, a new best one more;
  // at 3 points the flag rises and the points start again from 0.
  static void ClearGame(int32_t score, bool isNewScore);

  static int32_t ClearCount() { return _clearCount; }
  static bool IsInterstitial() { return _isInterstitial; }
  static float ScrollSpeed() { return _scrollSpeed; }
  static void SetScrollSpeed(float speed) { _scrollSpeed = speed; }

  // Back to the state of a new process (for a fresh start inside one process, as tests do).
  static void Reset();

 private:
  // Per thread, like the engine that runs the game: a replay verified on another thread has
  // a scroll speed of its own.
  static inline constinit thread_local int32_t _clearCount = 0;
  static inline constinit thread_local int32_t _clearPoint = 0;
  static inline constinit thread_local bool _isInterstitial = false;
  static inline constinit thread_local float _scrollSpeed = 0.0f;
};

}  // namespace snowlark
