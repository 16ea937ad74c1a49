#include "game/services/Crypt.h"

#include <cstddef>
#include <cstdint>

#include "engine/app/Crypto.h"

namespace snowlark {

namespace {

// Eight characters of `text` from `at` on as one number, first character lowest.
constexpr uint64_t Word(std::string_view text, std::size_t at) {
  uint64_t word = 0;
  for (std::size_t i = 0; i < 8; ++i) word |= uint64_t{static_cast<unsigned char>(text[at + i])} << (8 * i);
  return word;
}

// The key and the IV are written into their block from two numbers in the code instead of being
// copied from their 16-character text: a copy would keep that text whole among the program's
// constants, where anyone reading the file's strings finds it (the browser's module keeps every
// constant that way). Written byte by byte, so the order does not depend on the machine's.
template <uint64_t Low, uint64_t High>
engine::crypto::AesBlock BlockOf() {
  engine::crypto::AesBlock block{};
  for (std::size_t i = 0; i < 8; ++i) {
    block[i] = static_cast<uint8_t>(Low >> (8 * i));
    block[8 + i] = static_cast<uint8_t>(High >> (8 * i));
  }
  return block;
}

}  // namespace

// Kept out of line: inlined, the compiler may fold the two numbers back into one 16-byte
// constant that it loads from the program's data, which is the whole text again.
[[gnu::noinline]] engine::crypto::AesBlock Crypt::Key() { return BlockOf<Word(AesKey, 0), Word(AesKey, 8)>(); }
[[gnu::noinline]] engine::crypto::AesBlock Crypt::IV() { return BlockOf<Word(AesIV, 0), Word(AesIV, 8)>(); }

std::string Crypt::Encrypt(const std::string& text) {
  std::string bytes = text;
  const std::size_t partial = bytes.size() % engine::crypto::AES_BLOCK_SIZE;
  if (partial != 0) bytes.append(engine::crypto::AES_BLOCK_SIZE - partial, '\0');
  return engine::crypto::Base64Encode(engine::crypto::AesCbcEncrypt(Key(), IV(), bytes));
}

std::string Crypt::Decrypt(const std::string& cryptText) {
  return engine::crypto::AesCbcDecrypt(Key(), IV(), engine::crypto::Base64Decode(cryptText));
}

}  // namespace snowlark
