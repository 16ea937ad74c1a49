// The desktop backend's start-up and the figures it reports.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/runtime/Engine.h"
#include "tests/engine/platform/sdl/SdlTestKit.h"

namespace {

using engine::Rect;

class SdlPlatformTest : public ::testing::Test {
 protected:
  sdltest::TempDir _data;
};

// With no safe area, runtime or language set here, the platform has to report the whole screen,
// the desktop and English. The dpi is only required to be positive, not a given figure.
TEST_F(SdlPlatformTest, TheScreenIsTheDrawableInPixelsWithAFullSafeArea) {
  SDLTEST_CREATE_OR_SKIP(platform, sdltest::Offscreen(450, 800, _data.Path()));
  const engine::ScreenMetrics screen = platform->Screen();
  EXPECT_EQ(screen.width, 450);
  EXPECT_EQ(screen.height, 800);
  EXPECT_EQ(screen.safeArea, Rect(0, 0, 450, 800));
  EXPECT_GT(screen.dpi, 0.0f);
  EXPECT_EQ(platform->Runtime(), engine::RuntimePlatform::Desktop);
  EXPECT_EQ(platform->Language(), engine::SystemLanguage::English);
}

TEST_F(SdlPlatformTest, AGivenSafeAreaIsReportedAsGiven) {
  auto options = sdltest::Offscreen(300, 600, _data.Path());
  // The area keeps 30 pixels free at either end: 30 + 540 = 570 of 600.
  options.safeArea = Rect{0, 30, 300, 540};
  options.runtime = engine::RuntimePlatform::Android;
  options.language = engine::SystemLanguage::Japanese;
  SDLTEST_CREATE_OR_SKIP(platform, options);
  EXPECT_EQ(platform->Screen().safeArea, Rect(0, 30, 300, 540));
  EXPECT_EQ(platform->Runtime(), engine::RuntimePlatform::Android);
  EXPECT_EQ(platform->Language(), engine::SystemLanguage::Japanese);
}

// Calls the factory directly, because a null platform is the expected result here and no reason to
// skip. The message must hold the size as asked for, "0x800" and "450x-1".
TEST_F(SdlPlatformTest, BadWindowSizesAreRefusedWithTheSize) {
  for (auto [w, h] : {std::pair{0, 800}, std::pair{450, -1}}) {
    std::string error;
    auto platform = engine::sdl::CreateSdlPlatform(sdltest::Offscreen(w, h, _data.Path()), &error);
    EXPECT_EQ(platform, nullptr);
    EXPECT_NE(error.find(std::to_string(w) + "x" + std::to_string(h)), std::string::npos) << error;
  }
}

TEST_F(SdlPlatformTest, OffscreenRunsStepAFixedTimeAndOpenNoBrowser) {
  auto options = sdltest::Offscreen(200, 300, _data.Path());
  options.fixedDelta = 0.05;
  SDLTEST_CREATE_OR_SKIP(platform, options);
  EXPECT_DOUBLE_EQ(platform->NextFrameDelta(), 0.05);
  // Each call moves the simulated clock on, so two steps of 0.05 make the RealTime of 0.10 below;
  // no real time needs to pass.
  EXPECT_DOUBLE_EQ(platform->NextFrameDelta(), 0.05);
  EXPECT_DOUBLE_EQ(platform->RealTime(), 0.10);
  // Offscreen the address is only recorded, which lets the test read it back.
  platform->OpenURL("https://example.invalid/launcher.html");
  ASSERT_EQ(platform->OpenedUrls().size(), 1u);
  EXPECT_EQ(platform->OpenedUrls()[0], "https://example.invalid/launcher.html");
}

TEST_F(SdlPlatformTest, AnEngineRunsFramesOnItAndQuitsWhenTheWindowCloses) {
  SDLTEST_CREATE_OR_SKIP(platform, sdltest::Offscreen(90, 160, _data.Path()));
  engine::Engine engine(*platform);
  engine.Boot({});
  engine.Frame();
  engine.Frame();
  EXPECT_EQ(engine.GetClock().FrameCount(), 2u);
  EXPECT_FALSE(engine.IsQuitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // The queued quit takes effect only when a frame polls it, so the request shows after this call
  // and not after the push.
  engine.Frame();
  EXPECT_TRUE(engine.IsQuitRequested());
}

}  // namespace

namespace {

// On the desktop a shared run's link goes to SDL's clipboard (the system's in a window; offscreen,
// one SDL keeps itself), where the player pastes it from.
TEST(SdlClipboardTest, AShareGoesToTheClipboard) {
  // Declared before the platform, so the directory is destroyed after it.
  sdltest::TempDir data;
  SDLTEST_CREATE_OR_SKIP(platform, sdltest::Offscreen(90, 160, data.Path()));
  const std::string link = "https://quillmoth.example/snowlark/#run=U0xSUAEBAO_Nq4lnRSMB0gnYBBAyVHaYutz-BAN_RoQCpmApBg";
  EXPECT_EQ(platform->Share(link), engine::ShareResult::Copied);
  // SDL hands over a newly allocated string that the caller must release with SDL_free. The
  // comparison goes through std::string to compare the text, not the pointers.
  char* pasted = SDL_GetClipboardText();
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(std::string(pasted), link);
  SDL_free(pasted);
}

}  // namespace
