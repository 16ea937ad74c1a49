// A shared log of what happened, in order, for tests that check call order.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace testsupport {

struct EventLog {
  std::vector<std::string> events;
  void Add(std::string e) { events.push_back(std::move(e)); }
  void Clear() { events.clear(); }
  // Events that begin with `prefix`, in order.
  std::vector<std::string> With(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& e : events)
      if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
  }
};

// Writes "<tag>.<step>" for every lifecycle step.
class Recorder : public engine::Component {
 public:
  Recorder(EventLog& log, std::string tag) : _log(&log), _tag(std::move(tag)) {}
  const std::string& Tag() const { return _tag; }

 protected:
  void Awake() override { _log->Add(_tag + ".Awake"); }
  void OnEnable() override { _log->Add(_tag + ".OnEnable"); }
  void Start() override { _log->Add(_tag + ".Start"); }
  void Update() override { _log->Add(_tag + ".Update"); }
  void OnDisable() override { _log->Add(_tag + ".OnDisable"); }
  void OnDestroy() override { _log->Add(_tag + ".OnDestroy"); }

 private:
  EventLog* _log;
  std::string _tag;
};

}  // namespace testsupport
