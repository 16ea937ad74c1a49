#include "PlatformServices.h"

#include "engine/BuildSettings.h"
#include "game/platform/AdStatistics.h"
#include "sdk/ads/standin/AdsNetwork.h"
#include "sdk/common/StandInClock.h"
#include "sdk/leaderboard/standin/LeaderboardStore.h"
#include "sdk/rating/standin/RatingStore.h"

namespace snowlark {

namespace {
// Indexed like the counters of AdStatistics: another order here would put counts under the wrong
// kind.
const char* const KIND_KEYS[] = {"banner", "rectangle", "interstitial", "rewarded"};
}

void ConfigurePlatformServices(const ProgramOptions& options) {
  sdk::ads::standin::NetworkSettings settings;
  sdk::ads::standin::ParseFillMode(options.ads, settings.mode);  // the flag was checked when parsed
  sdk::ads::standin::AdsNetwork::Instance().Configure(settings);
}

void StepStandInsWithTheFrames(bool stepped) { sdk::StandInClock::SetStepped(stepped); }

// Each counter is loaded by itself, so a load counted meanwhile may show in one figure and not yet
// in another.
PlatformServicesReport PlatformServicesReport::Capture(bool quitRequested) {
  PlatformServicesReport r;
  AdStatistics& ads = AdStatistics::Process();
  // The report's arrays have four places, so KINDS must not grow past 4 without them.
  for (int i = 0; i < AdStatistics::KINDS; ++i) {
    r.loadsIssued[i] = ads.loadsIssued[i].load();
    r.loadsRefused[i] = ads.loadsRefused[i].load();
  }
  r.loadsFailed = ads.loadsFailed.load();
  r.interstitialsShown = ads.interstitialsShown.load();
  r.leaderboardBest = sdk::leaderboard::standin::LeaderboardStore::Instance().Best(engine::build::LeaderboardId);
  r.ratingPromptsShown = sdk::rating::standin::RatingStore::Instance().PromptsShown();
  r.quitRequested = quitRequested;
  return r;
}

void PlatformServicesReport::AddTo(nlohmann::ordered_json& report) const {
  nlohmann::ordered_json issued, refused;
  for (int i = 0; i < AdStatistics::KINDS; ++i) {
    issued[KIND_KEYS[i]] = loadsIssued[i];
    refused[KIND_KEYS[i]] = loadsRefused[i];
  }
  report["ads_loads_issued"] = issued;
  report["ads_loads_refused"] = refused;
  report["ads_loads_failed"] = loadsFailed;
  report["interstitials_shown"] = interstitialsShown;
  // Null keeps "no best yet" apart from a best of 0.
  report["leaderboard_best"] = leaderboardBest ? nlohmann::ordered_json(*leaderboardBest) : nlohmann::ordered_json(nullptr);
  report["rating_prompts_shown"] = ratingPromptsShown;
  report["quit_requested"] = quitRequested;
}

}  // namespace snowlark
