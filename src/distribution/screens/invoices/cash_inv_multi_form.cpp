// The multi cash-invoice screen (see cash_inv_multi_form.h).
#include "distribution/screens/invoices/cash_inv_multi_form.h"

#include <string_view>
#include <utility>

#include "controls/base/control.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/date_text.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "distribution/core/doc_numbering.h"
#include "distribution/core/period_points.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/shift_totals.h"
#include "distribution/screens/invoices/inv_form.h"
#include "distribution/shipments/bound_lists.h"
#include "forms/base/open_forms.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "forms/toolbars/tool_bars.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "modules/menu_rows.h"
#include "session/message_boxes.h"
#include "session/perms.h"
#include "session/users.h"

namespace vdo::embedded {
// Keeps a working list of cash invoices and their returns, with totals, and stores nothing itself.
// The buttons open the real invoice screens and link each to a number column of this screen's
// grids; a number arriving there is validated by reading the stored document into its row and
// summing the grid again. Printing walks both grids through separate hidden invoice screens and
// then clears this one. The shift date found at creation supplies the default document date, which
// in turn selects the month of the distributor's points.
extern const std::string_view distr_t_ds_cash_inv_multi_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

// Text that cannot be read as a number counts as zero, so a blank or malformed cell does not stop
// a total.
Decimal text_dec(const std::string& text) {
  Decimal d;
  return Text2Dec(Trim_Text(text), d) == 0 ? d : Decimal();
}

// The one name serves as both the object name and the button id, so it must be unique on the form.
O_UserBtn* make_button(U_Abs_form& form, const char* name, const char* atext, const char* ltext, int left, int top,
                       std::function<void(QObject*)> click) {
  auto* button = new O_UserBtn(&form);
  button->SetName(name);
  button->SetBtn_Id(name);
  button->Caption().Assign(Utf8_To_Cp1256(atext), ltext);
  button->setGeometry(left, top, 150, 28);
  button->SetOnClick(std::move(click));
  button->SetFlat(false);
  button->SetLanguage(form.GetLanguage());
  return button;
}

// Rows come only from saved documents: none is inserted, appended or
// deleted by the user, and the list is never saved.
void refuse_row_edits(O_Grid* grid) {
  grid->SetOn_Insert_Row([](int, O_Custom_Grid*, T_Logic& ok) { ok = kLogicFalse; });
  grid->SetOn_Append_Row([](int, O_Custom_Grid*, T_Logic& ok) { ok = kLogicFalse; });
  grid->SetBefore_Delete_Row([](int, O_Custom_Grid*, T_Logic& ok) { ok = kLogicFalse; });
  grid->SetBefore_Delete([](O_Custom_Grid*, T_Logic& ok) { ok = kLogicFalse; });
  grid->SetBefore_Save([](O_Custom_Grid*, T_Logic& ok) { ok = kLogicFalse; });
}

}  // namespace

TT_DS_Cash_Inv_multi::TT_DS_Cash_Inv_multi() = default;
TT_DS_Cash_Inv_multi::~TT_DS_Cash_Inv_multi() = default;

void TT_DS_Cash_Inv_multi::Create(QWidget* owner) {
  O_PForm::Create(owner);
  const std::string session = Getsession_id();
  f_params = Create_SA_Params(session);
  // The parameters may be absent; LOC_IDInitData tests for that again and then leaves the location
  // without a default.
  if (f_params) f_params->Load_Parameters();
  // No open shift: no shift and the working date.
  if (Get_Open_Shift(session, Get_Session_User_Id(session), F_Shift_Id, F_Shift_Date) != 0) {
    F_Shift_Id.clear();
    // DOC_DATEInitData copies this date into DOC_DATE, so the field has a default even when no
    // shift is open.
    F_Shift_Date = Main_Data().Today_Date;
  }
  Setup_DS_Doc_Numbering(session);

  const T_Control_Mode D = CONTROL_IS_DISPLAYED, H = CONTROL_IS_HIDDEN, AH = CONTROL_IS_ALWAYS_HIDDEN;
  // Builds one of the two lists with its footer sums and row refusals. Each id in summed must name
  // one of the given columns, because the lookup result is used directly.
  auto grid = [&](const char* name, const std::vector<Editor_Column>& columns, std::initializer_list<const char*> summed,
                  int left, int top, int width, int height) {
    auto* g = new O_Grid(this);
    g->SetName(name);
    Add_Editor_Columns(g, columns);
    for (const char* id : summed) {
      O_Column* column = g->get_column_by_id(id);
      column->SetDecimals(2);
      column->SetSummed(kLogicTrue);
      column->SetFooter_Draw(kLogicTrue);
    }
    g->SetFooter_Draw(kLogicTrue);
    refuse_row_edits(g);
    Place_Editor_Grid(*this, g, left, top, width, height);
    return g;
  };
  // The column ids here are the names Read_Doc_Row writes to and Column_Sum reads, so renaming one
  // means changing it there too. INV_TOTAL_BP is summed although it is never displayed.
  f_inv_grid = grid("INV_GRID",
                    {{"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", false, D, 40},
                     {"INV_DOC_ID", IS_EDIT, "DOC_ID", nullptr, "رقم الفاتورة", "Inv. Id", false, D, 130},
                     {"INV_DISTR_ID", IS_EDIT, "DISTR_ID", nullptr, "رقم الموزع", "Distr Id", false, D, 110},
                     {"TOTAL_INVOICE", IS_NUM_EDIT, "INV_NET_AFTER_TAX", nullptr, "قيمة الفاتورة", "Invoice Total",
                      false, D, 120},
                     {"INV_DISTR_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "إسم الموزع", "Distr Name", false, D, 220},
                     {"INV_TOTAL_BP", IS_NUM_EDIT, "TOTAL_BP", nullptr, "النقاط", "BP", false, AH, 60}},
                    {"TOTAL_INVOICE", "INV_TOTAL_BP"}, 12, 250, 700, 300);
  f_inv_grid->get_column_by_id("INV_DOC_ID")->SetDict_ID("AR_CASH_INV");
  // Validation of the number is what fills the rest of the row: the user types nothing into the
  // other columns, which are all display only.
  f_inv_grid->get_column_by_id("INV_DOC_ID")->SetOn_Valid(
      [this](O_Column* c, int r, T_Logic& ok) { INV_DOC_ID_Valid(c, r, ok); });
  f_ret_grid = grid("RET_INV_GRID",
                    {{"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", false, D, 40},
                     {"RET_INV_ID", IS_EDIT, "DOC_ID", nullptr, "رقم المرتجع", "Ret. Doc. Id", false, D, 130},
                     {"RET_INV_NET_VAL", IS_NUM_EDIT, "INV_NET_AFTER_TAX", nullptr, "القيمة", "Amount", false, D, 120},
                     {"RET_DISTR_ID", IS_EDIT, "DISTR_ID", nullptr, "رقم الموزع", "Distr Id", false, D, 110},
                     {"RET_DISTR_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "الأسم", "Name", false, D, 200},
                     {"RET_ORG_INV_ID", IS_EDIT, "ORG_INV_ID", nullptr, "الفاتورة", "Invoice", false, D, 110}},
                    {"RET_INV_NET_VAL"}, 12, 560, 700, 120);
  f_ret_grid->get_column_by_id("RET_INV_ID")->SetDict_ID("AR_RET_CASH");
  f_ret_grid->get_column_by_id("RET_ORG_INV_ID")->SetDict_ID("AR_CASH_INV");
  f_ret_grid->get_column_by_id("RET_INV_ID")->SetOn_Valid(
      [this](O_Column* c, int r, T_Logic& ok) { RET_INV_ID_Valid(c, r, ok); });
  // The returns are listed for the print-all only.
  f_ret_grid->SetCtrl_Mode(AH);
  f_ret_grid->hide();
  (void)H;
  make_button(*this, "Show_invoice_Btn", "الفاتورة", "&Invoice Form", 730, 250,
              [this](QObject* s) { Show_invoice_BtnClick(s); });
  make_button(*this, "Show_Ret_invoice_Btn", "المرتجع", "&Ret. Invoice", 730, 286,
              [this](QObject* s) { Show_Ret_invoice_BtnClick(s); });
}

const O_Form_Handlers& TT_DS_Cash_Inv_multi::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TT_DS_Cash_Inv_multi;
    O_Form_Handlers t;
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("DOC_DATEInitData", &F::DOC_DATEInitData);
    t.Add("LOC_IDInitData", &F::LOC_IDInitData);
    t.Add("LOC_IDValidate", &F::LOC_IDValidate);
    t.Add("DISTR_IDValidate", &F::DISTR_IDValidate);
    return t;
  }();
  return table;
}

// A control missing from the form reads as empty text, so callers need no null test of their own.
std::string TT_DS_Cash_Inv_multi::ctrl_text(const char* name) {
  auto* c = dynamic_cast<O_Control*>(Get_Control(name));
  return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
}

// Does nothing when the form has no such control.
void TT_DS_Cash_Inv_multi::set_ctrl_dec(const char* name, Decimal value) {
  if (auto* c = dynamic_cast<O_Control*>(Get_Control(name))) c->SetAsText(Dec2Text(value));
}

void TT_DS_Cash_Inv_multi::O_DEFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  if (Panel() == nullptr) return;
  // This screen has nothing to save, so the process button is taken away and printing gets a
  // button instead.
  Panel()->Hide_Button("SYS_BTN_PROCESS");
  if (O_UserBtn* print = Panel()->Insert_Print_Btn(2)) print->SetOnClick([this](QObject* s) { Print_All(s); });
}

void TT_DS_Cash_Inv_multi::DOC_DATEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsDate(F_Shift_Date);
}

void TT_DS_Cash_Inv_multi::LOC_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender); c != nullptr && f_params)
    c->SetAsText(Trim_Text(f_params->Param_Text("DEF_SL_LOC")));
}

void TT_DS_Cash_Inv_multi::LOC_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  // Execute_Error turns the lookup's status into the logic value that accepts or refuses the
  // field.
  if (auto* c = dynamic_cast<O_CustomControl*>(Sender)) OK = Execute_Error(Valid_Foreign_Id(c, kLogicTrue, nullptr));
}

// Checks the distributor, then shows two point figures for one month: PERSONAL_BP is looked up by
// DISTR_ID, TOTAL_DISTR_BP by the ICODE of the row that the check brought back.
void TT_DS_Cash_Inv_multi::DISTR_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* id = dynamic_cast<O_CustomControl*>(Sender);
  if (id == nullptr) return;
  O_Flds row;
  OK = Execute_Error(Valid_Foreign_Id(id, kLogicTrue, &row));
  if (OK != kLogicTrue) return;
  auto* date_ctrl = dynamic_cast<O_Control*>(Get_Control("DOC_DATE"));
  const std::string date = date_ctrl != nullptr ? Trim_Text(date_ctrl->GetAsDate()) : std::string();
  // Year and month take seven characters. A shorter or missing date ends the method with the
  // distributor accepted and both point fields unchanged.
  if (date.size() < 7) return;
  // The distributor's BP over the month of the shift's date.
  const std::string first = date.substr(0, 7) + "-01";
  const std::string last = Month_Last_Date(date);
  const int personal = Get_Distr_Net_BP(Getsession_id(), ctrl_text("DISTR_ID"), first, last, {});
  set_ctrl_dec("PERSONAL_BP", text_dec(std::to_string(personal)));
  T_Net_BP_BV net;
  // On a failed calculation TOTAL_DISTR_BP keeps its former value and the distributor stays
  // accepted, because OK is already settled above.
  if (Calc_Net_BP_BV(Getsession_id(), Trim_Text(row.Name_AsText("ICODE")), first, last, {}, net) == 0) {
    Decimal d;
    Num2Dec(net.BP, d);
    set_ctrl_dec("TOTAL_DISTR_BP", d);
  }
}

// Adds a column over all rows, counted from 1. Cells 10.50, blank and 4.50 give 15.00, the blank
// one counting as zero.
Decimal TT_DS_Cash_Inv_multi::Column_Sum(O_Grid* grid, const char* column) {
  Decimal sum;
  for (int row = 1; row <= grid->Row_Count(); ++row) {
    Decimal out;
    // The result goes to a separate variable first, so an addition that fails leaves the running
    // sum as it was before that row.
    if (Dec_Add(sum, text_dec(grid->Get_astext(column, row)), out) == 0) sum = out;
  }
  return sum;
}

// Both totals are summed afresh from the grids rather than adjusted, so validating the same row
// twice cannot count it twice.
void TT_DS_Cash_Inv_multi::Calc_Totals() {
  set_ctrl_dec("INVOICES_TOTAL", Column_Sum(f_inv_grid, "TOTAL_INVOICE"));
  set_ctrl_dec("RETURN_TOTAL", Column_Sum(f_ret_grid, "RET_INV_NET_VAL"));
}

// Fills one grid row from the stored document of the given type and number. The caller must pass
// the grid that belongs to the type: "CA" writes the invoice columns, any other type the return
// columns. Returns 0, the failure of the query, or kErr_Code_Not_In_Master when no such document
// exists.
int TT_DS_Cash_Inv_multi::Read_Doc_Row(O_Grid* grid, int row, const std::string& type, const std::string& id) {
  const bool sale = type == "CA";
  O_Query query;
  // Type and number are bound as parameters, not pasted into the text. The left join keeps a
  // document whose distributor row is missing; its name columns are then empty.
  const int rc = Open_Bound_Lines(
      query, Getsession_id(),
      {"Select A.S_SERIAL, A.DOC_ID, A.DISTR_ID, A.INV_NET_AFTER_TAX, A.TOTAL_BP, A.ORG_INV_ID, D.ANAME, D.LNAME",
       "From &AR_INV_TBL A Left Join &DS_DISTR_TBL D On D.DISTR_ID = A.DISTR_ID",
       "Where A.FLAG_TYPE = :FLAG_TYPE And A.DOC_ID = :DOC_ID"},
      {{"FLAG_TYPE", type}, {"DOC_ID", id}});
  if (rc != 0) return rc;
  // Returning before the first write leaves the grid row as it was when the number is unknown.
  if (query.Eof()) return kErr_Code_Not_In_Master;
  const std::vector<std::pair<const char*, const char*>> columns =
      sale ? std::vector<std::pair<const char*, const char*>>{{"INV_DOC_ID", "DOC_ID"},
                                                              {"INV_DISTR_ID", "DISTR_ID"},
                                                              {"TOTAL_INVOICE", "INV_NET_AFTER_TAX"},
                                                              {"INV_TOTAL_BP", "TOTAL_BP"}}
           : std::vector<std::pair<const char*, const char*>>{{"RET_INV_ID", "DOC_ID"},
                                                              {"RET_DISTR_ID", "DISTR_ID"},
                                                              {"RET_INV_NET_VAL", "INV_NET_AFTER_TAX"},
                                                              {"RET_ORG_INV_ID", "ORG_INV_ID"}};
  // The number itself is written back too, so the cell shows it as it is stored rather than as it
  // was entered.
  for (const auto& [column, field] : columns) grid->Set_astext(column, row, Trim_Text(query.AsText(field)));
  const char* name = sale ? "INV_DISTR_NAME" : "RET_DISTR_NAME";
  // The Arabic and Latin names are stored side by side in one column, so the grid holds both and
  // need not read the document again for the other language.
  grid->Set_atext(name, row, query.AsText("ANAME"));
  grid->Set_ltext(name, row, query.AsText("LNAME"));
  // Listed as stored, keyed by the invoice's row serial.
  if (O_Row_Info* info = grid->Get_Row_Info(row)) {
    info->SetExist(kLogicTrue);
    info->SetRow_Key(Trim_Text(query.AsText("S_SERIAL")));
  }
  return 0;
}

void TT_DS_Cash_Inv_multi::INV_DOC_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  const std::string id = Trim_Text(f_inv_grid->Get_astext("INV_DOC_ID", Row_No));
  // An empty number is not an error: OK, the row and the totals all stay as they were.
  if (id.empty()) return;
  OK = Execute_Error(Read_Doc_Row(f_inv_grid, Row_No, "CA", id));
  // The totals are calculated even after a refused number, so they match whatever the grid now
  // holds.
  Calc_Totals();
  f_inv_grid->update();
}

void TT_DS_Cash_Inv_multi::RET_INV_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  const std::string id = Trim_Text(f_ret_grid->Get_astext("RET_INV_ID", Row_No));
  if (id.empty()) return;
  // Type "RC" selects the return columns in Read_Doc_Row, so it has to go together with
  // f_ret_grid.
  OK = Execute_Error(Read_Doc_Row(f_ret_grid, Row_No, "RC", id));
  Calc_Totals();
  f_ret_grid->update();
}

// ---------------------------------------------------------------------------
// The invoice screens

o_preForm* TT_DS_Cash_Inv_multi::Prepare_Doc_Form(const std::string& form_id, const std::string& menu_id) {
  // A form that is already open is reused with its current contents; the setup below is done just
  // once, when the form is created.
  o_preForm* form = Find_Open_O_Form(form_id);
  if (form == nullptr) {
    form = Create_Form_By_Id(form_id, Getsession_id());
    if (form == nullptr) return nullptr;
    form->SetOwner_Module_Id(GetOwner_Module_Id());
    // Permissions, the state of a new record and the hidden clear button are all set before
    // Start_Form, so the form starts with them in force.
    if (const std::unique_ptr<O_Perms> perms = Get_Menu_Id_Perms(menu_id)) form->assign_perm(*perms);
    if (auto* data = dynamic_cast<O_Form*>(form)) data->SetRecExist(kLogicFalse);
    if (form->Panel() != nullptr) form->Panel()->Hide_Button("SYS_BTN_CLEAR_FORM");
    form->Start_Form(form);
  }
  return form;
}

void TT_DS_Cash_Inv_multi::Link_Doc_Form(o_preForm* form, const std::string& menu_id, O_Column* column) {
  // Assigned on each opening, because a reused form skips the setup in Prepare_Doc_Form.
  if (const std::unique_ptr<O_Perms> perms = Get_Menu_Id_Perms(menu_id)) form->assign_perm(*perms);
  auto* invoice = dynamic_cast<TD_E_ABS_INV*>(form);
  // Documents opened from here may not be modified or deleted through the linked screen, which
  // also covers a form that was already open.
  if (invoice != nullptr) invoice->disable_modify_delete();
  form->Set_Lang(GetLanguage());
  // This screen's distributor goes only into an empty DISTR_ID (a code
  // of zeros is empty).
  const std::string distr = ctrl_text("DISTR_ID");
  // An existing distributor is never overwritten: with 125 on this screen, a target of 000 becomes
  // 125, while a target of 310 stays. A zero or empty code here is not passed on.
  if (auto* target = dynamic_cast<O_Control*>(form->Get_Control("DISTR_ID"));
      target != nullptr && !Is_Zero_Text(distr) && Is_Zero_Text(Trim_Text(target->GetAsText()))) {
    target->SetAsText(distr);
    // The text was set by code, so validation is requested explicitly to make the invoice screen
    // react to the distributor.
    target->DoValidate();
  }
  // Each saved document adds its number to this screen's list.
  if (invoice != nullptr) invoice->Setcash_inv_id_col(column);
  // Shown without being modal, so this list stays usable beside the invoice screen.
  form->Show_Form(kLogicFalse, kLogicFalse);
}

o_preForm* TT_DS_Cash_Inv_multi::Open_Invoice_Form() {
  // The first id names the form to find or create, the second the menu row whose permissions
  // apply. Null comes back when the form cannot be created.
  o_preForm* form = Prepare_Doc_Form("D_E_CA_INV", "CASH_INV");
  if (form != nullptr) Link_Doc_Form(form, "CASH_INV", f_inv_grid->get_column_by_id("INV_DOC_ID"));
  return form;
}

o_preForm* TT_DS_Cash_Inv_multi::Open_Ret_Invoice_Form() {
  o_preForm* form = Prepare_Doc_Form("D_E_RC_INV", "RET_CASH_INV");
  if (form != nullptr) Link_Doc_Form(form, "RET_CASH_INV", f_ret_grid->get_column_by_id("RET_INV_ID"));
  return form;
}

void TT_DS_Cash_Inv_multi::Show_invoice_BtnClick(QObject* Sender) {
  (void)Sender;
  Open_Invoice_Form();
}

void TT_DS_Cash_Inv_multi::Show_Ret_invoice_BtnClick(QObject* Sender) {
  (void)Sender;
  Open_Ret_Invoice_Form();
}

// ---------------------------------------------------------------------------
// Printing all

void TT_DS_Cash_Inv_multi::Print_Docs(const char* class_name, O_Grid* grid, const char* column) {
  // Works on a form of its own rather than one found among the open forms, so an invoice the user
  // is entering is not disturbed. It is destroyed when the method returns.
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form(class_name, nullptr, Getsession_id());
  auto* invoice = dynamic_cast<TD_E_ABS_INV*>(made.get());
  if (invoice == nullptr) return;
  invoice->SetOwner_Module_Id(GetOwner_Module_Id());
  invoice->Set_Lang(GetLanguage());
  invoice->Start_Form(invoice);
  // A hidden screen prints what it loads: it adds nothing to this list.
  invoice->Setcash_inv_id_col(nullptr);
  auto* doc_id = dynamic_cast<O_Control*>(invoice->Get_Control("DOC_ID"));
  if (doc_id == nullptr) return;
  // One form serves all rows: each number is put into DOC_ID in turn, and validating it loads that
  // document before it is printed.
  for (int row = 1; row <= grid->Row_Count(); ++row) {
    const std::string id = Trim_Text(grid->Get_astext(column, row));
    if (id.empty()) continue;
    doc_id->SetAsText(id);
    // A number that is refused is passed over, and the remaining rows are still printed.
    if (doc_id->DoValidate() != kLogicTrue) continue;
    invoice->Print_Invoice();
  }
}

void TT_DS_Cash_Inv_multi::Print_All(QObject* Sender) {
  (void)Sender;
  // Silent mode covers both print runs and is switched off before the closing message is shown.
  Silent_On();
  Print_Docs("TD_E_CA_INV", f_inv_grid, "INV_DOC_ID");
  // The return grid is hidden from the user but its rows are filled all the same, and they print
  // after the invoices.
  Print_Docs("TD_E_RC_INV", f_ret_grid, "RET_INV_ID");
  Silent_Off();
  Show_Message_No(GetLanguage(), kMsg_Operation_Done);
  // Clearing has to come last, since both print runs take their document numbers from the grids.
  Do_Clear_Form(this);
}

void Register_Cash_Inv_Multi_Screen() {
  Register_Forms_Control_Classes();
  // The definition and the class are registered under the same name, and the two must stay equal.
  Register_Screen_Definition("TT_DS_Cash_Inv_multi", "t_ds_cash_inv_multi.json",
                             embedded::distr_t_ds_cash_inv_multi_json);
  Register_Screen_Class<TT_DS_Cash_Inv_multi>("TT_DS_Cash_Inv_multi");
}

}  // namespace vdo
