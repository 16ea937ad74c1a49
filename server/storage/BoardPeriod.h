// The three boards and the period each one is in. The all-time board never rolls over; the day
// board rolls over at 00:00 UTC and the week board at 00:00 UTC on Monday, so every server agrees
// on the period without asking anyone.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

enum class Board : int { All = 0, Week = 1, Day = 2 };

inline constexpr std::array<Board, 3> ALL_BOARDS = {Board::All, Board::Week, Board::Day};

struct BoardPeriod {
  Board board = Board::All;
  // 0 for the all-time board; otherwise the number of the period's first day since 1970-01-01.
  int64_t key = 0;
  bool operator==(const BoardPeriod&) const = default;
};

// "all", "week", "day".
std::string_view BoardName(Board board);
std::optional<Board> BoardFromName(std::string_view name);

// The period of `board` that holds the moment `unixMs` (milliseconds since 1970, UTC).
BoardPeriod PeriodAt(Board board, int64_t unixMs);
// The periods of all three boards at `unixMs`, in ALL_BOARDS order.
std::array<BoardPeriod, 3> PeriodsAt(int64_t unixMs);

// "2026-12-21" for a day number; "" for the all-time board's period.
std::string PeriodLabel(const BoardPeriod& period);
// ISO 8601 in UTC to the second: "2026-12-25T06:46:20Z".
std::string UtcTimestamp(int64_t unixMs);

}  // namespace server
