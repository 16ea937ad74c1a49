#include "game/ui/RunControlsLayout.h"

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/ControlView.h"

namespace snowlark {

namespace {

constexpr float LEFT_LANE = -0.5f;
constexpr float RIGHT_LANE = 0.5f;
// The runner's box around its position (world units): the bird's body, head and crest, and the
// puff of snow at its feet.
constexpr engine::Vector3 RUNNER_HALF_SIZE{0.34f, 0.5f, 0.3f};
constexpr float RUNNER_CENTRE_LIFT = 0.0f;
constexpr float RUN_HEIGHT = 0.5f;

// The move button's design size and the least it may shrink to, canvas units.
constexpr engine::Vector2 BUTTON_SIZE{540, 200};
constexpr engine::Vector2 BUTTON_SMALLEST{300, 110};
// Between the button and the runner or a screen edge, canvas units.
constexpr float GAP = 24;

engine::Rect Union(const engine::Rect& a, const engine::Rect& b) {
  if (!(a.width > 0)) return b;
  if (!(b.width > 0)) return a;
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.XMax(), b.XMax()) - x0, std::max(a.YMax(), b.YMax()) - y0};
}

}  // namespace

engine::Rect RunControlsLayout::RunnerOnScreen(const engine::Camera& camera, float x) {
  const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
  // One projection for the eight corners.
  const engine::Matrix4x4 viewProjection = camera.ViewProjectionMatrix();
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool any = false;
  for (int corner = 0; corner < 8; ++corner) {
    const engine::Vector3 p{x + ((corner & 1) ? RUNNER_HALF_SIZE.x : -RUNNER_HALF_SIZE.x),
                            RUN_HEIGHT + RUNNER_CENTRE_LIFT + ((corner & 2) ? RUNNER_HALF_SIZE.y : -RUNNER_HALF_SIZE.y),
                            (corner & 4) ? RUNNER_HALF_SIZE.z : -RUNNER_HALF_SIZE.z};
    const engine::Vector4 clip = viewProjection * engine::Vector4(p, 1.0f);
    if (!(clip.w > 0)) continue;  // behind the camera
    const float sx = (clip.x / clip.w + 1.0f) * 0.5f * w, sy = (clip.y / clip.w + 1.0f) * 0.5f * h;
    x0 = any ? std::min(x0, sx) : sx;
    x1 = any ? std::max(x1, sx) : sx;
    y0 = any ? std::min(y0, sy) : sy;
    y1 = any ? std::max(y1, sy) : sy;
    any = true;
  }
  return any ? engine::Rect{x0, y0, x1 - x0, y1 - y0} : engine::Rect{};
}

engine::Rect RunControlsLayout::LanesOnScreen(const engine::Camera& camera) {
  return Union(RunnerOnScreen(camera, LEFT_LANE), RunnerOnScreen(camera, RIGHT_LANE));
}

engine::Rect RunControlsLayout::MoveButtonRect(const engine::Rect& safe, const engine::Rect& lanes, float unit) {
  const float gap = GAP * unit;
  const float roomRight = safe.XMax() - gap - (lanes.XMax() + gap);
  const float roomLeft = lanes.x - gap - (safe.x + gap);
  const float roomBelow = lanes.y - gap - (safe.y + gap);
  // Beside the track where a whole button fits there (a landscape screen): at the bottom of the
  // wider side, where a thumb rests, covering no part of the track at all.
  if (std::max(roomRight, roomLeft) >= BUTTON_SIZE.x * unit) {
    const float width = BUTTON_SIZE.x * unit, height = BUTTON_SIZE.y * unit;
    const float x = roomRight >= roomLeft ? safe.XMax() - gap - width : safe.x + gap;
    return {x, safe.y + gap, width, height};
  }
  // Below the lanes, centred under the runner, as wide as the design button where it fits.
  if (roomBelow >= BUTTON_SMALLEST.y * unit) {
    const float height = std::min(BUTTON_SIZE.y * unit, roomBelow);
    const float width = std::min(BUTTON_SIZE.x * unit, safe.width - 2 * gap);
    const float centre = std::clamp(lanes.x + lanes.width * 0.5f, safe.x + gap + width * 0.5f, safe.XMax() - gap - width * 0.5f);
    return {centre - width * 0.5f, safe.y + gap + (roomBelow - height) * 0.5f, width, height};
  }
  // Beside the track, narrower, where there is room for the smallest button.
  if (std::max(roomRight, roomLeft) >= BUTTON_SMALLEST.x * unit) {
    const float width = std::max(roomRight, roomLeft), height = BUTTON_SIZE.y * unit;
    const float x = roomRight >= roomLeft ? safe.XMax() - gap - width : safe.x + gap;
    return {x, safe.y + gap, width, height};
  }
  // No room anywhere (a screen no phone has): the smallest button at the bottom, overlapping
  // the lanes' lowest edge rather than vanishing.
  const float width = std::min(BUTTON_SIZE.x * unit, safe.width - 2 * gap);
  return {safe.x + (safe.width - width) * 0.5f, safe.y + gap, width, BUTTON_SMALLEST.y * unit};
}

void RunControlsLayout::Place(const engine::Camera& camera) {
  const float unit = engine::ui::Canvas::ScaleFactor();
  const engine::Rect pixels = MoveButtonRect(engine::Screen::SafeArea(), LanesOnScreen(camera), unit);
  if (!(pixels.width > 0) || !(pixels.height > 0)) return;
  // From pixels to the button's parent's layout space, through the placement the scales above
  // it (safe area, fitting) give.
  engine::Rect inParent;
  engine::ui::CanvasPlacement placement;
  _moveButton->Resolve(inParent, placement);
  auto* parent = _moveButton->GetSceneObject().GetTransform().Parent();
  auto* parentRect = parent ? parent->GetSceneObject().GetComponent<engine::ui::RectTransform>() : nullptr;
  if (!parentRect || placement.scale.x == 0 || placement.scale.y == 0) return;
  engine::Rect parentInItsParent;
  engine::ui::CanvasPlacement unused;
  parentRect->Resolve(parentInItsParent, unused);
  const engine::Vector2 centre{(pixels.x + pixels.width * 0.5f) / unit, (pixels.y + pixels.height * 0.5f) / unit};
  const engine::Vector2 local{(centre.x - placement.offset.x) / placement.scale.x, (centre.y - placement.offset.y) / placement.scale.y};
  _moveButton->SetAnchorMin({0, 0});
  _moveButton->SetAnchorMax({0, 0});
  _moveButton->SetPivot({0.5f, 0.5f});
  _moveButton->SetSizeDelta({pixels.width / unit / placement.scale.x, pixels.height / unit / placement.scale.y});
  _moveButton->SetAnchoredPosition({local.x - parentInItsParent.x, local.y - parentInItsParent.y});
}

void RunControlsLayout::Update() {
  // The camera frames the track once at the scene's start; the button follows the screen.
  const bool placed = _placedWidth == engine::Screen::Width() && _placedHeight == engine::Screen::Height();
  // The pause menu rightly covers the runner: only the running game keeps it clear; and only
  // when someone checks.
  engine::ui::UiSystem& ui = engine::Engine::Current().Ui();
  const bool keepClear = ui.LayoutCheckEnabled() && _runner && _controlView && _controlView->IsVisible() && engine::Time::TimeScale() > 0;
  if (placed && !keepClear) return;
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera || !_moveButton) return;
  if (!placed) {
    Place(*camera);
    _placedWidth = engine::Screen::Width();
    _placedHeight = engine::Screen::Height();
  }
  if (keepClear) ui.Layout().KeepClear(RunnerOnScreen(*camera, _runner->Position().x));
}

}  // namespace snowlark
