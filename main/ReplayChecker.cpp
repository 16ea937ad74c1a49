/*
 * Checks replays on one worker thread fed by a bounded queue. Submit adds a job, Work takes it out
 * and runs Check without holding the lock, and Check takes the mutex only to add its result to the
 * report. One condition variable serves both directions: a new job or the stop wakes the worker, a
 * freed place wakes a waiting Submit. Finish lets the worker empty the queue, joins it and returns
 * a copy of the report.
 */
#include "ReplayChecker.h"

#include <algorithm>
#include <chrono>

#include "game/replay/ReplayFormat.h"
#include "game/replay/ReplayLink.h"
#include "game/replay/ReplayVerifier.h"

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
    // Empty bins are left out, so a reader must go by "from" and "to", not by position.
    if (linkHistogram[i] == 0) continue;
    const bool last = i + 1 == linkHistogram.size();
    bins.push_back({{"from", i * LINK_BIN}, {"to", last ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json((i + 1) * LINK_BIN - 1)},
                    {"runs", linkHistogram[i]}});
  }
  r["link_chars_histogram"] = bins;
  if (kilometreScore)
    r["first_kilometre_run"] = {{"score", *kilometreScore}, {"bytes", kilometreBytes}, {"link_chars", kilometreLinkChars}};
  else
    r["first_kilometre_run"] = nullptr;
  r["verified_steps_per_second"] = verifySeconds > 0 ? static_cast<double>(verifiedSteps) / verifySeconds : 0.0;
  j["replays"] = r;
}

// Work uses the mutex, queue and report at once, so _thread must stay the last member declared:
// members are initialised in that order.
ReplayChecker::ReplayChecker() : _thread([this] { Work(); }) {}

ReplayChecker::~ReplayChecker() {
  // After Finish the thread is no longer joinable. Otherwise it must be joined here, as destroying
  // a joinable std::thread ends the program.
  if (_thread.joinable()) Finish();
}

void ReplayChecker::Submit(uint64_t run, int32_t shownScore, std::string bytes, std::string readError) {
  std::unique_lock lock(_mutex);
  // With 64 jobs waiting the caller blocks until Work takes one, which bounds the replay bytes
  // held in memory.
  _changed.wait(lock, [&] { return _jobs.size() < MAX_WAITING; });
  _jobs.push_back({run, shownScore, std::move(bytes), std::move(readError)});
  _changed.notify_all();
}

ReplayChecksReport ReplayChecker::Finish() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
    _changed.notify_all();
  }
  if (_thread.joinable()) _thread.join();
  std::lock_guard lock(_mutex);
  return _report;
}

void ReplayChecker::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(_mutex);
      _changed.wait(lock, [&] { return _stopping || !_jobs.empty(); });
      // Reached only when stopping, and only once the queue is empty, so jobs already submitted
      // are still checked.
      if (_jobs.empty()) return;
      job = std::move(_jobs.front());
      _jobs.pop_front();
      _changed.notify_all();
    }
    Check(job);
  }
}

void ReplayChecker::Mismatch(uint64_t run, const std::string& why) {
  // Under the mutex.
  if (_report.mismatches.size() < ReplayChecksReport::KEPT_MISMATCHES) _report.mismatches.push_back("run " + std::to_string(run) + ": " + why);
}

void ReplayChecker::Check(const Job& job) {
  const auto start = std::chrono::steady_clock::now();
  std::optional<ReplayCheck> check;
  std::string why = job.readError.empty() ? "" : "its replay could not be read: " + job.readError;
  ReplayReadResult read;
  if (why.empty()) {
    read = ReplayFormat::Read(job.bytes);
    if (!read.Ok())
      why = "its replay was refused (" + std::string(ReplayRejectionName(read.rejection)) + "): " + read.message;
    else if (read.record.score != job.shownScore)
      why = "its replay records " + std::to_string(read.record.score) + " tenths, the result showed " + std::to_string(job.shownScore);
  }
  // The first reason found stands, and the replay is played back only if it was read and its score
  // agrees.
  if (why.empty()) {
    check = VerifyReplay(read.record);
    if (!check->matches) why = std::string("it does not verify (") + ReplayCheckFailureName(check->failure) + "): " + check->reason;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::size_t linkChars = ReplayLink::Encode(job.bytes).size();

  std::lock_guard lock(_mutex);
  ++_report.checked;
  if (why.empty())
    ++_report.matched;
  else
    Mismatch(job.run, why);
  _report.bytesTotal += job.bytes.size();
  _report.bytesMax = std::max(_report.bytesMax, job.bytes.size());
  _report.linkCharsMax = std::max(_report.linkCharsMax, linkChars);
  // A link of 120 characters goes into bin 2 (100 to 149); from 1150 on they share bin 23, the
  // last.
  ++_report.linkHistogram[std::min(linkChars / ReplayChecksReport::LINK_BIN, ReplayChecksReport::LINK_BINS - 1)];
  if (!_report.kilometreScore && read.Ok() && read.record.score >= ReplayChecksReport::KILOMETRE) {
    _report.kilometreScore = read.record.score;
    _report.kilometreBytes = job.bytes.size();
    _report.kilometreLinkChars = linkChars;
  }
  if (check) {
    _report.verifiedSteps += check->playedSteps;
    _report.verifySeconds += seconds;
  }
}

}  // namespace snowlark
