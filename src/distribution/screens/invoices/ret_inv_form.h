// The return invoice screens: the abstract return `TD_E_Abs_Ret_Inv`
// (D_E_ABS_RET_INV, definition d_e_abs_ret_inv.json) on the invoice screen,
// and its two concrete screens, the cash return `TD_E_RC_INV` (D_E_RC_INV,
// type "RC", source "CA") and the credit return `TD_E_RT_INV` (D_E_RT_INV,
// type "RD", source "CR").
//
// A return takes goods back against one source invoice (ORG_INV_ID): its
// lines are loaded from the source, less what earlier returns took back
// and bounded by what was issued; the user unmarks (RETURN_ROW) the lines
// that stay with the distributor. A sold line takes its item-offer prizes
// and its set's components with it. Lines are priced as they were sold and
// only the marked lines count in the totals. Unmarked lines are dropped
// when the return is saved.
//
// The save is one transaction: the source invoice's header row is taken
// first (inv_returns.h), the return and its receipt stock voucher are
// written, then the source's RET_VAL moves by the return's TAXED_NET in one
// statement, the source's quantities are checked again as they now stand
// (1219 when two returns together give back more than was sold) and its
// DLV_QTY, RET_QTY and RET_ST_QTY recomputed; the first failure rolls all
// of it back. Deleting a return takes its quantities and its value off
// the source again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "distribution/invoices/inv_returns.h"
#include "distribution/invoices/ret_offers_bp.h"
#include "distribution/screens/invoices/inv_form.h"

namespace vdo {

class TD_E_Abs_Ret_Inv : public TD_E_ABS_INV {
 public:
  TD_E_Abs_Ret_Inv() = default;

  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // ---- The frame's virtual operations, as a return has them
  // The source invoice's date and number: offers are counted on it.
  std::string Get_Inv_Date() override;
  std::string Get_Inv_Id() override;
  // Only the lines marked for return count (see Row_Counted).
  void Calc_BP_Totals() override;
  // OFFER_CALC_DATE := the source's offer date, else its date.
  void Set_OFFER_CALC_DATE() override;
  void Qty_Valid(O_Column* Col, int Row_No, T_Logic& OK) override;

  // ---- Handlers
  void O_DEFrmProp1StartForm(QObject* Sender);
  void O_DEFrmProp1Clear(QObject* Sender);
  void FLAG_TYPEInitData(O_PreControl* Sender);
  void VOU_SIGNInitData(O_PreControl* Sender);
  void Doc_DateInitData(O_PreControl* Sender);
  void Doc_DateValidate(O_PreControl* Sender, T_Logic& OK);
  void Doc_IdValidate(O_PreControl* Sender, T_Logic& OK);
  void ORG_INV_IDPreValidate(O_PreControl* Sender, T_Logic& OK);
  void ORG_INV_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void ORG_INV_IDValid_Filter_Event(O_PreControl* Sender);
  void ORG_INV_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void DISTR_IDPreValidate(O_PreControl* Sender, T_Logic& OK);
  void Valid_AR_ACC_ID(O_PreControl* Sender, T_Logic& OK);
  void O_DEFrmProp1Before_Save(T_Logic& OK);
  void O_DEFrmProp1Save(QObject* Sender);
  void O_DEFrmProp1After_Save(T_Logic& OK);
  void O_DEFrmProp1After_Delete(T_Logic& OK);
  void FILL_BTNClick(QObject* Sender);
  // Grid.
  void Ret_ITEM_ID_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void Ret_ITEM_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void Ret_Qty_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void Ret_ST_QTY_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void Ret_ST_QTY_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void Return_Row_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void Return_Row_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void Return_RowCellChange(O_Column* Col, int Row_No);

  // ---- Routines
  // The source invoice's lines into the grid (after asking when it holds
  // data): 0, "no" (kErr_Canceled... nothing done: 0), or the read's status.
  int Fill_Grid_From_Invoice();
  // Fill mode: OLD_ST_QTY and ST_QTY of each stock line := what was issued
  // of it. Check mode: 1219 when a marked line gives back more than that.
  int Check_Issued_Qtys(bool fill);
  // Another return of the type names the source invoice.
  bool Has_Other_Return();
  void Deduct_Prev_Returns();
  void Keep_Returnable_Rows();
  void Clear_Expired_Item_Offers();
  // 0, or 1212 when the source has no line of the row's item.
  int Load_Org_Item_Prices(int Row_No);
  // Prices of one row (all rows for 0) from the source's lines; "0" when
  // a line is missing there.
  T_Logic Reprice_From_Org(int Row_No);
  void Fill_INV_Header_Data();
  void Mark_Related_Rows(int Row_No);
  void Remove_Unmarked_Rows();
  int Update_Org_Return_Value(char sign);
  int Update_Org_Ret_Qtys(char mode);

  // ---- Offers, programs and BP (rules: ret_offers_bp.h)
  // The offers button: the gifts rechecked against what is returned; a
  // refusal switches save, modify and delete off, a pass drops the
  // unmarked lines and locks the grid until the screen is cleared.
  void Offer_BP_BtnClick();
  // "Ret. All Inv": every line but the bag back, checked as a whole.
  void Ret_INV_BtnClick();
  // The item-combination gifts follow their marked items.
  void Offer_for_item_BtnClick();
  // An invoice change confirmed: a credit return needs its shipment
  // (20052) first.
  void Change_OK_BtnClick();
  int Check_Item_Min_BP(int Row_No) override;
  // A RETURN_ROW changed during an invoice change: "1", or "0" with 20077
  // (the unissued item is in the store) or 20085 (too late for a change).
  T_Logic Check_Change_Row(int Row_No);
  // The gifts of the BP offers counted on the source invoice alone given
  // back with the BP returned.
  void Adjust_BP_Offer_Prizes();
  // Each "1" when it passes; a refusal shown.
  T_Logic Check_Ret_Programs_BP();
  T_Logic Check_Ret_Inv_Offers_BP();
  T_Logic Check_Ret_Item_Offers_BP();
  void Mark_Item_Offer_Rows();
  void Mark_All_Rows();
  // "1" when a program line with a loaded quantity is on the grid;
  // program lines without one are removed.
  T_Logic Has_Program_Items();

  // ---- State
  std::string Org_Type() const { return F_Org_Inv_Type; }
  bool Row_Marked(int Row_No);
  // The return's lines as the quantity rules take them.
  std::vector<Return_Line> Grid_Return_Lines();

  std::string F_Org_Inv_Type = "CA";
  std::string F_Saved_Ret_Date;
  bool F_Whole_Inv = false;
  std::string F_Change_Date;
  // The source invoice's header as last read.
  Return_Source F_Org_Inv;

 protected:
  bool Row_Counted(int Row_No) override { return Row_Marked(Row_No); }
  void Add_Leading_Columns(O_Grid* grid) override;
  // The refusal shown, the step stopped: "0".
  T_Logic Refuse(int number);
  // The unmarked row gets its loaded quantities back.
  void Restore_Loaded_Qtys(int Row_No);
  bool Grid_Has_Data();
  int Max_Return_Days();
  // The grid's lines as the marking rules take them, one per row (row r
  // at index r - 1), and the marks written back.
  std::vector<Ret_Offer_Line> Offer_Lines();
  void Apply_Marks(const std::vector<Ret_Offer_Line>& lines);
  // The BP checks skip the brand distributors and returns of 0 BP.
  bool BP_Checks_Apply();
  T_Logic Refuse_BP(const Ret_BP_Refusal& refusal);
  void Set_Save_Buttons(T_Logic on);
  void Lock_Grid(bool locked);
  std::string f_last_org_id;
};

// Cash return.
class TD_E_RC_INV : public TD_E_Abs_Ret_Inv {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;
  void FILL_BTNClick(QObject* Sender);
  void ORG_INV_IDValidate(O_PreControl* Sender, T_Logic& OK);
};

// Credit return.
class TD_E_RT_INV : public TD_E_Abs_Ret_Inv {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;
  void FLAG_TYPEInitData(O_PreControl* Sender);
  void O_DEFrmProp1StartForm(QObject* Sender);
  void ORG_INV_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_SHIPMENTSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void DS_SHIPMENTValid_Filter_Event(O_PreControl* Sender);
  void DS_SHIPMENTValidate(O_PreControl* Sender, T_Logic& OK);
  void O_DEFrmProp1After_Save(T_Logic& OK);
  void O_DEFrmProp1After_Delete(T_Logic& OK);
  void Shipment_form_BtnClick(QObject* Sender);
};

void Register_Ret_Inv_Screens();

}  // namespace vdo
