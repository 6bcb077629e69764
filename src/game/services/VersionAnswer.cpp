#include "game/services/VersionAnswer.h"

#include <cstdint>

namespace mk {

namespace {

bool IsJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view TrimJson(std::string_view s) {
  while (!s.empty() && IsJsonSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsJsonSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Four hex digits at s[at]; -1 when they are not.
long Hex4(std::string_view s, size_t at) {
  if (at + 4 > s.size()) return -1;
  long v = 0;
  for (size_t i = at; i < at + 4; ++i) {
    const char c = s[i];
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::optional<std::string> DecodeJsonString(std::string_view json) {
  const std::string_view s = TrimJson(json);
  if (s.size() < 2 || s.front() != '"') return std::nullopt;
  std::string out;
  size_t i = 1;
  for (;;) {
    if (i >= s.size()) return std::nullopt;  // no closing quote
    const char c = s[i];
    if (c == '"') break;
    if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;  // raw control characters are not JSON
    if (c != '\\') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 >= s.size()) return std::nullopt;
    const char e = s[i + 1];
    i += 2;
    switch (e) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        long cp = Hex4(s, i);
        if (cp < 0) return std::nullopt;
        i += 4;
        if (cp >= 0xDC00 && cp <= 0xDFFF) return std::nullopt;  // a low half alone
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          // A high half must be followed by its low half.
          if (i + 6 > s.size() || s[i] != '\\' || s[i + 1] != 'u') return std::nullopt;
          const long lo = Hex4(s, i + 2);
          if (lo < 0xDC00 || lo > 0xDFFF) return std::nullopt;
          i += 6;
          cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
        }
        AppendUtf8(out, std::uint32_t(cp));
        break;
      }
      default: return std::nullopt;
    }
  }
  if (i + 1 != s.size()) return std::nullopt;  // something after the string
  return out;
}

std::optional<std::string> VersionFromAnswer(const HttpResponse& answer) {
  if (!answer.received || answer.status < 200 || answer.status > 299) return std::nullopt;
  const std::string_view body = TrimJson(answer.body);
  if (body.empty() || body == "null") return std::nullopt;
  std::optional<std::string> text = DecodeJsonString(body);
  if (!text || text->size() > kMaxVersionText) return std::nullopt;
  for (unsigned char c : *text)
    if (c < 0x20 || c == 0x7F) return std::nullopt;
  return text;
}

}  // namespace mk
