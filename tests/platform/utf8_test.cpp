#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mk {
namespace {

TEST(Utf8Test, EncodesEachLengthAtItsEdgesAndReadsItBack) {
  const struct {
    char32_t cp;
    std::string bytes;
  } cases[] = {
      {U'\u0000', std::string(1, '\0')},
      {U'\u007F', "\x7F"},
      {U'\u0080', "\xC2\x80"},
      {U'\u07FF', "\xDF\xBF"},
      {U'\u0800', "\xE0\xA0\x80"},
      {U'\uFFFD', "\xEF\xBF\xBD"},
      {U'\uFFFF', "\xEF\xBF\xBF"},
      {U'\U00010000', "\xF0\x90\x80\x80"},
      {U'\U0010FFFF', "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(unsigned(c.cp));
    std::string s;
    AppendUtf8(s, c.cp);
    EXPECT_EQ(s, c.bytes);
    const Utf8Char read = ReadUtf8(s, 0);
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.cp, c.cp);
    EXPECT_EQ(read.length, c.bytes.size());
  }
}

TEST(Utf8Test, IllFormedPartsAreTheBytesThatCouldStillHaveMadeACharacter) {
  const struct {
    const char* what;
    std::string bytes;
    size_t length;
    bool cut;
  } cases[] = {
      {"stray continuation", "\x80x", 1, false},
      {"lead that never occurs", "\xFFx", 1, false},
      {"overlong two bytes", "\xC0\xAF", 1, false},
      {"overlong three bytes", "\xE0\x80\x80", 1, false},
      {"surrogate", "\xED\xA0\x80", 1, false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", 1, false},
      {"broken after two bytes", "\xE2\x82x", 2, false},
      {"text ends inside", "\xF0\x9F\x98", 3, true},
      {"text ends right after the lead", "\xC3", 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Utf8Char read = ReadUtf8(c.bytes, 0);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.length, c.length);
    EXPECT_EQ(read.cut, c.cut);
  }
}

TEST(Utf8Test, DecodingSkipsABadByteButStopsWhereTheTextEndsInsideACharacter) {
  const struct {
    std::string bytes;
    std::vector<char32_t> cps;
    bool valid;
  } cases[] = {
      {"a\xC3\xA9\xE2\x82\xAC", {U'a', U'\u00E9', U'\u20AC'}, true},
      {"a\xFF" "b", {U'a', U'b'}, false},
      {"a\xE2\x82" "b", {U'a', U'b'}, false},  // the lead is skipped; its lone continuation too
      {"a\xE2\x82", {U'a'}, false},
      {"a\xE2" "b", {U'a'}, false},  // too few bytes left for the lead's character
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::vector<char32_t> out = {U'z'};  // what was there before goes
    EXPECT_EQ(DecodeUtf8(c.bytes, out), c.valid);
    EXPECT_EQ(out, c.cps);
  }
}

}  // namespace
}  // namespace mk
