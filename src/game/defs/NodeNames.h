#pragma once
// Names of screen and floor objects that one part of the game builds and another finds by
// name. Both sides use these constants, so a renamed object cannot be lost. The panels that
// pan02Setposition moves are named in PanelDefs.h. Scripts tap objects by these names too.

#include <array>

namespace mk::defs::node {

// A tall sheet's scrolled content is "<sheet>Content".
inline constexpr char kContentSuffix[] = "Content";
// A sheet's title bar is "<sheet>.header".
inline constexpr char kHeaderSuffix[] = ".header";
// A button's caption is "<button>.caption" (as style::Button names it).
inline constexpr char kCaptionSuffix[] = ".caption";

// The start screen and the frame under the top bar.
inline constexpr char kStartPanel[] = "panStart";
inline constexpr char kStartButton[] = "ClsBtnClick.PanStartClick";
inline constexpr char kTopBar[] = "pan0201Top";
inline constexpr char kBoostRow[] = "pan0201Boost";
inline constexpr char kBoostOpenMoney[] = "ClsBtnClick.BtnAdClick";
inline constexpr char kBoostOpenDouble[] = "ClsBtnClick.BtnAdDoubleClick";
inline constexpr char kBoostOpenSpeed[] = "ClsBtnClick.BtnAdSpeedDoubleClick";
inline constexpr char kMainCamera[] = "Main Camera";
inline constexpr char kMessageBar[] = "ComMsgBar";
inline constexpr char kMessageText[] = "TxtComMsg";  // the message bar's text

// The build list, the row it copies for each kind, and the item lists' button template.
inline constexpr char kBuildList[] = "m_BaseCellList";
inline constexpr char kBuildRowTemplate[] = "m_BaseCell";
inline constexpr char kItemButtonTemplate[] = "m_BaseItem";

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

// The bottom menu's buttons; the keyboard presses them too.
inline constexpr char kMenuBuild[] = "ClsBtnClick.PopupBaseCellList";
inline constexpr char kMenuTurn[] = "ClsBtnClick.Popuppan02040002Click";
inline constexpr char kMenuDelete[] = "ClsBtnClick.Popuppan02040003Click";
inline constexpr char kMenuFactories[] = "ClsBtnClick.Popuppan02040001Click";
inline constexpr char kMenuResearch[] = "ClsBtnClick.Popuppan02040004Click";
inline constexpr char kMenuHelp[] = "ClsBtnClick.Btn02040006Click";

// The bars at the bottom.
inline constexpr char kBuildBarCellButton[] = "ClsBtnClick.PopupBaseCellList.bar";
inline constexpr char kBuildDirectionArrow[] = "BuildDirection.badge.arrow";
inline constexpr char kRefundPrice[] = "Text02040003Price";
inline constexpr char kBuildBarPicture[] = "imgPopup01Btn1";  // the kind chosen to build
inline constexpr char kBuildBarName[] = "txtPopup01Btn1";
inline constexpr char kBuildBarPrice[] = "Text020401Price";
inline constexpr char kInputBarPicture1[] = "imgPopup02Btn1";
inline constexpr char kInputBarName1[] = "txtPopup02Btn1";
inline constexpr char kInputBarPicture3[] = "imgPopup02Btn3";
inline constexpr char kInputBarName3[] = "txtPopup02Btn3";
// The assembler bar's product; its ingredients are "<prefix><n>", n = 1..3.
inline constexpr char kProductPicture[] = "imgPopup03Btn";
inline constexpr char kProductName[] = "txtPopup03Btn";
inline constexpr char kProductNumber[] = "txtPopup03ItemNo";
inline constexpr char kProductIngredientPicturePrefix[] = "imgPopup03Btn";
inline constexpr char kProductIngredientNamePrefix[] = "txtPopup03Btn";
inline constexpr char kProductIngredientNumberPrefix[] = "txtPopup03No";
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

// The three common popups (a message with OK and an optional cancel, a message with a boost
// offer, the restart question), over every panel.
inline constexpr char kCommonPopup1[] = "imgPopupCom01";
inline constexpr char kCommonPopup2[] = "imgPopupCom02";
inline constexpr char kCommonPopup3[] = "imgPopupCom03";
inline constexpr std::array<const char*, 3> kCommonPopups{kCommonPopup1, kCommonPopup2, kCommonPopup3};
inline constexpr char kCommonPopup1Cancel[] = "imgPopupCom01Cancel";

// The boost card's page descriptions, one a page.
inline constexpr char kMoneyPageDesc[] = "AdBoosterdesc";
inline constexpr char kDoublePageDesc[] = "DoubeAddesc";
inline constexpr char kSpeedPageDesc[] = "DoubeSpeedAddesc";

// The notice card.
inline constexpr char kNoticePicture[] = "Feedback.notice.picture";
inline constexpr char kNoticeTitle[] = "Feedback.notice.title";
inline constexpr char kNoticeName[] = "Feedback.notice.name";

// The information panel's tabs: one layer each; the fourth shows the help book, which the help
// sheet borrows while it is open. A scrolling layer's view is "<layer>View", its content
// "<layer>" + kContentSuffix.
inline constexpr char kViewSuffix[] = "View";
inline constexpr char kInfoFactoryLayer[] = "Pan0202InfoSub1";
inline constexpr char kInfoFactoryIcon[] = "Pan0202InfoSub1Icon";  // the factory's final product
inline constexpr char kInfoBlueprintLayer[] = "Pan0202InfoSub2";
inline constexpr char kInfoBlueprintView[] = "Pan0202InfoSub2View";
inline constexpr char kBlueprintRect[] = "Img202InfoSub2Rect";  // what the blueprint view scrolls
inline constexpr char kInfoLayoutLayer[] = "Pan0202InfoSub3";
inline constexpr char kInfoBookSlot[] = "Pan0202InfoSub4Slot";
inline constexpr char kInfoStatsLayer[] = "Pan0202InfoSub5";
// The tab buttons, tab 1 to 5 (Factory, Blueprint, Layout, the help book, Stats); a tab's
// caption is "<tab>" + kCaptionSuffix.
inline constexpr std::array<const char*, 5> kInfoTabs{
    "ClsInfoClick.Btn0202Info01Click", "ClsInfoClick.Btn0202Info02Click", "ClsInfoClick.Btn0202Info03Click",
    "ClsInfoClick.Btn0202Info04Click", "ClsInfoClick.Btn0202Info05Click"};
// The Blueprint tab's factory buttons and the blueprint each shows, factory 0 to 4.
inline constexpr std::array<const char*, 5> kBlueprintButtons{
    "ClsInfoClick.Btn0202InfoSub201Click", "ClsInfoClick.Btn0202InfoSub202Click",
    "ClsInfoClick.Btn0202InfoSub203Click", "ClsInfoClick.Btn0202InfoSub204Click",
    "ClsInfoClick.Btn0202InfoSub205Click"};
inline constexpr std::array<const char*, 5> kBlueprintPages{"BluePrint1", "BluePrint2", "BluePrint3", "BluePrint4",
                                                            "BluePrint5"};

// The help book: its page buttons, a view over the strip of pages side by side, and the page
// "<kHelpPagePrefix><n>", n = 1..4.
inline constexpr char kHelpBook[] = "Pan0202InfoSub4";
inline constexpr char kHelpBookView[] = "Pan0202InfoSub4View";
inline constexpr char kHelpBookPages[] = "Pan0202InfoSub4Content";
inline constexpr char kHelpPagePrefix[] = "Pan0202InfoSub4Page";
inline constexpr char kHelpSheetSlot[] = "Pan02040006HelpSlot";  // where the book hangs on the help sheet
// The card of the keyboard keys on page 1, written in the chosen language.
inline constexpr char kHelpKeysTitle[] = "TxtHtP01KeysTitle";
inline constexpr char kHelpKeysText[] = "TxtHtP01Keys";
// The page buttons, pages 1 to 4; a button's number is "<button>" + kCaptionSuffix.
inline constexpr std::array<const char*, 4> kHelpPageButtons{
    "ClsInfoHelp.Pan0202InfoSub4Btn1Click", "ClsInfoHelp.Pan0202InfoSub4Btn2Click",
    "ClsInfoHelp.Pan0202InfoSub4Btn3Click", "ClsInfoHelp.Pan0202InfoSub4Btn4Click"};

// The information panel's Stats tab.
inline constexpr char kStatsView[] = "Pan0202InfoSub5View";
inline constexpr char kStatsContent[] = "Pan0202InfoSub5Content";
inline constexpr char kStatsCharts[] = "Stats.charts";

}  // namespace mk::defs::node
