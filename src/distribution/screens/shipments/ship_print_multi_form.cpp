// Batch printing of shipments (see ship_print_multi_form.h).
#include "distribution/screens/shipments/ship_print_multi_form.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/combo_box.h"
#include "controls/edits/db_combo.h"
#include "controls/edits/list_box.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/decimal.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "data/sys_table_utils.h"
#include "distribution/screens/lookups/ship_fills.h"
#include "distribution/screens/shipments/ret_dlv_common.h"
#include "distribution/screens/shipments/selected_codes_form.h"
#include "distribution/screens/shipments/ship_print_form.h"
#include "distribution/shipments/bound_lists.h"
#include "distribution/shipments/ship_record.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "session/message_boxes.h"
#include "session/perms.h"

namespace vdo::embedded {
// Lists shipments that match the filter controls in a grid, then prints them one after another
// through a second, hidden form. The start handler has to run first because it creates that form;
// without it a print run returns 0 and prints nothing. Filling writes the grid rows and at once
// removes those that already have a print record. Printing walks the same rows from the top and
// checks each print record again, since one may have appeared in the meantime. Both button clicks
// and the process handler end in the same two methods, so a change to either method affects every
// way in.
extern const std::string_view distr_p_ds_shipment_print_multi_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

constexpr const char* kPrint_Dict = "DS_SHIPMENT_PRINT";

// Text that does not convert gives zero. The amount filters are added only above zero, so a
// malformed limit acts like a blank one.
Decimal text_dec(const std::string& text) {
  Decimal d;
  return Text2Dec(Trim_Text(text), d) == 0 ? d : Decimal();
}
// Looks for a digit other than zero, so an empty text or one like "00/00/0000" counts as no date,
// while "01/02/2024" counts as one.
bool has_date(const std::string& date) { return date.find_first_of("123456789") != std::string::npos; }

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// TT_DS_Shipment_print, and the unique_ptr member needs the complete type to delete it.
TP_DS_SHIPMENT_PRINT_MULTI::TP_DS_SHIPMENT_PRINT_MULTI() = default;
TP_DS_SHIPMENT_PRINT_MULTI::~TP_DS_SHIPMENT_PRINT_MULTI() = default;

void TP_DS_SHIPMENT_PRINT_MULTI::Create(QWidget* owner) {
  O_PForm::Create(owner);
  auto* grid = new O_Grid(this);
  grid->SetName("GRID");
  constexpr T_Control_Mode D = CONTROL_IS_DISPLAYED;
  Add_Editor_Columns(grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", false, D, 40},
      {"DS_SHIPMENT", IS_EDIT, "DS_SHIPMENT", nullptr, "رقم البوليصة", "Shipment No", false, D, 120},
      {"SHIPMENT_DATE", IS_DATE_EDIT, "DOC_DATE", nullptr, "التاريخ", "Date", false, D, 100},
      {"SHIPMENT_DLV_DATE", IS_DATE_EDIT, "DLV_DATE", nullptr, "تاريخ التسليم", "Dlv. Date", false, D, 100},
      {"DISTR_ID", IS_EDIT, "DISTR_ID", nullptr, "رقم الموزع", "Distr ID", false, D, 100},
      {"SHIPMENT_STATUS_COL", IS_EDIT, "SHIPMENT_STATUS", nullptr, "الحالة", "Status", false,
       CONTROL_IS_ALWAYS_HIDDEN, 50},
      {"SHIPMENT_AMOUNT", IS_NUM_EDIT, "SHIPMENT_AMOUNT", nullptr, "قيمة المســتند", "ORG. BALANCE", false, D, 110},
      {"SHIPMENT_NOTES", IS_TEXT_EDIT, "ANAME", "LNAME", "ملاحظات البوليصة", "Shipment Notes", false, D, 300},
  });
  grid->get_column_by_id("SHIPMENT_AMOUNT")->SetSummed(kLogicTrue);
  grid->get_column_by_id("SHIPMENT_AMOUNT")->SetFooter_Draw(kLogicTrue);
  grid->get_column_by_id("SHIPMENT_AMOUNT")->SetDecimals(2);
  grid->SetFooter_Draw(kLogicTrue);
  // Answering false refuses the insertion, so the list holds what Fill_Shipment_Rows puts there.
  grid->SetOn_Insert_Row([](int, O_Custom_Grid*, T_Logic& ok) { ok = kLogicFalse; });
  // The size leaves a margin of 12 on each side: at a form width of 800 the grid is 776 wide and
  // runs from 12 to 788. The 244 is the top offset of 232 plus the 12 below.
  Place_Editor_Grid(*this, grid, 12, 232, width() - 24, height() - 244);
  f_grid = grid;
  Make_Form_Button(*this, this, "Select_codes_btn", "إختيار زون", "Selected Zone", 668, 96, 150,
                   [this](QObject* s) { Select_codes_btnClick(s); });
  Make_Form_Button(*this, this, "Fill_Btn", "مل&ئ البيانات", "&Fill Data", 12, 198, 150,
                   [this](QObject* s) { Fill_BtnClick(s); });
  // The button is kept in a member so that Print_Shipment_Rows can disable it during a run.
  f_print_btn = Make_Form_Button(*this, this, "Print_Btn", "طباعة البوالص", "Print Shipments", 168, 198, 150,
                                 [this](QObject* s) { Print_BtnClick(s); });
}

const O_Form_Handlers& TP_DS_SHIPMENT_PRINT_MULTI::Form_Handlers() const {
  // Built on the first call and shared by all instances, which works because it holds member
  // pointers and nothing of a particular object.
  static const O_Form_Handlers table = [] {
    using F = TP_DS_SHIPMENT_PRINT_MULTI;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    t.Add("SHIPMENT_STATUSInitData", &F::SHIPMENT_STATUSInitData);
    return t;
  }();
  return table;
}

// A control that is absent from the definition reads as empty, just like a blank one, so a filter
// without its control is simply not applied.
std::string TP_DS_SHIPMENT_PRINT_MULTI::ctrl_text(const char* name) {
  auto* c = dynamic_cast<O_Control*>(Get_Control(name));
  return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
}

// ---------------------------------------------------------------------------
// Start

void TP_DS_SHIPMENT_PRINT_MULTI::O_PFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  Hide_Button("SYS_BTN_PROCESS");
  if (auto* status = dynamic_cast<O_PreComboBox*>(Get_Control("SHIPMENT_STATUS"))) {
    Fill_Ship_Status_Combo(*status);
    status->SetAsText("1");
  }
  if (auto* comp = dynamic_cast<O_DB_ComboBox*>(Get_Control("DS_SHIPMENT_COMP"))) Fill_Shipment_Lookup_Combo(*comp);
  // Created on the first start only; a later start reuses the same form.
  if (!f_owned_form) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TT_DS_Shipment_print", nullptr, Getsession_id());
    // Ownership moves only once the cast has succeeded. If the created form is of another class,
    // `made` still owns and destroys it, f_owned_form stays null and Print_Shipment_Rows returns
    // early.
    if (auto* form = dynamic_cast<TT_DS_Shipment_print*>(made.get())) {
      made.release();
      f_owned_form.reset(form);
      form->SetOwner_Module_Id("SA");
      form->Perm().Set_Full_Permission();
      form->Start_Form(form);
      // f_owned_form deletes the form, so the form must not also free itself when it closes.
      form->F_release_On_Close = false;
      form->Set_Lang(GetLanguage());
      form->hide();
    }
  }
  // A borrowed pointer: f_owned_form keeps the ownership, and this one is null when the creation
  // failed.
  f_shipment_form = f_owned_form.get();
  prevent_trans_log_state({foProcess, foPrint});
}

void TP_DS_SHIPMENT_PRINT_MULTI::SHIPMENT_STATUSInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText("1");
}

void TP_DS_SHIPMENT_PRINT_MULTI::O_PFrmProp1After_Commit(QObject* Sender) {
  (void)Sender;
  Do_Clear_Form(this);
}

// ---------------------------------------------------------------------------
// Zones

void TP_DS_SHIPMENT_PRINT_MULTI::Select_codes_btnClick(QObject* Sender) {
  (void)Sender;
  // The choice lands in the list box only. The grid does not change until the next fill reads the
  // box through ListBox_Codes_Condition.
  Select_Codes_Into_ListBox(GetLanguage(), Getsession_id(), "DS_SHIPMENT_ZONE",
                            dynamic_cast<O_PreListBox*>(Get_Control("SELECTED_CODES_LIST")), "");
}

std::string TP_DS_SHIPMENT_PRINT_MULTI::ListBox_Codes_Condition(
    const std::string& column, std::vector<std::pair<std::string, std::string>>& bind) {
  auto* list = dynamic_cast<O_PreListBox*>(Get_Control("SELECTED_CODES_LIST"));
  TStringList codes;
  // Blank items are skipped, and a missing list box counts as an empty one.
  for (int i = 0; list != nullptr && i < list->Items_Count(); ++i)
    if (const std::string code = Trim_Text(list->Get_Buffer_Item(i)); !code.empty()) codes.push_back(code);
  // With no codes the caller adds no zone line at all, so every zone passes; an In list without
  // values could not express that.
  if (codes.empty()) return "";
  return In_List_Condition(column, "ZONE", codes, bind);
}

// ---------------------------------------------------------------------------
// Filling

void TP_DS_SHIPMENT_PRINT_MULTI::Fill_BtnClick(QObject* Sender) {
  (void)Sender;
  if (const int rc = Fill_Shipment_Rows(); rc != 0) Execute_Error(rc);
}

int TP_DS_SHIPMENT_PRINT_MULTI::Fill_Shipment_Rows() {
  if (f_grid == nullptr) return 0;
  // The old rows go before the query runs, so a failing query leaves an empty grid and not the
  // result of earlier filters.
  f_grid->Delete_grid_data();
  // These names must match the placeholders in the SQL. Each optional filter below adds its line
  // and its value together to keep the two in step.
  Bound_Values bind = {{"STATUS", ctrl_text("SHIPMENT_STATUS")}, {"PREPARE", "30"}, {"DETAILED", "P"},
                       {"VOID", "1"},  {"HELD", "1"}};
  // In SQL a comparison with Null is not true, so DETAILED and HELD need their "Is Null" branch to
  // keep rows without a value. VOID has no such branch, so a row whose VOID is Null is not listed.
  TStringList sql = {"Select A.DS_SHIPMENT, A.DOC_DATE, A.DLV_DATE, A.DISTR_ID, A.SHIPMENT_STATUS,",
                     "       A.SHIPMENT_AMOUNT, A.ANAME, A.LNAME",
                     "From &DS_SHIPMENT_TBL A",
                     "Where A.SHIPMENT_STATUS = :STATUS And A.PREPARE_STATUS = :PREPARE",
                     "And (A.DETAILED <> :DETAILED Or A.DETAILED Is Null) And A.VOID < :VOID",
                     "And (A.HELD < :HELD Or A.HELD Is Null)"};
  const auto date_of = [this](const char* name) {
    auto* c = dynamic_cast<O_Control*>(Get_Control(name));
    return c != nullptr ? Trim_Text(c->GetAsDate()) : std::string();
  };
  if (const std::string from = date_of("FROM_DATE"); has_date(from)) {
    sql.push_back("And A.DOC_DATE >= :FROM_DATE");
    bind.emplace_back("FROM_DATE", from);
  }
  if (const std::string to = date_of("TO_DATE"); has_date(to)) {
    sql.push_back("And A.DOC_DATE <= :TO_DATE");
    bind.emplace_back("TO_DATE", to);
  }
  // Zero and negative amounts add no condition. A limit is bound as the converted number written
  // back to text, not as the text typed in.
  if (const Decimal from = text_dec(ctrl_text("FROM_AMOUNT")); from > Decimal()) {
    sql.push_back("And A.SHIPMENT_AMOUNT >= :FROM_AMOUNT");
    bind.emplace_back("FROM_AMOUNT", Dec2Text(from));
  }
  if (const Decimal to = text_dec(ctrl_text("TO_AMOUNT")); to > Decimal()) {
    sql.push_back("And A.SHIPMENT_AMOUNT <= :TO_AMOUNT");
    bind.emplace_back("TO_AMOUNT", Dec2Text(to));
  }
  // The list's empty item ("None") carries a zero code.
  if (const std::string comp = ctrl_text("DS_SHIPMENT_COMP"); Not_Null_Value(comp)) {
    sql.push_back("And A.DS_SHIPMENT_COMP = :COMP");
    bind.emplace_back("COMP", comp);
  }
  if (const std::string zones = ListBox_Codes_Condition("A.DS_SHIPMENT_ZONE", bind); !zones.empty())
    sql.push_back("And " + zones);
  // The order decides what a limited run prints: MAX_PRINT 20 takes the first twenty rows in
  // shipment number order.
  sql.push_back("Order By A.DS_SHIPMENT");
  O_Query query;
  if (const int rc = Open_Bound_Lines(query, Getsession_id(), sql, bind); rc != 0) return rc;
  for (; !query.Eof(); query.Next()) {
    // A row number above 0 from Get_New_Row is used as it is; otherwise a row is appended.
    const int row = f_grid->Get_New_Row() > 0 ? f_grid->Get_New_Row() : f_grid->Add_Empty_Row();
    for (const auto& [col, field] : {std::pair{"DS_SHIPMENT", "DS_SHIPMENT"}, std::pair{"SHIPMENT_DATE", "DOC_DATE"},
                                     std::pair{"SHIPMENT_DLV_DATE", "DLV_DATE"}, std::pair{"DISTR_ID", "DISTR_ID"},
                                     std::pair{"SHIPMENT_STATUS_COL", "SHIPMENT_STATUS"},
                                     std::pair{"SHIPMENT_AMOUNT", "SHIPMENT_AMOUNT"}})
      f_grid->Set_astext(col, row, Trim_Text(query.AsText(field)));
    // The notes column holds two language texts in one cell, so each is set on its own.
    f_grid->Set_atext("SHIPMENT_NOTES", row, query.AsText("ANAME"));
    f_grid->Set_ltext("SHIPMENT_NOTES", row, query.AsText("LNAME"));
    // The values come straight from the database, so the row must not count as edited by the user.
    f_grid->Set_Row_Changed(row, kLogicFalse);
  }
  // Closed before Drop_Printed_Rows runs statements of its own.
  query.Close();
  f_grid->Set_Grid_Data_Not_Changed();
  return Drop_Printed_Rows();
}

// Found shipments are appended to `marked`. After a failing chunk it still holds the finds of
// earlier chunks, which is why Drop_Printed_Rows drops nothing on a failure.
int TP_DS_SHIPMENT_PRINT_MULTI::Read_Printed_Marks(const TStringList& shipments, TStringList& marked) {
  const std::string session = Getsession_id();
  for (const TStringList& chunk : Split_For_Statements(shipments, Values_Per_Statement(session, 1, 2))) {
    // The binds start afresh for each chunk, so no shipment of the previous chunk stays bound.
    Bound_Values bind = {{"DICT", kPrint_Dict}, {"COMP", Get_Session_Comp_Id(session)}};
    const std::string in = In_List_Condition("A.DICT_VAL", "SHIP", chunk, bind);
    O_Query query;
    const int rc = Open_Bound_Lines(
        query, session,
        {"Select A.DICT_VAL, A.FLD_NAME From &S_VALUES_TBL A", "Where A.DICT_ID = :DICT And A.COMP_NO = :COMP",
         "And " + in},
        bind);
    if (rc != 0) return rc;
    for (; !query.Eof(); query.Next())
      if (!Trim_Text(query.AsText("FLD_NAME")).empty()) marked.push_back(Trim_Text(query.AsText("DICT_VAL")));
  }
  return 0;
}

// Works in three passes: collect the numbers, read their print records together, then delete the
// matching rows.
int TP_DS_SHIPMENT_PRINT_MULTI::Drop_Printed_Rows() {
  if (f_grid == nullptr) return 0;
  TStringList shipments;
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (const std::string id = Trim_Text(f_grid->Get_astext("DS_SHIPMENT", row)); !id.empty()) shipments.push_back(id);
  if (shipments.empty()) return 0;
  TStringList marked;
  if (const int rc = Read_Printed_Marks(shipments, marked); rc != 0) return rc;
  const std::set<std::string> printed(marked.begin(), marked.end());
  int first = 0;
  // Deleting moves the rows below up by one. Going downwards, deleting row 3 would bring row 4
  // into its place and the loop would step over it.
  for (int row = f_grid->Row_Count(); row >= 1; --row) {
    const std::string id = Trim_Text(f_grid->Get_astext("DS_SHIPMENT", row));
    if (id.empty() || printed.count(id) == 0) continue;
    // A shipment that cannot be marked keeps its row, and the others are still handled; only the
    // first failure's status is returned.
    if (const int rc = Mark_Shipment_Printed(Getsession_id(), id); rc != 0) {
      if (first == 0) first = rc;
      continue;
    }
    f_grid->Force_Delete_Row(row);
  }
  return first;
}

// ---------------------------------------------------------------------------
// Printing

void TP_DS_SHIPMENT_PRINT_MULTI::Print_BtnClick(QObject* Sender) {
  (void)Sender;
  // A non-zero result leaves the rows and their colours on the screen.
  if (Print_Shipment_Rows() == 0) Do_Clear_Form(this);
}

void TP_DS_SHIPMENT_PRINT_MULTI::O_PFrmProp1DoIt(QObject* Sender) {
  (void)Sender;
  SetOp_error(Print_Shipment_Rows());
}

int TP_DS_SHIPMENT_PRINT_MULTI::Print_Shipment_Rows() {
  // Checked before the silent mode and the disabled button are set, so this return has nothing to
  // undo.
  const int max_print = Text2Int(ctrl_text("MAX_PRINT"));
  if (max_print == 0) {
    Execute_Error(kErr_Invalid_Number);
    return kErr_Invalid_Number;
  }
  TT_DS_Shipment_print* form = f_shipment_form;
  if (form == nullptr || f_grid == nullptr) return 0;
  const std::string session = Getsession_id();
  const std::string status = ctrl_text("SHIPMENT_STATUS");
  // Silent mode and the disabled button are undone after the loop. The loop leaves by `break` or
  // `continue` only; a `return` inside it would leave both in place.
  Silent_On();
  if (f_print_btn != nullptr) f_print_btn->setEnabled(false);
  form->Set_Lang(GetLanguage());
  form->SetPrn_Confirm(kLogicFalse);
  auto* key = dynamic_cast<O_Control*>(form->Get_Control("DS_SHIPMENT"));
  auto* form_status = dynamic_cast<O_Control*>(form->Get_Control("SHIPMENT_STATUS"));
  if (key != nullptr) key->SetDisable_Prefix(kLogicTrue);
  int result = 0;
  int failures = 0;
  // The limit counts grid rows, the empty ones too.
  for (int row = 1; row <= max_print && row <= f_grid->Row_Count(); ++row) {
    const std::string shipment = Trim_Text(f_grid->Get_astext("DS_SHIPMENT", row));
    // An empty row uses up one of the limit: with MAX_PRINT 5 and rows 2 and 4 empty, three
    // shipments are tried.
    if (shipment.empty()) continue;
    f_grid->Set_row_Color(row, kPrinting_Color);
    // Resets the shared form so that nothing of the previous shipment carries over. The status is
    // therefore set again for each row, before the key is validated.
    form->Init_Form();
    if (form_status != nullptr) form_status->SetAsText(status);
    if (key == nullptr) break;
    key->SetAsText(shipment);
    // The key must pass validation and the record must really be loaded; otherwise the print would
    // run without its shipment.
    if (key->DoValidate() != kLogicTrue || form->RecExist() != kLogicTrue) {
      ++failures;
      continue;
    }
    // Asked again for each row, because the record may have been written after the fill. Such a
    // row keeps the printing colour and counts as a failure only when marking it fails.
    if (!Trim_Text(Get_Dict_Value_Fld_Name(session, kPrint_Dict, shipment)).empty()) {
      // Printed before: marked again, not printed twice.
      if (const int rc = Mark_Shipment_Printed(session, shipment); rc != 0) ++failures;
      continue;
    }
    form->Do_Print_Form(form);
    // Each print overwrites the previous status, while skipped rows leave it alone. `failures` is
    // what remembers an earlier failed row.
    result = form->printing_error;
    if (result == 0) f_grid->Set_row_Color(row, kPrinted_Color);
    else ++failures;
  }
  if (f_print_btn != nullptr) f_print_btn->setEnabled(true);
  Silent_Off();
  // Chosen by the count and not by `result`: if row 2 fails and row 3 prints, `result` is 0 but
  // the user is still told.
  if (failures > 0) show_message(Utf8_To_Cp1256("لم يطبع بعض البوالص"), "Not printing some shipments");
  else Show_Message_No(GetLanguage(), kMsg_Operation_Done);
  return result;
}

// Ties the class name to the embedded screen definition; it must run before the screen can be
// created by that name.
void Register_Ship_Print_Multi_Screen() {
  Register_Screen<TP_DS_SHIPMENT_PRINT_MULTI>("TP_DS_SHIPMENT_PRINT_MULTI", "p_ds_shipment_print_multi.json",
                                              embedded::distr_p_ds_shipment_print_multi_json);
}

}  // namespace vdo
