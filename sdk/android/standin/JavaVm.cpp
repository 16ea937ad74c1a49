/*
 * Plays the few Java classes the game calls, dispatching on name strings and answering unknown
 * names with a JavaException worded like Java's own error. A builder gathers a DialogContent,
 * create copies it into a dialog, and show copies it again into DialogWindows, which the frame
 * loop polls by generation number. A button press goes back as a task on the UI thread, where the
 * listener runs and the dialog is then dismissed. Builders must be used and dialogs shown on that
 * thread, which the activity's runOnUiThread reaches. The dialog list and the plugin's record each
 * have their own mutex.
 */
#include "sdk/android/standin/JavaVm.h"

#include <algorithm>

#include "sdk/android/EnginePlayer.h"
#include "sdk/android/standin/AlertDialogWindow.h"

namespace sdk::android::standin {

namespace {

constexpr const char* ACTIVITY_CLASS = "android.app.Activity";
constexpr const char* BUILDER_CLASS = "android.app.AlertDialog$Builder";
constexpr const char* DIALOG_CLASS = "android.app.AlertDialog";
constexpr const char* FLURRY_CLASS = "jp.quillmoth.plugin.Flurry";
constexpr const char* CLICK_LISTENER = "android.content.DialogInterface$OnClickListener";

// Null both when the argument is missing and when it holds another type, so callers need one test
// for either. The pointer goes into args and lasts only as long as they do.
template <class T>
const T* Arg(const std::vector<JavaValue>& args, std::size_t i) {
  return i < args.size() ? std::get_if<T>(&args[i].value) : nullptr;
}

[[noreturn]] void Throw(const std::string& what) { throw JavaException(what); }

// Views and dialogs belong to the thread with the looper, as on a phone.
void RequireUiThread(const char* what) {
  if (!JavaVm::Instance().OnUiThread())
    Throw(std::string("java.lang.RuntimeException: ") + what + ": Can't create handler inside thread that has not called Looper.prepare()");
}

class Activity final : public JavaInstance {
 public:
  Activity() : JavaInstance(ACTIVITY_CLASS) {}
  JavaValue Call(const std::string& method, const std::vector<JavaValue>& args) override {
    if (method != "runOnUiThread") return JavaInstance::Call(method, args);
    const JavaRunnable* runnable = Arg<JavaRunnable>(args, 0);
    // A runnable with an empty function counts as null too. On the UI thread a good one runs
    // before this call returns; from elsewhere it is posted, so the caller must not count on its
    // effects yet.
    if (!runnable || !runnable->run) Throw("java.lang.NullPointerException: runOnUiThread needs a Runnable");
    if (JavaVm::Instance().OnUiThread())
      runnable->run();
    else
      JavaVm::Instance().UiThread().Post(0, runnable->run);
    return {};
  }
};

class AlertDialog final : public JavaInstance {
 public:
  explicit AlertDialog(DialogContent content) : JavaInstance(DIALOG_CLASS), _content(std::move(content)) {}
  void SetSelf(const JavaObject& self) { _self = self.Instance(); }
  JavaValue Call(const std::string& method, const std::vector<JavaValue>& args) override {
    if (method != "show") return JavaInstance::Call(method, args);
    RequireUiThread("AlertDialog.show");
    DialogContent shown = _content;
    // Only the shown copy gets a strong reference to the dialog, which keeps it alive for the
    // listener after the game drops its own. Held in _content, it would make the dialog own itself
    // and never be freed.
    shown.dialog = JavaObject(_self.lock());
    JavaVm::Instance().Dialogs().Show(std::move(shown));
    return {};
  }

 private:
  DialogContent _content;
  std::weak_ptr<JavaInstance> _self;
};

class AlertDialogBuilder final : public JavaInstance {
 public:
  AlertDialogBuilder() : JavaInstance(BUILDER_CLASS) { RequireUiThread("new AlertDialog.Builder"); }
  void SetSelf(const JavaObject& self) { _self = self.Instance(); }
  JavaValue Call(const std::string& method, const std::vector<JavaValue>& args) override {
    RequireUiThread("AlertDialog.Builder");
    // Setters are matched by name and argument type together, so setTitle with a bool falls
    // through to the NoSuchMethodError at the end.
    if (method == "setTitle" && Arg<std::string>(args, 0)) {
      _content.title = *Arg<std::string>(args, 0);
    } else if (method == "setMessage" && Arg<std::string>(args, 0)) {
      _content.message = *Arg<std::string>(args, 0);
    } else if (method == "setCancelable" && Arg<bool>(args, 0)) {
      _content.cancelable = *Arg<bool>(args, 0);
    } else if ((method == "setPositiveButton" || method == "setNegativeButton") && Arg<std::string>(args, 0)) {
      std::shared_ptr<JavaProxy> listener;
      // A missing second argument, or one that is no proxy, leaves the listener null, and the
      // button then only closes the dialog. The interface check comes before the content is
      // touched, so a refused listener leaves the builder as it was.
      if (auto* proxy = Arg<std::shared_ptr<JavaProxy>>(args, 1)) listener = *proxy;
      if (listener && listener->InterfaceName() != CLICK_LISTENER)
        Throw("java.lang.ClassCastException: the listener does not implement " + std::string(CLICK_LISTENER));
      if (method == "setPositiveButton") {
        _content.positiveText = *Arg<std::string>(args, 0);
        _content.positiveListener = listener;
      } else {
        _content.negativeText = *Arg<std::string>(args, 0);
        _content.negativeListener = listener;
      }
    } else if (method == "create" && args.empty()) {
      // The dialog takes a copy, so later changes to the builder do not reach it. SetSelf must
      // follow make_shared, since no shared owner exists yet inside the constructor.
      auto dialog = std::make_shared<AlertDialog>(_content);
      JavaObject object(dialog);
      dialog->SetSelf(object);
      return object;
    } else {
      return JavaInstance::Call(method, args);
    }
    return JavaObject(_self.lock());  // the builder, for chaining
  }

 private:
  DialogContent _content;
  std::weak_ptr<JavaInstance> _self;
};

}  // namespace

JavaValue JavaInstance::Call(const std::string& method, const std::vector<JavaValue>& args) {
  (void)args;
  Throw("java.lang.NoSuchMethodError: " + _className + "." + method);
}

// --- dialogs --------------------------------------------------------------------------------

void DialogWindows::Show(DialogContent content) {
  static std::atomic<uint64_t> nextId{1};
  // Ids start at 1, so the 0 of a fresh DialogContent never names a shown dialog.
  content.id = nextId++;
  std::lock_guard lock(_mutex);
  _shown.push_back(std::move(content));
  ++_generation;
}

void DialogWindows::Dismiss(uint64_t id) {
  std::lock_guard lock(_mutex);
  // An id already gone leaves the generation alone, so a second Dismiss is not reported as a
  // change.
  if (std::erase_if(_shown, [&](const DialogContent& d) { return d.id == id; })) ++_generation;
}

bool DialogWindows::TopIfChanged(uint64_t& seenGeneration, DialogContent& out, bool& any) const {
  // The unchanged case costs one atomic read and no lock. The counter is read again under the lock
  // so that the number kept belongs to the dialog copied. It starts at 1 and the window's at 0, so
  // the first poll reports a change even with no dialog; out is left as it was when any is false.
  if (_generation.load() == seenGeneration) return false;
  std::lock_guard lock(_mutex);
  seenGeneration = _generation.load();
  any = !_shown.empty();
  if (any) out = _shown.back();
  return true;
}

std::size_t DialogWindows::Count() const {
  std::lock_guard lock(_mutex);
  return _shown.size();
}

void DialogWindows::Clear() {
  std::lock_guard lock(_mutex);
  _shown.clear();
  ++_generation;
}

void DialogWindows::PressButton(uint64_t id, int32_t which) {
  // The content is copied out under the lock, and the lock is released before posting: a stepped
  // clock can run the task inside Post, and Dismiss takes the same mutex.
  DialogContent pressed;
  {
    std::lock_guard lock(_mutex);
    auto it = std::find_if(_shown.begin(), _shown.end(), [&](const DialogContent& d) { return d.id == id; });
    if (it == _shown.end()) return;
    pressed = *it;
  }
  // As on a phone: the button's listener runs on the UI thread, then the dialog goes. (The
  // dialog's content is more than a posted task holds: it goes along shared.)
  auto content = std::make_shared<const DialogContent>(std::move(pressed));
  JavaVm::Instance().UiThread().Post(0, [this, content, which] {
    // Any code but BUTTON_POSITIVE picks the negative listener. The captured content keeps the
    // listener and the dialog alive even if the list is cleared in the meantime.
    const std::shared_ptr<JavaProxy>& listener = which == BUTTON_POSITIVE ? content->positiveListener : content->negativeListener;
    if (listener) listener->Invoke("onClick", {JavaValue(content->dialog), JavaValue(which)});
    Dismiss(content->id);
  });
}

void DialogWindows::Cancel(uint64_t id) {
  JavaVm::Instance().UiThread().Post(0, [this, id] { Dismiss(id); });
}

// --- the Java side ----------------------------------------------------------------------------

JavaVm& JavaVm::Instance() {
  static JavaVm vm;
  return vm;
}

JavaVm::JavaVm() : _activity(std::make_shared<Activity>()) {}

bool JavaVm::HasClass(const std::string& className) const {
  return className == ENGINE_PLAYER_CLASS || className == ACTIVITY_CLASS || className == BUILDER_CLASS || className == DIALOG_CLASS ||
         className == FLURRY_CLASS;
}

JavaObject JavaVm::New(const std::string& className, const std::vector<JavaValue>& args) {
  if (className == BUILDER_CLASS) {
    const JavaObject* context = Arg<JavaObject>(args, 0);
    if (args.size() != 1 || !context || context->IsNull()) Throw("java.lang.IllegalArgumentException: AlertDialog.Builder needs a Context");
    auto builder = std::make_shared<AlertDialogBuilder>();
    JavaObject object(builder);
    builder->SetSelf(object);
    return object;
  }
  if (!HasClass(className)) Throw("java.lang.ClassNotFoundException: " + className);
  Throw("java.lang.InstantiationException: " + className);
}

JavaObject JavaVm::GetStatic(const std::string& className, const std::string& field) {
  if (className == ENGINE_PLAYER_CLASS && field == CURRENT_ACTIVITY_FIELD) {
    // The activity's window is what the engine draws; its dialogs are drawn there too.
    if (!OnUiThread()) AlertDialogWindow::Ensure();
    return _activity;
  }
  if (!HasClass(className)) Throw("java.lang.ClassNotFoundException: " + className);
  Throw("java.lang.NoSuchFieldError: " + className + "." + field);
}

void JavaVm::CallStatic(const std::string& className, const std::string& method, const std::vector<JavaValue>& args) {
  if (className == FLURRY_CLASS && method == "Initialize") {
    const JavaObject* activity = Arg<JavaObject>(args, 0);
    const std::string* key = Arg<std::string>(args, 1);
    if (args.size() != 2 || !activity || !key) Throw("java.lang.NoSuchMethodError: Flurry.Initialize(Activity, String)");
    std::lock_guard lock(_flurryMutex);
    ++_flurry.initializeCalls;
    _flurry.activityGiven = !activity->IsNull();
    _flurry.apiKey = *key;
    return;
  }
  if (!HasClass(className)) Throw("java.lang.ClassNotFoundException: " + className);
  Throw("java.lang.NoSuchMethodError: " + className + "." + method);
}

FlurryRecord JavaVm::Flurry() const {
  std::lock_guard lock(_flurryMutex);
  return _flurry;
}

void JavaVm::Reset() {
  // Queued tasks go first, since one left waiting could show a dialog after the list was emptied.
  _uiThread.Clear();
  _dialogs.Clear();
  std::lock_guard lock(_flurryMutex);
  _flurry = {};
}

}  // namespace sdk::android::standin
