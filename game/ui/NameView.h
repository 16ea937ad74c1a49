// The name panel: the name the player shows on the online boards, picked once. It offers a
// name like "Lark 4821"; ANOTHER offers a new one, OK keeps the one shown.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/ui/ViewBehaviour.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace snowlark {

class NameView : public ViewBehaviour {
 public:
  enum class Tag : int32_t { ButtonAnother = 0, ButtonOk = 1 };

  class IListener {
   public:
    virtual ~IListener() = default;
    virtual void OnNameChosen(const std::string& name) = 0;
  };

  // `current`: the name offered first; `suggest` makes another.
  void Init(IListener* listener, std::function<std::string()> suggest);
  void Offer(const std::string& name);
  const std::string& Offered() const { return _name; }
  void OnButtonClick(Tag tag);
  void AcceptControl(bool enable);
  // The back key keeps the name shown, as OK does.
  bool OnBackButtonPressed() override;

  // Scene data.
  engine::ui::Text* _textName = nullptr;
  engine::ui::Button* _buttonAnother = nullptr;
  engine::ui::Button* _buttonOk = nullptr;

 protected:
  void Awake() override;
  void OnShow() override;
  void OnHide() override;

 private:
  IListener* _listener = nullptr;
  std::function<std::string()> _suggest;
  std::string _name;
};

}  // namespace snowlark
