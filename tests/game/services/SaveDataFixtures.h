// Save files for the save-data tests: damaged ones, each with the layer its reader must blame,
// and raw file helpers.
#pragma once

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "engine/BuildSettings.h"
#include "engine/app/Crypto.h"
#include "engine/app/NrbfStream.h"
#include "game/services/Crypt.h"
#include "game/services/SaveFileFormat.h"

namespace savetest {

// Builds save files that are each wrong in one place, paired with the start of the error message
// expected for them. A good file is JSON, zero-filled and enciphered, then Base64, then wrapped in
// a serialisation stream; the entries break one of these layers and leave the outer ones intact,
// so the reader has to get as far as the broken one. The format test and the start-up test both
// run through the same list.
inline const char* const NOT_A_STREAM = "not a serialisation stream: ";
inline const char* const ROOT_NOT_STRING = "root object is not a string: ";
inline const char* const NOT_BASE64 = "not Base64: ";
inline const char* const CIPHER_LENGTH = "cipher length ";
inline const char* const NOT_THE_RECORD = "not the save record: ";

struct DamagedSaveFile {
  std::string id;  // letters only: a test name
  std::string bytes;
  // Compared with the beginning of the message only, so the detail after it may vary.
  std::string layer;  // the start of the reason, one of the five above
};

// Test names show the case, not the bytes.
inline void PrintTo(const DamagedSaveFile& file, std::ostream* out) { *out << file.id; }

// Binary mode keeps line-break bytes as they are. The temporary stream closes at the end of the
// statement, so the file is complete when the function returns.
inline void WriteRaw(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A missing file gives an empty string, not an error, so callers have to check for that
// themselves.
inline std::string ReadRaw(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Overwrites in place, so the length stays the same. Zero bytes must come as std::string(n, '\0'),
// since a plain "\0" literal would convert to an empty string and change nothing.
inline std::string Replaced(std::string s, std::size_t at, const std::string& bytes) { return s.replace(at, bytes.size(), bytes); }

// The whole stream around `text`, as the game writes it.
inline std::string Stream(const std::string& text) { return engine::NrbfStream::WriteString(text); }

// A stream whose text is `json`, enciphered with the game's key, IV and zero fill.
inline std::string Enciphered(const std::string& json) { return Stream(snowlark::Crypt::Encrypt(json)); }

inline std::vector<DamagedSaveFile> DamagedSaveFiles() {
  const std::string json = snowlark::SaveFileFormat::ToJson(snowlark::SaveDataObject{});
  // 112 bytes for the default record: a 17-byte header, the string's record type at 17, its id at
  // 18 to 21, the length at 22, 88 characters of Base64 from 23 and the end byte. The cut and
  // replace positions below rely on this layout.
  const std::string good = snowlark::SaveFileFormat::Write(snowlark::SaveDataObject{}, true);
  const std::string base64 = snowlark::Crypt::Encrypt(json);
  const std::string cipher = engine::crypto::Base64Decode(base64);
  const std::string end("\x0B", 1);

  engine::crypto::AesBlock otherKey{};
  const std::string otherKeyText = "AnotherSnowGameK";
  // Copies the whole text into a 16-byte block, so the text must not be longer than 16 characters.
  std::copy(otherKeyText.begin(), otherKeyText.end(), otherKey.begin());
  engine::crypto::AesBlock iv{};
  std::copy_n(engine::build::SaveAesIV, 16, iv.begin());
  std::string padded = json;
  // The 58 bytes of JSON are filled to four whole cipher blocks, as the game does it. With the
  // same IV and fill, only the key differs.
  padded.resize(64, '\0');

  std::string badPadBits = base64;
  // 64 bytes end in a group of one byte, whose second character carries 2 data bits and 4 zero
  // bits. Adding one sets the lowest of those zero bits and still gives a valid Base64 character.
  badPadBits[85] = static_cast<char>(badPadBits[85] + 1);  // the last data character, before "=="

  // The length byte 0x58 is 88. D8 00 and D8 80 80 80 80 00 spell the same 88 in too many bytes,
  // while 0x7F claims 127 characters where only 89 bytes remain. Cutting the cipher to 63 bytes
  // breaks the block size; cutting it to 48 keeps whole blocks but loses the end of the JSON.
  return {
      {"Empty", "", NOT_A_STREAM},
      {"CutInsideTheHeaderRecord", good.substr(0, 9), NOT_A_STREAM},
      {"CutBeforeTheStringRecord", good.substr(0, 17), NOT_A_STREAM},
      {"CutBeforeTheLength", good.substr(0, 22), NOT_A_STREAM},
      {"CutInsideTheString", good.substr(0, 60), NOT_A_STREAM},
      {"CutBeforeTheEndRecord", good.substr(0, good.size() - 1), NOT_A_STREAM},
      {"Base64CutShort", Stream(base64.substr(0, 86)), NOT_BASE64},
      {"CipherCutShort", Stream(engine::crypto::Base64Encode(cipher.substr(0, 63))), CIPHER_LENGTH},
      {"CipherCutToWholeBlocks", Stream(engine::crypto::Base64Encode(cipher.substr(0, 48))), NOT_THE_RECORD},
      {"JsonCutShort", Enciphered(json.substr(0, 40)), NOT_THE_RECORD},
      {"WrongHeaderRecordType", Replaced(good, 0, "\x01"), NOT_A_STREAM},
      {"WrongRootId", Replaced(good, 1, "\x02"), NOT_A_STREAM},
      {"WrongHeaderId", Replaced(good, 5, std::string(4, '\0')), NOT_A_STREAM},
      {"WrongMajorVersion", Replaced(good, 9, "\x02"), NOT_A_STREAM},
      {"WrongMinorVersion", Replaced(good, 13, "\x01"), NOT_A_STREAM},
      {"RootIsAClassRecord", Replaced(good, 17, "\x01"), ROOT_NOT_STRING},
      {"RootIsNull", good.substr(0, 17) + "\x0A" + end, ROOT_NOT_STRING},
      {"StringIsNotTheRoot", Replaced(good, 18, "\x02"), ROOT_NOT_STRING},
      {"LengthPrefixOverFiveBytes", good.substr(0, 22) + std::string("\xD8\x80\x80\x80\x80\x00", 6) + base64 + end, NOT_A_STREAM},
      {"LengthPrefixPastTheEnd", Replaced(good, 22, "\x7F"), NOT_A_STREAM},
      {"LengthPrefixNotShortest", good.substr(0, 22) + std::string("\xD8\x00", 2) + base64 + end, NOT_A_STREAM},
      {"WrongEndRecord", Replaced(good, good.size() - 1, "\x0C"), NOT_A_STREAM},
      {"BytesAfterTheEndRecord", good + std::string(1, '\0'), NOT_A_STREAM},
      {"CharacterOutsideBase64", Stream(Replaced(base64, 10, "*")), NOT_BASE64},
      {"Base64WithLineBreaks", Stream(base64.substr(0, 76) + "\r\n" + base64.substr(76) + "\r\n"), NOT_BASE64},
      {"Base64PaddingBitsSet", Stream(badPadBits), NOT_BASE64},
      {"AnotherKey", Stream(engine::crypto::Base64Encode(engine::crypto::AesCbcEncrypt(otherKey, iv, padded))), NOT_THE_RECORD},
      {"JsonStoredDirectly", Stream(json), NOT_BASE64},
      {"PlainJsonFile", json, NOT_A_STREAM},
      {"JsonArray", Enciphered("[1,2,3]"), NOT_THE_RECORD},
      {"JsonString", Enciphered("\"savedata\""), NOT_THE_RECORD},
      {"VolumeAsString", Enciphered(R"({"version":1,"bgmVolume":"100","seVolume":100,"highScore":0})"), NOT_THE_RECORD},
      {"FractionalBestScore", Enciphered(R"({"version":1,"bgmVolume":100,"seVolume":100,"highScore":1.5})"), NOT_THE_RECORD},
      {"BestScoreBeyond32Bits", Enciphered(R"({"version":1,"bgmVolume":100,"seVolume":100,"highScore":2147483648})"), NOT_THE_RECORD},
      {"DataAfterTheZeroPadding", Enciphered(json + std::string(1, '\0') + "x"), NOT_THE_RECORD},
  };
}

}  // namespace savetest
