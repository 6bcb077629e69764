#include "game/ui/TopBar.h"
#include "game/defs/NodeNames.h"

#include "platform/scene.h"

namespace mk {

void BuildTopBar(Scene& scene) {
  Node* bar = scene.canvas().AddChild(defs::node::kTopBar);
  bar->position = {0, kCanvasHeight / 2 - 60};
  bar->size = {kCanvasWidth, 120};
  auto& bg = bar->Add<Image>();
  bg.color = Color::Rgb(0x1B2A3A, 235);

  Node* coin = bar->AddChild("imgMoney");
  coin->position = {-370, 0};
  coin->size = {56, 56};
  auto& coinImg = coin->Add<Image>();
  coinImg.color = Color::Rgb(0xF2B233);
  coinImg.cornerRadius = 28;
  coinImg.raycastTarget = false;
  Node* sign = coin->AddChild("imgMoneySign");
  sign->size = {56, 56};
  auto& signText = sign->Add<Text>();
  signText.text = "$";
  signText.fontSize = 40;
  signText.bold = true;
  signText.color = Color::Rgb(0x5A3B00);

  Node* money = bar->AddChild("TxtMoney");
  money->position = {-120, 10};
  money->size = {420, 72};  // leaves room for the open factory, short of the two round buttons
  auto& t = money->Add<Text>();
  t.text = "0";
  t.fontSize = 54;
  t.bold = true;
  t.halign = HAlign::Left;
  t.wrap = false;
  t.color = Color::Rgb(0xFFFFFF);

  // What the open factory earns a minute, under the money: the number an idle game lives by.
  Node* rate = bar->AddChild("TxtIdleMoneyTop");
  rate->position = {-120, -40};
  rate->size = {420, 34};
  auto& rt = rate->Add<Text>();
  rt.fontSize = 26;
  rt.bold = true;
  rt.halign = HAlign::Left;
  rt.wrap = false;
  rt.color = Color::Rgb(0x8FE3A8);
  coin->position = {-370, 10};

  // The open factory: its picture over its name, between the money and the round buttons.
  Node* factory = bar->AddChild("FactorySelImageTop");
  factory->position = {152, 12};
  factory->size = {68, 68};
  auto& factoryImg = factory->Add<Image>();
  factoryImg.picture = "factory.0";
  factoryImg.raycastTarget = false;
  Node* name = bar->AddChild("FactorySelNameTop");
  name->position = {152, -38};
  name->size = {116, 30};
  auto& nameText = name->Add<Text>();
  nameText.fontSize = 22;
  nameText.bold = true;
  nameText.wrap = false;
  nameText.color = Color::Rgb(0xF2B233);
}

}  // namespace mk
