/*
 * Reads single cells of a result as a number or as raw bytes, and throws StoreError for NULL or
 * text that is no number. A row or column out of range throws std::out_of_range from at() instead.
 */
#include <charconv>

#include "server/storage/SqlConnection.h"

namespace server {

int64_t SqlRows::Int(std::size_t row, std::size_t column) const {
  const std::optional<std::string>& cell = _rows.at(row).at(column);
  if (!cell) throw StoreError("the database returned no value where a number belongs");
  int64_t value = 0;
  const char* end = cell->data() + cell->size();
  auto [ptr, ec] = std::from_chars(cell->data(), end, value);
  // Both tests are needed: the first catches empty text and numbers beyond 64 bits, the second a
  // number with something after it, such as "12abc".
  if (ec != std::errc() || ptr != end) throw StoreError("the database returned \"" + *cell + "\" where a number belongs");
  return value;
}

// The reference points into this SqlRows and is valid only as long as it lives.
const std::string& SqlRows::Bytes(std::size_t row, std::size_t column) const {
  const std::optional<std::string>& cell = _rows.at(row).at(column);
  if (!cell) throw StoreError("the database returned no value where text belongs");
  return *cell;
}

}  // namespace server
