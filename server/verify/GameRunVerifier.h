// The verifier snowlark-server runs: the game's own run, played back headless.
#pragma once

#include <memory>

#include "server/verify/RunVerifier.h"

namespace server {

std::unique_ptr<RunVerifier> MakeGameRunVerifier();

}  // namespace server
