// The release of held shipments (see held_forms.h).
#include "distribution/screens/shipments/held_forms.h"

#include "controls/base/control.h"
#include "core/field_list.h"
#include "core/status.h"
#include "core/text.h"
#include "data/dict_codes.h"
#include "distribution/screens/shipments/ret_dlv_common.h"
#include "distribution/shipments/ship_status_docs.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"

namespace vdo {

// Lets a user list held shipments, one by one or with the Fill button, and weeds the list before
// it is saved. An entered row goes through Check_Row, which reads the shipment's record and fills
// the row's cells from it. Fill_btnClick replaces the rows with the held codes in one go, and
// Before_Save_Rows drops the ticked ones.
void TT_DS_SHIPMENT_UNHELD::Create(QWidget* owner) {
  TT_Ship_Status_Form::Create(owner);
  Make_Form_Button(*this, this, "Fill_btn", "ملئ", "Fill", 748, 146, 130, [this](QObject* s) { Fill_btnClick(s); });
}

// The framework's code check refuses every held code: the record is read
// by code alone and HELD looked at.
int TT_DS_SHIPMENT_UNHELD::Check_Row(O_Column* Col, int Row_No) {
  O_Flds rec;
  if (const int rc = Get_Dict_Code_Rec(Col->GetDictionary(), Grid_Shipment(*f_grid, Row_No), "", rec,
                                       Col->Disable_Prefix());
      rc != 0)
    return rc;
  if (Trim_Text(rec.AsText("HELD")) != "1") return kErr_Invalid_Data;
  if (f_grid->Duplicate_Columns_Values("DS_SHIPMENT", Row_No) != 0) return kErr_Duplicated_Data;
  return Fill_Related_Cells(Col, Row_No, &rec);
}

void TT_DS_SHIPMENT_UNHELD::Before_Save_Rows() {
  // Runs from the last row up, since deleting a row shifts those below it and a forward loop would
  // skip one.
  for (int row = f_grid->Row_Count(); row >= 1; --row)
    if (Trim_Text(f_grid->Get_astext("REMOVE_COL", row)) == "1") f_grid->Force_Delete_Row(row);
}

void TT_DS_SHIPMENT_UNHELD::Fill_btnClick(QObject* Sender) {
  (void)Sender;
  TStringList codes;
  // The codes are fetched before the grid is cleared, so a failed read leaves the user's rows in
  // place.
  if (Execute_Error(Held_Shipments(Getsession_id(), codes)) != kLogicTrue) return;
  f_grid->Clear_grid_data(nullptr);
  f_grid->Remove_Empty_Rows();
  if (!Grid_Shipments(*f_grid).empty()) return;  // the clear was vetoed
  Add_Rows(codes);
}

}  // namespace vdo
