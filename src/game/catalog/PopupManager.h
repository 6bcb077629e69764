#pragma once
// Owns the catalogs, the research list and the screen panels.

#include <string>
#include <vector>

#include "game/state/Engine.h"
#include "platform/decimal.h"

namespace mk {

class RND;

class PopupManager : public SingletonBehaviour<PopupManager> {
 public:
  // One row of the item catalog: everything that can move on a floor.
  struct ClsItem {
    int itemidx = 0;
    int kind = 0;  // 0 raw material, 1-3 product grade, 9 "No Item"
    std::string itemname;
    Decimal inputprice;
    Decimal outputprice;
    float ptime = 0;
    float rtime = 0;
    bool IsAlive = false;
    Decimal rprice;
    int Subitem1idx = 0, Subitem1qty = 0;
    int Subitem2idx = 0, Subitem2qty = 0;
    int Subitem3idx = 0, Subitem3qty = 0;
    bool p0 = false, p1 = false, p2 = false, p3 = false, p4 = false, p5 = false, p6 = false, p7 = false;

    // Whether factory f makes the item: its own flag, any factory's for the complex.
    bool MadeIn(int f) const;
    void SetMadeIn(int f);

    ClsItem() = default;
    // Note the order: rprice comes before IsAlive here, after it in the record.
    ClsItem(int itemidx, int kind, std::string itemname, Decimal inputprice, Decimal outputprice, float ptime,
            float rtime, Decimal rprice, bool IsAlive, int s1, int q1, int s2, int q2, int s3, int q3, bool p0,
            bool p1, bool p2, bool p3, bool p4, bool p5, bool p6, bool p7);
  };

  // One row of the work-cell catalog.
  struct ClsBaseCell {
    int kind = 0;
    Decimal price;
    std::string desc;
    std::string name;
  };

  std::vector<ClsItem> LstItemInfo;
  std::vector<ClsBaseCell> LstBaseCellInfo;

  // Builds the catalogs, the research list and the selection menus.
  void PopUPStart();
  // Shows, hides or slides one screen panel. Filled with the panel layout.
  void pan02Setposition(int kind, bool flag);
  // Closes the start panel.
  void panStartClose();

  // Start-up steps that belong to the menus and research; empty until those are built.
  void CreateBaseCell();                // build-menu row widgets
  void SetBaseCell();                   // fills the build-menu rows
  void RndListStart();                  // research list from its file or the initial table
  void CreateBaseItem(int Pidx);        // material list of a factory
  void CreateSeperatorItem(int Pidx);   // separator item list of a factory
  // Closes the setting bars and list popups when another cell is tapped. Filled with the menus.
  void BefSelectCellPopUPCancel();
  // The input and separator bar's first and second item buttons, and the assembler bar, for
  // the tapped cell. Filled with the menus.
  void imgPopup02Btn1ChangeImg(int idx);
  void imgPopup02Btn3ChangeImg(int idx);
  void imgPopup03BtnChangeImg1(int idx);

  // --- Research (PopupManagerResearch.cpp) ---
  // One research entry.
  struct ClsRND {
    int rndidx = 0;
    int kind = 1;
    std::string rndname;
    int itemidx = 0;
    int state = 1;  // 1 waiting, 2 offered, 3 running, 4 done
    Decimal rprice;
    float rtime = 0;
    float restRtime = 0;
    ClsRND() = default;
    ClsRND(int rndidx, int kind, std::string rndname, int itemidx, int state, Decimal rprice, float rtime,
           float restRtime);
  };
  std::vector<ClsRND> LstRNDInfo;
  std::vector<RND*> baseRNDScript;  // row widgets in creation order
  int RndmaxIdxfile = 0;
  int RndmaxIdxInit = 79;
  bool bFileRNDListSaveFlag = false;
  Node* m_BaseRND = nullptr;      // row template
  Node* m_BaseRNDList = nullptr;  // container of the rows

  void InitRNDInfo(bool DelFlag);
  void UpdateItemInfo();
  void CreateRNDItem();
  void RndCheck();
  void SetRndState2(int Rcnt);
  void NextRndsetting(int Ridx, int state, int RndItemIdx);
  std::string NextRND();
  bool RndItemidxScript(int iIdx);
  int GetLstRNDInfoRndidxFromItem(int itemidx);
  void RNDBoosterSuccess(int itemidx);
  void RNDReSet();
  void AddRNDScriptToList(RND* script);
  void RemoveRNDScript(RND* script);
  void FileRNDListSave();
  bool FileRNDListLoad();

  // --- Sale popup, gold and boost money (PopupManagerMoney.cpp) ---
  // Moves one unit between money and gold.
  void MoneyToGold();
  // What one money boost pays.
  Decimal GetADMoney();
  // Requests boost `rwkind` (item `itemidx` for the research boost); false when the request fails.
  bool AdCheck(int rwkind, int itemidx);

  // --- Panels, common popups and the bottom menu (PopupManagerPanels.cpp) ---
  void Factorypan02Setposition(int kind, bool flag);
  void MenuDisable();
  void PopManagerPopuppan02040004CancelClick();
  void pan02040001Close();
  void BtnMoneyCancel();
  void CommonPopup01(int type, float pTime, const std::string& pMsg);
  void CommonPopup02(float pTime, const std::string& pMsg);
  void CommonPopup03(float pTime, const std::string& pMsg);
  void CommonPopup01Close();

  // --- Build menu and the material and product selection (PopupManagerMenus.cpp) ---
  void imgPopup01Btn1ChangeImg(int idx);

  // --- Item catalog ---
  void InitItemInfo();
  void ItemProductsetting();
  // Marks every ingredient of iidx, at any depth, as a member of factory pidx.
  void ItemProductsettingIdx(int pidx, int iidx);
  // Sets flag p<pidx> of item iidxsub for pidx 0-4; any other pidx changes nothing.
  void ItemProductsettingIdxSub(int pidx, int iidxsub);
  void UpdateNameLang();

  std::string SendBaseItemName(int idx);
  std::string SendBaseItemImage(int idx);  // picture name "item.<idx>"
  Decimal SendItemInPutPrice(int idx);
  Decimal SendItemOutPutPrice(int idx);
  bool GetItemAlive(int idx);
  bool FItem(int idx);
  bool ProductsubItem(int pItem, int sItem);
  void GetProductsubItem(int pItem, int& s1, int& q1, int& s2, int& q2, int& s3, int& q3);
  void GetGameInfoProductSubItem(int oItemidx, int& s1, int& s2, int& s3);

  std::string SendBaseProductItem01Image(int idx);
  std::string SendBaseProductItem02Image(int idx);
  std::string SendBaseProductItem03Image(int idx);
  std::string SendBaseProductItem01Name(int idx);
  std::string SendBaseProductItem02Name(int idx);
  std::string SendBaseProductItem03Name(int idx);
  int SendBaseProductItem01Qty(int idx);
  int SendBaseProductItem02Qty(int idx);
  int SendBaseProductItem03Qty(int idx);
  std::string SendBaseProductItem01Idx(int idx);
  std::string SendBaseProductItem02Idx(int idx);
  std::string SendBaseProductItem03Idx(int idx);
  std::string SendBaseProductItem01NameIdx(int idx);
  std::string SendBaseProductItem02NameIdx(int idx);
  std::string SendBaseProductItem03NameIdx(int idx);

  // --- Work-cell catalog ---
  void InitBaseCell();
  Decimal GetBaseCellPrice(int cellKind);
  std::string SendBaseCellName(int kind);
  std::string SendBaseCellImage(int kind);  // picture name "cell.<kind>"
  std::string SendFactoryImage(int idx);    // picture name "factory.<idx>"

 private:
  void ItemProductsettingWalk(int pidx, int iidx);
  std::vector<char> walkPath_;  // items on the path of the running membership walk
  // Checked row access: a bad item number throws std::out_of_range.
  const ClsItem& Row(int idx) const { return LstItemInfo.at(static_cast<size_t>(idx)); }
  int IngredientOf(int idx, int n) const;
  int QuantityOf(int idx, int n) const;
  std::string IngredientImage(int idx, int n);
  std::string IngredientName(int idx, int n);
  std::string IngredientIdx(int idx, int n);
  std::string IngredientNameIdx(int idx, int n);
};

}  // namespace mk
