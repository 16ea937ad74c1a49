// The title menu: start, option, ranking and about. The back key asks the listener to quit.
#pragma once

#include <cstdint>

#include "game/ui/ViewBehaviour.h"

namespace engine::ui {
class Button;
class Text;
}

namespace snowlark {

class TitleView : public ViewBehaviour {
 public:
  enum class Tag : int32_t { ButtonStart = 0, ButtonOption = 1, ButtonRanking = 2, ButtonAbout = 3, ButtonReplays = 4 };

  class IListener {
   public:
    virtual ~IListener() = default;
    virtual void OnButtonClickStart() = 0;
    virtual void OnButtonClickOption() = 0;
    virtual void OnButtonClickRanking() = 0;
    virtual void OnButtonClickAbout() = 0;
    // There is no exit button: only the back key asks.
    virtual void OnButtonClickExit() = 0;
    // The replays panel (the last and the best run, to watch or race).
    virtual void OnButtonClickReplays() {}
  };

  void Init(IListener* listener) { _listener = listener; }
  void OnButtonClick(Tag tag);
  void AcceptControl(bool enable);
  bool OnBackButtonPressed() override;
  // A best another copy of the game saved meanwhile (a page's other tab) shows at once.
  void OnVisibleUpdate() override;

  // Scene data.
  engine::ui::Button* _buttonStart = nullptr;
  engine::ui::Button* _buttonOption = nullptr;
  engine::ui::Button* _buttonRanking = nullptr;
  engine::ui::Button* _buttonAbout = nullptr;
  engine::ui::Button* _buttonReplays = nullptr;
  // Under the game's name: the best distance, once there is one.
  engine::ui::Text* _textBest = nullptr;

 protected:
  void Awake() override;
  void OnShow() override;
  void OnHide() override;

 private:
  void ShowBest();

  IListener* _listener = nullptr;
  int _shownBest = 0;
};

}  // namespace snowlark
