/*
 * Checks composite formatting into a caller's buffer: first placeholder values and malformed input
 * with ample room, then an eight-byte buffer.
 */
#include "game/debug/CompositeFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  const char* format;
  // Refers to a backing array that lives as long as the table; copying a Case does not copy its
  // numbers.
  std::initializer_list<double> args;
  const char* expected;
};

TEST(CompositeFormatTest, FillsPlaceholdersLikeTheOverlayLines) {
  const Case cases[] = {
      {"GC:{0:F1}", {0.25}, "GC:0.2"},  // 0.25 is exact in binary: to nearest even
      {"GC:{0:F1}", {12.96}, "GC:13.0"},
      {"MONO:{0:f1}/{1:f1}MB", {1.5, 3.0}, "MONO:1.5/3.0MB"},
      {"{1:F2} then {0:F0}", {7.0, 2.346}, "2.35 then 7"},
      {"{0:F}", {1.0}, "1.00"},
      {"{0}", {0.5}, "0.5"},
      {"{{0}} {0}", {4.0}, "{0} 4"},
      {"{1}", {4.0}, "{1}"},         // no such argument: left as it stands
      {"{0:X4}", {4.0}, "{0:X4}"},   // unknown code: left as it stands
      {"open {0", {4.0}, "open {0"},
      {"FPS:{0:F1}", {-3.04}, "FPS:-3.0"},
  };
  for (const Case& c : cases) {
    char buffer[64];
    EXPECT_EQ(std::string(snowlark::FormatComposite(buffer, sizeof buffer, c.format, c.args)), c.expected) << c.format;
  }
}

TEST(CompositeFormatTest, CutsOffWhatDoesNotFit) {
  char buffer[8];
  // "HEAP:" leaves three bytes and "123456.0" needs eight, so the number is dropped whole, never
  // cut to a misleading "123".
  EXPECT_EQ(std::string(snowlark::FormatComposite(buffer, sizeof buffer, "HEAP:{0:F1}", {123456.0})), "HEAP:");
  // Literal text is cut by character and may fill all eight bytes, with none kept for a
  // terminator.
  EXPECT_EQ(std::string(snowlark::FormatComposite(buffer, sizeof buffer, "ABCDEFGHIJ", {})), "ABCDEFGH");
}

}  // namespace
