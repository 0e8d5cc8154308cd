// The multi cash-invoice screen `TT_DS_Cash_Inv_multi`
// (T_DS_CASH_INV_MULTI, definition t_ds_cash_inv_multi.json): a process
// screen at a service-centre counter that collects the cash invoices
// (INV_GRID) and cash returns (RET_INV_GRID, hidden) saved from it during
// the session, and prints them all with one button.
//
// It holds no record of its own. "Invoice Form" and "Ret. Invoice" open the
// cash invoice and cash return screens (the open one when there is one)
// with the menu permissions "CASH_INV" / "RET_CASH_INV", no update or
// delete for non-administrators, the distributor copied only into an empty
// DISTR_ID, and this screen's column as their cash-invoice column: each
// one saved adds its number here. Rows are never typed, inserted or
// deleted in either list.
//
// The print button (position 2) prints every listed invoice, then every
// listed return, in grid order, through hidden invoice screens; then -2002
// and the screen is cleared.
#pragma once

#include <memory>
#include <string>

#include "core/decimal.h"
#include "core/types.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_Column;
class O_Custom_Grid;
class O_Grid;
class O_PreControl;
class TC_SA_Params;
class o_preForm;

class TT_DS_Cash_Inv_multi : public O_PForm {
 public:
  TT_DS_Cash_Inv_multi();
  ~TT_DS_Cash_Inv_multi() override;

  // The engine's creation; the parameters, the open shift, the numbering
  // options; the grids and the two buttons.
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void O_DEFrmProp1StartForm(QObject* Sender);
  void DOC_DATEInitData(O_PreControl* Sender);
  void LOC_IDInitData(O_PreControl* Sender);
  void LOC_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void DISTR_IDValidate(O_PreControl* Sender, T_Logic& OK);
  // A listed invoice or return: its record into the row, stored, totals.
  void INV_DOC_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void RET_INV_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void Show_invoice_BtnClick(QObject* Sender);
  void Show_Ret_invoice_BtnClick(QObject* Sender);
  // The print button: every listed invoice and return printed, -2002, cleared.
  void Print_All(QObject* Sender);

  // The opened screens (also what the buttons do).
  o_preForm* Open_Invoice_Form();
  o_preForm* Open_Ret_Invoice_Form();
  void Calc_Totals();

  O_Grid* Inv_Grid() const { return f_inv_grid; }
  O_Grid* Ret_Inv_Grid() const { return f_ret_grid; }
  TC_SA_Params* Params() const { return f_params.get(); }
  const std::string& Shift_Id() const { return F_Shift_Id; }
  const std::string& Shift_Date() const { return F_Shift_Date; }

 private:
  std::string ctrl_text(const char* name);
  void set_ctrl_dec(const char* name, Decimal value);
  Decimal Column_Sum(O_Grid* grid, const char* column);
  // The document's record into the row: 0, kErr_Code_Not_In_Master or the read's status.
  int Read_Doc_Row(O_Grid* grid, int row, const std::string& type, const std::string& id);
  o_preForm* Prepare_Doc_Form(const std::string& form_id, const std::string& menu_id);
  void Link_Doc_Form(o_preForm* form, const std::string& menu_id, O_Column* column);
  void Print_Docs(const char* class_name, O_Grid* grid, const char* column);

  std::unique_ptr<TC_SA_Params> f_params;
  std::string F_Shift_Id;
  std::string F_Shift_Date;
  O_Grid* f_inv_grid = nullptr;
  O_Grid* f_ret_grid = nullptr;
};

void Register_Cash_Inv_Multi_Screen();

}  // namespace vdo
