// The bootstrap: fixes the frame pacing and opens the service scene at start-up, initialises the
// services when it is created, and drives every service's per-frame step in one fixed order.
#pragma once

#include "game/app/SingletonBehaviour.h"

namespace snowlark {

class AppDelegate : public SingletonBehaviour<AppDelegate> {
 public:
  static constexpr const char* INITIALIZE_SCENE_NAME = "InitializeScene";

  // The start-up entry: once per process, before the first scene's components are created.
  static void RuntimeInitializeApplication();
  static void RuntimeInitialize();
  static void ServiceInitialize();

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace snowlark
