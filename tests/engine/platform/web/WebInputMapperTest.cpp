#include "engine/platform/web/WebInputMapper.h"

#include <gtest/gtest.h>

using engine::InputState;
using engine::KeyCode;
using engine::web::KeyFromDom;
using engine::web::WebInputEvent;
using engine::web::WebInputKind;
using engine::web::WebInputMapper;

namespace {

WebInputEvent At(WebInputKind kind, float x, float y, int32_t touch = 0) {
  WebInputEvent e;
  e.kind = kind;
  e.x = x;
  e.y = y;
  e.touchId = touch;
  return e;
}

WebInputEvent Key(WebInputKind kind, KeyCode key) {
  WebInputEvent e;
  e.kind = kind;
  e.key = key;
  return e;
}

struct WebInputMapperTest : ::testing::Test {
  WebInputMapper mapper;
  InputState input;
  // A 390x844 CSS-pixel canvas at devicePixelRatio 3.
  void SetUp() override { mapper.SetViewport(390, 844, 1170, 2532); }
  void Poll() {
    input.BeginFrame();
    mapper.Poll(input);
  }
};

TEST_F(WebInputMapperTest, CssPixelsBecomeDrawablePixelsFromTheBottomLeft) {
  const engine::Vector2 p = mapper.CssToPixels(100, 44);
  EXPECT_FLOAT_EQ(p.x, 300);
  EXPECT_FLOAT_EQ(p.y, 2532 - 132);
}

TEST_F(WebInputMapperTest, ATapBetweenTwoFramesIsHeldForOneFrame) {
  mapper.Push(At(WebInputKind::TouchStart, 195, 422, 7));
  mapper.Push(At(WebInputKind::TouchEnd, 195, 422, 7));
  Poll();
  EXPECT_TRUE(input.PointerHeld());
  EXPECT_FLOAT_EQ(input.PointerPosition().x, 585);
  Poll();
  EXPECT_FALSE(input.PointerHeld());
}

TEST_F(WebInputMapperTest, TheFirstToPressOwnsThePointerUntilItLetsGo) {
  mapper.Push(At(WebInputKind::TouchStart, 10, 10, 1));
  Poll();
  // A second finger and the mouse are ignored while the first finger is down.
  mapper.Push(At(WebInputKind::TouchStart, 300, 300, 2));
  mapper.Push(At(WebInputKind::MouseMove, 200, 200));
  mapper.Push(At(WebInputKind::TouchEnd, 300, 300, 2));
  Poll();
  EXPECT_TRUE(input.PointerHeld());
  EXPECT_FLOAT_EQ(input.PointerPosition().x, 30);
  mapper.Push(At(WebInputKind::TouchMove, 20, 10, 1));
  mapper.Push(At(WebInputKind::TouchEnd, 20, 10, 1));
  Poll();
  EXPECT_FALSE(input.PointerHeld());
  EXPECT_FLOAT_EQ(input.PointerPosition().x, 60);
}

TEST_F(WebInputMapperTest, LosingThePageLetsGoOfThePointerAndEveryKey) {
  mapper.Push(At(WebInputKind::MouseDown, 50, 50));
  mapper.Push(Key(WebInputKind::KeyDown, KeyCode::Space));
  Poll();
  ASSERT_TRUE(input.PointerHeld());
  ASSERT_TRUE(input.KeyHeld(KeyCode::Space));
  WebInputEvent away;
  away.kind = WebInputKind::ReleaseAll;
  mapper.Push(away);
  Poll();
  EXPECT_FALSE(input.PointerHeld());
  EXPECT_FALSE(input.KeyHeld(KeyCode::Space));
  EXPECT_TRUE(input.KeyUp(KeyCode::Space));
}

TEST_F(WebInputMapperTest, AFullQueueDropsMovesButNeverAPressOrRelease) {
  mapper.Push(At(WebInputKind::MouseDown, 1, 1));
  for (int i = 0; i < WebInputMapper::QUEUE_CAPACITY + 20; ++i) mapper.Push(At(WebInputKind::MouseMove, 2, 2));
  mapper.Push(At(WebInputKind::MouseUp, 3, 3));
  Poll();
  EXPECT_TRUE(input.PointerHeld());  // pressed and released in one poll: held for this frame
  Poll();
  EXPECT_FALSE(input.PointerHeld());
}

TEST_F(WebInputMapperTest, ThreeFingersAtOncePressTheOverlayKey) {
  mapper.Push(At(WebInputKind::TouchStart, 50, 400, 1));
  mapper.Push(At(WebInputKind::TouchStart, 195, 400, 2));
  Poll();
  EXPECT_FALSE(input.KeyHeld(KeyCode::F3));
  mapper.Push(At(WebInputKind::TouchStart, 340, 400, 3));
  Poll();
  EXPECT_TRUE(input.KeyDown(KeyCode::F3));
  mapper.Push(At(WebInputKind::TouchStart, 340, 100, 4));  // a fourth finger is the same touch
  Poll();
  EXPECT_FALSE(input.KeyDown(KeyCode::F3));
  EXPECT_TRUE(input.KeyHeld(KeyCode::F3));
  mapper.Push(At(WebInputKind::TouchEnd, 340, 100, 4));
  mapper.Push(At(WebInputKind::TouchEnd, 340, 400, 3));
  Poll();
  EXPECT_TRUE(input.KeyUp(KeyCode::F3));
  mapper.Push(At(WebInputKind::TouchStart, 340, 400, 5));  // three again: a second press
  Poll();
  EXPECT_TRUE(input.KeyDown(KeyCode::F3));
  // The first finger still owns the pointer through all of it.
  EXPECT_TRUE(input.PointerHeld());
  EXPECT_FLOAT_EQ(input.PointerPosition().x, 150);
  mapper.Push(At(WebInputKind::TouchEnd, 340, 400, 5));
  mapper.Push(At(WebInputKind::TouchEnd, 195, 400, 2));
  mapper.Push(At(WebInputKind::TouchEnd, 50, 400, 1));
  Poll();
  EXPECT_FALSE(input.KeyHeld(KeyCode::F3));
  EXPECT_FALSE(input.PointerHeld());
}

// F3 on a keyboard and three fingers can overlap (a tablet with a keyboard): the key stays down
// until both have let go, and the page losing focus forgets the fingers.
TEST_F(WebInputMapperTest, TheOverlayKeyIsHeldWhileTheKeyboardOrTheFingersHoldIt) {
  mapper.Push(Key(WebInputKind::KeyDown, KeyCode::F3));
  for (int32_t id = 1; id <= 3; ++id) mapper.Push(At(WebInputKind::TouchStart, 100, 100, id));
  Poll();
  EXPECT_TRUE(input.KeyDown(KeyCode::F3));
  mapper.Push(Key(WebInputKind::KeyUp, KeyCode::F3));
  Poll();
  EXPECT_TRUE(input.KeyHeld(KeyCode::F3));
  EXPECT_FALSE(input.KeyUp(KeyCode::F3));
  mapper.Push(At(WebInputKind::TouchEnd, 100, 100, 3));
  Poll();
  EXPECT_TRUE(input.KeyUp(KeyCode::F3));

  for (int32_t id = 3; id <= 4; ++id) mapper.Push(At(WebInputKind::TouchStart, 100, 100, id));
  Poll();
  ASSERT_TRUE(input.KeyHeld(KeyCode::F3));  // four fingers down: 1, 2, 3 again and 4
  WebInputEvent away;
  away.kind = WebInputKind::ReleaseAll;
  mapper.Push(away);
  Poll();
  EXPECT_FALSE(input.KeyHeld(KeyCode::F3));
  // The fingers were forgotten with the page: one new finger is one finger, not a fourth.
  mapper.Push(At(WebInputKind::TouchStart, 100, 100, 9));
  Poll();
  EXPECT_FALSE(input.KeyHeld(KeyCode::F3));
}

TEST(WebKeyMap, DomKeysBecomeTheEnginesKeys) {
  struct Case { const char* dom; KeyCode key; };
  const Case cases[] = {
      {"a", KeyCode::A},          {"Z", KeyCode::Z},           {"7", KeyCode::Alpha7},
      {" ", KeyCode::Space},      {"ArrowLeft", KeyCode::LeftArrow}, {"Enter", KeyCode::Return},
      {"Backspace", KeyCode::Backspace}, {"Escape", KeyCode::Backspace},  // the back key on the web
      {"F1", KeyCode::F1},        {"F12", KeyCode::F12},       {"F13", KeyCode::None},
      {"Shift", KeyCode::None},   {"", KeyCode::None},         {"é", KeyCode::None},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyFromDom(c.dom), c.key) << "\"" << c.dom << "\"";
}

}  // namespace
