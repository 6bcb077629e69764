#include "game/ui/ClsMssage.h"

#include <string_view>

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
    {"DoubeAddesc", 10},      {"DoubeSpeedAddesc", 75}, {"FMessage", 1},
    {"Text02040002", 2},      {"Text02040003", 3},      {"Text020401Desc", 28},
    {"Text020401Title", 29},  {"TxtHtP01Title", 30},    {"TxtHtP0101", 31},
    {"TxtHtP0102", 32},       {"TxtHtP0103", 33},       {"TxtHtP0104", 34},
    {"TxtHtP0105", 35},       {"TxtHtP0106", 36},       {"TxtHtP0107", 37},
    {"TxtHtP0108", 38},       {"TxtHtP0109", 39},       {"TxtHtP0110", 40},
    {"TxtHtP0111", 41},       {"TxtHtP02Title", 42},    {"TxtHtP0201", 43},
    {"TxtHtP0202", 44},       {"TxtHtP0203", 45},       {"TxtHtP0204", 46},
    {"TxtHtP0205", 47},       {"TxtHtP0206", 48},       {"TxtHtP03Title", 49},
    {"TxtHtP0301", 50},       {"TxtHtP0302", 51},       {"TxtHtP0303", 52},
    {"TxtHtP0304", 53},       {"TxtHtP0305", 54},       {"TxtHtP04Title", 69},
    {"TxtHtP0401", 70},       {"TxtHtP0402", 71},       {"TxtHtP0403", 72},
    {"TxtHtP0404", 73},       {"TxtHtP0405", 74},       {"TxtUP01Title", 82},
    {"TxtUP01Desc", 84},      {"TxtUP02Title", 83},     {"TxtUP02Desc", 85},
    {"TxtF01Msg", 87},        {"TxtF02Msg", 87},        {"TxtF03Msg", 87},
    {"TxtF04Msg", 87},        {"TxtF05Msg", 87},
};

void SetTextOf(Node* n, const std::string& s) {
  if (!n) return;
  if (Text* t = n->Get<Text>()) t->text = s;
}

void SetTextByName(const char* name, const std::string& s) { SetTextOf(Engine::scene().Find(name), s); }

}  // namespace

int ClsMssage::StepsPerChar(int langSelect) {
  if (langSelect == 0) return 5;
  if (langSelect == 3) return 13;
  return 9;
}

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

Node* ClsMssage::TxtComMsg() {
  if (!txtComMsg_ || txtComMsg_->destroyed()) txtComMsg_ = Engine::scene().Find("TxtComMsg");
  return txtComMsg_;
}

void ClsMssage::WriteLang() {
  const auto& lang = ClsData::G_Lang_S;
  for (const LangWidget& w : kLangWidgets) {
    if (w.entry < 0 || size_t(w.entry) >= lang.size()) continue;
    SetTextByName(w.name, lang[size_t(w.entry)]);
  }
  // The help panels' own captions (tabs, labels, factory buttons) come with the same call.
  WriteHelpPanelTexts(Engine::scene());
}

void ClsMssage::ReveiveMsg(int /*kind*/, const std::string& strmsg) {
  if (ClsData::G_MsgFlag != 3) return;
  msg = strmsg;
  Engine::scheduler().Start(FlowMessageText(), node);
}

Routine ClsMssage::FlowMessageText() {
  Node* text = TxtComMsg();
  if (text) text->position = v0text;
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
void ClsMssage::Text02040003PriceSet(const std::string& text) { SetTextByName("Text02040003Price", text); }
void ClsMssage::WriteAdBoosterdesc(const std::string& text) { SetTextByName("AdBoosterdesc", text); }
void ClsMssage::WriteDoubeAddesc(const std::string& text) { SetTextByName("DoubeAddesc", text); }
void ClsMssage::TxtComMsgShow(const std::string& text) { SetTextOf(TxtComMsg(), text); }

}  // namespace mk
