// Composite formatting of numbers into a caller's buffer, without allocating: "{0}" is argument
// 0 in its shortest form, "{1:F1}" (or "f1") argument 1 fixed-point with one decimal; "{{" and
// "}}" are braces. A placeholder naming a missing argument or an unknown code is copied as it
// stands. What does not fit the buffer is cut off.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace snowlark {

std::string_view FormatComposite(char* buffer, std::size_t capacity, std::string_view format, std::initializer_list<double> args);

}  // namespace snowlark
