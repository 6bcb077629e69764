#pragma once
// UTF-8, read and written in one place: the fonts decode what they draw, the save files
// mend what they read back, and both write characters with the same encoder.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mk {

// The character whose bytes start at s[i] (i < s.size()).
struct Utf8Char {
  char32_t cp = 0;    // when ok
  size_t length = 1;  // its bytes when ok; otherwise the ill-formed part: the lead and
                      // whichever bytes after it could still have continued a character
  bool ok = false;
  bool cut = false;   // a lead byte whose character needs more bytes than the text has left
};
// Well formed means the shortest form of a code point up to U+10FFFF that is no surrogate.
Utf8Char ReadUtf8(std::string_view s, size_t i);

// Appends the shortest form of cp (up to U+10FFFF).
void AppendUtf8(std::string& s, char32_t cp);

// Decodes the whole text; false when the bytes are not valid UTF-8. A byte that starts no
// character is skipped; a character the text ends inside of ends the decoding. The code
// points read so far stay.
bool DecodeUtf8(std::string_view utf8, std::vector<char32_t>& out);

// Replaces every ill-formed UTF-8 sequence by U+FFFD, one per maximal ill-formed part.
std::string SanitizeUtf8(std::string_view bytes);

}  // namespace mk
