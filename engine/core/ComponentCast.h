// engine::ComponentCast<T>(component): what dynamic_cast<T*> gives, remembered by the
// component's own (most derived) type. Looking a component up by type walks many components of
// other types, and a dynamic_cast that fails compares type names; a type's answer never changes,
// so each is worked out once per type and thread and then read back from a small table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace engine {

template <class T, class Base>
T* ComponentCast(Base* object) {
  if (!object) return nullptr;
  struct Answer {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;  // from the Base part to the T part, for this complete type
    bool matches = false;
  };
  constexpr std::size_t SLOTS = 64;  // direct-mapped by the type's address
  thread_local std::array<Answer, SLOTS> answers{};
  const std::type_info* type = &typeid(*object);
  Answer& answer = answers[(reinterpret_cast<std::uintptr_t>(type) >> 4) % SLOTS];
  if (answer.type != type) {
    T* cast = dynamic_cast<T*>(object);
    answer.type = type;
    answer.matches = cast != nullptr;
    answer.offset = cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(object) : 0;
    return cast;
  }
  if (!answer.matches) return nullptr;
  return reinterpret_cast<T*>(reinterpret_cast<char*>(object) + answer.offset);
}

}  // namespace engine
