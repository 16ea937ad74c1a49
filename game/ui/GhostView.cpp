/*
 * Turns the ghost's phase and lead into one short line of text. OnVisibleUpdate builds the line in
 * a local buffer through Describe, then hands it to the label. Showing and hiding go through the
 * element manager under one fixed name and category.
 */
#include "game/ui/GhostView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ui/Text.h"
#include "engine/ui/UIElementManager.h"
#include "game/run/GhostRunner.h"

namespace snowlark {

namespace {
constexpr const char* ELEMENT = "Ghost";
constexpr const char* CATEGORY = "Scene-Game";
}  // namespace

void GhostView::Describe(const GhostRunner& ghost, char* out, std::size_t size) {
  const double lead = static_cast<double>(ghost.Lead());
  switch (ghost.CurrentPhase()) {
    case GhostRunner::Phase::Running: std::snprintf(out, size, "GHOST ENDS IN %.1fm", std::max(lead, 0.0)); return;
    case GhostRunner::Phase::RunningOn:
    case GhostRunner::Phase::Finished:
      if (lead > 0) {
        std::snprintf(out, size, "GHOST %.1fm AHEAD", lead);
        return;
      }
      [[fallthrough]];
    // A negative lead means the player is in front: -3.24 prints as 3.2, and a positive lead in
    // this phase prints as 0.0.
    case GhostRunner::Phase::Crashed: std::snprintf(out, size, "%.1fm PAST THE GHOST", std::fabs(std::min(lead, 0.0))); return;
    case GhostRunner::Phase::Idle: break;
  }
  std::snprintf(out, size, "GHOST");
}

void GhostView::OnVisibleUpdate() {
  if (!_text || !_ghost) return;
  char line[48];
  Describe(*_ghost, line, sizeof line);
  if (_text->GetText() != line) _text->SetText(line);
}

void GhostView::OnShow() { engine::ui::UIElementManager::Show(ELEMENT, CATEGORY); }

void GhostView::OnHide() { engine::ui::UIElementManager::Hide(ELEMENT, CATEGORY); }

}  // namespace snowlark
