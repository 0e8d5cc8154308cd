// The bakery items dialog `TA_DS_Show_bakery_Items` (screen id
// A_DS_SHOW_PROGRAM_ITEMS): for a list of shipments, the total quantity of
// every bakery item (part type holding "R") over their invoices and sales
// stock vouchers (distribution/shipments/ship_returns.h,
// `Load_Bakery_Items`). Grid GRID_DATA, shown only: ITEM_ID, ITEM_NAME,
// QTY (the issued quantity, summed) and INV_QTY (the invoiced quantity,
// always hidden). Its process button is hidden: the user reads and closes.
#pragma once

#include "core/lines.h"
#include "core/types.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_Grid;

class TA_DS_Show_bakery_Items : public O_PForm {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void O_PFrmProp1StartForm(QObject* Sender);
  void O_PFrmProp1DoIt(QObject* Sender);
  // The grid emptied and filled with the shipments' totals; nothing read
  // for an empty list. The read's status (shown).
  int Load_Items(const TStringList& shipments);

  O_Grid* Grid_Data() const { return f_grid; }

 private:
  O_Grid* f_grid = nullptr;
};

// Creates the dialog, loads the shipments' totals and shows it modally.
void Show_Bakery_Items(T_Language language, const std::string& session_id, const TStringList& shipments);

void Register_Bakery_Items_Screen();

}  // namespace vdo
