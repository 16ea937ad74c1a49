// The components of one kind that are enabled on active objects, in the order they were enabled
// (each enables itself in and out). Main thread only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace engine::render {

template <class T>
class ComponentList {
 public:
  explicit ComponentList(std::size_t reserved) { _items.reserve(reserved); }

  void Add(T& item) {
    if (std::find(_items.begin(), _items.end(), &item) == _items.end()) _items.push_back(&item);
  }
  // Keeps the order of the others ("the first camera" stays the first).
  void Remove(T& item) { std::erase(_items, &item); }

  std::span<T* const> Items() const { return _items; }
  std::size_t Count() const { return _items.size(); }

 private:
  std::vector<T*> _items;
};

}  // namespace engine::render
