// The stand-in's Java side: the few Java classes the game reaches through the bridge, an
// activity whose UI thread is a real thread running posted runnables in order, Android's alert
// dialog (drawn by the engine as a native-looking modal window) and the app's analytics plugin,
// which records the call it gets.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/android/JavaBridge.h"
#include "sdk/common/TimedWorker.h"

namespace sdk::android::standin {

// One object of the stand-in's Java side.
class JavaInstance {
 public:
  explicit JavaInstance(std::string className) : _className(std::move(className)) {}
  virtual ~JavaInstance() = default;
  const std::string& ClassName() const { return _className; }
  // Throws JavaException for a method the class does not have.
  virtual JavaValue Call(const std::string& method, const std::vector<JavaValue>& args);

 private:
  std::string _className;
};

// Android's DialogInterface button codes.
inline constexpr int32_t BUTTON_POSITIVE = -1;
inline constexpr int32_t BUTTON_NEGATIVE = -2;

// A dialog as shown: what the window draws and where its answers go.
struct DialogContent {
  uint64_t id = 0;
  std::string title;
  std::string message;
  std::string positiveText;
  std::string negativeText;
  std::shared_ptr<JavaProxy> positiveListener;
  std::shared_ptr<JavaProxy> negativeListener;
  bool cancelable = true;
  JavaObject dialog;
};

// The dialogs on screen, topmost last. Shown and dismissed on the UI thread; read by the frame
// loop, which sends the player's answers back to the UI thread.
class DialogWindows {
 public:
  void Show(DialogContent content);
  void Dismiss(uint64_t id);
  // Frame loop: the topmost dialog, when the shown set changed since `seenGeneration`.
  bool TopIfChanged(uint64_t& seenGeneration, DialogContent& out, bool& any) const;
  std::size_t Count() const;
  void Clear();

  // Frame loop: the player pressed a button / the back key / outside the dialog.
  void PressButton(uint64_t id, int32_t which);
  void Cancel(uint64_t id);

 private:
  mutable std::mutex _mutex;
  std::vector<DialogContent> _shown;
  std::atomic<uint64_t> _generation{1};
};

// The analytics plugin's record of its start-up calls.
struct FlurryRecord {
  int initializeCalls = 0;
  bool activityGiven = false;
  std::string apiKey;  // kept for tests to compare; never printed
};

class JavaVm {
 public:
  static JavaVm& Instance();

  // Throws JavaException when there is no class of that name.
  JavaObject New(const std::string& className, const std::vector<JavaValue>& args);
  JavaObject GetStatic(const std::string& className, const std::string& field);
  void CallStatic(const std::string& className, const std::string& method, const std::vector<JavaValue>& args);
  bool HasClass(const std::string& className) const;

  TimedWorker& UiThread() { return _uiThread; }
  bool OnUiThread() const { return _uiThread.OnWorkerThread(); }
  // Tests: waits until the UI thread has run everything posted to it.
  bool WaitUiThreadIdle(double timeoutSeconds = 5.0) { return _uiThread.WaitIdle(timeoutSeconds); }
  DialogWindows& Dialogs() { return _dialogs; }
  FlurryRecord Flurry() const;
  // Tests: closes every dialog, forgets the plugin's record and pending runnables.
  void Reset();

 private:
  JavaVm();
  JavaObject _activity;
  DialogWindows _dialogs;
  mutable std::mutex _flurryMutex;
  FlurryRecord _flurry;
  TimedWorker _uiThread;
};

}  // namespace sdk::android::standin
