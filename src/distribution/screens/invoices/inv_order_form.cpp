// Filling the invoice from an open sales order of the same service centre:
// the order's search and validity filters (every value bound, or, in the
// validity condition the engine takes as text, a quoted literal), its
// reference rules for order-driven invoicing, its header into the invoice
// and its lines into the grid (the order's gift lines and the lines of a
// reserve invoice left out).
#include <string>

#include "controls/base/control.h"
#include "core/codec.h"
#include "core/data_table.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/sql_text.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "distribution/core/sa_params.h"
#include "distribution/invoices/bound_query.h"
#include "distribution/screens/invoices/inv_form.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "session/message_boxes.h"

namespace vdo {

namespace {

// A line whose UNIT names a reserve invoice is not copied; an empty or null
// one is (the order's own lines).
constexpr const char* kNo_Reserve_Unit = "00000000000000000000";

}  // namespace

// Both conditions are needed: with category O and a MAX_ORDER of 0 this is not a batch, and the
// rules for single orders apply.
bool TD_E_ABS_INV::Order_Batch() {
  return get_extra_value("SHIPMENT_CATEGORY") == "O" && Text2Num(get_extra_value("MAX_ORDER")) > 0;
}

void TD_E_ABS_INV::SO_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr) return;
  // An order with no CLOSEDFLAG counts as open, hence the separate null test; a plain comparison
  // with null would drop it.
  std::string where = "A.SL_LOC_ID = ##SO_LOC_ID and ((A.CLOSEDFLAG < ##SO_CLOSED) OR (A.CLOSEDFLAG IS NULL))";
  Flds.Add_Text_Fld("SO_LOC_ID", ctrl_text("LOC_ID"));
  Flds.Add_Text_Fld("SO_CLOSED", "1");
  if (param("DS_SO_CASH_CREDIT") == "1") {
    where += " and (A.SO_INV_TYPE = ##SO_INV_TYPE)";
    Flds.Add_Text_Fld("SO_INV_TYPE", Inv_Type());
  }
  if (Order_Batch()) {
    where += " and (A.ADELIVERY like ##SO_STAMP ESCAPE \"!\")";
    // The escape character in the condition must be the one that Like_Prefix_Pattern puts before
    // wildcards in the stamp; change them together.
    Flds.Add_Text_Fld("SO_STAMP", Like_Prefix_Pattern(get_extra_value("ORDER_STAMP")));
  } else if (const std::string distr = ctrl_text("DISTR_ID"); !distr.empty()) {
    where += " and (A.DISTR_ID = ##SO_DISTR_ID)";
    // The distributor narrows the search outside a batch, and just when one has been entered; in a
    // batch the stamp takes its place.
    Flds.Add_Text_Fld("SO_DISTR_ID", distr);
  }
  control->SetSQL_Where(where);
}

// Repeats the rules of the search filter for an order number that is typed in, so the two must be
// kept in step. The distributor is left out here; SO_IDValidate takes it from the order.
std::string TD_E_ABS_INV::SO_Valid_Filter() {
  std::string where = " (SL_LOC_ID=" + Sql_Literal(ctrl_text("LOC_ID")) + ") and ((CLOSEDFLAG < " +
                      Sql_Literal("1") + ") OR (CLOSEDFLAG IS NULL))";
  if (param("DS_SO_CASH_CREDIT") == "1") where += " and (SO_INV_TYPE = " + Sql_Literal(Inv_Type()) + ")";
  if (Order_Batch())
    where += " and (ADELIVERY like " + Sql_Literal(Like_Prefix_Pattern(get_extra_value("ORDER_STAMP"))) +
             " ESCAPE \"!\")";
  return where;
}

void TD_E_ABS_INV::SO_IDValid_Filter_Event(O_PreControl* Sender) {
  if (auto* control = dynamic_cast<O_CustomControl*>(Sender)) control->SetValid_Filter(SO_Valid_Filter());
}

// Accepts or refuses the chosen order and, if it passes, fills the invoice from it. OK is written
// on refusal alone; on success it keeps the value the caller gave it.
void TD_E_ABS_INV::SO_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* control = dynamic_cast<O_Control*>(Sender);
  if (control == nullptr) return;
  O_Flds order;
  // A lookup that succeeds but brings back no fields is refused as well, because everything below
  // reads from them.
  if (Valid_Foreign_Id(control, kLogicTrue, &order) != 0 || order.count() == 0) {
    OK = kLogicFalse;
    return;
  }
  f_order_id = Trim_Text(control->GetAsText());
  f_order_date = order.Name_AsDate("DOC_DATE");
  const std::string reference = Trim_Text(order.Name_AsText("ADELIVERY"));
  if (O_Control* ref = ctrl("SO_ORDER_REF")) ref->SetAsText(reference);
  if (O_Control* reserve = ctrl("RSRV_ID")) reserve->SetAsText(Trim_Text(order.Name_AsText("QUOT_ID")));
  // These reference rules hold for category O alone. In a batch the reference must contain the
  // stamp, in capitals or not; outside one, a reference of more than 5 characters is refused, so
  // 12345 passes and 123456 does not.
  if (get_extra_value("SHIPMENT_CATEGORY") == "O") {
    if (Order_Batch()) {
      if (Upper_Text(reference).find(Upper_Text(get_extra_value("ORDER_STAMP"))) == std::string::npos) {
        Show_Message(GetLanguage(), Utf8_To_Cp1256("رقم مسلسل المرجعي غير مطابق"), "Order Max Ref not matched");
        OK = kLogicFalse;
        return;
      }
    } else if (reference.size() > 5) {
      Show_Message(GetLanguage(), Utf8_To_Cp1256("امر البيع له رقم مسلسل لايمكن إستخدامه في الفاتورة"),
                   "can not user Order with  bulk ");
      OK = kLogicFalse;
      return;
    }
  }
  // The header goes first so that the distributor is in place when the grid's cell checks run for
  // the lines.
  Fill_From_Order_Header(order);
  Fill_Grid_From_Order();
  if (const int rc = Check_Fees_Hold_Credit(); rc != 0) {
    OK = Execute_Error(rc);
    // Whatever Execute_Error answers, a failed check must not let the order through, so a true
    // answer is turned into false.
    if (OK == kLogicTrue) OK = kLogicFalse;
    return;
  }
  if (param("DS_USE_ORDER_DATE_WITH_PROGRAMS") == "1") {
    const std::string date = order.Name_AsText("DOC_DATE");
    set_footer_panel_label_text(Utf8_To_Cp1256("تاريخ امر البيع = ") + date, "Order Date = " + date);
  }
}

int TD_E_ABS_INV::Fill_From_Order_Header(const O_Flds& order) {
  if (O_Control* distr = ctrl("DISTR_ID")) {
    distr->SetAsText(Trim_Text(order.Name_AsText("DISTR_ID")));
    Valid_Foreign_Control(distr);
  }
  if (O_Control* remarks = ctrl("REMARKS")) {
    // The remarks are replaced even when the order has none, unlike the shipment fields below,
    // which keep their value if the order's is empty.
    remarks->SetAsText(order.Name_AsText("AREMARKS"));
    remarks->SetLText(order.Name_AsText("LREMARKS"));
  }
  for (const char* name : {"DS_SHIPMENT_PLACE", "DS_SHIPMENT_COMP"}) {
    const std::string value = Trim_Text(order.Name_AsText(name));
    if (O_Control* c = ctrl(name); c != nullptr && !Is_Null_Value(value)) c->SetAsText(value);
  }
  return 0;
}

int TD_E_ABS_INV::Fill_Grid_From_Order() {
  if (f_grid == nullptr) return 0;
  // The grid is emptied before the query, so choosing another order replaces the lines instead of
  // adding to them.
  f_grid->Delete_Rows_data();
  f_lines_stale = true;
  Bound_Values values = {{"DOC_ID", ctrl_text("SO_ID")}, {"NO_RESERVE", kNo_Reserve_Unit}};
  TStringList sql = {"Select ITEM_ID, GIFT_TYPE, QTY_REQ, UNIT_PRICE, ITEM_BP, ITEM_BV",
                     "From &SA_SALES_ORDER_TRANS_TBL", "Where DOC_ID = :DOC_ID",
                     "And ((UNIT < :NO_RESERVE) Or (UNIT Is Null))"};
  if (param("DS_SO_CASH_CREDIT") == "1") {
    sql.push_back("And SO_INV_TYPE = :SO_INV_TYPE");
    values.emplace_back("SO_INV_TYPE", Inv_Type());
  }
  // Keeps the invoice lines in the order's own sequence.
  sql.push_back("Order By COUNTER");
  O_Query query;
  if (const int rc = Open_Bound(query, Getsession_id(), sql, values); rc != 0) return rc;
  for (; !query.Eof(); query.Next()) {
    const std::string item = Trim_Text(query.AsText("ITEM_ID"));
    // The order's gift lines are skipped; on the invoice, gifts come from the offers run.
    if (Is_Null_Value(item) || Text2Num(query.AsText("GIFT_TYPE")) > 0) continue;
    Ensure_Empty_Last_Row();
    const int row = f_grid->Row_Count();
    // The duplicate setting is 3 while this line's cells are filled and validated, and goes back
    // to 0 before the prices are recalculated.
    F_Dont_Chek_Duplication = 3;
    f_grid->Set_astext("ITEM_ID", row, item);
    f_grid->Valid_Cell("ITEM_ID", row);
    const std::string qty = Num2Text(query.AsNum("QTY_REQ"));
    f_grid->Set_astext("ST_QTY", row, qty);
    f_grid->Valid_Cell("ST_QTY", row);
    f_grid->Set_astext("QTY", row, qty);
    // Price and points are written after the item and quantity checks, so the order's figures
    // replace anything those checks put in, and Recalc_prices then starts from them.
    f_grid->Set_astext("UNIT_PRICE", row, Num2Text(query.AsNum("UNIT_PRICE")));
    f_grid->Set_astext("ITEM_BP", row, Num2Text(query.AsNum("ITEM_BP")));
    f_grid->Set_astext("ITEM_BV", row, Num2Text(query.AsNum("ITEM_BV")));
    f_grid->Set_astext("SEARCH_FILTER", row, "IS_ORDER");
    F_Dont_Chek_Duplication = 0;
    Recalc_prices(row);
  }
  Ensure_Empty_Last_Row();
  // The totals are worked out once, after the last line, instead of for each row.
  Calc_BP_Totals();
  return 0;
}

}  // namespace vdo
