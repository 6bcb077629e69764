// The build menu's rows and the material and product selection bars and lists.

#include <exception>
#include <iterator>
#include <stdexcept>
#include <string>

#include "game/catalog/PopupManager.h"
#include "game/catalog/SelectionWidgets.h"
#include "game/defs/NodeNames.h"
#include "game/defs/PanelDefs.h"
#include "game/floor/Factory.h"
#include "game/state/ClsData.h"
#include "game/state/Com01.h"
#include "game/state/Presenter.h"
#include "game/defs/Look.h"

namespace mk {

namespace {

void LogError(const char* op, const std::exception& e) {
  Com01::ShowLog(std::string("PopupManager::") + op + " Error=" + e.what(), true, 1);
}

// The catalog can be built without a screen (tools, tests); the menus then have nothing to fill.
bool HasScreen() { return Engine::runtime != nullptr; }

Node& Widget(const std::string& name) {
  if (!HasScreen()) throw std::runtime_error("no screen for '" + name + "'");
  Node* n = Engine::scene().Find(name);
  if (!n) throw std::runtime_error("no widget '" + name + "'");
  return *n;
}

void SetPicture(Node& n, const std::string& picture) {
  Image* img = n.Get<Image>();
  if (!img) throw std::runtime_error("'" + n.name + "' shows no picture");
  img->picture = picture;
}

void SetText(Node& n, const std::string& text) {
  Text* t = n.Get<Text>();
  if (!t) throw std::runtime_error("'" + n.name + "' shows no text");
  t->text = text;
}

// Widget i of the build menu sits at these screen heights (pixels from the bottom edge).
constexpr float kBaseCellY[] = {900, 740, 580, 420, 260};

// Factory membership: each factory by its own flag, the complex takes every item of the
// others, any other number has no items.
bool Member(const PopupManager::ClsItem& r, int Pidx) { return r.MadeIn(Pidx); }

// Copies the button template once per item into a list and lays the list out.
void FillItemList(PopupManager& pm, const char* listName, int Pidx, bool materialsOnly) {
  Node& list = Widget(listName);
  const Node& tmpl = Widget("m_BaseItem");
  Scene& scene = Engine::scene();
  for (const PopupManager::ClsItem& r : pm.LstItemInfo) {
    if (!Member(r, Pidx)) continue;
    if (materialsOnly && r.kind != 0 && r.kind != 9) continue;
    Node* b = scene.Instantiate(tmpl, &list);
    b->name = "BaseItem.btnClick." + std::to_string(r.itemidx);
    b->SetActive(true);
    BaseItem& item = b->Add<BaseItem>();
    b->Get<Button>()->onClick = [&item] {
      if (!Presenter::Get().ItemListWasDragged(item.node)) item.btnClick();
    };
  }
  Presenter::Get().LayoutItemGrid(&list);
}

}  // namespace

void PopupManager::CreateBaseCell() {
  if (!HasScreen()) return;
  try {
    Node& list = Widget("m_BaseCellList");
    const Node& tmpl = Widget("m_BaseCell");
    Scene& scene = Engine::scene();
    // Made once per run; a second call replaces the rows instead of doubling them.
    for (auto& c : list.children()) {
      if (BaseCell* old = c->Get<BaseCell>()) old->Retire();
      scene.Destroy(c.get());
    }
    const Affine toList = list.WorldTransform();
    for (size_t i = 0; i < LstBaseCellInfo.size(); ++i) {
      Node* row = scene.Instantiate(tmpl, &list);
      row->name = "BaseCell.btnClick." + std::to_string(LstBaseCellInfo[i].kind);
      const float y = i < std::size(kBaseCellY) ? kBaseCellY[i] : kBaseCellY[0];
      // Screen pixels from the bottom-left corner to canvas units, then into the list.
      row->position = toList.Invert({425.f - kCanvasWidth / 2, y - kCanvasHeight / 2});
      row->SetActive(true);
      BaseCell& cell = row->Add<BaseCell>();
      row->Get<Button>()->onClick = [&cell] { cell.btnClick(); };
    }
  } catch (const std::exception& e) {
    LogError("CreateBaseCell", e);
  }
}

void PopupManager::SetBaseCell() {
  if (!HasScreen()) return;
  try {
    const auto& rows = BaseCell::rows();
    for (size_t i = 0; i < LstBaseCellInfo.size(); ++i) {
      const ClsBaseCell& c = LstBaseCellInfo[i];
      rows.at(i)->SetBaseCell(c.name, c.price, c.kind, c.desc);
    }
  } catch (const std::exception& e) {
    LogError("SetBaseCell", e);
  }
}

void PopupManager::imgPopup01Btn1ChangeImg(int idx) {
  try {
    SetPicture(Widget("imgPopup01Btn1"), SendBaseCellImage(idx));
    SetText(Widget("txtPopup01Btn1"), SendBaseCellName(idx));
  } catch (const std::exception& e) {
    LogError("imgPopup01Btn1ChangeImg", e);
  }
}

void PopupManager::BefSelectCellPopUPCancel() {
  try {
    for (int kind : {defs::kPanBuildBar, defs::kPanInputBar, defs::kPanProductBar, defs::kPanWorkCellList,
                     defs::kPanMaterialList, defs::kPanProductPopup, defs::kPanSeparatorList})
      pan02Setposition(kind, false);
  } catch (const std::exception& e) {
    LogError("BefSelectCellPopUPCancel", e);
  }
}

void PopupManager::CreateBaseItem(int Pidx) {
  if (!HasScreen()) return;
  try {
    FillItemList(*this, "m_BaseItemList00", Pidx, true);
  } catch (const std::exception& e) {
    LogError("CreateBaseItem", e);
  }
}

void PopupManager::CreateSeperatorItem(int Pidx) {
  if (!HasScreen()) return;
  try {
    FillItemList(*this, "m_SeperatorItemList", Pidx, false);
  } catch (const std::exception& e) {
    LogError("CreateSeperatorItem", e);
  }
}

void PopupManager::imgPopup02Btn1ChangeImg(int idx) {
  try {
    // Both looked up before either is changed: a bad item number leaves the button as it was.
    const std::string picture = SendBaseItemImage(idx), name = SendBaseItemName(idx);
    SetPicture(Widget(defs::node::kInputBarPicture1), picture);
    SetText(Widget(defs::node::kInputBarName1), name);
  } catch (const std::exception& e) {
    LogError("imgPopup02Btn1ChangeImg", e);
  }
}

void PopupManager::imgPopup02Btn3ChangeImg(int idx) {
  try {
    const std::string picture = SendBaseItemImage(idx), name = SendBaseItemName(idx);
    SetPicture(Widget(defs::node::kInputBarPicture3), picture);
    SetText(Widget(defs::node::kInputBarName3), name);
  } catch (const std::exception& e) {
    LogError("imgPopup02Btn3ChangeImg", e);
  }
}

void PopupManager::imgPopup03BtnChangeImg1(int idx) {
  try {
    RecipeNodes w;
    w.number = &Widget("txtPopup03ItemNo");
    w.picture = &Widget("imgPopup03Btn");
    w.name = &Widget("txtPopup03Btn");
    for (size_t n = 0; n < 3; ++n) {
      const std::string k = std::to_string(n + 1);
      w.ingPicture[n] = &Widget("imgPopup03Btn" + k);
      w.ingName[n] = &Widget("txtPopup03Btn" + k);
      w.ingNo[n] = &Widget("txtPopup03No" + k);
      w.ingStore[n] = &Widget(defs::node::kProductStorePrefix + k);
      w.ingNeed[n] = Engine::scene().Find(defs::node::kProductNeedPrefix + k);  // the bar's own extra
    }
    ShowRecipe(w, idx);
  } catch (const std::exception& e) {
    LogError("imgPopup03BtnChangeImg1", e);
  }
}

}  // namespace mk
