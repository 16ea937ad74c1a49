/*
 * Turns draw calls into reused overlay elements, with one slot list and one counter for planes and
 * another pair for labels. A draw takes the slot at its counter, has a missing element made from
 * the template, writes to it and then advances the counter. Update turns the counters into
 * visibility and sets them back to zero, so the next draws overwrite the same elements from slot
 * 0.
 */
#include "game/debug/CUICanvas.h"

#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/debug/CUILabel.h"
#include "game/debug/CUIPlane.h"

namespace snowlark {

void CUICanvas::Start() {
  _planes.clear();
  // Neither list reallocates until one frame needs a 257th element of its kind.
  _planes.reserve(PlaneDefaultCount);
  _labels.clear();
  _labels.reserve(LabelDefaultCount);
  _planeCounter = 0;
  _labelCounter = 0;
}

void CUICanvas::DrawPlane(float x, float y, float width, float height, engine::Color color) {
  CUIPlane* plane = CurrentPlane();
  if (!plane) return;
  plane->Draw(x, y, width, height, color);
  // Counted only after a successful draw, so a failed one leaves no gap in the slots.
  ++_planeCounter;
}

void CUICanvas::DrawLabel(float x, float y, engine::Color color, std::string_view text) {
  CUILabel* label = CurrentLabel();
  if (!label) return;
  label->Draw(x, y, color, text);
  ++_labelCounter;
}

void CUICanvas::DrawLabelLine(int x, int y, engine::Color color, std::string_view text) {
  CUILabel* label = CurrentLabel();
  if (!label) return;
  label->DrawLine(x, y, color, text);
  ++_labelCounter;
}

CUIPlane* CUICanvas::CurrentPlane() { return Current(_planes, _planeCounter, &CUICanvas::CreatePlane); }
CUILabel* CUICanvas::CurrentLabel() { return Current(_labels, _labelCounter, &CUICanvas::CreateLabel); }

template <class Element>
Element* CUICanvas::Current(std::vector<engine::Ref<Element>>& slots, int32_t counter, Element* (CUICanvas::*create)()) {
  const auto index = static_cast<std::size_t>(counter);
  // One new slot is enough: the counter moves only past filled slots, so it is at most the list's
  // size.
  if (index >= slots.size()) slots.emplace_back();
  if (!slots[index]) slots[index] = (this->*create)();
  return slots[index].Get();
}

CUIPlane* CUICanvas::CreatePlane() { return Create<CUIPlane>(_cuiPlanePrefab, _planeNode, _planePrefabBroken); }
CUILabel* CUICanvas::CreateLabel() { return Create<CUILabel>(_cuiLabelPrefab, _labelNode, _labelPrefabBroken); }

template <class Element>
Element* CUICanvas::Create(const engine::Template& prefab, engine::SceneObject* parent, bool& broken) {
  // Set by the first failure and not cleared here, so later draws return early instead of
  // instantiating again.
  if (broken) return nullptr;
  engine::SceneObject* object = prefab ? engine::Instantiate(prefab, parent ? &parent->GetTransform() : nullptr) : nullptr;
  Element* element = object ? object->GetComponent<Element>() : nullptr;
  if (element) return element;
  if (object) engine::Destroy(object);  // an element without its component is of no use
  broken = true;
#ifdef DEBUG_MODE
  engine::LogError(std::string("debug overlay: the ") + (prefab.name.empty() ? "unnamed" : prefab.name) + " template " +
                   (object ? "has no element component" : "makes nothing") + "; those draws are skipped");
#endif
  return nullptr;
}

template <class Element>
void CUICanvas::ShowDrawn(std::vector<engine::Ref<Element>>& slots, int32_t counter) {
  for (std::size_t i = 0; i < slots.size(); ++i) {
    Element* element = slots[i].Get();
    if (!element) continue;
    // With five slots and a counter of 3, slots 0 to 2 are shown and 3 and 4 hidden.
    if (static_cast<int32_t>(i) < counter)
      element->Show();
    else
      element->Hide();
  }
}

void CUICanvas::Update() {
  ShowDrawn(_labels, _labelCounter);
  ShowDrawn(_planes, _planeCounter);
  // Without this reset, each frame would add new elements after the old ones, which would stay
  // visible.
  _planeCounter = 0;
  _labelCounter = 0;
}

}  // namespace snowlark
