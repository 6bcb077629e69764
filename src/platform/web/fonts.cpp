// The browser's font table: the faces the desktop finds through fontconfig, as the files the
// build subsets and packs into the page (scripts/web.sh), matched by family and weight.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/web/fontconfig/fontconfig.h"

struct _FcCharSet {
  std::vector<FcChar32> codes;  // sorted
  int refs = 1;
};

struct FcPattern {
  std::string family, file, lang;
  int weight = FC_WEIGHT_REGULAR;
  int slant = FC_SLANT_ROMAN;
  int index = 0;
  FcCharSet* charset = nullptr;
};

namespace {

struct Entry {
  const char* family;
  int weight;
  const char* file;
};

// One row per file the build packs; the desktop's families under the same names.
constexpr Entry kTable[] = {
    {"Noto Sans CJK JP", FC_WEIGHT_REGULAR, "NotoSansCJKJP-Regular.otf"},
    {"Noto Sans CJK JP", FC_WEIGHT_BOLD, "NotoSansCJKJP-Bold.otf"},
    {"Noto Sans CJK KR", FC_WEIGHT_REGULAR, "NotoSansCJKKR-Regular.otf"},
    {"Noto Sans CJK KR", FC_WEIGHT_BOLD, "NotoSansCJKKR-Bold.otf"},
    {"Noto Sans CJK SC", FC_WEIGHT_REGULAR, "NotoSansCJKSC-Regular.otf"},
    {"Noto Sans CJK SC", FC_WEIGHT_BOLD, "NotoSansCJKSC-Bold.otf"},
    {"DejaVu Sans", FC_WEIGHT_REGULAR, "DejaVuSans.ttf"},
    {"DejaVu Sans", FC_WEIGHT_BOLD, "DejaVuSans-Bold.ttf"},
};

std::string gFolder = "/fonts";
FT_Library gFt = nullptr;
std::map<std::string, FcCharSet*>* gCharsets = nullptr;  // by file, while started

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower((unsigned char)x) == std::tolower((unsigned char)y);
         });
}

// The code points a file maps, read once per file; null when it cannot be read.
FcCharSet* CharsetOf(const std::string& path) {
  if (!gCharsets) return nullptr;
  if (auto it = gCharsets->find(path); it != gCharsets->end()) return it->second;
  FcCharSet* cs = nullptr;
  FT_Face face = nullptr;
  if (gFt && FT_New_Face(gFt, path.c_str(), 0, &face) == 0) {
    cs = new FcCharSet;
    FT_UInt glyph = 0;
    for (FT_ULong cp = FT_Get_First_Char(face, &glyph); glyph != 0; cp = FT_Get_Next_Char(face, cp, &glyph))
      cs->codes.push_back(FcChar32(cp));
    std::sort(cs->codes.begin(), cs->codes.end());
    FT_Done_Face(face);
  }
  gCharsets->emplace(path, cs);
  return cs;
}

}  // namespace

void FcWebSetFontFolder(const char* folder) { gFolder = folder ? folder : ""; }

FcBool FcInit() {
  if (!gFt && FT_Init_FreeType(&gFt) != 0) return 0;
  if (!gCharsets) gCharsets = new std::map<std::string, FcCharSet*>;
  return 1;
}

void FcFini() {
  if (gCharsets) {
    for (auto& [file, cs] : *gCharsets) FcCharSetDestroy(cs);
    delete gCharsets;
    gCharsets = nullptr;
  }
  if (gFt) FT_Done_FreeType(gFt);
  gFt = nullptr;
}

FcPattern* FcPatternCreate() { return new FcPattern; }

void FcPatternDestroy(FcPattern* p) {
  if (!p) return;
  FcCharSetDestroy(p->charset);
  delete p;
}

FcBool FcPatternAddString(FcPattern* p, const char* object, const FcChar8* s) {
  if (!p || !object || !s) return 0;
  const std::string o = object, v = reinterpret_cast<const char*>(s);
  if (o == FC_FAMILY) p->family = v;
  else if (o == FC_LANG) p->lang = v;
  else if (o == FC_FILE) p->file = v;
  else return 0;
  return 1;
}

FcBool FcPatternAddInteger(FcPattern* p, const char* object, int i) {
  if (!p || !object) return 0;
  const std::string o = object;
  if (o == FC_WEIGHT) p->weight = i;
  else if (o == FC_SLANT) p->slant = i;
  else if (o == FC_INDEX) p->index = i;
  else return 0;
  return 1;
}

FcBool FcConfigSubstitute(FcConfig*, FcPattern*, FcMatchKind) { return 1; }
void FcDefaultSubstitute(FcPattern*) {}

FcPattern* FcFontMatch(FcConfig*, FcPattern* p, FcResult* result) {
  if (result) *result = FcResultNoMatch;
  if (!p) return nullptr;
  // The family asked for, at the nearest weight; like fontconfig, some face when none has the
  // family (the caller checks the family it got).
  const Entry* best = nullptr;
  for (const Entry& e : kTable) {
    const bool family = SameName(e.family, p->family);
    if (best) {
      const bool bestFamily = SameName(best->family, p->family);
      if (bestFamily && !family) continue;
      if (bestFamily == family && std::abs(e.weight - p->weight) >= std::abs(best->weight - p->weight)) continue;
    }
    best = &e;
  }
  if (!best) return nullptr;
  const std::string path = gFolder + "/" + best->file;
  FcCharSet* cs = CharsetOf(path);
  if (!cs) return nullptr;  // the file is not there
  auto* m = new FcPattern;
  m->family = best->family;
  m->file = path;
  m->weight = best->weight;
  m->lang = p->lang;
  m->charset = FcCharSetCopy(cs);
  if (result) *result = FcResultMatch;
  return m;
}

FcResult FcPatternGetString(const FcPattern* p, const char* object, int n, FcChar8** s) {
  if (!p || !object || n != 0) return FcResultNoMatch;
  const std::string o = object;
  const std::string* v = o == FC_FAMILY ? &p->family : o == FC_FILE ? &p->file : o == FC_LANG ? &p->lang : nullptr;
  if (!v || v->empty()) return FcResultNoMatch;
  *s = reinterpret_cast<FcChar8*>(const_cast<char*>(v->c_str()));
  return FcResultMatch;
}

FcResult FcPatternGetInteger(const FcPattern* p, const char* object, int n, int* i) {
  if (!p || !object || n != 0) return FcResultNoMatch;
  const std::string o = object;
  if (o == FC_WEIGHT) *i = p->weight;
  else if (o == FC_SLANT) *i = p->slant;
  else if (o == FC_INDEX) *i = p->index;
  else return FcResultNoMatch;
  return FcResultMatch;
}

FcResult FcPatternGetDouble(const FcPattern* p, const char* object, int n, double* d) {
  int i = 0;
  FcResult r = FcPatternGetInteger(p, object, n, &i);
  if (r == FcResultMatch) *d = i;
  return r;
}

FcResult FcPatternGetCharSet(const FcPattern* p, const char* object, int n, FcCharSet** c) {
  if (!p || !object || n != 0 || std::string(object) != FC_CHARSET || !p->charset) return FcResultNoMatch;
  *c = p->charset;
  return FcResultMatch;
}

FcCharSet* FcCharSetCopy(FcCharSet* c) {
  if (c) ++c->refs;
  return c;
}

void FcCharSetDestroy(FcCharSet* c) {
  if (c && --c->refs == 0) delete c;
}

FcBool FcCharSetHasChar(const FcCharSet* c, FcChar32 ucs4) {
  return c && std::binary_search(c->codes.begin(), c->codes.end(), ucs4);
}
