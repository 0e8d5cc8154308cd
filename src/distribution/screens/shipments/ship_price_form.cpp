// The shipping price screen (see ship_price_form.h).
#include "distribution/screens/shipments/ship_price_form.h"

#include <string>

#include "controls/base/control.h"
#include "core/codec.h"
#include "core/decimal.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/status.h"
#include "core/text.h"
#include "data/statements.h"
#include "distribution/shipments/ship_price.h"
#include "forms/editors/editor_kit.h"
#include "forms/toolbars/tool_bars.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"

namespace vdo {
namespace {

constexpr const char* kPrices_Tbl = "DS_SHIPMENT_PRICES_TBL";
// The same text stands as a literal in the condition of Reset_Base_Price_Counter, so the two must
// change together.
constexpr const char* kBase_Counter = "0000";
constexpr int kWeight_Decimals = 3;
constexpr int kCharge_Decimals = 2;

// The cast gives null for a control of another class as well as for a null lookup, so callers have
// to test the result before using it.
O_Control* control_of(U_Abs_form& form, const char* name) { return dynamic_cast<O_Control*>(form.Get_Control(name)); }

// A missing control reads the same as a blank one, so key checks treat both as "not entered".
std::string text_of(U_Abs_form& form, const char* name) {
  O_Control* control = control_of(form, name);
  return control != nullptr ? Trim_Text(control->GetAsText()) : std::string();
}

// The cell as a decimal; false for an empty or unreadable cell.
bool cell_dec(O_Grid& grid, const char* column, int row, Decimal& value) {
  // Trimming comes first, so a cell holding only blanks counts as empty.
  const std::string text = Trim_Text(grid.Get_astext(column, row));
  // Text2Dec answers 0 on success. After a false result the caller must not rely on what value
  // holds.
  return !text.empty() && Text2Dec(text, value) == 0;
}

}  // namespace

void TP_DS_SHIPMENT_PRICES::Create(QWidget* owner) {
  O_DEForm::Create(owner);
  auto* grid = new O_Grid(this);
  grid->SetName("WEIGHT_GRID");
  grid->SetTable_Info_Name(kPrices_Tbl);
  // The title is converted to code page 1256 here, while the Arabic column titles below are handed
  // to Add_Editor_Columns as they stand.
  grid->Caption().Assign(Utf8_To_Cp1256("أسعار الأوزان"), "Weight Prices");
  // Column ids and field names differ: FIX_CHARGE_COL is stored in MIN_CHARGE and KG_CHARGE_COL in
  // SHIPMENT_VALUE. The handlers of this screen address cells by column id.
  Add_Editor_Columns(grid, {
      {"FROM_WEIGHT_COL", IS_NUM_EDIT, "FROM_WEIGHT", nullptr, "من وزن", "From Weight", true, CONTROL_IS_DISPLAYED, 100},
      {"TO_WEIGHT_COL", IS_NUM_EDIT, "TO_WEIGHT", nullptr, "إلى وزن", "To Weight", true, CONTROL_IS_EDITED, 100},
      {"COUNTER_COL", IS_COUNTER_COLUMN, "COUNTER", nullptr, "#", "#", true, CONTROL_IS_DISPLAYED, 50},
      {"FIX_CHARGE_COL", IS_NUM_EDIT, "MIN_CHARGE", nullptr, "قيمة ثابتة", "Fixed Charge", true, CONTROL_IS_EDITED,
       110},
      {"KG_CHARGE_COL", IS_NUM_EDIT, "SHIPMENT_VALUE", nullptr, "قيمة ال كج", "KG Charge", true, CONTROL_IS_EDITED,
       110},
  });
  // The lookups are dereferenced directly, so these ids must stay equal to those in the column
  // list above, and the columns must be added first.
  for (const char* id : {"FROM_WEIGHT_COL", "TO_WEIGHT_COL"})
    grid->get_column_by_id(id)->SetDecimals(kWeight_Decimals);
  for (const char* id : {"FIX_CHARGE_COL", "KG_CHARGE_COL"}) grid->get_column_by_id(id)->SetDecimals(kCharge_Decimals);
  grid->get_column_by_id("TO_WEIGHT_COL")->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) {
    TO_WEIGHT_COL_Valid(c, r, ok);
  });
  grid->SetAfter_Retrieve_Row([this](int r, O_Custom_Grid* g, T_Logic& ok) { Weight_GridAfter_Retrieve_Row(r, g, ok); });
  grid->SetKey_Flds_Event([this](O_Flds* flds) { Weight_GridKey_Flds_Event(flds); });
  // The ranges in their stored order, which is the order the price reads.
  grid->SetBefore_Retrieve([](O_Custom_Grid* g, T_Logic&) { g->SetRetrieve_SQL_Order("A.COUNTER"); });
  grid->Setshow_title(kLogicTrue);
  Place_Editor_Grid(*this, grid, 12, 184, 590, 300);
  // Until this assignment Weight_Grid() answers null, and TO_WEIGHT_COL_Valid returns without
  // checking anything.
  f_grid = grid;
}

const O_Form_Handlers& TP_DS_SHIPMENT_PRICES::Form_Handlers() const {
  // The table is built once, on the first call, and shared by all instances. That works because
  // its entries are member pointers and hold nothing of a single screen.
  static const O_Form_Handlers table = [] {
    using F = TP_DS_SHIPMENT_PRICES;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    // The three keys share one handler, which learns from Sender which control is being validated.
    t.Add("DS_SHIPMENT_COMPValidate", &F::Key_Validate);
    t.Add("DS_SHIPMENT_PLACEValidate", &F::Key_Validate);
    t.Add("SL_LOC_IDValidate", &F::Key_Validate);
    t.Add("COUNTERInitData", &F::COUNTERInitData);
    t.Add("O_DEFrmProp1Save", &F::O_DEFrmProp1Save);
    return t;
  }();
  return table;
}

void TP_DS_SHIPMENT_PRICES::O_PFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  if (Panel() != nullptr) Panel()->Hide_Navigation_Buttons();
  SetNot_Main_Dict_Form(kLogicTrue);
  SetDisp_Key_On_Save(kLogicFalse);
  // With prices per branch the location is a real part of the key, so its control stays as it was
  // defined.
  if (Ship_Price_For_Branch()) return;
  if (O_Control* location = control_of(*this, "SL_LOC_ID")) {
    // Hiding alone would leave the control bound to its field. It is therefore taken out of
    // saving, its field name is cleared and its key order set to 0 before it is hidden.
    location->SetSaved2Disk(false);
    location->SetFld_Name("");
    location->SetTbl_Key_Order(0);
    location->Force_Mode(CONTROL_IS_HIDDEN);
  }
  if (O_Control* name = control_of(*this, "SL_LOC_NAME")) name->Force_Mode(CONTROL_IS_HIDDEN);
}

int TP_DS_SHIPMENT_PRICES::Reset_Base_Price_Counter() {
  const std::string company = text_of(*this, "DS_SHIPMENT_COMP");
  const std::string place = text_of(*this, "DS_SHIPMENT_PLACE");
  // An incomplete key is not an error: 0 lets Key_Validate go on while the user still has the
  // other key to enter.
  if (company.empty() || place.empty()) return 0;
  O_Flds keys;
  keys.Add_Text_Fld("DS_SHIPMENT_COMP", company);
  keys.Add_Text_Fld("DS_SHIPMENT_PLACE", place);
  if (Ship_Price_For_Branch()) keys.Add_Text_Fld("SL_LOC_ID", text_of(*this, "SL_LOC_ID"));
  // `keys` picks the rows and `set` holds the new value. A row with counter "0003" and both
  // weights 0 becomes "0000", a range from 0 to 5 fails the weight condition, and a row already at
  // "0000" is left alone.
  O_Flds set;
  set.Add_Text_Fld("COUNTER", kBase_Counter);
  // No base row to renumber is not a failure: most keys have none.
  return Update_Table_Flds(Getsession_id(), kPrices_Tbl, &keys,
                           "COUNTER <> \"0000\" And FROM_WEIGHT = 0 And TO_WEIGHT = 0", set, nullptr, 0);
}

void TP_DS_SHIPMENT_PRICES::Key_Validate(O_PreControl* Sender, T_Logic& OK) {
  auto* key = dynamic_cast<O_CustomControl*>(Sender);
  if (key == nullptr) return;
  // This must run before Valid_Id. The header's key includes the hidden counter "0000", so a base
  // row still stored under another counter would not be found.
  if (const int rc = Reset_Base_Price_Counter(); rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  // The code must exist in its own master (its name is shown beside it);
  // then the price record of the keys is looked up.
  OK = Execute_Error(Valid_Foreign_Id(key, kLogicTrue, nullptr));
  // The record is looked up only after the code passed its own check; otherwise this answer would
  // overwrite the refusal in OK.
  if (OK == kLogicTrue) OK = Execute_Error(Valid_Id(key));
}

void TP_DS_SHIPMENT_PRICES::COUNTERInitData(O_PreControl* Sender) {
  // The hidden counter belongs to the header's key, so it needs its value before a record can be
  // looked up.
  if (auto* counter = dynamic_cast<O_Control*>(Sender)) counter->SetAsText(Int2Text4(0));
}

void TP_DS_SHIPMENT_PRICES::TO_WEIGHT_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  // Rows count from 1, and the first has no row above it to chain to.
  if (f_grid == nullptr || Row_No <= 1) return;
  Decimal upper;
  Decimal previous;
  // An empty or unreadable bound is not judged here: OK and the lower bound stay as they were.
  if (!cell_dec(*f_grid, "TO_WEIGHT_COL", Row_No, upper)) return;
  // An unreadable bound above counts as a default Decimal, which also discards anything the failed
  // conversion may have left in the variable.
  if (!cell_dec(*f_grid, "TO_WEIGHT_COL", Row_No - 1, previous)) previous = Decimal();
  // Equal bounds are refused too, because a range (5, 5] would hold no weight. With 5 above, 10
  // passes and this row's lower bound becomes 5, while 5 or 3 gives the error.
  if (!(previous < upper)) {
    OK = Execute_Error(kErr_Invalid_Data);
    return;
  }
  f_grid->Set_astext("FROM_WEIGHT_COL", Row_No, Dec2Text(previous));
}

// A false answer leaves the row out of the grid. Both bounds must be 0 for that: a range from 0 to
// 5 also starts at 0 but is kept.
void TP_DS_SHIPMENT_PRICES::Weight_GridAfter_Retrieve_Row(int Row_No, O_Custom_Grid* Grid, T_Logic& OK) {
  if (Grid == nullptr) return;
  // The base row belongs to the header controls.
  if (Grid->Get_asnum("FROM_WEIGHT_COL", Row_No) == 0 && Grid->Get_asnum("TO_WEIGHT_COL", Row_No) == 0)
    OK = kLogicFalse;
}

// The header controls are read at each call, so the grid follows the key now shown. These must
// remain the same key fields that Reset_Base_Price_Counter uses.
void TP_DS_SHIPMENT_PRICES::Weight_GridKey_Flds_Event(O_Flds* Flds) {
  if (Flds == nullptr) return;
  if (Ship_Price_For_Branch()) Flds->Add_Text_Fld("SL_LOC_ID", text_of(*this, "SL_LOC_ID"));
  Flds->Add_Text_Fld("DS_SHIPMENT_COMP", text_of(*this, "DS_SHIPMENT_COMP"));
  Flds->Add_Text_Fld("DS_SHIPMENT_PLACE", text_of(*this, "DS_SHIPMENT_PLACE"));
}

void TP_DS_SHIPMENT_PRICES::O_DEFrmProp1Save(QObject* Sender) {
  (void)Sender;
  // The header is the base row whatever the hidden controls held.
  if (O_Control* counter = control_of(*this, "COUNTER")) counter->SetAsText(kBase_Counter);
  // The counter and both weights have to be set before Save_Master_Rec, since they are what marks
  // the saved record as the base row.
  for (const char* name : {"FROM_WEIGHT", "TO_WEIGHT"})
    if (O_Control* weight = control_of(*this, name)) weight->SetAsNum(0);
  Save_Master_Rec();
}

}  // namespace vdo
