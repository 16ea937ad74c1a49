/*
 * Writes and reads a byte stream that holds a single string, with fixed header fields before it
 * and an end record after it. WriteString checks the text and then appends the fields in order;
 * ReadString walks the same order through a Reader, whose position only moves forward, and stops
 * with an exception at the first mismatch. Both sides share the record constants, the UTF-8 check
 * and the 7-bit length coding, so a change to one side needs the same change in the other.
 */
#include "engine/app/NrbfStream.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

#include "engine/app/Errors.h"

namespace engine {

namespace {

constexpr std::uint8_t RECORD_HEADER = 0x00;
constexpr std::uint8_t RECORD_STRING = 0x06;
constexpr std::uint8_t RECORD_END = 0x0B;
constexpr std::int32_t ROOT_ID = 1;
constexpr std::int32_t NO_HEADERS = -1;
constexpr std::int32_t MAJOR_VERSION = 1;
constexpr std::int32_t MINOR_VERSION = 0;
constexpr int MAX_LENGTH_BYTES = 5;

// Two digits always, high half first: 11 gives "0x0B".
std::string Hex(std::uint8_t b) {
  const char* digits = "0123456789ABCDEF";
  return std::string("0x") + digits[b >> 4] + digits[b & 0x0F];
}

// Shortest forms only, no surrogates, nothing above U+10FFFF. Returns the offset of the first
// bad byte, or text.size() when all is well.
std::size_t FirstBadUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    // The lead byte fixes how many bytes follow, the smallest code point that needs that many, and
    // the first bits of the value.
    int more = 0;
    std::uint32_t min = 0;
    std::uint32_t cp = 0;
    if (b < 0x80) {
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      more = 1, min = 0x80, cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      more = 2, min = 0x800, cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      more = 3, min = 0x10000, cp = b & 0x07;
    } else {
      // A continuation byte with no lead before it (0x80 to 0xBF), or 0xF8 and above, which start
      // no sequence.
      return i;
    }
    // The sequence is cut short by the end of the text: E2 82 leaves 2 bytes where the lead alone
    // asks for 2 more.
    if (text.size() - i <= static_cast<std::size_t>(more)) return i;
    for (int k = 1; k <= more; ++k) {
      const auto c = static_cast<std::uint8_t>(text[i + k]);
      if ((c & 0xC0) != 0x80) return i;
      cp = (cp << 6) | (c & 0x3F);
    }
    // The bytes E2 82 AC build 0x20AC, which is above the minimum 0x800 and passes; C0 80 builds
    // 0, below 0x80, and is refused as an overlong form.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
    i += static_cast<std::size_t>(more) + 1;
  }
  return text.size();
}

void PutInt32(std::string& out, std::int32_t value) {
  // Shifting the unsigned copy keeps negative values well defined: -1 goes out as FF FF FF FF.
  const auto u = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((u >> shift) & 0xFF));
}

// Reads the stream front to back; every complaint names the offset where it arose.
class Reader {
 public:
  // Keeps only a view, so the bytes must outlive the reader.
  explicit Reader(std::string_view bytes) : _bytes(bytes) {}

  std::size_t Offset() const { return _at; }
  std::size_t Left() const { return _bytes.size() - _at; }

  std::uint8_t Byte(const char* what) {
    Need(1, what);
    return static_cast<std::uint8_t>(_bytes[_at++]);
  }

  std::int32_t Int32(const char* what) {
    Need(4, what);
    std::uint32_t u = 0;
    for (int k = 0; k < 4; ++k) u |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(_bytes[_at + k])) << (8 * k);
    _at += 4;
    return static_cast<std::int32_t>(u);
  }

  void Expect(std::int32_t expected, const char* what) {
    // Taken before Int32 moves the position, so the message points at the field's first byte.
    const std::size_t at = _at;
    const std::int32_t got = Int32(what);
    if (got != expected)
      Fail(std::string(what) + " is " + std::to_string(got) + " at offset " + std::to_string(at) + ", expected " +
           std::to_string(expected));
  }

  // 7 bits a byte, low group first; at most 5 bytes for a value below 2^31, in its shortest form.
  std::size_t Length() {
    const std::size_t at = _at;
    std::uint32_t value = 0;
    for (int k = 0; k < MAX_LENGTH_BYTES; ++k) {
      const std::uint8_t b = Byte("the string length");
      // Four bytes carry 28 bits, so the fifth may add only bits 28 to 30. The test also refuses a
      // continuation bit there, which ends the loop at the fifth byte at the latest.
      if (k == MAX_LENGTH_BYTES - 1 && b > 0x07)
        Fail("string length at offset " + std::to_string(at) + " is longer than 5 bytes or above 2^31-1");
      // The bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300.
      value |= static_cast<std::uint32_t>(b & 0x7F) << (7 * k);
      if ((b & 0x80) == 0) {
        // A final zero byte adds nothing: 80 00 would be a second spelling of 0. A lone 00 is the
        // empty string and stays valid.
        if (k > 0 && b == 0) Fail("string length at offset " + std::to_string(at) + " is not in its shortest form");
        return value;
      }
    }
    Fail("string length at offset " + std::to_string(at) + " is longer than 5 bytes");
  }

  // Does no check of its own: n must not exceed Left(), or the position would pass the end and
  // Left() would wrap round.
  std::string_view Take(std::size_t n) {
    std::string_view s = _bytes.substr(_at, n);
    _at += n;
    return s;
  }

  [[noreturn]] static void Fail(const std::string& why) { throw FormatError("not a serialisation stream: " + why); }

 private:
  void Need(std::size_t n, const char* what) {
    // Called before any byte is touched, so a read that fails leaves the position where it was.
    if (Left() < n) Fail("the file ends after " + std::to_string(_bytes.size()) + " bytes, inside " + what);
  }

  std::string_view _bytes;
  std::size_t _at = 0;
};

}  // namespace

std::string NrbfStream::WriteString(std::string_view text) {
  // Refused here because ReadString would reject the finished stream.
  if (FirstBadUtf8(text) != text.size()) throw std::invalid_argument("NrbfStream: the string is not UTF-8");
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw std::invalid_argument("NrbfStream: the string is too long");
  std::string out;
  // At most 28 bytes surround the text (17 of header, 5 of record type and id, up to 5 of length,
  // 1 of end), so the appends need no regrowth.
  out.reserve(text.size() + 29);
  out.push_back(static_cast<char>(RECORD_HEADER));
  PutInt32(out, ROOT_ID);
  PutInt32(out, NO_HEADERS);
  PutInt32(out, MAJOR_VERSION);
  PutInt32(out, MINOR_VERSION);
  out.push_back(static_cast<char>(RECORD_STRING));
  PutInt32(out, ROOT_ID);
  // Low 7 bits first, with the top bit set while more follow: 200 goes out as C8 01. The test sits
  // inside the loop so that length 0 still writes its one byte.
  for (std::size_t n = text.size();; n >>= 7) {
    if (n < 0x80) {
      out.push_back(static_cast<char>(n));
      break;
    }
    out.push_back(static_cast<char>((n & 0x7F) | 0x80));
  }
  out.append(text);
  out.push_back(static_cast<char>(RECORD_END));
  return out;
}

std::string NrbfStream::ReadString(std::string_view stream) {
  Reader in(stream);
  const std::uint8_t header = in.Byte("the header record");
  if (header != RECORD_HEADER)
    Reader::Fail("record type " + Hex(header) + " at offset 0, expected the header record " + Hex(RECORD_HEADER));
  in.Expect(ROOT_ID, "the root id");
  in.Expect(NO_HEADERS, "the header id");
  in.Expect(MAJOR_VERSION, "the major version");
  in.Expect(MINOR_VERSION, "the minor version");

  const std::size_t rootAt = in.Offset();
  const std::uint8_t root = in.Byte("the root object");
  if (root != RECORD_STRING)
    throw FormatError("root object is not a string: record type " + Hex(root) + " at offset " + std::to_string(rootAt) +
                      ", expected the string record " + Hex(RECORD_STRING));
  const std::size_t idAt = in.Offset();
  const std::int32_t id = in.Int32("the string's object id");
  if (id != ROOT_ID)
    throw FormatError("root object is not a string: the string at offset " + std::to_string(rootAt) + " has object id " +
                      std::to_string(id) + " (offset " + std::to_string(idAt) + "), the root is " + std::to_string(ROOT_ID));

  const std::size_t lengthAt = in.Offset();
  const std::size_t length = in.Length();
  // Must come before Take. A length that also covers the end record's byte gets past this, and
  // then fails when that record is read.
  if (length > in.Left())
    Reader::Fail("string length " + std::to_string(length) + " at offset " + std::to_string(lengthAt) +
                 " runs past the end of the " + std::to_string(stream.size()) + "-byte file");
  const std::size_t textAt = in.Offset();
  std::string text(in.Take(length));
  const std::size_t bad = FirstBadUtf8(text);
  // The index within the text is turned into a stream offset: with a one-byte length the text
  // starts at 23, so a bad byte at index 2 is reported at 25.
  if (bad != text.size()) Reader::Fail("the string is not UTF-8 (byte at offset " + std::to_string(textAt + bad) + ")");

  const std::size_t endAt = in.Offset();
  const std::uint8_t end = in.Byte("the end record");
  if (end != RECORD_END)
    Reader::Fail("record type " + Hex(end) + " at offset " + std::to_string(endAt) + ", expected the end record " +
                 Hex(RECORD_END));
  if (in.Left() != 0) Reader::Fail(std::to_string(in.Left()) + " bytes after the end record");
  return text;
}

}  // namespace engine
