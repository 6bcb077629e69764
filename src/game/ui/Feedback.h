#pragma once
// What the player's actions give back on screen: a sale floats "+amount" up from its output
// (one figure per output at a time, adding up while it rises), a boost taken floats its amount
// or time from its button, and a finished research, a factory that can now be built and a
// finished construction each slide a notice card in under the boost row for a few seconds.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "game/state/Engine.h"
#include "platform/decimal.h"

namespace mk {

class Feedback : public SingletonBehaviour<Feedback> {
 public:
  static constexpr float kRise = 1.0f;        // seconds a figure rises
  static constexpr float kNoticeTime = 3.5f;  // seconds a notice stays
  static constexpr int kMaxFigures = 8;       // figures alive at once, the whole screen

  void OnAwake() override;
  void Start() override;
  void Update(float dt) override;
  ~Feedback() override;

  void Sale(int cell, const Decimal& amount);
  // A notice card: its title, the name under it, a picture.
  void Notice(const std::string& title, const std::string& name, const std::string& picture);
  int figuresAlive() const { return int(figures_.size()); }
  int noticesWaiting() const { return int(notices_.size()); }

 private:
  struct Figure {
    Node* node = nullptr;
    int cell = -1;          // the output it rises from; -1 for a button
    Vec2 world, canvas;     // where it started
    float age = 0;
    Decimal sum;
  };
  struct Card {
    std::string title, name, picture;
  };
  Node* Label(Node* layer, const std::string& text, Vec2 at, Color color);
  void Float(Node* from, const std::string& text);
  void WatchBoosts();
  void WatchProgress();
  void ShowNextNotice();

  Node* saleLayer_ = nullptr;  // under every panel
  Node* topLayer_ = nullptr;   // over them
  Node* card_ = nullptr;
  float cardAge_ = -1;
  std::vector<Figure> figures_;
  std::deque<Card> notices_;
  float watchTimer_ = 0;
  bool snapshot_ = false;
  float doubleRest_ = 0, speedRest_ = 0, adWait_ = 0;
  std::vector<int> research_, factories_;
};

}  // namespace mk
