/*
 * Turns a replay record into a compact byte string and back, refusing input that does not describe
 * a possible run. Write lays down the magic, version, rules, seed, score, step count, state hash,
 * input changes and a checksum, and Read takes them in the same order, so the two must change
 * together. Both end up in CheckFields, so what Write accepts and what Read returns obey the same
 * limits. Read reports a problem as a rejection with a message, while Write throws.
 */
#include "game/replay/ReplayFormat.h"

#include <algorithm>
#include <stdexcept>

#include "game/replay/Crc32.h"

namespace snowlark {

namespace {

// Low byte first whatever the machine's own byte order: 0x1234 in two bytes becomes 34 12.
void PutFixed(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

// Unsigned LEB128: seven bits a byte, low first, the top bit set on every byte but the last.
void PutVarint(std::string& out, uint32_t value) {
  // For example 300 gives AC 02: its low seven bits are 0x2C, marked with 0x80, and 300 >> 7
  // leaves 2.
  while (value >= 0x80) {
    out.push_back(static_cast<char>((value & 0x7Fu) | 0x80u));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
}

// Reads fields off the front of the bytes; the first failure is kept and later reads give 0.
class FieldReader {
 public:
  explicit FieldReader(std::string_view bytes) : _bytes(bytes) {}
  bool Failed() const { return _rejection != ReplayRejection::None; }
  ReplayRejection Rejection() const { return _rejection; }
  const std::string& Message() const { return _message; }
  std::size_t Position() const { return _at; }
  // Does not wrap below zero, because the readers check the room before they move the position on.
  std::size_t Left() const { return _bytes.size() - _at; }

  uint64_t Fixed(int bytes, const char* field) {
    if (Failed()) return 0;
    if (Left() < static_cast<std::size_t>(bytes)) return Fail(ReplayRejection::Truncated, std::string("the replay is cut short inside its ") + field);
    uint64_t value = 0;
    // The byte goes through uint8_t first: a negative char widened directly would fill the upper
    // bits with ones.
    for (int i = 0; i < bytes; ++i) value |= static_cast<uint64_t>(static_cast<uint8_t>(_bytes[_at + i])) << (8 * i);
    _at += static_cast<std::size_t>(bytes);
    return value;
  }

  uint32_t Varint(const char* field) {
    if (Failed()) return 0;
    uint64_t value = 0;
    // Five bytes carry 35 bits, enough for 32; the sum is kept in 64 bits so that the excess can
    // be seen and refused below.
    for (int i = 0; i < 5; ++i) {
      if (Left() == 0) return static_cast<uint32_t>(Fail(ReplayRejection::Truncated, std::string("the replay is cut short inside its ") + field));
      const uint8_t b = static_cast<uint8_t>(_bytes[_at++]);
      value |= static_cast<uint64_t>(b & 0x7Fu) << (7 * i);
      if ((b & 0x80u) == 0) {
        // The shortest form only: a last byte of 0 after others would spell the same number
        // longer (and a number past 32 bits is no count of ours).
        if ((i > 0 && b == 0) || value > 0xFFFFFFFFull)
          return static_cast<uint32_t>(Fail(ReplayRejection::Malformed, std::string("the replay's ") + field + " is not a well-formed number"));
        return static_cast<uint32_t>(value);
      }
    }
    // Reached when the fifth byte still has its top bit set.
    return static_cast<uint32_t>(Fail(ReplayRejection::Malformed, std::string("the replay's ") + field + " is not a well-formed number"));
  }

  // Returns 0 so that a reader can return the failure directly as its value.
  uint64_t Fail(ReplayRejection rejection, std::string message) {
    if (!Failed()) {
      _rejection = rejection;
      _message = std::move(message);
    }
    return 0;
  }

 private:
  std::string_view _bytes;
  std::size_t _at = 0;
  ReplayRejection _rejection = ReplayRejection::None;
  std::string _message;
};

ReplayReadResult Refuse(ReplayRejection rejection, std::string message) {
  ReplayReadResult result;
  result.rejection = rejection;
  result.message = std::move(message);
  return result;
}

}  // namespace

const char* ReplayRejectionName(ReplayRejection rejection) {
  switch (rejection) {
    case ReplayRejection::None: return "none";
    case ReplayRejection::TooLarge: return "too-large";
    case ReplayRejection::Truncated: return "truncated";
    case ReplayRejection::WrongMagic: return "wrong-magic";
    case ReplayRejection::UnknownVersion: return "unknown-version";
    case ReplayRejection::Malformed: return "malformed";
    case ReplayRejection::TrailingBytes: return "trailing-bytes";
    case ReplayRejection::BadChecksum: return "bad-checksum";
    case ReplayRejection::OtherRules: return "other-rules";
    case ReplayRejection::AbsurdCounts: return "absurd-counts";
    case ReplayRejection::StepsOutOfOrder: return "steps-out-of-order";
  }
  // Reached only by a value that matches none of the cases above.
  return "unknown";
}

// Checks the counts before it walks the input changes, and stops at the first broken rule. The
// message may be null when only the verdict is wanted.
ReplayRejection ReplayFormat::CheckFields(const ReplayRecord& record, std::string* message) {
  auto refuse = [&](ReplayRejection r, std::string text) {
    if (message) *message = std::move(text);
    return r;
  };
  if (record.steps > MAX_STEPS)
    return refuse(ReplayRejection::AbsurdCounts, "the replay claims " + std::to_string(record.steps) + " steps; a run has at most " +
                                                     std::to_string(MAX_STEPS));
  // Changes fall on distinct steps below the run's length, so there cannot be more of them than
  // steps.
  if (record.pressEdges.size() > MAX_PRESS_EDGES || record.pressEdges.size() > record.steps)
    return refuse(ReplayRejection::AbsurdCounts, "the replay claims " + std::to_string(record.pressEdges.size()) +
                                                     " changes of its input in " + std::to_string(record.steps) + " steps");
  // Multiplied in 64 bits and before the division, so that neither an overflow nor an early
  // rounding lowers the limit.
  const uint64_t scoreLimit = static_cast<uint64_t>(record.steps) * MAX_SCORE_PER_100_STEPS / 100 + SCORE_SLACK;
  if (record.score < 0 || static_cast<uint64_t>(record.score) > scoreLimit)
    return refuse(ReplayRejection::AbsurdCounts, "the replay claims a score of " + std::to_string(record.score) + " tenths in " +
                                                     std::to_string(record.steps) + " steps, more than the top speed covers");
  for (std::size_t i = 0; i < record.pressEdges.size(); ++i) {
    const uint32_t step = record.pressEdges[i];
    // Strictly ascending: two changes at one step would cancel out. With 100 steps, changes at 0
    // and 99 pass, while one at 100 is refused below.
    if (i > 0 && step <= record.pressEdges[i - 1])
      return refuse(ReplayRejection::StepsOutOfOrder, "the replay's input change " + std::to_string(i + 1) + " at step " + std::to_string(step) +
                                                          " does not come after the one before it");
    if (step >= record.steps)
      return refuse(ReplayRejection::StepsOutOfOrder, "the replay's input change " + std::to_string(i + 1) + " at step " + std::to_string(step) +
                                                          " is past the run's end at step " + std::to_string(record.steps));
  }
  return ReplayRejection::None;
}

std::string ReplayFormat::Write(const ReplayRecord& record) {
  std::string why;
  // Also what makes the casts below lossless: the score is not negative and the count of changes
  // is within its limit.
  if (CheckFields(record, &why) != ReplayRejection::None) throw std::invalid_argument("not a replay record: " + why);
  std::string out;
  // Two bytes a change is only an estimate, enough for gaps up to 16383; longer gaps may make the
  // string grow.
  out.reserve(MIN_BYTES + record.pressEdges.size() * 2);
  out.append(MAGIC, sizeof MAGIC);
  out.push_back(static_cast<char>(VERSION));
  PutFixed(out, record.rules, 2);
  PutFixed(out, record.seed, 8);
  PutVarint(out, static_cast<uint32_t>(record.score));
  PutVarint(out, record.steps);
  PutFixed(out, record.stateHash, 8);
  PutVarint(out, static_cast<uint32_t>(record.pressEdges.size()));
  uint32_t previous = 0;
  for (const uint32_t step : record.pressEdges) {
    // Gaps are stored instead of steps, as they are mostly shorter: changes at 5, 12 and 300
    // become 5, 7 and 288, four bytes in all. The ascending order checked above keeps the
    // subtraction from wrapping.
    PutVarint(out, step - previous);
    previous = step;
  }
  // The checksum is computed before PutFixed appends to the string, so it covers everything ahead
  // of itself, magic included.
  PutFixed(out, Crc32(out), 4);
  return out;
}

ReplayReadResult ReplayFormat::Read(std::string_view bytes) {
  if (bytes.size() > MAX_BYTES)
    return Refuse(ReplayRejection::TooLarge, "the replay is " + std::to_string(bytes.size()) + " bytes; a replay is at most " +
                                                 std::to_string(MAX_BYTES));
  const std::string_view magic(MAGIC, sizeof MAGIC);
  // Compares only as much as there is, so a file cut inside the magic, or an empty one, is
  // reported as truncated and not as a foreign file.
  if (bytes.substr(0, magic.size()) != magic.substr(0, bytes.size()))
    return Refuse(ReplayRejection::WrongMagic, "this is not a Snowlark replay (it does not begin with \"SLRP\")");
  if (bytes.size() < magic.size() + 1) return Refuse(ReplayRejection::Truncated, "the replay is cut short before its format version");
  const uint8_t version = static_cast<uint8_t>(bytes[magic.size()]);
  // Checked before any other field, since another version may lay out the rest differently.
  if (version != VERSION)
    return Refuse(ReplayRejection::UnknownVersion, "the replay is in format version " + std::to_string(version) + "; this build reads version " +
                                                       std::to_string(VERSION));

  FieldReader in(bytes.substr(magic.size() + 1));
  ReplayRecord record;
  record.rules = static_cast<uint16_t>(in.Fixed(2, "rules version"));
  record.seed = in.Fixed(8, "seed");
  const uint32_t score = in.Varint("score");
  record.steps = in.Varint("step count");
  record.stateHash = in.Fixed(8, "state hash");
  const uint32_t edges = in.Varint("count of input changes");
  // One check serves all the fields above, because a failed reader gives zeros and keeps its first
  // failure.
  if (in.Failed()) return Refuse(in.Rejection(), in.Message());
  // Each change takes a byte at least: a count the bytes cannot hold is refused before anything
  // is set aside for it.
  if (edges > MAX_PRESS_EDGES)
    return Refuse(ReplayRejection::AbsurdCounts, "the replay claims " + std::to_string(edges) + " changes of its input; a replay holds at most " +
                                                     std::to_string(MAX_PRESS_EDGES));
  if (edges > in.Left()) return Refuse(ReplayRejection::Truncated, "the replay is cut short inside its input");
  record.pressEdges.reserve(edges);
  // Summed in 64 bits: the gaps could add up past 32 bits, and a wrapped sum would pass for an
  // early step.
  uint64_t step = 0;
  for (uint32_t i = 0; i < edges && !in.Failed(); ++i) {
    const uint32_t delta = in.Varint("input");
    step += delta;
    // Only the first gap may be 0, for an input already held at step 0.
    if (!in.Failed() && (delta == 0 && i > 0))
      return Refuse(ReplayRejection::StepsOutOfOrder, "the replay's input change " + std::to_string(i + 1) + " is at the same step as the one before it");
    record.pressEdges.push_back(static_cast<uint32_t>(std::min<uint64_t>(step, 0xFFFFFFFFull)));
    if (step > 0xFFFFFFFFull)
      return Refuse(ReplayRejection::StepsOutOfOrder, "the replay's input change " + std::to_string(i + 1) + " is past any run's end");
  }
  // The reader's position counts from after the version byte, so the magic and that byte are added
  // back. Taken before the checksum is read, which does not cover itself.
  const std::size_t checked = magic.size() + 1 + in.Position();
  const uint32_t crc = static_cast<uint32_t>(in.Fixed(4, "checksum"));
  // Catches a failure inside the loop above too, since the checksum read then returns 0 without
  // hiding it.
  if (in.Failed()) return Refuse(in.Rejection(), in.Message());
  if (in.Left() > 0)
    return Refuse(ReplayRejection::TrailingBytes, "the replay has " + std::to_string(in.Left()) + " bytes after its end");
  if (crc != Crc32(bytes.substr(0, checked))) return Refuse(ReplayRejection::BadChecksum, "the replay is damaged: its checksum does not match");
  // Compared only after the checksum, so that a damaged rules field is reported as damage and not
  // as another version.
  if (record.rules != RULES_VERSION)
    return Refuse(ReplayRejection::OtherRules, "the replay was played under the game's rules version " + std::to_string(record.rules) +
                                                   "; this build plays version " + std::to_string(RULES_VERSION) +
                                                   ", where it would be another run");
  record.score = static_cast<int32_t>(std::min<uint32_t>(score, 0x7FFFFFFFu));
  // The record's score is signed, so a larger number is refused here before CheckFields could see
  // the clamped one.
  if (score > 0x7FFFFFFFu) return Refuse(ReplayRejection::AbsurdCounts, "the replay claims a score of " + std::to_string(score) + " tenths");
  std::string why;
  // A matching checksum shows only that the bytes are as written, not that they describe a
  // possible run. Changes past the last step are caught here, as the loop above does not compare
  // them with the step count.
  if (const ReplayRejection r = CheckFields(record, &why); r != ReplayRejection::None) return Refuse(r, why);
  ReplayReadResult result;
  result.record = std::move(record);
  return result;
}

}  // namespace snowlark
