// Knows every live view and, in order, the views shown now. Once per frame it gives the visible
// views their hook and hands the back key to them, most recently shown first, until one takes it.
#pragma once

#include <vector>

namespace snowlark {

class ViewBehaviour;

class ViewController {
 public:
  // The one controller; made on first use, it outlives every scene.
  static ViewController& Instance();

  void ManagedUpdate();
  void AddManagedView(ViewBehaviour* view);
  void RemoveManagedView(ViewBehaviour* view);
  void AddVisibleView(ViewBehaviour* view);
  void RemoveVisibleView(ViewBehaviour* view);
  void CallBackButtonEvent();

  const std::vector<ViewBehaviour*>& VisibleViews() const { return _visibleViews; }
  const std::vector<ViewBehaviour*>& ManagedViews() const { return _managedViews; }

 private:
  ViewController();

  // Few views live at once (a handful per scene), so plain vectors in order serve as the lists.
  std::vector<ViewBehaviour*> _managedViews;
  std::vector<ViewBehaviour*> _visibleViews;
};

}  // namespace snowlark
