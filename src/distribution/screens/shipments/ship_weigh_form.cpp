// The packing station's weighing screen (see ship_weigh_form.h).
#include "distribution/screens/shipments/ship_weigh_form.h"

#include <QPalette>
#include <string_view>

#include "controls/base/control.h"
#include "controls/edits/db_combo.h"
#include "controls/paint/colors.h"
#include "controls/panels/panels.h"
#include "core/codec.h"
#include "core/data_table.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query_tables.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/ship_lookups.h"
#include "distribution/screens/lookups/ship_fills.h"
#include "distribution/screens/shipments/items_review_form.h"
#include "distribution/screens/shipments/ret_dlv_common.h"
#include "distribution/shipments/ship_packing.h"
#include "distribution/shipments/ship_record.h"
#include "distribution/shipments/ship_weights.h"
#include "forms/base/report_services.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "platform/scale_reader.h"
#include "session/basic_session.h"
#include "session/message_boxes.h"

namespace vdo::embedded {
// Drives the weighing form through handlers that the engine finds by name. Validating a shipment
// key refreshes its stored figures, reloads the record and lays the live carton types into the
// grid. From then on changes to the count, the cartons or the scale weight end in
// refresh_weight_diff, and the controls themselves hold the working state. The unit weight and the
// carton table are set when the form starts, and the grid when it is created. DoIt reports its
// outcome through SetOp_error, and After_Commit still needs the filled controls, so they are
// cleared last.
extern const std::string_view distr_p_ds_shipment_weight_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

constexpr const char* kLabel_Layout = "DS_SHIPMENT_WEIGHT";
// A silent error: the process rolls back without a message.
constexpr int kSilent_Cancel = -1;

// Text that Text2Dec rejects comes back as zero, so callers cannot tell a malformed number from a
// typed 0. The checks on the count and the weight refuse both alike.
Decimal text_dec(const std::string& text) {
  Decimal d;
  return Text2Dec(Trim_Text(text), d) == 0 ? d : Decimal();
}
Decimal dec_of_text(const char* text) { return text_dec(text); }
// A sum that fails returns the left operand, so a running total skips the value it could not take
// and keeps what it had.
Decimal add(Decimal a, Decimal b) {
  Decimal out;
  return Dec_Add(a, b, out) == 0 ? out : a;
}
Decimal sub(Decimal a, Decimal b) {
  Decimal out;
  return Dec_Sub(a, b, out) == 0 ? out : a;
}
// A failed product gives zero, unlike add and sub, which fall back to their left operand: neither
// factor would make sense as a weight.
Decimal mul(Decimal a, Decimal b) {
  Decimal out;
  return Dec_Mul(a, b, 6, out) == 0 ? out : Decimal();
}

}  // namespace

TP_DS_Shipment_Weight::TP_DS_Shipment_Weight() = default;
TP_DS_Shipment_Weight::~TP_DS_Shipment_Weight() = default;

// The base class runs first because the review button is placed in REVIEWED_FRAME, which is looked
// up below and not made here. The carton columns are display-only except CARTON_COUNT, the one
// cell the packer types into.
void TP_DS_Shipment_Weight::Create(QWidget* owner) {
  O_PForm::Create(owner);
  constexpr T_Control_Mode shown = CONTROL_IS_DISPLAYED_NON_STOP;
  auto* grid = new O_Grid(this);
  grid->SetName("DETAIL_GRID");
  grid->SetTable_Info_Name("DS_SHIPMENT_CARTON_TBL");
  Add_Editor_Columns(grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "Ser.", true, shown, 50},
      {"CARTON_COUNT", IS_NUM_EDIT, "CARTON_COUNT", nullptr, "عدد الكراتين", "No. of Cartom", true, CONTROL_IS_EDITED,
       120},
      {"CARTON_WEIGHT", IS_NUM_EDIT, "CARTON_WEIGHT", nullptr, "وزن الكرتونة", "Carton Weight", true, shown, 110},
      {"DS_CARTON", IS_EDIT, "DS_CARTON", nullptr, "الكرتونة", "Carton", true, shown, 90},
      {"CARTON_NAME", IS_TEXT_EDIT, "", nullptr, "إسم الكرتونة", "Carton Name", false, shown, 300},
      {"CARTON_TOTAL_WEIGHT", IS_NUM_EDIT, "CARTON_TOTAL_WEIGHT", nullptr, "إجمالي الوزن", "Total Weight", true, shown,
       120},
  });
  O_Column* carton = grid->get_column_by_id("DS_CARTON");
  carton->SetDict_ID("DS_CARTON");
  carton->force_Load_From_Dict();
  // The carton code identifies a row; Fill_Carton_Rows matches on the same column, so a type has
  // one row however often the grid is refilled.
  grid->SetRow_Key_Col_Id("DS_CARTON");
  for (const char* id : {"CARTON_WEIGHT", "CARTON_TOTAL_WEIGHT"}) grid->get_column_by_id(id)->SetDecimals(3);
  for (const char* id : {"CARTON_COUNT", "CARTON_TOTAL_WEIGHT"}) {
    O_Column* column = grid->get_column_by_id(id);
    column->SetSummed(kLogicTrue);
    column->SetFooter_Draw(kLogicTrue);
  }
  grid->SetFooter_Draw(kLogicTrue);
  // The user cannot append rows: they come from the carton table through Fill_Carton_Rows, which
  // adds them itself.
  grid->SetAppend(kLogicFalse);
  // The lambda holds this form's pointer, so the grid must not outlive the form; the grid is
  // created with the form as its parent.
  grid->get_column_by_id("CARTON_COUNT")->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) {
    CARTON_COUNT_Valid(c, r, ok);
  });
  Place_Editor_Grid(*this, grid, 12, 380, 976, 300);
  f_grid = grid;
  Make_Form_Button(*this, this, "Read_balance_Btn", "قراءة من الميزان", "Read From Balance", 486, 340, 180,
                   [this](QObject* s) { Read_balance_BtnClick(s); });
  // Without the frame in the definition the button goes on the form itself, at the same
  // coordinates.
  QWidget* frame = findChild<O_Panel*>("REVIEWED_FRAME");
  Make_Form_Button(*this, frame != nullptr ? frame : this, "item_review_Btn", "مراجعة الأصناف", "Review Items", 10, 42,
                   180, [this](QObject* s) { item_review_BtnClick(s); });
}

// The table is built on the first call and shared by all instances, which works because it holds
// member pointers and no object. The strings are the lookup names: renaming a method leaves them
// as they are, and a changed string no longer matches its event.
const O_Form_Handlers& TP_DS_Shipment_Weight::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TP_DS_Shipment_Weight;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1Clear", &F::O_PFrmProp1Clear);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    t.Add("DS_ShipmentValidate", &F::DS_ShipmentValidate);
    t.Add("DS_ShipmentSearch_Query_Filter_Event", &F::DS_ShipmentSearch_Query_Filter_Event);
    t.Add("DS_ShipmentValid_Filter_Event", &F::DS_ShipmentValid_Filter_Event);
    t.Add("PACKING_COUNTPreValidate", &F::PACKING_COUNTPreValidate);
    t.Add("PACKING_COUNTValidate", &F::PACKING_COUNTValidate);
    t.Add("PACKING_COUNTChangeValue", &F::PACKING_COUNTChangeValue);
    t.Add("GUID_WEIGHTValidate", &F::GUID_WEIGHTValidate);
    t.Add("review_ItemsChangeValue", &F::review_ItemsChangeValue);
    t.Add("review_ItemsInitData", &F::review_ItemsInitData);
    return t;
  }();
  return table;
}

// A missing control, or one that is not an O_Control, reads as empty text. Through dec_of it
// therefore counts as zero, and in DoIt a missing REVIEW_ITEMS means that no question is asked.
std::string TP_DS_Shipment_Weight::text_of(const char* name) {
  auto* c = dynamic_cast<O_Control*>(Get_Control(name));
  return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
}
Decimal TP_DS_Shipment_Weight::dec_of(const char* name) { return text_dec(text_of(name)); }
// Does nothing when the control is missing, so a definition may leave out a computed field without
// breaking the calculations.
void TP_DS_Shipment_Weight::set_dec(const char* name, const Decimal& value) {
  if (auto* c = dynamic_cast<O_Control*>(Get_Control(name))) c->SetAsText(Dec2Text(value));
}

// Both directions write the same settings, so a call with false fully undoes an earlier call with
// true.
void TP_DS_Shipment_Weight::paint_frame(bool reviewed) {
  auto* frame = findChild<O_Panel*>("REVIEWED_FRAME");
  if (frame == nullptr) return;
  // Uncoloured, the frame shows the screen through it.
  frame->SetTransparent(!reviewed);
  frame->SetColor(reviewed ? kReviewed_Frame_Color : kNoColor);
  frame->setAutoFillBackground(reviewed);
  // The panel fills with its background role's colour.
  QPalette palette = frame->palette();
  palette.setColor(frame->backgroundRole(), To_QColor(reviewed ? kReviewed_Frame_Color : kNoColor));
  frame->setPalette(palette);
  frame->update();
}

// What the scale shows beyond goods and packing. With 12.5 on the scale, an actual weight of 11
// and a packing weight of 1 the difference is 0.5; it turns negative when the scale shows less
// than expected.
void TP_DS_Shipment_Weight::refresh_weight_diff() {
  set_dec("WEIGHT_DIFF", sub(sub(dec_of("GUID_WEIGHT"), dec_of("ACTUAL_WEIGHT")), dec_of("PACKING_WEIGHT")));
}

// ---------------------------------------------------------------------------
// Start and clear

void TP_DS_Shipment_Weight::O_PFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  // The configured weight passes through text to become a Decimal. A zero or unreadable setting
  // falls back to 0.5 per package, so 3 packages then weigh 1.5.
  f_packing_unit_weight = text_dec(Num2Text(Packing_Weight()));
  if (f_packing_unit_weight == Decimal()) f_packing_unit_weight = dec_of_text("0.5");
  if (auto* combo = dynamic_cast<O_PreComboBox*>(Get_Control("SHIPMENT_STATUS"))) Fill_Ship_Status_Combo(*combo);
  for (const char* name : {"DS_SHIPMENT_COMP", "DS_SHIPMENT_PLACE", "DS_SHIPMENT_ZONE", "DS_STATE"})
    if (auto* combo = dynamic_cast<O_DB_ComboBox*>(Get_Control(name))) Fill_Shipment_Lookup_Combo(*combo);
  // The table has to be loaded before the rows are filled, since Fill_Carton_Rows returns at once
  // while there is no table.
  Load_Cartons();
  Fill_Carton_Rows();
}

void TP_DS_Shipment_Weight::O_PFrmProp1Clear(QObject* Sender) {
  (void)Sender;
  // The frame is uncoloured together with the data, otherwise the next shipment would start under
  // the previous one's colour.
  paint_frame(false);
  Fill_Carton_Rows();
}

// Reads the carton types into memory for as long as the form keeps them. Clearing the form or
// choosing a shipment refills the grid from this copy, without another read of the database.
void TP_DS_Shipment_Weight::Load_Cartons() {
  // The new table is in place before the load, so a failed load is reported and leaves a table
  // object behind, not a null pointer.
  f_carton_table = std::make_unique<O_Data_Table>();
  if (const int rc = Load_Table2Data_Table(Getsession_id(), "DS_CARTON_TBL", "DS_CARTON",
                                           "(HELD < \"1\" OR HELD IS NULL)", *f_carton_table);
      rc != 0)
    Execute_Error(rc);
}

// Merges the carton types into the grid by code. A row already there keeps its count and total,
// and has its names and unit weight rewritten; a type without a row gets a new one. If the grid
// holds B and the table holds A and B, B is updated in place and A is added, so the call can be
// repeated without duplicates.
void TP_DS_Shipment_Weight::Fill_Carton_Rows() {
  if (f_carton_table == nullptr) return;
  for (int at = 0; at < f_carton_table->Rows_Count(); ++at) {
    const std::string code = Trim_Text(f_carton_table->Get_Cell_AsText("DS_CARTON", at));
    // Table rows count from 0 and grid rows from 1, which leaves 0 free to mean that no row was
    // found.
    int row = 0;
    for (int r = 1; r <= f_grid->Row_Count() && row == 0; ++r)
      if (Trim_Text(f_grid->Get_astext("DS_CARTON", r)) == code) row = r;
    if (row == 0) {
      row = f_grid->Get_New_Row();
      // A result below 1 from Get_New_Row means there is no row to use, and an empty one is added
      // instead.
      if (row < 1) row = f_grid->Add_Empty_Row();
      // The code is written trimmed, as it is compared, so the next call finds this row.
      f_grid->Set_astext("DS_CARTON", row, code);
    }
    // The type's names as the carton table holds them.
    f_grid->Set_atext("CARTON_NAME", row, f_carton_table->Get_Cell_AsText("ANAME", at));
    f_grid->Set_ltext("CARTON_NAME", row, f_carton_table->Get_Cell_AsText("LNAME", at));
    f_grid->Set_astext("CARTON_WEIGHT", row, f_carton_table->Get_Cell_AsText("CARTON_WEIGHT", at));
  }
  f_grid->update();
}

// ---------------------------------------------------------------------------
// Choosing a shipment

void TP_DS_Shipment_Weight::DS_ShipmentSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  (void)Flds;
  // The search statement names the shipment table A, so the filter's columns need that prefix. The
  // validity filter below takes the same condition without one.
  if (auto* control = dynamic_cast<O_CustomControl*>(Sender)) control->SetSQL_Where(Ship_Changeable_Filter("A."));
}

void TP_DS_Shipment_Weight::DS_ShipmentValid_Filter_Event(O_PreControl* Sender) {
  if (auto* control = dynamic_cast<O_CustomControl*>(Sender)) control->SetValid_Filter(Ship_Changeable_Filter(""));
}

// Runs in a fixed order: check the key, refresh the actual weight, load the record, refresh the
// amounts, then fill and add up the cartons. A failure in the first three steps refuses the key
// and leaves the rest undone.
void TP_DS_Shipment_Weight::DS_ShipmentValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* key = dynamic_cast<O_Control*>(Sender);
  if (key == nullptr) return;
  // Uncoloured before any check, so a refused key does not leave the previous shipment's colour on
  // the frame.
  paint_frame(false);
  O_Flds row;
  OK = Execute_Error(Valid_Foreign_Id(key, kLogicTrue, &row));
  if (OK != kLogicTrue) return;
  const std::string shipment = Trim_Text(key->GetAsText());
  const std::string session = Getsession_id();
  // The two refreshes commit on their own, before any process.
  OK = Execute_Error(Update_Shipment_Actual_Weight(session, shipment));
  // The record is read after its weight was refreshed, so that the values loaded include the new
  // one.
  if (OK == kLogicTrue) OK = Execute_Error(Valid_Id(key));
  if (OK != kLogicTrue) return;
  // The mark is copied before the amounts are refreshed and used at the very end, so the frame
  // shows the state the record was loaded with.
  const std::string sent = Trim_Text(Current_Flds().Name_AsText("SENT"));
  // A failure here is reported but does not refuse the shipment: OK keeps its value, and the two
  // amounts are shown from whatever row holds.
  if (const int rc = Update_Shipment_Amount(session, shipment, &row); rc != 0) Execute_Error(rc);
  set_dec("SHIPMENT_AMOUNT", text_dec(row.Name_AsText("SHIPMENT_AMOUNT")));
  set_dec("DEDUCT_TOTAL", text_dec(row.Name_AsText("DEDUCT_TOTAL")));
  Fill_Carton_Rows();
  if (RecExist() == kLogicTrue) {
    // An existing record can bring saved carton rows, with the missing types added behind them;
    // sorting by code puts both into one sequence.
    if (O_Column* carton = f_grid->get_column_by_id("DS_CARTON")) f_grid->Sort_Data_By_Column(carton, soAsc);
  }
  Sum_Cartons();
  paint_frame(text_dec(sent) > Decimal());
}

// ---------------------------------------------------------------------------
// Counts and weights

Decimal TP_DS_Shipment_Weight::Get_Packing_Weight() { return mul(dec_of("PACKING_COUNT"), f_packing_unit_weight); }

// A count may be typed only while the grid is empty. With carton rows present the count comes from
// them through Sum_Cartons.
void TP_DS_Shipment_Weight::PACKING_COUNTPreValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  OK = f_grid->Empty_Data();
}

void TP_DS_Shipment_Weight::PACKING_COUNTValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* c = dynamic_cast<O_Control*>(Sender);
  if (c == nullptr) return;
  const std::string text = Trim_Text(c->GetAsText());
  // The limit is on the length of the trimmed text: 999 passes, 1000 is refused and erased. A zero
  // count is refused as well, but its text stays for correction.
  if (text.size() >= 4) {
    c->SetAsText("");
    OK = Execute_Error(kErr_Invalid_Number);
  } else if (text_dec(text) == Decimal()) {
    OK = Execute_Error(kErr_Invalid_Number);
  }
}

// The plain estimate is written first and the carton sums after it, so counted cartons win. With 4
// packages at 0.5 the weight becomes 2, unless the grid has counted cartons, whose own count and
// weight then replace both values.
void TP_DS_Shipment_Weight::PACKING_COUNTChangeValue(O_PreControl* Sender) {
  (void)Sender;
  set_dec("PACKING_WEIGHT", Get_Packing_Weight());
  Sum_Cartons();
  refresh_weight_diff();
}

void TP_DS_Shipment_Weight::GUID_WEIGHTValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* c = dynamic_cast<O_Control*>(Sender);
  if (c == nullptr) return;
  const Decimal weight = text_dec(c->GetAsText());
  // Too large a weight is erased, while a zero or unreadable one is refused with its text left in
  // place. The difference is recomputed afterwards in either case, from what the control then
  // holds.
  if (weight > dec_of_text("1000")) {
    c->SetAsText("");
    OK = Execute_Error(kErr_Invalid_Number);
  } else if (weight == Decimal()) {
    OK = Execute_Error(kErr_Invalid_Number);
  }
  refresh_weight_diff();
}

void TP_DS_Shipment_Weight::CARTON_COUNT_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  // A count that was already refused leaves the row's total and the sums as they were.
  if (OK != kLogicTrue) return;
  Carton_Row_Total(Row_No);
}

// Three cartons of 0.25 give a row total of 0.75. The form's count and weight are then summed
// again over the whole grid, not adjusted by the change.
void TP_DS_Shipment_Weight::Carton_Row_Total(int row) {
  f_grid->Set_astext("CARTON_TOTAL_WEIGHT", row,
                     Dec2Text(mul(text_dec(f_grid->Get_astext("CARTON_COUNT", row)),
                                  text_dec(f_grid->Get_astext("CARTON_WEIGHT", row)))));
  Sum_Cartons();
}

// Rows of 2 cartons weighing 0.6 in total and 1 weighing 0.4 give a count of 3 and a packing
// weight of 1.
void TP_DS_Shipment_Weight::Sum_Cartons() {
  if (f_grid->Empty_Data() != kLogicTrue) {
    Decimal count, weight;
    for (int r = 1; r <= f_grid->Row_Count(); ++r) {
      count = add(count, text_dec(f_grid->Get_astext("CARTON_COUNT", r)));
      weight = add(weight, text_dec(f_grid->Get_astext("CARTON_TOTAL_WEIGHT", r)));
    }
    // With nothing counted the typed packing count and its estimated weight must survive, so zero
    // sums are not written over them.
    if (count > Decimal()) {
      set_dec("PACKING_COUNT", count);
      set_dec("PACKING_WEIGHT", weight);
    }
  }
  f_grid->update();
  refresh_weight_diff();
}

// ---------------------------------------------------------------------------
// The scale and the review

void TP_DS_Shipment_Weight::Read_balance_BtnClick(QObject* Sender) {
  (void)Sender;
  const long double weight = Read_Balance_Weight();
  // A result of -1 or below means there was no reading: the control keeps its text and the error
  // is shown. A reading of 0 is still written, and DoIt refuses it later.
  if (weight > -1) {
    if (auto* c = dynamic_cast<O_Control*>(Get_Control("GUID_WEIGHT"))) c->SetAsText(Num2Text(weight));
    refresh_weight_diff();
  } else {
    Execute_Error(kDS_Balance_Reading_Error);
  }
}

void TP_DS_Shipment_Weight::item_review_BtnClick(QObject* Sender) {
  (void)Sender;
  Open_Items_Review();
}

// The review form is owned by this call and destroyed on return, so its answer is read before
// that. If the registered name does not yield the expected class, nothing opens and ITEMS_REVIEWED
// stays as it was.
void TP_DS_Shipment_Weight::Open_Items_Review() {
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TP_DS_SHIPMENT_Items_Review", nullptr, Getsession_id());
  auto* review = dynamic_cast<TP_DS_SHIPMENT_Items_Review*>(made.get());
  if (review == nullptr) return;
  review->SetOwner_Module_Id(GetOwner_Module_Id());
  review->Start_Form(review);
  review->Set_Lang(GetLanguage());
  if (auto* key = dynamic_cast<O_Control*>(review->Get_Control("DS_SHIPMENT"))) {
    // The shipment is fixed for the review: its key is made display-only, filled from this form
    // and validated in code, since the user cannot enter it.
    key->SetCtrl_Mode(CONTROL_IS_DISPLAYED_NON_STOP);
    key->SetAsText(text_of("DS_SHIPMENT"));
    key->DoValidate();
  }
  review->Show_Form(kLogicFalse, kLogicTrue);
  // Any outcome other than a confirmed review writes 0, which also withdraws an earlier 1.
  if (auto* reviewed = dynamic_cast<O_Control*>(Get_Control("ITEMS_REVIEWED")))
    reviewed->SetAsText(review->ok_review() == kLogicTrue ? "1" : "0");
}

// ---------------------------------------------------------------------------
// Processing

void TP_DS_Shipment_Weight::O_PFrmProp1DoIt(QObject* Sender) {
  (void)Sender;
  // The question comes up when the form asks for a review and none was confirmed. An answer other
  // than yes takes the cancel path.
  if (text_of("REVIEW_ITEMS") == "1" && text_of("ITEMS_REVIEWED") != "1" &&
      Confirm_Message(GetLanguage(), Utf8_To_Cp1256("لم يتم مراجعة الأصناف - هل تريد الحفظ ؟"),
                      "Items are not reviewd. do you want save?") != kLogicTrue) {
    // Cancel: nothing is written, the process rolls back without a
    // message, nothing prints and the screen keeps its data.
    SetOp_error(kSilent_Cancel);
    return;
  }
  const Decimal weight = dec_of("GUID_WEIGHT");
  int error = 0;
  // The weight is checked before the count, so a wrong weight is refused even when there are no
  // packages. Exactly 999 passes and 999.5 does not.
  if (weight > dec_of_text("999") || weight == Decimal())
    error = kErr_Invalid_Number;
  else if (dec_of("PACKING_COUNT") > Decimal())
    error = Save_Weight();
  // The process shows the number once as it rolls back.
  SetOp_error(error);
}

// Three steps in order, each run only if the one before returned 0. The result goes back to DoIt,
// whose error code rolls back whatever was already written.
int TP_DS_Shipment_Weight::Save_Weight() {
  const std::string session = Getsession_id();
  const std::string shipment = text_of("DS_SHIPMENT");
  Ship_Refusal refused;
  int rc = Weigh_Shipment(session, shipment, Dec2Text(dec_of("PACKING_COUNT")), Dec2Text(dec_of("GUID_WEIGHT")),
                          &refused);
  if (rc != 0) {
    // A refusal that names a shipment has its own text. It is shown here, and the silent code
    // returned in its place keeps the process from showing a second message.
    if (refused.status != 0 && !refused.shipment.empty()) {
      // The text is in the session's language already: the same for both.
      Show_Message(GetLanguage(), Ship_Refusal_Text(refused), Ship_Refusal_Text(refused));
      return kSilent_Cancel;
    }
    return rc;
  }
  rc = f_grid->Save_Grid();
  if (rc == 0) rc = Write_Weight_Trans();
  return rc;
}

// The Arabic and Latin remarks are passed separately, both empty when the control is missing. The
// call is qualified with vdo:: because the plain name would find this method and not the free
// function.
int TP_DS_Shipment_Weight::Write_Weight_Trans() {
  auto* remarks = dynamic_cast<O_Control*>(Get_Control("WEIGHT_REMARKS"));
  return vdo::Write_Weight_Trans(Getsession_id(), text_of("DS_SHIPMENT"),
                                 remarks != nullptr ? remarks->GetAValue()->AsText() : std::string(),
                                 remarks != nullptr ? remarks->GetLValue()->AsText() : std::string(),
                                 Dec2Text(dec_of("PACKING_COUNT")), Dec2Text(dec_of("GUID_WEIGHT")));
}

// Printing reads the shipment and the count from the controls, so it has to come before the
// clearing.
void TP_DS_Shipment_Weight::O_PFrmProp1After_Commit(QObject* Sender) {
  Print_Packing_Labels();
  Do_Clear_Form(Sender);
}

void TP_DS_Shipment_Weight::Print_Packing_Labels() {
  const std::string session = Getsession_id();
  const std::string shipment = text_of("DS_SHIPMENT");
  O_Flds review;
  // A shipment without a readable review still prints; its labels carry an empty reviewer.
  const std::string review_user =
      Get_Ship_Item_Review(session, shipment, review) == 0 ? Trim_Text(review.Name_AsText("USER_ID")) : "";
  std::unique_ptr<O_Flds> fields = Controls2Flds();
  // The label fields are created empty first. The loop then overwrites them in this one shared
  // set, so each field that differs between labels must be set on every pass.
  fields->put_num("PACKING_NO", 0);
  fields->put_text("PACKING_ORDER", "");
  fields->put_text("SHIPMENT_PACKING", "");
  fields->put_text("USER_ID", Get_Session_User_Id(session));
  fields->put_text("USER_NAME", Get_Session_User_AName(session));
  fields->put_text("REVIEW_USER_ID", review_user);
  const std::string barcode = Trim_Text(fields->Name_AsText("DS_SHIPMENT"));
  // The cast drops any fraction, so a count of 2.5 would ask for 2 labels.
  const int count = static_cast<int>(Text2Num(Dec2Text(dec_of("PACKING_COUNT"))));
  for (const Packing_Label& label : Packing_Labels(barcode, count)) {
    fields->put_num("PACKING_NO", label.no);
    fields->put_text("SHIPMENT_BARCODE", barcode);
    fields->put_text("SHIPMENT_PACKING", label.packing);
    fields->put_text("PACKING_ORDER", label.order);
    Output_Services().Print_Preprint_From_Flds(session, *fields, kLabel_Layout, kPreprint_To_Printer);
  }
}

void Register_Ship_Weigh_Screen() {
  Register_Screen<TP_DS_Shipment_Weight>("TP_DS_Shipment_Weight", "p_ds_shipment_weight.json",
                                         embedded::distr_p_ds_shipment_weight_json);
}

}  // namespace vdo
