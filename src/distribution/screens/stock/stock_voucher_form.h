// The distribution stock voucher screen `TT_DS_Stock_Voucher`: what every
// data-entry screen of a stock voucher of the distribution module shares.
// A header row in ST_TRANS_HEADERS_TBL keyed by TRANS_TYPE and VOU_ID (the
// voucher dictionary of the screen), one ST_TRANS_DETAILS_TBL row per line
// of the grid ITEMS_GRID.
//
// State fixed at creation: the screen's own parameter object and the open
// cashier shift (`F_Shift_Id`, `F_Shift_Date`); without an open shift the
// date is the working date and the shift id empty, with no message.
//
// Every line is written with Period_No, Branch_Id, Store_Id, empty PRJ_Id,
// C_C_Id and V_DISTR_ID, Vou_Date, Vou_SIGN (the screen's sign: -1 issues,
// 1 receives) and SENT "B" (`Items_GridSaved_Flds_Event`); the header
// carries SENT "B" through SENT_CTRL.
//
// The save, inside the engine's transaction:
//   Before_Save  no line 1018; the mark and sign set again, the period
//                number of the date, the line costs and TOTAL_COST;
//                `Prepare_Stock_Save` (the issue locks its items);
//   header and lines written by the engine;
//   After_Save   the branch prefix of VOU_ID (20056, 20057), then
//                `Check_Saved_Stock` (the issue's balance check, 1001);
//                a refusal rolls the voucher back whole.
// Lines of a voucher already on disk cannot be deleted. The issues' bag
// line (gift type 9, sized by `Bag_Qty`) is placed by `Replace_Bag_Line`.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/decimal.h"
#include "core/types.h"
#include "distribution/documents/sales_issue.h"
#include "forms/screens/de_form.h"

namespace vdo {

class O_Column;
class O_Custom_Grid;
class O_Flds;
class O_Grid;
class O_PreControl;
class TC_SA_Params;

class TT_DS_Stock_Voucher : public O_DEForm {
 public:
  TT_DS_Stock_Voucher();
  ~TT_DS_Stock_Voucher() override;

  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // ---- What a voucher screen is
  virtual std::string Trans_Type() const = 0;
  virtual int Vou_Sign() const = 0;
  // Whether a distributor is checked against the distributors' table
  // (the issue); otherwise only its dictionary validates it.
  virtual bool Checks_Distr() const { return false; }
  // The mark the header and lines carry in SENT ("B" between branches);
  // empty: the screen sets none and the statement helpers write theirs.
  virtual std::string Sent_Mark() const;

  // ---- Control defaults
  void VOU_DATEInitData(O_PreControl* Sender);
  void STORE_IDInitData(O_PreControl* Sender);
  void BRANCH_IDInitData(O_PreControl* Sender);
  void LOC_IDInitData(O_PreControl* Sender);
  void postedInitData(O_PreControl* Sender);
  void NO_MODIFYInitData(O_PreControl* Sender);
  void TRANS_TYPEInitData(O_PreControl* Sender);
  void VOU_SIGNInitData(O_PreControl* Sender);
  void SENT_CTRLInitData(O_PreControl* Sender);

  // ---- The voucher number: only vouchers marked "B"
  void Valid_Key(O_PreControl* Sender, T_Logic& OK);
  void VOU_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void VOU_IDValid_Filter_Event(O_PreControl* Sender);

  // ---- The distributor: checked where the screen says, his name and
  // notes shown
  void DISTR_IDValidate(O_PreControl* Sender, T_Logic& OK);

  // ---- The grid
  void ID_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void Items_GridBefore_Delete_Row(int Row_No, O_Custom_Grid* Grid, T_Logic& OK);
  void Items_GridSaved_Flds_Event(O_Flds* Flds);
  void TOTAL_COST_COL_Change_Total(double Num);
  // The row's item name, group, weight and packing from its ST_ITEM_TBL row.
  void Fill_Item_Cells(int Row_No);

  // ---- The save
  void O_DEFrmProp1Before_Save(T_Logic& OK);
  void O_DEFrmProp1After_Save(T_Logic& OK);

  // A view-only screen (DS_NO_OP_ST_ISSUE): every permission dropped and
  // the save, modify and delete buttons off.
  void set_no_permission();

  // ---- Private operations of the design
  void Update_Items_Cost();
  virtual void Get_Item_Cost(int Row_No);
  void Set_Period_No();
  // The lines' weight into the header's LABOR.
  Decimal Calc_Doc_Weight();
  void O_DEFrmProp1Saved_Flds_Event(O_Flds& Flds);
  // A new voucher prints "STK_ISSUE" when SA_PRINT_STK is "1", on the
  // SA_STK_PRINTER printer when it is installed (nothing otherwise); the
  // selected printer is put back in every case.
  void Print_Stock_Voucher();
  // Every line with an item into DS_ISSUE_DEL_TBL, in the delete's
  // transaction: 0 or the first failing insert's status.
  int Log_Deleted_Rows();

  // ---- Access for the derived screens and tests
  O_Grid* Items_Grid() const { return f_grid; }
  TC_SA_Params* Sa_Params() const { return f_Sa_Params.get(); }
  const std::string& Shift_Id() const { return F_Shift_Id; }
  const std::string& Shift_Date() const { return F_Shift_Date; }
  std::string ctrl_text(const char* name);
  void set_ctrl_text(const char* name, const std::string& text);
  // The rows whose item cell is not empty.
  std::vector<int> Item_Rows();
  // Those rows' item, gift type, quantity and packing, in order.
  std::vector<Issue_Row> Grid_Rows();
  // The bag line of an issue: the grid's bag row (the bag item with gift
  // type 9) removed, then, when the bags of the other rows (`Bag_Qty`) are
  // not 0, put on the last row when it is empty or on a new one, its item
  // validated and its quantity marked unchanged.
  void Replace_Bag_Line(const std::string& bag_item, Decimal bag_bp);
  // The items of those rows.
  std::vector<std::string> Line_Items();
  Decimal Cell_Dec(const char* column, int row);
  std::string param(const char* name) const;

 protected:
  // Called at the end of the before-save preparation, inside the save's
  // transaction: 0 or a number that refuses the save.
  virtual int Prepare_Stock_Save() { return 0; }
  // Called after the prefix check, with the lines written: 0 or a number.
  virtual int Check_Saved_Stock() { return 0; }
  // Adds the derived screen's columns before the grid is placed.
  virtual void Add_Line_Columns(O_Grid* grid) { (void)grid; }
  // For screens whose lines come from a document only: the item shown, its
  // name, quantity, counter and gift type shown without stopping, the name
  // column narrowed so the gift type fits.
  void Show_Filled_Lines(O_Grid* grid);
  // What the store has free of the row's item: its balance, less what other
  // distributors' orders reserve when DS_SHOW_ORDER_IN_INVOICE is "1"; never
  // below 0.
  Decimal Free_Store_Qty(int Row_No);

  std::string F_Shift_Id;
  std::string F_Shift_Date;
  std::unique_ptr<TC_SA_Params> f_Sa_Params;

 private:
  O_Grid* f_grid = nullptr;
};

}  // namespace vdo
