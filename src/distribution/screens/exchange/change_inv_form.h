// The item exchange screen `TT_DS_CHANGE_INV` (T_DS_CHANGE_INV, dictionary
// DS_CHANGE_INV, definition t_ds_change_inv.json): one exchange of items
// against one original cash ("CA") or credit ("CR") invoice, with four
// display-only grids: the returned and new invoice items
// (INV_RET_ITEMS_GRID, INV_ISSUE_ITEMS_GRID on DS8702) and the stock rows
// to receive and to issue (ST_RET_ITEMS_GRID, ST_ISSUE_ITEMS_GRID on
// DS8703); FLAG_TYPE keeps the rows of one table apart (the original type
// on the new side, "RC"/"RD" on the returned side).
//
// The lines are entered in four invoice screens this screen owns and keeps
// hidden, each in change mode (`IS_CHANGE_Inv` "1"): the cash or credit
// return screen marks the returned lines of the original invoice, the cash
// or credit invoice screen takes the new lines with the invoicing rules.
// The Return and New buttons show the pair's screen modally; its OK
// (`CHANGE_Inv_Ok` "1") copies its lines into this screen's grids
// (distribution/documents/change_inv.h), then the bag line of the new side
// is recomputed (distribution/documents/sales_issue.h's bag rule). A
// Cancel puts the embedded screen back to what the grids hold, so lines
// the user did not confirm are never written with the exchange.
//
// States of the original invoice:
//   none      type and number editable; the buttons do nothing.
//   chosen    ORG_INV_IDValidate accepted it: a credit type needs the
//             shipment (20052), the invoice that bills a shipment's
//             shipping amount is refused (20033), one held in the
//             record-in-use registry is refused (-1160, nothing locked);
//             then it is locked for this screen and the embedded screens
//             are prepared. Type and number stay editable until a row is
//             in either item grid.
//   cleared   `O_DEFrmProp1Clear`: the embedded screens cleared, the pair
//             forgotten, the lock released (so too on close).
// A stored exchange is shown read-only: no modify, no buttons; its delete
// is switched off once its shipment's status is "2" or above (as text).
//
// Every value that reaches the database is bound; the validity filters,
// which are SQL text, carry their values as escaped literals.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/decimal.h"
#include "distribution/documents/change_inv.h"
#include "distribution/documents/change_inv_save.h"
#include "forms/screens/de_form.h"

namespace vdo {

class O_Column;
class O_Control;
class O_Custom_Grid;
class O_Grid;
class TC_SA_Params;
class TD_E_ABS_INV;
class TD_E_Abs_Ret_Inv;
class TD_E_CA_INV;
class TD_E_CR_INV;
class TD_E_RC_INV;
class TD_E_RT_INV;

class TT_DS_CHANGE_INV : public O_DEForm {
 public:
  TT_DS_CHANGE_INV();
  ~TT_DS_CHANGE_INV() override;

  void Create(QWidget* owner) override;
  void Setsession_id(const std::string& id) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // ---- Handlers of the definition
  void O_DEFrmProp1StartForm(QObject* Sender);
  void O_DEFrmProp1Clear(QObject* Sender);
  void O_DEFrmProp1CloseForm(QObject* Sender);
  void Valid_Key(O_PreControl* Sender, T_Logic& OK);
  void DS_CHANGE_INVSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void DS_CHANGE_INVValid_Filter_Event(O_PreControl* Sender) { (void)Sender; }
  void ORG_INV_TYPEPreValidate(O_PreControl* Sender, T_Logic& OK);
  void ORG_INV_IDPreValidate(O_PreControl* Sender, T_Logic& OK);
  void ORG_INV_TYPEValidate(O_PreControl* Sender, T_Logic& OK);
  void ORG_INV_TYPEChangeValue(O_PreControl* Sender);
  void ORG_INV_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void ORG_INV_IDValid_Filter_Event(O_PreControl* Sender);
  void ORG_INV_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void DISTR_IDPreValidate(O_PreControl* Sender, T_Logic& OK);
  void DISTR_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_SHIPMENTPreValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_SHIPMENTValidate(O_PreControl* Sender, T_Logic& OK);
  void STORE_IDInitData(O_PreControl* Sender);
  void LOC_IDInitData(O_PreControl* Sender);
  void DOC_DATEInitData(O_PreControl* Sender);
  void Inv_Ret_ITEM_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void Inv_Issue_ITEM_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void Return_BtnClick(QObject* Sender);
  void New_BtnClick(QObject* Sender);
  void Shipment_form_BtnClick(QObject* Sender);
  // The save and the delete: the four documents written or deleted in the
  // save's transaction (distribution/documents/change_inv_save.h).
  //   before save    20052 a credit exchange without shipment; -1188 no
  //                  returned row; 20030 new BP below returned BP (the
  //                  grids' totals, exact); the store's default; the
  //                  returned quantities (the item's text, then -1176);
  //                  the shower shares (20076, 20082); then the documents
  //                  and the hold mark, their numbers into the header.
  //   after save     the number's prefix (20056, 20057), the shipment's
  //                  totals, the original's delivered and returned
  //                  quantities.
  //   after commit   a new exchange only: printed, handed back to its
  //                  opener, and every open exchange screen cleared when
  //                  it names a shipment.
  //   after delete   the four documents deleted, then the same refresh as
  //                  after save (the shipment's totals included).
  void O_DEFrmProp1Before_Save(T_Logic& Result);
  void O_DEFrmProp1After_Save(T_Logic& Result);
  void O_DEFrmProp1After_Commit(QObject* Sender);
  void O_DEFrmProp1After_Rollback(QObject* Sender) { (void)Sender; }
  void O_DEFrmProp1After_Delete(T_Logic& Result);
  // The four layouts: the invoices' pair on SA_INV_PRINTER when
  // SA_PRINT_INV is "1", the stock pair (the stock grids sorted by shelf
  // and bin) on SA_STK_PRINTER when SA_PRINT_STK is "1"; a printer not
  // installed skips its pair; the printer selected before comes back.
  void Print_Change_Doc();
  // Sorts both stock grids by SHELF_NO, then BIN_LOC.
  void Sort_Stock_Grids();
  // With a shipment: the new and return invoice numbers written into the
  // open opener's INV_DOC_ID and RET_INV_ID columns, then
  // `Save_And_Show_Opener`.
  void Return_To_Opener();
  // The opener saved with message boxes off, shown, and this screen hidden.
  void Save_And_Show_Opener();
  // The exchange as its documents need it: the header and the confirmed
  // rows of the two item grids.
  Change_Inv_Docs Screen_Docs();

  // ---- The embedded screens, each created on first use
  TD_E_RC_INV* Get_Ret_Cash_Inv();
  TD_E_RT_INV* Get_Ret_Credit_Inv();
  TD_E_CA_INV* Get_New_Cash_Inv();
  TD_E_CR_INV* Get_New_Credit_Inv();
  // The pair chosen for the original type; null until an invoice is chosen.
  TD_E_Abs_Ret_Inv* F_Ret_Inv = nullptr;
  TD_E_ABS_INV* F_New_Inv = nullptr;

  // ---- Operations
  void Clear_Inv_Forms();
  void Prepare_Ret_Inv_Form();
  void Prepare_New_Inv_Form();
  // 20033 when a shipment's shipping amount is billed by this credit
  // invoice; 0 otherwise, or the read's failure.
  int Check_Shipping_Amount_Inv(const std::string& inv_id);
  void Load_Org_Inv_Disc_Ratio();
  void Fill_Return_Grids();
  void Fill_New_Grids();
  void Remove_Bag_Rows();
  void Add_Bag_Items();
  void Calc_Ret_Totals();
  void Calc_New_Totals();
  void Sum_Ret_Grid_Totals();
  void Sum_New_Grid_Totals();
  void Calc_Rest_Qtys();
  // The embedded screen put back to the rows of the exchange's grids
  // (after a Cancel).
  void Restore_Ret_Inv_Form();
  void Restore_New_Inv_Form();
  // "T_DS_CASH_SHIP" for a cash original, "T_DS_SHIPMENT" otherwise.
  std::string Opener_Form_Id();
  // What an opening shipment screen presets: store (when given), the
  // distributor (only while empty), shipment, shipping company and place
  // (when given), service centre, and the invoice type fixed. Each value
  // validated as if entered; the first refusal's "0".
  T_Logic Preset_From_Opener(const std::string& store, const std::string& distr, const std::string& shipment,
                             const std::string& comp, const std::string& place, const std::string& loc,
                             const std::string& org_type);

  // ---- State
  O_Grid* Inv_Issue_Grid() const { return f_inv_issue; }
  O_Grid* Inv_Ret_Grid() const { return f_inv_ret; }
  O_Grid* St_Issue_Grid() const { return f_st_issue; }
  O_Grid* St_Ret_Grid() const { return f_st_ret; }
  TC_SA_Params* Params() const { return ds_Params.get(); }
  std::string Org_Type();
  std::string Ret_Type() { return Change_Return_Type(Org_Type()); }

  std::unique_ptr<TC_SA_Params> ds_Params;
  std::string F_Shift_Id;
  std::string F_Shift_Date;

  // Every cell of a grid's rows, by column id.
  using Grid_Cells = std::vector<std::vector<std::pair<std::string, std::string>>>;

 protected:
  O_Control* ctrl(const char* name);
  // The control's trimmed text; "" for a null value (an empty code shows
  // as its format's zeros).
  std::string ctrl_text(const char* name);
  void set_num(const char* name, Decimal value);
  std::string param(const char* name);
  // Set by a sister screen before Create: the new-items grid also stores
  // PACKING_ID (the item a row replaces) and REL_ID.
  bool F_Gift_Columns = false;

 private:
  // What an embedded screen held when it was last confirmed or prepared:
  // a Cancel puts it back.
  struct Saved_Lines {
    const TD_E_ABS_INV* form = nullptr;
    Grid_Cells rows;
  };
  void Make_Grids();
  void Make_Buttons();
  bool Item_Grids_Have_Rows();
  // The Return and New buttons on or off.
  void Set_Item_Buttons(bool on);
  // The embedded screen made as this screen keeps it.
  template <class Screen>
  Screen* Make_Inv_Form(std::unique_ptr<Screen>& slot, const char* class_name, const char* id);
  // The embedded screen shown modally; true when it came back confirmed.
  bool Show_Inv_Form(TD_E_ABS_INV& form);
  // The lines of an embedded screen's grid as the exchange reads them.
  std::vector<Change_Inv_Line> Inv_Lines(TD_E_ABS_INV& form, bool returns);
  // The rows into an item grid and a stock grid (emptied first).
  void Put_Rows(O_Grid& items, O_Grid& stock, const std::vector<Change_Item_Row>& rows,
                const std::vector<Change_Stock_Row>& stock_rows);
  std::vector<Change_Item_Row> Grid_Item_Rows(O_Grid& grid);
  void Show_Totals(const Change_Totals& ret, const Change_Totals& added);
  void Hand_Ret_Inv_Form(TD_E_Abs_Ret_Inv& form);
  void Hand_New_Inv_Form(TD_E_ABS_INV& form);

  std::unique_ptr<TD_E_RC_INV> F_Ret_Cash_Inv;
  std::unique_ptr<TD_E_RT_INV> F_Ret_Credit_Inv;
  std::unique_ptr<TD_E_CA_INV> F_New_Cash_Inv;
  std::unique_ptr<TD_E_CR_INV> F_New_Credit_Inv;
  O_Grid* f_inv_issue = nullptr;
  O_Grid* f_inv_ret = nullptr;
  O_Grid* f_st_issue = nullptr;
  O_Grid* f_st_ret = nullptr;
  std::string f_last_org_id;
  Saved_Lines f_ret_saved;
  Saved_Lines f_new_saved;
};

void Register_Change_Inv_Screen();

}  // namespace vdo
