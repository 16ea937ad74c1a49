// A bot that plays the game through the pointer, as a person would: it waits out the logo,
// taps Start on the title, holds the screen to reach the left lane and lets go for the right to
// dodge the next snowman, and taps Retry on the result. Its skill sets how late it reacts and how
// often it misses a snowman, so runs end. Testers, the soak test and the program's --autoplay
// use it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"

namespace engine {
class Engine;
class InputState;
}  // namespace engine

namespace snowlark {

class Block;
class GameScene;
class TitleView;

struct AutoPlayerOptions {
  float skill = 0.9f;  // 0..1
  uint64_t seed = 1;
  int runs = 1;         // runs to play; after the last result it stops touching
  // How it answers the rating prompt: 0 rate, 1 remind me later, 2 no thanks.
  int ratingAnswer = 1;
  // After every this many runs it goes back to the title (Title on the result) instead of
  // Retry, as a person does now and then; 0: always Retry.
  int titleEveryRuns = 0;
};

class AutoPlayer {
 public:
  explicit AutoPlayer(AutoPlayerOptions options = {});

  // Plays through this engine's input from now on.
  void Install(engine::Engine& engine);
  // One frame of the bot: looks at the game and sets the pointer.
  void Apply(engine::InputState& input);

  // Each finished run's score in tenths of a metre, as the result showed it.
  const std::vector<int32_t>& RunScores() const { return _scores; }
  // The requested runs are played and the last result is on screen. From then on it touches
  // nothing, so a person can go on from there.
  bool Finished() const { return static_cast<int>(_scores.size()) >= _options.runs && _onResult; }

 private:
  // A window above the game (a full-screen advert, a prompt): answered after a moment, as a
  // person reads it first. True while one is up.
  bool PlayWindow(engine::InputState& input);
  void PlayTitle(engine::InputState& input);
  void PlayRun(engine::InputState& input, GameScene& scene);
  void PlayResult(engine::InputState& input, GameScene& scene);
  // Presses at `at` for one frame, then lets go for a few frames before anything else.
  bool Tap(engine::InputState& input, engine::Vector2 at);
  bool WantsLeft(GameScene& scene);
  // The scene's controller or title menu, looked for again only when the scene has changed.
  void FindScene();

  AutoPlayerOptions _options;
  // Its own numbers, apart from the game's: the same seed plays the same runs on every platform.
  engine::RandomSource _random;
  std::vector<int32_t> _scores;
  bool _onResult = false;
  bool _retired = false;
  bool _held = false;
  int _tapCooldown = 0;
  int _titleFrames = 0;
  int _windowFrames = 0;     // frames the current window has been up
  int _windowWait = 0;       // frames to look at it before answering
  const void* _windowSeen = nullptr;  // the window on top when last looked
  int _reactionFrames = 0;   // frames left before a new decision is carried out
  bool _pendingLeft = false;
  bool _decidedLeft = false;
  // The snowman last decided on, by identity: a new run's snowman may sit where the last run's was.
  engine::Ref<const Block> _lastThreat;
  bool _ignoreThreat = false;
  engine::Ref<GameScene> _gameScene;
  engine::Ref<TitleView> _titleView;
  const void* _sceneSeen = nullptr;
};

}  // namespace snowlark
