// The periods the week and day boards roll over by: 00:00 UTC, weeks from Monday.
#include <gtest/gtest.h>

#include "server/storage/BoardPeriod.h"

namespace {

using server::Board;

// Pins down how a moment in Unix milliseconds becomes a day label, a week label and a UTC
// timestamp, and how board names are read back. The checks call plain functions with fixed
// numbers, so neither a clock nor a database takes part.
int64_t Ms(int64_t seconds) { return seconds * 1000; }

TEST(BoardPeriod, DaysAndWeeksTurnAtMidnightUtcAndWeeksOnMonday) {
  struct Case {
    int64_t unixMs;
    const char* day;
    const char* week;
  };
  // The last case lies one millisecond before the epoch. A division that rounds toward zero would
  // turn -1 into day 0, 1970-01-01, so the labels hold only if the periods round down.
  for (const Case& c : std::vector<Case>{
           {0, "1970-01-01", "1969-12-29"},                        // a Thursday
           {Ms(1'798'415'999) + 999, "2026-12-27", "2026-12-21"},  // Sunday, the last millisecond
           {Ms(1'798'416'000), "2026-12-28", "2026-12-28"},        // Monday 00:00:00
           {Ms(1'798'502'399), "2026-12-28", "2026-12-28"},
           {Ms(1'798'502'400), "2026-12-29", "2026-12-28"},        // Tuesday
           {Ms(951'782'400), "2000-02-29", "2000-02-28"},          // a leap day
           {-1, "1969-12-31", "1969-12-29"},
       }) {
    EXPECT_EQ(server::PeriodLabel(server::PeriodAt(Board::Day, c.unixMs)), c.day) << c.unixMs;
    EXPECT_EQ(server::PeriodLabel(server::PeriodAt(Board::Week, c.unixMs)), c.week) << c.unixMs;
    EXPECT_EQ(server::PeriodAt(Board::All, c.unixMs), (server::BoardPeriod{Board::All, 0}));
  }
}

TEST(BoardPeriod, TimestampsAreUtcToTheSecond) {
  // The odd 999 ms are cut off, not rounded up to :41.
  EXPECT_EQ(server::UtcTimestamp(Ms(1'798'000'000) + 999), "2026-12-23T04:26:40Z");
  EXPECT_EQ(server::UtcTimestamp(0), "1970-01-01T00:00:00Z");
}

TEST(BoardPeriod, BoardsAreNamedAllWeekAndDay) {
  for (Board board : server::ALL_BOARDS) EXPECT_EQ(server::BoardFromName(server::BoardName(board)), board);
  EXPECT_FALSE(server::BoardFromName("month"));
  EXPECT_FALSE(server::BoardFromName("ALL"));
}

}  // namespace
