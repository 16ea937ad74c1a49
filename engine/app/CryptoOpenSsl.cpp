// engine::crypto on native builds: OpenSSL's libcrypto.
#include <openssl/err.h>
#include <openssl/evp.h>

#include <memory>

#include "engine/app/CryptoBackend.h"
#include "engine/app/Errors.h"

namespace engine::crypto::backend {

namespace {

// Lets the unique_ptr free the context on every way out of AesCbc, including the throws.
struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// Reports the oldest queued error, then empties the queue so that a later failure does not pick up
// leftovers of this one.
[[noreturn]] void ThrowLibraryError(const char* what) {
  char text[256] = "unknown error";
  unsigned long code = ERR_get_error();
  if (code != 0) ERR_error_string_n(code, text, sizeof text);
  ERR_clear_error();
  throw EngineError(std::string("AES-128-CBC: ") + what + ": " + text);
}

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }
unsigned char* Bytes(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }

}  // namespace

// One pass over whole blocks, the library's own padding switched off.
std::string AesCbc(bool encrypt, const AesBlock& key, const AesBlock& iv, std::string_view in) {
  CipherContext ctx(EVP_CIPHER_CTX_new());
  if (!ctx) ThrowLibraryError("cannot create a cipher context");
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
    ThrowLibraryError("cannot set up the cipher");
  // With padding left on, encryption would append an extra block and decryption would try to strip
  // one.
  if (EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1) ThrowLibraryError("cannot switch padding off");
  // Without padding the output is exactly as long as the input.
  std::string out(in.size(), '\0');
  int written = 0;
  if (EVP_CipherUpdate(ctx.get(), Bytes(out), &written, Bytes(in), static_cast<int>(in.size())) != 1)
    ThrowLibraryError("cannot process the data");
  int tail = 0;
  // With padding off this adds no bytes, but it fails if a partial block is left over.
  if (EVP_CipherFinal_ex(ctx.get(), Bytes(out) + written, &tail) != 1) ThrowLibraryError("cannot finish");
  out.resize(static_cast<std::size_t>(written + tail));
  return out;
}

std::string Base64Encode(std::string_view bytes) {
  // Every started group of three bytes takes four characters: 5 bytes need 8, plus one for the
  // NUL. The returned count leaves the NUL out, so the resize cuts it off.
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');  // EVP_EncodeBlock adds a NUL
  int n = EVP_EncodeBlock(Bytes(text), Bytes(bytes), static_cast<int>(bytes.size()));
  text.resize(static_cast<std::size_t>(n));
  return text;
}

std::string Base64Decode(std::string_view text, std::size_t padding) {
  std::string bytes(text.size() / 4 * 3, '\0');
  if (!text.empty() && EVP_DecodeBlock(Bytes(bytes), Bytes(text), static_cast<int>(text.size())) < 0)
    throw FormatError("not Base64: rejected by the decoder");
  // EVP_DecodeBlock counts '=' as zero bits and yields three bytes for every four characters, so
  // the surplus is cut here: "QUI=" decodes to 3 bytes and keeps 2.
  bytes.resize(bytes.size() - padding);
  return bytes;
}

std::string Sha256(std::string_view bytes) {
  std::string digest(32, '\0');
  unsigned int length = 0;
  // A digest of any length but 32 counts as a failure too, so callers can rely on the size.
  if (EVP_Digest(bytes.data(), bytes.size(), Bytes(digest), &length, EVP_sha256(), nullptr) != 1 || length != digest.size())
    throw EngineError("SHA-256: the library failed");
  return digest;
}

}  // namespace engine::crypto::backend
