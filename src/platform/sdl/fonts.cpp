#include "platform/sdl/fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>

namespace mk::sdl {

namespace {

// Scripts written without spaces between words: a line may break between any two of them.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x303F) || (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Korean is broken at spaces, as Korean readers expect; a word too long for the box is still
// split between its syllables.
bool IsHangul(char32_t c) {
  return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F);
}

// Closing punctuation and small kana never start a line; opening brackets never end one.
bool NoBreakBefore(char32_t c) {
  static constexpr std::u32string_view kSet =
      U")]}>,.!?:;%\u2019\u201D\u2026\u3001\u3002\u3009\u300B\u300D\u300F\u3011\u301C\u30FB\u30FC"
      U"\uFF01\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F"
      U"\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E"
      U"\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6";
  return kSet.find(c) != std::u32string_view::npos;
}
bool NoBreakAfter(char32_t c) {
  static constexpr std::u32string_view kSet = U"([{<\u2018\u201C\u3008\u300A\u300C\u300E\u3010\uFF08";
  return kSet.find(c) != std::u32string_view::npos;
}

bool CanBreakBetween(char32_t a, char32_t b) {
  if (a == ' ' || b == ' ') return false;  // spaces are handled as break points themselves
  if (NoBreakBefore(b) || NoBreakAfter(a)) return false;
  if (IsCjk(a) || IsCjk(b)) return true;
  // After a hyphen or slash inside a compound ("long-term", "and/or").
  return (a == '-' || a == '/') && b < 0x80 && std::isalnum(int(b)) != 0;
}

bool ContainsNoCase(std::string_view hay, std::string_view needle) {
  auto it = std::search(hay.begin(), hay.end(), needle.begin(), needle.end(),
                        [](char x, char y) { return std::tolower((unsigned char)x) == std::tolower((unsigned char)y); });
  return it != hay.end();
}

// Font sets alive that started fontconfig. The last one to go shuts it down, which frees what
// fontconfig keeps (leak checkers report it otherwise); everything runs on the main thread.
int gFontconfigUsers = 0;

struct Wanted {
  const char* lang;
  std::vector<const char*> families;  // in order of preference
  std::u32string_view sample;         // code points the face must have
};

}  // namespace

FontSet::FontSet() {
  if (TTF_Init() != 0) {
    error_ = std::string("SDL_ttf did not start: ") + TTF_GetError();
    return;
  }
  ttfReady_ = true;
  FindFaces();
}

FontSet::~FontSet() {
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  fonts_.clear();
  for (Face& f : faces_) {
    if (f.regular.charset) FcCharSetDestroy(f.regular.charset);
    if (f.bold.charset) FcCharSetDestroy(f.bold.charset);
  }
  faces_.clear();
  if (fcReady_ && --gFontconfigUsers == 0) FcFini();
  if (ttfReady_) TTF_Quit();
}

namespace {

// One fontconfig match for a family in a language and weight, accepted only when it really is
// that family (fontconfig otherwise hands out whatever it has, such as Droid Sans Fallback,
// which has neither Hangul nor Latin) and it has every sample code point.
bool MatchFace(const char* family, const char* lang, int weight, std::u32string_view sample, std::string* outFamily,
               std::string* outFile, int* outIndex, FcCharSet** outCharset, int* outWeight) {
  FcPattern* pat = FcPatternCreate();
  if (!pat) return false;
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
  FcPatternAddInteger(pat, FC_WEIGHT, weight);
  FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (!match) return false;

  bool ok = false;
  FcChar8* name = nullptr;
  std::string firstFamily;
  for (int n = 0; FcPatternGetString(match, FC_FAMILY, n, &name) == FcResultMatch; ++n) {
    std::string_view fam(reinterpret_cast<const char*>(name));
    if (ContainsNoCase(fam, "Droid Sans Fallback")) {
      ok = false;
      break;
    }
    if (ContainsNoCase(fam, family) && !ok) {
      ok = true;
      firstFamily = std::string(fam);
    }
  }
  FcChar8* file = nullptr;
  int index = 0;
  FcCharSet* cs = nullptr;
  if (ok && FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) ok = false;
  if (ok && FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  if (ok && FcPatternGetCharSet(match, FC_CHARSET, 0, &cs) != FcResultMatch) ok = false;
  if (ok)
    for (char32_t cp : sample)
      if (!FcCharSetHasChar(cs, cp)) ok = false;
  if (ok) {
    int w = 0;
    double wd = 0;
    if (FcPatternGetInteger(match, FC_WEIGHT, 0, &w) != FcResultMatch) {
      if (FcPatternGetDouble(match, FC_WEIGHT, 0, &wd) == FcResultMatch) w = int(wd);
    }
    *outFamily = firstFamily;
    *outFile = reinterpret_cast<const char*>(file);
    *outIndex = index;
    *outCharset = FcCharSetCopy(cs);
    *outWeight = w;
  }
  FcPatternDestroy(match);
  return ok;
}

}  // namespace

void FontSet::FindFaces() {
  if (!FcInit()) {
    error_ = "fontconfig did not start";
    return;
  }
  fcReady_ = true;
  ++gFontconfigUsers;
  // English: Noto Sans CJK JP. Its Latin is narrow and evenly weighted, so English texts fit the
  // same boxes as the other three languages at the same size, and mixed strings keep one look.
  // DejaVu Sans (wide, large x-height) stays as the last fallback for symbols.
  const Wanted wanted[kLanguageCount] = {
      {"en", {"Noto Sans CJK JP", "DejaVu Sans"}, U"AZaz09,.?!%"},
      {"ko", {"Noto Sans CJK KR", "Noto Sans CJK JP", "Noto Sans CJK SC", "Noto Sans CJK TC"}, U"\uAC00\uAC01\uD7A3AZ09"},
      {"ja", {"Noto Sans CJK JP", "Noto Sans CJK KR", "Noto Sans CJK SC", "Noto Sans CJK TC"}, U"\u3042\u30A2\u30FC\u6F22AZ09"},
      {"zh-cn", {"Noto Sans CJK SC", "Noto Sans CJK TC", "Noto Sans CJK JP", "Noto Sans CJK KR"}, U"\u5382\u4EA7\u8FD9AZ09"},
  };
  auto find = [&](const char* family, const char* lang, std::u32string_view sample, Face* out) {
    int weight = 0;
    if (!MatchFace(family, lang, FC_WEIGHT_REGULAR, sample, &out->regular.family, &out->regular.file,
                   &out->regular.index, &out->regular.charset, &weight))
      return false;
    if (MatchFace(family, lang, FC_WEIGHT_BOLD, sample, &out->bold.family, &out->bold.file, &out->bold.index,
                  &out->bold.charset, &weight) &&
        weight >= FC_WEIGHT_DEMIBOLD) {
      out->bold.syntheticBold = false;
    } else {
      if (out->bold.charset) FcCharSetDestroy(out->bold.charset);
      out->bold = out->regular;
      out->bold.charset = FcCharSetCopy(out->regular.charset);
      out->bold.syntheticBold = true;
    }
    return true;
  };

  std::string missing;
  for (int lang = 0; lang < kLanguageCount; ++lang) {
    for (const char* family : wanted[lang].families) {
      Face f;
      if (find(family, wanted[lang].lang, wanted[lang].sample, &f)) {
        languageFace_[lang] = AddFace(f);
        break;
      }
    }
    if (languageFace_[lang] < 0) missing += std::string(missing.empty() ? "" : ", ") + wanted[lang].lang;
  }
  int extra = -1;
  {
    Face f;
    if (find("DejaVu Sans", "en", U"AZaz09", &f)) extra = AddFace(f);
  }
  for (int lang = 0; lang < kLanguageCount; ++lang) {
    auto& order = fallbackOrder_[lang];
    auto add = [&](int face) {
      if (face >= 0 && std::find(order.begin(), order.end(), face) == order.end()) order.push_back(face);
    };
    add(languageFace_[lang]);
    for (int other = 0; other < kLanguageCount; ++other) add(languageFace_[other]);
    add(extra);
  }
  if (!missing.empty()) error_ = "no font face for language " + missing;
}

int FontSet::AddFace(const Face& f) {
  for (size_t i = 0; i < faces_.size(); ++i)
    if (faces_[i].regular.file == f.regular.file && faces_[i].regular.index == f.regular.index) {
      // The same face found twice: keep one copy of it.
      FcCharSetDestroy(f.regular.charset);
      FcCharSetDestroy(f.bold.charset);
      return int(i);
    }
  faces_.push_back(f);
  return int(faces_.size() - 1);
}

bool FontSet::Has(const FaceFile& f, char32_t cp) const { return f.charset && FcCharSetHasChar(f.charset, cp); }

std::string FontSet::Family(int language, bool bold) const {
  if (language < 0 || language >= kLanguageCount || languageFace_[language] < 0) return {};
  const Face& f = faces_[size_t(languageFace_[language])];
  return bold ? f.bold.family : f.regular.family;
}

std::string FontSet::File(int language, bool bold) const {
  if (language < 0 || language >= kLanguageCount || languageFace_[language] < 0) return {};
  const Face& f = faces_[size_t(languageFace_[language])];
  return bold ? f.bold.file : f.regular.file;
}

int FontSet::FaceIndex(int language, bool bold) const {
  if (language < 0 || language >= kLanguageCount || languageFace_[language] < 0) return -1;
  const Face& f = faces_[size_t(languageFace_[language])];
  return bold ? f.bold.index : f.regular.index;
}

std::string FontSet::FaceFamily(int face) const {
  if (face < 0 || face >= int(faces_.size())) return {};
  return faces_[size_t(face)].regular.family;
}

bool FontSet::Covers(int language, std::string_view utf8) const {
  if (language < 0 || language >= kLanguageCount || languageFace_[language] < 0) return false;
  std::vector<char32_t> cps;
  if (!DecodeUtf8(utf8, cps)) return false;
  const FaceFile& f = faces_[size_t(languageFace_[language])].regular;
  for (char32_t cp : cps) {
    if (cp == '\n' || cp == '\r' || cp == '\t') continue;
    if (!Has(f, cp)) return false;
  }
  return true;
}

int FontSet::FaceFor(int language, char32_t cp, bool bold) const {
  if (language < 0 || language >= kLanguageCount) language = 0;
  for (int face : fallbackOrder_[language]) {
    const Face& f = faces_[size_t(face)];
    if (Has(bold ? f.bold : f.regular, cp)) return face;
  }
  return -1;
}

TTF_Font* FontSet::Font(int face, int pixelSize, bool bold) {
  if (!ttfReady_ || face < 0 || face >= int(faces_.size())) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 1024);
  uint64_t key = uint64_t(face) << 33 | uint64_t(bold ? 1 : 0) << 32 | uint64_t(pixelSize);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  const FaceFile& f = bold ? faces_[size_t(face)].bold : faces_[size_t(face)].regular;
  // Failures are remembered too, so a broken file is not reopened every frame.
  TTF_Font* font = TTF_OpenFontIndex(f.file.c_str(), pixelSize, f.index);
  if (font) {
    if (f.syntheticBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  }
  fonts_.emplace(key, font);
  return font;
}

int FontSet::LineHeightPx(int px) const { return std::max(1, int(std::lround(float(px) * kLineHeight))); }

bool FontSet::Prepare(const TextRequest& r) {
  cps_.clear();
  cpFace_.clear();
  cpByte_.clear();
  clean_.clear();
  std::vector<char32_t>& raw = cps_;  // decoded in place, then filtered
  DecodeUtf8(r.text, raw);            // invalid bytes are skipped
  size_t kept = 0;
  bool any = false;
  for (size_t i = 0; i < raw.size(); ++i) {
    char32_t cp = raw[i];
    if (cp == '\t') cp = ' ';
    if (cp == '\n') {
      raw[kept++] = cp;
      cpFace_.push_back(-1);
      continue;
    }
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) continue;
    int face = FaceFor(r.language, cp, r.bold);
    if (face < 0) continue;  // no face has it: leave it out rather than draw a box
    raw[kept++] = cp;
    cpFace_.push_back(face);
    if (cp != ' ') any = true;
  }
  raw.resize(kept);
  for (char32_t cp : cps_) {
    cpByte_.push_back(int(clean_.size()));
    AppendUtf8(clean_, cp);
  }
  cpByte_.push_back(int(clean_.size()));
  return any;
}

int FontSet::RangeWidth(int begin, int end, int px, bool bold) {
  int total = 0;
  int i = begin;
  while (i < end) {
    int face = cpFace_[size_t(i)];
    int j = i + 1;
    while (j < end && cpFace_[size_t(j)] == face) ++j;
    if (face >= 0) {
      if (TTF_Font* font = Font(face, px, bold)) {
        run_.assign(clean_, size_t(cpByte_[size_t(i)]), size_t(cpByte_[size_t(j)] - cpByte_[size_t(i)]));
        int w = 0;
        if (TTF_SizeUTF8(font, run_.c_str(), &w, nullptr) == 0) total += w;
      }
    }
    i = j;
  }
  return total;
}

bool FontSet::LayoutAt(const TextRequest& r, int px, bool breakWords, int* maxWidth) {
  lines_.clear();
  const int limit = (r.wrap && r.boxWidth > 0) ? r.boxWidth : INT_MAX;
  const int n = int(cps_.size());
  auto trimEnd = [&](int b, int e) {
    while (e > b && cps_[size_t(e - 1)] == ' ') --e;
    return e;
  };
  // Splits an overlong word [b, e) into lines, the last part staying open as the current line.
  auto split = [&](int& lineBegin, int e) {
    int b = lineBegin;
    while (b < e) {
      int k = b + 1;
      while (k < e && RangeWidth(b, k + 1, px, r.bold) <= limit) ++k;
      if (k >= e) break;
      lines_.push_back({b, k, RangeWidth(b, k, px, r.bold)});
      b = k;
    }
    lineBegin = b;
  };

  int p = 0;
  while (true) {
    int pe = p;
    while (pe < n && cps_[size_t(pe)] != '\n') ++pe;
    if (limit == INT_MAX) {
      int e = trimEnd(p, pe);
      lines_.push_back({p, e, RangeWidth(p, e, px, r.bold)});
    } else {
      int lineBegin = p, lineEnd = p, lineWidth = 0;
      bool content = false;
      int pos = p;
      while (pos < pe) {
        while (pos < pe && cps_[size_t(pos)] == ' ') ++pos;
        if (pos >= pe) break;
        int wb = pos++;
        while (pos < pe && cps_[size_t(pos)] != ' ' && !CanBreakBetween(cps_[size_t(pos - 1)], cps_[size_t(pos)])) ++pos;
        int we = pos;
        int w = RangeWidth(lineBegin, we, px, r.bold);
        if (w <= limit) {
          lineEnd = we, lineWidth = w, content = true;
          continue;
        }
        if (content) lines_.push_back({lineBegin, lineEnd, lineWidth});
        // The word starts a new line; the spaces before it go.
        lineBegin = wb;
        w = RangeWidth(wb, we, px, r.bold);
        if (w > limit) {
          bool hangul = true;
          for (int k = wb; k < we; ++k) hangul = hangul && IsHangul(cps_[size_t(k)]);
          if (breakWords || hangul) {
            split(lineBegin, we);
            w = RangeWidth(lineBegin, we, px, r.bold);
          }
        }
        lineEnd = we, lineWidth = w, content = true;
      }
      if (!content) lineEnd = lineBegin;
      lines_.push_back({lineBegin, lineEnd, lineWidth});
    }
    if (pe >= n) break;
    p = pe + 1;
  }
  int widest = 0;
  for (const Line& l : lines_) widest = std::max(widest, l.width);
  *maxWidth = widest;
  bool fitsW = r.boxWidth <= 0 || widest <= r.boxWidth;
  bool fitsH = r.boxHeight <= 0 || int(lines_.size()) * LineHeightPx(px) <= r.boxHeight;
  return fitsW && fitsH;
}

TextBlock FontSet::Fit(const TextRequest& r) {
  TextBlock b;
  lines_.clear();
  if (!Prepare(r)) return b;
  int px = std::clamp(r.pixelSize, 1, 1024);
  int widest = 0;
  bool fits = LayoutAt(r, px, false, &widest);
  if (!fits && r.shrinkToFit && px > kMinPixelSize) {
    // Jump close to the answer first: no smaller text than needed, but few layouts.
    float ratio = 1.f;
    if (r.boxWidth > 0 && widest > r.boxWidth) ratio = std::min(ratio, float(r.boxWidth) / float(widest));
    int height = int(lines_.size()) * LineHeightPx(px);
    if (r.boxHeight > 0 && height > r.boxHeight) {
      if (r.wrap && r.boxWidth > 0) {
        float total = 0;
        for (const Line& l : lines_) total += float(l.width);
        float need = total * float(LineHeightPx(px));
        if (need > 0) ratio = std::min(ratio, std::sqrt(float(r.boxWidth) * float(r.boxHeight) / need));
      } else {
        ratio = std::min(ratio, float(r.boxHeight) / float(height));
      }
    }
    int start = std::clamp(int(std::ceil(float(px) * ratio)) + 1, kMinPixelSize, px - 1);
    int chosen = start;
    for (int s = start;; --s) {
      fits = LayoutAt(r, s, s <= kMinPixelSize, &widest);
      if (fits || s <= kMinPixelSize) {
        chosen = s;
        break;
      }
    }
    // The jump is an estimate: when it landed on a fitting size, see whether larger ones fit too.
    if (fits && chosen == start) {
      while (chosen + 1 < px && LayoutAt(r, chosen + 1, false, &widest)) ++chosen;
      fits = LayoutAt(r, chosen, chosen <= kMinPixelSize, &widest);
    }
    px = chosen;
  }
  b.pixelSize = px;
  b.width = widest;
  b.lines = int(lines_.size());
  b.height = b.lines * LineHeightPx(px);
  b.fits = fits;
  return b;
}

TextBlock FontSet::Measure(const TextRequest& r) { return Fit(r); }

std::vector<std::string> FontSet::LastLines() const {
  std::vector<std::string> out;
  for (const Line& l : lines_)
    out.push_back(clean_.substr(size_t(cpByte_[size_t(l.begin)]), size_t(cpByte_[size_t(l.end)] - cpByte_[size_t(l.begin)])));
  return out;
}

SDL_Surface* FontSet::RenderText(const TextRequest& r, TextBlock* out) {
  TextBlock b = Fit(r);
  if (out) *out = b;
  if (b.lines == 0 || b.width <= 0) return nullptr;
  const int px = b.pixelSize;
  const int lineH = LineHeightPx(px);
  // The baseline puts the middle of the letters (about 0.36 em up) on the middle of the line.
  const int baseline = int(std::lround(float(lineH) * 0.5f + 0.36f * float(px)));
  int maxAsc = 0, maxDesc = 0;
  for (int face : cpFace_) {
    if (face < 0) continue;
    if (TTF_Font* f = Font(face, px, r.bold)) {
      maxAsc = std::max(maxAsc, TTF_FontAscent(f));
      maxDesc = std::max(maxDesc, -TTF_FontDescent(f));
    }
  }
  const int padTop = std::max(0, maxAsc - baseline);
  const int padBottom = std::max(0, baseline + maxDesc - lineH);
  const int padX = std::max(2, px / 6);  // glyphs may reach past their advance
  const int W = b.width + 2 * padX, H = padTop + b.lines * lineH + padBottom;
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!dst) return nullptr;
  SDL_FillRect(dst, nullptr, 0x00FFFFFF);
  const float align = r.halign == HAlign::Left ? 0.f : (r.halign == HAlign::Right ? 1.f : 0.5f);
  const SDL_Color white{255, 255, 255, 255};

  for (size_t li = 0; li < lines_.size(); ++li) {
    const Line& line = lines_[li];
    int x = padX + int(std::lround(float(b.width - line.width) * align));
    const int lineTop = padTop + int(li) * lineH;
    int i = line.begin;
    while (i < line.end) {
      int face = cpFace_[size_t(i)];
      int j = i + 1;
      while (j < line.end && cpFace_[size_t(j)] == face) ++j;
      TTF_Font* font = face >= 0 ? Font(face, px, r.bold) : nullptr;
      if (font) {
        run_.assign(clean_, size_t(cpByte_[size_t(i)]), size_t(cpByte_[size_t(j)] - cpByte_[size_t(i)]));
        int advance = 0;
        TTF_SizeUTF8(font, run_.c_str(), &advance, nullptr);
        bool blank = run_.find_first_not_of(' ') == std::string::npos;
        SDL_Surface* glyphs = blank ? nullptr : TTF_RenderUTF8_Blended(font, run_.c_str(), white);
        if (glyphs && glyphs->format->format != SDL_PIXELFORMAT_ARGB8888) {
          SDL_Surface* conv = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
          SDL_FreeSurface(glyphs);
          glyphs = conv;
        }
        if (glyphs) {
          // Only coverage matters (the glyphs are white): combine alpha, keep the colour white.
          const int ox = x, oy = lineTop + baseline - TTF_FontAscent(font);
          for (int sy = 0; sy < glyphs->h; ++sy) {
            int dy = oy + sy;
            if (dy < 0 || dy >= H) continue;
            const auto* srow = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(glyphs->pixels) +
                                                                 size_t(sy) * size_t(glyphs->pitch));
            auto* drow = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + size_t(dy) * size_t(dst->pitch));
            for (int sx = 0; sx < glyphs->w; ++sx) {
              int dx = ox + sx;
              if (dx < 0 || dx >= W) continue;
              uint32_t sa = srow[sx] >> 24;
              if (!sa) continue;
              uint32_t da = drow[dx] >> 24;
              uint32_t oa = da + (sa * (255 - da) + 127) / 255;
              drow[dx] = (oa << 24) | 0x00FFFFFFu;
            }
          }
          SDL_FreeSurface(glyphs);
        }
        x += advance;
      }
      i = j;
    }
  }
  b.originX = padX;
  b.originY = padTop;
  if (out) *out = b;
  return dst;
}

}  // namespace mk::sdl
