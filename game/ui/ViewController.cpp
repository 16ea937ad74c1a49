/*
 * Keeps the lists of live and visible views, and drives the visible ones once per ManagedUpdate:
 * first their update hook, then the back key if it went down. Views enter and leave the lists
 * through ViewBehaviour.
 */
#include "game/ui/ViewController.h"

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "game/ui/ViewBehaviour.h"

namespace snowlark {

namespace {
// A view already listed keeps its place, so adding it again does not move it to the top for the
// back key.
void AppendOnce(std::vector<ViewBehaviour*>& list, ViewBehaviour* view) {
  if (std::find(list.begin(), list.end(), view) == list.end()) list.push_back(view);
}
void RemoveFrom(std::vector<ViewBehaviour*>& list, ViewBehaviour* view) {
  auto it = std::find(list.begin(), list.end(), view);
  if (it != list.end()) list.erase(it);
}
}  // namespace

ViewController& ViewController::Instance() {
  thread_local ViewController instance;  // one per thread that runs the game
  return instance;
}

ViewController::ViewController() {
  _managedViews.reserve(16);
  _visibleViews.reserve(16);
}

void ViewController::ManagedUpdate() {
  // OnVisibleUpdate must not show or hide a view, since that would change the vector during this
  // loop.
  for (ViewBehaviour* view : _visibleViews) view->OnVisibleUpdate();
  // Android delivers its back button as Escape; elsewhere Backspace is the back key.
  const engine::KeyCode back =
      engine::Application::Platform() == engine::RuntimePlatform::Android ? engine::KeyCode::Escape : engine::KeyCode::Backspace;
  if (engine::Input::GetKeyDown(back)) CallBackButtonEvent();
}

void ViewController::AddManagedView(ViewBehaviour* view) { AppendOnce(_managedViews, view); }
void ViewController::RemoveManagedView(ViewBehaviour* view) { RemoveFrom(_managedViews, view); }
void ViewController::AddVisibleView(ViewBehaviour* view) { AppendOnce(_visibleViews, view); }
void ViewController::RemoveVisibleView(ViewBehaviour* view) { RemoveFrom(_visibleViews, view); }

void ViewController::CallBackButtonEvent() {
  // Newest first: with three views shown, i runs 2, 1, 0.
  for (std::size_t i = _visibleViews.size(); i-- > 0;) {
    // A handler may hide views and still return false, so the index is checked against the
    // shrunken list.
    if (i >= _visibleViews.size()) continue;
    if (_visibleViews[i]->OnBackButtonPressed()) return;
  }
}

}  // namespace snowlark
