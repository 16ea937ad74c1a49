// The bridge to Android's Java side: Java classes by name, their static fields and methods,
// objects constructed by class name, method calls by name with an argument list, native
// routines wrapped as Java runnables, and native objects that Java sees as implementations of
// a Java interface. A missing class or method, or a call Android refuses, throws JavaException.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace sdk::android {

class JavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace standin {
class JavaInstance;
}

class JavaProxy;
struct JavaValue;

// A Java object reference; empty is Java's null.
class JavaObject {
 public:
  JavaObject() = default;
  explicit JavaObject(std::shared_ptr<standin::JavaInstance> instance) : _instance(std::move(instance)) {}

  // new className(args...)
  static JavaObject New(const std::string& className, const std::vector<JavaValue>& args);

  // Calls a method, ignoring its result / taking the Java object it returns.
  void Call(const std::string& method, const std::vector<JavaValue>& args) const;
  JavaObject CallObject(const std::string& method, const std::vector<JavaValue>& args) const;

  bool IsNull() const { return !_instance; }
  const std::string& ClassName() const;
  const std::shared_ptr<standin::JavaInstance>& Instance() const { return _instance; }
  bool operator==(const JavaObject& other) const { return _instance == other._instance; }

 private:
  std::shared_ptr<standin::JavaInstance> _instance;
};

// A native routine Java can run (java.lang.Runnable).
struct JavaRunnable {
  std::function<void()> run;
};

// A native object that Java sees as an implementation of the Java interface it names; Java
// calls its methods by name.
class JavaProxy {
 public:
  explicit JavaProxy(std::string javaInterface) : _interface(std::move(javaInterface)) {}
  virtual ~JavaProxy() = default;
  const std::string& InterfaceName() const { return _interface; }
  virtual void Invoke(const std::string& method, const std::vector<JavaValue>& args) = 0;

 private:
  std::string _interface;
};

struct JavaValue {
  using Variant = std::variant<std::monostate, bool, int32_t, int64_t, double, std::string, JavaObject, JavaRunnable, std::shared_ptr<JavaProxy>>;
  Variant value;

  JavaValue() = default;
  JavaValue(bool v) : value(v) {}
  JavaValue(int32_t v) : value(v) {}
  JavaValue(int64_t v) : value(v) {}
  JavaValue(double v) : value(v) {}
  JavaValue(const char* v) : value(std::string(v)) {}
  JavaValue(std::string v) : value(std::move(v)) {}
  JavaValue(JavaObject v) : value(std::move(v)) {}
  JavaValue(JavaRunnable v) : value(std::move(v)) {}
  JavaValue(std::shared_ptr<JavaProxy> v) : value(std::move(v)) {}
};

// A handle to a Java class by name.
class JavaClass {
 public:
  explicit JavaClass(std::string name);  // throws JavaException when there is no such class

  JavaObject GetStaticObject(const std::string& field) const;
  void CallStatic(const std::string& method, const std::vector<JavaValue>& args) const;
  const std::string& Name() const { return _name; }

 private:
  std::string _name;
};

}  // namespace sdk::android
