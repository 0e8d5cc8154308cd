// The invoice screen's printing, its adding of a credit invoice to the
// shipment screen (with the stock its sales order reserved, issued into
// the shipment) and of a cash invoice to the multi cash-invoice screen.
//
// Printing goes through the forms engine's output services: the invoice on
// its own pre-printed stationery on the invoice printer (a credit invoice
// falls back to the first installed printer when its printer is missing;
// the other types print only on theirs), then the stock-issue note of the
// type on the store printer; the printer selected before is selected again
// at the end. Nothing prints for a screen inside the multi cash-invoice
// screen, a credit invoice of a shipment (it prints with the shipment)
// unless `force_print`, an invoice the table does not hold, or a return of
// a credit invoice.
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "core/field_list.h"
#include "core/data_table.h"
#include "core/err_log.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/statements.h"
#include "data/transactions.h"
#include "distribution/core/sa_params.h"
#include "distribution/screens/invoices/inv_form.h"
#include "distribution/screens/payment/pay_late_auto.h"
#include "distribution/shipments/order_issue.h"
#include "forms/base/open_forms.h"
#include "forms/base/report_services.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"

namespace vdo {

namespace {

// The installed printer of that name (case ignored); "" when none.
std::string Installed(const std::vector<std::string>& printers, const std::string& name) {
  if (Trim_Text(name).empty()) return std::string();
  for (const std::string& printer : printers)
    if (Upper_Text(printer) == Upper_Text(Trim_Text(name))) return printer;
  return std::string();
}

// The grid of the screen that has the column.
O_Custom_Grid* Grid_With_Column(O_Form& form, const char* column_id) {
  for (QWidget* child : form.findChildren<QWidget*>())
    if (auto* grid = dynamic_cast<O_Custom_Grid*>(child); grid != nullptr && grid->get_column_by_id(column_id) != nullptr)
      return grid;
  return nullptr;
}

// The grid's last row when it is empty, else a new one.
int New_Row(O_Custom_Grid& grid) {
  const int row = grid.Get_New_Row();
  return row > 0 ? row : grid.Add_Empty_Row();
}

// A grid's rows as they were, to take back what a failed run added.
struct Grid_Mark {
  O_Custom_Grid* grid = nullptr;
  int rows = 0;
  bool last_empty = false;
};

Grid_Mark Mark_Grid(O_Custom_Grid* grid) {
  Grid_Mark mark{grid};
  if (grid == nullptr) return mark;
  mark.rows = grid->Row_Count();
  mark.last_empty = mark.rows > 0 && grid->Empty_Row(mark.rows) == kLogicTrue;
  return mark;
}

void Take_Back(const Grid_Mark& mark) {
  if (mark.grid == nullptr) return;
  for (int row = mark.grid->Row_Count(); row > mark.rows; --row) mark.grid->Force_Delete_Row(row);
  if (mark.last_empty && mark.grid->Row_Count() >= mark.rows && mark.grid->Empty_Row(mark.rows) != kLogicTrue)
    mark.grid->Force_Delete_Row(mark.rows);
  mark.grid->update();
}

O_Custom_Grid* Bonus_Deduct_Grid(O_Form& form) {
  if (auto* grid = dynamic_cast<O_Custom_Grid*>(form.Get_Control("DISTR_BONUS_DEDUCT_GRID"))) return grid;
  return form.findChild<O_Custom_Grid*>("DISTR_BONUS_DEDUCT_GRID");
}

}  // namespace

std::string TD_E_ABS_INV::Stock_Note_Layout(const std::string& inv_type) {
  if (inv_type == "CA") return "CA_STK_INV";
  if (inv_type == "CR") return "CR_STK_INV";
  if (inv_type == "RC") return "RET_CA_STK_INV";
  return "RET_CR_STK_INV";
}

T_Logic TD_E_ABS_INV::Print_Invoice() {
  T_Logic result = kLogicFalse;
  if (f_cash_inv_id_col != nullptr) return result;
  if (!Trim_Text(ctrl_text("DS_SHIPMENT")).empty() && !force_print) return result;
  const std::string type = Inv_Type();
  if (type == "RD") return result;
  O_Flds keys, row;
  keys.Add_Text_Fld("FLAG_TYPE", type);
  keys.Add_Text_Fld("DOC_ID", ctrl_text("DOC_ID"));
  keys.Add_Text_Fld("DISTR_ID", ctrl_text("DISTR_ID"));
  if (Get_Sql_First_Rec(Getsession_id(),
                        {"Select DOC_ID From &AR_INV_TBL", "Where FLAG_TYPE = :FLAG_TYPE And DOC_ID = :DOC_ID",
                         "And DISTR_ID = :DISTR_ID"},
                        &keys, &row) != 0)
    return result;
  O_Output_Services& output = Output_Services();
  const std::string remembered = output.Current_Printer();
  const std::vector<std::string> printers = output.Printer_Names();
  if (param("SA_PRINT_INV") == "1") {
    std::string printer = Installed(printers, param(type == "CR" ? "SA_CR_INV_PRINTER" : "SA_INV_PRINTER"));
    if (printer.empty() && type == "CR" && !printers.empty()) printer = printers.front();
    if (!printer.empty()) {
      output.Select_Printer(printer);
      output.Print_Form_Preprint(*this, 0);
      result = kLogicTrue;
    }
  }
  if (param("SA_PRINT_STK") == "1") {
    if (const std::string printer = Installed(printers, param("SA_STK_PRINTER")); !printer.empty()) {
      Sort_Items();
      output.Select_Printer(printer);
      output.Print_Preprint_Layout(*this, Stock_Note_Layout(type), 0);
      result = kLogicTrue;
    }
  }
  if (!remembered.empty()) output.Select_Printer(remembered);
  return result;
}

void TD_E_ABS_INV::O_DEFrmProp1Print(QObject* Sender) {
  (void)Sender;
  Print_Invoice();
}

O_Form* TD_E_ABS_INV::Shipment_Form() {
  if (auto* linked = dynamic_cast<O_Form*>(f_shipment_form)) return linked;
  return dynamic_cast<O_Form*>(
      Find_Open_Form(Is_credit_Invoice(Inv_Type()) == kLogicTrue ? "T_DS_SHIPMENT" : "T_DS_CASH_SHIP"));
}

T_Logic TD_E_ABS_INV::Add_Inv_To_Shipment() {
  if (Trim_Text(ctrl_text("DS_SHIPMENT")).empty()) return kLogicFalse;
  O_Form* shipment = Shipment_Form();
  if (shipment == nullptr) return kLogicFalse;
  Silent_On();
  const std::string doc_id = ctrl_text("DOC_ID");
  const char* column = On_Sale() ? "INV_DOC_ID" : "RET_INV_ID";
  if (O_Custom_Grid* grid = Grid_With_Column(*shipment, column)) {
    bool present = false;
    for (int row = 1; row <= grid->Row_Count() && !present; ++row)
      present = Trim_Text(grid->Get_astext(column, row)) == doc_id;
    if (!present) {
      int row = grid->Row_Count();
      if (row == 0 || grid->Empty_Row(row) != kLogicTrue) row = grid->Add_Empty_Row();
      grid->Set_astext(column, row, doc_id);
      grid->Valid_Cell(column, row);
    }
  }
  if (auto* distr = dynamic_cast<O_Control*>(shipment->Get_Control("DISTR_ID"));
      distr != nullptr && distr->Empty_Data() == kLogicTrue) {
    distr->SetAsText(ctrl_text("DISTR_ID"));
    distr->DoValidate();
  }
  if (Is_credit_Invoice(Inv_Type()) == kLogicTrue && param("DS_SHIPMENT_PLACE_IN_INVOICE") == "1") {
    for (const auto& [name, second] : {std::pair<const char*, const char*>{"DS_SHIPMENT_PLACE", "DS_SHIPMENT_PLACE_2"},
                                       {"DS_SHIPMENT_COMP", "DS_SHIPMENT_COMP_2"}}) {
      auto* target = dynamic_cast<O_Control*>(shipment->Get_Control(name));
      if (target == nullptr || target->isHidden()) target = dynamic_cast<O_Control*>(shipment->Get_Control(second));
      if (target == nullptr || target->isHidden()) continue;
      target->SetAsText(ctrl_text(name));
      target->DoValidate();
    }
  }
  Silent_Off();
  T_Logic result = kLogicTrue;
  if (const std::string so_id = ctrl_text("SO_ID"); On_Sale() && !Is_Null_Value(so_id)) {
    if (const int rc = Issue_Order_To_Shipment(*shipment); rc != 0) {
      // The invoice stays committed and in the shipment; the order's stock
      // is not issued, which the cashier must hear of.
      result = kLogicFalse;
      Execute_Error(rc);
      Write_Err_Log(Getsession_id(), "Inv " + Inv_Type() + " " + doc_id + " - sales order " + so_id +
                                         " is not issued to shipment " + ctrl_text("DS_SHIPMENT") + " - error " +
                                         std::to_string(rc));
    }
  }
  Save_Shipment_Form(*shipment);
  return result;
}

int TD_E_ABS_INV::Load_Order_Stock_Docs(O_Form& shipment) {
  O_Data_Table docs;
  const int rc = Issue_Sales_Order_Stock(Getsession_id(), ctrl_text("DS_SHIPMENT"), ctrl_text("SO_ID"), Inv_Type(),
                                         docs);
  if (rc != 0) return rc;
  O_Custom_Grid* grid = Grid_With_Column(shipment, "ST_DOC_ID");
  if (grid == nullptr) return 0;
  for (int t = 0; t < docs.Rows_Count(); ++t) {
    const int row = New_Row(*grid);
    grid->Set_astext("ST_DOC_ID", row, docs.Get_Cell_AsText("ST_DOC_ID", t));
    grid->Set_astext("ORG_VOU", row, docs.Get_Cell_AsText("ORG_VOU", t));
    grid->Set_astext("ST_DISTR_ID", row, docs.Get_Cell_AsText("DISTR_ID", t));
    grid->Set_astext("STOCK_WEIGHT", row, docs.Get_Cell_AsText("STOCK_WEIGHT", t));
  }
  grid->update();
  return 0;
}

int TD_E_ABS_INV::Issue_Order_To_Shipment(O_Form& shipment) {
  const std::string session = Getsession_id();
  const Grid_Mark docs = Mark_Grid(Grid_With_Column(shipment, "ST_DOC_ID"));
  const Grid_Mark bonus = Mark_Grid(Bonus_Deduct_Grid(shipment));
  int rc = Start_Session_Trans(session);
  if (rc == 0) rc = Load_Order_Stock_Docs(shipment);
  if (rc == 0) {
    const std::string offer_date = ctrl("OFFER_CALC_DATE") != nullptr ? ctrl("OFFER_CALC_DATE")->AsDate() : "";
    rc = Pay_Order_Distrs_Bonus(shipment, ctrl_text("DS_SHIPMENT"), ctrl_text("SO_ID"), offer_date,
                                ctrl("DOC_DATE")->AsDate());
  }
  if (rc != 0) Set_Session_Error_No(session, rc);
  const int ended = End_Session_Trans(session);
  if (rc == 0) rc = ended;
  // Rolled back: the shipment screen must not list vouchers or payments
  // that were never written.
  if (rc != 0) {
    Take_Back(docs);
    Take_Back(bonus);
  }
  return rc;
}

bool TD_E_ABS_INV::Add_To_Cash_Inv_Column() {
  if (f_cash_inv_id_col == nullptr || (Inv_Type() != "CA" && Inv_Type() != "RC")) return false;
  O_Custom_Grid* grid = f_cash_inv_id_col->Parent_Grid();
  if (grid == nullptr) return false;
  const std::string column = f_cash_inv_id_col->ID();
  const std::string doc_id = ctrl_text("DOC_ID");
  for (int row = 1; row <= grid->Row_Count(); ++row)
    if (Trim_Text(grid->Get_astext(column, row)) == doc_id) return false;
  const int row = New_Row(*grid);
  grid->Set_astext(column, row, doc_id);
  if (grid->Valid_Cell(column, row) != kLogicTrue) grid->Force_Delete_Row(row);
  return true;
}

void TD_E_ABS_INV::Save_Shipment_Form(O_Form& shipment) {
  Silent_On();
  shipment.do_Save_Form_Data();
  Silent_Off();
  if (!in_hidden_state()) shipment.show();
  hide();
}

}  // namespace vdo
