#include "game/services/Crypt.h"

#include <algorithm>

#include "engine/app/Crypto.h"

namespace snowlark {

namespace {
engine::crypto::AesBlock BlockOf(std::string_view text) {
  engine::crypto::AesBlock block{};
  std::copy_n(text.begin(), block.size(), block.begin());
  return block;
}
}  // namespace

std::string Crypt::Encrypt(const std::string& text) {
  std::string bytes = text;
  const std::size_t partial = bytes.size() % engine::crypto::AES_BLOCK_SIZE;
  if (partial != 0) bytes.append(engine::crypto::AES_BLOCK_SIZE - partial, '\0');
  return engine::crypto::Base64Encode(engine::crypto::AesCbcEncrypt(BlockOf(AesKey), BlockOf(AesIV), bytes));
}

std::string Crypt::Decrypt(const std::string& cryptText) {
  return engine::crypto::AesCbcDecrypt(BlockOf(AesKey), BlockOf(AesIV), engine::crypto::Base64Decode(cryptText));
}

}  // namespace snowlark
