// engine::ui::LayoutCheck: a cheap pass over a frame's draw list that finds what a player would
// call a broken layout:
//   - OutsideSafeArea: a text's drawn lines, or a control (a raycast-target image of an enabled
//     button), reaching outside the screen's safe area (which lies inside the screen);
//   - Overlap: two controls, or two texts, of one canvas covering each other;
//   - OverKeepClear: a text or a control over a rectangle the game asked to keep clear this frame
//     (the runner on screen).
// Only settled items count: those drawn at their own full opacity (not fading in or out, so
// cross-fades between menus are not overlaps), on canvases up to MaxSortOrder(). Text bounds
// need a text measure; without one, texts are not checked.
//
// Runs in constant space: the keep-clear rectangles and the kept findings have fixed room.
#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>

#include "engine/core/Math.h"

namespace engine::ui {

class DrawList;
class Graphic;
class TextMeasure;

class LayoutCheck {
 public:
  enum class Problem { OutsideSafeArea, Overlap, OverKeepClear };
  struct Finding {
    Problem problem = Problem::OutsideSafeArea;
    const Graphic* first = nullptr;
    const Graphic* second = nullptr;  // Overlap: the other item
    Rect bounds;                      // pixels: what was checked of `first`
  };
  static constexpr std::size_t MAX_KEEP_CLEAR = 8;
  static constexpr std::size_t MAX_KEPT_FINDINGS = 16;

  // Keeps `pixels` clear of texts and controls in this frame's check only (a rectangle asked
  // for in an earlier frame is forgotten).
  void KeepClear(const Rect& pixels);
  int MaxSortOrder() const { return _maxSortOrder; }
  void SetMaxSortOrder(int order) { _maxSortOrder = order; }

  // Checks one frame; returns how many findings it made (all of them, though only the first
  // MAX_KEPT_FINDINGS are kept).
  std::size_t Check(const DrawList& list, const Rect& screen, const Rect& safeArea, TextMeasure* measure);

  std::size_t FindingCount() const { return _count; }
  const Finding& FindingAt(std::size_t i) const { return _findings[i]; }
  std::size_t KeptFindings() const { return _count < MAX_KEPT_FINDINGS ? _count : MAX_KEPT_FINDINGS; }

 private:
  void Add(Problem problem, const Graphic* first, const Graphic* second, const Rect& bounds);

  std::array<Rect, MAX_KEEP_CLEAR> _keepClear{};
  std::size_t _keepClearCount = 0;
  uint64_t _keepClearFrame = 0;
  std::array<Finding, MAX_KEPT_FINDINGS> _findings{};
  std::size_t _count = 0;
  int _maxSortOrder = INT_MAX;
};

// A readable name for a problem ("outside the safe area", ...).
const char* ProblemName(LayoutCheck::Problem problem);

}  // namespace engine::ui
