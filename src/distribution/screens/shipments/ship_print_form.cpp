// The shipment print form (see ship_print_form.h).
#include "distribution/screens/shipments/ship_print_form.h"

#include <QTabBar>
#include <QWidget>
#include <algorithm>
#include <string_view>

#include "controls/base/control.h"
#include "controls/base/custom_control.h"
#include "controls/panels/page_control.h"
#include "core/codec.h"
#include "core/data_table.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/sql_text.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "distribution/screens/documents/multi_issue_form.h"
#include "distribution/screens/invoices/inv_form.h"
#include "distribution/shipments/bound_lists.h"
#include "distribution/shipments/ship_items.h"
#include "distribution/shipments/ship_record.h"
#include "forms/base/report_services.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "grids/tools/grid_values.h"
#include "session/perms.h"

namespace vdo::embedded {
// A string_view refers to its characters without owning them, so the definition text must outlive
// the use Register_Screen makes of it.
extern const std::string_view distr_t_ds_shipment_print_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

constexpr const char* kClass = "TT_DS_Shipment_print";
// The message shown after a refused marking (its text is in the message
// table of the database).
constexpr int kMsg_Not_Marked = 63;

}  // namespace

TT_DS_Shipment_print::TT_DS_Shipment_print() = default;

// The embedded screens go first: they were made by this screen.
TT_DS_Shipment_print::~TT_DS_Shipment_print() {
  // The body of a destructor runs before the base's destructor, so the base part of this screen
  // still exists while the four are freed. After O_DEFrmProp1CloseForm they are already null, and
  // reset does nothing.
  f_cr_inv.reset();
  f_ret_cr_inv.reset();
  f_st_issue.reset();
  f_st_issue_multi.reset();
}

// ---------------------------------------------------------------------------
// Construction: the base's pages, then the items page and the voucher
// grid's multi-issue column.

void TT_DS_Shipment_print::Create(QWidget* owner) {
  // The base has to run first: the page control and the voucher grid looked up below are expected
  // to exist by then.
  TT_DS_Abs_Shipment::Create(owner);
  auto* pages = findChild<O_Page_Form*>("O_Page_Form1");
  // Without the page control no items grid is made. Fill_Items_Grid allows for this and answers 0
  // when the grid is missing.
  if (pages == nullptr) return;
  auto* page = new QWidget(pages);
  // The tab starts without a caption because the two lists below name all the pages at once.
  pages->addTab(page, QString());
  page->resize(width() - 28, 290);
  // Captions go by position, so both lists must follow the tab order, with the page just added in
  // fourth place.
  pages->SetCaptions_A({Utf8_To_Cp1256("المستندات المشحونة"), Utf8_To_Cp1256("المرتجعات"),
                        Utf8_To_Cp1256("الخصومات"), Utf8_To_Cp1256("الأصناف")});
  pages->SetCaptions_L({"Shipped Documents", "Ret. Invoices", "Deduction Data", "Items"});
  const T_Control_Mode D = CONTROL_IS_DISPLAYED;
  auto* items = new O_Grid(page);
  items->SetName("ITEMS_GRID");
  Add_Editor_Columns(items, {{"COUNTER_COL", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "Ser.", false, D, 40},
                             {"ITEM_NAME", IS_TEXT_EDIT, "aname", "LNAME", "إسم الصنف", "Item Name", false, D, 260},
                             {"QTY_COL", IS_NUM_EDIT, "QTY", nullptr, "الكمية", "Qty", false, D, 80},
                             {"ITEM_ID", IS_EDIT, "ITEM_ID", nullptr, "رقم الصنف", "Item Id", false, D, 110},
                             {"SHELF_NO", IS_EDIT, "SHELF_NO", nullptr, "رقم الرف", "Shelf No", false, D, 90},
                             {"BIN_LOC", IS_EDIT, "BIN_LOC", nullptr, "الموقع", "Bin Loc", false, D, 90}});
  items->get_column_by_id("ITEM_ID")->SetDict_ID("ST_ITEM");
  // The total needs the sum and the footer switched on for the column, and the footer for the grid
  // as a whole.
  items->get_column_by_id("QTY_COL")->SetSummed(kLogicTrue);
  items->get_column_by_id("QTY_COL")->SetFooter_Draw(kLogicTrue);
  items->SetFooter_Draw(kLogicTrue);
  // The rows are a computed list filled by Fill_Items_Grid, so the insert and delete events both
  // answer false.
  items->SetOn_Insert_Row([](int, O_Custom_Grid*, T_Logic& ok) { ok = kLogicFalse; });
  items->SetBefore_Delete_Row([](int, O_Custom_Grid*, T_Logic& ok) { ok = kLogicFalse; });
  Place_Editor_Grid(*this, items, 4, 4, width() - 40, 280);
  // The column is hidden because it serves the program: Load_Multi_Issue_Ids fills it, and the
  // print methods use it to tell single vouchers from those belonging to a multi issue.
  if (O_Grid* vouchers = Grid("ST_DOC_GRID"))
    Add_Editor_Columns(vouchers, {{"ST_MULTI_ISSUE_ID", IS_EDIT, "TO_PRJ_ID", nullptr, "فك الحجز", "Multi Issue",
                                   false, CONTROL_IS_ALWAYS_HIDDEN, 80}});
  pages->SetLanguage(GetLanguage());
  // The returns fill belongs to the shipment screen.
  if (auto* fill = findChild<QWidget*>("Fill_Ret_Btn")) fill->hide();
}

const O_Form_Handlers& TT_DS_Shipment_print::Form_Handlers() const {
  // `this` is captured just to call the base's version. The qualified name avoids virtual
  // dispatch, which would lead back into this function. The new table keeps the address of the
  // base's table, so that one must stay alive as long.
  static const O_Form_Handlers table = [this] {
    using F = TT_DS_Shipment_print;
    O_Form_Handlers t(&TT_DS_Abs_Shipment::Form_Handlers());
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("O_DEFrmProp1before_Print_event", &F::O_DEFrmProp1before_Print_event);
    t.Add("O_DEFrmProp1Print", &F::O_DEFrmProp1Print);
    t.Add("O_DEFrmProp1PrePrint", &F::O_DEFrmProp1PrePrint);
    t.Add("O_DEFrmProp1CloseForm", &F::O_DEFrmProp1CloseForm);
    t.Add("DS_ShipmentValidate", &F::DS_ShipmentValidate);
    t.Add("DS_ShipmentSearch_Query_Filter_Event", &F::DS_ShipmentSearch_Query_Filter_Event);
    t.Add("DS_ShipmentValid_Filter_Event", &F::DS_ShipmentValid_Filter_Event);
    t.Add("SHIPMENT_STATUSInitData", &F::SHIPMENT_STATUSInitData);
    t.Add("SHIPMENT_STATUSValidate", &F::SHIPMENT_STATUSValidate);
    t.Add("DS_SHIPMENT_COMPPreValidate", &F::DS_SHIPMENT_COMPPreValidate);
    t.Add("DS_SHIPMENT_COMP_2PreValidate", &F::DS_SHIPMENT_COMP_2PreValidate);
    t.Add("DS_SHIPMENT_PLACEPreValidate", &F::DS_SHIPMENT_PLACEPreValidate);
    t.Add("DS_SHIPMENT_PLACE_2PreValidate", &F::DS_SHIPMENT_PLACE_2PreValidate);
    t.Add("PHONE_NOTESPreValidate", &F::PHONE_NOTESPreValidate);
    t.Add("ADDRESS_NOTESPreValidate", &F::ADDRESS_NOTESPreValidate);
    t.Add("REMARKSPreValidate", &F::REMARKSPreValidate);
    return t;
  }();
  return table;
}

// ---------------------------------------------------------------------------
// Start and close

void TT_DS_Shipment_print::O_DEFrmProp1StartForm(QObject* Sender) {
  // The clearing hangs on the after-print event and not on print_shipment, so the key and the
  // grids are still filled while the packet is being printed.
  Setafter_Print_event([this](QObject*) { Do_Clear_Form(this); });
  TT_DS_Abs_Shipment::O_DEFrmProp1StartForm(Sender);
  // The base's start filled the status list after the first initial value.
  SHIPMENT_STATUSInitData(Get_Control("SHIPMENT_STATUS"));
  // Everything is hidden first and the six wanted buttons are shown again; in the opposite order
  // they would disappear too.
  Hide_All_Buttons();
  for (const char* id : {"SYS_BTN_CLEAR_FORM", "SYS_BTN_FIRST", "SYS_BTN_NEXT", "SYS_BTN_PREV", "SYS_BTN_LAST",
                         "SYS_BTN_PRINT"})
    Show_Button(id);
  // Any of the four may come back null, and Print_Each then skips that kind of document. If the
  // start event ran again, each assignment would free the screen made before.
  f_cr_inv = Make_Embedded_Form("TD_E_CR_INV");
  f_ret_cr_inv = Make_Embedded_Form("TD_E_RT_INV");
  f_st_issue = Make_Embedded_Form("TT_DS_Sales_Issue");
  f_st_issue_multi = Make_Embedded_Form("TT_DS_Stock_issue_multi");
}

std::unique_ptr<U_Abs_form> TT_DS_Shipment_print::Make_Embedded_Form(const char* class_id) {
  std::unique_ptr<U_Abs_form> form = Create_Registered_Form(class_id, nullptr, Getsession_id());
  // A class that is not registered gives null, which is passed on to the caller without starting
  // anything.
  if (form) Start_Embedded_Form(*form);
  return form;
}

void TT_DS_Shipment_print::Start_Embedded_Form(U_Abs_form& form) {
  form.SetOwner_Module_Id("SA");
  if (auto* screen = dynamic_cast<o_preForm*>(&form)) {
    // The permission is set before Start_Form, so the embedded screen starts with full permission
    // whatever rights the user has on it.
    screen->Perm().Set_Full_Permission();
    screen->Start_Form(screen);
    // The unique_ptr of this screen owns the form. If the form released itself on closing, that
    // pointer would later free it a second time.
    screen->F_release_On_Close = false;
  }
  // Print_Each sets the language again before printing, because it may change after this start.
  form.Set_Lang(GetLanguage());
  form.hide();
}

void TT_DS_Shipment_print::O_DEFrmProp1CloseForm(QObject* Sender) {
  (void)Sender;
  // The embedded screens are freed as soon as the form closes, even if this object lives on.
  // Printing afterwards would find null screens and leave their documents out.
  f_cr_inv.reset();
  f_ret_cr_inv.reset();
  f_st_issue.reset();
  f_st_issue_multi.reset();
}

// ---------------------------------------------------------------------------
// Key and status

void TT_DS_Shipment_print::DS_ShipmentSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr) return;
  // Each name added here is the parameter written with ## in the condition below, so a renamed
  // field must be changed in both places.
  Flds.Add_Text_Fld("PRN_STATUS", ctrl_text("SHIPMENT_STATUS"));
  Flds.Add_Text_Fld("PRN_PREPARE", "30");
  Flds.Add_Text_Fld("PRN_DETAILED", "P");
  Flds.Add_Text_Fld("PRN_VOID", "1");
  Flds.Add_Text_Fld("PRN_HELD", "1");
  // A comparison with NULL is not true in SQL. Without the IS NULL branches, a shipment whose
  // DETAILED, VOID or HELD was never filled would be missing from the search.
  control->SetSQL_Where(
      "(A.SHIPMENT_STATUS = ##PRN_STATUS) and ((A.PREPARE_STATUS = ##PRN_PREPARE))"
      " and ((A.DETAILED <> ##PRN_DETAILED) OR (A.DETAILED IS NULL))"
      " and ((A.VOID < ##PRN_VOID) OR (A.VOID IS NULL))"
      " and ((A.HELD < ##PRN_HELD) OR (A.HELD IS NULL))");
}

void TT_DS_Shipment_print::DS_ShipmentValid_Filter_Event(O_PreControl* Sender) {
  // The status is one literal of the neutral form: a code holding a quote
  // stays one value.
  if (auto* control = dynamic_cast<O_CustomControl*>(Sender))
    control->SetValid_Filter("SHIPMENT_STATUS = " + Sql_Literal(ctrl_text("SHIPMENT_STATUS")));
}

void TT_DS_Shipment_print::SHIPMENT_STATUSInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText("1");
}

// A shipment chosen under the old status need not fit the new one, so the key is emptied. OK is
// left alone: the change of status itself is accepted.
void TT_DS_Shipment_print::SHIPMENT_STATUSValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  (void)OK;
  auto* key = dynamic_cast<O_Control*>(Get_Control("DS_SHIPMENT"));
  if (key == nullptr || ctrl_text("DS_SHIPMENT").empty()) return;
  key->SetAsText("");
  // Validating the empty key runs DS_ShipmentValidate, which stops at its empty test before any
  // grid is loaded.
  key->DoValidate();
}

void TT_DS_Shipment_print::DS_ShipmentValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* key = dynamic_cast<O_Control*>(Sender);
  if (key == nullptr) return;
  OK = Execute_Error(Valid_Id(key));
  if (OK != kLogicTrue) return;
  // An empty key is accepted, but there is no shipment to load grids for.
  if (Trim_Text(key->GetAsText()).empty()) return;
  // Valid_Id may accept a key that has no record. This screen prints existing shipments, so such a
  // key is refused.
  if (RecExist() != kLogicTrue) {
    OK = Execute_Error(kErr_Code_Not_In_Master);
    return;
  }
  // The order matters: Load_Multi_Issue_Ids writes into the voucher rows that Load_Grids brings.
  // Each later read runs only while rc is 0, so the first failure is the one reported.
  // Remove_Duplicate_Invoices gives no status and runs in either case.
  int rc = Load_Grids();
  if (rc == 0) rc = Load_Multi_Issue_Ids();
  Remove_Duplicate_Invoices();
  if (rc == 0) rc = Fill_Items_Grid();
  if (rc != 0) OK = Execute_Error(rc);
}

int TT_DS_Shipment_print::Load_Multi_Issue_Ids() {
  O_Grid* grid = Grid("ST_DOC_GRID");
  // A missing grid or column is no failure, just nothing to fill.
  if (grid == nullptr || grid->get_column_by_id("ST_MULTI_ISSUE_ID") == nullptr) return 0;
  O_Query query;
  // One query fetches the vouchers of the whole shipment, and the rows are then matched in memory
  // instead of running a query for each row.
  const int rc = Open_Bound_Lines(query, Getsession_id(),
                                  {"Select A.VOU_ID, A.TO_PRJ_ID From &ST_TRANS_HEADERS_TBL A",
                                   "Where A.TRANS_TYPE = 'SL_IS_SLO_O' And A.DS_SHIPMENT = :SHIPMENT"},
                                  {{"SHIPMENT", ctrl_text("DS_SHIPMENT")}});
  if (rc != 0) return rc;
  std::vector<std::pair<std::string, std::string>> multi;
  for (; !query.Eof(); query.Next())
    multi.emplace_back(Trim_Text(query.AsText("VOU_ID")), Trim_Text(query.AsText("TO_PRJ_ID")));
  for (int row = 1; row <= grid->Row_Count(); ++row) {
    const std::string vou = Trim_Text(grid->Get_astext("ST_DOC_ID", row));
    const auto it = std::find_if(multi.begin(), multi.end(), [&](const auto& p) { return p.first == vou; });
    // A voucher without a match gets an empty cell, which also clears an old value. If voucher 120
    // carries TO_PRJ_ID 7, its row gets "7" and prints with multi issue 7; a row left empty prints
    // as a single sales issue.
    grid->Set_astext("ST_MULTI_ISSUE_ID", row, it != multi.end() ? it->second : std::string());
    // These cells are filled by the program, so the row flag here and the grid flag after the loop
    // are reset; otherwise the fill could pass for an edit by the user.
    grid->Set_Row_Changed(row, kLogicFalse);
  }
  grid->Set_Grid_Data_Not_Changed();
  return 0;
}

int TT_DS_Shipment_print::Fill_Items_Grid() {
  O_Grid* grid = Grid("ITEMS_GRID");
  if (grid == nullptr) return 0;
  // The old rows go before the read, so a failing read leaves an empty grid and not the items of
  // the previous shipment.
  grid->Delete_grid_data();
  O_Data_Table items;
  const int rc = Get_Shipment_Items(Getsession_id(), ctrl_text("DS_SHIPMENT"), kLogicFalse, kLogicTrue, items);
  if (rc != 0) return rc;
  Copy_Data_Table2Grid(items, grid);
  grid->Set_Grid_Data_Not_Changed();
  return 0;
}

// This handler and the six after it refuse without looking at the control or its value.
void TT_DS_Shipment_print::DS_SHIPMENT_COMPPreValidate(O_PreControl*, T_Logic& OK) { OK = kLogicFalse; }
void TT_DS_Shipment_print::DS_SHIPMENT_COMP_2PreValidate(O_PreControl*, T_Logic& OK) { OK = kLogicFalse; }
void TT_DS_Shipment_print::DS_SHIPMENT_PLACEPreValidate(O_PreControl*, T_Logic& OK) { OK = kLogicFalse; }
void TT_DS_Shipment_print::DS_SHIPMENT_PLACE_2PreValidate(O_PreControl*, T_Logic& OK) { OK = kLogicFalse; }
void TT_DS_Shipment_print::PHONE_NOTESPreValidate(O_PreControl*, T_Logic& OK) { OK = kLogicFalse; }
void TT_DS_Shipment_print::ADDRESS_NOTESPreValidate(O_PreControl*, T_Logic& OK) { OK = kLogicFalse; }
void TT_DS_Shipment_print::REMARKSPreValidate(O_PreControl*, T_Logic& OK) { OK = kLogicFalse; }

// ---------------------------------------------------------------------------
// Printing

void TT_DS_Shipment_print::O_DEFrmProp1before_Print_event(T_Logic& OK) {
  (void)OK;
  // The result of an earlier run is cleared, so a batch reading printing_error cannot take an old
  // failure for this shipment's. OK is left as it came, so the print goes ahead.
  printing_error = 0;
  SetOp_error(0);
}

void TT_DS_Shipment_print::O_DEFrmProp1Print(QObject* Sender) {
  (void)Sender;
  // The result is kept twice: printing_error is what the batch print screen reads, and the
  // operation error belongs to the form itself.
  printing_error = print_shipment();
  SetOp_error(printing_error);
}

// Both print events lead to the same packet, so marking and error handling are the same for
// either.
void TT_DS_Shipment_print::O_DEFrmProp1PrePrint(QObject* Sender) { O_DEFrmProp1Print(Sender); }

void TT_DS_Shipment_print::Set_Key_Ctrls_Enabled(bool on) {
  Set_Button_Status("SYS_BTN_PRINT", on ? kLogicTrue : kLogicFalse);
  for (const char* name : {"SHIPMENT_STATUS", "DS_SHIPMENT"})
    if (auto* c = dynamic_cast<QWidget*>(Get_Control(name))) c->setEnabled(on);
}

int TT_DS_Shipment_print::mark_as_printed() {
  return Set_Shipment_Printed(Getsession_id(), ctrl_text("DS_SHIPMENT"));
}

int TT_DS_Shipment_print::print_shipment() {
  // The key stays locked while the packet prints, because the methods below read their ids from
  // the grids of the shown shipment. Every way out of this method must unlock it again.
  Set_Key_Ctrls_Enabled(false);
  // Marking comes first, so a shipment that cannot be marked puts nothing on paper.
  if (const int rc = mark_as_printed(); rc != 0) {
    Execute_Error(rc);
    Execute_Error(kMsg_Not_Marked);
    // Nothing was printed: the user may try again.
    Set_Key_Ctrls_Enabled(true);
    return rc;
  }
  O_Output_Services& output = Output_Services();
  output.Print_Preprint_Layout(*this, "DS_SHIPMENT_SHORT", 0);
  output.Print_Preprint_Layout(*this, "T_DS_SHIPMENT_PRINT", 0);
  Print_Credit_Invoices();
  Print_Stock_Issues();
  Print_Return_Invoices();
  output.Print_Preprint_Layout(*this, "DS_SHIPMENT_ITEMS", 0);
  Set_Key_Ctrls_Enabled(true);
  // 0 says that the shipment was marked and the packet run through. It is also the answer when
  // Print_Each left out documents that did not load.
  return 0;
}

// Cells "12", "", "15", "12" give "12", "15": blanks are dropped, and a repeated id keeps its
// first place. A missing grid gives an empty list, because the loop condition tests the pointer
// before each row.
std::vector<std::string> TT_DS_Shipment_print::Distinct_Cells(const char* grid_name, const char* column,
                                                              const char* only_empty, const char* only_filled) {
  std::vector<std::string> ids;
  O_Grid* grid = Grid(grid_name);
  for (int row = 1; grid != nullptr && row <= grid->Row_Count(); ++row) {
    // The two filters are independent, and a null name switches one off. only_empty keeps rows
    // where that column is blank, only_filled those where it is not.
    if (only_empty != nullptr && !Trim_Text(grid->Get_astext(only_empty, row)).empty()) continue;
    if (only_filled != nullptr && Trim_Text(grid->Get_astext(only_filled, row)).empty()) continue;
    const std::string id = Trim_Text(grid->Get_astext(column, row));
    if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  }
  return ids;
}

template <class Print>
void TT_DS_Shipment_print::Print_Each(U_Abs_form* form, const char* key, const std::vector<std::string>& ids,
                                      Print print) {
  // With no ids the embedded screen is not touched at all, not even cleared.
  if (form == nullptr || ids.empty()) return;
  // Push_Silent must be matched by the Pop_Silent at the end. Past this point the loop uses
  // continue and not return; a new early exit would have to pop first, or messages would stay
  // silenced.
  Push_Silent(kLogicTrue);
  form->Set_Lang(GetLanguage());
  // The screen is reused from one shipment to the next, so what the last run left in it is cleared
  // before the first id.
  if (auto* data = dynamic_cast<O_Form*>(form)) data->Do_Clear_Form(nullptr);
  if (auto* control = dynamic_cast<O_Control*>(form->Get_Control(key))) {
    for (const std::string& id : ids) {
      control->SetAsText(id);
      // Validating is what loads the document into the embedded screen. A refused id is skipped,
      // and the rest of the list still prints.
      if (control->DoValidate() != kLogicTrue) continue;
      // A key can be accepted without a record behind it, which would print an empty document. A
      // screen that is not an O_Form cannot be asked and prints once its key is accepted.
      if (auto* data = dynamic_cast<O_Form*>(form); data != nullptr && data->RecExist() != kLogicTrue) continue;
      print(*form);
    }
  }
  Pop_Silent();
}

void TT_DS_Shipment_print::Print_Credit_Invoices() {
  Print_Each(f_cr_inv.get(), "DOC_ID", Distinct_Cells("INV_GRID", "INV_DOC_ID"), [](U_Abs_form& form) {
    // The items are sorted after the document is loaded and before its layout is printed, so the
    // sorted order is the one that reaches the paper.
    if (auto* invoice = dynamic_cast<TD_E_ABS_INV*>(&form)) invoice->Sort_Items();
    Output_Services().Print_Preprint_Layout(form, "CR_STK_INV", 0);
  });
}

void TT_DS_Shipment_print::Print_Stock_Issues() {
  Print_Sales_Issues();
  Print_Multi_Issues();
}

void TT_DS_Shipment_print::Print_Sales_Issues() {
  // The third argument keeps only vouchers without a multi issue id; the others are covered by
  // Print_Multi_Issues.
  Print_Each(f_st_issue.get(), "VOU_ID", Distinct_Cells("ST_DOC_GRID", "ST_DOC_ID", "ST_MULTI_ISSUE_ID"),
             [](U_Abs_form& form) { Output_Services().Print_Form_Preprint(form, 0); });
}

void TT_DS_Shipment_print::Print_Multi_Issues() {
  // This is the counterpart of Print_Sales_Issues. With vouchers 120 and 121 both under multi
  // issue 7 and voucher 122 under none, 122 prints as a single issue and 7 prints once for the
  // other two. Rows without a voucher id are passed over.
  Print_Each(f_st_issue_multi.get(), "DS_STOCK_ISSUE_MULTI",
             Distinct_Cells("ST_DOC_GRID", "ST_MULTI_ISSUE_ID", nullptr, "ST_DOC_ID"), [](U_Abs_form& form) {
               if (auto* multi = dynamic_cast<TT_DS_Stock_issue_multi*>(&form)) multi->Sort_Items();
               Output_Services().Print_Form_Preprint(form, 0);
             });
}

void TT_DS_Shipment_print::Print_Return_Invoices() {
  // Returns go through their own embedded screen, though the key control has the same name,
  // DOC_ID, as for credit invoices.
  Print_Each(f_ret_cr_inv.get(), "DOC_ID", Distinct_Cells("RET_INV_GRID", "RET_INV_ID"), [](U_Abs_form& form) {
    if (auto* invoice = dynamic_cast<TD_E_ABS_INV*>(&form)) invoice->Sort_Items();
    Output_Services().Print_Preprint_Layout(form, "RET_CR_STK_INV", 0);
  });
}

void Register_Ship_Print_Form_Screen() {
  // The class id ties the C++ class to its embedded definition, so the screen can be created by
  // id, as this screen does with its own four.
  Register_Screen<TT_DS_Shipment_print>(kClass, "t_ds_shipment_print.json", embedded::distr_t_ds_shipment_print_json);
}

}  // namespace vdo
