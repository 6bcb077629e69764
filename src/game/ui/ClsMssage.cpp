/*
 * Writes texts into widgets found by name and scrolls one message at a time through the message
 * bar. WriteLang copies entries of ClsData::G_Lang_S into the widgets of a constant table; the
 * small setters go through the same two helpers. ReveiveMsg stores the text in msg and starts
 * FlowMessageText, which shifts the text node a little and waits, over and over.
 * ClsData::G_MsgFlag ties the two together: 3 lets a message in, 2 means that one is moving, and
 * ReveiveMsg drops the new one at any value but 3.
 */
#include "game/ui/ClsMssage.h"

#include <string_view>

#include "game/defs/NodeNames.h"
#include "game/defs/TextIds.h"
#include "game/state/ClsData.h"
#include "game/ui/InfoPanel.h"

namespace mk {

namespace {

struct LangWidget {
  const char* name;
  int entry;
};

// The fixed texts and the entry each one shows. Rows of numbered widgets take consecutive entries.
constexpr LangWidget kLangWidgets[] = {
    {"DoubeAddesc", text::kAdDoublesIncomeFor3Hours},
    {"DoubeSpeedAddesc", text::kAdDoublesSpeedFor3Hours},
    {"FMessage", text::kBoostShortensResearch},
    {"Text02040002", text::kTapCellToTurn},
    {"Text02040003", text::kTapCellToDelete},
    {"Text020401Desc", text::kSelectEmptyCell},
    {"Text020401Title", text::kPurchaseCost},
    {"TxtHtP01Title", text::kGuideAssembly},
    {"TxtHtP0101", text::kGuideIncomePerMinute},
    {"TxtHtP0102", text::kGuideHelpButton},
    {"TxtHtP0103", text::kGuideDoubleBoost},
    {"TxtHtP0104", text::kGuideAdMoney},
    {"TxtHtP0105", text::kGuideFloor},
    {"TxtHtP0106", text::kGuideBuildButton},
    {"TxtHtP0107", text::kGuideTurnButton},
    {"TxtHtP0108", text::kGuideDeleteButton},
    {"TxtHtP0109", text::kGuideSettingsButton},
    {"TxtHtP0110", text::kGuideResearchButton},
    {"TxtHtP0111", text::kGuideFactoryButton},
    {"TxtHtP02Title", text::kBuildStepsTitle},
    {"TxtHtP0201", text::kBuildStepCreate},
    {"TxtHtP0202", text::kBuildStepPickCell},
    {"TxtHtP0203", text::kBuildStepCellShown},
    {"TxtHtP0204", text::kBuildStepPickPlace},
    {"TxtHtP0205", text::kBuildStepOk},
    {"TxtHtP0206", text::kBuildStepDone},
    {"TxtHtP03Title", text::kProduceStepsTitle},
    {"TxtHtP0301", text::kProduceStepPickMaterial},
    {"TxtHtP0302", text::kProduceStepTurn},
    {"TxtHtP0303", text::kProduceStepBranch},
    {"TxtHtP0304", text::kProduceStepPickProduct},
    {"TxtHtP0305", text::kProduceStepSell},
    {"TxtHtP04Title", text::kProductStepsTitle},
    {"TxtHtP0401", text::kProductStepPickCell},
    {"TxtHtP0402", text::kProductStepTapPicture},
    {"TxtHtP0403", text::kProductStepPickProduct},
    {"TxtHtP0404", text::kProductStepShown},
    {"TxtHtP0405", text::kProductStepOk},
    {"TxtUP01Title", text::kUpgradeIdleTitle},
    {"TxtUP01Desc", text::kUpgradeIdleDesc},
    {"TxtUP02Title", text::kUpgradeSalesTitle},
    {"TxtUP02Desc", text::kUpgradeSalesDesc},
    {"TxtF01Msg", text::kNotYetAvailable},
    {"TxtF02Msg", text::kNotYetAvailable},
    {"TxtF03Msg", text::kNotYetAvailable},
    {"TxtF04Msg", text::kNotYetAvailable},
    {"TxtF05Msg", text::kNotYetAvailable},
};

// A missing node or a node without a Text is passed over, so callers need not check the result of
// a lookup.
void SetTextOf(Node* n, const std::string& s) {
  if (!n) return;
  if (Text* t = n->Get<Text>()) t->text = s;
}

void SetTextByName(const char* name, const std::string& s) { SetTextOf(Engine::scene().Find(name), s); }

}  // namespace

// The step count also sets the distance, since each step moves 8 units: a character gets 40 units
// at 5 steps, 72 at 9 and 104 at 13.
int ClsMssage::StepsPerChar(int langSelect) {
  if (langSelect == 0) return 5;
  if (langSelect == 3) return 13;
  return 9;
}

// Continuation bytes have the form 10xxxxxx, which the mask 0xC0 reduces to 0x80. A three-byte
// character counts once, and an empty text gives 0.
int ClsMssage::CharCount(const std::string& text) {
  int n = 0;
  // Every byte that does not continue a sequence starts a character.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

void ClsMssage::Start() {
  SetTextOf(TxtComMsg(), "");
}

// A found node is kept until it is destroyed and is then looked up again. The result can be null.
Node* ClsMssage::TxtComMsg() {
  if (!txtComMsg_ || txtComMsg_->destroyed()) txtComMsg_ = Engine::scene().Find(defs::node::kMessageText);
  return txtComMsg_;
}

void ClsMssage::WriteLang() {
  const auto& lang = ClsData::G_Lang_S;
  for (const LangWidget& w : kLangWidgets) {
    // An entry outside the loaded list leaves the widget with the text it had.
    if (w.entry < 0 || size_t(w.entry) >= lang.size()) continue;
    SetTextByName(w.name, lang[size_t(w.entry)]);
  }
  // The help panels' own captions (tabs, labels, factory buttons) come with the same call.
  WriteHelpPanelTexts(Engine::scene());
}

void ClsMssage::ReveiveMsg(int /*kind*/, const std::string& strmsg) {
  if (ClsData::G_MsgFlag != 3) return;
  // The routine reads msg instead of taking a parameter, so it is set before the start.
  msg = strmsg;
  Engine::scheduler().Start(FlowMessageText(), node);
}

Routine ClsMssage::FlowMessageText() {
  Node* text = TxtComMsg();
  if (text) text->position = v0text;
  // Ten characters at 9 steps give 90, and the loop runs once more than that: 91 moves take x from
  // 1050 to 322 in about 4.55 seconds. An empty text still gets one move.
  const int steps = CharCount(msg) * StepsPerChar(ClsData::G_LangSelect);
  SetTextOf(text, msg);
  ClsData::G_MsgFlag = 2;
  ShowMessageBar(Engine::scene(), true);
  for (int idx = 0; idx <= steps; ++idx) {
    if (text) text->position += vtext;
    co_await Wait(kStepSeconds);
  }
  ClsData::G_MsgFlag = 3;
  SetTextOf(text, "");
  ShowMessageBar(Engine::scene(), false);
}

void ClsMssage::Text020401PriceSet(const std::string& text) { SetTextByName("Text020401Price", text); }
void ClsMssage::Text02040003PriceSet(const std::string& text) { SetTextByName(defs::node::kRefundPrice, text); }
void ClsMssage::WriteAdBoosterdesc(const std::string& text) { SetTextByName("AdBoosterdesc", text); }
void ClsMssage::WriteDoubeAddesc(const std::string& text) { SetTextByName("DoubeAddesc", text); }
// Changes the bar's text only; its place, its visibility and G_MsgFlag stay as they are.
void ClsMssage::TxtComMsgShow(const std::string& text) { SetTextOf(TxtComMsg(), text); }

}  // namespace mk
