/*
 * Turns the save record into the bytes of its file and back. Write makes the JSON, enciphers it
 * when asked and wraps the text in the stream; Read undoes those layers in reverse order, so both
 * must be given the same encoded value. A text that does not hold a proper record ends in
 * ThrowNotRecord, whichever check finds it.
 */
#include "game/services/SaveFileFormat.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/app/Errors.h"
#include "engine/app/NrbfStream.h"
#include "game/services/Crypt.h"

namespace snowlark {

namespace {

[[noreturn]] void ThrowNotRecord(const std::string& why) { throw engine::FormatError("not the save record: " + why); }

std::string Describe(const nlohmann::json& value) {
  // The library's type_name() says "number" for whole and fractional values alike, which would
  // make the message contradict itself.
  if (value.is_number_float()) return "a number that is not whole";
  if (value.is_null()) return "null";
  if (value.is_object() || value.is_array()) return std::string("an ") + value.type_name();
  return std::string("a ") + value.type_name();
}

void ReadMember(const nlohmann::json& object, const char* name, std::int32_t& member) {
  auto it = object.find(name);
  if (it == object.end()) return;
  // 100.0 is refused here although its value is whole, because the parser stores it as floating
  // point.
  if (!it->is_number_integer()) ThrowNotRecord(std::string("member \"") + name + "\" is " + Describe(*it) + ", not an integer");
  // Unsigned values above INT64_MAX read back as unsigned; anything outside 32 bits is refused.
  if (it->is_number_unsigned()) {
    // The parser stores integers without a minus sign as unsigned, so 100 comes this way and -5
    // takes the signed path below. The comparison is made in 64 bits, before the cast: 2147483647
    // passes and 2147483648 is refused.
    const auto value = it->get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
      ThrowNotRecord(std::string("member \"") + name + "\" is " + std::to_string(value) + ", outside the 32-bit range");
    member = static_cast<std::int32_t>(value);
    return;
  }
  const auto value = it->get<std::int64_t>();
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    ThrowNotRecord(std::string("member \"") + name + "\" is " + std::to_string(value) + ", outside the 32-bit range");
  member = static_cast<std::int32_t>(value);
}

}  // namespace

std::string SaveFileFormat::ToJson(const SaveDataObject& record) {
  // The ordered type keeps insertion order; plain nlohmann::json would sort the names and put
  // bgmVolume first.
  nlohmann::ordered_json json;
  json["version"] = record.version;
  json["bgmVolume"] = record.bgmVolume;
  json["seVolume"] = record.seVolume;
  json["highScore"] = record.highScore;
  return json.dump();
}

SaveDataObject SaveFileFormat::FromJson(std::string_view text) {
  // The first-launch text is 58 characters, which Crypt pads to 64: the first zero is at index 58
  // and the last six bytes are cut off. A text that fills its blocks exactly has no zero and is
  // parsed whole.
  const std::size_t end = text.find('\0');
  if (end != std::string_view::npos) {
    if (text.find_first_not_of('\0', end) != std::string_view::npos) ThrowNotRecord("bytes after the zero padding");
    text = text.substr(0, end);
  }
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // The parser's own messages quote the bytes it read, which may be anything; say where only.
    ThrowNotRecord("not JSON (syntax error at byte " + std::to_string(e.byte) + " of " + std::to_string(text.size()) + ")");
  } catch (const nlohmann::json::exception&) {
    ThrowNotRecord("not JSON (a number out of range)");  // such as 1e999
  }
  if (!json.is_object()) ThrowNotRecord("the JSON is " + Describe(json) + ", not an object");
  // Returned only once the members have passed, so a bad highScore also discards the volumes read
  // before it.
  SaveDataObject record;
  ReadMember(json, "version", record.version);
  ReadMember(json, "bgmVolume", record.bgmVolume);
  ReadMember(json, "seVolume", record.seVolume);
  ReadMember(json, "highScore", record.highScore);
  return record;
}

std::string SaveFileFormat::Write(const SaveDataObject& record, bool encoded) {
  std::string text = ToJson(record);
  if (encoded) text = Crypt::Encrypt(text);
  return engine::NrbfStream::WriteString(text);
}

SaveDataObject SaveFileFormat::Read(std::string_view file, bool encoded) {
  std::string text = engine::NrbfStream::ReadString(file);
  if (encoded) text = Crypt::Decrypt(text);
  return FromJson(text);
}

}  // namespace snowlark
