/*
 * Connects the game and the page's script in both directions. Going out, the script functions read
 * the address's query and pass messages to hooks on Module, each called only if the page has set
 * it. Coming in, AnnounceStarted stores the game's callbacks, then installs window.snowlark, whose
 * functions reach those callbacks through the exported C functions; an unset callback answers
 * "null" or does nothing.
 */
#include "engine/platform/web/WebPage.h"

#include <emscripten.h>
#include <emscripten/heap.h>

// Joins the flags with newlines: ?autoplay=1&seed=7 becomes "--autoplay", "--seed", "7". Returns
// the UTF-8 length without the terminator even when the text does not fit, and `out` is then left
// untouched.
EM_JS(int, snowlark_page_flags, (char* out, int capacity), {
  var lines = [];
  new URLSearchParams(location.search).forEach(function(value, key) {
    if (key === 'autoplay') {
      if (value !== '0' && value !== 'false') lines.push('--autoplay');
    } else {
      lines.push('--' + key, value);
    }
  });
  var text = lines.join('\n');
  var length = lengthBytesUTF8(text);
  if (length < capacity) stringToUTF8(text, out, capacity);
  return length;
});

EM_JS(void, snowlark_page_failed, (const char* message), {
  var text = UTF8ToString(message);
  console.error('snowlark: ' + text);
  if (Module.snowlarkFailed) Module.snowlarkFailed(text);
});

EM_JS(void, snowlark_page_notice, (const char* message), {
  var text = UTF8ToString(message);
  console.warn('snowlark: ' + text);
  if (Module.snowlarkNotice) Module.snowlarkNotice(text);
});

EM_JS(void, snowlark_page_started, (), {
  window.snowlark = window.snowlark || {};
  window.snowlark.report = function() { return JSON.parse(UTF8ToString(_snowlark_report_json())); };
  window.snowlark.state = function() { return JSON.parse(UTF8ToString(_snowlark_state_json())); };
  window.snowlark.freeze = function(frozen) { _snowlark_freeze(frozen ? 1 : 0); };
  window.snowlark.timeFrames = function(on) { _snowlark_time_frames(on ? 1 : 0); };
  window.snowlark.musicVolume = function(volume) { _snowlark_music_volume(+volume); };
  if (Module.snowlarkStarted) Module.snowlarkStarted();
});

namespace {

engine::web::PageQueries g_queries;
std::string g_answer;  // the last answer, kept so that its text stays valid for the page

}  // namespace

// The pointer holds only until the next report or state query, as both share g_answer; the page
// copies the text out at once.
extern "C" EMSCRIPTEN_KEEPALIVE const char* snowlark_report_json() {
  g_answer = g_queries.report ? g_queries.report() : "null";
  return g_answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* snowlark_state_json() {
  g_answer = g_queries.state ? g_queries.state() : "null";
  return g_answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void snowlark_freeze(int frozen) {
  if (g_queries.freeze) g_queries.freeze(frozen != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void snowlark_time_frames(int on) {
  if (g_queries.timeFrames) g_queries.timeFrames(on != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void snowlark_music_volume(float volume) {
  if (g_queries.musicVolume) g_queries.musicVolume(volume);
}

namespace engine::web {

bool PageFlags(std::vector<std::string>& flags, std::string* error) {
  char text[1024] = {};
  // The terminator needs a byte too, so 1023 bytes fit and 1024 are refused, with `flags`
  // unchanged.
  if (snowlark_page_flags(text, sizeof text) >= static_cast<int>(sizeof text)) {
    if (error) *error = "the page's address carries more flags than the game takes";
    return false;
  }
  flags.clear();
  for (const char* p = text; *p;) {
    const char* end = p;
    while (*end && *end != '\n') ++end;
    flags.emplace_back(p, end);
    // Steps over a newline but stays on the terminator, which ends the loop.
    p = *end ? end + 1 : end;
  }
  return true;
}

void ShowFailure(const std::string& message) { snowlark_page_failed(message.c_str()); }
void ShowNotice(const std::string& message) { snowlark_page_notice(message.c_str()); }

void AnnounceStarted(PageQueries queries) {
  // Must come first: the page's started hook may query the game immediately.
  g_queries = queries;
  snowlark_page_started();
}

// The first 0 follows the browser's own frame rate; the second lets the call return, so whatever
// `step` uses must outlive the caller.
void RunFrames(void (*step)()) { emscripten_set_main_loop(step, 0, 0); }
void StopFrames() { emscripten_cancel_main_loop(); }
double NowMs() { return emscripten_get_now(); }
double HeapMegabytes() { return static_cast<double>(emscripten_get_heap_size()) / (1024.0 * 1024.0); }

}  // namespace engine::web
