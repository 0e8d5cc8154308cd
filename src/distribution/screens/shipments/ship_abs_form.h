// The shipment screen base `TT_DS_Abs_Shipment` (T_DS_SHIPMENT, dictionary
// DS_SHIPMENT, definition t_ds_shipment.json): the header of a stored
// shipment over DS_SHIPMENT_TBL and, on three pages, the documents that
// name it: credit invoices (INV_GRID), sales issue vouchers (ST_DOC_GRID),
// credit returns (RET_INV_GRID), deserved-commission payments
// (DISTR_BONUS_DEDUCT_GRID) and calculated deductions (DISTR_DEDUCT_GRID).
//
// The grids are read by the screen, one bound statement each, when a
// shipment loads; the framework neither retrieves, saves nor deletes their
// rows. A save writes the header (never SHIPMENT_STATUS, VOID, HELD or the
// delivery fields: the status machine owns them), links the listed credit
// invoices and the returns the fill added, and raises status "0" to "1"
// through the prepare step when PREPARE_STATUS is "30". Every header write
// is first guarded by an update conditioned on the status the screen
// loaded: a shipment another station moved meanwhile refuses with -1176.
//
// Totals and weights are decimals summed from the grids; they agree with
// `Update_Shipment_Totals`. The shipment expense invoice is made and
// dropped through two virtual operations a derived screen gives a body.
#pragma once

#include <QRect>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/data_table.h"
#include "core/decimal.h"
#include "core/types.h"
#include "forms/screens/de_form.h"

namespace vdo {

class O_Control;
class O_CustomControl;
class O_Flds;
class O_Grid;
class O_PreControl;
class O_Column;
class TC_SA_Params;

class TT_DS_Abs_Shipment : public O_DEForm {
 public:
  TT_DS_Abs_Shipment();
  ~TT_DS_Abs_Shipment() override;

  void Create(QWidget* owner) override;
  void Setsession_id(const std::string& id) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // ---- Form events
  void O_DEFrmProp1StartForm(QObject* Sender);
  void O_DEFrmProp1Before_Save(T_Logic& OK);
  void O_DEFrmProp1After_Save(T_Logic& OK);
  void O_DEFrmProp1Before_Delete(T_Logic& OK);
  void O_DEFrmProp1After_Delete(T_Logic& OK) { (void)OK; }

  // ---- Header handlers
  void DS_ShipmentValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_ShipmentUser_Button_Click(O_PreControl* Sender);
  void DS_ShipmentSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void DS_ShipmentValid_Filter_Event(O_PreControl* Sender) { (void)Sender; }
  void DISTR_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_SHIPMENT_PLACEValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_SHIPMENT_PLACE_2Validate(O_PreControl* Sender, T_Logic& OK);
  void DS_SHIPMENT_COMPValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_SHIPMENT_COMP_2Validate(O_PreControl* Sender, T_Logic& OK);
  void DS_SHIPMENT_COMP_2Search_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void DS_SHIPMENT_TYPEValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_SHIPMENT_PLACEload_order_Event(std::string& order);
  void AREA_SHIPMENT_PLACEValidate(O_PreControl* Sender, T_Logic& OK);
  void LOC_IDInitData(O_PreControl* Sender);
  void LOC_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void DOC_DATEInitData(O_PreControl* Sender);
  void OLD_DS_SHIPMENTValidate(O_PreControl* Sender, T_Logic& OK);
  void PREPARE_STATUSPreValidate(O_PreControl* Sender, T_Logic& OK) { (void)Sender, (void)OK; }
  void SHIP_FLAGInitData(O_PreControl* Sender) { (void)Sender; }
  void Fill_Ret_BtnClick();

  // ---- Grid rows: a document number typed or appended (the invoice and
  // return screens append theirs) loads its row and recomputes.
  void INV_DOC_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void RET_INV_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void ST_DOC_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);

  // ---- Operations the derived screens call
  O_Control* Ship_Comp_Ctrl();
  O_Control* Ship_Place_Ctrl();
  std::string Get_Ship_Place();
  int save_shipment_changes();
  void Set_Prepared_Status();
  void Set_Actual_Status();
  int Load_Deductions();
  // The grids read again for the shown shipment (one statement each).
  int Load_Grids();

  // ---- Totals, weights and the shipping charge
  void Remove_Duplicate_Invoices();
  void Calc_Totals();
  void Recalc_Shipment();
  int Recalc_And_Store_Totals();
  int Store_Shipment_Totals();
  Decimal Get_Ret_Actual_Weight();
  Decimal Check_Ret_Actual_Weight(int Row_No);
  void Check_Ret_Actual_Weights();
  int Load_Inv_Weights();
  int Load_Stock_Weights(const std::string& vou_id);
  void Calc_Weight_Price();
  Decimal Packing_Weight();
  void Calc_Weight_Diff();
  int Make_Ship_Charge_Invoice();
  int Count_Invoices();
  void Fill_Returns();
  void Fill_Returns_Of_Invoices();
  void Fill_Returns_Of_Distributors();

  // ---- Delete cascade
  int Delete_Stock_Vouchers();
  int Delete_Stock_Voucher(const std::string& type, const std::string& vou_id);
  int Delete_Invoice_Lines();
  // The first live invoice or return of the shipment other than its
  // expense invoice; "" when none (or the read failed: `rc`).
  std::string First_Live_Document(int& rc);

  // ---- Access for tests and derived screens
  O_Grid* Grid(const char* name) const;
  std::string ctrl_text(const char* name);
  // DOC_DATE as stored ("YYYY-MM-DD"), whatever calendar it is shown in.
  std::string Doc_Date();
  Decimal ctrl_dec(const char* name);
  void set_ctrl_dec(const char* name, Decimal value);
  const std::string& Loaded_Status() const { return f_loaded_status; }
  Decimal Packing_Unit_Weight() const { return f_packing_unit_weight; }
  bool Uses_Comp_Combo() const { return f_use_ds_comp_combo; }

 protected:
  std::string F_Shift_Date;
  std::string F_Shift_Id;
  bool f_in_prepare_state = false;
  Decimal f_packing_unit_weight;
  std::unique_ptr<O_Data_Table> f_ship_fees_disc_table;
  bool f_use_ds_comp_combo = true;
  std::unique_ptr<TC_SA_Params> ds_Params;

 private:
  void Make_Pages();
  void Setup_Place_Comp_Ctrls();
  // The guard of every header write: the row taken by an update
  // conditioned on the loaded status; 0 or kErr_Rec_Changed.
  int Guard_Shipment_Row();
  Decimal Column_Sum(const char* grid, const char* column);
  int Add_Return(const std::string& ret_id);
  // The INV_GRID row of the expense invoice, added when missing, with the
  // invoice's columns loaded.
  void Show_Expense_Inv_Row(const std::string& inv_id);
  // The row's columns from the record of the document ("CR", "RD", or a
  // sales issue voucher otherwise); 0, kErr_Code_Not_In_Master, or the
  // read's status.
  int Read_Doc_Row(O_Grid* grid, int row, const std::string& kind, const std::string& id);
  std::string param(const char* name);

  std::string f_shown_shipment;  // the number whose data the screen shows
  std::string f_loaded_status;   // SHIPMENT_STATUS as loaded
  std::vector<std::string> f_added_returns;  // returns the fill added
};

// One button of a shipment screen's button table.
struct Ship_Button {
  const char* id;
  const char* atext;  // UTF-8
  const char* ltext;
  std::function<void()> click;
};
// The table's buttons made on `form` in its language, the n-th (from 0) at
// `place(n)`.
void Place_Ship_Buttons(O_DEForm& form, const std::vector<Ship_Button>& buttons,
                        const std::function<QRect(int)>& place);

// The distributor typed into `id` on a shipment screen checked against the
// distributors (OK false when refused); when known, PERSONAL_BP and
// TOTAL_DISTR_BP of `form` show the distributor's own and the network's
// points of DOC_DATE's month.
void Show_Distr_Month_BP(O_DEForm& form, O_CustomControl* id, T_Logic& OK);

void Register_Ship_Abs_Form_Screen();

}  // namespace vdo
