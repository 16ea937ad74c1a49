/*
 * Gives the game its audio clips before their samples exist, and fills them in as a worker
 * synthesises them. Start reads the list of clips, registers a clip without samples for each entry
 * with Resources, and then listens for messages. A clip message takes three steps in one go:
 * BufferFor checks it and allocates, the script copies the samples in, and Filled hands the buffer
 * to the clip and records the figures. The position in the list ties _clips, _records and the
 * script's names together, and g_made leads the exported C functions to the live object.
 */
#include "engine/platform/web/WebMadeClips.h"

#include <emscripten.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/audio/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/web/WebPage.h"

namespace {

engine::web::WebMadeClips* g_made = nullptr;

}  // namespace

// Null tells the script to drop the clip; that also covers a call when no WebMadeClips is alive.
extern "C" EMSCRIPTEN_KEEPALIVE int16_t* snowlark_made_clip_buffer(int index, double count, int channels, int sampleRate) {
  return g_made ? g_made->BufferFor(index, static_cast<std::size_t>(count), channels, sampleRate) : nullptr;
}

extern "C" EMSCRIPTEN_KEEPALIVE void snowlark_made_clip_filled(int index, double loudness, double peak, double makeMs, double takeMs) {
  if (g_made) g_made->Filled(index, loudness, peak, makeMs, takeMs);
}

// Takes the worker's messages: those page.js kept while the game loaded, then each as it comes.
// `keys` is the list's "folder/name" of each clip, by index.
EM_JS(void, snowlark_made_clips_listen, (const char* keys), {
  var names = JSON.parse(UTF8ToString(keys));
  var take = function(message) {
    if (!message) return;
    if (message.kind === 'error') {
      console.warn('snowlark: the music and sounds could not be made: ' + message.message + '; playing without them');
      if (Module.snowlarkNotice) Module.snowlarkNotice('The music and sounds could not be made in this browser: playing without them.');
      return;
    }
    if (message.kind !== 'clip') return;
    var started = performance.now();
    var index = names.indexOf(message.folder + '/' + message.name);
    // A message without samples gets count 0, which BufferFor refuses, as a listed clip has at
    // least one frame.
    var count = message.pcm ? message.pcm.length : 0;
    var at = index < 0 ? 0 : _snowlark_made_clip_buffer(index, count, message.channels | 0, message.sampleRate | 0);
    if (!at) {
      if (index < 0) console.warn('snowlark: the synthesiser made ' + message.folder + '/' + message.name + ', which the game does not know');
      return;
    }
    // The address is in bytes and HEAP16 counts 16-bit samples, so address 4096 is element 2048.
    // HEAP16 is looked up after the allocation, which can replace the view where the memory may
    // grow.
    HEAP16.set(message.pcm, at >> 1);
    _snowlark_made_clip_filled(index, +message.loudness, +message.peak, +message.ms, performance.now() - started);
  };
  var waiting = Module.snowlarkMadeClips || [];
  Module.snowlarkMadeClips = [];
  Module.snowlarkTakeClip = take;
  waiting.forEach(take);
});

EM_JS(void, snowlark_made_clips_stop, (), {
  Module.snowlarkTakeClip = null;
});

namespace engine::web {

std::unique_ptr<WebMadeClips> WebMadeClips::Start(const std::string& assetsPath, std::string* error) {
  const std::filesystem::path file = std::filesystem::path(assetsPath) / LIST_FILE;
  auto fail = [&](const std::string& why) {
    if (error) *error = "the list of clips " + file.string() + " " + why;
    return nullptr;
  };
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("cannot be read");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || doc.value("format", "") != "snowlark-clip-list" || !doc.contains("clips") ||
      !doc["clips"].is_array())
    return fail("is not a list of clips");
  if (doc.value("version", 0) != 1) return fail("is of version " + doc.value("version", nlohmann::json()).dump() + ", not 1");

  std::unique_ptr<WebMadeClips> made(new WebMadeClips());
  std::map<std::string, std::vector<std::pair<std::string, audio::AudioClipPtr>>> folders;  // folder -> (name, clip)
  nlohmann::json keys = nlohmann::json::array();
  for (const nlohmann::json& entry : doc["clips"]) {
    const bool shaped = entry.is_object() && entry.contains("folder") && entry["folder"].is_string() && entry.contains("name") &&
                        entry["name"].is_string() && entry.contains("channels") && entry["channels"].is_number_integer() &&
                        entry.contains("sampleRate") && entry["sampleRate"].is_number_integer() && entry.contains("frames") &&
                        entry["frames"].is_number_integer();
    if (!shaped) return fail("has an entry without its folder, name, channels, sample rate and frames: " + entry.dump());
    const int channels = entry["channels"], rate = entry["sampleRate"];
    const long long frames = entry["frames"];
    // The upper limit is eight minutes: 480 * 48000 = 23,040,000 frames at 48 kHz.
    if (channels < 1 || channels > 2 || rate < 8000 || rate > 192000 || frames < 1 || frames > 8LL * 60 * rate)
      return fail("has a clip of a shape no sound has: " + entry.dump());
    const std::string folder = entry["folder"], name = entry["name"];
    // Rate, channels and length come from the list, so they are known before any sample is; Filled
    // supplies the samples later.
    auto clip = std::make_shared<const audio::AudioClip>(name, audio::AudioClipForm::Deferred, rate, channels, static_cast<std::size_t>(frames));
    folders[folder].emplace_back(name, clip);
    // _clips, _records and keys stay in list order, one entry each per clip; the sort below only
    // reorders the folders' own pointers to the same clips.
    made->_clips.push_back(clip);
    made->_records.push_back({folder, name});
    keys.push_back(folder + "/" + name);
  }
  // A folder's clips come in name order, as its files would.
  for (auto& [folder, clips] : folders) {
    // Names compare character by character, so "a10" comes before "a2"; equal names keep the
    // list's order.
    std::stable_sort(clips.begin(), clips.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<audio::AudioClipPtr> ordered;
    for (auto& [name, clip] : clips) ordered.push_back(clip);
    Resources::ProvideAudioClips(folder, std::move(ordered));
  }
  // Must be set before listening: the messages that waited are taken inside that call, and without
  // g_made they would get no buffer and be lost.
  g_made = made.get();
  snowlark_made_clips_listen(keys.dump().c_str());
  return made;
}

WebMadeClips::~WebMadeClips() {
  snowlark_made_clips_stop();
  for (const MadeClipRecord& record : _records) Resources::ProvideAudioClips(record.folder, {});
  if (g_made == this) g_made = nullptr;
}

int WebMadeClips::MadeCount() const {
  return static_cast<int>(std::count_if(_records.begin(), _records.end(), [](const MadeClipRecord& r) { return r.made; }));
}

int16_t* WebMadeClips::BufferFor(int index, std::size_t count, int channels, int sampleRate) {
  if (index < 0 || index >= static_cast<int>(_clips.size())) return nullptr;
  const audio::AudioClip& clip = *_clips[static_cast<std::size_t>(index)];
  std::string why;
  // The script copies exactly `count` samples, so the count must match the list: 48000 stereo
  // frames are 96000 samples.
  if (_records[static_cast<std::size_t>(index)].made)
    why = "came twice";
  else if (channels != clip.Channels() || sampleRate != clip.SampleRate() || count != clip.Frames() * static_cast<std::size_t>(clip.Channels()))
    why = "came as " + std::to_string(count) + " samples in " + std::to_string(channels) + " channels at " + std::to_string(sampleRate) +
          " Hz, not the " + std::to_string(clip.Frames()) + " frames in " + std::to_string(clip.Channels()) + " at " +
          std::to_string(clip.SampleRate()) + " Hz of the list";
  if (!why.empty()) {
    LogError("the synthesised clip " + clip.Name() + " " + why + "; it stays silent");
    return nullptr;
  }
  // One pending buffer is enough, as the script asks, copies and reports without a break; asking
  // again frees a buffer that was never reported filled.
  _pending = std::make_unique<int16_t[]>(count);
  _pendingIndex = index;
  _pendingCount = count;
  return _pending.get();
}

void WebMadeClips::Filled(int index, double loudness, double peak, double makeMs, double takeMs) {
  // Only the index last given a buffer passes, so BufferFor has already checked its range.
  if (index != _pendingIndex || !_pending) return;
  std::string why;
  // Supply receives the buffer itself, and only its success marks the record as made, so MadeCount
  // leaves a refused clip out.
  if (!_clips[static_cast<std::size_t>(index)]->Supply(std::move(_pending), _pendingCount, &why)) {
    LogError(why);
    return;
  }
  _pendingIndex = -1;
  MadeClipRecord& record = _records[static_cast<std::size_t>(index)];
  record.made = true;
  record.loudness = loudness;
  record.peak = peak;
  record.makeMs = makeMs;
  record.takeMs = takeMs;
  record.arrivedMs = NowMs();
}

}  // namespace engine::web
