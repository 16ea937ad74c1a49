#include "sdk/android/JavaBridge.h"

#include "sdk/android/standin/JavaVm.h"

namespace sdk::android {

JavaObject JavaObject::New(const std::string& className, const std::vector<JavaValue>& args) {
  return standin::JavaVm::Instance().New(className, args);
}

void JavaObject::Call(const std::string& method, const std::vector<JavaValue>& args) const {
  if (!_instance) throw JavaException("java.lang.NullPointerException: " + method + " on null");
  _instance->Call(method, args);
}

JavaObject JavaObject::CallObject(const std::string& method, const std::vector<JavaValue>& args) const {
  if (!_instance) throw JavaException("java.lang.NullPointerException: " + method + " on null");
  JavaValue result = _instance->Call(method, args);
  // A result that is not an object, such as the empty value show returns, becomes a null
  // JavaObject rather than an error.
  if (auto* object = std::get_if<JavaObject>(&result.value)) return *object;
  return {};
}

const std::string& JavaObject::ClassName() const {
  static const std::string null = "null";
  return _instance ? _instance->ClassName() : null;
}

JavaClass::JavaClass(std::string name) : _name(std::move(name)) {
  // The name is checked here, so an unknown class fails on construction rather than at its first
  // use.
  if (!standin::JavaVm::Instance().HasClass(_name)) throw JavaException("java.lang.ClassNotFoundException: " + _name);
}

JavaObject JavaClass::GetStaticObject(const std::string& field) const { return standin::JavaVm::Instance().GetStatic(_name, field); }

void JavaClass::CallStatic(const std::string& method, const std::vector<JavaValue>& args) const {
  standin::JavaVm::Instance().CallStatic(_name, method, args);
}

}  // namespace sdk::android
