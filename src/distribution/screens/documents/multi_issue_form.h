// The multi-invoice stock issue screen `TT_DS_Stock_issue_multi`
// (T_DS_STOCK_ISSUE_MULTI, document number DS_STOCK_ISSUE_MULTI): issues in
// one step what all open invoices of one distributor and type still owe,
// at one sales location, from one store, as one sales issue voucher per
// invoice under a shared document number. The rules are
// distribution/documents/multi_issue.h; this screen moves them between the
// controls and its two grids, INV_GRID (one row per invoice) and
// ITEMS_GRID (one row per invoice line to issue).
//
//   - "Fill invoices" (new documents only) releases this screen's record
//     registrations, empties both grids, reads the open lines, drops the
//     items the store cannot give in full, and fills the grids; each
//     invoice is first checked against the record-in-use registry: one held
//     by another screen stops the fill with -1160 and both grids empty;
//     the others are registered as in use by this screen. The bag line
//     goes last, on the last invoice.
//   - The distributor is locked once an invoice row exists, the type once
//     an items row exists. Rows are never typed; deleting an invoice row
//     takes its items rows with it; the bag line is recomputed after every
//     delete.
//   - The save (its save and delete events replace the engine's writing):
//     before it, under the invoices' and items' locks, the rows are checked
//     against a fresh reading (1219) and the store (1001); then the
//     vouchers, the invoice marks and the document number are written and
//     the checks repeated over what is on disk (1001); after it the
//     number's branch prefix (20056, 20057) and DLV_QTY. Any refusal leaves
//     nothing; the registrations are released on every failed save.
//   - After the commit: the vouchers are handed to the open shipment screen
//     of the type (column ST_DOC_ID, that screen's header saved in its own
//     transaction), which is shown while this screen hides; a document
//     without shipment is printed; every open screen of this id is
//     cleared.
//   - A stored document is loaded by its number and can be printed or
//     deleted, never modified; a delivered or paid shipment shows 20036
//     and switches save and delete off. The delete logs the document and
//     its lines and rewrites DLV_QTY.
#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/decimal.h"
#include "core/lines.h"
#include "core/types.h"
#include "distribution/documents/multi_issue.h"
#include "distribution/screens/search/search_screens.h"
#include "forms/screens/de_form.h"

namespace vdo {

class O_Column;
class O_Flds;
class O_Form;
class O_Grid;
class O_PreControl;
class TC_SA_Params;

class TT_DS_Stock_issue_multi : public O_DEForm {
 public:
  TT_DS_Stock_issue_multi();
  ~TT_DS_Stock_issue_multi() override;

  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;
  // Every clear (the clear button, a clear after a commit, a new start)
  // also releases the invoices this screen registered.
  void Clear_Form() override;

  // ---- Handlers
  void O_PFrmProp1StartForm(QObject* Sender);
  void DOC_DATEInitData(O_PreControl* Sender);
  void STORE_IDInitData(O_PreControl* Sender);
  void LOC_IDInitData(O_PreControl* Sender);
  void BRANCH_IDInitData(O_PreControl* Sender);
  void TRANS_TYPEInitData(O_PreControl* Sender);
  void DS_STOCK_ISSUE_MULTIValidate(O_PreControl* Sender, T_Logic& OK);
  void DISTR_IDPreValidate(O_PreControl* Sender, T_Logic& OK);
  void DISTR_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void INV_TYPEPreValidate(O_PreControl* Sender, T_Logic& OK);
  void INV_TYPEChangeValue(O_PreControl* Sender);
  void DS_SHIPMENTPreValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_SHIPMENTValidate(O_PreControl* Sender, T_Logic& OK);
  void Fill_InvoicesClick(QObject* Sender);
  void INV_DOC_ID_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void INV_DOC_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void QTY_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void O_deFrmProp1Before_Save(T_Logic& OK);
  void O_deFrmProp1Save(QObject* Sender);
  void O_deFrmProp1After_Save(T_Logic& OK);
  void O_DEFrmProp1After_Commit(QObject* Sender);
  void O_deFrmProp1After_Rollback(QObject* Sender);
  void O_deFrmProp1Delete(QObject* Sender);
  void O_deFrmProp1After_Delete(T_Logic& OK);
  void O_deFrmProp1Clear(QObject* Sender);
  void O_deFrmProp1CloseForm(QObject* Sender);
  void O_deFrmProp1PrePrint(QObject* Sender);
  void Shipment_form_BtnClick(QObject* Sender);

  // ---- Operations
  // The non-empty items rows ordered by SHELF_NO, then BIN_LOC (the
  // picking order).
  void Sort_Items();
  // Printing after the commit of a document without shipment.
  void Print_Issue(QObject* O);
  // The fill; 0, -1160 (an invoice held elsewhere), or a read's status.
  int Fill_From_Open_Invoices();
  // The grids from the open lines; 0, or -1160 / the registry's status
  // (both grids then empty, this screen's registrations released).
  int Fill_Issue_Grids(const std::vector<Open_Issue_Line>& lines);
  void Add_Bag_Line();
  void Remove_Invoice_Items(const std::string& inv_id);
  void Set_Inv_Actual_Status(int Row_No);
  void Refresh_Ship_Status();
  int Check_Ship_Paid();
  Decimal Get_Item_Qty(int Row_No);
  Decimal Item_Total_Qty(const std::string& item_id);
  int Check_Rest_Qty();
  int Check_Issued_Qty();
  int Save_Multi_Issue();
  // The next document number into the key control and `doc_no`; 0, or
  // kErr_Empty_Key_Control when none could be drawn.
  int Assign_Doc_Number(std::string& doc_no);
  // 20052 for a credit document without shipment, else 1018 without items
  // rows, else 0.
  int Empty_Doc_Error();
  int Refresh_Invoices_Dlv_Qty();
  int Load_Voucher_Items();
  int Delete_Multi_Issue();
  O_Form* Get_Shipment_Form();
  void Add_To_Shipment();
  void Save_And_Show_Shipment();

  O_Grid* Inv_Grid() const { return f_inv_grid; }
  O_Grid* Items_Grid() const { return f_items_grid; }
  // The document as the grids and controls hold it.
  Multi_Issue_Doc Screen_Doc();
  // The item the last save refused with 1001.
  const std::string& Short_Item() const { return f_short_item; }
  std::string ctrl_text(const char* name);
  void set_ctrl_text(const char* name, const std::string& text);
  TC_SA_Params* Sa_Params() const { return f_params.get(); }

  // Test seam: runs inside the save with "checked" after the checks before
  // the write (the invoices and items are locked by then).
  static void Set_Save_Seam(std::function<void(const std::string&)> seam);

 private:
  std::string param(const char* name) const;
  std::string bag_item() const { return param("DS_BAG_ITEM"); }
  std::string inv_dict() const;
  std::vector<int> item_rows();
  std::vector<int> inv_rows();
  void fill_item_cells(int row);
  void clear_grids();
  Decimal cell_dec(O_Grid* grid, const char* column, int row);

  std::unique_ptr<TC_SA_Params> f_params;
  std::string F_Shift_Id;
  std::string F_Shift_Date;
  QPointer<O_Form> f_shipment_form;
  O_Grid* f_inv_grid = nullptr;
  O_Grid* f_items_grid = nullptr;
  std::string f_short_item;
  std::string f_deleted_inv;
};

// The search screen of the document numbers `TS_DS_STOCK_ISSUE_MULTI`
// (S_DS_STOCK_ISSUE_MULTI): one row per TO_PRJ_ID of the sales issue
// vouchers with the latest date, shipment, distributor and name of the
// group, ordered by number. The single-invoice vouchers, whose TO_PRJ_ID
// is empty, form one row with an empty number.
class TS_DS_STOCK_ISSUE_MULTI : public O_Distr_Search_Form {
 protected:
  void Build_Grid(O_Query_Search_Grid& grid) override;
};

// The statement of that search.
TStringList Multi_Issue_Search_Sql();

// Registers the screen and its search screen.
void Register_Multi_Issue_Screen();

}  // namespace vdo
