#pragma once
// Names of screen and floor objects that one part of the game builds and another finds by
// name. Both sides use these constants, so a renamed object cannot be lost. The panels that
// pan02Setposition moves are named in PanelDefs.h. Scripts tap objects by these names too.

#include <array>

namespace mk::defs::node {

// A tall sheet's scrolled content is "<sheet>Content".
inline constexpr char kContentSuffix[] = "Content";

// The start screen and the frame under the top bar.
inline constexpr char kStartPanel[] = "panStart";
inline constexpr char kStartButton[] = "ClsBtnClick.PanStartClick";
inline constexpr char kTopBar[] = "pan0201Top";
inline constexpr char kBoostRow[] = "pan0201Boost";
inline constexpr char kBoostOpenMoney[] = "ClsBtnClick.BtnAdClick";
inline constexpr char kBoostOpenDouble[] = "ClsBtnClick.BtnAdDoubleClick";
inline constexpr char kBoostOpenSpeed[] = "ClsBtnClick.BtnAdSpeedDoubleClick";
inline constexpr char kMainCamera[] = "Main Camera";
inline constexpr char kMessageText[] = "TxtComMsg";  // the message bar's text

// A row of the build list.
inline constexpr char kBuildRowPicture[] = "BaseCellImage";
inline constexpr char kBuildRowName[] = "BaseCellName";
inline constexpr char kBuildRowDesc[] = "BaseCellDesc";
inline constexpr char kBuildRowPrice[] = "BaseCellPrice";

// A button of the item lists.
inline constexpr char kItemRowPicture[] = "itemImage";
inline constexpr char kItemRowName[] = "itemNameText";
inline constexpr char kItemRowNumber[] = "itemIdxText";
inline constexpr char kItemRowLock[] = "LockObject";

// The bars at the bottom.
inline constexpr char kBuildBarCellButton[] = "ClsBtnClick.PopupBaseCellList.bar";
inline constexpr char kBuildDirectionArrow[] = "BuildDirection.badge.arrow";
inline constexpr char kRefundPrice[] = "Text02040003Price";
inline constexpr char kInputBarPicture1[] = "imgPopup02Btn1";
inline constexpr char kInputBarName1[] = "txtPopup02Btn1";
inline constexpr char kInputBarPicture3[] = "imgPopup02Btn3";
inline constexpr char kInputBarName3[] = "txtPopup02Btn3";
// The assembler bar's ingredients: "<prefix><n>", n = 1..3.
inline constexpr char kProductNeedPrefix[] = "txtPopup03NeedBtn";
inline constexpr char kProductStorePrefix[] = "txtPopup03QtyBtn";
// The product card's ingredient rows: "<prefix><n>", n = 1..3.
inline constexpr char kProductCardIngredientPrefix[] = "panPopup03.ing";

// The research list.
inline constexpr char kResearchRowTemplate[] = "m_BaseRND";
inline constexpr char kResearchList[] = "m_BaseRNDList";

// The factory sheet's buttons: "<prefix><factory>".
inline constexpr char kFactoryButtonName[] = "FactoryBtnName";
inline constexpr char kFactoryButtonFrame[] = "FactoryBtnOpen";

// A floor cell's children: the turn marker and its three item icons.
inline constexpr char kCellTurnMarker[] = "imgsub2";
inline constexpr std::array<const char*, 3> kCellIcons{"itemImage01", "itemImage02", "itemImage03"};

// The notice card.
inline constexpr char kNoticePicture[] = "Feedback.notice.picture";
inline constexpr char kNoticeTitle[] = "Feedback.notice.title";
inline constexpr char kNoticeName[] = "Feedback.notice.name";

// The information panel's Stats tab.
inline constexpr char kStatsView[] = "Pan0202InfoSub5View";
inline constexpr char kStatsContent[] = "Pan0202InfoSub5Content";
inline constexpr char kStatsCharts[] = "Stats.charts";

}  // namespace mk::defs::node
