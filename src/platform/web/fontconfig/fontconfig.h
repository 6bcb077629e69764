#pragma once
// The part of fontconfig's interface the font set uses, for the browser, where there is no
// fontconfig: the faces are a fixed table of the files packed into the page (fonts.cpp
// beside this header), their character sets read with FreeType.

typedef unsigned char FcChar8;
typedef unsigned int FcChar32;
typedef int FcBool;
struct FcPattern;
struct _FcCharSet;
typedef struct _FcCharSet FcCharSet;
struct FcConfig;

typedef enum { FcResultMatch, FcResultNoMatch, FcResultTypeMismatch, FcResultNoId, FcResultOutOfMemory } FcResult;
typedef enum { FcMatchPattern, FcMatchFont, FcMatchScan } FcMatchKind;

#define FC_FAMILY "family"
#define FC_FILE "file"
#define FC_INDEX "index"
#define FC_LANG "lang"
#define FC_SLANT "slant"
#define FC_WEIGHT "weight"
#define FC_CHARSET "charset"
#define FC_SLANT_ROMAN 0
#define FC_WEIGHT_REGULAR 80
#define FC_WEIGHT_DEMIBOLD 180
#define FC_WEIGHT_BOLD 200

FcBool FcInit(void);
void FcFini(void);
FcPattern* FcPatternCreate(void);
void FcPatternDestroy(FcPattern* p);
FcBool FcPatternAddString(FcPattern* p, const char* object, const FcChar8* s);
FcBool FcPatternAddInteger(FcPattern* p, const char* object, int i);
FcBool FcConfigSubstitute(FcConfig* config, FcPattern* p, FcMatchKind kind);
void FcDefaultSubstitute(FcPattern* p);
FcPattern* FcFontMatch(FcConfig* config, FcPattern* p, FcResult* result);
FcResult FcPatternGetString(const FcPattern* p, const char* object, int n, FcChar8** s);
FcResult FcPatternGetInteger(const FcPattern* p, const char* object, int n, int* i);
FcResult FcPatternGetDouble(const FcPattern* p, const char* object, int n, double* d);
FcResult FcPatternGetCharSet(const FcPattern* p, const char* object, int n, FcCharSet** c);
FcCharSet* FcCharSetCopy(FcCharSet* c);
void FcCharSetDestroy(FcCharSet* c);
FcBool FcCharSetHasChar(const FcCharSet* c, FcChar32 ucs4);

// The folder the table's files are in ("/fonts" in the page's packed data).
void FcWebSetFontFolder(const char* folder);
