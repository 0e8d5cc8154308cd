// The cash (counter) shipment: one DS_SHIPMENT_TBL row marked DETAILED "A"
// that gathers what a distributor takes away at a service centre in one
// visit, and the net amount he pays.
//
//   `TT_DS_Abs_Cash_Ship`  the document: header, three pages and five grids
//                          (cash invoices, cash returns, shipment items and
//                          sales issue vouchers, bonus payments and bonus
//                          deductions), the totals, the save and delete
//                          rules. Never opened by itself.
//   `TT_DS_Cash_Ship`      the counter screen T_DS_CASH_SHIP: Save New, the
//                          five document buttons, the payment fill, the
//                          deduction documents at save, the printing after
//                          every commit.
//   `TS_DS_CASH_SHIP`      the number's search screen S_DS_CASH_SHIP.
//
// The grids are read by the screen, one bound statement each, when a
// shipment loads; the engine neither saves nor deletes their rows. The
// invoices listed are tied to the shipment by one statement after the
// header is saved; each bonus payment and each deduction is a document of
// its own, whose lines carry the shipment number: the grid row shows that
// line and is never inserted a second time.
//
// Screens opened from here find this one by its screen id T_DS_CASH_SHIP
// and hand their numbers back into the columns INV_DOC_ID, RET_INV_ID and
// ST_DOC_ID (distribution/shipments/ship_opener.h), then save it.
//
// Lifecycle: new record (Save New enabled, document buttons disabled) →
// Save New → existing record → documents made in their own screens →
// payments and deductions → Save → printing after the commit. Deleting
// keeps the invoices, returns and vouchers (they keep the shipment number)
// and removes the deduction lines and links; no status moves here.
#pragma once

#include <memory>
#include <string>

#include "core/decimal.h"
#include "core/lines.h"
#include "core/types.h"
#include "forms/screens/de_form.h"
#include "forms/search/search_form.h"

namespace vdo {

class O_Column;
class O_Control;
class O_Flds;
class O_Grid;
class O_PreControl;
class O_UserBtn;
class TC_SA_Params;
class U_Abs_form;
class o_preForm;

class TT_DS_Abs_Cash_Ship : public O_DEForm {
 public:
  TT_DS_Abs_Cash_Ship();
  ~TT_DS_Abs_Cash_Ship() override;

  void Create(QWidget* owner) override;
  void Setsession_id(const std::string& id) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // ---- Form events
  void O_DEFrmProp1StartForm(QObject* Sender) { (void)Sender; }
  void O_DEFrmProp1Before_Save(T_Logic& OK);
  void O_DEFrmProp1After_Save(T_Logic& OK);
  void O_DEFrmProp1After_Delete(T_Logic& OK);

  // ---- Header handlers
  void DOC_DATEInitData(O_PreControl* Sender);
  void LOC_IDInitData(O_PreControl* Sender);
  void LOC_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void SHIP_FLAGInitData(O_PreControl* Sender);
  void DISTR_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_CASH_ShipValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_CASH_ShipSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void DS_CASH_ShipValid_Filter_Event(O_PreControl* Sender);

  // ---- Cells: a document number typed or handed back loads its row and
  // the totals run; a deduction amount only on a row with a distributor.
  void INV_DOC_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void RET_INV_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void DEDUCT_CALC_COMM_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void DEDUCT_CALC_COMM_Valid(O_Column* Col, int Row_No, T_Logic& OK);

  // ---- Routines
  // INVOICES_TOTAL, RETURN_TOTAL, DEDUCT_TOTAL (payments + deductions) and
  // SHIPMENT_AMOUNT from the grids' sums, as decimals.
  void Calc_Totals();
  // The five grids read again for the shown shipment; the first failing
  // read's status.
  int Load_Grids();
  // The items grid from the shipment's net items (cash types, all kinds).
  int Load_Items();
  // The deduction grid's documents' lines and links deleted, row by row;
  // the first failure's status.
  int Delete_Deductions();

  // ---- Access for tests and the derived screen
  O_Grid* Grid(const char* name) const;
  O_Control* ctrl(const char* name);
  std::string ctrl_text(const char* name);
  Decimal ctrl_dec(const char* name);
  std::string Doc_Date();
  const std::string& Shift_Date() const { return F_Shift_Date; }

 protected:
  void set_ctrl_dec(const char* name, Decimal value);
  std::string param(const char* name);
  // A refusal: shown, kept as the session's error, OK false.
  void Refuse(int rc, T_Logic& OK);

  std::string F_Shift_Date;
  std::string F_Shift_Id;
  std::unique_ptr<TC_SA_Params> ds_Params;

 private:
  void Make_Pages();
  // The row's columns from the stored document of the type; 0,
  // kErr_Code_Not_In_Master, or the read's status.
  int Read_Doc_Row(O_Grid* grid, int row, const std::string& type, const std::string& id);
  Decimal Column_Sum(const char* grid, const char* column);

  std::string f_shown_shipment;
};

class TT_DS_Cash_Ship : public TT_DS_Abs_Cash_Ship {
 public:
  TT_DS_Cash_Ship();
  ~TT_DS_Cash_Ship() override;

  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;
  // The inherited writer; then Invoice Form and Ret. Invoice (when shown)
  // enabled exactly while the record exists, Save New exactly while not.
  void SetRecExist(T_Logic v) override;

  // ---- Form events
  void O_DEFrmProp1StartForm(QObject* Sender);
  void O_DEFrmProp1Before_Save(T_Logic& OK);
  void O_DEFrmProp1After_Commit(QObject* Sender);
  void O_DEFrmProp1Print(QObject* Sender);
  void DISTR_IDPreValidate(O_PreControl* Sender, T_Logic& OK);

  // ---- Buttons
  void Save_new_BtnClick();
  void Show_invoice_BtnClick();
  void Show_Ret_invoice_BtnClick();
  void stock_issue_BtnClick();
  void Show_Change_inv_BtnClick();
  void Show_Change_gift_BtnClick();
  void FILL_DESERVE_BTNClick(int Row_No);

  // ---- Operations
  // Numbers and stores a new header (nothing when the record exists) and
  // loads it; the status shown.
  int Save_New_Cash_Ship();
  // Each deduction row's document brought in line, in row order; the
  // first failure's status.
  int Save_Deductions();
  // The listed invoices and returns through the owned screens, then the
  // two layouts on the user's printers; nothing for a blank number.
  void print_shipment();

  // The screen a document button opened (null when refused or when no
  // screen of that id is registered).
  o_preForm* Open_Doc_Screen(const char* button);

 private:
  o_preForm* Prepare_Doc_Form(const std::string& form_id, const std::string& menu_id, bool set_session,
                              bool force_load_perms);
  void Give_Perms(o_preForm* form, const std::string& menu_id);
  void Preset(o_preForm* form, const char* target, const char* source);
  void Preset_All(o_preForm* form, bool with_loc);
  void Fix_Control(o_preForm* form, const char* name, const std::string& value);
  void Show_Btn_By_Perm(const char* button, const std::string& menu_id);
  void Print_Docs(U_Abs_form* screen, const char* grid, const char* column);

  std::unique_ptr<U_Abs_form> f_inv_print;
  std::unique_ptr<U_Abs_form> f_ret_print;
};

class TS_DS_CASH_SHIP : public O_Query_Search_Form {
 public:
  void Create(QWidget* owner) override;
  int Activate_Form() override;
};

// The search statement as it stands, before the number's own condition.
TStringList Cash_Ship_Search_Sql();

void Register_Cash_Ship_Screens();

}  // namespace vdo
