/*
 * Carries a replay's bytes in a link's fragment and gets them back. Going out, Make appends the
 * key and Encode's text to a page address. Coming in, RunText cuts the run's text out of a link,
 * and Decode turns that text into bytes or gives a reason for refusing it. Decode does not look
 * for the key, so a whole link has to pass through RunText first.
 */
#include "game/replay/ReplayLink.h"

#include "engine/BuildSettings.h"
#include "engine/app/Crypto.h"
#include "engine/app/Errors.h"

namespace snowlark {

namespace {

bool IsUrlSafe(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

std::string ReplayLink::Encode(std::string_view recordBytes) {
  std::string text = engine::crypto::Base64Encode(recordBytes);
  while (!text.empty() && text.back() == '=') text.pop_back();
  for (char& c : text) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  return text;
}

std::optional<std::string> ReplayLink::Decode(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<std::string> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (text.size() > MAX_TEXT) return fail("the link's run is " + std::to_string(text.size()) + " characters, longer than any run's");
  if (text.empty()) return fail("the link has no run after \"#run=\"");
  // Each character holds 6 bits, so a last group of 2 or 3 characters carries one or two bytes. A
  // single one is short of a byte, so 5 characters cannot be a whole text.
  if (text.size() % 4 == 1) return fail("the link's run is cut short (" + std::to_string(text.size()) + " characters is no whole run)");
  std::string standard;
  standard.reserve(text.size() + 3);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Tested before the translation below, so '+', '/' and '=' are refused rather than taken as a
    // second spelling of the same run.
    if (!IsUrlSafe(c)) return fail("the link's run has a character that does not belong in it at position " + std::to_string(i + 1));
    standard.push_back(c == '-' ? '+' : c == '_' ? '/' : c);
  }
  while (standard.size() % 4 != 0) standard.push_back('=');
  try {
    return engine::crypto::Base64Decode(standard);
  } catch (const engine::FormatError& e) {
    return fail(std::string("the link's run is not well formed: ") + e.what());
  }
}

std::string ReplayLink::Make(std::string_view base, std::string_view recordBytes) {
  std::string link(base);
  link += '#';
  link += FRAGMENT_KEY;
  link += Encode(recordBytes);
  return link;
}

std::string ReplayLink::Make(std::string_view recordBytes) { return Make(engine::build::ShareLinkBase, recordBytes); }

std::optional<std::string_view> ReplayLink::RunText(std::string_view linkOrFragment) {
  std::string_view rest = linkOrFragment;
  if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(hash + 1);
  // The fragment may hold other keys too ("a=1&run=..."): the run is the one named so.
  while (!rest.empty()) {
    const std::size_t amp = rest.find('&');
    const std::string_view part = rest.substr(0, amp);
    // The key must open the part, so "rerun=x" does not match, and the first match wins. The
    // result points into the caller's text and may be empty, which Decode refuses.
    if (part.substr(0, FRAGMENT_KEY.size()) == FRAGMENT_KEY) return part.substr(FRAGMENT_KEY.size());
    if (amp == std::string_view::npos) break;
    rest = rest.substr(amp + 1);
  }
  return std::nullopt;
}

}  // namespace snowlark
