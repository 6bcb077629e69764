#pragma once
// Save-text cipher: every line of a save file is AES-128-CBC under a fixed build key,
// with a fresh vector per line, stored as Base64(vector || cipher text).
// It obscures the files; it does not authenticate them.

#include <stdexcept>
#include <string>
#include <string_view>

namespace mk {

class CipherError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AesEncryptor {
 public:
  static constexpr int keySize = 16;   // key length in bytes
  static constexpr int IvLength = 16;  // vector length in bytes

  // The key text of the build; its first keySize bytes are the key.
  static const std::string& keyString();

  // UTF-8 text in, one Base64 line out. Throws CipherError.
  static std::string Encrypt(std::string_view plain);

  // One stored line in, the text back. Invalid UTF-8 in the result is replaced by
  // U+FFFD. Throws CipherError on bad Base64, a short or ragged cipher text, or bad padding.
  static std::string DecryptString(std::string_view line);
};

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
std::string Base64Encode(std::string_view bytes);
// Strict: only the alphabet, length a multiple of 4, padding only at the end and
// unused bits zero. Throws CipherError.
std::string Base64Decode(std::string_view text);

}  // namespace mk
