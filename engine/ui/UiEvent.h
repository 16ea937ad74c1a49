// engine::ui::UiEvent<Args...>: the listeners of a button click, a slider change or a pointer
// trigger. Listeners are InplaceFunctions: adding one may allocate (scene set-up), invoking
// never does.
//
// Listeners may add or remove listeners while the event runs: additions join after the current
// invocation, removals take effect at once (a removed listener is not called again).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/InplaceFunction.h"

namespace engine::ui {

template <class... Args>
class UiEvent {
 public:
  using Listener = InplaceFunction<void(Args...)>;
  using ListenerId = uint32_t;

  ListenerId AddListener(Listener listener) {
    ListenerId id = _nextId++;
    (_invoking > 0 ? _pending : _entries).push_back({id, std::move(listener), false});
    return id;
  }

  void RemoveListener(ListenerId id) {
    for (auto* list : {&_entries, &_pending})
      for (Entry& e : *list)
        if (e.id == id) e.removed = true;
    Compact();
  }

  void RemoveAllListeners() {
    for (Entry& e : _entries) e.removed = true;
    _pending.clear();
    Compact();
  }

  std::size_t ListenerCount() const {
    std::size_t n = 0;
    for (const auto* list : {&_entries, &_pending})
      for (const Entry& e : *list) n += e.removed ? 0 : 1;
    return n;
  }

  void Invoke(Args... args) {
    ++_invoking;
    // Index loop: the vector does not grow while invoking (additions wait in _pending).
    for (std::size_t i = 0; i < _entries.size(); ++i)
      if (!_entries[i].removed) _entries[i].listener(args...);
    --_invoking;
    if (_invoking == 0) {
      for (Entry& e : _pending) _entries.push_back(std::move(e));
      _pending.clear();
      Compact();
    }
  }

 private:
  struct Entry {
    ListenerId id;
    Listener listener;
    bool removed;
  };

  // Drops removed entries, but never while a listener runs (it lives in the vector).
  void Compact() {
    if (_invoking > 0) return;
    std::erase_if(_entries, [](const Entry& e) { return e.removed; });
    std::erase_if(_pending, [](const Entry& e) { return e.removed; });
  }

  std::vector<Entry> _entries;
  std::vector<Entry> _pending;
  ListenerId _nextId = 1;
  int _invoking = 0;
};

}  // namespace engine::ui
