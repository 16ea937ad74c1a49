// The replay record's bytes: written as docs/REPLAY.md shows them, read back exactly, and every
// kind of damage or nonsense refused with its reason.
#include "game/replay/ReplayFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/replay/Crc32.h"
#include "tests/game/replay/ReplayBytes.h"

namespace {

using replaytest::RecordBytes;
using snowlark::ReplayFormat;
using snowlark::ReplayRecord;
using snowlark::ReplayRejection;

// Pins the replay byte format from both sides, with one small record, built afresh on each call,
// as the common starting point. The writer's output is compared with fixed hex, then read back and
// written again. For refusals, Damages either breaks those written bytes or lays out its own
// through ReplayBytes, whose checksum matches, so that the planted fault is what the reader has to
// find. One loop then runs the whole table through Read, which reports a rejection and a message
// instead of throwing, while Write throws.
ReplayRecord Example() {
  ReplayRecord r;
  r.seed = 0x0123456789abcdefull;
  r.pressEdges = {3, 130, 200, 460};
  r.score = 1234;
  r.steps = 600;
  r.stateHash = 0xfedcba9876543210ull;
  return r;
}

TEST(ReplayFormatTest, TheWorkedExampleIsTheseBytes) {
  // docs/REPLAY.md walks through these bytes one field at a time.
  const std::string bytes = ReplayFormat::Write(Example());
  // Fixed-width numbers go lowest byte first; the others carry seven bits a byte, low bits first,
  // with the top bit set while more follow: 1234 is 9 * 128 + 82, so d2 09. Input changes are
  // stored as gaps from the one before: 3, 127, 70, 260, the last needing two bytes.
  EXPECT_EQ(replaytest::Hex(bytes),
            "534c5250"            // magic "SLRP"
            "01"                  // format version 1
            "0100"                // rules version 1
            "efcdab8967452301"    // seed
            "d209"                // score 1234 tenths
            "d804"                // 600 steps
            "1032547698badcfe"    // state hash
            "04"                  // four input changes
            "03" "7f" "46" "8402"  // at steps 3, 130, 200, 460
            "a6602906");          // CRC-32 of all before it
  EXPECT_EQ(bytes.size(), 37u);
}

TEST(ReplayFormatTest, WhatIsWrittenReadsBackAndWritesTheSameBytes) {
  std::vector<ReplayRecord> records = {Example(), ReplayRecord{}};
  ReplayRecord pressedAtOnce = Example();
  pressedAtOnce.pressEdges = {0, 1};  // held from the first step, let go at the second
  records.push_back(pressedAtOnce);
  ReplayRecord longRun = Example();
  // The largest record allowed: as many steps and input changes as the format takes, which must
  // still fit MAX_BYTES. A quarter of a tenth per step keeps the score well under the top speed's
  // 2.5 tenths per step.
  longRun.steps = ReplayFormat::MAX_STEPS;
  longRun.score = static_cast<int32_t>(longRun.steps / 4);
  longRun.pressEdges.clear();
  for (uint32_t s = 10; s < 10 + 2 * ReplayFormat::MAX_PRESS_EDGES; s += 2) longRun.pressEdges.push_back(s);
  records.push_back(longRun);
  for (const ReplayRecord& r : records) {
    const std::string bytes = ReplayFormat::Write(r);
    const snowlark::ReplayReadResult read = ReplayFormat::Read(bytes);
    ASSERT_TRUE(read.Ok()) << read.message;
    EXPECT_EQ(read.record, r);
    // Equal bytes the second time mean that reading loses nothing and adds nothing.
    EXPECT_EQ(ReplayFormat::Write(read.record), bytes);
    EXPECT_LE(bytes.size(), ReplayFormat::MAX_BYTES);
  }
}

TEST(ReplayFormatTest, TheWriterRefusesWhatTheReaderWould) {
  ReplayRecord r = Example();
  // Steps must strictly rise: a repeated step would be stored as a gap of 0, which the reader
  // refuses.
  r.pressEdges = {5, 5};
  EXPECT_THROW(ReplayFormat::Write(r), std::invalid_argument);
  r.pressEdges = {700};  // past the run's 600 steps
  EXPECT_THROW(ReplayFormat::Write(r), std::invalid_argument);
}

struct Damage {
  const char* what;
  std::string bytes;
  ReplayRejection rejection;
  const char* said;  // a part of the message
};

std::vector<Damage> Damages() {
  const std::string good = ReplayFormat::Write(Example());
  std::vector<Damage> d;
  d.push_back({"empty", "", ReplayRejection::Truncated, "cut short"});
  d.push_back({"the magic only", "SLRP", ReplayRejection::Truncated, "cut short"});
  // The cuts fall after the rules (7), inside the seed (14), score (16) and state hash (20), among
  // the input changes (30), before the checksum (33) and inside it (35, 36). Each must be reported
  // as cut short, not as a bad checksum.
  for (std::size_t cut : {7u, 14u, 16u, 20u, 30u, 33u, 35u, 36u})
    d.push_back({"cut short", good.substr(0, cut), ReplayRejection::Truncated, "cut short"});
  d.push_back({"another file", "\x89PNG\r\n\x1a\n and more", ReplayRejection::WrongMagic, "not a Snowlark replay"});
  d.push_back({"a save file", std::string("\0\x01\0\0\0", 5) + good, ReplayRejection::WrongMagic, "not a Snowlark replay"});
  std::string v2 = good;
  // Byte 4 is the format version. The checksum is left stale, so the version has to be judged
  // before it.
  v2[4] = 2;
  d.push_back({"a later format", v2, ReplayRejection::UnknownVersion, "format version 2"});
  d.push_back({"other rules", RecordBytes(7, 1, 10, 600, 0, {3, 127}), ReplayRejection::OtherRules, "rules version 7"});
  std::string flipped = good;
  // Byte 20 is the second byte of the state hash, where any value is well formed, so only the
  // checksum can tell.
  flipped[20] ^= 0x10;
  d.push_back({"a flipped bit", flipped, ReplayRejection::BadChecksum, "checksum"});
  d.push_back({"a byte after the end", good + "x", ReplayRejection::TrailingBytes, "after its end"});
  // 83 00 spells 3 in two bytes where one is enough; accepting it would give one record several
  // spellings. The explicit length keeps the zero byte in the string.
  d.push_back({"an overlong number", replaytest::ReplayBytes().Header(1, 1, 10, 600, 0, 1).Raw(std::string("\x83\x00", 2)).Sealed(),
               ReplayRejection::Malformed, "well-formed"});
  d.push_back({"a number past 32 bits", replaytest::ReplayBytes().Header(1, 1, 10, 600, 0, 1).Varint(1ull << 33).Sealed(),
               ReplayRejection::Malformed, "well-formed"});
  // A gap of 0 after step 3 lands on step 3 again; in the next case 3 + 600 is step 603 of a
  // 600-step run.
  d.push_back({"two changes at one step", RecordBytes(1, 1, 10, 600, 0, {3, 0}), ReplayRejection::StepsOutOfOrder, "same step"});
  d.push_back({"a change past the end", RecordBytes(1, 1, 10, 600, 0, {3, 600}), ReplayRejection::StepsOutOfOrder, "past the run's end"});
  d.push_back({"steps no run has", RecordBytes(1, 1, 10, ReplayFormat::MAX_STEPS + 1ull, 0, {}), ReplayRejection::AbsurdCounts, "steps"});
  // No changes follow the count, so the count must be refused before the reader looks for them, or
  // this would come out as cut short.
  d.push_back({"more changes than a replay holds",
               replaytest::ReplayBytes().Header(1, 1, 10, 600, 0, ReplayFormat::MAX_PRESS_EDGES + 1ull).Sealed(), ReplayRejection::AbsurdCounts,
               "changes"});
  d.push_back({"more changes than steps", RecordBytes(1, 1, 0, 2, 0, {0, 1, 1}), ReplayRejection::AbsurdCounts, "changes"});
  d.push_back({"a count the bytes cannot hold", replaytest::ReplayBytes().Header(1, 1, 10, 6000, 0, 4000).Sealed(),
               ReplayRejection::Truncated, "cut short"});
  // One tenth past 1510, the highest score accepted for 600 steps.
  d.push_back({"a score faster than the top speed", RecordBytes(1, 1, 1511, 600, 0, {}), ReplayRejection::AbsurdCounts, "top speed"});
  d.push_back({"too large", std::string(ReplayFormat::MAX_BYTES + 1, 'S'), ReplayRejection::TooLarge, "at most"});
  return d;
}

TEST(ReplayFormatTest, DamageAndNonsenseAreRefusedWithTheirReason) {
  for (const Damage& d : Damages()) {
    SCOPED_TRACE(d.what);
    const snowlark::ReplayReadResult read = ReplayFormat::Read(d.bytes);
    EXPECT_EQ(read.rejection, d.rejection) << snowlark::ReplayRejectionName(read.rejection) << ": " << read.message;
    EXPECT_NE(read.message.find(d.said), std::string::npos) << read.message;
  }
}

TEST(ReplayFormatTest, TheFastestScoreARunCanHaveIsAccepted) {
  // 600 steps at 15 m/s: 150 m, 1500 tenths (and the rounding's slack above it).
  EXPECT_TRUE(ReplayFormat::Read(RecordBytes(1, 1, 1500, 600, 0, {})).Ok());
  EXPECT_TRUE(ReplayFormat::Read(RecordBytes(1, 1, 1510, 600, 0, {})).Ok());
}

TEST(ReplayFormatTest, CrcIsTheStandardOne) {
  EXPECT_EQ(snowlark::Crc32("123456789"), 0xCBF43926u);  // the check value every CRC-32 has
  EXPECT_EQ(snowlark::Crc32(""), 0u);
}

}  // namespace
