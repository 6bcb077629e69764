#pragma once
// Included before every source of the web build. The libc++ of Debian's emscripten lacks the
// floating-point std::to_chars / std::from_chars the game uses; these give the same results
// through the C library (musl's printf and strtod round correctly, and its locale is "C").

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {

inline to_chars_result __mk_to_chars(char* first, char* last, double value, chars_format fmt, int precision) {
  char buf[400];
  const char* pattern = fmt == chars_format::scientific ? "%.*e" : fmt == chars_format::fixed ? "%.*f" : "%.*g";
  const int n = std::snprintf(buf, sizeof buf, pattern, precision, value);
  if (n < 0 || n >= int(sizeof buf) || n > last - first) return {last, errc::value_too_large};
  std::memcpy(first, buf, size_t(n));
  return {first + n, errc()};
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt, int precision) {
  return __mk_to_chars(first, last, value, fmt, precision);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt, int precision) {
  return __mk_to_chars(first, last, double(value), fmt, precision);
}

// chars_format::general only, as the game uses it: an optional minus, digits, a point, an
// exponent; no leading plus, no "inf" or "nan" (as std::from_chars).
template <class F>
from_chars_result __mk_from_chars(const char* first, const char* last, F& value) {
  const char* p = first;
  if (p < last && *p == '-') ++p;
  size_t digits = 0;
  while (p < last && *p >= '0' && *p <= '9') ++p, ++digits;
  if (p < last && *p == '.') {
    ++p;
    while (p < last && *p >= '0' && *p <= '9') ++p, ++digits;
  }
  if (digits == 0) return {first, errc::invalid_argument};
  if (p < last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q < last && (*q == '+' || *q == '-')) ++q;
    const char* d = q;
    while (q < last && *q >= '0' && *q <= '9') ++q;
    if (q > d) p = q;
  }
  char buf[512];
  const size_t len = size_t(p - first);
  if (len >= sizeof buf) return {first, errc::result_out_of_range};
  std::memcpy(buf, first, len);
  buf[len] = 0;
  errno = 0;
  char* end = nullptr;
  const F v = sizeof(F) == sizeof(float) ? F(std::strtof(buf, &end)) : F(std::strtod(buf, &end));
  if (errno == ERANGE) return {p, errc::result_out_of_range};
  value = v;
  return {first + (end - buf), errc()};
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return __mk_from_chars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return __mk_from_chars(first, last, value);
}

}  // namespace std
#endif
