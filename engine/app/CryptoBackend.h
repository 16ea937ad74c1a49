// The library calls behind engine::crypto, one implementation per build: OpenSSL's libcrypto
// natively (CryptoOpenSsl.cpp), @noble/ciphers and the browser's Base64 on the web
// (engine/platform/web/WebCrypto.cpp). Crypto.cpp checks every argument before it gets here.
#pragma once

#include <string>
#include <string_view>

#include "engine/app/Crypto.h"

namespace engine::crypto::backend {

// One AES-128-CBC pass over whole blocks, without padding. Throws EngineError on a library failure.
std::string AesCbc(bool encrypt, const AesBlock& key, const AesBlock& iv, std::string_view wholeBlocks);
// Standard alphabet, '=' padding, no line breaks.
std::string Base64Encode(std::string_view bytes);
// `text` has been checked to be strict Base64 ending in `padding` '=' characters.
std::string Base64Decode(std::string_view text, std::size_t padding);
// The 32-byte SHA-256 digest. Throws EngineError on a library failure.
std::string Sha256(std::string_view bytes);

}  // namespace engine::crypto::backend
