// The title's replays panel: the last run and the best run, each to watch, the best also to race,
// and back to the title menu. A run there is none of yet has its button switched off.
#pragma once

#include <cstdint>
#include <optional>

#include "game/ui/ViewBehaviour.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace snowlark {

class ReplaysView : public ViewBehaviour {
 public:
  enum class Tag : int32_t { ButtonBack = 0, ButtonWatchLast = 1, ButtonWatchBest = 2, ButtonRaceBest = 3 };

  class IListener {
   public:
    virtual ~IListener() = default;
    virtual void OnButtonClickBack() = 0;
    virtual void OnButtonClickWatchLast() = 0;
    virtual void OnButtonClickWatchBest() = 0;
    virtual void OnButtonClickRaceBest() = 0;
  };

  void Init(IListener* listener) { _listener = listener; }
  // The runs there are, in tenths of a metre; none: no replay of that kind yet.
  void SetRuns(std::optional<int32_t> last, std::optional<int32_t> best);
  void OnButtonClick(Tag tag);
  void AcceptControl(bool enable);
  bool OnBackButtonPressed() override;

  // Scene data.
  engine::ui::Button* _buttonBack = nullptr;
  engine::ui::Button* _buttonWatchLast = nullptr;
  engine::ui::Button* _buttonWatchBest = nullptr;
  engine::ui::Button* _buttonRaceBest = nullptr;
  engine::ui::Text* _textLast = nullptr;
  engine::ui::Text* _textBest = nullptr;

 protected:
  void Awake() override;
  void OnShow() override;
  void OnHide() override;

 private:
  IListener* _listener = nullptr;
  bool _hasLast = false;
  bool _hasBest = false;
};

}  // namespace snowlark
