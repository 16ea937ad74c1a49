#include "game/ui/SaveNotice.h"

#include <string>

#include "engine/core/Lifetime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/services/SaveData.h"

namespace snowlark {

bool SaveNotice::IsShowing() const { return _panel && _panel->ActiveSelf(); }

void SaveNotice::Awake() {
  // A service: it stays over every scene the game changes to.
  engine::DontDestroyOnLoad(&GetSceneObject());
}

void SaveNotice::Start() {
  if (_saveData) _failuresSeen = _saveData->Failures().count;
  if (_panel) _panel->SetActive(false);
}

void SaveNotice::Update() {
  if (!_saveData || !_panel) return;
  const SaveFailures& failures = _saveData->Failures();
  if (failures.count != _failuresSeen) {
    _failuresSeen = failures.count;
    if (_text) {
      // What was lost on the first line, why on the second.
      std::string text = failures.lastNotice;
      if (const std::size_t colon = text.find(": "); colon != std::string::npos) text.replace(colon, 2, ":\n");
      _text->SetText(text);
    }
    _panel->SetActive(true);
    _timeLeft = SHOW_SECONDS;
    return;
  }
  if (!_panel->ActiveSelf()) return;
  // Real time: a paused run (time scale 0) must not keep the notice up for ever.
  _timeLeft -= engine::Time::UnscaledDeltaTime();
  if (_timeLeft <= 0) _panel->SetActive(false);
}

}  // namespace snowlark
