/*
 * Checks AES-128 in CBC mode and strict, padded Base64 against published vectors, and then checks
 * what they refuse. The vectors are kept as hex and turned into blocks and byte strings while the
 * file's constants are initialised, before the tests run. Refusals are checked by exception type
 * and by message, since the message has to say what is wrong with the input.
 */
#include "engine/app/Crypto.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/app/Errors.h"

namespace crypto = engine::crypto;

namespace {

// Turns each pair of digits into one byte, read in base 16. The result may hold zero bytes, so its
// length has to come from size().
std::string FromHex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// The loop runs over the block's size and not the text's, so the hex has to give at least that
// many bytes: 32 digits for a block of 16.
crypto::AesBlock BlockFromHex(const std::string& hex) {
  crypto::AesBlock block{};
  std::string bytes = FromHex(hex);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(bytes[i]);
  return block;
}

// NIST SP 800-38A, F.2.1 / F.2.2: CBC-AES128.
const crypto::AesBlock NIST_KEY = BlockFromHex("2b7e151628aed2a6abf7158809cf4f3c");
const crypto::AesBlock NIST_IV = BlockFromHex("000102030405060708090a0b0c0d0e0f");
const std::string NIST_PLAIN = FromHex(
    "6bc1bee22e409f96e93d7e117393172a"
    "ae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52ef"
    "f69f2445df4f9b17ad2b417be66c3710");
const std::string NIST_CIPHER = FromHex(
    "7649abac8119b246cee98e9b12e9197d"
    "5086cb9b507219ee95db113a917678b2"
    "73bed6b8e3c1743b7116e69e22229516"
    "3ff1caa1681fac09120eca307586e1a7");

TEST(CryptoAesTest, MatchesTheNistCbcVectorsBothWays) {
  EXPECT_EQ(crypto::AesCbcEncrypt(NIST_KEY, NIST_IV, NIST_PLAIN), NIST_CIPHER);
  EXPECT_EQ(crypto::AesCbcDecrypt(NIST_KEY, NIST_IV, NIST_CIPHER), NIST_PLAIN);
  // Chaining: the first two blocks alone give the first two cipher blocks.
  EXPECT_EQ(crypto::AesCbcEncrypt(NIST_KEY, NIST_IV, NIST_PLAIN.substr(0, 32)), NIST_CIPHER.substr(0, 32));
}

TEST(CryptoAesTest, AddsNoPaddingBlock) {
  // One block in gives exactly one block out, where the usual padding would add a second and make
  // 32 bytes. Callers therefore have to bring whole blocks themselves, and empty input stays
  // empty.
  EXPECT_EQ(crypto::AesCbcEncrypt(NIST_KEY, NIST_IV, NIST_PLAIN.substr(0, 16)).size(), 16u);
  EXPECT_EQ(crypto::AesCbcEncrypt(NIST_KEY, NIST_IV, "").size(), 0u);
}

TEST(CryptoAesTest, RefusesPartialBlocks) {
  // Sizes just beside a multiple of 16, on both sides. Encrypting a partial block is reported as a
  // bad argument, decrypting one as badly formed data.
  for (std::size_t size : {1u, 15u, 17u, 63u}) {
    SCOPED_TRACE(size);
    std::string data(size, 'x');
    EXPECT_THROW(crypto::AesCbcEncrypt(NIST_KEY, NIST_IV, data), std::invalid_argument);
    try {
      crypto::AesCbcDecrypt(NIST_KEY, NIST_IV, data);
      ADD_FAILURE() << "no error";
    } catch (const engine::FormatError& e) {
      EXPECT_EQ(std::string(e.what()), "cipher length " + std::to_string(size) + " is not a multiple of 16");
    }
  }
}

// RFC 4648, section 10.
struct Base64Vector {
  const char* bytes;
  const char* text;
};
const Base64Vector RFC_VECTORS[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},    {"foo", "Zm9v"},
                                    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};

TEST(CryptoBase64Test, MatchesTheRfcVectorsBothWays) {
  for (const auto& v : RFC_VECTORS) {
    SCOPED_TRACE(v.bytes);
    EXPECT_EQ(crypto::Base64Encode(v.bytes), v.text);
    EXPECT_EQ(crypto::Base64Decode(v.text), v.bytes);
  }
}

TEST(CryptoBase64Test, EveryByteValueAndLengthRoundTrips) {
  std::string bytes;
  // Each round tests the string and then adds a byte, so lengths 0 to 257 are covered. As 37 is
  // odd, the first 256 bytes hold every value once.
  for (int i = 0; i < 256 + 2; ++i) {
    const std::string text = crypto::Base64Encode(bytes);
    // Each started group of three bytes takes four characters: 3 bytes give 4, and 4 bytes give 8.
    ASSERT_EQ(text.size(), 4 * ((bytes.size() + 2) / 3));
    ASSERT_EQ(text.find_first_of("\r\n"), std::string::npos);
    ASSERT_EQ(crypto::Base64Decode(text), bytes) << "length " << bytes.size();
    bytes.push_back(static_cast<char>((i * 37 + 11) & 0xFF));
  }
}

struct BadBase64 {
  std::string text;
  const char* why;
};

TEST(CryptoBase64Test, StrictDecodingRefusesWhatIsNotCanonicalBase64) {
  // The length is judged before the characters: nine characters with a line break are refused for
  // their length, while eight get as far as the break at offset 7. Codes are unsigned, so the byte
  // C3 is reported as 195.
  const BadBase64 cases[] = {
      {"Zg=", "length 3 is not a multiple of 4"},
      {"Zg", "length 2 is not a multiple of 4"},
      {"Zm9vY", "length 5 is not a multiple of 4"},
      {"Z===", "'=' before the end at offset 1"},
      {"====", "'=' before the end at offset 0"},
      {"Zg==Zm8=", "'=' before the end at offset 2"},
      {"Zm9v\nZm9v", "length 9"},
      {"Zm9vZm9\n", "character code 10 at offset 7 is outside the alphabet"},
      {" Zm9", "character code 32 at offset 0 is outside the alphabet"},
      {"Zm-v", "character code 45 at offset 2 is outside the alphabet"},  // URL-safe alphabet
      {"Zm_v", "character code 95 at offset 2 is outside the alphabet"},
      {std::string("Zm\0v", 4), "character code 0 at offset 2 is outside the alphabet"},
      {"\xC3\xA9Zm", "character code 195 at offset 0 is outside the alphabet"},
      {"Zh==", "padding bits are not zero"},  // 'h' leaves a bit in the unused half
      {"Zm9=", "padding bits are not zero"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      crypto::Base64Decode(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const engine::FormatError& e) {
      const std::string message = e.what();
      // Searching backwards from position 0 can only match at the start, so this tests the prefix.
      EXPECT_EQ(message.rfind("not Base64: ", 0), 0u) << message;
      EXPECT_NE(message.find(c.why), std::string::npos) << message;
    }
  }
}

}  // namespace
