// The layer the stand-ins draw on: one persistent object in the running engine with a UI
// canvas above the game's (sort order 30000, below the debug overlay), built through the engine
// like any other UI. Its windows are components on that object. Each frame it advances the
// stand-in clock and, at the input stage, gives each press to the window it began on and the
// back key to the topmost modal window, taking them from the game for the frame
// (StandInInputRouter has the rules). It never writes the input state the backend holds.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/runtime/Engine.h"
#include "engine/core/SceneObject.h"
#include "sdk/common/StandInInputRouter.h"

namespace engine::ui {
class Canvas;
class RectTransform;
}  // namespace engine::ui

namespace sdk {

class StandInWindow;

class StandInStage final : public engine::Component, public engine::FrameStep {
 public:
  static constexpr int SORT_ORDER = 30000;

  // The stage of the running engine, made on first use. Frame loop only.
  static StandInStage& Ensure();
  // The stage of the running engine, or null when none has been made.
  static StandInStage* Find();

  // The window component of type T on the stage, added on first use.
  template <class T>
  T& Window() {
    if (T* existing = GetComponent<T>()) return *existing;
    return *GetSceneObject().AddComponent<T>();
  }
  engine::Transform& CanvasRoot() const;
  // Under every window, whenever it was made: the banners, which the system's dialogs and the
  // full-screen adverts cover as a phone's own windows do.
  engine::Transform& BannerLayer() const;

  void Register(StandInWindow* window);
  void Unregister(StandInWindow* window);
  // Whether any window takes the input now.
  bool HasModalWindow() const;
  // The window that takes the input now (the latest of the modal ones), or null. Whoever
  // answers a window for the player (the bot, tests) must answer this one: a tap meant for a
  // window beneath it lands on this one.
  StandInWindow* TopmostModal() const;

  void Step(engine::Engine& engine) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::ui::Canvas* _canvas = nullptr;
  engine::ui::RectTransform* _bannerLayer = nullptr;
  std::vector<StandInWindow*> _windows;  // in the order they came; later ones on top
  StandInInputRouter _router;
  bool _registered = false;
};

}  // namespace sdk
