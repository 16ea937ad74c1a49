/*
 * Creates the scene object first, then attaches a RectTransform and returns that component rather
 * than the object.
 */
#include "engine/ui/UiObject.h"

#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* CreateUiObject(std::string name, Transform* parent) {
  SceneObject* object = SceneObject::Create(std::move(name), parent);
  return object->AddComponent<RectTransform>();
}

}  // namespace engine::ui
