// The countdown number before a run.
#pragma once

#include "game/ui/ViewBehaviour.h"

namespace engine::ui {
class Text;
}

namespace snowlark {

class CountView : public ViewBehaviour {
 public:
  void SetCount(int count);

  engine::ui::Text* _textCount = nullptr;  // scene data

 protected:
  void OnShow() override;
  void OnHide() override;
};

}  // namespace snowlark
