/*
 * Turns a moment in milliseconds into a day number, and a day number into a board's period key or
 * a date text. The functions work in UTC, keep no state and depend only on their arguments.
 * PeriodAt and UtcTimestamp both divide through FloorDiv, so they agree on where a day begins,
 * before 1970 too.
 */
#include "server/storage/BoardPeriod.h"

#include <chrono>
#include <cstdio>

namespace server {

namespace {
constexpr int64_t MS_PER_DAY = 86'400'000;

// C++ division rounds towards zero, so one is taken off when the signs differ and something is
// left over: -1 ms falls in day -1, not day 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// 1970-01-01 was a Thursday: day 0 is three days after a Monday.
int64_t MondayOnOrBefore(int64_t day) { return day - ((day + 3) % 7 + 7) % 7; }
}  // namespace

std::string_view BoardName(Board board) {
  switch (board) {
    case Board::All: return "all";
    case Board::Week: return "week";
    case Board::Day: return "day";
  }
  return "all";
}

// Goes through BoardName, so the two cannot drift apart. The match is exact: "Week" gives nothing.
std::optional<Board> BoardFromName(std::string_view name) {
  for (Board board : ALL_BOARDS)
    if (BoardName(board) == name) return board;
  return std::nullopt;
}

BoardPeriod PeriodAt(Board board, int64_t unixMs) {
  const int64_t day = FloorDiv(unixMs, MS_PER_DAY);
  switch (board) {
    case Board::All: return {Board::All, 0};
    // The key is the Monday's day number: day 4, Monday 1970-01-05, stays 4, and day 0 gives -3,
    // which is 1969-12-29.
    case Board::Week: return {Board::Week, MondayOnOrBefore(day)};
    case Board::Day: return {Board::Day, day};
  }
  // Reached only by a value outside the enumeration, which is treated as the all-time board.
  return {Board::All, 0};
}

std::array<BoardPeriod, 3> PeriodsAt(int64_t unixMs) {
  return {PeriodAt(Board::All, unixMs), PeriodAt(Board::Week, unixMs), PeriodAt(Board::Day, unixMs)};
}

std::string PeriodLabel(const BoardPeriod& period) {
  if (period.board == Board::All) return "";
  const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{period.key}}};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()));
  return text;
}

std::string UtcTimestamp(int64_t unixMs) {
  const int64_t day = FloorDiv(unixMs, MS_PER_DAY);
  // What is left after whole days is never negative, so this lies between 0 and 86399; the
  // milliseconds are dropped, not rounded.
  const int64_t secondOfDay = FloorDiv(unixMs - day * MS_PER_DAY, 1000);
  const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{day}}};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                static_cast<int>(secondOfDay % 60));
  return text;
}

}  // namespace server
