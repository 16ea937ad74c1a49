/*
 * Pins down, byte by byte, a stream that holds a single string: 22 fixed bytes, the length in one
 * to five bytes, the UTF-8 text and one end byte. Expected streams are put together from PREFIX
 * and END and compared with what WriteString gives. For the reader, a good stream is cut short or
 * altered, and ReadString must throw a FormatError whose message tells what is wrong and, in most
 * cases, at which offset.
 */
#include "engine/app/NrbfStream.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/app/Errors.h"

using engine::NrbfStream;

namespace {

// The fixed 22 bytes before the length: header record (type, root id 1, header id -1, version
// 1.0) and the string record's type and object id 1.
const std::string PREFIX("\x00"
                         "\x01\x00\x00\x00"
                         "\xFF\xFF\xFF\xFF"
                         "\x01\x00\x00\x00"
                         "\x00\x00\x00\x00"
                         "\x06"
                         "\x01\x00\x00\x00",
                         22);
// Closes the stream; the reader refuses any byte after it.
const std::string END("\x0B", 1);

TEST(NrbfStreamTest, WritesTheHeaderTheStringRecordAndTheEnd) {
  EXPECT_EQ(NrbfStream::WriteString("abc"), PREFIX + "\x03" + "abc" + END);
  // The length byte is zero here, so it needs the constructor with a size: from a plain literal
  // the string would stop at the zero and come out empty.
  EXPECT_EQ(NrbfStream::WriteString(""), PREFIX + std::string("\x00", 1) + END);
}

// A text length and the bytes that must encode it, lowest seven bits first.
struct LengthCase {
  std::size_t length;
  std::string prefix;
};

// Each byte carries seven bits, and its top bit says that another byte follows. 300 is 2 * 128 +
// 44: the low group 44 (0x2C) gets the top bit and becomes 0xAC, then comes 0x02. The cases sit on
// both sides of the steps from one byte to two (127, 128) and from two to three (16383, 16384).
TEST(NrbfStreamTest, LengthIsSevenBitGroupsLowFirst) {
  const LengthCase cases[] = {
      {1, "\x01"},
      {0x58, "\x58"},
      {127, "\x7F"},
      {128, std::string("\x80\x01", 2)},
      {300, std::string("\xAC\x02", 2)},
      {16383, std::string("\xFF\x7F", 2)},
      {16384, std::string("\x80\x80\x01", 3)},
      {2097152, std::string("\x80\x80\x80\x01", 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    // 'q' is one byte in UTF-8, so the number of characters is also the number of bytes the length
    // counts.
    const std::string text(c.length, 'q');
    const std::string stream = NrbfStream::WriteString(text);
    EXPECT_EQ(stream.substr(0, 22 + c.prefix.size()), PREFIX + c.prefix);
    // Fixed bytes, length bytes, text and the end byte: for 300 that is 22 + 2 + 300 + 1 = 325.
    EXPECT_EQ(stream.size(), 22 + c.prefix.size() + c.length + 1);
    EXPECT_EQ(NrbfStream::ReadString(stream), text);
  }
}

TEST(NrbfStreamTest, Utf8TextRoundTrips) {
  // Holds sequences of two, three and four bytes, and 0x7F, the highest single-byte character.
  const std::string text = "sn\xC3\xB6w \xE2\x82\xAC \xF0\x9F\x98\x80 \x7F";
  EXPECT_EQ(NrbfStream::ReadString(NrbfStream::WriteString(text)), text);
}

TEST(NrbfStreamTest, WriterRefusesTextThatIsNotUtf8) {
  // A lead byte with nothing after it, then a byte that UTF-8 never uses. Bad text given to the
  // writer is an invalid_argument; FormatError is for bad streams given to the reader.
  EXPECT_THROW(NrbfStream::WriteString("\xC3"), std::invalid_argument);
  EXPECT_THROW(NrbfStream::WriteString("\xFF"), std::invalid_argument);
}

TEST(NrbfStreamTest, EveryCutShortStreamIsRefused) {
  const std::string stream = NrbfStream::WriteString("abcdef");
  // The stream is 22 + 1 + 6 + 1 = 30 bytes, so this tries the lengths 0 to 29: the empty stream,
  // cuts inside each part, and one that lacks just the end byte.
  for (std::size_t n = 0; n < stream.size(); ++n) {
    SCOPED_TRACE(n);
    try {
      NrbfStream::ReadString(stream.substr(0, n));
      ADD_FAILURE() << "accepted";
    } catch (const engine::FormatError& e) {
      EXPECT_NE(std::string(e.what()).find("not a serialisation stream: "), std::string::npos) << e.what();
    }
  }
}

// One malformed stream; `name` appears in the trace when its case fails.
struct BadStream {
  const char* name;
  std::string bytes;
  const char* message;  // a part of the expected message
};

// Overwrites bytes in a copy of `s`. As long as they fit inside it the length stays the same, so
// the offsets in the expected messages hold.
std::string With(std::string s, std::size_t at, const std::string& bytes) { return s.replace(at, bytes.size(), bytes); }

TEST(NrbfStreamTest, ReaderRefusesEveryOtherLayout) {
  // 27 bytes: the length at offset 22, the text at 23 to 25 and the end record at 26.
  const std::string good = PREFIX + "\x03" + "abc" + END;
  // Some cases rest on arithmetic. FF FF FF FF 07 is 2^31-1, the largest length allowed, and fails
  // only by running past the end; with 08 as the last byte it is too large in itself. 83 00 is 3
  // written in two bytes where one would do. A length of 4 takes the end byte as text, so nothing
  // is left for the end record. For bad UTF-8 the offset is that of the first byte of the faulty
  // sequence: 24 when a good 'a' stands before it.
  const BadStream cases[] = {
      {"header record type", With(good, 0, "\x01"), "not a serialisation stream: record type 0x01 at offset 0"},
      {"root id", With(good, 1, "\x02"), "not a serialisation stream: the root id is 2 at offset 1, expected 1"},
      {"header id", With(good, 5, std::string("\x00\x00\x00\x00", 4)), "the header id is 0 at offset 5, expected -1"},
      {"major version", With(good, 9, "\x02"), "the major version is 2 at offset 9, expected 1"},
      {"minor version", With(good, 13, "\x01"), "the minor version is 1 at offset 13, expected 0"},
      {"class record as root", With(good, 17, "\x01"), "root object is not a string: record type 0x01 at offset 17"},
      {"null as root", PREFIX.substr(0, 17) + "\x0A" + END, "root object is not a string: record type 0x0A"},
      {"string with another id", With(good, 18, "\x02"), "root object is not a string: the string at offset 17 has object id 2"},
      {"length of 6 bytes", PREFIX + "\x80\x80\x80\x80\x80\x01" + "abc" + END, "string length at offset 22 is longer than 5 bytes"},
      {"length above 2^31-1", PREFIX + "\xFF\xFF\xFF\xFF\x08" + "abc" + END, "longer than 5 bytes or above 2^31-1"},
      {"length not shortest", PREFIX + std::string("\x83\x00", 2) + "abc" + END, "is not in its shortest form"},
      {"length past the end", With(good, 22, "\x7F"), "string length 127 at offset 22 runs past the end of the 27-byte file"},
      {"huge length", PREFIX + "\xFF\xFF\xFF\xFF\x07" + "abc" + END, "string length 2147483647 at offset 22 runs past the end"},
      {"no end record", With(good, 22, "\x04"), "the file ends after 27 bytes, inside the end record"},
      {"other end record", With(good, 26, "\x0C"), "record type 0x0C at offset 26, expected the end record 0x0B"},
      {"bytes after the end", good + std::string("\x00", 1), "1 bytes after the end record"},
      {"stream twice", good + good, "27 bytes after the end record"},
      {"overlong UTF-8", PREFIX + "\x02" + "\xC0\x80" + END, "the string is not UTF-8 (byte at offset 23)"},
      {"UTF-16 surrogate", PREFIX + "\x04" + "a\xED\xA0\x80" + END, "not UTF-8 (byte at offset 24)"},
      {"above U+10FFFF", PREFIX + "\x04" + "\xF4\x90\x80\x80" + END, "not UTF-8 (byte at offset 23)"},
      {"cut sequence", PREFIX + "\x02" + "\xE2\x82" + END, "not UTF-8 (byte at offset 23)"},
      {"stray continuation", PREFIX + "\x01" + "\x80" + END, "not UTF-8 (byte at offset 23)"},
      {"byte 0xFF", PREFIX + "\x01" + "\xFF" + END, "not UTF-8 (byte at offset 23)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      NrbfStream::ReadString(c.bytes);
      ADD_FAILURE() << "accepted";
    } catch (const engine::FormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
