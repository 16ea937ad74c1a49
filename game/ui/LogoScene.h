// The logo scene's controller: uncovers the logo from black, then moves on to the title after
// 3 seconds, or sooner on a new touch once the first second has passed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace snowlark {

class LogoScene : public engine::Component {
 public:
  static constexpr float JumpAutoTime = 3.0f;
  static constexpr float SkipAcceptTime = 1.0f;
  static constexpr const char* TITLE_SCENE_NAME = "TitleScene";

  float ElapsedTime() const { return _time; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void JumpScene();
  engine::Routine CoJumpScene();

  float _time = 0;
  // Without a fade manager nothing else stops the count, and the scene must change only once.
  bool _jumpStarted = false;
};

}  // namespace snowlark
