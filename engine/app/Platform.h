// The short list every platform backend implements (headless, SDL, web). The engine calls it at
// fixed points of the frame; nothing else in the engine or the game knows which backend runs.
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {

class InputState;
class Engine;

enum class RuntimePlatform { Desktop, Android, Web, IPhone };

enum class SystemLanguage { Unknown, English, Japanese, French, German, Spanish, Italian, Portuguese, Russian, Chinese, Korean };

// "en", "ja-JP", "pt_BR" ... to the language; Unknown when not recognised.
SystemLanguage LanguageFromCode(const std::string& code);
// The language's two-letter code ("en", "ja" ...); "" for Unknown.
const char* LanguageCode(SystemLanguage language);
const char* RuntimePlatformName(RuntimePlatform platform);

// What came of offering a text to share: handed to the system's share sheet, put on the
// clipboard, or neither.
enum class ShareResult { Shared, Copied, Failed };

// A density-independent pixel (dp) is a pixel of a 160-dpi screen: what phones size their
// system's parts in (a banner of 320 x 50 dp, a 48 dp button). On a page it is one CSS pixel.
inline constexpr float DP_REFERENCE_DPI = 160.0f;

struct ScreenMetrics {
  int width = 750;
  int height = 1334;
  Rect safeArea{0, 0, 750, 1334};  // pixels, origin bottom-left
  // The screen's density as the backend knows it: the display's own on a desktop or a phone,
  // 160 x devicePixelRatio on a page.
  float dpi = 326;
  float PixelsPerDp() const { return dpi > 0 ? dpi / DP_REFERENCE_DPI : 1.0f; }
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Frame step 1: the OS's events into this frame's input state.
  virtual void PollEvents(InputState& input) = 0;
  // Real seconds since the previous frame (the first frame: the target frame time).
  virtual double NextFrameDelta() = 0;
  // Real seconds since the platform started.
  virtual double RealTime() const = 0;
  // Frame step 7: draw and present the frame. Backends without a screen do nothing.
  virtual void Render(Engine& engine) { (void)engine; }

  virtual ScreenMetrics Screen() const = 0;
  virtual RuntimePlatform Runtime() const = 0;
  virtual SystemLanguage Language() const = 0;
  virtual std::string PersistentDataPath() const = 0;
  // Read-only game assets (audio, fonts); resource folders such as "Audio/SE" are below it.
  virtual std::string AssetsPath() const = 0;
  virtual void OpenURL(const std::string& url) = 0;
  // The user asked the OS to close the app (window closed).
  virtual bool CloseRequested() const { return false; }

  // Whether the app was sent to the background (its window minimised or hidden, its page's tab
  // hidden, the phone showing another app) at any moment since the last call: true once for each
  // leave. A page gets no frames while its tab is hidden, so its leave and its return both show
  // in the first frame back; the engine still hears of the leave first (Component::OnApplicationPause).
  virtual bool TakeSentToBackground() { return false; }
  // Whether the app is in the background now.
  virtual bool InBackground() const { return false; }

  // Puts `text` on the system's clipboard; false when there is none to use.
  virtual bool CopyToClipboard(const std::string& text) {
    (void)text;
    return false;
  }
  // Offers `text` (a link) to share: where the system has a share sheet, there; else onto the
  // clipboard.
  virtual ShareResult Share(const std::string& text) { return CopyToClipboard(text) ? ShareResult::Copied : ShareResult::Failed; }
};

}  // namespace engine
