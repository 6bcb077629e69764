#include "platform/cipher.h"

#include "platform/utf8.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <memory>

#ifndef MEKANOVA_SAVE_KEY
#error "MEKANOVA_SAVE_KEY (16 ASCII letters) must be set by the build"
#endif

namespace mk {

namespace {

static_assert(sizeof(MEKANOVA_SAVE_KEY) - 1 >= AesEncryptor::keySize,
              "MEKANOVA_SAVE_KEY is shorter than the cipher key");

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kBlock = 16;

struct CtxDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

[[noreturn]] void Fail(const char* what) {
  // Leave nothing in OpenSSL's per-thread queue for the next caller to trip over.
  ERR_clear_error();
  throw CipherError(what);
}

CtxPtr NewContext() {
  CtxPtr ctx(EVP_CIPHER_CTX_new());
  if (!ctx) Fail("cipher context could not be created");
  return ctx;
}

const unsigned char* KeyBytes() {
  return reinterpret_cast<const unsigned char*>(AesEncryptor::keyString().data());
}

int SextetOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

const std::string& AesEncryptor::keyString() {
  static const std::string key(MEKANOVA_SAVE_KEY);
  return key;
}

std::string Base64Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest == 1) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (static_cast<unsigned char>(bytes[i + 1]) << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

std::string Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) Fail("Base64 length is not a multiple of 4");
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int pad = 0;
    if (last && text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
    int s[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4 - pad; ++k) {
      s[k] = SextetOf(text[i + k]);
      if (s[k] < 0) Fail("invalid Base64 character");
    }
    // A damaged line must not decode to something else by chance: bits past the
    // last byte have to be zero, as every encoder writes them.
    if ((pad == 2 && (s[1] & 0x0F) != 0) || (pad == 1 && (s[2] & 0x03) != 0)) {
      Fail("non-canonical Base64 padding");
    }
    const unsigned v = (s[0] << 18) | (s[1] << 12) | (s[2] << 6) | s[3];
    out += static_cast<char>((v >> 16) & 0xFF);
    if (pad < 2) out += static_cast<char>((v >> 8) & 0xFF);
    if (pad < 1) out += static_cast<char>(v & 0xFF);
  }
  return out;
}

std::string AesEncryptor::Encrypt(std::string_view plain) {
  if (plain.size() > static_cast<size_t>(INT_MAX - 2 * kBlock)) Fail("text too long to encipher");
  unsigned char iv[IvLength];
  if (RAND_bytes(iv, IvLength) != 1) Fail("random source failed");

  CtxPtr ctx = NewContext();
  if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, KeyBytes(), iv) != 1) {
    Fail("cipher could not be set up");
  }
  // Vector first, then at most one block more than the text (the padding).
  std::string raw(IvLength + plain.size() + kBlock, '\0');
  auto* out = reinterpret_cast<unsigned char*>(raw.data());
  std::copy(iv, iv + IvLength, out);
  static const unsigned char kNothing = 0;
  const auto* in = plain.empty() ? &kNothing : reinterpret_cast<const unsigned char*>(plain.data());
  int len = 0;
  if (EVP_EncryptUpdate(ctx.get(), out + IvLength, &len, in, static_cast<int>(plain.size())) != 1) {
    Fail("enciphering failed");
  }
  int tail = 0;
  if (EVP_EncryptFinal_ex(ctx.get(), out + IvLength + len, &tail) != 1) Fail("enciphering failed");
  raw.resize(static_cast<size_t>(IvLength + len + tail));
  return Base64Encode(raw);
}

std::string AesEncryptor::DecryptString(std::string_view line) {
  const std::string raw = Base64Decode(line);
  if (raw.size() < static_cast<size_t>(IvLength)) Fail("line shorter than the vector");
  const size_t body = raw.size() - IvLength;
  if (body == 0 || body % kBlock != 0) Fail("cipher text is not a whole number of blocks");
  if (body > static_cast<size_t>(INT_MAX - kBlock)) Fail("line too long to decipher");

  const auto* bytes = reinterpret_cast<const unsigned char*>(raw.data());
  CtxPtr ctx = NewContext();
  if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, KeyBytes(), bytes) != 1) {
    Fail("cipher could not be set up");
  }
  std::string plain(body + kBlock, '\0');
  auto* out = reinterpret_cast<unsigned char*>(plain.data());
  int len = 0;
  if (EVP_DecryptUpdate(ctx.get(), out, &len, bytes + IvLength, static_cast<int>(body)) != 1) {
    Fail("deciphering failed");
  }
  int tail = 0;
  if (EVP_DecryptFinal_ex(ctx.get(), out + len, &tail) != 1) Fail("bad padding");
  plain.resize(static_cast<size_t>(len + tail));
  return SanitizeUtf8(plain);
}

}  // namespace mk
