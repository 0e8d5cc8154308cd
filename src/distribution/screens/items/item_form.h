// The item definition screen `TB_SA_ST_ITEM` (screen B_SA_ST_ITEM, caption
// "Items Definition", dictionary ST_ITEM, table ST_ITEM_TBL; definition
// b_sa_st_item.json): stock and non-stock items (types 0 and 1) with their
// distribution data, their prize offers and their balances. Compound items
// (type 2) have their own screen: their code is refused here with 1004
// before anything is read, the key's search and the navigation skip them.
//
// Pages of `Item_Data`: "Basic Data", "Item Balance" (stock items only),
// "Offers Tab" (hidden for an item of a category that carries a prize),
// "Item Classifications" (hidden, and its four fields neither read nor
// written, while DS_USE_ITEM_CLASSIFY is "0").
//
// The screen's stock parameters (`Sys_Params`) are loaded once per cleared
// or loaded record: the costing method starts as the parameters' method,
// and "Has Exp. Date" is open only for a costing method other than
// "Average".
//
// Offers: the offer fields follow the prize type (which fields are open,
// which are required with " *"); "Add to &Grid" puts the offer typed above
// as the first row of `ITEM_OFFER_GRID` (DS_ITEM_OFFER_TBL, saved with the
// item, read newest first); a from-date already in the grid is refused
// (-1130). The no-return mark travels as a leading "R" of PR_PART_NO.
//
// After a save or a delete the stored item count of the category the
// record was loaded with and of the one it is saved with are recounted.
#pragma once

#include <memory>
#include <string>

#include "core/types.h"
#include "forms/screens/de_form.h"

namespace vdo {

class O_Control;
class O_Grid;
class O_PageControl;
class O_PreControl;
class O_UserBtn;
class TC_ST_Param;
class o_radiogroupbox;

// "Item should not be an Item Set" (stock message set).
inline constexpr int kST_Item_Is_Item_Set = 1004;

class TB_SA_ST_ITEM : public O_DEForm {
 public:
  TB_SA_ST_ITEM();
  ~TB_SA_ST_ITEM() override;

  // The engine's creation, then the pages, the two grids and their buttons.
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;
  void Clear_Form() override;
  void Set_Lang(T_Language ALang) override;

  // ---- The eight operations on groups of controls
  virtual void Enable_Stock_Ctrls();
  virtual void Enable_Purchase_Ctrls();
  virtual void Enable_Trans_Ctrls();
  virtual void Enable_Sales_Ctrls();
  virtual void Disable_Trans_Ctrls();
  virtual void Disable_Purchase_Ctrls();
  virtual void Disable_Sales_Ctrls();
  virtual void Disable_Stock_Ctrls();

  // ---- Form events
  void FormCreate(QObject* Sender);
  void FormDestroy(QObject* Sender);
  void O_DEFrmProp1StartForm(QObject* Sender);
  void O_DEFrmProp1Clear(QObject* Sender);
  void O_DEFrmProp1CloseForm(QObject* Sender);
  void O_DEFrmProp1First(QObject* Sender);
  void O_DEFrmProp1Last(QObject* Sender);
  void O_DEFrmProp1Next(QObject* Sender);
  void O_DEFrmProp1Prev(QObject* Sender);
  void O_DEFrmProp1Before_Save(T_Logic& OK);
  void O_DEFrmProp1After_Save(T_Logic& OK);
  void O_DEFrmProp1After_Delete(T_Logic& OK);

  // ---- Controls
  void Valid_Key(O_PreControl* Sender, T_Logic& OK);
  void ITEM_IDSearch_Filter_Event(O_PreControl* Sender);
  void SHORTValidate(O_PreControl* Sender, T_Logic& OK);
  void Valid_Foreign_Key(O_PreControl* Sender, T_Logic& OK);
  void Get_Balance_Data(int Page);
  void Init_Radio_Group_Values(O_PreControl* Sender);
  void Adjust_Controls(O_PreControl* Sender);
  void ITEM_ACTIVITYChangeValue(O_PreControl* Sender);
  void Adjust_Exp_Date_Status(O_PreControl* Sender);
  void HAS_EX_DATPreValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_ITEM_CATEGORYValidate(O_PreControl* Sender, T_Logic& OK);
  void PRIZE_TYPEValidate(O_PreControl* Sender, T_Logic& OK);
  void PRIZE_TYPEChangeValue(O_PreControl* Sender);
  void PRIZE_TYPE2Validate(O_PreControl* Sender, T_Logic& OK);
  void PRIZE_TYPE2ChangeValue(O_PreControl* Sender);
  void PRIZE_ITEM_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void PRIZE_DS_ITEM_CATEGORYValidate(O_PreControl* Sender, T_Logic& OK);
  void OFFER_ITEM_QTYPreValidate(O_PreControl* Sender, T_Logic& OK);
  void PRIZE_ITEM_QTYPreValidate(O_PreControl* Sender, T_Logic& OK);
  void MAX_DISCPreValidate(O_PreControl* Sender, T_Logic& OK);
  void OFFER_FROM_DATEValidate(O_PreControl* Sender, T_Logic& OK);
  void O_UserBtn1Click(QObject* Sender);
  void Add_Offer_BtnClick(QObject* Sender);

  // The balance grid refilled from the item's stock movements, one row per
  // store and batch.
  void Fill_Item_Balances();
  // The offer typed on the page as the offers grid's first row; nothing
  // when its from-date is already in the grid.
  void Add_Offer_Row();
  // A category carrying a prize: the item's own prize cleared and the
  // offers page hidden; otherwise the page shown.
  void Apply_Category_Prize_Rule();
  // "Stock" with a costing method other than "Average".
  bool Has_Expairy_Ctrl_Can_Be_Edited();

  TC_ST_Param* Sys_Params() const { return f_sys_params.get(); }
  O_PageControl* Item_Data() const { return f_pages; }
  O_Grid* Balance_Grid() const { return f_balances; }
  O_Grid* Offer_Grid() const { return f_offers; }
  // How often the stock parameters were read since the screen was made.
  int Params_Loads() const { return f_params_loads; }
  // The index of a page of `Item_Data` by its name; -1 for none.
  int Page_Index(const char* name) const;

 private:
  O_Control* ctrl(const char* name) const;
  o_radiogroupbox* radio(const char* name) const;
  std::string text(const char* name) const;
  int radio_index(const char* name) const;
  void set_page_visible(const char* name, bool visible);
  void clear_ctrls(std::initializer_list<const char*> names);
  // The grid's FROM_DATE column holds the date (a real one).
  bool offer_date_in_grid(const std::string& date);
  void make_pages();
  void make_grids();
  void recount_categories();

  std::unique_ptr<TC_ST_Param> f_sys_params;
  O_PageControl* f_pages = nullptr;
  O_Grid* f_balances = nullptr;
  O_Grid* f_offers = nullptr;
  O_UserBtn* f_fill_btn = nullptr;
  O_UserBtn* f_add_offer_btn = nullptr;
  // The parameters of the current record: read once per clear or load.
  bool f_params_fresh = false;
  bool f_params_ok = false;
  int f_params_loads = 0;
  // The category the shown record was loaded with ("" for a new item).
  std::string f_loaded_category;
};


}  // namespace vdo
