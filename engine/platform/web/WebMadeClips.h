// engine::web::WebMadeClips: the sounds the page makes itself. The page starts a worker of its
// own (web/page.js starts snowlark-synth.js before the game has even downloaded) that
// synthesises every clip and posts each one's 16-bit samples as it is done. Here the game gets
// those clips: their list (folder, name, channels, rate, length) is read from a file in the
// assets, each becomes a Deferred clip that Resources gives for its folder, and each of the
// worker's messages supplies one clip's samples, the ones that came before the game started at
// once and the others as they arrive, between frames. A clip whose samples have not come yet
// plays as silence; a worker that fails leaves the game silent, with a notice on the page.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::web {

struct MadeClipRecord {
  std::string folder;
  std::string name;
  bool made = false;      // its samples have come
  double loudness = 0;    // LUFS, as the worker measured what it sent
  double peak = 0;        // largest sample, 0..1
  double makeMs = 0;      // the worker's time to make it
  double takeMs = 0;      // the page's main thread's time to take it in
  double arrivedMs = 0;   // page time (since navigation) when it came
};

class WebMadeClips {
 public:
  // The list's file below the assets.
  static constexpr const char* LIST_FILE = "Audio/Clips.json";

  // Reads the list from `assetsPath`, provides its clips to Resources and takes the worker's
  // clips from now on. Null, with the reason, when the list cannot be read (the folders are
  // then read from files, as on the desktop). One at a time.
  static std::unique_ptr<WebMadeClips> Start(const std::string& assetsPath, std::string* error);
  ~WebMadeClips();
  WebMadeClips(const WebMadeClips&) = delete;
  WebMadeClips& operator=(const WebMadeClips&) = delete;

  const std::vector<MadeClipRecord>& Records() const { return _records; }
  int MadeCount() const;

  // Called from the page with one of the worker's clips: where its `count` samples go (null
  // when the clip is unknown, already made or of another shape, with a message), then that
  // they are there.
  int16_t* BufferFor(int index, std::size_t count, int channels, int sampleRate);
  void Filled(int index, double loudness, double peak, double makeMs, double takeMs);

 private:
  WebMadeClips() = default;
  std::vector<std::shared_ptr<const audio::AudioClip>> _clips;
  std::vector<MadeClipRecord> _records;
  std::unique_ptr<int16_t[]> _pending;  // the buffer handed out by BufferFor
  int _pendingIndex = -1;
  std::size_t _pendingCount = 0;
};

}  // namespace engine::web
