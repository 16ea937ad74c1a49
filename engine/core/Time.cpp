/*
 * Forwards static calls to the running engine, looked up anew on each call, and keeps no state
 * here. All but one go to its clock, so getters and setters meet in that one object.
 */
#include "engine/core/Time.h"

#include "engine/core/Clock.h"
#include "engine/core/CoreServices.h"

namespace engine {

float Time::TimeScale() { return CoreServices::Current().GetClock().TimeScale(); }
void Time::SetTimeScale(float scale) { CoreServices::Current().GetClock().SetTimeScale(scale); }
double Time::TimeSinceStart() { return CoreServices::Current().GetClock().TimeSinceStart(); }
// Asked of CoreServices directly, bypassing the Clock that holds the time scale.
double Time::RealtimeSinceStartup() { return CoreServices::Current().RealTimeSinceStartup(); }
uint64_t Time::FrameCount() { return CoreServices::Current().GetClock().FrameCount(); }
int Time::TargetFrameRate() { return CoreServices::Current().GetClock().TargetFrameRate(); }
void Time::SetTargetFrameRate(int fps) { CoreServices::Current().GetClock().SetTargetFrameRate(fps); }
int Time::VSyncCount() { return CoreServices::Current().GetClock().VSyncCount(); }
void Time::SetVSyncCount(int count) { CoreServices::Current().GetClock().SetVSyncCount(count); }

}  // namespace engine
