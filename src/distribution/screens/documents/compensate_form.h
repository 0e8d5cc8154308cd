// The compensation screen `TT_DS_COMPENSATE` ("T_DS_COMPENSATE",
// definition t_ds_compensate.json, dictionary DS_COMPENSATE): a data-entry
// screen over DS_COMPENSATE_TBL with the items grid `ITEMS_GRID` over
// DS_COMPENSATE_DETAIL_TBL (row key COUNTER). Each row names an item, its
// quantity, its kind (shortage "0" / damage "1") and the credit invoice
// ("CR") or sales issue voucher ("SL_IS_SLO_O") that issued it. The rules of
// the compensation are distribution/documents/compensation.h.
//
//   - A row's document kind is fixed once it holds a document number; an
//     invoice number goes only into a "CR" row, a voucher number only into
//     a "SL_IS_SLO_O" row, the item only after the document. With a header
//     shipment, only that shipment's documents are offered and accepted.
//   - A quantity above what is still out (plus the row's stored quantity)
//     is refused with 1029: of an invoice, the lesser of each line's issued
//     quantity and its DLV_QTY (made true first: returns received are no
//     longer out); of a voucher, its quantity. A stored document of another
//     service centre is refused with 20020.
//   - Before save: a new document is numbered first (its number goes on the
//     damage voucher); a stored one has its stored rows undone; then the
//     rows are applied, the damage voucher written (its number shown in
//     ST_DAMAGE_DOC) and the weights and totals of each row's shipment
//     recomputed. After delete: the compensation undone. Any failure shows
//     its message and rolls the whole transaction back.
//   - Released on close (opened from the menu) a committed save prints the
//     screen; a creator that keeps the screen (the missing-quantity check)
//     prints one sheet per document with `print_separate_invoices`.
#pragma once

#include <memory>
#include <string>

#include "core/decimal.h"
#include "core/enums.h"
#include "core/types.h"
#include "forms/screens/de_form.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_Column;
class O_Control;
class O_Flds;
class O_Grid;
class O_PreControl;
class TC_SA_Params;

class TT_DS_COMPENSATE : public O_DEForm {
 public:
  TT_DS_COMPENSATE();
  ~TT_DS_COMPENSATE() override;

  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // ---- Header handlers
  void DS_COMPENSATEValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_COMPENSATESearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void DS_SHIPMENTSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void DS_SHIPMENTValid_Filter_Event(O_PreControl* Sender);
  void VOIDInitData(O_PreControl* Sender);
  void LOC_IDInitData(O_PreControl* Sender);

  // ---- Grid handlers
  void INV_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void INV_IDvalid_Filter_Event(O_PreControl* Sender);
  void INV_ID_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void INV_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void ST_DOC_ID_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void ST_DOC_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void ST_DOC_IDvalid_Filter_Event(O_PreControl* Sender);
  void ST_DOC_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void ITEM_DOC_TYPE_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void ITEM_ID_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void ITEM_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void ITEM_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void QTY_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void Items_GridSaved_Flds_Event(O_Flds* Flds);

  // ---- Form-property events
  void O_DEFrmProp1Before_Save(T_Logic& OK);
  void O_DEFrmProp1After_Save(T_Logic& OK);
  void O_DEFrmProp1StartForm(QObject* Sender);
  void O_DEFrmProp1After_Commit(QObject* Sender);
  void O_DEFrmProp1After_Delete(T_Logic& OK);

  // ---- Operations
  // The grid's rows with an item as compensation rows, applied with the
  // operation (a save of a stored document undoes its stored rows first);
  // ST_DAMAGE_DOC shows the damage voucher. 0 with no row; else the
  // routine's status.
  int Run_Compensation(T_Form_Operation operation);
  // One sheet of `TDS_Compensate_inv_items` per distinct invoice, then per
  // distinct voucher, of the grid, each with that document's rows.
  void print_separate_invoices(QObject* Sender = nullptr);

  // ---- Access
  O_Grid* Items_Grid() const { return f_grid; }
  TC_SA_Params* Sa_Params() const { return ds_Params.get(); }
  std::string ctrl_text(const char* name);
  void set_ctrl_text(const char* name, const std::string& text);

 private:
  O_Control* ctrl(const char* name);
  std::string cell(const char* column, int row);
  std::string param(const char* name) const;
  // The row's shipment and that shipment's distributor (INV_DS_SHIPMENT,
  // SHIPMENT_DISTR_ID) from its invoice or voucher, which must exist (and
  // belong to the header shipment when one is given): 0, kErr_No_Data, or a
  // read's status.
  int Fill_Doc_Shipment(int Row_No, bool invoice);
  // The document cell (INV_ID or ST_DOC_ID) checked by `Fill_Doc_Shipment`,
  // its refusal shown.
  T_Logic Valid_Doc_Cell(O_Column* Col, int Row_No);
  // The header shipment's condition for a document column, or "".
  std::string Shipment_Condition(const char* alias);

  std::unique_ptr<TC_SA_Params> ds_Params;
  O_Grid* f_grid = nullptr;
};

// The sheet printed per document of a compensation (screen id
// "DS_COMPENSATE_INV_ITEMS"): the shipment, the document, the distributor
// and a display-only grid of the document's items.
class TDS_Compensate_inv_items : public O_PForm {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;
  void O_PFrmProp1StartForm(QObject* Sender);
  O_Grid* Items_Grid() const { return f_grid; }

 private:
  O_Grid* f_grid = nullptr;
};

// Registers the compensation screen and its sheet.
void Register_Compensate_Screens();

}  // namespace vdo
