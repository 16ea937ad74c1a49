// The save file's bytes, layer by layer, without an engine.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "engine/BuildSettings.h"
#include "engine/app/Crypto.h"
#include "engine/app/Errors.h"
#include "game/services/Crypt.h"
#include "game/services/SaveFileFormat.h"
#include "tests/game/services/SaveDataFixtures.h"

using snowlark::Crypt;
using snowlark::SaveDataObject;
using snowlark::SaveFileFormat;

namespace {

// Checks the save file from the inside out: the JSON text, its enciphered Base64 form, and the
// finished stream with its sizes and fixed bytes. Records go through SaveFileFormat and Crypt in
// both directions, and the results are compared with literal text, with a direct call to the
// cipher and with files made by another program. Bad input must raise a FormatError whose message
// starts with the layer at fault. SaveDataFixtures supplies the damaged files and those message
// starts.
SaveDataObject Record(int version, int bgm, int se, int best) { return SaveDataObject{version, bgm, se, best}; }

TEST(SaveDataFormatTest, DefaultRecordIsTheCompactJsonInMemberOrder) {
  EXPECT_EQ(SaveFileFormat::ToJson(SaveDataObject{}), R"({"version":1,"bgmVolume":100,"seVolume":100,"highScore":0})");
  // No spaces, and a fixed member order: the sizes and byte offsets checked further down depend on
  // this exact text.
  EXPECT_EQ(SaveFileFormat::ToJson(Record(7, 0, 35, -12)), R"({"version":7,"bgmVolume":0,"seVolume":35,"highScore":-12})");
}

struct SizeCase {
  const char* name;
  SaveDataObject record;
  std::size_t json;
  std::size_t cipher;
  std::size_t base64;
  const char* base64Tail;  // the '=' padding the text ends with
  std::size_t file;
  unsigned char lengthByte;  // the byte at offset 22
};

// Traced for the default record: 58 bytes of JSON fill up to 64, Base64 makes 22 groups of four
// characters, 88 in all, and the stream adds 23 bytes before and 1 after, giving 112. At 65 bytes
// of JSON a fifth block starts: 80, 108 and 132. Exactly 64 bytes get no extra block.
TEST(SaveDataFormatTest, SizesOfEachLayer) {
  const SizeCase cases[] = {
      {"default record", SaveDataObject{}, 58, 64, 88, "==", 112, 0x58},
      {"every value one digit", Record(1, 0, 0, 0), 54, 64, 88, "==", 112, 0x58},
      {"best 1000000: no padding", Record(1, 100, 100, 1000000), 64, 64, 88, "==", 112, 0x58},
      {"best 10000000: a fifth block", Record(1, 100, 100, 10000000), 65, 80, 108, "=", 132, 0x6C},
      {"longest record", Record(1, 100, 100, INT_MIN), 68, 80, 108, "=", 132, 0x6C},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string json = SaveFileFormat::ToJson(c.record);
    EXPECT_EQ(json.size(), c.json);
    const std::string base64 = Crypt::Encrypt(json);
    EXPECT_EQ(base64.size(), c.base64);
    // 64 bytes leave one over after groups of three, hence "=="; 80 leave two, hence a single "=".
    EXPECT_EQ(base64.substr(base64.find_first_of('=')), c.base64Tail);
    EXPECT_EQ(engine::crypto::Base64Decode(base64).size(), c.cipher);
    // Deciphered: the JSON, then zero bytes up to the whole block.
    EXPECT_EQ(Crypt::Decrypt(base64), json + std::string(c.cipher - c.json, '\0'));

    const std::string file = SaveFileFormat::Write(c.record, true);
    EXPECT_EQ(file.size(), c.file);
    // The length fits in one byte as long as the Base64 text stays below 128 characters; 108 is
    // the longest here.
    EXPECT_EQ(static_cast<unsigned char>(file[22]), c.lengthByte);
    EXPECT_EQ(file.substr(23, c.base64), base64);
    EXPECT_EQ(file.back(), '\x0B');
  }
}

TEST(SaveDataFormatTest, TheCipherUsesTheConfiguredKeyAndIv) {
  engine::crypto::AesBlock key{};
  engine::crypto::AesBlock iv{};
  std::copy_n(engine::build::SaveAesKey, 16, key.begin());
  std::copy_n(engine::build::SaveAesIV, 16, iv.begin());
  const std::string json = SaveFileFormat::ToJson(Record(1, 50, 60, 70));
  // Deciphers with the key and IV from the build settings instead of Crypt::Decrypt, so a wrong
  // key used in both directions of Crypt would still show.
  const std::string plain = engine::crypto::AesCbcDecrypt(key, iv, engine::crypto::Base64Decode(Crypt::Encrypt(json)));
  // The JSON is 57 bytes here, so 7 zero bytes follow it.
  EXPECT_EQ(plain, json + std::string(64 - json.size(), '\0'));
}

TEST(SaveDataFormatTest, SameRecordSameBytesOtherRecordOtherBytes) {
  // The key and IV are fixed and nothing random goes in, so equal records give equal files.
  EXPECT_EQ(SaveFileFormat::Write(SaveDataObject{}, true), SaveFileFormat::Write(SaveDataObject{}, true));
  EXPECT_NE(SaveFileFormat::Write(SaveDataObject{}, true), SaveFileFormat::Write(Record(1, 100, 100, 1), true));
}

TEST(SaveDataFormatTest, RecordsRoundTripInBothModes) {
  const SaveDataObject records[] = {
      SaveDataObject{},           Record(1, 100, 100, 0),       Record(1, 0, 0, -1),       Record(1, 0, 100, INT_MIN),
      Record(1, 100, 0, INT_MAX), Record(2, 35, 70, 10000000), Record(INT_MIN, 0, 0, 0), Record(INT_MAX, 100, 100, 999),
  };
  for (const auto& r : records) {
    SCOPED_TRACE(SaveFileFormat::ToJson(r));
    // Reading has to be given the same flag as writing. The records include both ends of the int
    // range, so no value may be narrowed or lose its sign on the way.
    EXPECT_EQ(SaveFileFormat::Read(SaveFileFormat::Write(r, true), true), r);
    EXPECT_EQ(SaveFileFormat::Read(SaveFileFormat::Write(r, false), false), r);
  }
}

struct JsonCase {
  const char* json;
  SaveDataObject record;
};

// Reading starts from the default record and overwrites only the members it finds, in whatever
// order they come. Unknown members may even hold nested values, and -0 reads as 0.
TEST(SaveDataFormatTest, MissingMembersKeepFirstLaunchValuesUnknownOnesAreIgnored) {
  const JsonCase cases[] = {
      {"{}", SaveDataObject{}},
      {R"({"highScore":42})", Record(1, 100, 100, 42)},
      {R"({"highScore":5,"version":2})", Record(2, 100, 100, 5)},
      {R"({"seVolume":7,"extra":"x","nested":{"a":[1,2]},"version":3})", Record(3, 100, 7, 0)},
      {R"({ "bgmVolume" : 20 , "seVolume":-0 })", Record(1, 20, 0, 0)},
      {R"({"highScore":-2147483648,"bgmVolume":2147483647})", Record(1, INT_MAX, 100, INT_MIN)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(SaveFileFormat::FromJson(c.json), c.record);
    // The zero padding ends the text.
    EXPECT_EQ(SaveFileFormat::FromJson(std::string(c.json) + std::string(9, '\0')), c.record);
  }
}

struct BadJson {
  // A std::string because some cases contain zero bytes, at which a C string would end.
  std::string json;
  const char* message;
};

// The range cases sit one step outside the 32-bit limits at both ends. 1e5 is refused although its
// value is whole, because only numbers written as integers are accepted; 1e999 already fails in
// the parser.
TEST(SaveDataFormatTest, JsonOfTheWrongShapeIsRefusedWithTheReason) {
  const BadJson cases[] = {
      {"", "not JSON (syntax error at byte 1 of 0)"},
      {std::string(16, '\0'), "not JSON"},
      {R"({"version":1)", "not JSON"},
      {R"({"version":1}x)", "not JSON"},
      {"[1,2]", "the JSON is an array, not an object"},
      {"12", "the JSON is a number, not an object"},
      {"null", "the JSON is null, not an object"},
      {R"({"highScore":"9"})", "member \"highScore\" is a string, not an integer"},
      {R"({"bgmVolume":1.0})", "member \"bgmVolume\" is a number that is not whole, not an integer"},
      {R"({"seVolume":true})", "member \"seVolume\" is a boolean, not an integer"},
      {R"({"version":null})", "member \"version\" is null, not an integer"},
      {R"({"highScore":[1]})", "member \"highScore\" is an array, not an integer"},
      {R"({"highScore":2147483648})", "member \"highScore\" is 2147483648, outside the 32-bit range"},
      {R"({"highScore":-2147483649})", "member \"highScore\" is -2147483649, outside the 32-bit range"},
      {R"({"highScore":18446744073709551615})", "is 18446744073709551615, outside the 32-bit range"},
      {R"({"highScore":1e999})", "not JSON (a number out of range)"},
      {R"({"highScore":1e5})", "member \"highScore\" is a number that is not whole"},
      {std::string(R"({"highScore":1})") + std::string(1, '\0') + "\x01", "bytes after the zero padding"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      SaveFileFormat::FromJson(c.json);
      // Reached only when nothing was thrown. An exception of another type is not caught here and
      // fails the test as well.
      ADD_FAILURE() << "accepted";
    } catch (const engine::FormatError& e) {
      const std::string message = e.what();
      // rfind from position 0 matches only at the very start, so this tests a prefix; the reason
      // itself may stand anywhere in the message.
      EXPECT_EQ(message.rfind(savetest::NOT_THE_RECORD, 0), 0u) << message;
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
  }
}

// The environment variable wins. Otherwise the path is cut at its last "/tests/", so
// /src/tests/game/x.cpp gives /src. If the compiler was given a path without that part, the whole
// path comes back and the seeds are not found.
std::string SourceDir() {
  if (const char* dir = std::getenv("SNOWLARK_SOURCE_DIR")) return dir;
  const std::string here = __FILE__;
  return here.substr(0, here.rfind("/tests/"));
}

// The fuzzer's seeds are made by fuzz/make_corpus.py (Python and the openssl command) with the
// default key: a second writer that the game's files must match byte for byte.
TEST(SaveDataFormatTest, MatchesTheFilesOfAnIndependentWriter) {
  struct Seed {
    const char* name;
    SaveDataObject record;
  };
  const Seed seeds[] = {{"default-record", SaveDataObject{}},
                        {"best-10000000", Record(1, 100, 100, 10000000)},
                        {"volumes-zero-lowest-best", Record(1, 0, 0, INT_MIN)}};
  for (const auto& seed : seeds) {
    SCOPED_TRACE(seed.name);
    const std::string file = savetest::ReadRaw(SourceDir() + "/fuzz/corpus/" + seed.name);
    // ReadRaw returns nothing for a missing file. Without this check the read below would fail and
    // the test would be skipped as if the key were different.
    ASSERT_FALSE(file.empty());
    SaveDataObject read;
    try {
      read = SaveFileFormat::Read(file, true);
    } catch (const engine::FormatError& e) {
      // Leaves the whole test, not just this pass, so the remaining seeds are not tried either.
      GTEST_SKIP() << "this build's save key or IV is not the default the seeds were made with: " << e.what();
    }
    // Both directions count: the other writer's file must be read correctly, and the game must
    // produce the very same bytes from the record.
    EXPECT_EQ(read, seed.record);
    EXPECT_EQ(SaveFileFormat::Write(seed.record, true), file);
  }
}

TEST(SaveDataFormatTest, EveryDamagedFileIsRefusedByTheLayerThatIsWrong) {
  for (const auto& damaged : savetest::DamagedSaveFiles()) {
    SCOPED_TRACE(damaged.id);
    try {
      SaveFileFormat::Read(damaged.bytes, true);
      ADD_FAILURE() << "accepted";
    } catch (const engine::FormatError& e) {
      // The message has to begin with the expected layer. A file refused for another reason
      // therefore fails, for example when a stream error is only noticed later as bad Base64.
      EXPECT_EQ(std::string(e.what()).rfind(damaged.layer, 0), 0u) << e.what();
    }
  }
}

}  // namespace
