/*
 * Fills one blueprint tile from the catalog and, on a tap, either refuses the item or makes it the
 * selected product. Start writes the picture and captions, then calls RefreshLock, which can also
 * run alone when availability changes. ItemBPClick tests the item in a fixed order and reports a
 * failed test through Refuse; an item that passes is stored in ClsData and the panels are
 * switched. Exceptions in Start and ItemBPClick, such as those from Catalog(), end in the log.
 */
#include "game/defs/LevelMode.h"
#include "game/defs/TextIds.h"
#include "game/ui/ItemBP.h"

#include <exception>
#include <stdexcept>

#include "game/catalog/PopupManager.h"
#include "game/defs/PanelDefs.h"
#include "game/floor/ClsDelegateData.h"
#include "game/floor/Factory.h"
#include "game/state/ClsData.h"
#include "game/state/LangText.h"
#include "game/state/Com01.h"
#include "game/ui/ClsInfoHelp.h"
#include "game/ui/ClsMssage.h"

namespace mk {

namespace {

void SetTextOf(Node* n, const std::string& s) {
  if (!n) return;
  if (Text* t = n->Get<Text>()) t->text = s;
}

const std::string& LangEntry(int entry) {
  return ClsData::G_Lang_S.at(size_t(entry));
}

PopupManager& Catalog() {
  if (!PopupManager::instance) throw std::runtime_error("PopupManager is not in the scene");
  return *PopupManager::instance;
}

}  // namespace

void ItemBP::Start() {
  try {
    PopupManager& pm = Catalog();
    if (itemImage)
      if (Image* img = itemImage->Get<Image>()) img->picture = pm.SendBaseItemImage(itemidx);
    SetTextOf(tNo, "No." + std::to_string(itemidx));
    SetTextOf(tName, pm.SendBaseItemName(itemidx));
    SetTextOf(tSale, "$" + pm.SendItemOutPutPrice(itemidx).FormatN0());
    if (tSale)
      if (Text* t = tSale->Get<Text>()) t->color = Color::Rgb(0xD93025);
    RefreshLock();
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("ItemBP::Start Error=") + e.what(), true, 1);
  }
}

void ItemBP::RefreshLock() {
  if (!PopupManager::instance) return;
  // Items up to 13 count as available without asking the catalog: 13 is unlocked outright, 14
  // depends on GetItemAlive.
  const bool alive = itemidx <= 13 || PopupManager::instance->GetItemAlive(itemidx);
  if (lockMark) lockMark->SetActive(!alive);
  if (itemImage)
    if (Image* img = itemImage->Get<Image>()) img->color.a = alive ? 255 : 110;
}

void ItemBP::Refuse(const std::string& text) {
  if (ClsMssage::instance) ClsMssage::instance->ReveiveMsg(1, text);
  // Needs the catalog even when there is no message bar: without it Catalog() throws and
  // ItemBPClick logs the error.
  Catalog().CommonPopup01(0, 2, text);
}

void ItemBP::ItemBPClick() {
  try {
    // Opened from the help menu rather than from an assembler: the tiles are only a picture.
    if (ClsData::G_CurrCellIdx < 0) return;
    PopupManager& pm = Catalog();
    const std::string name = pm.SendBaseItemName(itemidx);
    if (itemidx <= 13) {
      Refuse(ReplaceAll(LangEntry(text::kNotAProduct), "@@@", name));
      return;
    }
    if (!pm.GetItemAlive(itemidx)) {
      Refuse(ReplaceAll(LangEntry(text::kResearchItemFirst), "@@@", name));
      return;
    }
    // For factory index 5 the test stops before FItem, so an available item above 13 passes; for
    // another index, such as 2, FItem must agree.
    if (ClsData::G_CurrFactoryIdx != 5 && !pm.FItem(itemidx)) {
      if (!Factory::instance) throw std::runtime_error("Factory is not in the scene");
      const std::string& factoryName =
          Factory::instance->LstFactoryInfo.at(size_t(ClsData::G_CurrFactoryIdx)).name;
      Refuse(ReplaceAll(ReplaceAll(LangEntry(text::kNotAProductOfFactory), "@@@", name), "###", factoryName));
      return;
    }
    // The refusals above return before G_CurrItemIdx or G_LevelMode is written, so a refused tap
    // keeps the earlier choice.
    ClsData::G_CurrItemIdx = itemidx;
    pm.pan02Setposition(defs::kPanProductPopup, false);
    if (ClsDelegateData::instance) ClsDelegateData::instance->RunBaseProductImageChange(itemidx);
    ClsData::G_LevelMode = level::kProductChoice;
    if (ClsInfoHelp::instance) {
      ClsInfoHelp::instance->Pan0202InfoClose();
      ClsInfoHelp::instance->BluePrintStart(0);
    }
    pm.pan02Setposition(defs::kPanProductBar, true);
    ClsData::G_ZoomFlag = 1;
    ClsData::G_PopUpFlag = false;
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("ItemBP::ItemBPClick Error=") + e.what(), true, 1);
  }
}

}  // namespace mk
