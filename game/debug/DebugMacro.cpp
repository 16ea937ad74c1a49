/*
 * Forwards overlay drawing to the canvas held by the DebugManager singleton, which is looked up
 * again on each call, so a call made while there is no manager or no canvas draws nothing.
 */
#include "game/debug/DebugMacro.h"

#ifdef DEBUG_MODE

#include "game/debug/CUICanvas.h"
#include "game/debug/CompositeFormat.h"
#include "game/debug/DebugManager.h"

namespace snowlark {

namespace {
CUICanvas* Canvas() {
  DebugManager* manager = DebugManager::Instance();
  return manager ? manager->GetCUICanvas() : nullptr;
}
}  // namespace

void DebugMacro::DrawPlane(float x, float y, float width, float height, engine::Color color) {
  if (CUICanvas* canvas = Canvas()) canvas->DrawPlane(x, y, width, height, color);
}

void DebugMacro::DrawLabel(float x, float y, engine::Color color, std::string_view text) {
  if (CUICanvas* canvas = Canvas()) canvas->DrawLabel(x, y, color, text);
}

void DebugMacro::DrawLabelLine(int x, int y, engine::Color color, std::string_view text) {
  if (CUICanvas* canvas = Canvas()) canvas->DrawLabelLine(x, y, color, text);
}

std::string_view DebugMacro::Format(std::string_view format, std::initializer_list<double> numbers) {
  // Static, so the returned view outlives the call. Nothing locks it: formatting belongs to one
  // thread, and text is cut at 256 bytes.
  static char buffer[256];
  return FormatComposite(buffer, sizeof buffer, format, numbers);
}

}  // namespace snowlark

#endif
