// engine::crypto in the browser, linked in place of engine/app/CryptoOpenSsl.cpp: AES from
// @noble/ciphers (bundled into the page by the build) and Base64 from the browser's own
// btoa/atob. Both are synchronous calls into the page's script.
#include <emscripten.h>

#include "engine/app/CryptoBackend.h"
#include "engine/app/Errors.h"

// Writes the result of one CBC pass over `length` bytes at `source` into `out`; the length, or
// -1 when the library failed.
EM_JS(int, snowlark_aes_cbc, (int encrypt, const unsigned char* key, const unsigned char* iv, const unsigned char* source,
                              int length, unsigned char* out), {
  try {
    var cipher = globalThis.snowlarkCbc(HEAPU8.slice(key, key + 16), HEAPU8.slice(iv, iv + 16), {disablePadding: true});
    var data = HEAPU8.slice(source, source + length);
    var result = encrypt ? cipher.encrypt(data) : cipher.decrypt(data);
    if (result.length != length) return -1;
    HEAPU8.set(result, out);
    return result.length;
  } catch (e) {
    console.error('snowlark: AES-128-CBC failed: ' + e);
    return -1;
  }
});

// Base64 of `length` bytes written as ASCII into `out` (room for 4 * ceil(length / 3)).
EM_JS(void, snowlark_base64_encode, (const unsigned char* source, int length, char* out), {
  var binary = "";
  for (var i = 0; i < length; i += 8192)
    binary += String.fromCharCode.apply(null, HEAPU8.subarray(source + i, source + Math.min(length, i + 8192)));
  var text = btoa(binary);
  for (var j = 0; j < text.length; ++j) HEAPU8[out + j] = text.charCodeAt(j);
});

// Decodes checked Base64 into `out`; the byte count, or -1 when the browser rejects it.
EM_JS(int, snowlark_base64_decode, (const char* text, int length, unsigned char* out), {
  try {
    var binary = atob(String.fromCharCode.apply(null, HEAPU8.subarray(text, text + length)));
    for (var i = 0; i < binary.length; ++i) HEAPU8[out + i] = binary.charCodeAt(i);
    return binary.length;
  } catch (e) {
    return -1;
  }
});

EM_JS(int, snowlark_sha256, (const unsigned char* source, int length, unsigned char* out), {
  try {
    HEAPU8.set(globalThis.snowlarkSha256(HEAPU8.slice(source, source + length)), out);
    return 32;
  } catch (e) {
    return -1;
  }
});

namespace engine::crypto::backend {

std::string AesCbc(bool encrypt, const AesBlock& key, const AesBlock& iv, std::string_view in) {
  std::string out(in.size(), '\0');
  const int n = snowlark_aes_cbc(encrypt ? 1 : 0, key.data(), iv.data(), reinterpret_cast<const unsigned char*>(in.data()),
                                 static_cast<int>(in.size()), reinterpret_cast<unsigned char*>(out.data()));
  if (n < 0) throw EngineError(std::string("AES-128-CBC: the page's cipher library failed to ") + (encrypt ? "encrypt" : "decrypt"));
  return out;
}

std::string Base64Encode(std::string_view bytes) {
  std::string text(4 * ((bytes.size() + 2) / 3), '\0');
  snowlark_base64_encode(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), text.data());
  return text;
}

std::string Base64Decode(std::string_view text, std::size_t padding) {
  std::string bytes(text.size() / 4 * 3, '\0');
  // atob also takes the whole text with the '=' padding; it gives the real length back.
  (void)padding;
  const int n = snowlark_base64_decode(text.data(), static_cast<int>(text.size()), reinterpret_cast<unsigned char*>(bytes.data()));
  if (n < 0) throw FormatError("not Base64: rejected by the decoder");
  bytes.resize(static_cast<std::size_t>(n));
  return bytes;
}

std::string Sha256(std::string_view bytes) {
  std::string digest(32, '\0');
  if (snowlark_sha256(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                      reinterpret_cast<unsigned char*>(digest.data())) != 32)
    throw EngineError("SHA-256: the page's hash library failed");
  return digest;
}

}  // namespace engine::crypto::backend
