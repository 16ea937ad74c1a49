// The debug overlay's immediate-mode canvas: callers draw rectangles (planes) and one-line texts
// (labels) every frame, and at its own frame step the canvas shows exactly the elements drawn
// since its previous step and hides the rest. Elements come from two templates and are kept for
// reuse, never destroyed: after the busiest frame nothing more is created or allocated.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class SceneObject;
}

namespace snowlark {

class CUILabel;
class CUIPlane;

class CUICanvas : public engine::Component {
 public:
  static constexpr int32_t LabelDefaultCount = 256;
  static constexpr int32_t PlaneDefaultCount = 256;

  void DrawPlane(float x, float y, float width, float height, engine::Color color);
  void DrawLabel(float x, float y, engine::Color color, std::string_view text);
  void DrawLabelLine(int x, int y, engine::Color color, std::string_view text);

  // The element the next draw of its kind uses, made if needed; null when it cannot be made.
  CUIPlane* CurrentPlane();
  CUILabel* CurrentLabel();
  CUIPlane* CreatePlane();
  CUILabel* CreateLabel();

  const std::vector<engine::Ref<CUIPlane>>& Planes() const { return _planes; }
  const std::vector<engine::Ref<CUILabel>>& Labels() const { return _labels; }

  // Set in the scene data.
  engine::SceneObject* _planeNode = nullptr;
  engine::SceneObject* _labelNode = nullptr;
  engine::Template _cuiPlanePrefab;
  engine::Template _cuiLabelPrefab;

 protected:
  void Start() override;
  void Update() override;

 private:
  template <class Element>
  Element* Current(std::vector<engine::Ref<Element>>& slots, int32_t counter, Element* (CUICanvas::*create)());
  template <class Element>
  Element* Create(const engine::Template& prefab, engine::SceneObject* parent, bool& broken);
  template <class Element>
  static void ShowDrawn(std::vector<engine::Ref<Element>>& slots, int32_t counter);

  std::vector<engine::Ref<CUIPlane>> _planes;
  std::vector<engine::Ref<CUILabel>> _labels;
  int32_t _planeCounter = 0;
  int32_t _labelCounter = 0;
  // A template that made no element is not tried again (it would make an object a draw).
  bool _planePrefabBroken = false;
  bool _labelPrefabBroken = false;
};

}  // namespace snowlark
