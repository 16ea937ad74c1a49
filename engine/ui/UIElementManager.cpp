/*
 * Serves each request by walking the objects of the loaded scenes and picking the elements whose
 * name and category both match exactly. The public calls share one search, which hands each match
 * to a callback whose answer decides whether the search goes on. Show and Hide visit every match
 * and log a warning when there was none, while Find stops at the first and stays silent.
 */
#include "engine/ui/UIElementManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UIElement.h"

namespace engine::ui {

namespace {
// visit(element) for every live element with that name and category; returns how many. Index
// loops: a shown element's components may create objects in their creation steps.
template <class Visit>
int ForEachElement(std::string_view name, std::string_view category, Visit&& visit) {
  int count = 0;
  const auto& scenes = Engine::Current().LoadedScenes();
  for (std::size_t s = 0; s < scenes.size(); ++s) {
    const auto& objects = scenes[s]->Objects();
    for (std::size_t o = 0; o < objects.size(); ++o) {
      SceneObject& object = *objects[o];
      // An object waiting to be destroyed is passed over, so it is neither shown, hidden, found
      // nor counted.
      if (object.IsDestroyPending()) continue;
      auto* element = object.GetComponent<UIElement>();
      if (!element || element->Name() != name || element->Category() != category) continue;
      ++count;
      // The match is counted before the visit, so a search stopped by its callback still includes
      // that element.
      if (!visit(*element)) return count;
    }
  }
  return count;
}

void ReportMissing(std::string_view request, std::string_view name, std::string_view category) {
  LogWarning(std::string("UIElementManager: cannot ") + std::string(request) + " UI element \"" + std::string(name) +
             "\" of category \"" + std::string(category) + "\": no such element is loaded");
}
}  // namespace

int UIElementManager::Show(std::string_view name, std::string_view category) {
  int n = ForEachElement(name, category, [](UIElement& e) {
    e.Show();
    return true;
  });
  if (n == 0) ReportMissing("show", name, category);
  return n;
}

int UIElementManager::Hide(std::string_view name, std::string_view category) {
  int n = ForEachElement(name, category, [](UIElement& e) {
    e.Hide();
    return true;
  });
  if (n == 0) ReportMissing("hide", name, category);
  return n;
}

UIElement* UIElementManager::Find(std::string_view name, std::string_view category) {
  UIElement* found = nullptr;
  ForEachElement(name, category, [&](UIElement& e) {
    found = &e;
    return false;
  });
  return found;
}

}  // namespace engine::ui
