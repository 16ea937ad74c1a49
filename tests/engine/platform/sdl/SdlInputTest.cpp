// The desktop backend's input: SDL events pushed onto SDL's own queue, polled by the platform,
// read back from the engine's input state.
#include <gtest/gtest.h>

#include <SDL.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/input/InputState.h"
#include "engine/platform/sdl/SdlInputMapper.h"
#include "engine/platform/sdl/SdlKeyMap.h"
#include "tests/engine/platform/sdl/SdlTestKit.h"

namespace {

using engine::InputState;
using engine::KeyCode;
using engine::RuntimePlatform;
using engine::Vector2;

// The zeroed event leaves every unset field at 0, including the window id. Coordinates are window
// points counted down from the top-left, as SDL reports them. A `which` of SDL_TOUCH_MOUSEID marks
// a mouse event SDL derived from a touch.
SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

// The button mask in `motion.state` stays zero, so a test that moves while pressed relies on the
// press being remembered from the earlier button event.
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.which = which;
  return e;
}

// Finger positions are fractions of the window from 0 to 1, with y growing downwards, not points
// as for the mouse. The default touch id only has to differ from SDL_MOUSE_TOUCHID, which marks
// touches derived from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Only the keycode is filled in and the scancode stays unknown, so the tests hold only for a
// mapping that goes by `keysym.sym`. A nonzero `repeat` marks the keyboard's auto-repeat.
SDL_Event Key(bool down, SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat;
  e.key.keysym.sym = key;
  return e;
}

SDL_Event Window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// One frame of the engine's input step: edges cleared, then the platform polls SDL's queue.
void Frame(engine::sdl::SdlPlatform& platform, InputState& input, std::initializer_list<SDL_Event> events) {
  // SDL_PushEvent takes a non-const pointer, hence the copy of each list element; it returns 1
  // only when the event was queued. A failed ASSERT here leaves this helper, not the test that
  // called it.
  for (SDL_Event e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  // Must come before the poll: clearing the edges afterwards would wipe out the ones this frame's
  // events have just made, before the test reads them.
  input.BeginFrame();
  platform.PollEvents(input);
}

// GoogleTest builds a new fixture for each test, so no two share a data directory. The platform is
// a local of the test body and is therefore destroyed before the directory.
class SdlInputTest : public ::testing::Test {
 protected:
  sdltest::TempDir _data;
};

// The window is 450x800 points with an equal drawable, so a point is a pixel; y is flipped and a
// mouse position names the centre of its pixel.
TEST_F(SdlInputTest, MouseDrivesThePointerInPixelsFromTheBottomLeft) {
  SDLTEST_CREATE_OR_SKIP(platform, sdltest::Offscreen(450, 800, _data.Path()));
  InputState input;

  Frame(*platform, input, {MouseMotion(10, 20)});
  EXPECT_FALSE(input.PointerHeld()) << "hovering is not a press";
  // The pixel centre is x = 10 + 0.5 = 10.5, and y flipped from the top is 800 - (20 + 0.5) =
  // 779.5.
  EXPECT_EQ(input.PointerPosition(), Vector2(10.5f, 779.5f));

  Frame(*platform, input, {MouseButton(true, 100, 200)});
  EXPECT_TRUE(input.PointerHeld());
  EXPECT_EQ(input.PointerPosition(), Vector2(100.5f, 599.5f));

  // No button event is sent in this frame, so the held state has to carry over from the press
  // before it. Row 799 is the last one, which flips to 800 - 799.5 = 0.5.
  Frame(*platform, input, {MouseMotion(0, 799)});
  EXPECT_TRUE(input.PointerHeld()) << "held across frames without new events";
  EXPECT_EQ(input.PointerPosition(), Vector2(0.5f, 0.5f)) << "the bottom-left pixel";

  // The release carries its own position, and the pointer has to move there even though no motion
  // event precedes it.
  Frame(*platform, input, {MouseButton(false, 449, 0)});
  EXPECT_FALSE(input.PointerHeld());
  EXPECT_EQ(input.PointerPosition(), Vector2(449.5f, 799.5f)) << "the top-right pixel";
}

// Presses that must not count come in two kinds: a real mouse's other buttons, and a left button
// whose `which` says that SDL derived it from a touch.
TEST_F(SdlInputTest, OnlyTheLeftButtonAndRealMiceCount) {
  SDLTEST_CREATE_OR_SKIP(platform, sdltest::Offscreen(450, 800, _data.Path()));
  InputState input;
  Frame(*platform, input, {MouseButton(true, 5, 5, SDL_BUTTON_RIGHT), MouseButton(true, 6, 6, SDL_BUTTON_MIDDLE)});
  EXPECT_FALSE(input.PointerHeld());
  // SDL makes mouse events out of touches; the touch itself is what counts.
  Frame(*platform, input, {MouseButton(true, 7, 7, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});
  EXPECT_FALSE(input.PointerHeld());
}

TEST_F(SdlInputTest, AClickWithinOneFrameIsHeldForThatFrame) {
  SDLTEST_CREATE_OR_SKIP(platform, sdltest::Offscreen(450, 800, _data.Path()));
  InputState input;
  // Both events wait in the queue for the same poll. Applying the release at once would leave
  // nothing held by the time the game looks, so it has to be put off to the next frame.
  Frame(*platform, input, {MouseButton(true, 40, 60), MouseButton(false, 40, 60)});
  EXPECT_TRUE(input.PointerHeld()) << "a click between two frames must not be lost";
  EXPECT_EQ(input.PointerPosition(), Vector2(40.5f, 739.5f));
  // No events are needed for the postponed release; the next BeginFrame and poll alone deliver it.
  Frame(*platform, input, {});
  EXPECT_FALSE(input.PointerHeld()) << "released in the next frame";
}

// The pointer belongs to a finger id from its down event to its up event. Everything else that
// arrives in between, from fingers or the mouse, must neither move it nor release it.
TEST_F(SdlInputTest, TheFirstFingerOwnsThePointerUntilItLifts) {
  SDLTEST_CREATE_OR_SKIP(platform, sdltest::Offscreen(450, 800, _data.Path()));
  InputState input;

  Frame(*platform, input, {Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f)});
  EXPECT_TRUE(input.PointerHeld());
  // Fractions scale straight to pixels with no half-pixel added: x = 0.25 * 450 = 112.5 and y = (1
  // - 0.75) * 800 = 200.
  EXPECT_EQ(input.PointerPosition(), Vector2(112.5f, 200.0f));

  // The mouse press here never gets a matching release. The pointer must still read as released
  // once finger 7 lifts, so an ignored press may not be kept for later.
  Frame(*platform, input, {Finger(SDL_FINGERDOWN, 8, 0.9f, 0.1f), Finger(SDL_FINGERMOTION, 8, 0.8f, 0.1f),
                           MouseButton(true, 3, 3), MouseMotion(4, 4)});
  EXPECT_EQ(input.PointerPosition(), Vector2(112.5f, 200.0f)) << "a second finger and the mouse are ignored meanwhile";

  Frame(*platform, input, {Finger(SDL_FINGERUP, 8, 0.8f, 0.1f)});
  EXPECT_TRUE(input.PointerHeld()) << "the other finger lifting does not release the pointer";

  Frame(*platform, input, {Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f)});
  EXPECT_EQ(input.PointerPosition(), Vector2(225.0f, 400.0f));

  Frame(*platform, input, {Finger(SDL_FINGERUP, 7, 0.5f, 0.5f)});
  EXPECT_FALSE(input.PointerHeld());

  // Touches SDL makes out of the mouse are not a second press.
  Frame(*platform, input, {Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)});
  EXPECT_FALSE(input.PointerHeld());
}

// Neither a button-up nor a key-up event is pushed; the focus loss alone has to release both.
// Otherwise a key let go while another window has the focus would stay held in the game.
TEST_F(SdlInputTest, LosingFocusReleasesThePointerAndKeys) {
  SDLTEST_CREATE_OR_SKIP(platform, sdltest::Offscreen(450, 800, _data.Path()));
  InputState input;
  Frame(*platform, input, {MouseButton(true, 10, 10), Key(true, SDLK_SPACE)});
  ASSERT_TRUE(input.PointerHeld());
  ASSERT_TRUE(input.KeyHeld(KeyCode::Space));
  Frame(*platform, input, {Window(SDL_WINDOWEVENT_FOCUS_LOST)});
  EXPECT_FALSE(input.PointerHeld());
  EXPECT_FALSE(input.KeyHeld(KeyCode::Space));
  // The key must give a proper up edge, not just stop being held, so that code waiting for the
  // release still sees it.
  EXPECT_TRUE(input.KeyUp(KeyCode::Space));
}

TEST_F(SdlInputTest, ClosingTheWindowOrQuittingRequestsClose) {
  // Each pass creates its own platform, because the close request from the first would make the
  // second pass's opening check fail.
  for (Uint32 type : {Uint32(SDL_QUIT), Uint32(SDL_WINDOWEVENT)}) {
    SDLTEST_CREATE_OR_SKIP(platform, sdltest::Offscreen(450, 800, _data.Path()));
    InputState input;
    Frame(*platform, input, {});
    EXPECT_FALSE(platform->CloseRequested());
    SDL_Event e = type == SDL_QUIT ? SDL_Event{} : Window(SDL_WINDOWEVENT_CLOSE);
    // SDL_Event{} has type 0, so the quit event gets its type here. For the window event this
    // writes the value it already has.
    e.type = type;
    Frame(*platform, input, {e});
    EXPECT_TRUE(platform->CloseRequested()) << "event type " << type;
  }
}

// The app's leaves and returns, as SDL reports them on the desktop (the window) and on a phone
// (the app's own events): the platform tells the engine of each leave once, and its listener
// (the sound output) hears each change.
struct BackgroundCase {
  const char* name;
  Uint32 leave, back;  // event types; SDL_WINDOWEVENT means the window event below
  // Read only when the matching event type is SDL_WINDOWEVENT; the rows with app events leave them
  // at 0.
  Uint8 leaveWindow, backWindow;
};

class SdlBackgroundTest : public ::testing::TestWithParam<BackgroundCase> {
 protected:
  sdltest::TempDir _data;
};

// Lets one test body serve both kinds of row: a window event carries its meaning in a sub-code,
// while an app event is told by its type alone.
SDL_Event Lifecycle(Uint32 type, Uint8 window) {
  if (type == SDL_WINDOWEVENT) return Window(window);
  SDL_Event e{};
  e.type = type;
  return e;
}

// InBackground is a lasting state, while TakeSentToBackground is a flag that reading clears. The
// test keeps them apart: the state follows the latest event, but the flag survives a return until
// someone takes it.
TEST_P(SdlBackgroundTest, ALeaveIsToldOnceAndTheListenerHearsBoth) {
  const BackgroundCase& c = GetParam();
  SDLTEST_CREATE_OR_SKIP(platform, sdltest::Offscreen(450, 800, _data.Path()));
  std::vector<bool> heard;
  platform->SetBackgroundListener([&](bool away) { heard.push_back(away); });
  InputState input;
  // An empty frame first polls whatever is already queued, so the checks below start from a
  // settled foreground state.
  Frame(*platform, input, {});
  ASSERT_FALSE(platform->TakeSentToBackground());
  ASSERT_FALSE(platform->InBackground());

  Frame(*platform, input, {Lifecycle(c.leave, c.leaveWindow)});
  EXPECT_TRUE(platform->InBackground());
  EXPECT_TRUE(platform->TakeSentToBackground());
  EXPECT_FALSE(platform->TakeSentToBackground()) << "told once";
  Frame(*platform, input, {Lifecycle(c.leave, c.leaveWindow)});  // SDL may say it twice
  EXPECT_FALSE(platform->TakeSentToBackground());

  Frame(*platform, input, {Lifecycle(c.back, c.backWindow)});
  EXPECT_FALSE(platform->InBackground());
  EXPECT_FALSE(platform->TakeSentToBackground());
  // Away and back between two frames: the leave is still told.
  Frame(*platform, input, {Lifecycle(c.leave, c.leaveWindow), Lifecycle(c.back, c.backWindow)});
  EXPECT_TRUE(platform->TakeSentToBackground());
  EXPECT_FALSE(platform->InBackground());
  // Five events give four calls: leave (true), the repeated leave (none), back (false), then the
  // leave and back of the last frame (true, false). The listener hears changes, not events.
  EXPECT_EQ(heard, (std::vector<bool>{true, false, true, false}));
}

// The two app rows send a different leave event each, so either one alone must count as leaving.
// The names become part of the test names, so they must be unique and may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Lifecycle, SdlBackgroundTest,
    ::testing::Values(BackgroundCase{"Minimised", SDL_WINDOWEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                      BackgroundCase{"Hidden", SDL_WINDOWEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
                      BackgroundCase{"AppWillEnterBackground", SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERFOREGROUND, 0, 0},
                      BackgroundCase{"AppDidEnterBackground", SDL_APP_DIDENTERBACKGROUND, SDL_APP_DIDENTERFOREGROUND, 0, 0}),
    [](const auto& param) { return std::string(param.param.name); });

// --- keys -------------------------------------------------------------------------------------

struct KeyCase {
  const char* name;  // the test's name
  const char* what;
  RuntimePlatform runtime;
  SDL_Keycode key;
  std::vector<KeyCode> down;  // every engine key with a down edge, nothing else
};

class SdlKeyTest : public ::testing::TestWithParam<KeyCase> {
 protected:
  sdltest::TempDir _data;
};

// Takes one key through press, auto-repeat and release, a frame for each, so that every edge is
// checked apart from the others.
TEST_P(SdlKeyTest, APressGivesExactlyTheseKeyEdges) {
  const KeyCase& c = GetParam();
  auto options = sdltest::Offscreen(450, 800, _data.Path());
  // The same SDL key can press different engine keys depending on this setting, so it has to be
  // set before the platform is created.
  options.runtime = c.runtime;
  SDLTEST_CREATE_OR_SKIP(platform, options);
  InputState input;
  Frame(*platform, input, {Key(true, c.key)});
  // Walks all engine keys rather than just the expected ones, so an extra edge fails too. For the
  // unknown key the list is empty and no key at all may go down.
  for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
    const auto code = static_cast<KeyCode>(k);
    const bool expected = std::find(c.down.begin(), c.down.end(), code) != c.down.end();
    EXPECT_EQ(input.KeyDown(code), expected) << c.what << ": engine key " << k;
  }
  Frame(*platform, input, {Key(true, c.key, 1)});
  for (KeyCode code : c.down) EXPECT_FALSE(input.KeyDown(code)) << c.what << ": auto-repeat is not a new press";
  Frame(*platform, input, {Key(false, c.key)});
  for (KeyCode code : c.down) {
    EXPECT_TRUE(input.KeyUp(code)) << c.what;
    EXPECT_FALSE(input.KeyHeld(code)) << c.what;
  }
}

// The doubling runs one way on each runtime. On the desktop Escape also presses Backspace, but
// Backspace presses only itself; on Android it is Backspace that also presses Escape.
INSTANTIATE_TEST_SUITE_P(
    Keys, SdlKeyTest,
    ::testing::Values(KeyCase{"BackspaceOnDesktop", "Backspace is the desktop's back key", RuntimePlatform::Desktop, SDLK_BACKSPACE, {KeyCode::Backspace}},
                      KeyCase{"EscapeOnDesktop", "Escape also goes back on the desktop", RuntimePlatform::Desktop, SDLK_ESCAPE,
                              {KeyCode::Escape, KeyCode::Backspace}},
                      KeyCase{"PhoneBackOnDesktop", "a phone's back button on the desktop runtime", RuntimePlatform::Desktop, SDLK_AC_BACK,
                              {KeyCode::Escape, KeyCode::Backspace}},
                      KeyCase{"EscapeOnAndroid", "Escape is Android's back key", RuntimePlatform::Android, SDLK_ESCAPE, {KeyCode::Escape}},
                      KeyCase{"BackspaceOnAndroid", "Backspace also goes back on Android", RuntimePlatform::Android, SDLK_BACKSPACE,
                              {KeyCode::Backspace, KeyCode::Escape}},
                      KeyCase{"PhoneBackOnAndroid", "Android's back button", RuntimePlatform::Android, SDLK_AC_BACK, {KeyCode::Escape}},
                      KeyCase{"Letter", "a letter", RuntimePlatform::Desktop, SDLK_q, {KeyCode::Q}},
                      KeyCase{"Digit", "a digit", RuntimePlatform::Desktop, SDLK_7, {KeyCode::Alpha7}},
                      KeyCase{"FunctionKey", "a function key", RuntimePlatform::Desktop, SDLK_F12, {KeyCode::F12}},
                      KeyCase{"KeypadEnter", "keypad Enter", RuntimePlatform::Desktop, SDLK_KP_ENTER, {KeyCode::Return}},
                      KeyCase{"Arrow", "an arrow", RuntimePlatform::Desktop, SDLK_LEFT, {KeyCode::LeftArrow}},
                      KeyCase{"UnknownKey", "a key the engine does not know", RuntimePlatform::Desktop, SDLK_CAPSLOCK, {}}),
    [](const ::testing::TestParamInfo<KeyCase>& param) { return std::string(param.param.name); });

// Drives the mapper without a platform, so the test itself has to call BeginFrame and then
// BeginPoll. Escape and Backspace both hold the engine's Backspace here, and releasing one holder
// must not release the key.
TEST(SdlInputMapperTest, TwoKeysHoldingTheBackKeyReleaseItWhenBothAreUp) {
  engine::sdl::SdlInputMapper mapper(RuntimePlatform::Desktop);
  InputState input;
  const auto handle = [&](SDL_Event e) { mapper.Handle(e, input); };
  input.BeginFrame();
  mapper.BeginPoll(input);
  handle(Key(true, SDLK_ESCAPE));
  handle(Key(true, SDLK_BACKSPACE));
  EXPECT_TRUE(input.KeyDown(KeyCode::Backspace));
  input.BeginFrame();
  mapper.BeginPoll(input);
  handle(Key(false, SDLK_ESCAPE));
  EXPECT_TRUE(input.KeyHeld(KeyCode::Backspace)) << "Backspace itself is still down";
  EXPECT_FALSE(input.KeyUp(KeyCode::Backspace));
  EXPECT_TRUE(input.KeyUp(KeyCode::Escape));
  // Still the same frame as Escape's release: the last holder going up is what makes Backspace's
  // up edge, and it shows at once.
  handle(Key(false, SDLK_BACKSPACE));
  EXPECT_TRUE(input.KeyUp(KeyCode::Backspace));
  EXPECT_FALSE(input.KeyHeld(KeyCode::Backspace));
}

// The overlay key F3 follows the number of fingers down: pressed when it reaches three, held above
// that, released when it falls below. The counts run 2, 3, 4, 2, 3, 0.
TEST(SdlInputMapperTest, ThreeFingersAtOncePressTheOverlayKey) {
  engine::sdl::SdlInputMapper mapper(RuntimePlatform::Android);
  InputState input;
  const auto frame = [&](std::initializer_list<SDL_Event> events) {
    input.BeginFrame();
    mapper.BeginPoll(input);
    for (const SDL_Event& e : events) mapper.Handle(e, input);
  };
  frame({Finger(SDL_FINGERDOWN, 1, 0.2f, 0.5f), Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f)});
  EXPECT_FALSE(input.KeyHeld(KeyCode::F3));
  frame({Finger(SDL_FINGERDOWN, 3, 0.8f, 0.5f)});
  EXPECT_TRUE(input.KeyDown(KeyCode::F3));
  frame({Finger(SDL_FINGERDOWN, 4, 0.8f, 0.2f)});  // a fourth finger is the same touch
  EXPECT_FALSE(input.KeyDown(KeyCode::F3));
  EXPECT_TRUE(input.KeyHeld(KeyCode::F3));
  // Lifting two of the four fingers leaves two, below the three needed, so F3 goes up although
  // fingers 1 and 2 still touch.
  frame({Finger(SDL_FINGERUP, 4, 0.8f, 0.2f), Finger(SDL_FINGERUP, 3, 0.8f, 0.5f)});
  EXPECT_TRUE(input.KeyUp(KeyCode::F3));
  frame({Finger(SDL_FINGERDOWN, 5, 0.8f, 0.5f)});  // three again: a second press
  EXPECT_TRUE(input.KeyDown(KeyCode::F3));
  // Finger 1 came down first and owns the pointer, so its lift here is also what ends the pointer
  // press.
  frame({Finger(SDL_FINGERUP, 5, 0.8f, 0.5f), Finger(SDL_FINGERUP, 2, 0.5f, 0.5f), Finger(SDL_FINGERUP, 1, 0.2f, 0.5f)});
  EXPECT_FALSE(input.KeyHeld(KeyCode::F3));
  EXPECT_FALSE(input.PointerHeld());
}

// On a HiDPI screen the drawable has more pixels than the window has points.
TEST(SdlInputMapperTest, PointsScaleToDrawablePixels) {
  struct Case {
    int windowW, windowH, pixelW, pixelH;
    float x, y;
    Vector2 expected;
  };
  // The half point is added before scaling. In the third row the scale is 675 / 450 = 1.5, so x =
  // 100.5 * 1.5 = 150.75 and y = 1200 - 150.75 = 1049.25. At equal sizes, as in the last row, this
  // gives plain pixel centres.
  const Case cases[] = {
      {450, 800, 900, 1600, 0, 0, {1.0f, 1599.0f}},
      {450, 800, 900, 1600, 449, 799, {899.0f, 1.0f}},
      {450, 800, 675, 1200, 100, 100, {150.75f, 1049.25f}},
      {750, 1334, 750, 1334, 375, 667, {375.5f, 666.5f}},
  };
  for (const Case& c : cases) {
    engine::sdl::SdlInputMapper mapper(RuntimePlatform::Desktop);
    // The conversion depends on these sizes, so they have to be set before WindowToPixels is
    // called.
    mapper.SetViewport(c.windowW, c.windowH, c.pixelW, c.pixelH);
    const Vector2 p = mapper.WindowToPixels(c.x, c.y);
    EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.windowW << "x" << c.windowH << " -> " << c.pixelW << "x" << c.pixelH;
    EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.windowW << "x" << c.windowH << " -> " << c.pixelW << "x" << c.pixelH;
  }
}

}  // namespace
