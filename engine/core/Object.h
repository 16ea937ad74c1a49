// Base of everything that can be destroyed while others still point at it
// (scene objects, components, scenes). Weak references go through its LifeToken.
#pragma once

#include "engine/core/LifeToken.h"

namespace engine {

class Object {
 public:
  Object() : _token(new LifeToken) {}
  virtual ~Object() {
    _token->alive = false;
    _token->Release();
  }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  LifeToken* Token() const { return _token; }
  // False from the moment the engine carries out the object's destruction.
  bool IsAlive() const { return _token->alive; }

 protected:
  void MarkDead() { _token->alive = false; }

 private:
  LifeToken* _token;
};

}  // namespace engine
