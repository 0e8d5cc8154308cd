// The distributor's price offer (see price_offer_form.h).
#include "distribution/screens/documents/price_offer_form.h"

#include <string_view>
#include <vector>

#include "controls/base/control.h"
#include "core/date_text.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/status.h"
#include "core/text.h"
#include "data/record_reads.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/sa_params.h"
#include "distribution/documents/price_offer.h"
#include "forms/base/report_services.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"

namespace vdo::embedded {
// Runs a data-entry screen for price offers: a header with date and service centre, and a grid of
// items priced from the item table. Create builds the grid in code and hooks its two editable
// columns to validators of this class. Both validators end in Calc_Offer_Row_Total, which
// recomputes the row and then the offer's total, so the amounts have a single path of calculation.
// The other events come through the handler table: they supply defaults, look up the number and
// the centre, and print after a commit.
extern const std::string_view distr_t_ds_distr_offer_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

// Decimals of the amounts of a line.
constexpr int kOffer_Decimals = 2;

// Tests for a nonzero digit only: an empty text and "0000-00-00" are no date, while anything with
// a digit from 1 to 9 passes. It does not check that the day or month is possible.
bool real_date(const std::string& date) { return date.find_first_of("123456789") != std::string::npos; }

}  // namespace

TT_DS_Distr_offer::TT_DS_Distr_offer() = default;
TT_DS_Distr_offer::~TT_DS_Distr_offer() = default;

// The base class creates the form first; the grid is then added to it.
void TT_DS_Distr_offer::Create(QWidget* owner) {
  O_DEForm::Create(owner);
  // The open shift the module found at start-up; today without one.
  f_shift_id = DS_Globals().Open_Shift_Id;
  // Three sources in order: the open shift's date, the program's working date, the clock. Each is
  // passed over when real_date finds nothing in it, so a zero date does not reach DOC_DATE.
  f_shift_date = real_date(DS_Globals().Open_Shift_Date) ? DS_Globals().Open_Shift_Date : Main_Data().Today_Date;
  if (!real_date(f_shift_date)) f_shift_date = Today_Text();

  constexpr T_Control_Mode shown = CONTROL_IS_DISPLAYED;
  constexpr T_Control_Mode hidden = CONTROL_IS_HIDDEN;
  // The grid is constructed with this form as its owner; f_grid is a plain pointer to it, and
  // nothing here deletes it.
  auto* grid = new O_Grid(this);
  grid->SetName("ITEMS_GRID");
  grid->SetTable_Info_Name("DS_DISTR_OFFER_ITEMS_TBL");
  grid->SetRow_Key_Col_Id("ITEM_ID");
  grid->SetFooter_Draw(kLogicTrue);
  // Only ITEM_ID and QTY can be edited, so prices and totals change through the validators alone.
  // ITEM_NAME, ITEM_TYPE, ITEM_ACTV and ITEM_PRICE name no table column; Item_Id_Valid fills them
  // from the item's record.
  Add_Editor_Columns(grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", true, shown, 40},
      {"ITEM_ID", IS_EDIT, "ITEM_ID", nullptr, "رقم الصنف", "Item No.", true, CONTROL_IS_EDITED, 120},
      {"ITEM_NAME", IS_TEXT_EDIT, "", nullptr, "إسم الصنف", "Item Name", false, shown, 250},
      {"QTY", IS_NUM_EDIT, "QTY", nullptr, "كمية مطلوبة", "Req. Qty.", true, CONTROL_IS_EDITED, 100},
      {"UNIT_PRICE", IS_NUM_EDIT, "UNIT_PRICE", nullptr, "سعر الوحدة", "Unit Price", true, shown, 110},
      {"TOTAL_PRICE", IS_NUM_EDIT, "TOTAL_PRICE", nullptr, "الإجمالي", "Total", true, shown, 120},
      {"ITEM_TYPE", IS_EDIT, "", nullptr, "نوع الصنف", "Item Type", false, hidden, 40},
      {"ITEM_ACTV", IS_EDIT, "", nullptr, "صنف نشط", "Item Active", false, hidden, 40},
      {"ITEM_PRICE", IS_NUM_EDIT, "", nullptr, "سعر الكتالوج", "Price", false, hidden, 80},
  });
  // TOTAL_PRICE's setting is more than display: Calc_Offer_Row_Total reads it back as the
  // precision of the row's total.
  for (const char* id : {"QTY", "UNIT_PRICE", "TOTAL_PRICE", "ITEM_PRICE"})
    grid->get_column_by_id(id)->SetDecimals(kOffer_Decimals);
  for (const char* id : {"QTY", "TOTAL_PRICE"}) {
    grid->get_column_by_id(id)->SetSummed(kLogicTrue);
    grid->get_column_by_id(id)->SetFooter_Draw(kLogicTrue);
  }
  O_Column* item = grid->get_column_by_id("ITEM_ID");
  item->SetDict_ID("ST_ITEM");
  // The lambdas capture this form by pointer, so the grid must not call them after the form is
  // gone.
  item->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { Item_Id_Valid(c, r, ok); });
  grid->get_column_by_id("QTY")->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { Qty_Valid(c, r, ok); });
  Place_Editor_Grid(*this, grid, 12, 208, 876, 260);
  // Set only once the grid is complete and placed; until then Calc_Offer_Row_Total returns at once
  // on the null pointer.
  f_grid = grid;
}

// Built once and shared by all instances. The grid's validators are absent because Create binds
// them directly to the columns.
const O_Form_Handlers& TT_DS_Distr_offer::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TT_DS_Distr_offer;
    O_Form_Handlers t;
    t.Add("DS_DISTR_OFFERValidate", &F::DS_DISTR_OFFERValidate);
    t.Add("DOC_DATEInitData", &F::DOC_DATEInitData);
    t.Add("LOC_IDInitData", &F::LOC_IDInitData);
    t.Add("LOC_IDValidate", &F::LOC_IDValidate);
    t.Add("O_DEFrmProp1After_Commit", &F::O_DEFrmProp1After_Commit);
    return t;
  }();
  return table;
}

// Missing, empty and blank controls all read as an empty text.
std::string TT_DS_Distr_offer::text_of(const char* name) {
  auto* c = dynamic_cast<O_Control*>(Get_Control(name));
  return c != nullptr && c->Empty_Data() != kLogicTrue ? Trim_Text(c->GetAsText()) : std::string();
}

void TT_DS_Distr_offer::set_text(const char* name, const std::string& text) {
  if (auto* c = dynamic_cast<O_Control*>(Get_Control(name))) c->SetAsText(text);
}

// A blank cell or one that is no number counts as 0, so a row whose quantity is not yet entered
// totals 0 instead of failing. Expects f_grid to be set, which Calc_Offer_Row_Total checks before
// calling.
Decimal TT_DS_Distr_offer::cell_dec(const char* column, int row) {
  Decimal value;
  return Text2Dec(Trim_Text(f_grid->Get_astext(column, row)), value) == 0 ? value : Decimal();
}

// ---------------------------------------------------------------------------
// Header

void TT_DS_Distr_offer::DS_DISTR_OFFERValidate(O_PreControl* Sender, T_Logic& OK) {
  // Bound with Validate_On_Change_Only: runs for a changed number only.
  auto* key = dynamic_cast<O_Control*>(Sender);
  if (key == nullptr || OK != kLogicTrue) return;
  // The lookup's status goes through Execute_Error whether it succeeded or not, and the answer
  // becomes the verdict on the number.
  OK = Execute_Error(Valid_Id(key));
}

void TT_DS_Distr_offer::DOC_DATEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsDate(f_shift_date);
}

void TT_DS_Distr_offer::LOC_IDInitData(O_PreControl* Sender) {
  auto* c = dynamic_cast<O_Control*>(Sender);
  if (c == nullptr) return;
  TC_SA_Params* params = Get_SA_Params();
  // Without loaded parameters the centre stays empty, and the call below then shows no name.
  c->SetAsText(params != nullptr ? Trim_Text(params->Param_Text("DEF_SL_LOC")) : std::string());
  // The centre's name at once.
  T_Logic ok = kLogicTrue;
  // Called directly, with a local verdict that can be dropped because LOC_IDValidate does not
  // touch it.
  LOC_IDValidate(c, ok);
}

void TT_DS_Distr_offer::LOC_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)OK;
  auto* loc = dynamic_cast<O_Control*>(Sender);
  auto* name = dynamic_cast<O_Control*>(Get_Control("LOC_ID_NAME"));
  if (loc == nullptr || name == nullptr) return;
  // The answer does not stop the entry: an unknown centre shows no name.
  O_Flds row;
  // An empty centre is not looked up at all. In both failing cases the names are set to empty
  // texts, so the name of the centre entered before does not stay beside a new code.
  const bool found = !text_of("LOC_ID").empty() && Valid_Foreign_Id(loc, kLogicTrue, &row) == 0;
  name->SetAText(found ? row.AsText("ANAME") : std::string());
  name->SetLText(found ? row.AsText("LNAME") : std::string());
  // Comes last, after both language texts are in place, and shows the one for the control's
  // current language.
  name->Buffer2Screen(name->GetLanguage());
}

void TT_DS_Distr_offer::O_DEFrmProp1After_Commit(QObject* Sender) {
  // A delete commits as well, but leaves no offer to print.
  if (Running_State(foDelete) == kLogicTrue) return;
  Do_Print_Form(Sender);
}

// ---------------------------------------------------------------------------
// The grid

void TT_DS_Distr_offer::Item_Id_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  if (Trim_Text(f_grid->Get_astext("ITEM_ID", Row_No)).empty()) return;
  if (const int rc = Valid_Cell_Id(Col, Row_No, kLogicTrue, nullptr); rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  // The item's record as it stands now, its price included.
  O_Flds keys, item;
  keys.Add_Text_Fld("ITEM_ID", Trim_Text(f_grid->Get_astext("ITEM_ID", Row_No)));
  if (const int rc = Get_Table_Rec(Getsession_id(), "ST_ITEM_TBL", &keys, &item, ""); rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  f_grid->Set_atext("ITEM_NAME", Row_No, item.AsText("ANAME"));
  f_grid->Set_ltext("ITEM_NAME", Row_No, item.AsText("LNAME"));
  f_grid->Set_astext("ITEM_TYPE", Row_No, Trim_Text(item.AsText("ITEM_TYPE")));
  f_grid->Set_astext("ITEM_ACTV", Row_No, Trim_Text(item.AsText("ITEM_ACTV")));
  Decimal price;
  // An item with a blank or unreadable price is offered at 0.
  if (Text2Dec(Trim_Text(item.AsText("PRICE")), price) != 0) price = Decimal();
  f_grid->Set_astext("ITEM_PRICE", Row_No, Dec2Text(price));
  // The catalogue price as it stands now.
  f_grid->Set_astext("UNIT_PRICE", Row_No, Dec2Text(price));
  // Needs UNIT_PRICE already set, since the total is computed from the cells. Choosing another
  // item thus reprices the row with the quantity it already has.
  Calc_Offer_Row_Total(Row_No);
}

void TT_DS_Distr_offer::Qty_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  (void)OK;
  Calc_Offer_Row_Total(Row_No);
}

// Rows count from 1. A row number outside the grid skips the row's own total, but the offer's
// total is still recomputed.
void TT_DS_Distr_offer::Calc_Offer_Row_Total(int Row_No) {
  if (f_grid == nullptr) return;
  if (Row_No >= 1 && Row_No <= f_grid->Row_Count()) {
    O_Column* total_col = f_grid->get_column_by_id("TOTAL_PRICE");
    const int decimals = total_col != nullptr ? total_col->GetDecimals() : kOffer_Decimals;
    // Example: quantity 3 at 12.50 gives 37.50. The vdo:: prefix selects the free function, which
    // this method's name would otherwise hide.
    const Decimal total = vdo::Calc_Offer_Row_Total(cell_dec("QTY", Row_No), cell_dec("UNIT_PRICE", Row_No), decimals);
    f_grid->Set_astext("TOTAL_PRICE", Row_No, Dec2Text(total));
  }
  std::vector<Decimal> totals;
  // The total is summed afresh from every row, not adjusted by the difference, so it cannot drift
  // from the lines. It adds the totals as the cells hold them: 37.50 and 10.00 give 47.50.
  for (int row = 1; row <= f_grid->Row_Count(); ++row) totals.push_back(cell_dec("TOTAL_PRICE", row));
  // Written with a fixed number of decimals, so 47.5 appears as 47.50, like the amounts in the
  // grid.
  set_text("OFFER_TOTAL", Dec2Text_Decimals(Calc_Offer_Total(totals), kOffer_Decimals));
}

// Ties the class name to the screen's embedded definition; the grid is not part of that tie, as
// Create builds it in code.
void Register_Price_Offer_Screen() {
  Register_Screen<TT_DS_Distr_offer>("TT_DS_Distr_offer", "t_ds_distr_offer.json",
                                     embedded::distr_t_ds_distr_offer_json);
}

}  // namespace vdo
