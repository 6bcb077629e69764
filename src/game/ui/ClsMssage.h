#pragma once
// The screen's fixed texts in the chosen language, the setters of the few texts that change
// during play, and the message bar that scrolls one message at a time from right to left.

#include <string>

#include "game/state/Engine.h"

namespace mk {

class ClsMssage : public SingletonBehaviour<ClsMssage> {
 public:
  // Where the message text starts and how far it moves per step (local units of the bar).
  static constexpr Vec2 v0text{1050, 0};
  static constexpr Vec2 vtext{-8, 0};
  static constexpr float kStepSeconds = 0.05f;

  // Steps per character for a language: English reads fastest, Chinese slowest.
  static int StepsPerChar(int langSelect);
  // Characters (not bytes) of a UTF-8 text.
  static int CharCount(const std::string& text);

  void Start() override;

  // Every widget of the table gets its entry of the current language; a widget that is not
  // on the screen is skipped.
  void WriteLang();
  // Scrolls the message through the bar; dropped when another is still moving. The kind is
  // not used.
  void ReveiveMsg(int kind, const std::string& strmsg);

  void Text020401PriceSet(const std::string& text);
  void Text02040003PriceSet(const std::string& text);
  void WriteAdBoosterdesc(const std::string& text);
  void WriteDoubeAddesc(const std::string& text);
  void TxtComMsgShow(const std::string& text);

  std::string msg;  // the message being scrolled

 private:
  Routine FlowMessageText();
  Node* TxtComMsg();
  Node* txtComMsg_ = nullptr;
};

}  // namespace mk
