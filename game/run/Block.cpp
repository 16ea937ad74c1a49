/*
 * Reads and writes the object's world position through a transform pointer cached in Awake,
 * looking it up while that is unset.
 */
#include "game/run/Block.h"

#include "engine/core/Transform.h"

namespace snowlark {

void Block::Awake() { _transform = &GetTransform(); }

engine::Vector3 Block::Position() const { return (_transform ? *_transform : GetTransform()).Position(); }

void Block::SetPosition(engine::Vector3 position) { (_transform ? *_transform : GetTransform()).SetPosition(position); }

}  // namespace snowlark
