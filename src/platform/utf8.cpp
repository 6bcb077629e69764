#include "platform/utf8.h"

namespace mk {

Utf8Char ReadUtf8(std::string_view s, size_t i) {
  const size_t n = s.size();
  const unsigned char b = static_cast<unsigned char>(s[i]);
  Utf8Char c;
  if (b < 0x80) {
    c.cp = b, c.ok = true;
    return c;
  }
  // The lead byte tells the length; the range allowed for the byte after it rules out
  // overlong forms, surrogates and values past U+10FFFF.
  size_t need = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  char32_t cp = 0;
  if (b >= 0xC2 && b <= 0xDF) {
    need = 1, cp = b & 0x1F;
  } else if (b == 0xE0) {
    need = 2, lo = 0xA0, cp = b & 0x0F;
  } else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) {
    need = 2, cp = b & 0x0F;
  } else if (b == 0xED) {
    need = 2, hi = 0x9F, cp = b & 0x0F;
  } else if (b == 0xF0) {
    need = 3, lo = 0x90, cp = b & 0x07;
  } else if (b >= 0xF1 && b <= 0xF3) {
    need = 3, cp = b & 0x07;
  } else if (b == 0xF4) {
    need = 3, hi = 0x8F, cp = b & 0x07;
  } else {
    return c;  // a continuation byte or one that never occurs
  }
  c.cut = i + need >= n;
  size_t j = i + 1, got = 0;
  while (got < need && j < n) {
    const unsigned char d = static_cast<unsigned char>(s[j]);
    if (d < lo || d > hi) break;
    cp = (cp << 6) | (d & 0x3F);
    lo = 0x80, hi = 0xBF;
    ++j, ++got;
  }
  c.length = j - i;
  c.ok = got == need;
  if (c.ok) c.cp = cp;
  return c;
}

void AppendUtf8(std::string& s, char32_t cp) {
  if (cp < 0x80) {
    s += char(cp);
  } else if (cp < 0x800) {
    s += char(0xC0 | (cp >> 6));
    s += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += char(0xE0 | (cp >> 12));
    s += char(0x80 | ((cp >> 6) & 0x3F));
    s += char(0x80 | (cp & 0x3F));
  } else {
    s += char(0xF0 | (cp >> 18));
    s += char(0x80 | ((cp >> 12) & 0x3F));
    s += char(0x80 | ((cp >> 6) & 0x3F));
    s += char(0x80 | (cp & 0x3F));
  }
}

bool DecodeUtf8(std::string_view s, std::vector<char32_t>& out) {
  out.clear();
  bool valid = true;
  for (size_t i = 0; i < s.size();) {
    const Utf8Char c = ReadUtf8(s, i);
    if (c.ok) {
      out.push_back(c.cp);
      i += c.length;
      continue;
    }
    valid = false;
    if (c.cut) break;
    ++i;
  }
  return valid;
}

std::string SanitizeUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    const Utf8Char c = ReadUtf8(bytes, i);
    if (c.ok) out.append(bytes.substr(i, c.length));
    else AppendUtf8(out, U'\uFFFD');
    i += c.length;
  }
  return out;
}

}  // namespace mk
