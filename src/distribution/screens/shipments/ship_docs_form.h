// The packing station's screen that moves documents into and out of a
// shipment, `TP_DS_Shipment_Add_Remove` (P_DS_SHIPMENT_ADD_REMOVE).
//
// The packer loads a shipment not yet counted (status "0" or "1"); its
// credit invoices (INV_GRID) and sales issue vouchers (ST_DOC_GRID) on the
// first page and its credit returns (RET_INV_GRID) on the second are read
// by the screen. Further documents are typed into the grids (a document
// may come from another shipment that is not yet counted, a return from
// one not yet delivered) and listed ones are ticked "Del". Every change
// reprices the shipment from the documents' weight (`Recalc_Ship_Price`).
// The process, in the process transaction, stops at its first failure and
// rolls back whole:
//   1 `Recalc_Ship_Price`
//   2 `Refresh_Expense_Invoice`: the shipping-expense invoice follows the
//     price (unless the shipment's type charges no shipping)
//   3 the expense invoice's number stored on the shipment, while the
//     shipment is still not counted (-1176 when another station counted it)
//   4-9 `Attach_Invoices`, `Detach_Invoices`, `Attach_Returns`,
//     `Detach_Returns`, `Attach_Vouchers`, `Detach_Vouchers`: one bound
//     statement per document, conditioned on the shipment it named when
//     listed still holding it and still not counted (not delivered for
//     returns): -1176 otherwise (ship_doc_links.h)
//   10 `Refresh_Touched_Shipments`: the expense invoice of every other
//     shipment a document came from repriced, then the totals of this
//     shipment and of those recomputed
// After the commit the screen clears. The grids themselves are never saved
// nor their rows deleted by the forms engine.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/decimal.h"
#include "core/types.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_Column;
class O_Control;
class O_Custom_Grid;
class O_Flds;
class O_Grid;
class O_PreControl;

class TP_DS_Shipment_Add_Remove : public O_PForm {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // ---- Form and key events
  void O_PFrmProp1StartForm(QObject* Sender);
  void O_PFrmProp1DoIt(QObject* Sender);
  void O_PFrmProp1After_Commit(QObject* Sender);
  void DS_ShipmentValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_ShipmentSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void DS_SHIPMENTValid_Filter_Event(O_PreControl* Sender);

  // ---- Grid and cell events
  void INV_DOC_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void ST_DOC_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void RET_INV_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void INV_GRIDPreValidate(O_PreControl* Sender, T_Logic& OK);
  void ST_DOC_GRIDPreValidate(O_PreControl* Sender, T_Logic& OK);
  void RET_INV_GRIDPreValidate(O_PreControl* Sender, T_Logic& OK);
  // A number only on a typed row, while the shipment is not delivered.
  void INV_DOC_ID_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  // "Del" of invoices and vouchers only while the shipment is not counted.
  void INV_DEL_FLAG_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void ST_DOC_DEL_FLAG_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  // A typed document: its row read (-1106 when there is none), refused
  // while its shipment is counted (20038) or delivered (20037, returns), an
  // invoice that is its shipment's expense invoice refused with "Can not
  // Choose exp. invoice"; accepted ones reprice.
  void INV_DOC_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void ST_DOC_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void RET_INV_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  // "Del" on this shipment's own expense invoice is refused ("Can not
  // delete exp. invoice"); else the shipment is repriced.
  void INV_DEL_FLAG_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void RET_INV_DEL_FLAG_Valid(O_Column* Col, int Row_No, T_Logic& OK);

  // ---- Steps
  // Σ INV_WEIGHT of invoice rows not ticked "Del" less Σ RET_INV_WEIGHT of
  // such return rows (vouchers do not count).
  Decimal Docs_Weight();
  // SHIP_TOTAL_WEIGHT := `Docs_Weight`; WEIGHT_PRICE := the type's fixed
  // SHIPPING_AMOUNT when above 0, else the shipping price of that weight.
  void Recalc_Ship_Price();
  int Refresh_Expense_Invoice();
  int Attach_Invoices();
  int Detach_Invoices();
  int Attach_Returns();
  int Detach_Returns();
  int Attach_Vouchers();
  int Detach_Vouchers();
  int Refresh_Touched_Shipments();
  // Steps 1 to 10 of the header comment; 0 or the first failure.
  int Process_Documents();

  // ---- Access for tests
  O_Grid* Grid(const char* name) const;
  std::string ctrl_text(const char* name);
  bool Can_Access() const { return f_can_access; }
  // The shipments step 10 recomputes, this one first.
  std::vector<std::string> Touched_Shipments();

 private:
  O_Grid* make_grid(QWidget* page, const char* name, const std::vector<Editor_Column>& columns);
  void set_ctrl(const char* name, const std::string& text);
  Decimal ctrl_dec(const char* name);
  // The shipment's type and expense-invoice figures into their controls.
  int Load_Extras();
  // The three grids read again for the shown shipment.
  int Load_Grids();
  void Clear_Grids();
  bool loaded_row(const char* grid, int row) const;
  std::string shown_status();
  // A column of the loaded shipment's row ("" without one): the place and
  // company combos show names.
  std::string record_text(const char* name);
  // The document row of the kind typed into the row, with its shipment's
  // status and expense invoice; -1106 when there is none.
  int Read_Doc(const char* grid, int row, const std::string& kind, const std::string& id, O_Flds& found);
  // A document of one grid typed into a row: its cells copied from the
  // `Read_Doc` row after its shipment's status passes `status_ok` (refused
  // with `refusal` otherwise) and `refuse` (when given) lets it in; then
  // "Del" starts unticked and the shipment reprices. 0 when taken or the
  // cell is empty.
  struct Doc_Cell {
    enum How { kText, kArabic, kLatin };
    const char* column;
    const char* field;
    How how = kText;
  };
  struct Typed_Doc {
    const char* grid;
    const char* id_col;
    const char* del_col;
    const char* kind;
    bool (*status_ok)(const std::string&);
    int refusal;
    std::vector<Doc_Cell> cells;
  };
  int Take_Doc(const Typed_Doc& doc_type, int Row_No, T_Logic& OK,
               const std::function<bool(const O_Flds&, const std::string&)>& refuse = {});

  bool f_can_access = false;
  std::map<std::string, int> f_loaded_rows;  // per grid: rows 1..n came from disk
};

void Register_Ship_Docs_Screen();

}  // namespace vdo
