// The process screen `TP_DS_PROGRAM_INV` (P_DS_PROGRAM_INV, definition
// p_ds_program_inv.json): program reservation invoices for a list of
// distributors in one run (distribution/invoices/program_invoices.h).
//
// DISTR_GRID lists the distributors, ITEMS_GRID the items and their
// quantities; only items of programs not held can be entered (both item
// filters). The process saves one invoice per distributor in the process
// transaction and shows each number in INVOICE_ID; a failed save rolls the
// whole run back and empties every INVOICE_ID again, since the numbers
// shown before the failure no longer name an invoice. After a commit
// -2002 is shown and the screen cleared.
#pragma once

#include <memory>
#include <string>

#include "core/lines.h"
#include "core/types.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_Column;
class O_Flds;
class O_Grid;
class O_PreControl;
class TC_SA_Params;

class TP_DS_PROGRAM_INV : public O_PForm {
 public:
  TP_DS_PROGRAM_INV();
  ~TP_DS_PROGRAM_INV() override;

  // The engine's creation, the parameters, the shift's date and the grids.
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void DOC_DATEInitData(O_PreControl* Sender);
  void LOC_IDInitData(O_PreControl* Sender);
  void O_PFrmProp1StartForm(QObject* Sender);
  void O_PFrmProp1DoIt(QObject* Sender);
  void O_PFrmProp1After_Commit(QObject* Sender);
  void O_PFrmProp1After_Rollback(QObject* Sender);
  void ITEM_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void ITEM_IDvalid_Filter_Event(O_PreControl* Sender);
  // DISTR_ID and ITEM_ID cells: the code exists (and, for items, is a
  // program item).
  void Valid_Foreign_Cell(O_Column* Col, int Row_No, T_Logic& OK);

  // The items of the programs not held, read again.
  void Load_Program_Item_List();
  // The item condition of the search ("A.") or the validation ("").
  std::string Program_Items_Filter(const std::string& alias) const;
  // The run's status.
  int Make_Program_Invoices();

  O_Grid* Distr_Grid() const { return f_distr_grid; }
  O_Grid* Items_Grid() const { return f_items_grid; }
  TC_SA_Params* Params() const { return f_params.get(); }

  TStringList f_program_item_list;
  std::string F_Shift_Date;

 private:
  std::string ctrl_text(const char* name);
  std::unique_ptr<TC_SA_Params> f_params;
  O_Grid* f_distr_grid = nullptr;
  O_Grid* f_items_grid = nullptr;
};

void Register_Program_Inv_Screen();

}  // namespace vdo
