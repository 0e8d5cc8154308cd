// The daily branch invoices' screens (see branch_inv_forms.h).
#include "distribution/screens/documents/branch_inv_forms.h"

#include <string_view>
#include <vector>

#include "controls/base/control.h"
#include "controls/base/custom_control.h"
#include "controls/panels/progress.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "distribution/documents/branch_inv.h"
#include "distribution/shipments/bound_lists.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "session/message_boxes.h"
#include "session/perms.h"

namespace vdo {

namespace embedded {
// Serves the daily branch invoices: one screen generates them for a date range, one shows a single
// invoice, and one prints a range. Each screen gives the form engine a table of named handlers.
// Generation leaves its figures in a field list that the handler after the commit turns into a
// message. Range printing first collects the invoice numbers with a query, then drives the
// single-invoice screen once for each number, so that screen's own check decides what is printed.
// That screen is created by its registered name, so registration has to come first.
extern const std::string_view distr_p_ds_generate_branch_inv_json;
extern const std::string_view distr_t_ds_branch_inv_json;
extern const std::string_view distr_p_ds_branch_inv_print_json;
}  // namespace embedded

namespace {

// A name that is not on the form, or is not an `O_Control`, gives an empty string and no error, so
// a mistyped name reaches the query or the generation as an empty date.
std::string control_date(U_Abs_form& form, const char* name) {
  auto* c = dynamic_cast<O_Control*>(form.Get_Control(name));
  return c != nullptr ? c->GetAsDate() : std::string();
}

std::string control_text(U_Abs_form& form, const char* name) {
  return Control_Text(dynamic_cast<O_Control*>(form.Get_Control(name)));
}

// Message boxes off while it lives, back as they were however the run ends.
class Quiet_Boxes {
 public:
  Quiet_Boxes() { Silent_On(); }
  ~Quiet_Boxes() { Silent_Off(); }
  // Copying is barred because a copy would call `Silent_Off` a second time for a single
  // `Silent_On`.
  Quiet_Boxes(const Quiet_Boxes&) = delete;
  Quiet_Boxes& operator=(const Quiet_Boxes&) = delete;
};

}  // namespace

// ---------------------------------------------------------------------------
// Generation

TP_DS_GENERATE_BRANCH_INV::TP_DS_GENERATE_BRANCH_INV() = default;
// Defined here because the header only forward-declares `O_Flds`, and the `unique_ptr` member
// needs the complete type when it is destroyed.
TP_DS_GENERATE_BRANCH_INV::~TP_DS_GENERATE_BRANCH_INV() = default;

const O_Form_Handlers& TP_DS_GENERATE_BRANCH_INV::Form_Handlers() const {
  // Built on the first call and shared by all instances. It holds member pointers, not bound
  // objects, so nothing of one form may be stored in it.
  static const O_Form_Handlers table = [] {
    using F = TP_DS_GENERATE_BRANCH_INV;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1CloseForm", &F::O_PFrmProp1CloseForm);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    return t;
  }();
  return table;
}

void TP_DS_GENERATE_BRANCH_INV::O_PFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  f_result_flds = std::make_unique<O_Flds>();
}

void TP_DS_GENERATE_BRANCH_INV::O_PFrmProp1CloseForm(QObject* Sender) {
  (void)Sender;
  // From here `Result()` returns null, so the figures have to be read before the form closes.
  f_result_flds.reset();
}

void TP_DS_GENERATE_BRANCH_INV::O_PFrmProp1DoIt(QObject* Sender) {
  (void)Sender;
  // Covers a run without a list, such as one before the start handler or after the close handler.
  if (!f_result_flds) f_result_flds = std::make_unique<O_Flds>();
  // Emptied before the run so that a failed run cannot leave the previous run's count and numbers
  // behind.
  f_result_flds->clear();
  Set_Process_Language(GetLanguage());
  Start_Process();
  const int rc = Generate_Branch_Invoices(Getsession_id(), control_date(*this, "FROM_DATE"),
                                          control_date(*this, "TO_DATE"), *f_result_flds);
  End_Process();
  // The code is only recorded on the form here; this method neither shows a message nor ends the
  // transaction itself.
  if (rc != 0) SetOp_error(rc);
}

void TP_DS_GENERATE_BRANCH_INV::O_PFrmProp1After_Commit(QObject* Sender) {
  (void)Sender;
  // The figures come from the list filled by `O_PFrmProp1DoIt`; without that list there is nothing
  // to tell.
  if (!f_result_flds) return;
  const std::string count = f_result_flds->Name_AsText("INV_COUNT");
  const std::string first = f_result_flds->Name_AsText("FIRST_INV_ID");
  const std::string last = f_result_flds->Name_AsText("LAST_INV_ID");
  // The Arabic pieces are UTF-8 literals and are converted one by one, while the figures are
  // appended as they come. With a count of 12, first 101 and last 112 the English text is
  // "Invoices count 12 from No 101 to No 112".
  Show_Message(GetLanguage(), Utf8_To_Cp1256("عدد الفواتير ") + count + Utf8_To_Cp1256(" من رقم ") + first +
                                  Utf8_To_Cp1256(" إلى رقم ") + last,
               "Invoices count " + count + " from No " + first + " to No " + last);
}

// ---------------------------------------------------------------------------
// One invoice

void TT_DS_BRANCH_INV::Create(QWidget* owner) {
  // The base creation runs first; the grid is then added to the form it has built.
  O_DEForm::Create(owner);
  auto* grid = new O_Grid(this);
  grid->SetName("ITEMS_GRID");
  grid->SetTable_Info_Name(kDS_Branch_Inv_Item_Tbl);
  const T_Control_Mode shown = CONTROL_IS_DISPLAYED;
  Add_Editor_Columns(grid, {
      {"COUNTER", IS_EDIT, "COUNTER", nullptr, "م", "No", true, shown, 50},
      {"ITEM_ID", IS_EDIT, "ITEM_ID", nullptr, "رقم الصنف", "Item ID", true, shown, 110},
      {"ITEM_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "إسم الصنف", "Item Name", false, shown, 220},
      {"QTY", IS_NUM_EDIT, "QTY", nullptr, "الكمية", "Qty", true, shown, 90},
      {"PRICE", IS_NUM_EDIT, "PRICE", nullptr, "سعر الوحدة", "Unit Price", true, shown, 110},
      {"NET_TOTAL", IS_NUM_EDIT, "NET_TOTAL", nullptr, "الإجمالي", "Total Price", true, shown, 120},
  });
  grid->get_column_by_id("ITEM_ID")->SetDict_ID("ST_ITEM");
  // The name is not typed but follows the item number in the same row, so ITEM_ID needs its
  // dictionary for this column to show anything.
  grid->get_column_by_id("ITEM_NAME")->SetMaster_Col_Id("ITEM_ID");
  grid->get_column_by_id("ITEM_NAME")->SetExternal_Ctrl(true);
  grid->get_column_by_id("PRICE")->SetDecimals(3);
  grid->get_column_by_id("NET_TOTAL")->SetDecimals(2);
  // The lines are only viewed here, so the grid offers no new row.
  grid->SetAppend(kLogicFalse);
  Place_Editor_Grid(*this, grid, 12, 120, 776, 330);
  // Has to follow `SetDict_ID`, since it loads the column's settings from the dictionary named
  // there.
  grid->get_column_by_id("ITEM_ID")->Load_From_Dict();
  f_grid = grid;
}

const O_Form_Handlers& TT_DS_BRANCH_INV::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TT_DS_BRANCH_INV;
    O_Form_Handlers t;
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("FLAG_TYPEInitData", &F::FLAG_TYPEInitData);
    t.Add("Doc_IdValidate", &F::Doc_IdValidate);
    return t;
  }();
  return table;
}

void TT_DS_BRANCH_INV::O_DEFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  // Branch invoices are made by the generation only.
  Hide_Button("SYS_BTN_SAVE");
  Hide_Button("SYS_BTN_MODIFY");
}

void TT_DS_BRANCH_INV::FLAG_TYPEInitData(O_PreControl* Sender) {
  // The range print uses this same constant as the lower bound for FLAG_TYPE in its query, so both
  // screens have to keep to one value.
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(kDS_Branch_Inv_Dict);
}

void TT_DS_BRANCH_INV::Doc_IdValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* id = dynamic_cast<O_Control*>(Sender);
  // An empty number is not an error: `OK` stays as the caller set it.
  if (id == nullptr || id->Empty_Data() == kLogicTrue) return;
  // The dictionary's check loads the invoice when it is stored; a number
  // without an invoice is told as such, whichever way the check finds it.
  int rc = Valid_Id(id);
  // Two outcomes become `kErr_No_Data`: the check reports the code as absent from its master, or
  // it returns 0 but no record was found. Any other error code passes through unchanged.
  if (rc == kErr_Code_Not_In_Master || (rc == 0 && RecExist() != kLogicTrue)) rc = kErr_No_Data;
  OK = Execute_Error(rc);
}

// ---------------------------------------------------------------------------
// Printing a range

const O_Form_Handlers& TP_DS_BRANCH_INV_PRINT::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TP_DS_BRANCH_INV_PRINT;
    O_Form_Handlers t;
    t.Add("FROM_SL_LOC_IDValidate", &F::FROM_SL_LOC_IDValidate);
    t.Add("TO_SL_LOC_IDValidate", &F::TO_SL_LOC_IDValidate);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    return t;
  }();
  return table;
}

void TP_DS_BRANCH_INV_PRINT::FROM_SL_LOC_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  if (auto* c = dynamic_cast<O_CustomControl*>(Sender)) OK = Execute_Error(Valid_first_Id(c, kLogicTrue));
}

void TP_DS_BRANCH_INV_PRINT::TO_SL_LOC_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  if (auto* c = dynamic_cast<O_CustomControl*>(Sender)) OK = Execute_Error(Valid_last_Id(c, kLogicTrue));
}

void TP_DS_BRANCH_INV_PRINT::O_PFrmProp1DoIt(QObject* Sender) {
  (void)Sender;
  // All numbers are gathered and the query is closed at the end of the block below, before the
  // first invoice is loaded, so no cursor stays open during validation and printing.
  TStringList numbers;
  {
    O_Query query;
    // Both ends of the date and branch ranges are inclusive, and the order by DOC_ID becomes the
    // print order. A failure to open returns before `Start_Process`, so no process is left to end.
    if (Open_Bound_Lines(query, Getsession_id(),
                         {"Select DOC_ID From &" + std::string(kDS_Branch_Inv_Tbl),
                          "Where DOC_DATE >= :FROM_DATE And DOC_DATE <= :TO_DATE",
                          "And SL_LOC_ID >= :FROM_LOC And SL_LOC_ID <= :TO_LOC And FLAG_TYPE >= :FLAG_TYPE",
                          "Order By DOC_ID"},
                         {{"FROM_DATE", control_date(*this, "FROM_DATE")},
                          {"TO_DATE", control_date(*this, "TO_DATE")},
                          {"FROM_LOC", control_text(*this, "FROM_SL_LOC_ID")},
                          {"TO_LOC", control_text(*this, "TO_SL_LOC_ID")},
                          {"FLAG_TYPE", kDS_Branch_Inv_Dict}}) != 0)
      return;
    for (; !query.Eof(); query.Next()) numbers.push_back(Trim_Text(query.AsText("DOC_ID")));
  }
  // `made` owns the hidden screen and destroys it on return; `invoice` is only a typed view of the
  // same object and must not outlive it.
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TT_DS_BRANCH_INV", nullptr, Getsession_id());
  auto* invoice = dynamic_cast<TT_DS_BRANCH_INV*>(made.get());
  if (invoice == nullptr) return;
  // Module and permissions are set before `Start_Form`, so the screen already has them when its
  // start handler runs.
  invoice->SetOwner_Module_Id(GetOwner_Module_Id());
  invoice->Perm().Set_Full_Permission();
  invoice->Start_Form(invoice);
  invoice->Set_Lang(GetLanguage());
  Set_Process_Language(GetLanguage());
  Start_Process();
  {
    // The inner block ends before `End_Process`, so the message boxes are back by then, also when
    // the loop breaks off.
    Quiet_Boxes quiet;
    for (const std::string& number : numbers) {
      // Cleared for each number so that nothing of the previous invoice remains on the next print.
      invoice->Clear_Form();
      auto* id = dynamic_cast<O_Control*>(invoice->Get_Control("Doc_Id"));
      // A missing control would be missing for every number, so the loop ends; a failed check
      // concerns one number only and is skipped. If 102 of 101, 102 and 103 no longer exists, 101
      // and 103 are still printed.
      if (id == nullptr) break;
      id->SetAsText(number);
      if (id->DoValidate() != kLogicTrue) continue;
      invoice->Do_Print_Form(invoice);
    }
  }
  End_Process();
}

void Register_Branch_Inv_Screens() {
  Register_Screen<TP_DS_GENERATE_BRANCH_INV>("TP_DS_GENERATE_BRANCH_INV", "p_ds_generate_branch_inv.json",
                                             embedded::distr_p_ds_generate_branch_inv_json);
  // The range print creates this class by exactly this string and then casts it; under another
  // name it would find no invoice screen and print nothing.
  Register_Screen<TT_DS_BRANCH_INV>("TT_DS_BRANCH_INV", "t_ds_branch_inv.json", embedded::distr_t_ds_branch_inv_json);
  Register_Screen<TP_DS_BRANCH_INV_PRINT>("TP_DS_BRANCH_INV_PRINT", "p_ds_branch_inv_print.json",
                                          embedded::distr_p_ds_branch_inv_print_json);
}

}  // namespace vdo
