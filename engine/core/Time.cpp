#include "engine/core/Time.h"

#include "engine/app/Platform.h"
#include "engine/core/Engine.h"

namespace engine {

float Time::DeltaTime() { return Engine::Current().GetClock().DeltaTime(); }
float Time::UnscaledDeltaTime() { return Engine::Current().GetClock().UnscaledDeltaTime(); }
float Time::TimeScale() { return Engine::Current().GetClock().TimeScale(); }
void Time::SetTimeScale(float scale) { Engine::Current().GetClock().SetTimeScale(scale); }
double Time::TimeSinceStart() { return Engine::Current().GetClock().TimeSinceStart(); }
double Time::RealtimeSinceStartup() { return Engine::Current().GetPlatform().RealTime(); }
uint64_t Time::FrameCount() { return Engine::Current().GetClock().FrameCount(); }
int Time::TargetFrameRate() { return Engine::Current().GetClock().TargetFrameRate(); }
void Time::SetTargetFrameRate(int fps) { Engine::Current().GetClock().SetTargetFrameRate(fps); }
int Time::VSyncCount() { return Engine::Current().GetClock().VSyncCount(); }
void Time::SetVSyncCount(int count) { Engine::Current().GetClock().SetVSyncCount(count); }

}  // namespace engine
