/*
 * Looks up a text by its enum number and a language column in a table fixed at compile time. The
 * two-argument lookup checks both indices and hands out a view; the one-argument one passes it the
 * language being shown and returns a string of its own.
 */
#include "game/state/FeatureTexts.h"

#include <array>

#include "game/state/ClsStart.h"

namespace mk::lang {

namespace {

using Row = std::array<std::string_view, kLanguages>;

// Rows are found by position, so they must stand in the order of Extra. An extra row does not
// compile, but a missing one does: the array then fills up with empty texts at the end.
constexpr std::array<Row, kExtraCount> kTexts = {{
    {"Direction", "방향", "向き", "方向"},
    {"Research complete", "연구 완료", "研究が完了しました", "研究完成"},
    {"A new factory can be built", "새 공장을 지을 수 있습니다", "新しい工場を建てられます", "可以建造新工厂了"},
    {"Construction complete", "공장 건설 완료", "工場が完成しました", "工厂建成"},
    {"Stats", "통계", "統計", "统计"},
    {"Income per minute, last hour", "최근 1시간 분당 수익", "直近1時間の毎分の収益", "最近1小时每分钟收入"},
    {"Income per minute, last 24 hours", "최근 24시간 분당 수익", "直近24時間の毎分の収益", "最近24小时每分钟收入"},
    {"What each factory earns a minute now", "공장별 지금의 분당 수익", "工場ごとの今の毎分の収益", "各工厂目前每分钟的收入"},
    {"Products sold in the last hour", "최근 1시간 동안 판매한 제품", "直近1時間に売れた製品", "最近1小时售出的产品"},
    {"No history yet: the first point appears after a minute of play.",
     "아직 기록이 없습니다. 1분만 플레이하면 첫 기록이 남습니다.",
     "まだ記録がありません。1分遊ぶと最初の記録が付きます。",
     "还没有记录：玩满1分钟后就会出现第一个数据点。"},
    {"Nothing sold in the last hour yet.", "최근 1시간 동안 판매한 제품이 없습니다.",
     "直近1時間に売れた製品はまだありません。", "最近1小时内还没有售出产品。"},
    {"minutes ago", "분 전", "分前", "分钟前"},
    {"hours ago", "시간 전", "時間前", "小时前"},
    {"Keyboard", "키보드", "キーボード", "键盘"},
    {"B  build     R  rotate     Delete  delete\n"
     "F  factories     E  research     I  information\n"
     "+ / -  zoom     arrow keys  move the floor\n"
     "Esc  back     F12  screenshot (into the data folder)",
     "B  건설     R  회전     Delete  삭제\n"
     "F  공장     E  연구     I  정보\n"
     "+ / -  확대·축소     방향키  화면 이동\n"
     "Esc  뒤로     F12  스크린샷(데이터 폴더에 저장)",
     "B  建設     R  回転     Delete  撤去\n"
     "F  工場     E  研究     I  情報\n"
     "+ / -  ズーム     矢印キー  画面の移動\n"
     "Esc  戻る     F12  スクリーンショット(データフォルダへ)",
     "B  建造     R  旋转     Delete  拆除\n"
     "F  工厂     E  研究     I  信息\n"
     "+ / -  缩放     方向键  移动画面\n"
     "Esc  返回     F12  截图(保存到数据文件夹)"},
}};

}  // namespace

std::string_view ExtraText(Extra id, int language) {
  const int i = int(id);
  // Count itself is refused here, since it is one past the last row.
  if (i < 0 || i >= kExtraCount) return {};
  if (language < 0 || language >= kLanguages) language = 0;
  // The view points into string literals, so it stays valid for the whole run.
  return kTexts[size_t(i)][size_t(language)];
}

std::string ExtraText(Extra id) { return std::string(ExtraText(id, ClsStart::languageShown)); }

}  // namespace mk::lang
