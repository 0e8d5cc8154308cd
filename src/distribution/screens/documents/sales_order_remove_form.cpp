// The removal of open sales orders (see sales_order_remove_form.h).
#include "distribution/screens/documents/sales_order_remove_form.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "controls/base/control.h"
#include "controls/base/custom_control.h"
#include "controls/edits/date_combo.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/data_table.h"
#include "core/field_list.h"
#include "core/status.h"
#include "core/text.h"
#include "data/statements.h"
#include "distribution/core/sa_params.h"
#include "distribution/documents/sales_order.h"
#include "forms/editors/editor_kit.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"

namespace vdo {
namespace {

// The DOC_ID column of the table.
std::vector<std::string> order_ids(const O_Data_Table& table) {
  // Table rows are read from 0 here, while the grid's rows in this class run from 1. An empty
  // table gives an empty list, and a number found twice is listed twice.
  std::vector<std::string> ids;
  for (int row = 0; row < table.Rows_Count(); ++row)
    ids.push_back(Trim_Text(table.Column("DOC_ID")->Get_asText(row)));
  return ids;
}

}  // namespace

// The base form is built first, then the grid and the button are added to it. f_grid stays null
// until the grid is complete, which is why Fill_Orders_Grid and O_PFrmProp1DoIt test it before
// use.
void TP_DS_Remove_orders::Create(QWidget* owner) {
  O_PForm::Create(owner);
  auto* grid = new O_Grid(this);
  grid->SetName("orders_Grid");
  grid->SetRow_Key_Col_Id("ORDER_ID");
  const T_Control_Mode shown = CONTROL_IS_DISPLAYED;
  // ORDER_ID is the one column open to entry. The others are displayed, and ORDER_ID_Valid writes
  // their cells from the order's header.
  Add_Editor_Columns(grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "", nullptr, "م", "No", false, shown, 40},
      {"ORDER_ID", IS_EDIT, "DOC_ID", nullptr, "رقم الطلب", "Order No", false, CONTROL_IS_EDITED, 110},
      {"DISTR_ID", IS_EDIT, "DISTR_ID", nullptr, "رقم الموزع", "Distr ID", false, shown, 100},
      {"DISTR_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "إسم الموزع", "Distr Name", false, shown, 220},
      {"DOC_DATE", IS_EDIT, "DOC_DATE", nullptr, "التاريخ", "Date", false, shown, 90},
      {"RESERVE_ID", IS_EDIT, "QUOT_ID", nullptr, "مستند الحجز", "Reserve Voucher", false, shown, 110},
      {"Remarks", IS_TEXT_EDIT, "AREMARKS", "LREMARKS", "ملاحظات", "Remarks", false, shown, 200},
  });
  O_Column* order = grid->get_column_by_id("ORDER_ID");
  order->SetDict_ID("SA_SA_ORDER");
  // Runs for a typed number and for the numbers Fill_Orders_Grid puts in, since that method writes
  // ORDER_ID alone and then calls Valid_Cell to have the rest of the row filled.
  order->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { ORDER_ID_Valid(c, r, ok); });
  grid->get_column_by_id("RESERVE_ID")->SetDict_ID("ST_RES_VOU_ID");
  Place_Editor_Grid(*this, grid, 12, 144, 876, 300);
  f_grid = grid;

  auto* load = new O_UserBtn(this);
  load->SetName("Load_Btn");
  load->SetBtn_Id("Load_Btn");
  load->Caption().Assign(Utf8_To_Cp1256("تحميل"), "Load");
  load->setGeometry(740, 80, 148, 28);
  load->SetFlat(false);
  load->SetLanguage(GetLanguage());
  load->SetOnClick([this](QObject*) { Load_BtnClick(); });
}

const O_Form_Handlers& TP_DS_Remove_orders::Form_Handlers() const {
  // Built on the first call and shared by every instance, so it holds member pointers and nothing
  // that belongs to one object.
  static const O_Form_Handlers table = [] {
    using F = TP_DS_Remove_orders;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    return t;
  }();
  return table;
}

void TP_DS_Remove_orders::O_PFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  auto* range = dynamic_cast<O_Date_Combo*>(Get_Control("O_Date_Combo1"));
  if (range == nullptr) return;
  range->SetFromDateEdit(dynamic_cast<O_Date_Range_Edit*>(Get_Control("From_Date")));
  range->SetToDateEdit(dynamic_cast<O_Date_Range_Edit*>(Get_Control("To_Date")));
}

void TP_DS_Remove_orders::Load_BtnClick() { Execute_Error(Fill_Orders_Grid()); }

// Reads the orders holding the fees item first; with NEW_DISTR unchecked it also reads the open
// orders without that condition and keeps the difference. With open orders 1, 2 and 3, of which 2
// holds the item, a checked box lists 2 and an unchecked one lists 1 and 3.
int TP_DS_Remove_orders::Fill_Orders_Grid() {
  auto* from = dynamic_cast<O_Control*>(Get_Control("From_Date"));
  auto* to = dynamic_cast<O_Control*>(Get_Control("To_Date"));
  auto* new_distr = dynamic_cast<O_Control*>(Get_Control("NEW_DISTR"));
  if (f_grid == nullptr || from == nullptr || to == nullptr) return kErr_Invalid_Data;
  const std::string session = Getsession_id();
  TC_SA_Params* params = Get_SA_Params();
  const std::string fees = params != nullptr ? Trim_Text(params->Param_Text("DS_NEW_DISTR_FEES_ITEM")) : "";
  O_Data_Table with_fees;
  if (const int rc = Load_Open_Orders(session, from->GetAsDate(), to->GetAsDate(), fees, with_fees); rc != 0)
    return rc;
  std::vector<std::string> list = order_ids(with_fees);
  // A form without the NEW_DISTR control is treated like an unchecked box.
  if (new_distr == nullptr || new_distr->GetAsLogic() != kLogicTrue) {
    O_Data_Table all;
    if (const int rc = Load_Open_Orders(session, from->GetAsDate(), to->GetAsDate(), "", all); rc != 0) return rc;
    std::vector<std::string> others;
    for (const std::string& id : order_ids(all))
      if (std::find(list.begin(), list.end(), id) == list.end()) others.push_back(id);
    list = std::move(others);
  }
  // The old rows go only after the reads have succeeded, so a failed read returns its status with
  // the previous list still on the screen.
  f_grid->Delete_grid_data();
  for (const std::string& id : list) {
    const int row = f_grid->Add_Empty_Row();
    f_grid->Set_astext("ORDER_ID", row, id);
    // Fills the distributor, date, reservation and remarks of the row through ORDER_ID_Valid.
    f_grid->Valid_Cell("ORDER_ID", row);
  }
  return 0;
}

// Limits the search list to open orders, the same condition ORDER_ID_Valid applies when the number
// is checked.
void TP_DS_Remove_orders::ORDER_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  (void)Sender;
  Flds.Add_Text_Fld("CLOSEDFLAG", "0");
}

void TP_DS_Remove_orders::ORDER_IDvalid_Filter_Event(O_PreControl* Sender) {
  // A constant condition: the number itself is bound by the key's read.
  if (auto* control = dynamic_cast<O_CustomControl*>(Sender)) control->SetValid_Filter("CLOSEDFLAG = \"0\"");
}

// Reads the order's header by its number and fills the row from it. A blank number returns early
// and leaves OK as the caller set it; OK is written only when the order is refused.
void TP_DS_Remove_orders::ORDER_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  const std::string id = Trim_Text(f_grid->Get_astext("ORDER_ID", Row_No));
  if (id.empty()) return;
  O_Flds bind, order;
  bind.Add_Text_Fld("DOC_ID", id);
  bind.Add_Text_Fld("CLOSEDFLAG", "0");
  // The number and the flag are bound, not joined into the SQL text. The left join keeps an order
  // whose distributor has no row in the distributor table; its name is then empty.
  if (Get_Sql_First_Rec(Getsession_id(),
                        {"Select A.DISTR_ID, A.DOC_DATE, A.QUOT_ID, A.AREMARKS, A.LREMARKS, B.ANAME, B.LNAME",
                         "From &" + std::string(kSA_Order_Header_Tbl) + " A",
                         "Left Join &DS_DISTR_TBL B On B.DISTR_ID = A.DISTR_ID",
                         "Where A.DOC_ID = :DOC_ID And A.CLOSEDFLAG = :CLOSEDFLAG"},
                        &bind, &order) != 0) {
    // CLOSEDFLAG is part of the condition, so a closed order and an unknown number both find no
    // record and get the same error.
    OK = Execute_Error(kErr_Code_Not_In_Master);
    return;
  }
  f_grid->Set_astext("DISTR_ID", Row_No, Trim_Text(order.Name_AsText("DISTR_ID")));
  // The name and the remarks hold two texts in one cell, taken from separate fields, so both are
  // set.
  f_grid->Set_atext("DISTR_NAME", Row_No, order.Name_AsText("ANAME"));
  f_grid->Set_ltext("DISTR_NAME", Row_No, order.Name_AsText("LNAME"));
  f_grid->Set_astext("DOC_DATE", Row_No, order.Name_AsDate("DOC_DATE"));
  f_grid->Set_astext("RESERVE_ID", Row_No, Trim_Text(order.Name_AsText("QUOT_ID")));
  f_grid->Set_atext("Remarks", Row_No, order.Name_AsText("AREMARKS"));
  f_grid->Set_ltext("Remarks", Row_No, order.Name_AsText("LREMARKS"));
}

void TP_DS_Remove_orders::O_PFrmProp1DoIt(QObject* Sender) {
  (void)Sender;
  TStringList reserves, orders;
  // Grid rows count from 1. The two lists are filled in step, and an order without a reservation
  // adds an empty text to the first.
  for (int row = 1; f_grid != nullptr && row <= f_grid->Row_Count(); ++row) {
    reserves.push_back(f_grid->Get_astext("RESERVE_ID", row));
    orders.push_back(f_grid->Get_astext("ORDER_ID", row));
  }
  // The orders are deleted only when their reservations went without error. The first failing
  // status becomes the operation's error, so the second step cannot hide it.
  int rc = Delete_Orders_Reservations(Getsession_id(), reserves);
  if (rc == 0) rc = Delete_Orders(Getsession_id(), orders);
  if (rc != 0) SetOp_error(rc);
}

void TP_DS_Remove_orders::O_PFrmProp1After_Commit(QObject* Sender) {
  (void)Sender;
  Do_Clear_Form(this);
}

}  // namespace vdo
