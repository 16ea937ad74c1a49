#include "game/debug/CompositeFormat.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace snowlark {

namespace {

class Output {
 public:
  Output(char* buffer, std::size_t capacity) : _begin(buffer), _at(buffer), _end(buffer + capacity) {}
  void Put(char c) {
    if (_at < _end) *_at++ = c;
  }
  void Put(std::string_view text) {
    for (char c : text) Put(c);
  }
  void Number(double value, int precision) {
#if defined(__cpp_lib_to_chars)
    const std::to_chars_result r = precision < 0 ? std::to_chars(_at, _end, value)
                                                 : std::to_chars(_at, _end, value, std::chars_format::fixed, precision);
    if (r.ec == std::errc())
      _at = r.ptr;
    else
      _end = _at;  // a number too long for the room left: nothing more is written
#else
    // The browser build's C++ library has no floating-point to_chars: the shortest %g that
    // reads back as the same number, or %f at the precision asked for.
    char text[64];
    int n = 0;
    if (precision >= 0) {
      n = std::snprintf(text, sizeof text, "%.*f", precision, value);
    } else {
      for (int digits = 1; digits <= 17; ++digits) {
        n = std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (n > 0 && n < static_cast<int>(sizeof text) && std::strtod(text, nullptr) == value) break;
      }
    }
    if (n < 0 || n >= static_cast<int>(sizeof text) || n > _end - _at) {
      _end = _at;  // a number too long for the room left: nothing more is written
      return;
    }
    for (int i = 0; i < n; ++i) *_at++ = text[i];
#endif
  }
  std::string_view Text() const { return {_begin, static_cast<std::size_t>(_at - _begin)}; }

 private:
  char* _begin;
  char* _at;
  char* _end;
};

// One placeholder's inside, "0" or "0:F1": writes it and says whether it was understood.
bool PutPlaceholder(Output& out, std::string_view inside, std::initializer_list<double> args) {
  const std::size_t colon = inside.find(':');
  const std::string_view index = inside.substr(0, colon);
  std::size_t n = 0;
  const auto parsed = std::from_chars(index.data(), index.data() + index.size(), n);
  if (index.empty() || parsed.ec != std::errc() || parsed.ptr != index.data() + index.size() || n >= args.size()) return false;
  const double value = *(args.begin() + n);
  if (colon == std::string_view::npos) {
    out.Number(value, -1);
    return true;
  }
  const std::string_view code = inside.substr(colon + 1);
  if (code.empty() || (code[0] != 'F' && code[0] != 'f')) return false;
  int precision = 2;  // "F" alone: two decimals
  if (code.size() > 1) {
    const auto digits = std::from_chars(code.data() + 1, code.data() + code.size(), precision);
    if (digits.ec != std::errc() || digits.ptr != code.data() + code.size() || precision > 15) return false;
  }
  out.Number(value, precision);
  return true;
}

}  // namespace

std::string_view FormatComposite(char* buffer, std::size_t capacity, std::string_view format, std::initializer_list<double> args) {
  Output out(buffer, capacity);
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      out.Put(c);
      ++i;
      continue;
    }
    if (c == '{') {
      const std::size_t close = format.find('}', i + 1);
      if (close != std::string_view::npos && PutPlaceholder(out, format.substr(i + 1, close - i - 1), args)) {
        i = close;
        continue;
      }
    }
    out.Put(c);
  }
  return out.Text();
}

}  // namespace snowlark
