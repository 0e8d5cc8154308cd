// The sales order screen `TT_DS_Sales_Order` ("T_DS_SALES_ORDER",
// definition t_ds_sales_order.json): a data-entry screen over
// SA_SALES_ORDER_HEADER_TBL (dictionary SA_SA_ORDER) with the lines grid
// `Items_Grid` over SA_SALES_ORDER_TRANS_TBL (row key ITEM_ID). Every save
// rewrites the order's reservation voucher (distribution/documents/
// sales_order.h). The lines' rules (prices, discounts, totals, BP/BV, offer
// gifts, item sets, default rows) are distribution/documents/
// sales_order_lines.h: each grid handler copies the grid into a table of
// order rows, runs the rule and writes the table back (rows the rule
// added or deleted included), or, when the rule refuses, shows its number
// and leaves the grid as it was (sales_order_lines_form.cpp).
//
// Header rules:
//   DOC_ID        an order of another service centre 20020 (the button
//                 "Del. Reserve." stays off); a closed order opens without
//                 data entry; the order's invoice shows in AR_INV/INV_DATE.
//   DS_SHIPMENT   may be empty; given, it must exist and the order may not
//                 be older than it by more than a week.
//   LOC_ID        must exist and may not be empty.
//   HOLD_FLAG     entered only on a stored order without transactions.
//   SO_INV_TYPE   with DS_SO_CASH_CREDIT "0" neither shown nor saved.
// A line's requested quantity above what the store has available for this
// order is refused with 1001 (not while the screen clears).
//
// The save, inside the engine's transaction:
//   Before_Save  the handling-fees question 20012 (OK adds the fees item at
//                1); the company's system prefix set to the order's service
//                centre and the order dictionary told to use it (put back
//                after the transaction ends, whatever its outcome); the
//                reservation rebuilt and re-checked (1001 names the item).
//   After_Save   the branch prefix of DOC_ID (20056, 20057).
//   After_Commit the order printed on the order printer and the stock
//                printer when the parameters ask (Output_Services).
// Delete removes the reservation in the delete's transaction.
// "Del. Reserve." closes the order: its voucher deleted, CLOSEDFLAG "1" and
// QUOT_ID emptied in one transaction, then the order shown again.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/decimal.h"
#include "core/types.h"
#include "distribution/documents/sales_order_lines.h"
#include "forms/screens/de_form.h"

namespace vdo {

class O_Column;
class O_Control;
class O_Custom_Grid;
class O_Data_Table;
class O_Flds;
class O_Grid;
class O_PreControl;
class O_UserBtn;
class TC_SA_Params;
class TC_ST_Param;

class TT_DS_Sales_Order : public O_DEForm {
 public:
  TT_DS_Sales_Order();
  ~TT_DS_Sales_Order() override;

  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;
  // 1001 of a refused save names its item.
  T_Logic Execute_Error(int Error_No) override;

  // ---- Form-property events
  void O_DEFrmProp1StartForm(QObject* Sender);
  void O_DEFrmProp1Before_Save(T_Logic& OK);
  void O_DEFrmProp1After_Save(T_Logic& OK);
  void O_DEFrmProp1Before_Delete(T_Logic& OK);
  void O_DEFrmProp1After_Commit(QObject* Sender);

  // ---- Header controls
  void DOC_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void DOC_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void DS_SHIPMENTValidate(O_PreControl* Sender, T_Logic& OK);
  void LOC_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void DISTR_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void DOC_DATEInitData(O_PreControl* Sender);
  void LOC_IDInitData(O_PreControl* Sender);
  void STORE_IDInitData(O_PreControl* Sender);
  void Hold_FlagPreValidate(O_PreControl* Sender, T_Logic& OK);
  void DISTR_Name_DisplayPreValidate(O_PreControl* Sender, T_Logic& OK);
  void del_res_btnClick();

  void O_DEFrmProp1Clear(QObject* Sender);
  void Gross_Disc_RatioValidate(O_PreControl* Sender, T_Logic& OK);
  void Gross_Discount_ValueValidate(O_PreControl* Sender, T_Logic& OK);

  // ---- The grid
  void Item_Id_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void Item_IdCellChange(O_Column* Col, int Row_No);
  void Item_IdSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void Qty_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void Unit_Price_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void Disc_Ratio_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void Disc_Value_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void Items_Grid_Delete_Row(int Row_No, O_Custom_Grid* Grid, T_Logic& OK);
  void Items_GridAfter_Delete_Row(O_Custom_Grid* Grid);
  void Items_GridAfter_Retrieve_Row(int Row_No, O_Custom_Grid* Grid, T_Logic& OK);
  void Items_GridBefore_Clear_Data(O_Custom_Grid* Grid, T_Logic& OK);
  void Items_GridSaved_Flds_Event(O_Flds* Flds);

  // ---- Operations
  Decimal Get_Item_Available_Qty(const std::string& item);
  int Check_Row_Available_Qty(int Row_No);
  // "S" rewrites the reservation, any other op only deletes it; "1" unless
  // the rebuild failed (its status then the operation's error).
  T_Logic Rebuild_Reservation(const std::string& op);
  void Add_Handling_Fees_Item();
  void Show_Order_Invoice();
  void Print_Sales_Order();
  // Line rules run on the grid (see the header).
  void Calc_Row_Amounts(int kind, int Row_No);
  void Calc_Order_Totals(int kind);
  void Calc_BP_BV_Totals();
  void Fill_Default_Items();
  // The row's look by its kind: locked or not, the counter cell's colour.
  void Paint_Order_Row(int Row_No);

  // ---- Access for tests
  O_Grid* Items_Grid() const { return f_grid; }
  TC_SA_Params* Sa_Params() const { return f_Sa_Params.get(); }
  const std::string& Shift_Date() const { return F_Shift_Date; }
  const std::string& Short_Item() const { return f_short_item; }
  std::string ctrl_text(const char* name);
  void set_ctrl_text(const char* name, const std::string& text);
  std::string param(const char* name) const;
  bool Grid_Has_Item(const std::string& item);
  // Test seam: runs at the end of the before-save event.
  static void Set_Before_Save_Seam(std::function<void()> seam);

 protected:
  // The company prefix and the order dictionary's flag put back once the
  // save's transaction ended, committed or not.
  int DoAfter_db_trans() override;

 private:
  O_Control* ctrl(const char* name);
  Decimal Cell_Dec(const char* column, int row);
  // The item's names and the columns its record fills that are not saved.
  void Fill_Item_Cells(int Row_No);
  void Restore_System_Prefix();
  // The grid's columns and the line handlers bound to them.
  void Add_Items_Grid_Columns(O_Grid* grid);
  // The lines' rules against the grid: the context from the header, the
  // grid copied into a table of order rows and back.
  Order_Lines_Context Lines_Context();
  void Grid_To_Rows(O_Data_Table& rows);
  void Rows_To_Grid(O_Data_Table& rows, int validated_row);
  void Show_Totals(const Order_Totals& totals);
  // Runs the rule on the grid's rows; 0 writes them back, a refusal leaves
  // the grid and is shown (1001 of a set component with its box first).
  // The rule's answer.
  int Run_On_Rows(int validated_row, const std::function<int(Order_Lines_Context&, O_Data_Table&)>& rule);
  T_Logic Show_Lines_Error(int rc, const Order_Lines_Context& ctx);

  std::unique_ptr<TC_SA_Params> f_Sa_Params;
  std::unique_ptr<TC_ST_Param> f_St_Params;
  std::string F_Shift_Id;
  std::string F_Shift_Date;
  T_Logic F_Has_Transaction = kLogicFalse;
  // The company's system prefix and the order dictionary's flag when the
  // screen started, and whether a save changed them.
  std::string f_system_prefix;
  T_Logic f_use_system_prefix = kLogicFalse;
  bool f_prefix_changed = false;
  std::string f_short_item;
  O_Grid* f_grid = nullptr;
  O_UserBtn* f_del_res_btn = nullptr;
};

// Registers the sales order screen and the removal of open orders.
void Register_Sales_Order_Screens();

}  // namespace vdo
