/*
 * Writes the replay checks' counters as one JSON object under "replays", with 0 for an average
 * that has nothing to divide by.
 */
#include "ReplayChecksReport.h"

namespace snowlark {

void ReplayChecksReport::AddTo(nlohmann::ordered_json& j) const {
  nlohmann::ordered_json r;
  r["checked"] = checked;
  r["matched"] = matched;
  r["mismatches"] = mismatches;
  r["bytes_mean"] = checked ? static_cast<double>(bytesTotal) / static_cast<double>(checked) : 0.0;
  r["bytes_max"] = bytesMax;
  r["link_chars_max"] = linkCharsMax;
  nlohmann::ordered_json bins = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < linkHistogram.size(); ++i) {
    if (linkHistogram[i] == 0) continue;
    const bool last = i + 1 == linkHistogram.size();
    // Both ends are inclusive: bin 2 reads 100 to 149, while the last has a null end because
    // longer links are counted there too.
    bins.push_back({{"from", i * LINK_BIN}, {"to", last ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json((i + 1) * LINK_BIN - 1)},
                    {"runs", linkHistogram[i]}});
  }
  r["link_chars_histogram"] = bins;
  // The key is written either way, null when no run got that far.
  if (kilometreScore)
    r["kilometre_run"] = {{"score", *kilometreScore}, {"bytes", kilometreBytes}, {"link_chars", kilometreLinkChars}};
  else
    r["kilometre_run"] = nullptr;
  r["verified_steps_per_second"] = verifySeconds > 0 ? static_cast<double>(verifiedSteps) / verifySeconds : 0.0;
  j["replays"] = r;
}

}  // namespace snowlark
