// engine::crypto: AES-128-CBC over whole blocks and Base64, from a maintained library (OpenSSL's
// libcrypto on native builds, @noble/ciphers and @noble/hashes in the browser), and SHA-256. Padding is the caller's business:
// these functions take and give whole 16-byte blocks only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::crypto {

inline constexpr std::size_t AES_BLOCK_SIZE = 16;
// A 128-bit key or a CBC initialisation vector.
using AesBlock = std::array<std::uint8_t, AES_BLOCK_SIZE>;

// `data` must be a whole number of blocks (std::invalid_argument otherwise: a caller's mistake).
// Throws EngineError if the library fails.
std::string AesCbcEncrypt(const AesBlock& key, const AesBlock& iv, std::string_view data);
// Throws FormatError if `cipher` is not a whole number of blocks.
std::string AesCbcDecrypt(const AesBlock& key, const AesBlock& iv, std::string_view cipher);

// RFC 4648 standard alphabet with '=' padding and no line breaks.
std::string Base64Encode(std::string_view bytes);
// Strict: only the standard alphabet, a length that is a multiple of 4, '=' only as the one or
// two last characters, and unused bits of the last character zero, so each byte string has
// exactly one accepted text. Throws FormatError saying what is wrong.
std::string Base64Decode(std::string_view text);

// The 32-byte SHA-256 digest of `bytes`. Throws EngineError if the library fails.
std::string Sha256(std::string_view bytes);

}  // namespace engine::crypto
