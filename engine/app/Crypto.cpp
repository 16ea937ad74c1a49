/*
 * Checks arguments before handing the work to the backend, which may then assume whole blocks,
 * strict Base64 and lengths that fit an int. A bad argument to an encoder or encryption raises
 * std::invalid_argument, while bad data met in decoding or decryption raises FormatError, so
 * callers can treat damaged input as an expected case. Sha256 passes straight through.
 */
#include "engine/app/Crypto.h"

#include <climits>
#include <stdexcept>

#include "engine/app/CryptoBackend.h"
#include "engine/app/Errors.h"

namespace engine::crypto {

namespace {

void CheckSize(std::string_view data) {
  // The backend may take lengths as int; the spare block leaves headroom below INT_MAX.
  if (data.size() > static_cast<std::size_t>(INT_MAX) - AES_BLOCK_SIZE)
    throw std::invalid_argument("AES-128-CBC: input too large");
}

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

[[noreturn]] void ThrowNotBase64(const std::string& why) { throw FormatError("not Base64: " + why); }

}  // namespace

std::string AesCbcEncrypt(const AesBlock& key, const AesBlock& iv, std::string_view data) {
  CheckSize(data);
  if (data.size() % AES_BLOCK_SIZE != 0)
    throw std::invalid_argument("AES-128-CBC: " + std::to_string(data.size()) + " bytes are not whole blocks");
  return backend::AesCbc(true, key, iv, data);
}

std::string AesCbcDecrypt(const AesBlock& key, const AesBlock& iv, std::string_view cipher) {
  CheckSize(cipher);
  if (cipher.size() % AES_BLOCK_SIZE != 0)
    throw FormatError("cipher length " + std::to_string(cipher.size()) + " is not a multiple of " +
                      std::to_string(AES_BLOCK_SIZE));
  return backend::AesCbc(false, key, iv, cipher);
}

std::string Base64Encode(std::string_view bytes) {
  // The text is a third longer than the bytes, so the limit is set on the output: 1610612730 bytes
  // give 2147483640 characters, still within an int.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX) / 4 * 3 - 3) throw std::invalid_argument("Base64: input too large");
  return backend::Base64Encode(bytes);
}

std::string Base64Decode(std::string_view text) {
  if (text.size() > static_cast<std::size_t>(INT_MAX)) ThrowNotBase64("text too large");
  if (text.size() % 4 != 0) ThrowNotBase64("length " + std::to_string(text.size()) + " is not a multiple of 4");
  std::size_t padding = 0;
  // Reading the second-last character is in range, because a non-empty text has at least four by
  // now.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  const std::size_t dataChars = text.size() - padding;
  for (std::size_t i = 0; i < dataChars; ++i) {
    const char c = text[i];
    if (Base64Value(c) >= 0) continue;
    ThrowNotBase64(c == '=' ? "'=' before the end at offset " + std::to_string(i)
                            : "character code " + std::to_string(static_cast<unsigned char>(c)) + " at offset " +
                                  std::to_string(i) + " is outside the alphabet");
  }
  // The bits that the last data character carries beyond the bytes must be zero.
  if (padding > 0) {
    const int last = Base64Value(text[dataChars - 1]);
    // With two '=' the last character has 4 spare bits, with one it has 2. "QQ==" passes since Q
    // is 16 (010000); "QR==" fails since R is 17 and 17 & 0x0F is 1.
    const int unusedMask = padding == 2 ? 0x0F : 0x03;
    if ((last & unusedMask) != 0) ThrowNotBase64("padding bits are not zero");
  }
  return backend::Base64Decode(text, padding);
}

std::string Sha256(std::string_view bytes) { return backend::Sha256(bytes); }

}  // namespace engine::crypto
