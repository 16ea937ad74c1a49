// Asks, in a native Android dialog, whether to quit the app, and quits once the player has
// confirmed. The dialog is built and shown on the Android UI thread; its two button listeners
// run there and only set the two static flags, which the title scene's frame step reads through
// QuitCheck. The app is never quit from the UI thread.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "sdk/android/JavaBridge.h"

namespace snowlark {

class AndroidEscape {
 public:
  static constexpr const char* ALERT_TITLE = "確認";
  static constexpr const char* ALERT_MESSAGE = "アプリケーションを終了しますか？";
  static constexpr const char* ALERT_POSITIVE = "はい";
  static constexpr const char* ALERT_NEGATIVE = "いいえ";

  // Whether the app can quit where it runs: on Android and the desktop; a web page cannot.
  static bool QuitExists();
  // Opens the dialog unless one is open already.
  static void ShowAlert();
  // Quits the app once the player has confirmed and the dialog has gone.
  static void QuitCheck();

  static bool IsDialogOpen() { return _instance.load() != nullptr; }
  static bool IsApplicationQuit() { return _applicationQuit.load(); }
  // Tests: back to the state at app start.
  static void ResetForNewProcess();

  AndroidEscape();

 private:
  class PositiveButtonListner final : public sdk::android::JavaProxy {
   public:
    explicit PositiveButtonListner(AndroidEscape* owner);
    void Invoke(const std::string& method, const std::vector<sdk::android::JavaValue>& args) override;
  };
  class NegativeButtonListner final : public sdk::android::JavaProxy {
   public:
    explicit NegativeButtonListner(AndroidEscape* owner);
    void Invoke(const std::string& method, const std::vector<sdk::android::JavaValue>& args) override;
  };

  void ShowDialog(const sdk::android::JavaObject& activity);

  // Set while a dialog is open: written by the frame loop (ShowAlert) and by the UI thread (the
  // listeners), so both flags are atomic. The listeners write the quit flag before they clear
  // the marker, and QuitCheck reads the marker first.
  static inline std::atomic<AndroidEscape*> _instance{nullptr};
  static inline std::atomic<bool> _applicationQuit{false};
  // The frame loop's ownership of the object behind the marker; replaced only by ShowAlert,
  // when the marker is clear.
  static inline std::unique_ptr<AndroidEscape> _owned;
};

}  // namespace snowlark
