/*
 * Carries a quit question from the frame loop to the Android UI thread and its answer back through
 * two static flags. ShowAlert makes an object whose constructor posts ShowDialog to the UI thread,
 * and a button's listener later records the answer and clears the marker. Nothing calls the frame
 * loop back, so QuitCheck has to be polled.
 */
#include "game/platform/AndroidEscape.h"

#include "engine/app/Application.h"
#include "sdk/android/EnginePlayer.h"

namespace snowlark {

namespace {
constexpr const char* CLICK_LISTENER = "android.content.DialogInterface$OnClickListener";
}

bool AndroidEscape::QuitExists() {
  const engine::RuntimePlatform platform = engine::Application::Platform();
  return platform == engine::RuntimePlatform::Android || platform == engine::RuntimePlatform::Desktop;
}

void AndroidEscape::ShowAlert() {
  if (_instance.load()) return;
  // The previous object (its dialog long gone) is let go here, on the frame loop.
  _owned = std::make_unique<AndroidEscape>();
  _instance = _owned.get();
}

void AndroidEscape::QuitCheck() {
  // A no clears the marker as well, so the marker alone does not decide: the quit flag tells a yes
  // from a no.
  if (!_instance.load() && _applicationQuit.load()) engine::Application::Quit();
}

void AndroidEscape::ResetForNewProcess() {
  _instance = nullptr;
  _applicationQuit = false;
  _owned.reset();
}

AndroidEscape::AndroidEscape() {
  // A yes left over from an earlier dialog would make QuitCheck quit after a no to this one.
  _applicationQuit = false;
  sdk::android::JavaClass player(sdk::android::ENGINE_PLAYER_CLASS);
  sdk::android::JavaObject activity = player.GetStaticObject(sdk::android::CURRENT_ACTIVITY_FIELD);
  // The activity is captured by value because the UI thread may run the routine after this local
  // is gone.
  sdk::android::JavaRunnable routine{[this, activity] { ShowDialog(activity); }};
  activity.Call("runOnUiThread", {sdk::android::JavaValue(routine)});
}

// On the Android UI thread.
void AndroidEscape::ShowDialog(const sdk::android::JavaObject& activity) {
  using sdk::android::JavaValue;
  sdk::android::JavaObject builder = sdk::android::JavaObject::New("android.app.AlertDialog$Builder", {JavaValue(activity)});
  builder.Call("setTitle", {JavaValue(ALERT_TITLE)});
  builder.Call("setMessage", {JavaValue(ALERT_MESSAGE)});
  // Neither the back key nor a touch outside closes it: only its two buttons do.
  builder.Call("setCancelable", {JavaValue(false)});
  builder.Call("setPositiveButton", {JavaValue(ALERT_POSITIVE), JavaValue(std::shared_ptr<sdk::android::JavaProxy>(
                                                                     std::make_shared<PositiveButtonListner>(this)))});
  builder.Call("setNegativeButton", {JavaValue(ALERT_NEGATIVE), JavaValue(std::shared_ptr<sdk::android::JavaProxy>(
                                                                     std::make_shared<NegativeButtonListner>(this)))});
  sdk::android::JavaObject dialog = builder.CallObject("create", {});
  dialog.Call("show", {});
}

// The listeners are handed the object but keep nothing of it.
AndroidEscape::PositiveButtonListner::PositiveButtonListner(AndroidEscape*) : JavaProxy(CLICK_LISTENER) {}
AndroidEscape::NegativeButtonListner::NegativeButtonListner(AndroidEscape*) : JavaProxy(CLICK_LISTENER) {}

void AndroidEscape::PositiveButtonListner::Invoke(const std::string& method, const std::vector<sdk::android::JavaValue>&) {
  // The proxy is told the called method by name; a call other than the click must leave both flags
  // alone.
  if (method != "onClick") return;
  _applicationQuit = true;
  _instance = nullptr;
}

void AndroidEscape::NegativeButtonListner::Invoke(const std::string& method, const std::vector<sdk::android::JavaValue>&) {
  if (method != "onClick") return;
  // The quit flag stays false, as the constructor left it, so QuitCheck does nothing and ShowAlert
  // can open a new dialog.
  _instance = nullptr;
}

}  // namespace snowlark
