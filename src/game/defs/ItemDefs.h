/*
 * Keeps the whole item catalog as one compile-time table, kItems, and derives the lookups and the
 * research list from it, so there is no start-up order to respect. Item() turns a number into a
 * row by plain indexing, and ItemName() and ItemNames() go through it to reach the texts. The
 * research list is built by picking the rows that carry a research number and sorting them by it.
 * The static_asserts at the end hold the rows to what these steps rely on: row position equals
 * item number, recipes stay inside the table, research numbers do not repeat. A row that breaks
 * one of these stops the build.
 */
#pragma once
// Every item that can move on a floor, one row each, in item-number order: what it is, what it
// sells for, its recipe, the factories it is made in, its research, its icon's label and its
// names. The catalog, the language tables, the research list and the icons are all filled
// from these rows, so adding an item is a row here.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mk::defs {

// The item's grade: a raw material enters at an input, the three product grades are made in
// an assembler (3 is a finished product). The icon's shape follows it.
enum ItemKind : int { kRaw = 0, kGrade1 = 1, kGrade2 = 2, kGrade3 = 3, kNoItem = 9 };

// Factory membership bits (bit n: factory n) that a row sets itself; walking the final products'
// recipes adds the ingredients' bits at start-up.
enum : std::uint8_t {
  // Factories count from 0, so this bit belongs to factory 0 and kInCar, with the value 16, to
  // factory 4. Factory f is tested with `factories & (1 << f)`, and a row that belongs to several
  // joins its bits with |.
  kInDrill = 1 << 0,
  kInBicycle = 1 << 1,
  kInCooler = 1 << 2,
  kInComputer = 1 << 3,
  kInCar = 1 << 4,
  // Sets all eight bits, not just the five named above, so a row with this value would also belong
  // to factories 5 to 7 if they were added. Rows 0, 36, 37 and 38 use it. A ninth factory would
  // need a wider type than std::uint8_t here and in ItemDef.
  kInAll = 0xFF,
};

// One slot of a recipe. An unused slot is {0, 0}, and because row 0 is a real row, looking up its
// item gives "No Item" and not null. Code that walks a recipe therefore has to test for item 0
// itself; a null check will not skip the slot.
struct Ingredient {
  int item;  // 0: no ingredient
  int qty;
};

// The item's research: `order` is its number in the research list (the list is kept in that
// order), -1 when the item needs none.
struct Research {
  // 0 is a valid number (item 82 has it), so the test for "has research" is order >= 0, not order
  // > 0. Numbers must be unique but may leave gaps: 23 is not used by any row.
  int order;
  std::int64_t price;  // research 79 costs more than an int32 holds
  // The longest is 122400, which is 34 hours. A float holds that exactly, but its steps at this
  // size are 1/128 of a second, so taking many small frame times off such a value gathers rounding
  // error.
  float seconds;
  // Only research 0, 1 and 2 (items 82, 83 and 88) begin at 2; the others in the list begin at 1.
  // The 0 in kNoResearch never reaches the research list, because rows without a number are
  // filtered out.
  int firstState;  // 2 offered from the start, 1 waiting
};
// The -1 is what keeps a row out of the research list. With 0 there instead, each such row would
// claim research number 0 and the uniqueness check below would fail.
inline constexpr Research kNoResearch{-1, 0, 0, 0};

// The rows fill this struct by position, so the order of the members is the order of the columns
// in kItems. A new member in the middle shifts the values after it in every row; one added at the
// end is zero-initialised where a row leaves it out. The members must stay usable in constant
// expressions, which is why the texts are string_views on literals and the lists are fixed arrays.
struct ItemDef {
  // Equals the row's index in kItems, which RowsAreNumbered() checks. It is stored as well so that
  // code holding only a row, such as the loop that builds kResearchList, can tell which item it
  // has.
  int number;
  // A plain int, so the ItemKind values convert without a cast. The grade is set by hand and does
  // not follow from the recipe's depth: item 60 is kGrade1 although its ingredient 59 is kGrade1
  // too, and so are the two ingredients of 59. Row 0 has kNoItem, which lies outside the range 0
  // to 3, so code that indexes by grade has to handle it first.
  int kind;   // ItemKind
  // The highest is 2500000, for item 154. One price fits an int with ease, but 859 of that item
  // come to 2147500000, just past the int limit of 2147483647, so totals belong in a 64-bit type.
  int price;  // what one sells for
  // This is only the starting value: rows with a research number are written as true here as well.
  // The rows that start as false are 11, 12, 13 and 155, and none of them has a research to raise
  // it.
  bool alive;  // can be chosen; research lowers it until done
  // Filled from the front, with {0, 0} in the unused slots; raw materials have three unused ones.
  // The order of the slots matters for the icon, so row 113 lists item 43 before item 9 on purpose
  // of colour, not of number. In the present rows each ingredient has a lower number than its
  // product, so a walk down through the recipes always ends; keep that in new rows, since a loop
  // would make such a walk endless.
  std::array<Ingredient, 3> recipe;  // an icon takes its colour from the first one
  // A 0 does not mean the item is made nowhere. Row 154 sets kInCar, while its ingredients 141,
  // 146 and 153 have 0 here and depend on the start-up walk for that bit. The table is constant,
  // so the completed bits have to live in a copy; reading this member gives only what the row sets
  // itself.
  std::uint8_t factories;
  // Tells apart items whose names are the same: 50 and 52 are both "Fan" in English but have FN1
  // and FN2, and 113 and 155 are both "Valve" with VL1 and VL2. The static_asserts do not cover
  // labels, so check a new one against the other rows by hand. Row 0 has an empty label.
  std::string_view label;  // drawn into the icon: 1-3 letters, unique across all items
  Research research;
  // The position is the language code that ItemName() takes. Names are not unique, so an item
  // cannot be found by its name. The views point at string literals, which last for the whole run,
  // and size() counts bytes, not visible characters, which matters for the Korean, Japanese and
  // Chinese texts.
  std::array<std::string_view, 4> names;  // English, Korean, Japanese, Chinese
};

// Every item buys for nothing and takes this long to make.
inline constexpr float kProduceSeconds = 3.0f;

// clang-format off
inline constexpr ItemDef kItems[] = {
//   No. kind       price  alive  recipe: item, qty                    factories    label  research: order, price, seconds, first state
//   names: English, Korean, Japanese, Chinese
    {  0, kNoItem,        0, true,  {{{  0, 0}, {  0, 0}, {  0, 0}}}, kInAll,     "",    kNoResearch,
     {"No Item", "No Item", "No Item", "No Item"}},
    {  1, kRaw,           3, true,  {{{  0, 0}, {  0, 0}, {  0, 0}}}, 0,          "FE",  kNoResearch,
     {"Iron", "철", "鉄", "铁"}},
    {  2, kRaw,           3, true,  {{{  0, 0}, {  0, 0}, {  0, 0}}}, 0,          "CU",  kNoResearch,
     {"Copper", "구리", "銅", "铜"}},
    {  3, kRaw,           3, true,  {{{  0, 0}, {  0, 0}, {  0, 0}}}, 0,          "AL",  kNoResearch,
     {"Aluminum", "알루미늄", "アルミニウム", "铝"}},
    {  4, kRaw,           3, true,  {{{  0, 0}, {  0, 0}, {  0, 0}}}, 0,          "OIL", kNoResearch,
     {"Oil", "석유", "石油", "石油"}},
    {  5, kRaw,           3, true,  {{{  0, 0}, {  0, 0}, {  0, 0}}}, 0,          "TI",  kNoResearch,
     {"Titanium", "티타늄", "チタン", "钛"}},
    {  6, kRaw,           3, true,  {{{  0, 0}, {  0, 0}, {  0, 0}}}, 0,          "AU",  kNoResearch,
     {"Gold", "금", "金", "金"}},
    {  7, kRaw,           3, true,  {{{  0, 0}, {  0, 0}, {  0, 0}}}, 0,          "DIA", kNoResearch,
     {"Diamond", "다이아몬드", "ダイヤモンド", "钻石"}},
    {  8, kRaw,           3, true,  {{{  0, 0}, {  0, 0}, {  0, 0}}}, 0,          "AG",  kNoResearch,
     {"Silver", "은", "銀", "银"}},
    {  9, kRaw,           3, true,  {{{  0, 0}, {  0, 0}, {  0, 0}}}, 0,          "CER", kNoResearch,
     {"Ceramic", "세라믹", "セラミック", "陶瓷"}},
    { 10, kRaw,           3, true,  {{{  0, 0}, {  0, 0}, {  0, 0}}}, 0,          "SI",  kNoResearch,
     {"Silicon", "실리콘", "シリコン", "硅"}},
    { 11, kRaw,           3, false, {{{  0, 0}, {  0, 0}, {  0, 0}}}, 0,          "TRE", kNoResearch,
     {"Tree", "나무", "木材", "木材"}},
    { 12, kRaw,           3, false, {{{  0, 0}, {  0, 0}, {  0, 0}}}, 0,          "STN", kNoResearch,
     {"Stone", "돌", "石", "石头"}},
    { 13, kRaw,           3, false, {{{  0, 0}, {  0, 0}, {  0, 0}}}, 0,          "U",   kNoResearch,
     {"Uranium", "우라늄", "ウラン", "铀"}},
    { 14, kGrade1,        7, true,  {{{  2, 1}, {  0, 0}, {  0, 0}}}, 0,          "CP",  kNoResearch,
     {"C-Pipe", "구리 파이프", "銅パイプ", "铜管"}},
    { 15, kGrade1,        7, true,  {{{  1, 1}, {  0, 0}, {  0, 0}}}, 0,          "IP",  kNoResearch,
     {"I-Pipe", "철 파이프", "鉄パイプ", "铁管"}},
    { 16, kGrade1,        7, true,  {{{  3, 1}, {  0, 0}, {  0, 0}}}, 0,          "AP",  kNoResearch,
     {"A-Pipe", "알루미늄 파이프", "アルミパイプ", "铝管"}},
    { 17, kGrade1,        7, true,  {{{  5, 1}, {  0, 0}, {  0, 0}}}, 0,          "TP",  kNoResearch,
     {"T-Pipe", "티타늄 파이프", "チタンパイプ", "钛管"}},
    { 18, kGrade1,        7, true,  {{{  6, 1}, {  0, 0}, {  0, 0}}}, 0,          "GP",  kNoResearch,
     {"G-Pipe", "금 파이프", "金パイプ", "金管"}},
    { 19, kGrade1,        7, true,  {{{  7, 1}, {  0, 0}, {  0, 0}}}, 0,          "DP",  kNoResearch,
     {"D-Pipe", "다이아 파이프", "ダイヤパイプ", "钻石管"}},
    { 20, kGrade1,        7, true,  {{{  8, 1}, {  0, 0}, {  0, 0}}}, 0,          "SP",  kNoResearch,
     {"S-Pipe", "은 파이프", "銀パイプ", "银管"}},
    { 21, kGrade1,        7, true,  {{{  2, 1}, {  0, 0}, {  0, 0}}}, 0,          "CW",  kNoResearch,
     {"C-Wire", "구리 와이어", "銅ワイヤー", "铜线"}},
    { 22, kGrade1,        7, true,  {{{  1, 1}, {  0, 0}, {  0, 0}}}, 0,          "IW",  kNoResearch,
     {"I-Wire", "철 와이어", "鉄ワイヤー", "铁线"}},
    { 23, kGrade1,        7, true,  {{{  3, 1}, {  0, 0}, {  0, 0}}}, 0,          "AW",  kNoResearch,
     {"A-Wire", "알루미늄 와이어", "アルミワイヤー", "铝线"}},
    { 24, kGrade1,        7, true,  {{{  5, 1}, {  0, 0}, {  0, 0}}}, 0,          "TW",  kNoResearch,
     {"T-Wire", "티타늄 와이어", "チタンワイヤー", "钛线"}},
    { 25, kGrade1,        7, true,  {{{  6, 1}, {  0, 0}, {  0, 0}}}, 0,          "GW",  kNoResearch,
     {"G-Wire", "금 와이어", "金ワイヤー", "金线"}},
    { 26, kGrade1,        7, true,  {{{  7, 1}, {  0, 0}, {  0, 0}}}, 0,          "DW",  kNoResearch,
     {"D-Wire", "다이아 와이어", "ダイヤワイヤー", "钻石线"}},
    { 27, kGrade1,        7, true,  {{{  8, 1}, {  0, 0}, {  0, 0}}}, 0,          "SW",  kNoResearch,
     {"S-Wire", "은 와이어", "銀ワイヤー", "银线"}},
    { 28, kGrade1,        7, true,  {{{  2, 1}, {  0, 0}, {  0, 0}}}, 0,          "CB",  kNoResearch,
     {"C-Bar", "구리 막대", "銅バー", "铜棒"}},
    { 29, kGrade1,        7, true,  {{{  1, 1}, {  0, 0}, {  0, 0}}}, kInDrill,   "IB",  kNoResearch,
     {"I-Bar", "철 막대", "鉄バー", "铁棒"}},
    { 30, kGrade1,        7, true,  {{{  3, 1}, {  0, 0}, {  0, 0}}}, 0,          "AB",  kNoResearch,
     {"A-Bar", "알루미늄 막대", "アルミバー", "铝棒"}},
    { 31, kGrade1,        7, true,  {{{  5, 1}, {  0, 0}, {  0, 0}}}, 0,          "TB",  kNoResearch,
     {"T-Bar", "티타늄 막대", "チタンバー", "钛棒"}},
    { 32, kGrade1,        7, true,  {{{  6, 1}, {  0, 0}, {  0, 0}}}, 0,          "GB",  kNoResearch,
     {"G-Bar", "금 막대", "金バー", "金棒"}},
    { 33, kGrade1,        7, true,  {{{  7, 1}, {  0, 0}, {  0, 0}}}, 0,          "DB",  kNoResearch,
     {"D-Bar", "다이아 막대", "ダイヤバー", "钻石棒"}},
    { 34, kGrade1,        7, true,  {{{  8, 1}, {  0, 0}, {  0, 0}}}, 0,          "SB",  kNoResearch,
     {"S-Bar", "은 막대", "銀バー", "银棒"}},
    { 35, kGrade1,        7, true,  {{{  9, 1}, {  0, 0}, {  0, 0}}}, kInDrill,   "CEB", kNoResearch,
     {"Ceramic-Bar", "세라믹 막대", "セラミックバー", "陶瓷棒"}},
    { 36, kGrade1,        7, true,  {{{  4, 1}, {  0, 0}, {  0, 0}}}, kInAll,     "PLA", kNoResearch,
     {"Plastic", "플라스틱", "プラスチック", "塑料"}},
    { 37, kGrade1,        7, true,  {{{  4, 1}, {  0, 0}, {  0, 0}}}, kInAll,     "RUB", kNoResearch,
     {"Rubber", "고무", "ゴム", "橡胶"}},
    { 38, kGrade1,        7, true,  {{{  4, 1}, {  0, 0}, {  0, 0}}}, kInAll,     "CF",  kNoResearch,
     {"Carbon fiber", "탄소 섬유", "炭素繊維", "碳纤维"}},
    { 39, kGrade1,        7, true,  {{{  9, 1}, {  0, 0}, {  0, 0}}}, kInDrill,   "GLS", kNoResearch,
     {"Glass", "유리", "ガラス", "玻璃"}},
    { 40, kGrade1,        7, true,  {{{ 13, 1}, {  0, 0}, {  0, 0}}}, 0,          "PU",  kNoResearch,
     {"plutonium", "플루토늄", "プルトニウム", "钚"}},
    { 41, kGrade1,        7, true,  {{{ 10, 1}, {  0, 0}, {  0, 0}}}, 0,          "OF",  kNoResearch,
     {"Optical fiber", "광섬유", "光ファイバー", "光纤"}},
    { 42, kGrade1,       15, true,  {{{ 10, 1}, {  8, 1}, {  0, 0}}}, 0,          "NT",  kNoResearch,
     {"Nanotubes", "나노튜브", "ナノチューブ", "纳米管"}},
    { 43, kGrade1,       15, true,  {{{  1, 1}, {  2, 1}, {  0, 0}}}, 0,          "BLT", kNoResearch,
     {"Bolt", "볼트", "ボルト", "螺栓"}},
    { 44, kGrade1,       15, true,  {{{  3, 1}, {  8, 1}, {  0, 0}}}, 0,          "CAN", kNoResearch,
     {"Can", "캔", "缶", "罐"}},
    { 45, kGrade1,       15, true,  {{{  1, 1}, {  5, 1}, {  0, 0}}}, 0,          "GR",  kNoResearch,
     {"Gear", "기어", "ギア", "齿轮"}},
    { 46, kGrade1,       15, true,  {{{  2, 1}, {  5, 1}, {  0, 0}}}, 0,          "SPR", kNoResearch,
     {"Spring", "스프링", "スプリング", "弹簧"}},
    { 47, kGrade1,       15, true,  {{{  3, 1}, {  5, 1}, {  0, 0}}}, 0,          "BRG", kNoResearch,
     {"Bearing", "베어링", "ベアリング", "轴承"}},
    { 48, kGrade1,       15, true,  {{{ 30, 1}, {  0, 0}, {  0, 0}}}, 0,          "RAD", kNoResearch,
     {"Radiator", "라디에이터", "ラジエーター", "散热片"}},
    { 49, kGrade1,       15, true,  {{{ 27, 1}, {  0, 0}, {  0, 0}}}, 0,          "CBL", kNoResearch,
     {"Cable", "케이블", "ケーブル", "电缆"}},
    { 50, kGrade1,       15, true,  {{{ 36, 1}, {  0, 0}, {  0, 0}}}, 0,          "FN1", kNoResearch,
     {"Fan", "팬", "ファン", "风扇"}},
    { 51, kGrade1,       15, true,  {{{ 37, 1}, {  0, 0}, {  0, 0}}}, 0,          "HOS", kNoResearch,
     {"Hosepipe", "호스", "ホース", "软管"}},
    { 52, kGrade1,       15, true,  {{{ 38, 1}, {  0, 0}, {  0, 0}}}, 0,          "FN2", kNoResearch,
     {"Fan", "팬", "ファン", "风扇"}},
    { 53, kGrade1,       20, true,  {{{ 10, 1}, { 35, 1}, {  0, 0}}}, 0,          "ELY", kNoResearch,
     {"Electrolyte", "전해액", "電解液", "电解液"}},
    { 54, kGrade1,       20, true,  {{{ 10, 1}, { 37, 1}, {  0, 0}}}, 0,          "GLU", kNoResearch,
     {"Glue", "접착제", "接着剤", "胶水"}},
    { 55, kGrade1,       20, true,  {{{  9, 1}, { 27, 1}, {  0, 0}}}, 0,          "LED", kNoResearch,
     {"Led", "LED", "LED", "LED"}},
    { 56, kGrade1,       30, true,  {{{ 10, 1}, { 35, 1}, {  0, 0}}}, 0,          "SC",  kNoResearch,
     {"Semiconductor", "반도체", "半導体", "半导体"}},
    { 57, kGrade1,       30, true,  {{{ 21, 1}, { 29, 1}, {  0, 0}}}, 0,          "COL", kNoResearch,
     {"Coil", "코일", "コイル", "线圈"}},
    { 58, kGrade1,       30, true,  {{{ 24, 1}, { 38, 1}, {  0, 0}}}, 0,          "RES", kNoResearch,
     {"Resistor", "저항기", "抵抗器", "电阻"}},
    { 59, kGrade1,       30, true,  {{{ 38, 1}, { 39, 1}, {  0, 0}}}, 0,          "GF",  kNoResearch,
     {"Glass fiber", "유리 섬유", "ガラス繊維", "玻璃纤维"}},
    { 60, kGrade1,       60, true,  {{{ 59, 1}, {  0, 0}, {  0, 0}}}, 0,          "FLT", kNoResearch,
     {"Filter", "필터", "フィルター", "过滤器"}},
    { 61, kGrade2,       80, true,  {{{  2, 1}, { 56, 1}, {  0, 0}}}, 0,          "EC",  kNoResearch,
     {"Electronic circuit", "전자 회로", "電子回路", "电子电路"}},
    { 62, kGrade2,      120, true,  {{{ 49, 1}, { 50, 1}, { 56, 1}}}, 0,          "TRF", kNoResearch,
     {"Transformers", "변압기", "変圧器", "变压器"}},
    { 63, kGrade2,       50, true,  {{{ 23, 1}, { 38, 1}, {  0, 0}}}, 0,          "TT",  kNoResearch,
     {"Top-Tube", "탑 튜브", "トップチューブ", "上管"}},
    { 64, kGrade2,       50, true,  {{{  3, 1}, { 36, 1}, {  0, 0}}}, 0,          "HDL", kNoResearch,
     {"Handle", "핸들", "ハンドル", "车把"}},
    { 65, kGrade1,       50, true,  {{{ 46, 1}, {  0, 0}, {  0, 0}}}, 0,          "STM", kNoResearch,
     {"Stem", "스템", "ステム", "立管"}},
    { 66, kGrade2,       40, true,  {{{ 24, 1}, { 37, 1}, {  0, 0}}}, 0,          "TUB", kNoResearch,
     {"Tube", "튜브", "チューブ", "内胎"}},
    { 67, kGrade2,      120, true,  {{{ 22, 1}, { 36, 1}, {  0, 0}}}, 0,          "WHL", kNoResearch,
     {"Wheel", "휠", "ホイール", "车轮"}},
    { 68, kGrade1,       50, true,  {{{ 45, 1}, {  0, 0}, {  0, 0}}}, 0,          "SKT", kNoResearch,
     {"Sprocket", "스프로킷", "スプロケット", "链轮"}},
    { 69, kGrade1,       50, true,  {{{ 43, 1}, {  0, 0}, {  0, 0}}}, 0,          "CR",  kNoResearch,
     {"Chainring", "체인링", "チェーンリング", "牙盘"}},
    { 70, kGrade2,       50, true,  {{{ 16, 1}, { 37, 1}, {  0, 0}}}, 0,          "SL",  kNoResearch,
     {"Shift Lever", "변속 레버", "シフトレバー", "变速杆"}},
    { 71, kGrade2,       50, true,  {{{ 21, 1}, { 36, 1}, {  0, 0}}}, 0,          "BP",  kNoResearch,
     {"Brake Pads", "브레이크 패드", "ブレーキパッド", "刹车片"}},
    { 72, kGrade2,       60, true,  {{{  3, 1}, { 43, 1}, {  0, 0}}}, 0,          "BA",  kNoResearch,
     {"Brake arm", "브레이크 암", "ブレーキアーム", "刹车臂"}},
    { 73, kGrade2,      100, true,  {{{ 63, 1}, {  0, 0}, {  0, 0}}}, 0,          "FB",  { 3,      50000,   1800, 1},
     {"Frame-Bicycle", "자전거 프레임", "自転車フレーム", "自行车车架"}},
    { 74, kGrade2,      150, true,  {{{ 64, 1}, { 65, 1}, {  0, 0}}}, 0,          "FRK", { 4,      50000,   1800, 1},
     {"Fork", "포크", "フォーク", "前叉"}},
    { 75, kGrade2,      150, true,  {{{ 66, 1}, { 67, 1}, {  0, 0}}}, 0,          "WS",  { 5,     100000,   3600, 1},
     {"WheelSet", "휠셋", "ホイールセット", "轮组"}},
    { 76, kGrade2,      150, true,  {{{ 68, 1}, { 69, 1}, {  0, 0}}}, 0,          "CHN", { 6,     100000,   3600, 1},
     {"Chain", "체인", "チェーン", "链条"}},
    { 77, kGrade2,      150, true,  {{{ 45, 1}, { 70, 1}, {  0, 0}}}, 0,          "TRM", { 7,     200000,   5400, 1},
     {"Transmission", "변속기", "変速機", "变速器"}},
    { 78, kGrade2,      100, true,  {{{ 36, 1}, { 47, 1}, {  0, 0}}}, 0,          "CRK", { 8,     200000,   5400, 1},
     {"Crank", "크랭크", "クランク", "曲柄"}},
    { 79, kGrade2,      140, true,  {{{ 71, 1}, { 72, 1}, {  0, 0}}}, 0,          "BRK", { 9,     500000,   5400, 1},
     {"Brake", "브레이크", "ブレーキ", "刹车"}},
    { 80, kGrade2,      100, true,  {{{ 36, 1}, { 43, 1}, {  0, 0}}}, 0,          "PED", {10,     500000,   5400, 1},
     {"Pedal", "페달", "ペダル", "踏板"}},
    { 81, kGrade1,       50, true,  {{{ 37, 1}, {  0, 0}, {  0, 0}}}, 0,          "SAD", {11,     750000,   7200, 1},
     {"Saddle", "안장", "サドル", "车座"}},
    { 82, kGrade2,      180, true,  {{{ 16, 1}, { 21, 1}, { 53, 1}}}, 0,          "BAT", { 0,      20000,   1800, 2},
     {"Battery", "배터리", "バッテリー", "电池"}},
    { 83, kGrade2,      200, true,  {{{ 36, 1}, { 54, 1}, { 59, 1}}}, 0,          "DRB", { 1,      20000,   1800, 2},
     {"Drill-Body", "드릴 본체", "ドリル本体", "电钻机身"}},
    { 84, kGrade2,      200, true,  {{{ 45, 1}, { 47, 1}, { 57, 1}}}, 0,          "MO",  kNoResearch,
     {"Motor", "모터", "モーター", "电机"}},
    { 85, kGrade3,     1000, true,  {{{ 73, 1}, { 74, 1}, { 75, 1}}}, 0,          "FS",  {12,     750000,   7200, 1},
     {"Frame system", "프레임 시스템", "フレームシステム", "车架系统"}},
    { 86, kGrade3,      900, true,  {{{ 76, 1}, { 77, 1}, { 78, 1}}}, 0,          "DS",  {13,    1000000,   7200, 1},
     {"Drive system", "구동 시스템", "駆動システム", "传动系统"}},
    { 87, kGrade3,      700, true,  {{{ 79, 1}, { 80, 1}, { 81, 1}}}, 0,          "B/P", {14,    1000000,   7200, 1},
     {"Brake/Pedal", "브레이크/페달", "ブレーキ/ペダル", "刹车/踏板"}},
    { 88, kGrade3,     1500, true,  {{{ 82, 1}, { 83, 1}, { 84, 1}}}, kInDrill,   "DRL", { 2,     100000,   3600, 2},
     {"Drill", "드릴", "ドリル", "电钻"}},
    { 89, kGrade3,    12000, true,  {{{ 85, 1}, { 86, 1}, { 87, 1}}}, kInBicycle, "BIK", {15,    2000000,  10800, 1},
     {"Bicycle", "자전거", "自転車", "自行车"}},
    { 90, kGrade2,      100, true,  {{{ 16, 1}, { 24, 1}, {  0, 0}}}, 0,          "HT",  {19,    2000000,   7200, 1},
     {"Heat transmitter", "열교환기", "熱交換器", "换热器"}},
    { 91, kGrade2,      300, true,  {{{ 15, 1}, { 47, 1}, { 54, 1}}}, 0,          "CMP", {20,    2000000,   7200, 1},
     {"Compressor", "압축기", "コンプレッサー", "压缩机"}},
    { 92, kGrade3,      600, true,  {{{ 48, 1}, { 50, 1}, { 84, 1}}}, 0,          "CND", {21,    2000000,   7200, 1},
     {"Condenser", "응축기", "凝縮器", "冷凝器"}},
    { 93, kGrade1,       80, true,  {{{ 21, 1}, {  0, 0}, {  0, 0}}}, 0,          "EV",  {16,    1000000,   3600, 1},
     {"Expansion Valve", "팽창 밸브", "膨張弁", "膨胀阀"}},
    { 94, kGrade1,       80, true,  {{{ 23, 1}, {  0, 0}, {  0, 0}}}, 0,          "CFN", {17,    1000000,   3600, 1},
     {"Cooling fan", "냉각 팬", "冷却ファン", "冷却风扇"}},
    { 95, kGrade2,      800, true,  {{{ 60, 1}, { 93, 1}, { 94, 1}}}, 0,          "FD",  {22,    5000000,   9000, 1},
     {"Filtration device", "여과 장치", "ろ過装置", "过滤装置"}},
    { 96, kGrade1,       80, true,  {{{ 39, 1}, {  0, 0}, {  0, 0}}}, 0,          "BL1", kNoResearch,
     {"Air blower", "송풍기", "送風機", "鼓风机"}},
    { 97, kGrade3,     1100, true,  {{{ 50, 1}, { 84, 1}, {  0, 0}}}, 0,          "BL2", kNoResearch,
     {"Air blower", "송풍기", "送風機", "鼓风机"}},
    { 98, kGrade2,      300, true,  {{{  5, 1}, { 59, 1}, {  0, 0}}}, 0,          "ELC", {24,    5000000,   9000, 1},
     {"Electric collector", "전기 집진기", "電気集じん機", "静电集尘器"}},
    { 99, kGrade1,       80, true,  {{{ 16, 1}, {  0, 0}, {  0, 0}}}, 0,          "DRP", {18,    1000000,   3600, 1},
     {"Drain pump", "배수 펌프", "排水ポンプ", "排水泵"}},
    {100, kGrade2,      300, true,  {{{ 14, 1}, { 43, 1}, { 51, 1}}}, 0,          "PS",  {25,    5000000,   9000, 1},
     {"Piping system", "배관 시스템", "配管システム", "管道系统"}},
    {101, kGrade2,      450, true,  {{{ 42, 1}, { 61, 1}, {  0, 0}}}, 0,          "SEN", {26,    7000000,  10800, 1},
     {"Sensor", "센서", "センサー", "传感器"}},
    {102, kGrade3,     2500, true,  {{{ 90, 1}, { 91, 1}, { 92, 1}}}, 0,          "ACO", {27,    7000000,  10800, 1},
     {"Aircon-Out Unit", "에어컨 실외기", "エアコン室外機", "空调外机"}},
    {103, kGrade3,     4500, true,  {{{ 95, 1}, { 97, 1}, { 98, 1}}}, 0,          "ACC", {28,   10000000,  14400, 1},
     {"Aircon-Case", "에어컨 케이스", "エアコンケース", "空调外壳"}},
    {104, kGrade3,     2000, true,  {{{ 99, 1}, {100, 1}, {101, 1}}}, 0,          "ACP", {29,   10000000,  14400, 1},
     {"Aircon-Piping system", "에어컨 배관 시스템", "エアコン配管システム", "空调管道系统"}},
    {105, kGrade3,    60000, true,  {{{102, 1}, {103, 1}, {104, 1}}}, kInCooler,  "AC",  {30,   30000000,  28800, 1},
     {"Air conditioner", "에어컨", "エアコン", "空调"}},
    {106, kGrade2,      300, true,  {{{ 30, 1}, { 36, 1}, { 49, 1}}}, 0,          "SPK", {33,   10000000,   7200, 1},
     {"Speaker", "스피커", "スピーカー", "扬声器"}},
    {107, kGrade2,      400, true,  {{{ 50, 1}, { 56, 1}, {  0, 0}}}, 0,          "GPU", {37,   20000000,  10800, 1},
     {"Graphics card", "그래픽 카드", "グラフィックカード", "显卡"}},
    {108, kGrade2,      750, true,  {{{ 50, 1}, { 61, 1}, {  0, 0}}}, 0,          "CPU", {40,   30000000,  14400, 1},
     {"CPU", "CPU", "CPU", "CPU"}},
    {109, kGrade2,      550, true,  {{{ 23, 1}, { 56, 1}, {  0, 0}}}, 0,          "MEM", {38,   20000000,  10800, 1},
     {"Memory", "메모리", "メモリ", "内存"}},
    {110, kGrade2,      450, true,  {{{ 25, 1}, { 56, 1}, {  0, 0}}}, 0,          "CHP", {39,   30000000,  14400, 1},
     {"Chipset", "칩셋", "チップセット", "芯片组"}},
    {111, kGrade3,     5000, true,  {{{108, 1}, {109, 1}, {110, 1}}}, 0,          "MB",  {47,   70000000,  25200, 1},
     {"Motherboard", "메인보드", "マザーボード", "主板"}},
    {112, kGrade3,    15000, true,  {{{106, 1}, {107, 1}, {111, 1}}}, 0,          "CBD", {48,  100000000,  32400, 1},
     {"Computer board", "컴퓨터 보드", "コンピュータボード", "计算机板"}},
    {113, kGrade2,      450, true,  {{{ 43, 1}, {  9, 1}, {  0, 0}}}, 0,          "VL1", {55,   60000000,  14400, 1},
     {"Valve", "밸브", "バルブ", "阀门"}},
    {114, kGrade3,     2100, true,  {{{ 62, 1}, { 82, 1}, {  0, 0}}}, 0,          "PSU", {43,   50000000,  18000, 1},
     {"Power supply", "전원 공급 장치", "電源ユニット", "电源"}},
    {115, kGrade2,      300, true,  {{{  1, 1}, { 47, 1}, {  0, 0}}}, 0,          "DSK", {32,   10000000,   7200, 1},
     {"Disk", "디스크", "ディスク", "磁盘"}},
    {116, kGrade3,     1650, true,  {{{ 84, 1}, {115, 0}, {  0, 0}}}, 0,          "HDD", {44,   50000000,  18000, 1},
     {"HDD", "HDD", "HDD", "硬盘"}},
    {117, kGrade3,    16000, true,  {{{ 36, 1}, {114, 1}, {116, 1}}}, 0,          "CC",  {49,  100000000,  32400, 1},
     {"Computer-Case", "컴퓨터 케이스", "コンピュータケース", "计算机机箱"}},
    {118, kGrade2,      270, true,  {{{ 36, 1}, { 55, 1}, {  0, 0}}}, 0,          "MOU", {35,   10000000,   7200, 1},
     {"Mouse", "마우스", "マウス", "鼠标"}},
    {119, kGrade1,      150, true,  {{{ 37, 1}, {  0, 0}, {  0, 0}}}, 0,          "KC",  {31,   10000000,   7200, 1},
     {"KeyboardCell", "키보드 셀", "キーボードセル", "键盘单元"}},
    {120, kGrade2,     1200, true,  {{{118, 1}, {119, 1}, {  0, 0}}}, 0,          "KB",  {41,   30000000,  14400, 1},
     {"Keyboard", "키보드", "キーボード", "键盘"}},
    {121, kGrade2,      300, true,  {{{ 36, 1}, { 56, 1}, {  0, 0}}}, 0,          "FL",  {36,   20000000,  10800, 1},
     {"Fluorescent lamp", "형광등", "蛍光灯", "荧光灯"}},
    {122, kGrade2,      450, true,  {{{ 21, 1}, { 56, 1}, { 58, 1}}}, 0,          "CTL", {42,   50000000,  18000, 1},
     {"Controller", "컨트롤러", "コントローラー", "控制器"}},
    {123, kGrade3,     2400, true,  {{{121, 1}, {122, 1}, {  0, 0}}}, 0,          "BKL", {45,   70000000,  25200, 1},
     {"Backlight", "백라이트", "バックライト", "背光"}},
    {124, kGrade2,      300, true,  {{{ 39, 1}, { 54, 1}, {  0, 0}}}, 0,          "DC",  {34,   10000000,   7200, 1},
     {"DisplayCell", "디스플레이 셀", "ディスプレイセル", "显示单元"}},
    {125, kGrade3,     1450, true,  {{{ 61, 1}, {124, 1}, {  0, 0}}}, 0,          "PNL", {46,   70000000,  25200, 1},
     {"Panel", "패널", "パネル", "面板"}},
    {126, kGrade3,    12000, true,  {{{120, 1}, {123, 1}, {125, 1}}}, 0,          "MON", {50,  100000000,  32400, 1},
     {"Monitor", "모니터", "モニター", "显示器"}},
    {127, kGrade3,   700000, true,  {{{112, 1}, {117, 1}, {126, 1}}}, kInComputer, "PC",  {51,  200000000,  54000, 1},
     {"Computer", "컴퓨터", "コンピュータ", "计算机"}},
    {128, kGrade2,     2000, true,  {{{ 29, 1}, { 30, 1}, { 31, 1}}}, 0,          "FSC", {60,  100000000,  18000, 1},
     {"FrameSub-Car", "자동차 서브프레임", "自動車サブフレーム", "汽车副车架"}},
    {129, kGrade2,     1000, true,  {{{ 15, 1}, { 64, 1}, {  0, 0}}}, 0,          "STR", {61,  200000000,  25200, 1},
     {"Steering device", "조향 장치", "ステアリング装置", "转向装置"}},
    {130, kGrade2,     1000, true,  {{{ 17, 1}, { 46, 0}, {  0, 0}}}, 0,          "SUS", {62,  200000000,  25200, 1},
     {"Suspension", "서스펜션", "サスペンション", "悬架"}},
    {131, kGrade3,    20000, true,  {{{128, 1}, {129, 1}, {130, 1}}}, 0,          "FC",  {68,  500000000,  54000, 1},
     {"Frame-Car", "자동차 프레임", "自動車フレーム", "汽车车架"}},
    {132, kGrade3,    10000, true,  {{{ 14, 1}, { 42, 1}, { 84, 1}}}, 0,          "ACL", {69,  500000000,  54000, 1},
     {"Air Cleaner", "에어 클리너", "エアクリーナー", "空气滤清器"}},
    {133, kGrade2,      700, true,  {{{ 20, 1}, { 25, 1}, {  0, 0}}}, 0,          "INJ", {59,  100000000,  18000, 1},
     {"Injector", "인젝터", "インジェクター", "喷油器"}},
    {134, kGrade2,     3500, true,  {{{133, 1}, {113, 1}, {  0, 0}}}, 0,          "CYH", {63,  200000000,  25200, 1},
     {"Cylinder-head", "실린더 헤드", "シリンダーヘッド", "气缸盖"}},
    {135, kGrade1,      400, true,  {{{ 15, 1}, {  0, 0}, {  0, 0}}}, 0,          "CSH", {52,   40000000,  10800, 1},
     {"Crankshaft", "크랭크축", "クランクシャフト", "曲轴"}},
    {136, kGrade1,      400, true,  {{{ 31, 1}, {  0, 0}, {  0, 0}}}, 0,          "PST", {53,   40000000,  10800, 1},
     {"Piston", "피스톤", "ピストン", "活塞"}},
    {137, kGrade1,      400, true,  {{{ 16, 1}, {  0, 0}, {  0, 0}}}, 0,          "ROD", {54,   40000000,  10800, 1},
     {"Connecting rod", "커넥팅 로드", "コネクティングロッド", "连杆"}},
    {138, kGrade2,     2350, true,  {{{135, 1}, {136, 1}, {137, 1}}}, 0,          "CYB", {64,  300000000,  32400, 1},
     {"Cylinder-Block", "실린더 블록", "シリンダーブロック", "气缸体"}},
    {139, kGrade3,    15000, true,  {{{134, 1}, {138, 1}, {  0, 0}}}, 0,          "CYL", {70,  700000000,  72000, 1},
     {"Cylinder", "실린더", "シリンダー", "气缸"}},
    {140, kGrade3,    75000, true,  {{{114, 1}, {132, 1}, {139, 1}}}, 0,          "ENG", {75, 1000000000,  86400, 1},
     {"Engine", "엔진", "エンジン", "发动机"}},
    {141, kGrade3,   245000, true,  {{{ 79, 1}, {131, 1}, {140, 1}}}, 0,          "CHS", {76, 2000000000, 104400, 1},
     {"Chassis", "섀시", "シャシー", "底盘"}},
    {142, kGrade2,     3500, true,  {{{ 61, 1}, {124, 1}, {  0, 0}}}, 0,          "INP", {71,  700000000,  72000, 1},
     {"Instrument panel", "계기판", "計器盤", "仪表盘"}},
    {143, kGrade2,      820, true,  {{{ 45, 1}, { 47, 1}, {  0, 0}}}, 0,          "THB", {65,  300000000,  32400, 1},
     {"Tire Hub", "타이어 허브", "タイヤハブ", "轮毂"}},
    {144, kGrade2,      700, true,  {{{ 15, 1}, { 31, 1}, {  0, 0}}}, 0,          "TSP", {56,   60000000,  14400, 1},
     {"Tire-spoke", "타이어 스포크", "タイヤスポーク", "轮辐"}},
    {145, kGrade2,     4500, true,  {{{ 37, 1}, {143, 1}, {144, 1}}}, 0,          "TIR", {72,  700000000,  72000, 1},
     {"Tire", "타이어", "タイヤ", "轮胎"}},
    {146, kGrade3,    41000, true,  {{{ 77, 1}, {142, 1}, {145, 1}}}, 0,          "PT",  {77, 2000000000, 104400, 1},
     {"PowerTrain", "파워트레인", "パワートレイン", "动力总成"}},
    {147, kGrade2,      720, true,  {{{ 37, 1}, { 55, 1}, {  0, 0}}}, 0,          "LMP", {57,   60000000,  14400, 1},
     {"Lamp", "램프", "ランプ", "车灯"}},
    {148, kGrade2,     2100, true,  {{{ 36, 1}, { 49, 1}, { 61, 1}}}, 0,          "JB",  {73, 1000000000,  86400, 1},
     {"Junction Box", "정션 박스", "ジャンクションボックス", "接线盒"}},
    {149, kGrade2,     1100, true,  {{{  3, 1}, { 36, 1}, { 54, 1}}}, 0,          "SEA", {66,  300000000,  32400, 1},
     {"Seat", "시트", "シート", "座椅"}},
    {150, kGrade1,      400, true,  {{{ 39, 1}, {  0, 0}, {  0, 0}}}, 0,          "WIN", {58,  100000000,  18000, 1},
     {"Window", "창문", "ウィンドウ", "车窗"}},
    {151, kGrade2,     1800, true,  {{{ 31, 1}, { 43, 1}, {150, 1}}}, 0,          "DOR", {67,  500000000,  54000, 1},
     {"Door", "도어", "ドア", "车门"}},
    {152, kGrade2,     7000, true,  {{{149, 1}, {151, 1}, {  0, 0}}}, 0,          "D/S", {74, 1000000000,  86400, 1},
     {"Door/Seat", "도어/시트", "ドア/シート", "车门/座椅"}},
    {153, kGrade3,    40000, true,  {{{147, 1}, {148, 1}, {152, 1}}}, 0,          "BDY", {78, 2000000000, 104400, 1},
     {"Car-Body", "차체", "車体", "车身"}},
    {154, kGrade3,  2500000, true,  {{{141, 1}, {146, 1}, {153, 1}}}, kInCar,     "CAR", {79, 5000000000, 122400, 1},
     {"Car", "자동차", "自動車", "汽车"}},
    {155, kGrade2,      520, false, {{{ 43, 1}, {  9, 1}, {  0, 0}}}, 0,          "VL2", kNoResearch,
     {"Valve", "밸브", "バルブ", "阀门"}},
};
// clang-format on

inline constexpr int kItemCount = static_cast<int>(std::size(kItems));

// The item's row, or null for a number outside the catalog.
constexpr const ItemDef* Item(int number) {
  // Both bounds are tested before the cast, since a negative number turned into std::size_t would
  // become a huge index. With 156 rows, 155 gives the last row and 156 gives null. 0 gives the "No
  // Item" row, so a non-null result does not yet mean a real item. The row's position stands for
  // its number, and the pointer stays valid for the whole run because it points into the constant
  // table.
  return number >= 0 && number < kItemCount ? &kItems[static_cast<std::size_t>(number)] : nullptr;
}

// Its name in a language (0 English, 1 Korean, 2 Japanese, 3 Chinese; another reads as
// English); "" outside the catalog.
constexpr std::string_view ItemName(int number, int language) {
  // Going through Item() keeps the range check in one place, so a number read from elsewhere can
  // be passed in as it is.
  const ItemDef* d = Item(number);
  // The empty view made here has a null data() pointer, unlike the view of a "" literal. Build a
  // std::string from the view, or check empty(), before handing it to something that wants a C
  // string.
  if (!d) return {};
  // The language is brought into range before it becomes an index: 2 picks the Japanese name,
  // while -1 and 7 both pick entry 0. The 4 must match the size of ItemDef::names, so a fifth
  // language needs both changed, or its code would read as English.
  return d->names[static_cast<std::size_t>(language >= 0 && language < 4 ? language : 0)];
}

// The names of every item in one language, by item number.
constexpr std::array<std::string_view, kItemCount> ItemNames(int language) {
  // Returned by value, but it holds only views, so no text is copied and the result may outlive
  // the call.
  std::array<std::string_view, kItemCount> out{};
  // Row 0 is kept in, so that the index is the item number without an offset: for language 0,
  // out[14] is "C-Pipe". An unknown language needs no check here, as ItemName() falls back to
  // English for each entry.
  for (int i = 0; i < kItemCount; ++i) out[static_cast<std::size_t>(i)] = ItemName(i, language);
  return out;
}

// One entry of the research list.
struct ResearchEntry {
  // Not the entry's position in the list. No item has number 23, so the two agree only up to 22:
  // research 24 (item 98) sits at index 23, and research 79 at index 78. To find an entry by
  // number, search for it and do not index with it.
  int rndidx;  // its research number
  // The way back to the catalog: Item(item) gives the row with the names, the recipe and the
  // label, which are not copied into the entry.
  int item;
  // Has to stay 64-bit along the whole path from the row, as the last entry costs 5000000000 and
  // an int32 ends at 2147483647. The same goes for any variable it is copied into or compared
  // through.
  std::int64_t price;
  float time;  // seconds
  int firstState;
};

// Counted at compile time because the array type of kResearchList needs its size as a constant.
// The result is 79, the same value as kHighestResearch, but only because the numbers start at 0
// and one of them is unused. The two are not interchangeable: this one bounds a loop over the
// list, the other is a research number.
inline constexpr int kResearchCount = [] {
  int n = 0;
  // The comparison gives a bool, which adds 1 for a row with research and 0 for one without. The
  // test must stay the same as the one that fills kResearchList.
  for (const ItemDef& d : kItems) n += d.research.order >= 0;
  return n;
}();

// The research list in its order.
inline constexpr std::array<ResearchEntry, kResearchCount> kResearchList = [] {
  // The array has exactly kResearchCount places, and the loop below must fill them all. If it
  // wrote fewer, the leftover zeroed entries would sort to the front as research 0; if it wrote
  // more, the write past the end would fail to compile, as this runs in a constant expression.
  std::array<ResearchEntry, kResearchCount> out{};
  std::size_t n = 0;
  // The rows come in item order, not research order: the first one taken is item 73 with research
  // 3, while research 0 belongs to item 82. That is why the sort has to follow.
  for (const ItemDef& d : kItems)
    if (d.research.order >= 0)
      out[n++] = {d.research.order, d.number, d.research.price, d.research.seconds, d.research.firstState};
  // After this, the smallest number is first and the highest last, which kHighestResearch relies
  // on when it takes back(), and equal numbers would be neighbours, which
  // ResearchOrdersAreUnique() relies on. std::sort is usable in a constant expression only from
  // C++20 on, so the header needs at least that standard. It does not keep the order of equal
  // elements, so only unique numbers make the result fully determined.
  std::sort(out.begin(), out.end(), [](const ResearchEntry& a, const ResearchEntry& b) { return a.rndidx < b.rndidx; });
  return out;
}();

// The highest research number: the marker the saved list is compared with.
inline constexpr int kHighestResearch = kResearchList.empty() ? -1 : kResearchList.back().rndidx;

// Mistakes in the rows that would otherwise show only at run time.
constexpr bool RowsAreNumbered() {
  // Compares position with number for every row, row 0 included. A row put in the middle without
  // renumbering those after it is caught at the first one that is off.
  for (int i = 0; i < kItemCount; ++i)
    if (kItems[static_cast<std::size_t>(i)].number != i) return false;
  return true;
}
// Item() finds a row by position alone and never looks at its number, so without this a misplaced
// row would give another item's price, recipe and names with no error. New items therefore go at
// the end, with the next free number.
static_assert(RowsAreNumbered(), "kItems must list item n in row n");

// Looks at all three slots of each recipe. An unused slot passes because its 0 is the number of
// the "No Item" row. The check covers the range only: a wrong number that is still inside the
// catalog compiles.
constexpr bool RecipesNameItems() {
  for (const ItemDef& d : kItems)
    for (const Ingredient& g : d.recipe)
      if (g.item < 0 || g.item >= kItemCount) return false;
  return true;
}
// With this in place, Item() on an ingredient's number never returns null, so code that walks the
// recipes of kItems can use the result directly.
static_assert(RecipesNameItems(), "a recipe names an item outside the catalog");

// Reads the finished kResearchList and not the rows, because there one pass over neighbours is
// enough. Gaps are accepted: 22 followed by 24 passes, while 22 followed by 22 does not.
constexpr bool ResearchOrdersAreUnique() {
  // Starts at 1 so that i - 1 is always a valid index, and does not run at all for a list of none
  // or one. Comparing only neighbours is correct because the list is sorted; on an unsorted one,
  // two equal numbers could stand apart and be missed.
  for (std::size_t i = 1; i < kResearchList.size(); ++i)
    if (kResearchList[i].rndidx == kResearchList[i - 1].rndidx) return false;
  return true;
}
// Two items with one number would leave their order in the list up to the sort, and a search by
// rndidx would find just one of them. A new research takes a number no other row has; one above 79
// also moves kHighestResearch, and with it the marker that the saved list is compared with.
static_assert(ResearchOrdersAreUnique(), "two items share a research number");

}  // namespace mk::defs
