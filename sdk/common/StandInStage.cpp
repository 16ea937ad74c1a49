#include "sdk/common/StandInStage.h"

#include <algorithm>

#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObject.h"
#include "sdk/common/StandInClock.h"
#include "sdk/common/StandInWindow.h"

namespace sdk {

StandInStage* StandInStage::Find() {
  if (!engine::Engine::HasCurrent()) return nullptr;
  // The bot and the targets file ask every frame, and the stage stays for the whole session
  // once made: the scenes are searched again only when the one found last has gone. Per thread,
  // as the engine is.
  static thread_local engine::Ref<StandInStage> found;
  if (StandInStage* stage = found.Get(); stage && stage->IsActiveAndEnabled()) return stage;
  found = engine::FindFirstObjectByType<StandInStage>();
  return found.Get();
}

StandInStage& StandInStage::Ensure() {
  if (StandInStage* stage = Find()) return *stage;
  engine::SceneObject* object = engine::SceneObject::Create("StandInStage");
  engine::DontDestroyOnLoad(object);
  return *object->AddComponent<StandInStage>();
}

void StandInStage::Awake() {
  engine::ui::RectTransform* rect = engine::ui::CreateUiObject("StandInCanvas", &GetTransform());
  _canvas = rect->GetSceneObject().AddComponent<engine::ui::Canvas>();
  _canvas->SetSortOrder(SORT_ORDER);
  // The first child, so drawn first: below every window the stand-ins add later.
  _bannerLayer = engine::ui::CreateUiObject("BannerLayer", &_canvas->GetTransform());
  _bannerLayer->Stretch();
  // The windows do their own hit tests on the input they take; the game's raycasts pass by.
  _canvas->SetIgnoresRaycasts(true);
  engine::Engine::Current().AddFrameStep(engine::FrameStage::Input, this);
  _registered = true;
}

void StandInStage::OnDestroy() {
  if (_registered) engine::Engine::Current().RemoveFrameStep(engine::FrameStage::Input, this);
  _registered = false;
  _windows.clear();
  _router = {};
}

engine::Transform& StandInStage::CanvasRoot() const { return _canvas->GetTransform(); }
engine::Transform& StandInStage::BannerLayer() const { return _bannerLayer->GetTransform(); }

void StandInStage::Register(StandInWindow* window) {
  if (std::find(_windows.begin(), _windows.end(), window) == _windows.end()) _windows.push_back(window);
}

void StandInStage::Unregister(StandInWindow* window) {
  std::erase(_windows, window);
  _router.Forget(window);
}

StandInWindow* StandInStage::TopmostModal() const { return StandInInputRouter::TopmostModal(_windows); }

bool StandInStage::HasModalWindow() const { return TopmostModal() != nullptr; }

void StandInStage::Update() { StandInClock::Advance(engine::Time::UnscaledDeltaTime()); }

void StandInStage::Step(engine::Engine& engine) { _router.Step(engine.GetInput(), _windows); }

}  // namespace sdk
