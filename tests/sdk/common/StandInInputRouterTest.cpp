// Who owns a press when windows come and go above the game: the one it began on, to its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputState.h"
#include "sdk/common/StandInInputRouter.h"
#include "sdk/common/StandInWindow.h"

namespace {

using engine::Vector2;

// A window that records what it is given: "down", "move", "up", "cancel", "back".
class FakeWindow final : public sdk::StandInWindow {
 public:
  bool modal = false;
  bool claims = false;
  std::vector<std::string> log;
  bool IsModal() const override { return modal; }
  bool Claims(Vector2) const override { return claims; }
  void OnPointer(Vector2, bool pressed, bool released) override { log.push_back(pressed ? "down" : released ? "up" : "move"); }
  void OnPointerCancel() override { log.push_back("cancel"); }
  void OnBackKey() override { log.push_back("back"); }
};

struct Frame {
  engine::InputState input;
  // One frame: the device as given, routed; true when the game saw the pointer held.
  bool Run(sdk::StandInInputRouter& router, const std::vector<sdk::StandInWindow*>& windows, bool held) {
    input.BeginFrame();
    input.SetPointer(held, {10, 10});
    router.Step(input, windows);
    return input.PointerHeld();
  }
};

using Log = std::vector<std::string>;

TEST(StandInInputRouterTest, APressIsItsOwnersFromDownToUpWhateverComesAndGoes) {
  sdk::StandInInputRouter router;
  FakeWindow banner, advert;
  banner.claims = true;
  std::vector<sdk::StandInWindow*> windows{&banner, &advert};
  Frame f;

  // Begun on the banner, held while the advert comes up over it: the banner's press is
  // cancelled, the advert gets none of it, the game none either.
  EXPECT_FALSE(f.Run(router, windows, true));
  EXPECT_FALSE(f.Run(router, windows, true));
  advert.modal = true;
  EXPECT_FALSE(f.Run(router, windows, true));
  EXPECT_FALSE(f.Run(router, windows, false));
  EXPECT_EQ(banner.log, (Log{"down", "move", "cancel"}));
  EXPECT_EQ(advert.log, Log{});

  // Begun on the advert, which goes before the finger lifts: still the advert's to the end, and
  // the game beneath sees nothing of it.
  banner.claims = false;
  EXPECT_FALSE(f.Run(router, windows, true));
  advert.modal = false;
  EXPECT_FALSE(f.Run(router, windows, true));
  EXPECT_FALSE(f.Run(router, windows, false));
  EXPECT_EQ(advert.log, (Log{"down", "move", "up"}));

  // Begun on the game, with an advert coming over it: the game lets go, nobody gets the rest.
  advert.log.clear();
  EXPECT_TRUE(f.Run(router, windows, true));
  advert.modal = true;
  EXPECT_FALSE(f.Run(router, windows, true));
  advert.modal = false;
  EXPECT_FALSE(f.Run(router, windows, true)) << "the cancelled press came back to the game";
  EXPECT_FALSE(f.Run(router, windows, false));
  EXPECT_EQ(advert.log, Log{});

  // And the next press is the game's again.
  EXPECT_TRUE(f.Run(router, windows, true));
  EXPECT_FALSE(f.Run(router, windows, false));
}

TEST(StandInInputRouterTest, AWindowThatGoesMidPressIsForgottenAndTheBackKeyGoesToTheTopModal) {
  sdk::StandInInputRouter router;
  FakeWindow under, over;
  under.modal = over.modal = true;
  std::vector<sdk::StandInWindow*> windows{&under, &over};
  Frame f;
  f.Run(router, windows, true);
  router.Forget(&over);
  windows.pop_back();
  EXPECT_FALSE(f.Run(router, windows, true));
  EXPECT_FALSE(f.Run(router, windows, false));
  EXPECT_EQ(over.log, Log{"down"});
  EXPECT_EQ(under.log, Log{}) << "the window beneath got the rest of a press not its own";

  // Backspace, or Escape (Android's back): the topmost modal window's, and not the game's.
  windows.push_back(&over);
  for (engine::KeyCode key : {engine::KeyCode::Backspace, engine::KeyCode::Escape}) {
    f.input.BeginFrame();
    f.input.PressKey(key);
    router.Step(f.input, windows);
    EXPECT_FALSE(f.input.KeyDown(key)) << "the game saw the key the window took";
    EXPECT_TRUE(f.input.DeviceKeyDown(key));
    f.input.ReleaseKey(key);
  }
  EXPECT_EQ(over.log, (Log{"down", "back", "back"}));
  EXPECT_EQ(under.log, Log{});
}

}  // namespace
