// The quit dialog on the title, played through the back key and the pointer: one dialog however
// often the key is pressed, built on the Android UI thread in Japanese; the back key and a touch
// outside leave it open and reach nothing beneath; "いいえ" lets the game go on, "はい" quits at
// the next frame's check.
#include <gtest/gtest.h>

#include "engine/input/KeyCode.h"
#include "game/platform/AndroidEscape.h"
#include "engine/BuildSettings.h"
#include "game/platform/AppPluginCode.h"
#include "game/ui/TitleScene.h"
#include "game/ui/TitleView.h"
#include "sdk/android/standin/AlertDialogWindow.h"
#include "tests/game/platform/PlatformFixture.h"

using sdk::android::standin::AlertDialogWindow;
using sdk::android::standin::JavaVm;
using snowlark::AndroidEscape;

namespace {

class QuitDialogTest : public gametest::PlatformFixture {
 protected:
  explicit QuitDialogTest(engine::testing::HarnessOptions options = gametest::GameOptions()) : PlatformFixture(options) {}
  void SetUp() override {
    PlatformFixture::SetUp();
    h->Boot({"TitleScene"});
    ASSERT_TRUE(StepUntil([] { return gametest::Find<snowlark::TitleView>() && gametest::Find<snowlark::TitleView>()->IsVisible(); }, 3));
    h->StepSeconds(0.5);
  }
  // The back key, then frames until the UI thread has shown what was posted.
  void Back() {
    h->PressKey(engine::KeyCode::Backspace);
    h->Step();
    ASSERT_TRUE(JavaVm::Instance().WaitUiThreadIdle());
    h->Step(2);
  }
  std::size_t Dialogs() { return JavaVm::Instance().Dialogs().Count(); }
  void TapButton(int32_t which) {
    engine::Rect r;
    ASSERT_TRUE(AlertDialogWindow::ButtonRect(which, r));
    h->Tap({r.x + r.width / 2, r.y + r.height / 2}, 6);
    ASSERT_TRUE(JavaVm::Instance().WaitUiThreadIdle());
    h->Step(2);
  }
};

TEST_F(QuitDialogTest, BackKeyOpensOneJapaneseDialogAndPressingItAgainOpensNoSecond) {
  Back();
  ASSERT_EQ(Dialogs(), 1u);
  EXPECT_TRUE(AlertDialogWindow::Showing());
  EXPECT_TRUE(AndroidEscape::IsDialogOpen());
  sdk::android::standin::DialogContent shown;
  uint64_t generation = 0;
  bool any = false;
  ASSERT_TRUE(JavaVm::Instance().Dialogs().TopIfChanged(generation, shown, any));
  EXPECT_EQ(shown.title, "確認");
  EXPECT_EQ(shown.message, "アプリケーションを終了しますか？");
  EXPECT_EQ(shown.positiveText, "はい");
  EXPECT_EQ(shown.negativeText, "いいえ");
  EXPECT_FALSE(shown.cancelable);

  // The dialog takes the key: the title never sees it, and no second dialog comes.
  Back();
  EXPECT_EQ(Dialogs(), 1u);
  AndroidEscape::ShowAlert();
  ASSERT_TRUE(JavaVm::Instance().WaitUiThreadIdle());
  EXPECT_EQ(Dialogs(), 1u);
}

TEST_F(QuitDialogTest, TouchOutsideLeavesItOpenAndReachesNothingBeneath) {
  Back();
  ASSERT_EQ(Dialogs(), 1u);
  snowlark::TitleView* menu = gametest::Find<snowlark::TitleView>();
  // The Start button lies outside the dialog's card, under the dimmed screen.
  gametest::TapOn(*h, *menu->_buttonStart);
  ASSERT_TRUE(JavaVm::Instance().WaitUiThreadIdle());
  h->StepSeconds(1);
  EXPECT_EQ(Dialogs(), 1u);
  EXPECT_TRUE(gametest::Find<snowlark::TitleScene>() != nullptr);
  EXPECT_TRUE(menu->IsVisible());
}

TEST_F(QuitDialogTest, NoClosesItTheGameGoesOnAndTheNextBackKeyOpensANewOne) {
  Back();
  TapButton(sdk::android::standin::BUTTON_NEGATIVE);
  EXPECT_EQ(Dialogs(), 0u);
  EXPECT_FALSE(AndroidEscape::IsDialogOpen());
  h->StepSeconds(1);
  EXPECT_FALSE(h->GetEngine().IsQuitRequested());
  Back();
  EXPECT_EQ(Dialogs(), 1u);
}

TEST_F(QuitDialogTest, YesQuitsAtTheNextCheck) {
  Back();
  EXPECT_FALSE(h->GetEngine().IsQuitRequested());  // QuitCheck with the dialog open does nothing
  engine::Rect r;
  ASSERT_TRUE(AlertDialogWindow::ButtonRect(sdk::android::standin::BUTTON_POSITIVE, r));
  h->Tap({r.x + r.width / 2, r.y + r.height / 2}, 6);
  ASSERT_TRUE(JavaVm::Instance().WaitUiThreadIdle());
  EXPECT_TRUE(AndroidEscape::IsApplicationQuit());
  EXPECT_FALSE(AndroidEscape::IsDialogOpen());
  h->Step();  // the title's frame step runs the check
  EXPECT_TRUE(h->GetEngine().IsQuitRequested());
}

TEST_F(QuitDialogTest, QuitCheckBeforeAnyDialogDoesNothing) {
  AndroidEscape::QuitCheck();
  h->StepSeconds(0.5);
  EXPECT_FALSE(h->GetEngine().IsQuitRequested());
}

// On Android the back key arrives as Escape; Backspace is nothing there.
class AndroidQuitDialogTest : public QuitDialogTest {
 protected:
  static engine::testing::HarnessOptions Android() {
    engine::testing::HarnessOptions o = gametest::GameOptions();
    o.platform = engine::RuntimePlatform::Android;
    return o;
  }
  AndroidQuitDialogTest() : QuitDialogTest(Android()) {}
};

TEST_F(AndroidQuitDialogTest, EscapeIsTheBackKey) {
  h->PressKey(engine::KeyCode::Backspace);
  h->Step(2);
  ASSERT_TRUE(JavaVm::Instance().WaitUiThreadIdle());
  EXPECT_EQ(Dialogs(), 0u);
  h->PressKey(engine::KeyCode::Escape);
  h->Step();
  ASSERT_TRUE(JavaVm::Instance().WaitUiThreadIdle());
  h->Step(2);
  EXPECT_EQ(Dialogs(), 1u);
  // The dialog is not cancelable: Escape, Android's back, leaves it up.
  h->PressKey(engine::KeyCode::Escape);
  h->Step();
  ASSERT_TRUE(JavaVm::Instance().WaitUiThreadIdle());
  h->Step(2);
  EXPECT_EQ(Dialogs(), 1u);
}

// A page cannot quit: on the web the back key on the title opens no dialog, and nothing else
// takes it (the title stays, the sound of a button is not played).
class WebQuitDialogTest : public QuitDialogTest {
 protected:
  static engine::testing::HarnessOptions Web() {
    engine::testing::HarnessOptions o = gametest::GameOptions();
    o.platform = engine::RuntimePlatform::Web;
    return o;
  }
  WebQuitDialogTest() : QuitDialogTest(Web()) {}
};

TEST_F(WebQuitDialogTest, TheBackKeyOnTheTitleOpensNoDialog) {
  for (engine::KeyCode key : {engine::KeyCode::Backspace, engine::KeyCode::Escape}) {
    h->PressKey(key);
    h->Step();
    ASSERT_TRUE(JavaVm::Instance().WaitUiThreadIdle());
    h->Step(2);
  }
  EXPECT_EQ(Dialogs(), 0u);
  EXPECT_FALSE(AndroidEscape::IsDialogOpen());
  EXPECT_FALSE(AlertDialogWindow::Showing());
  snowlark::TitleView* menu = gametest::Find<snowlark::TitleView>();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->IsVisible());
  EXPECT_FALSE(menu->OnBackButtonPressed()) << "the title took a key it does nothing with";
}

TEST(QuitDialogThreadTest, TheDialogCanOnlyBeBuiltOnTheUiThread) {
  gametest::ResetPlatformServices();
  sdk::android::JavaObject activity = sdk::android::JavaClass("org.snowlark.engine.EnginePlayer").GetStaticObject("currentActivity");
  EXPECT_THROW(sdk::android::JavaObject::New("android.app.AlertDialog$Builder", {sdk::android::JavaValue(activity)}),
               sdk::android::JavaException);
  EXPECT_THROW(sdk::android::JavaClass("com.example.Missing"), sdk::android::JavaException);
}

TEST(AnalyticsTest, StartUpHandsThePluginTheActivityAndTheKey) {
  gametest::ResetPlatformServices();
  snowlark::AppPluginCode::SetupFlurryAnalytics();
  const sdk::android::standin::FlurryRecord record = JavaVm::Instance().Flurry();
  EXPECT_EQ(record.initializeCalls, 1);
  EXPECT_TRUE(record.activityGiven);
  EXPECT_EQ(record.apiKey, engine::build::FlurryApiKey);
  EXPECT_EQ(record.apiKey.size(), 20u);
  gametest::ResetPlatformServices();
}

// "はい", and the dialog asked for again before the title's next check (the back key pressed at
// once): the new dialog starts unconfirmed, so "いいえ" on it lets the game go on.
TEST_F(QuitDialogTest, ADialogOpenedAfterYesStartsAfreshAndNoOnItKeepsTheGame) {
  Back();
  sdk::android::standin::DialogContent shown;
  uint64_t generation = 0;
  bool any = false;
  ASSERT_TRUE(JavaVm::Instance().Dialogs().TopIfChanged(generation, shown, any));
  // The player's "はい", handled on the UI thread between two of the game's frames.
  JavaVm::Instance().Dialogs().PressButton(shown.id, sdk::android::standin::BUTTON_POSITIVE);
  ASSERT_TRUE(JavaVm::Instance().WaitUiThreadIdle());
  ASSERT_TRUE(AndroidEscape::IsApplicationQuit());
  AndroidEscape::ShowAlert();  // what the title's back key does
  ASSERT_TRUE(JavaVm::Instance().WaitUiThreadIdle());
  h->Step(2);
  EXPECT_FALSE(h->GetEngine().IsQuitRequested());
  ASSERT_EQ(Dialogs(), 1u);
  TapButton(sdk::android::standin::BUTTON_NEGATIVE);
  h->StepSeconds(1);
  EXPECT_FALSE(h->GetEngine().IsQuitRequested()) << "the player said no";
  EXPECT_TRUE(gametest::Find<snowlark::TitleView>()->IsVisible());
}

}  // namespace
