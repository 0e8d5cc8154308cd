// The items review by barcode, its count dialog and its launcher (see
// items_review_form.h).
#include "distribution/screens/shipments/items_review_form.h"

#include <QLineEdit>
#include <functional>
#include <map>
#include <string_view>
#include <utility>

#include "controls/base/control.h"
#include "controls/edits/edit.h"
#include "controls/panels/buttons.h"
#include "core/code_list.h"
#include "core/codec.h"
#include "core/data_table.h"
#include "core/err_log.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "distribution/core/sa_params.h"
#include "distribution/screens/shipments/missing_items_form.h"
#include "distribution/shipments/bound_lists.h"
#include "distribution/shipments/ship_items.h"
#include "distribution/shipments/ship_trans.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "forms/toolbars/tool_bars.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "session/message_boxes.h"
#include "session/message_service.h"

namespace vdo::embedded {
// Checks a shipment's goods against its item list by scanning barcodes. Entering a shipment fills
// f_grid with the expected quantities, each accepted scan raises the counted quantity of the
// matching row, and processing compares the two. A shortfall opens the missing-items window and
// nothing is saved; otherwise the shipment's review count goes up and a transaction is added. The
// grid is the state these steps share, and f_ok_review carries the outcome of the check to the
// step after commit. A small dialog sets how many pieces a scan stands for, and a launcher opens
// separate review windows.
extern const std::string_view distr_p_ds_shipment_items_review_json;
extern const std::string_view distr_ds_fill_qty_form_json;
extern const std::string_view distr_ds_review_shipment_items_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

constexpr T_Control_Mode kShown = CONTROL_IS_DISPLAYED;
// SENT holds the count as one digit, so the ninth review is the last one recorded.
constexpr int kMax_Review_Count = 9;
constexpr const char* kReview_Trans_Type = "DS_SHIP_ITEM_REV";

// The name doubles as the button id. The Arabic caption is recoded from UTF-8 to Cp1256, while the
// Latin one goes in as given.
O_UserBtn* make_button(U_Abs_form& form, const char* name, const char* atext, const char* ltext, int left, int top,
                       int width, std::function<void(QObject*)> click) {
  auto* button = new O_UserBtn(&form);
  button->SetName(name);
  button->SetBtn_Id(name);
  button->Caption().Assign(Utf8_To_Cp1256(atext), ltext);
  button->setGeometry(left, top, width, 28);
  button->SetOnClick(std::move(click));
  button->SetFlat(false);
  button->SetLanguage(form.GetLanguage());
  return button;
}

// A whole number of a cell or control text; 0 for a blank or a non-number.
long long whole(const std::string& text) { return static_cast<long long>(Text2Num(Trim_Text(text))); }

// Gives null when the control is not an O_Control, so callers test the result before using it.
O_Control* control_of(U_Abs_form& form, const char* name) { return dynamic_cast<O_Control*>(form.Get_Control(name)); }

}  // namespace

// =============================================================================================
// The review

TP_DS_SHIPMENT_Items_Review::TP_DS_SHIPMENT_Items_Review() = default;
// Defined in this file, where the type that f_msg_form owns is complete, as std::unique_ptr needs
// for deleting it.
TP_DS_SHIPMENT_Items_Review::~TP_DS_SHIPMENT_Items_Review() = default;

// Puts the grid, its four buttons and the missing-items window on top of the base form. The window
// is made once here and kept, so Review_Check only has to fill and show it. If it cannot be
// loaded, the review goes on without it.
void TP_DS_SHIPMENT_Items_Review::Create(QWidget* owner) {
  O_PForm::Create(owner);
  auto* grid = new O_Grid(this);
  grid->SetName("ITEMS_GRID");
  Add_Editor_Columns(grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "", nullptr, "م.", "Ser.", false, kShown, 40},
      {"ITEM_NAME", IS_TEXT_EDIT, "", nullptr, "الصنف", "Item Name", false, kShown, 260},
      {"QTY_COL", IS_NUM_EDIT, "", nullptr, "الكمية", "Qty", false, kShown, 80},
      {"ITEM_ID", IS_EDIT, "", nullptr, "الصنف", "Item", false, kShown, 110},
      {"QTY_COUNT_COL", IS_NUM_EDIT, "", nullptr, "الكمية المعدودة", "Counted Qty", false, kShown, 110},
      {"EXIST_COL", IS_CHECK, "", nullptr, "موجود", "Exist", false, kShown, 60},
      {"ITEM_TYPE", IS_EDIT, "", nullptr, "النوع", "Type", false, CONTROL_IS_HIDDEN, 40},
      {"BAR_CODE_ID", IS_EDIT, "", nullptr, "باركود", "Barcode", false, kShown, 150},
  });
  // Both quantities are summed in the footer, so the expected and the counted totals can be
  // compared there.
  for (const char* id : {"QTY_COL", "QTY_COUNT_COL"}) {
    O_Column* column = grid->get_column_by_id(id);
    column->SetSummed(kLogicTrue);
    column->SetFooter_Draw(kLogicTrue);
  }
  grid->SetFooter_Draw(kLogicTrue);
  // Rows are to come from the shipment's items; one added by hand would have no expected quantity
  // to count against.
  grid->SetAppend(kLogicFalse);
  grid->get_column_by_id("ITEM_ID")->SetDict_ID("ST_ITEM");
  Place_Editor_Grid(*this, grid, 12, 184, 876, 330);
  f_grid = grid;

  make_button(*this, "Fill_Btn", "مل&ئ البيانات", "&Fill Data", 550, 44, 150, [this](QObject* s) { Fill_BtnClick(s); });
  make_button(*this, "Get_qty_Btn", "مل&ئ الكمية F12", "&Fill Qty F12", 550, 112, 150,
              [this](QObject* s) { Get_qty_BtnClick(s); });
  f_next_page = make_button(*this, "grid_next_page", "الصفحة التالية", "Grid Next ", 650, 520, 110,
                            [this](QObject* s) { grid_next_pageClick(s); });
  f_prev_page = make_button(*this, "grid_prev_page", "الصفحة السابقة", "Grid Prev.", 770, 520, 110,
                            [this](QObject* s) { grid_prev_pageClick(s); });

  // The screen's own missing-quantity screen, a window of its own.
  f_msg_form = std::make_unique<TDS_Shipment_items_Msg>();
  // The definition name is set before Create and the load result is read after it;
  // Get_qty_BtnClick keeps the same order for its dialog.
  f_msg_form->Set_Definition_Name("TDS_Shipment_items_Msg");
  f_msg_form->Create(nullptr);
  if (f_msg_form->Load_Status() != 0) {
    Write_Err_Log(Getsession_id(), "Screen TDS_Shipment_items_Msg not made: " + f_msg_form->Load_Error());
    // A null f_msg_form marks the window as unavailable, and Review_Check tests for that.
    f_msg_form.reset();
    return;
  }
  // The lambda may hold this because the window is owned by this screen and does not outlive it.
  f_msg_form->f_reload_review_event = [this] { Reload_Review(); };
}

// The table is built on the first call and shared by all instances, so it holds member pointers
// and no state of a single screen. A key is the name of a control or form part followed by the
// event, such as ITEM_BARCODE and Validate.
const O_Form_Handlers& TP_DS_SHIPMENT_Items_Review::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TP_DS_SHIPMENT_Items_Review;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("DS_SHIPMENTPreValidate", &F::DS_SHIPMENTPreValidate);
    t.Add("DS_SHIPMENTValidate", &F::DS_SHIPMENTValidate);
    t.Add("ITEM_BARCODEValidate", &F::ITEM_BARCODEValidate);
    t.Add("ITEM_COUNTInitData", &F::ITEM_COUNTInitData);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    return t;
  }();
  return table;
}

void TP_DS_SHIPMENT_Items_Review::KeysHandling(QObject* Sender, T_Virtual_Key& Key) {
  if (Key.key == key::kF12 && Key.shift == kShiftNone) {
    // Key is a reference, so zeroing it tells the caller that F12 has been used up.
    Key.key = 0;
    Get_qty_BtnClick(this);
    return;
  }
  O_PForm::KeysHandling(Sender, Key);
}

// Enter in the barcode field ends a scan. The typed text is first moved from the screen into the
// control's buffer, because ITEM_BARCODEValidate reads it from there, and then validation is
// forced. Returning true claims the key; in other fields Enter is left to the base form.
bool TP_DS_SHIPMENT_Items_Review::Control_Takes_Key(QWidget* control, T_Virtual_Key key) {
  if (key.key == key::kEnter && key.shift == kShiftNone) {
    O_Control* scan = control_of(*this, "ITEM_BARCODE");
    if (scan != nullptr && control == scan) {
      scan->DoScreen2Buffer();
      scan->Force_DoValidate();
      return true;
    }
  }
  return O_PForm::Control_Takes_Key(control, key);
}

// A control that is not there reads as empty, just like a blank one, so callers cannot tell the
// two apart.
std::string TP_DS_SHIPMENT_Items_Review::text_of(const char* name) {
  O_Control* c = control_of(*this, name);
  return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
}

long long TP_DS_SHIPMENT_Items_Review::cell_count(const char* column, int row) {
  return whole(f_grid->Get_astext(column, row));
}

void TP_DS_SHIPMENT_Items_Review::O_PFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  // Starts as false, so a commit without a successful check before it does not clear the screen.
  f_ok_review = kLogicFalse;
  if (O_Control* count = control_of(*this, "ITEM_COUNT")) count->SetAsText("1");
  update_page_buttons();
}

// Entry is allowed only while the field is empty, so the shipment cannot be swapped for another in
// the middle of a count.
void TP_DS_SHIPMENT_Items_Review::DS_SHIPMENTPreValidate(O_PreControl* Sender, T_Logic& OK) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) OK = c->Empty_Data();
}

// Looks the shipment up, copies its header fields to the screen and fills the grid; a failed
// lookup leaves all of them as they were. Reload_Review calls it too, so the message about earlier
// reviews can appear again then.
void TP_DS_SHIPMENT_Items_Review::DS_SHIPMENTValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* key = dynamic_cast<O_Control*>(Sender);
  if (key == nullptr) return;
  O_Flds row;
  OK = Execute_Error(Valid_Foreign_Id(key, kLogicFalse, &row));
  if (OK != kLogicTrue) return;
  // This is the count as read now. Save_Review tests this copy first, and its statement then tests
  // the stored value.
  if (O_Control* c = control_of(*this, "REVIEW_COUNT")) c->SetAsText(Trim_Text(row.Name_AsText("SENT")));
  if (O_Control* c = control_of(*this, "REMARKS")) {
    // The two names are set directly in the value objects, so Buffer2Screen is needed to show the
    // one for the control's language.
    c->GetAValue()->SetAsText(row.Name_AsText("ANAME"));
    c->GetLValue()->SetAsText(row.Name_AsText("LNAME"));
    c->Buffer2Screen(c->GetLanguage());
  }
  if (O_Control* c = control_of(*this, "STORE_ID")) c->SetAsText(row.Name_AsText("STORE_ID"));
  // A blank SENT gives 0, so a first review starts without a message.
  if (const long long count = whole(text_of("REVIEW_COUNT")); count > 0)
    Show_Message(GetLanguage(), Utf8_To_Cp1256("تم مراجعة البوليصة عدد - ") + std::to_string(count),
                 "shipment was reviewed - " + std::to_string(count));
  fill_net_items_grid();
}

// Rebuilds the grid with every counted quantity at 0, so counting done so far is lost unless the
// caller keeps it, as Reload_Review does. Without a shipment no items are read, and both totals
// show 0.
void TP_DS_SHIPMENT_Items_Review::fill_net_items_grid() {
  f_grid->Init_Data();
  const std::string shipment = text_of("DS_SHIPMENT");
  O_Data_Table items;
  long long count = 0, sum = 0;
  if (!shipment.empty()) {
    if (const int rc = Get_Shipment_Net_Items(Getsession_id(), shipment, kLogicFalse, kLogicTrue, items); rc != 0)
      Execute_Error(rc);
  }
  for (int r = 0; r < items.Rows_Count(); ++r) {
    // Other item types stay out of the grid and therefore out of Review_Check, which looks at grid
    // rows only.
    if (Trim_Text(items.Get_Cell_AsText("ITEM_TYPE", r)) != "0") continue;
    const std::string item = Trim_Text(items.Get_Cell_AsText("ITEM_ID", r));
    // Grid rows are numbered from 1, so an index below 1 means the item is not listed yet.
    int row = f_grid->get_column_by_id("ITEM_ID")->Get_Text_Index(item);
    const long long qty = static_cast<long long>(items.Get_Cell_AsNum("QTY", r));
    if (row < 1) {
      row = f_grid->Get_New_Row();
      // A row is added only when no free one is left.
      if (row < 1) row = f_grid->Add_Empty_Row();
      ++count;
      sum += qty;
    }
    f_grid->Set_astext("ITEM_ID", row, item);
    f_grid->Set_atext("ITEM_NAME", row, items.Get_Cell_AsText("ANAME", r));
    f_grid->Set_ltext("ITEM_NAME", row, items.Get_Cell_AsText("LNAME", r));
    f_grid->Set_astext("QTY_COL", row, std::to_string(qty));
    f_grid->Set_astext("QTY_COUNT_COL", row, "0");
    f_grid->Set_astext("EXIST_COL", row, "0");
    f_grid->Set_astext("BAR_CODE_ID", row, Trim_Text(items.Get_Cell_AsText("BAR_CODE_ID", r)));
    f_grid->Set_astext("ITEM_TYPE", row, Trim_Text(items.Get_Cell_AsText("ITEM_TYPE", r)));
  }
  // The bag the goods travel in is not scanned.
  TC_SA_Params* params = Get_SA_Params();
  const std::string bag = params != nullptr ? Trim_Text(params->Param_Text("DS_BAG_ITEM")) : std::string();
  // Left in the grid, the bag would be reported as missing, since nobody scans it. Rows are
  // deleted from the bottom up so that a deletion does not shift a row still to be tested.
  if (!bag.empty())
    for (int row = f_grid->Row_Count(); row >= 1; --row)
      if (Trim_Text(f_grid->Get_astext("ITEM_ID", row)) == bag) f_grid->Force_Delete_Row(row);
  f_grid->Force_Paint_Data();
  if (O_Control* c = control_of(*this, "GRID_ITEMS_COUNT"))
    c->SetAsText(Utf8_To_Cp1256("عدد الأصناف في الجدول = ") + std::to_string(count));
  if (O_Control* c = control_of(*this, "GRID_SUM_ITEMS_QTY"))
    c->SetAsText(Utf8_To_Cp1256("مجموع الكميات = ") + std::to_string(sum));
  update_page_buttons();
}

// Only rows with an item count, as the grid can hold empty ones. With 25 items and a height of 10
// rows both buttons are on; with 10 items both are off. They do not depend on which page is shown.
void TP_DS_SHIPMENT_Items_Review::update_page_buttons() {
  int filled = 0;
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (!Trim_Text(f_grid->Get_astext("ITEM_ID", row)).empty()) ++filled;
  const bool more = filled > f_grid->Height_In_Rows();
  if (f_next_page != nullptr) f_next_page->setEnabled(more);
  if (f_prev_page != nullptr) f_prev_page->setEnabled(more);
}

void TP_DS_SHIPMENT_Items_Review::grid_next_pageClick(QObject* Sender) {
  (void)Sender;
  f_grid->PageDown();
}

void TP_DS_SHIPMENT_Items_Review::grid_prev_pageClick(QObject* Sender) {
  (void)Sender;
  f_grid->PageUp();
}

void TP_DS_SHIPMENT_Items_Review::Fill_BtnClick(QObject* Sender) {
  (void)Sender;
  // This also starts the count over, since the refill sets the counted quantities back to 0.
  fill_net_items_grid();
}

// A scan stands for one piece unless the user asks for more.
void TP_DS_SHIPMENT_Items_Review::ITEM_COUNTInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText("1");
}

// Handles one scan: blanks the item shown last, passes the code to Scan_Barcode and prepares the
// field for the next one. OK stays true even for an unknown code, because Scan_Barcode reports
// that itself and the field has already been emptied.
void TP_DS_SHIPMENT_Items_Review::ITEM_BARCODEValidate(O_PreControl* Sender, T_Logic& OK) {
  OK = kLogicTrue;
  auto* scan = dynamic_cast<O_Control*>(Sender);
  if (scan == nullptr) return;
  if (O_Control* c = control_of(*this, "BARCODE_ITEM_ID")) c->SetAsText("");
  if (O_Control* c = control_of(*this, "BARCODE_ITEM_NAME")) {
    c->GetAValue()->SetAsText("");
    c->GetLValue()->SetAsText("");
    c->Buffer2Screen(c->GetLanguage());
  }
  const std::string scanned = Trim_Text(scan->GetAsText());
  // Cleared before the scan is looked up: keys of the next scan typed while
  // a refusal box is up go to an empty field.
  scan->SetAsText("");
  // The same code scanned again is a change too.
  scan->Clear_Old_Value();
  if (!scanned.empty()) Scan_Barcode(scanned);
  // A count holds for one scan only: after a scan of 6 pieces the next one counts 1 again. The
  // reset must follow Scan_Barcode, which reads this field.
  if (O_Control* count = control_of(*this, "ITEM_COUNT")) count->SetAsText("1");
  // The focus returns to the barcode field so that the next scan lands there and not in another
  // control.
  if (auto* edit = dynamic_cast<O_PreEDIT*>(scan); edit != nullptr && edit->EDIT() != nullptr)
    edit->EDIT()->setFocus();
}

// Blocks until the box is confirmed, so a refused scan cannot pass unnoticed; any other answer
// brings the beeps and the box back.
void TP_DS_SHIPMENT_Items_Review::Insist_Message(int number) {
  for (;;) {
    // Two beeps here and the box's own: three before each box.
    Message_Service().Message_Beep();
    Message_Service().Message_Beep();
    // A box silent mode suppresses answers "1" at once: no endless asking.
    if (Confirm_Error_No(ARABIC, number) == kLogicTrue || Is_Silent() == kLogicTrue) return;
  }
}

// Adds the current count to the row that carries the scanned barcode. An error is returned only
// for a code that is not in the grid; a scan beyond the expected quantity is refused with a
// message but still returns 0.
int TP_DS_SHIPMENT_Items_Review::Scan_Barcode(const std::string& scanned) {
  const int row = f_grid->get_column_by_id("BAR_CODE_ID")->Get_Text_Index(scanned);
  // An empty code could match a row without a barcode, and a matching row could lack an item, so
  // both are refused like an unknown code.
  if (scanned.empty() || row < 1 || Trim_Text(f_grid->Get_astext("ITEM_ID", row)).empty()) {
    Insist_Message(kErr_No_Data);
    return kErr_No_Data;
  }
  if (O_Control* c = control_of(*this, "BARCODE_ITEM_ID")) c->SetAsText(f_grid->Get_astext("ITEM_ID", row));
  if (O_Control* c = control_of(*this, "BARCODE_ITEM_NAME")) {
    c->GetAValue()->SetAsText(f_grid->Get_atext("ITEM_NAME", row));
    c->GetLValue()->SetAsText(f_grid->Get_ltext("ITEM_NAME", row));
    c->Buffer2Screen(c->GetLanguage());
  }
  // The item is marked as present before the quantity is tested, so even a scan refused as too
  // many counts as having found it.
  f_grid->Set_astext("EXIST_COL", row, "1");
  const long long qty = cell_count("QTY_COL", row);
  const long long counted = cell_count("QTY_COUNT_COL", row);
  const long long step = whole(text_of("ITEM_COUNT"));
  // With 10 expected and 8 counted, a step of 2 passes and makes 10, while a step of 3 is refused
  // and the count stays at 8.
  if (qty < counted + step) {
    Insist_Message(kErr_Invalid_Number);
    return 0;
  }
  f_grid->Set_astext("QTY_COUNT_COL", row, std::to_string(counted + step));
  // The colour tells a finished row from an open one: 10 of 10 gets the full colour, 9 of 10 the
  // short one.
  f_grid->Set_row_Color(row, counted + step == qty ? kReview_Full_Color : kReview_Short_Color);
  f_grid->Go_To("QTY_COUNT_COL", row);
  f_grid->Paint_Row(row);
  return 0;
}

// Opens the count dialog with the current count and takes the entered number back. The unique_ptr
// owns the dialog, so it is freed on the early returns as well as at the end.
void TP_DS_SHIPMENT_Items_Review::Get_qty_BtnClick(QObject* Sender) {
  (void)Sender;
  auto dialog = std::make_unique<TDS_Fill_qty_form>();
  dialog->Set_Definition_Name("TDS_Fill_qty_form");
  dialog->Create(this);
  dialog->Setsession_id(Getsession_id());
  if (dialog->Load_Status() != 0) {
    Write_Err_Log(Getsession_id(), "Screen TDS_Fill_qty_form not made: " + dialog->Load_Error());
    return;
  }
  dialog->SetOwner_Module_Id(GetOwner_Module_Id());
  dialog->Start_Form(dialog.get());
  dialog->Set_Lang(GetLanguage());
  O_Control* field = control_of(*dialog, "ITEM_COUNT");
  O_Control* count = control_of(*this, "ITEM_COUNT");
  if (field == nullptr || count == nullptr) return;
  // Filled after Start_Form, so that starting the dialog cannot overwrite the number.
  field->SetAsText(count->GetAsText());
  dialog->Show_Form(kLogicFalse, kLogicTrue);
  // A blank or non-numeric entry comes back as 0; a scan made with that marks the item as present
  // without raising its count.
  count->SetAsText(Num2Text(static_cast<long double>(whole(field->GetAsText()))));
}

// Collects the items that are not fully counted; only an empty list gives true. The sign tells two
// cases apart: with 10 expected, an item not marked as present goes in as -10, and one with 6
// counted goes in as 4, the pieces still to be found.
T_Logic TP_DS_SHIPMENT_Items_Review::Review_Check() {
  O_Code_Balance_List missing;
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    const std::string item = Trim_Text(f_grid->Get_astext("ITEM_ID", row));
    if (item.empty()) continue;
    const long long qty = cell_count("QTY_COL", row);
    const long long counted = cell_count("QTY_COUNT_COL", row);
    const bool exists = Trim_Text(f_grid->Get_astext("EXIST_COL", row)) == "1";
    if (!exists && qty != 0)
      missing.Add_Full_Node(item, f_grid->Get_atext("ITEM_NAME", row), -static_cast<long double>(qty));
    else if (exists && counted < qty)
      missing.Add_Full_Node(item, f_grid->Get_atext("ITEM_NAME", row), static_cast<long double>(qty - counted));
  }
  if (missing.count() == 0) return kLogicTrue;
  if (f_msg_form != nullptr) {
    // The window is reused, so session, module, language, shipment and store are set afresh each
    // time before it is shown.
    f_msg_form->Setsession_id(Getsession_id());
    f_msg_form->SetOwner_Module_Id(GetOwner_Module_Id());
    f_msg_form->Set_Lang(GetLanguage());
    f_msg_form->f_shipment_id = text_of("DS_SHIPMENT");
    TC_SA_Params* params = Get_SA_Params();
    f_msg_form->f_store_id = params != nullptr ? Trim_Text(params->Param_Text("DEF_ST")) : std::string();
    f_msg_form->Show_Missing_Items(missing);
  }
  // The answer is false even when there was no window to show, so an incomplete review is not
  // saved either way.
  return kLogicFalse;
}

void TP_DS_SHIPMENT_Items_Review::O_PFrmProp1DoIt(QObject* Sender) {
  (void)Sender;
  // The outcome is kept in a member because O_PFrmProp1After_Commit needs it to decide whether to
  // clear the screen.
  f_ok_review = Review_Check();
  if (f_ok_review != kLogicTrue) return;
  if (const int rc = Save_Review(); rc != 0) SetOp_error(rc);
}

// Moves SENT one step up and, if that changed the shipment, records the review as a transaction.
// Reaching the limit or having no shipment returns 0, not an error: the processing goes through
// with nothing recorded.
int TP_DS_SHIPMENT_Items_Review::Save_Review() {
  const std::string shipment = text_of("DS_SHIPMENT");
  if (whole(text_of("REVIEW_COUNT")) >= kMax_Review_Count || shipment.empty()) return 0;
  // The count is raised in the statement, so that reviews of one shipment
  // processed together each count; a count of 9 (or any mark that is not
  // a digit below 9) is left as it is. The audit columns go with it.
  O_Query query;
  // The shipment and the limit are bound as text, and SENT is compared as text too. A null SENT or
  // a mark such as 0 falls to the Else branch and becomes 1.
  if (const int rc = Exec_Bound_Lines(
          query, Getsession_id(),
          {"Update &DS_SHIPMENT_TBL Set SENT = Case SENT",
           "  When '1' Then '2' When '2' Then '3' When '3' Then '4' When '4' Then '5'",
           "  When '5' Then '6' When '6' Then '7' When '7' Then '8' When '8' Then '9' Else '1' End",
           "Where DS_SHIPMENT = :SHIPMENT And (SENT Is Null Or SENT < :MAX)"},
          {{"SHIPMENT", shipment}, {"MAX", std::to_string(kMax_Review_Count)}});
      rc != 0)
    return rc;
  // No row changes when other reviews have brought the count to 9 since this shipment was read;
  // then no transaction is added either.
  if (query.Rows_Affected() != 1) return 0;
  return Add_Shipment_Trans(Getsession_id(), kReview_Trans_Type, shipment);
}

void TP_DS_SHIPMENT_Items_Review::O_PFrmProp1After_Commit(QObject* Sender) {
  // After a check that found items missing, the screen keeps its counts so that the user can go on
  // scanning.
  if (f_ok_review != kLogicTrue) return;
  Do_Clear_Form(Sender);
  // Set after Do_Clear_Form, so that the clearing cannot undo it.
  if (O_Control* count = control_of(*this, "ITEM_COUNT")) count->SetAsText("1");
  f_grid->Init_Data();
  update_page_buttons();
}

// Reads the shipment again for the missing-items window while keeping the counted quantities. They
// are saved by item code and not by row number, since rows can move or vanish in the refill. An
// item that is new after it has no saved count and keeps 0.
void TP_DS_SHIPMENT_Items_Review::Reload_Review() {
  std::map<std::string, std::string> counted;
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (const std::string item = Trim_Text(f_grid->Get_astext("ITEM_ID", row)); !item.empty())
      counted[item] = f_grid->Get_astext("QTY_COUNT_COL", row);
  if (O_Control* key = control_of(*this, "DS_SHIPMENT")) {
    T_Logic ok = kLogicTrue;
    // Called directly, because DS_SHIPMENTPreValidate gives false for a field that is already
    // filled.
    DS_SHIPMENTValidate(key, ok);
  }
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    const auto found = counted.find(Trim_Text(f_grid->Get_astext("ITEM_ID", row)));
    if (found != counted.end()) f_grid->Set_astext("QTY_COUNT_COL", row, found->second);
  }
  f_grid->Force_Paint_Data();
  update_page_buttons();
}

// =============================================================================================
// The count dialog

const O_Form_Handlers& TDS_Fill_qty_form::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("ITEM_COUNTValidate", &TDS_Fill_qty_form::ITEM_COUNTValidate);
    return t;
  }();
  return table;
}

// Accepting the number closes the dialog: the modal result ends the modal display in
// Get_qty_BtnClick, which then reads the field.
void TDS_Fill_qty_form::ITEM_COUNTValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  OK = kLogicTrue;
  Set_Modal_Result(1);
}

// =============================================================================================
// The launcher

void TDS_REVIEW_SHIPMENT_ITEMS::Create(QWidget* owner) {
  O_PForm::Create(owner);
  // Pairs each digit with its click method so that one loop can build the buttons, 44 apart, at
  // 56, 100, 144 and 188.
  const std::pair<const char*, void (TDS_REVIEW_SHIPMENT_ITEMS::*)(QObject*)> buttons[] = {
      {"1", &TDS_REVIEW_SHIPMENT_ITEMS::form_btn1Click},
      {"2", &TDS_REVIEW_SHIPMENT_ITEMS::form_btn2Click},
      {"3", &TDS_REVIEW_SHIPMENT_ITEMS::form_btn3Click},
      {"4", &TDS_REVIEW_SHIPMENT_ITEMS::form_btn4Click}};
  int top = 56;
  for (const auto& [n, click] : buttons) {
    const std::string name = std::string("form_btn") + n;
    // click is captured by value, since the array it comes from is gone once Create returns.
    make_button(*this, name.c_str(), (std::string("عرض مراجعة ") + n).c_str(), (std::string("Show Review ") + n).c_str(),
                110, top, 200, [this, click](QObject* s) { (this->*click)(s); });
    top += 44;
  }
}

const O_Form_Handlers& TDS_REVIEW_SHIPMENT_ITEMS::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &TDS_REVIEW_SHIPMENT_ITEMS::O_PFrmProp1StartForm);
    return t;
  }();
  return table;
}

void TDS_REVIEW_SHIPMENT_ITEMS::O_PFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  // The launcher has nothing to process or clear, so these two buttons are hidden.
  Hide_Button("SYS_BTN_PROCESS");
  Hide_Button("SYS_BTN_CLEAR_FORM");
}

// The number goes only into the window's title; the four buttons open the same screen, each time
// as a new window.
void TDS_REVIEW_SHIPMENT_ITEMS::form_btn1Click(QObject* Sender) { (void)Sender, Open_Review("1"); }
void TDS_REVIEW_SHIPMENT_ITEMS::form_btn2Click(QObject* Sender) { (void)Sender, Open_Review("2"); }
void TDS_REVIEW_SHIPMENT_ITEMS::form_btn3Click(QObject* Sender) { (void)Sender, Open_Review("3"); }
void TDS_REVIEW_SHIPMENT_ITEMS::form_btn4Click(QObject* Sender) { (void)Sender, Open_Review("4"); }

// Returns null when the screen cannot be made or is of another class. Otherwise the screen owns
// itself, so the caller must not delete the pointer or use it after the window has closed.
TP_DS_SHIPMENT_Items_Review* TDS_REVIEW_SHIPMENT_ITEMS::Open_Review(const std::string& number) {
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TP_DS_SHIPMENT_Items_Review", nullptr, Getsession_id());
  auto* review = dynamic_cast<TP_DS_SHIPMENT_Items_Review*>(made.get());
  if (review == nullptr) return nullptr;
  // Ownership is given up only after the cast has succeeded; until then made would free a form of
  // the wrong class on return.
  made.release();
  // Nobody keeps the screen: it frees itself when closed.
  review->F_release_On_Close = true;
  review->SetOwned_By_Application(true);
  review->SetOwner_Module_Id(GetOwner_Module_Id());
  review->Start_Form(review);
  review->Set_Lang(GetLanguage());
  review->Title().Assign(Utf8_To_Cp1256("مراجعة -- ") + number + "    --", "Review -- " + number + "    --");
  review->Title_Changed();
  // The second argument is true for the count dialog, whose result is read right after it; here it
  // is false and the window stays open after the return.
  review->Show_Form(kLogicFalse, kLogicFalse);
  return review;
}

// Must run before a launcher button is used, because Open_Review creates the review by the name
// registered here and the two strings have to match. The missing-items screen is registered along
// with them, since each review makes one in its Create.
void Register_Items_Review_Screens() {
  Register_Screen<TP_DS_SHIPMENT_Items_Review>("TP_DS_SHIPMENT_Items_Review", "p_ds_shipment_items_review.json",
                                               embedded::distr_p_ds_shipment_items_review_json);
  Register_Screen<TDS_Fill_qty_form>("TDS_Fill_qty_form", "ds_fill_qty_form.json",
                                     embedded::distr_ds_fill_qty_form_json);
  Register_Screen<TDS_REVIEW_SHIPMENT_ITEMS>("TDS_REVIEW_SHIPMENT_ITEMS", "ds_review_shipment_items.json",
                                             embedded::distr_ds_review_shipment_items_json);
  Register_Missing_Items_Screen();
}

}  // namespace vdo
