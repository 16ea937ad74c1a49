/*
 * Keeps the run state of one thread and turns finished runs into advert points.
 */
#include "game/app/GameEnv.h"

#include "game/app/Define.h"

namespace snowlark {

void GameEnv::StartGame() { _scrollSpeed = Define::ScrollSpeedMin; }

void GameEnv::ClearGame(int32_t score, bool isNewScore) {
  ++_clearCount;
  ++_clearPoint;
  if (score >= 2000) {
    ++_clearPoint;
    if (score >= 4000) ++_clearPoint;
  }
  if (isNewScore) ++_clearPoint;
  // From 0 points, a new best of 4500 earns 1 + 2 + 1 = 4, so that run alone raises the flag.
  if (_clearPoint >= 3) {
    _clearPoint = 0;  // points past 3 are dropped, not carried
    _isInterstitial = true;
  } else {
    _isInterstitial = false;
  }
}

void GameEnv::Reset() {
  _clearCount = 0;
  _clearPoint = 0;
  _isInterstitial = false;
  _scrollSpeed = 0.0f;
}

}  // namespace snowlark
