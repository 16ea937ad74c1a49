// The running distance during a run; the shown value follows the real one with a short tween.
#pragma once

#include "game/ui/ViewBehaviour.h"

namespace engine::ui {
class Text;
}

namespace snowlark {

class StatusView : public ViewBehaviour {
 public:
  // Tweens the shown value to `newScore` metres over 0.25 s.
  void SetScore(float newScore);
  // Shows `num` as "12.3m".
  void UpdateScore(float num);
  float ShownScore() const { return _score; }

  engine::ui::Text* _scoreText = nullptr;  // scene data

 protected:
  void Start() override;
  void OnShow() override;
  void OnHide() override;

 private:
  float _score = 0;
  double _shownTenths = 0;  // the tenth the text shows, when _shownValid
  bool _shownValid = false;
};

}  // namespace snowlark
