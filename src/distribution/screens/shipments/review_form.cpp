// The review of delivered shipments (see review_form.h).
#include "distribution/screens/shipments/review_form.h"

#include <QLineEdit>
#include <string_view>

#include "controls/base/control.h"
#include "controls/dialogs/error_dlg.h"
#include "core/data_table.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/predicates.h"
#include "core/text.h"
#include "data/dict_load.h"
#include "distribution/screens/shipments/ret_dlv_common.h"
#include "distribution/shipments/ship_returns.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "session/message_boxes.h"

namespace vdo::embedded {
// Checks a receiver's delivered shipments against barcode scans and lets the document be saved
// once the check finds no errors. The grid holds the shipments on screen, while f_rows holds what
// the scans have established for each. sync_rows brings f_rows in line with the grid before each
// scan and each check, so both start from the current rows. A keystroke goes through
// DS_SHIPMENT_EDITChangeValue to Scan_Shipment, which updates f_rows first and then copies the
// result to the grid. Filling, retrieving or validating the document number drops the scan state.
extern const std::string_view distr_t_ds_shipment_review_json;
}  // namespace vdo::embedded

namespace vdo {

namespace {

// Written into TRANS_TYPE and also used to read a stored review back, so both uses must keep the
// same value.
constexpr const char* kReview_Type = "DS_SHIPMENT_REVIEW";
// The low byte is red, so 0x00FFFF is red plus green, which gives yellow; read in red-green-blue
// order it would be cyan.
constexpr T_Color kYellow = 0x00FFFF;  // blue-green-red order, as every colour of the grid
constexpr T_Color kGreen = 0x00FF00;

}  // namespace

void TT_DS_SHIPMENT_Review::Create(QWidget* owner) {
  O_DEForm::Create(owner);
  constexpr T_Control_Mode shown = CONTROL_IS_DISPLAYED;
  auto* grid = new O_Grid(this);
  grid->SetName("GRID");
  grid->SetTable_Info_Name("DS_SHIPMENT_TRANS_DETAIL_TBL");
  // EXIST_COL and PACKING_COUNT are bound to no field and are display only: their values come from
  // the scans, not from the shipment or from typing.
  Add_Editor_Columns(grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "Level ID", true, shown, 50},
      {"DS_SHIPMENT", IS_EDIT, "DS_SHIPMENT", nullptr, "الشحنة", "Shipment", true, shown, 120},
      {"SHIPMENT_DATE", IS_DATE_EDIT, "DOC_DATE", nullptr, "التاريخ", "Date", false, shown, 90},
      {"SHIPMENT_DLV_DATE", IS_DATE_EDIT, "DLV_DATE", nullptr, "تاريخ الاستلام", "Receive Date", false, shown, 90},
      {"DISTR_ID", IS_EDIT, "DISTR_ID", nullptr, "الموزع", "Distr ID", false, shown, 100},
      {"SHIPMENT_AMOUNT", IS_NUM_EDIT, "SHIPMENT_AMOUNT", nullptr, "القيمة", "Amount", false, shown, 100},
      {"NO_OF_PACKING", IS_NUM_EDIT, "NO_OF_PACKING", nullptr, "عدد الكراتين", "No. Of Packing", false, shown, 100},
      {"EXIST_COL", IS_CHECK, "", nullptr, "موجودة", "Exist", false, shown, 60},
      {"PACKING_COUNT", IS_NUM_EDIT, "", nullptr, "العدد", "Count", false, shown, 70},
  });
  Setup_Shipment_Columns(*grid, {"SHIPMENT_DATE", "SHIPMENT_DLV_DATE", "DISTR_ID", "SHIPMENT_AMOUNT", "NO_OF_PACKING"},
                         {"SHIPMENT_AMOUNT", "NO_OF_PACKING", "PACKING_COUNT"});
  // These two values have no grid column, so they are taken from the header controls when a row's
  // fields are gathered for saving.
  grid->SetSaved_Flds_Event([this](O_Flds* f) {
    if (auto* date = dynamic_cast<O_Control*>(Get_Control("TRANS_DATE"))) f->put_date("TRANS_DATE", date->GetAsText());
    if (auto* dlv = dynamic_cast<O_Control*>(Get_Control("DS_SHIPMENT_DLV")))
      f->put_text("DS_SHIPMENT_DLV", Trim_Text(dlv->GetAsText()));
  });
  // The grid is rebuilt from the shipment codes stored under the document number. A missing number
  // control or a failed read reports false before any row is added. The scan state is dropped, so
  // a retrieved review starts without ticks or counts in memory.
  grid->SetOn_Retrieve([this](O_Custom_Grid*, T_Logic& ok) {
    auto* number = dynamic_cast<O_Control*>(Get_Control("DS_SHIPMENT_REVIEW"));
    TStringList codes;
    if (number == nullptr ||
        Shipment_Trans_Shipments(Getsession_id(), kReview_Type, Trim_Text(number->GetAsText()), codes) != 0) {
      ok = kLogicFalse;
      return;
    }
    Add_Shipment_Rows(*this, *f_grid, codes);
    f_rows.clear();
  });
  Place_Editor_Grid(*this, grid, 12, 210, 866, 410);
  f_grid = grid;
  Make_Form_Button(*this, this, "Fill_Btn", "&تحميل البيانات", "&Fill Data", 720, 142, 130,
                   [this](QObject* s) { Fill_BtnClick(s); });
  // Every key stroke of the reader reaches the scan routine.
  if (QWidget* scan = Get_Control("DS_SHIPMENT_EDIT"); scan != nullptr) f_scan = scan->findChild<QLineEdit*>();
  // textEdited fires for user input but not for a clear() made by the program, so emptying the
  // field after a scan does not call the handler again.
  if (f_scan != nullptr)
    QObject::connect(f_scan, &QLineEdit::textEdited, f_scan,
                     [this](const QString& text) { DS_SHIPMENT_EDITChangeValue(text.toStdString()); });
}

const O_Form_Handlers& TT_DS_SHIPMENT_Review::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TT_DS_SHIPMENT_Review;
    O_Form_Handlers t;
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    t.Add("DS_SHIPMENT_REVIEWValidate", &F::DS_SHIPMENT_REVIEWValidate);
    t.Add("RECEIVERValidate", &F::RECEIVERValidate);
    t.Add("DS_SHIPMENT_DLVValidate", &F::DS_SHIPMENT_DLVValidate);
    t.Add("TRANS_TYPEInitData", &F::TRANS_TYPEInitData);
    return t;
  }();
  return table;
}

// A control that is absent counts as unticked.
bool TT_DS_SHIPMENT_Review::ticked(const char* name) {
  auto* c = dynamic_cast<O_Control*>(Get_Control(name));
  return c != nullptr && Trim_Text(c->GetAsText()) == "1";
}

void TT_DS_SHIPMENT_Review::TRANS_TYPEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(kReview_Type);
}

void TT_DS_SHIPMENT_Review::DS_SHIPMENT_REVIEWValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  (void)OK;
  // Without this, sync_rows would carry ticks over to the next document wherever the same shipment
  // stands in the same place.
  f_rows.clear();
}

void TT_DS_SHIPMENT_Review::RECEIVERValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* c = dynamic_cast<O_CustomControl*>(Sender);
  // A check that has already failed is left as it is, and no lookup is made.
  if (c == nullptr || OK != kLogicTrue) return;
  O_Flds rec;
  OK = Execute_Error(Valid_Foreign_Id(c, kLogicTrue, &rec));
  if (OK != kLogicTrue) return;
  if (auto* name = dynamic_cast<O_Control*>(Get_Control("RECEIVER_NAME_DISPLAY"))) {
    // Both language versions are stored, then the one for the display's current language is put on
    // screen.
    name->GetAValue()->SetAsText(rec.AsText("ANAME"));
    name->GetLValue()->SetAsText(rec.AsText("LNAME"));
    name->Buffer2Screen(name->GetLanguage());
  }
}

// The reviewed delivery brings its receiver, shown with its name.
void TT_DS_SHIPMENT_Review::DS_SHIPMENT_DLVValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* dlv = dynamic_cast<O_Control*>(Sender);
  // An empty delivery number is accepted: OK stays true and the receiver already entered is kept.
  if (dlv == nullptr || OK != kLogicTrue || Trim_Text(dlv->GetAsText()).empty()) return;
  O_Flds rec;
  OK = Execute_Error(Valid_Foreign_Id(dlv, kLogicTrue, &rec));
  auto* receiver = dynamic_cast<O_Control*>(Get_Control("RECEIVER"));
  if (OK != kLogicTrue || receiver == nullptr) return;
  receiver->SetAsText(Trim_Text(rec.AsText("RECEIVER")));
  // The receiver's result becomes this field's result, so a delivery whose receiver fails
  // validation is refused too.
  OK = receiver->DoValidate();
}

void TT_DS_SHIPMENT_Review::Fill_BtnClick(QObject* Sender) {
  (void)Sender;
  auto* receiver = dynamic_cast<O_Control*>(Get_Control("RECEIVER"));
  TStringList codes;
  // A failed read returns before anything is cleared, so the current grid and its scan state
  // survive.
  if (Execute_Error(Receiver_Delivered_Shipments(Getsession_id(),
                                                 receiver != nullptr ? Trim_Text(receiver->GetAsText()) : "",
                                                 Delivered_List::for_review, codes)) != kLogicTrue)
    return;
  f_grid->Delete_grid_data();
  // Colours belong to row numbers, so green or yellow from an earlier round must not mark a
  // shipment newly placed there.
  for (int row = 1; row <= f_grid->Row_Count(); ++row) f_grid->Set_row_Color(row, kNoColor);
  Add_Shipment_Rows(*this, *f_grid, codes);
  // Emptied before sync_rows, which would otherwise keep the old count of a shipment that lands in
  // its former place.
  f_rows.clear();
  sync_rows();
}

// The in-memory rows follow the grid's shipments: a row keeps its ticks and
// cartons while its shipment stays at its place.
void TT_DS_SHIPMENT_Review::sync_rows() {
  std::vector<Review_Row> rows;
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    Review_Row r;
    r.shipment = Grid_Shipment(*f_grid, row);
    const std::size_t at = rows.size();
    // Matching is by position and code together. If f_rows holds A, B and the grid now shows A, C,
    // B, then A keeps its state, while C and the moved B start afresh.
    if (at < f_rows.size() && f_rows[at].shipment == r.shipment) r = f_rows[at];
    // Read after the copy above, so even a kept row takes its expected carton number from the
    // grid.
    r.packing = static_cast<int>(Text2Num(Trim_Text(f_grid->Get_astext("NO_OF_PACKING", row))));
    rows.push_back(r);
  }
  // Replaced after the loop, since the loop still reads the old rows.
  f_rows = std::move(rows);
}

void TT_DS_SHIPMENT_Review::DS_SHIPMENT_EDITChangeValue(const std::string& text) {
  const O_Dict* dict = Get_Dict_By_Id(Getsession_id(), "DS_SHIPMENT");
  const std::size_t length = dict != nullptr ? static_cast<std::size_t>(dict->Format().GetLength()) : 0;
  std::string code, carton;
  // The text is the whole field so far, not one character. With a code length of 10 and carton
  // barcodes on, it is taken at 12 characters; until then the field is left to grow.
  if (!Take_Scan(text, length, ticked("USE_PACKING_BARCODE"), code, carton)) return;
  // Cleared before the scan's questions: the reader's next code starts afresh.
  if (f_scan != nullptr) f_scan->clear();
  Scan_Shipment(code, carton);
}

int TT_DS_SHIPMENT_Review::Scan_Shipment(const std::string& code, const std::string& carton) {
  sync_rows();
  // Stays -1 when the scan matches no row, and then no row is painted or made current.
  int at = -1;
  const int rc = Review_Scan(f_rows, code, carton, ticked("USE_PACKING_BARCODE"), at);
  // The tick stays even when the carton is refused.
  for (std::size_t i = 0; i < f_rows.size(); ++i)
    if (f_rows[i].exist) f_grid->Set_astext("EXIST_COL", static_cast<int>(i) + 1, "1");
  // Tested on the index and not on rc, so a refused carton still shows its row. The index counts
  // from 0 and the grid from 1: index 0 paints row 1.
  if (at >= 0) {
    const int row = at + 1;
    const Review_Row& r = f_rows[static_cast<std::size_t>(at)];
    f_grid->Set_astext("PACKING_COUNT", row, std::to_string(r.count));
    f_grid->Set_row_Color(row, r.colour == Review_Colour::yellow ? kYellow : kGreen);
    f_grid->Set_Current_Row(row);
  }
  // The repaint is requested before the question below, which holds this method until it is
  // answered.
  f_grid->update();
  if (rc != 0) Beep_And_Confirm(rc);
  return rc;
}

void TT_DS_SHIPMENT_Review::Beep_And_Confirm(int number) {
  // The beeps are inside the loop, so each answer other than OK sounds them again: two such
  // answers and then OK make nine beeps.
  do {
    for (int i = 0; i < 3; ++i) Beep_Sound();
  } while (Confirm_Error_No(GetLanguage(), number) != kLogicTrue);
}

T_Logic TT_DS_SHIPMENT_Review::Check_Review() {
  // Rows may have changed since the last scan, so the check must not run on the old list.
  sync_rows();
  const TStringList lines = Check_Review_Lines(f_rows, ticked("COUNT_REVIEW"));
  if (lines.empty()) return kLogicTrue;
  Show_Error_List_Lang(GetLanguage(), "", "", lines);
  return kLogicFalse;
}

void TT_DS_SHIPMENT_Review::O_DEFrmProp1Before_Save(T_Logic& OK) {
  // An empty row would otherwise enter the check as a line without a shipment code.
  f_grid->Remove_Empty_Rows();
  // OK is lowered here but never raised, so a refusal made earlier stands.
  if (Check_Review() != kLogicTrue) OK = kLogicFalse;
}

void Register_Review_Screen() {
  Register_Screen<TT_DS_SHIPMENT_Review>("TT_DS_SHIPMENT_Review", "t_ds_shipment_review.json",
                                         embedded::distr_t_ds_shipment_review_json);
}

}  // namespace vdo
