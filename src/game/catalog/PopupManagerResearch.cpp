#include "game/catalog/PopupManager.h"

#include "game/catalog/RND.h"

namespace mk {

PopupManager::ClsRND::ClsRND(int rndidx_, int kind_, std::string rndname_, int itemidx_, int state_, Decimal rprice_,
                             float rtime_, float restRtime_)
    : rndidx(rndidx_),
      kind(kind_),
      rndname(std::move(rndname_)),
      itemidx(itemidx_),
      state(state_),
      rprice(rprice_),
      rtime(rtime_),
      restRtime(restRtime_) {}

void PopupManager::RndListStart() {}
void PopupManager::InitRNDInfo(bool) {}
void PopupManager::UpdateItemInfo() {}
void PopupManager::CreateRNDItem() {}
void PopupManager::RndCheck() {}
void PopupManager::SetRndState2(int) {}
void PopupManager::NextRndsetting(int, int, int) {}
std::string PopupManager::NextRND() { return ""; }
bool PopupManager::RndItemidxScript(int) { return true; }
int PopupManager::GetLstRNDInfoRndidxFromItem(int) { return -1; }
void PopupManager::RNDBoosterSuccess(int) {}
void PopupManager::RNDReSet() {}
void PopupManager::AddRNDScriptToList(RND*) {}
void PopupManager::RemoveRNDScript(RND*) {}
void PopupManager::FileRNDListSave() {}
bool PopupManager::FileRNDListLoad() { return false; }

}  // namespace mk
