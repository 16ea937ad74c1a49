#include "engine/app/Crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <climits>
#include <memory>
#include <stdexcept>

#include "engine/app/Errors.h"

namespace engine::crypto {

namespace {

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

[[noreturn]] void ThrowLibraryError(const char* what) {
  char text[256] = "unknown error";
  unsigned long code = ERR_get_error();
  if (code != 0) ERR_error_string_n(code, text, sizeof text);
  ERR_clear_error();
  throw EngineError(std::string("AES-128-CBC: ") + what + ": " + text);
}

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }
unsigned char* Bytes(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }

// One pass over whole blocks, the library's own padding switched off.
std::string Run(bool encrypt, const AesBlock& key, const AesBlock& iv, std::string_view in) {
  CipherContext ctx(EVP_CIPHER_CTX_new());
  if (!ctx) ThrowLibraryError("cannot create a cipher context");
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
    ThrowLibraryError("cannot set up the cipher");
  if (EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1) ThrowLibraryError("cannot switch padding off");
  std::string out(in.size(), '\0');
  int written = 0;
  if (EVP_CipherUpdate(ctx.get(), Bytes(out), &written, Bytes(in), static_cast<int>(in.size())) != 1)
    ThrowLibraryError("cannot process the data");
  int tail = 0;
  if (EVP_CipherFinal_ex(ctx.get(), Bytes(out) + written, &tail) != 1) ThrowLibraryError("cannot finish");
  out.resize(static_cast<std::size_t>(written + tail));
  return out;
}

void CheckSize(std::string_view data) {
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
  return Run(true, key, iv, data);
}

std::string AesCbcDecrypt(const AesBlock& key, const AesBlock& iv, std::string_view cipher) {
  CheckSize(cipher);
  if (cipher.size() % AES_BLOCK_SIZE != 0)
    throw FormatError("cipher length " + std::to_string(cipher.size()) + " is not a multiple of " +
                      std::to_string(AES_BLOCK_SIZE));
  return Run(false, key, iv, cipher);
}

std::string Base64Encode(std::string_view bytes) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX) / 4 * 3 - 3) throw std::invalid_argument("Base64: input too large");
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');  // EVP_EncodeBlock adds a NUL
  int n = EVP_EncodeBlock(Bytes(text), Bytes(bytes), static_cast<int>(bytes.size()));
  text.resize(static_cast<std::size_t>(n));
  return text;
}

std::string Base64Decode(std::string_view text) {
  if (text.size() > static_cast<std::size_t>(INT_MAX)) ThrowNotBase64("text too large");
  if (text.size() % 4 != 0) ThrowNotBase64("length " + std::to_string(text.size()) + " is not a multiple of 4");
  std::size_t padding = 0;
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
    const int unusedMask = padding == 2 ? 0x0F : 0x03;
    if ((last & unusedMask) != 0) ThrowNotBase64("padding bits are not zero");
  }
  std::string bytes(text.size() / 4 * 3, '\0');
  if (!text.empty() && EVP_DecodeBlock(Bytes(bytes), Bytes(text), static_cast<int>(text.size())) < 0)
    ThrowNotBase64("rejected by the decoder");
  bytes.resize(bytes.size() - padding);
  return bytes;
}

}  // namespace engine::crypto
