// Enciphers the save record's text for the file: AES-128-CBC with a fixed key and IV (build
// settings), zero padding, Base64 text.
#pragma once

#include <string>
#include <string_view>

#include "engine/BuildSettings.h"
#include "engine/app/Crypto.h"

namespace snowlark {

class Crypt {
 public:
  // The Base64 text of the cipher bytes of `text`; a last partial block is filled with zeros.
  static std::string Encrypt(const std::string& text);
  // The deciphered text, zero bytes of the padding included. Throws engine::FormatError when
  // `cryptText` is not Base64 or its bytes are not whole cipher blocks.
  static std::string Decrypt(const std::string& cryptText);

 private:
  static engine::crypto::AesBlock Key();
  static engine::crypto::AesBlock IV();
  static constexpr std::string_view AesKey{engine::build::SaveAesKey};
  static constexpr std::string_view AesIV{engine::build::SaveAesIV};
  static_assert(AesKey.size() == 16 && AesIV.size() == 16, "the save cipher's key and IV are 16 bytes each");
};

}  // namespace snowlark
