#pragma once
// The faces that draw the game's four languages, found through fontconfig, and the layout of a
// string into lines of white glyphs (the renderer colours them by modulation).
//
// Each language has its own face (0 English, 1 Korean, 2 Japanese, 3 Chinese). A code point the
// language's face lacks is drawn with the first other face that has it, so a missing-glyph box
// is never drawn; a code point no face has is left out.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene.h"
#include "platform/utf8.h"

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;
struct _FcCharSet;

namespace mk::sdl {

inline constexpr int kLanguageCount = 4;

// What to lay out. Sizes are in output pixels.
struct TextRequest {
  std::string_view text;
  int language = 0;
  bool bold = false;
  int pixelSize = 32;
  int boxWidth = 0;   // 0: no width limit (no wrapping, no shrinking for width)
  int boxHeight = 0;  // 0: no height limit
  bool wrap = true;
  bool shrinkToFit = true;
  HAlign halign = HAlign::Center;
};

// Where the laid-out block sits in the surface that RenderText returns (pixels).
struct TextBlock {
  int pixelSize = 0;          // the size used, after shrinking
  int width = 0, height = 0;  // the block: widest line x (lines x line height)
  int originX = 0, originY = 0;  // the block's top-left corner in the surface
  int lines = 0;
  bool fits = true;           // false when even the smallest size overflows the box
};

class FontSet {
 public:
  // Finds the faces; cheap to keep, fonts open lazily per pixel size.
  FontSet();
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // True when every language found its face.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  // The family and file chosen for a language ("" when none was found).
  std::string Family(int language, bool bold = false) const;
  std::string File(int language, bool bold = false) const;
  int FaceIndex(int language, bool bold = false) const;

  // Every code point of the text is provided by that language's own face (line breaks aside).
  bool Covers(int language, std::string_view utf8) const;

  // The face (an index into the loaded faces) that draws cp for the language: its own face when
  // it has the glyph, else the first fallback that does; -1 when none has it.
  int FaceFor(int language, char32_t cp, bool bold) const;
  std::string FaceFamily(int face) const;

  // An open font of one face at one pixel size, kept for reuse; null when it cannot be opened.
  TTF_Font* Font(int face, int pixelSize, bool bold);
  size_t OpenFontCount() const { return fonts_.size(); }

  // Lays the text out (wrapping, shrinking) and draws it as white glyphs with alpha into a new
  // ARGB8888 surface that the caller frees. Null for an empty text or when nothing can be drawn.
  SDL_Surface* RenderText(const TextRequest& request, TextBlock* block);
  // The layout alone, without drawing: for measuring.
  TextBlock Measure(const TextRequest& request);
  // The lines of the last layout as UTF-8, trailing spaces left out.
  std::vector<std::string> LastLines() const;

  static constexpr float kLineHeight = 1.2f;  // in ems
  static constexpr int kMinPixelSize = 4;     // shrinking stops here

 private:
  struct FaceFile {
    std::string family, file;
    int index = 0;
    _FcCharSet* charset = nullptr;
    bool syntheticBold = false;  // no bold weight found: the regular face is emboldened
  };
  struct Face {
    FaceFile regular, bold;
  };
  struct Line {
    int begin = 0, end = 0;  // code point range, trailing spaces left out
    int width = 0;
  };

  void FindFaces();
  int AddFace(const Face& f);
  bool Has(const FaceFile& f, char32_t cp) const;

  // Layout at one size into lines_; returns false when it does not fit the box.
  bool LayoutAt(const TextRequest& r, int px, bool breakWords, int* maxWidth);
  bool Prepare(const TextRequest& r);
  TextBlock Fit(const TextRequest& r);
  int RangeWidth(int begin, int end, int px, bool bold);
  int LineHeightPx(int px) const;

  std::vector<Face> faces_;
  int languageFace_[kLanguageCount] = {-1, -1, -1, -1};
  std::vector<int> fallbackOrder_[kLanguageCount];
  std::unordered_map<uint64_t, TTF_Font*> fonts_;
  std::string error_;
  bool ttfReady_ = false;
  bool fcReady_ = false;

  // Scratch of the current layout (kept to avoid reallocating on every miss).
  std::vector<char32_t> cps_;
  std::vector<int> cpFace_;
  std::vector<int> cpByte_;  // byte offset of each kept code point in clean_, plus the end
  std::string clean_;
  std::string run_;
  std::vector<Line> lines_;
};

}  // namespace mk::sdl
