// The shipment screen base (see ship_abs_form.h).
#include "distribution/screens/shipments/ship_abs_form.h"

#include <QWidget>
#include <algorithm>
#include <set>
#include <tuple>
#include <string_view>

#include "controls/base/control.h"
#include "controls/edits/db_combo.h"
#include "controls/panels/buttons.h"
#include "controls/panels/page_control.h"
#include "core/codec.h"
#include "core/date_text.h"
#include "session/message_boxes.h"
#include <map>
#include "core/err_log.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "data/transactions.h"
#include "distribution/core/doc_numbering.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/period_points.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/ship_lookups.h"
#include "distribution/core/stock_vouchers.h"
#include "distribution/invoices/inv_voucher.h"
#include "distribution/screens/lookups/ship_fills.h"
#include "distribution/screens/shipments/ship_expense_invoice.h"
#include "distribution/shipments/bound_lists.h"
#include "distribution/shipments/ship_links.h"
#include "distribution/shipments/ship_price.h"
#include "distribution/shipments/ship_record.h"
#include "distribution/shipments/ship_weights.h"
#include "distribution/shipments/shipment_moves.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"

namespace vdo::embedded {
extern const std::string_view distr_t_ds_shipment_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

constexpr const char* kClass = "TT_DS_Abs_Shipment";
// Transaction type of the stock issue vouchers. The query in Load_Grids spells the same value out
// in its text, so the two must be changed together.
constexpr const char* kIssue_Type = "SL_IS_SLO_O";

// Text that cannot be converted counts as zero, so a sum runs on over an unreadable cell instead
// of stopping.
Decimal text_dec(const std::string& text) {
  Decimal d;
  return Text2Dec(Trim_Text(text), d) == 0 ? d : Decimal();
}
// When the addition reports an error the first operand comes back unchanged, which leaves the
// failing addend out of a running sum.
Decimal add(Decimal a, Decimal b) {
  Decimal out;
  return Dec_Add(a, b, out) == 0 ? out : a;
}
// As with add, a failed subtraction gives back `a` as it was.
Decimal sub(Decimal a, Decimal b) {
  Decimal out;
  return Dec_Sub(a, b, out) == 0 ? out : a;
}
// The row of the grid whose column holds the document; when none does, the
// number goes into the last row if its cell is empty, else into a new row,
// and `added` says so.
int Doc_Row(O_Grid& grid, const char* column, const std::string& id, bool& added) {
  for (int row = 1; row <= grid.Row_Count(); ++row)
    if (Trim_Text(grid.Get_astext(column, row)) == id) return row;
  int row = grid.Row_Count();
  // The row count is tested first because an empty grid has no last cell to read.
  if (row == 0 || !Trim_Text(grid.Get_astext(column, row)).empty()) row = grid.Add_Empty_Row();
  grid.Set_astext(column, row, id);
  added = true;
  return row;
}
// True for a status that closes the shipment to entry, such as "3", "4" or "5". "6" and "704" are
// named because they sort after "3" and yet stay open; an empty status and "0" to "2" sort before
// it. The comparison goes by characters, not by numeric value.
bool live_status_off(const std::string& status) {
  return !(status == "6" || status == "704" || status < "3");
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

TT_DS_Abs_Shipment::TT_DS_Abs_Shipment() = default;
TT_DS_Abs_Shipment::~TT_DS_Abs_Shipment() = default;

// An empty id stops after the base class, because everything below reads data for a session.
void TT_DS_Abs_Shipment::Setsession_id(const std::string& id) {
  O_DEForm::Setsession_id(id);
  if (id.empty()) return;
  Add_Invoice_Type_Dicts(id);
  Setup_DS_Doc_Numbering(id);
  ds_Params = Create_SA_Params(id);
  if (ds_Params) ds_Params->Load_Parameters();
  // The open cashier shift the module read at its start; today when none.
  F_Shift_Id = DS_Globals().Open_Shift_Id;
  // A date without a digit from 1 to 9, such as 0000-00-00 or an empty text, means that no shift
  // is open, and today's date is taken.
  F_Shift_Date = DS_Globals().Open_Shift_Date.find_first_of("123456789") != std::string::npos
                     ? DS_Globals().Open_Shift_Date
                     : Main_Data().Today_Date;
  // Chooses which pair of place and company controls is live: the combos, or for "IND" the fields
  // ending in _2. This must follow Load_Parameters. Without parameters param() gives "", which
  // selects the combos.
  f_use_ds_comp_combo = param("DS_COUNTRY") != "IND";
}

// Make_Pages places everything by the form's width and height, so the base class creates the form
// first.
void TT_DS_Abs_Shipment::Create(QWidget* owner) {
  O_DEForm::Create(owner);
  Make_Pages();
}

std::string TT_DS_Abs_Shipment::param(const char* name) {
  return ds_Params ? Trim_Text(ds_Params->Param_Text(name)) : std::string();
}

void TT_DS_Abs_Shipment::Make_Pages() {
  auto* pages = new O_Page_Form(this);
  pages->setObjectName("O_Page_Form1");
  // The pages fill the bottom of the form: 318 high with a margin of 12 below. On a form 700 high
  // they start at 370 and end at 688.
  const int top = height() - 330;
  pages->setGeometry(12, top, width() - 24, 318);
  const T_Control_Mode E = CONTROL_IS_EDITED, D = CONTROL_IS_DISPLAYED, H = CONTROL_IS_HIDDEN;
  const T_Control_Mode DS = CONTROL_IS_DISPLAYED;
  std::vector<QWidget*> page;
  for (int i = 0; i < 3; ++i) {
    page.push_back(new QWidget(pages));
    pages->addTab(page.back(), QString());
    page.back()->resize(width() - 28, 290);
  }
  // Captions go to the tabs by position, so both lists must keep the order in which the pages are
  // filled below.
  pages->SetCaptions_A({Utf8_To_Cp1256("المستندات المشحونة"), Utf8_To_Cp1256("المرتجعات"),
                        Utf8_To_Cp1256("الخصومات")});
  pages->SetCaptions_L({"Shipped Documents", "Ret. Invoices", "Deduction Data"});
  const int w = width() - 40;
  // Builds one grid with its columns, footer sums, decimals and row rules; the five grids of the
  // screen all come from here, so a rule added here reaches each of them.
  auto grid = [&](QWidget* parent, const char* name, const std::vector<Editor_Column>& columns, int left,
                  int gtop, int gw, int gh, std::initializer_list<const char*> summed) {
    auto* g = new O_Grid(parent);
    g->SetName(name);
    Add_Editor_Columns(g, columns);
    for (const char* id : summed) {
      // Every id in `summed` must be a column of this same grid, as the column found is used
      // without a test.
      g->get_column_by_id(id)->SetSummed(kLogicTrue);
      g->get_column_by_id(id)->SetFooter_Draw(kLogicTrue);
    }
    g->SetFooter_Draw(kLogicTrue);
    // Figures keep their decimals: money and points to the cent, weights
    // to the gram.
    for (int i = 0; i < g->columncount(); ++i) {
      O_Column* column = g->get_column(i);
      const std::string id = column->ID();
      // Decimals follow from parts of the column id. INV_ACTUAL_WEIGHT gets 3 and RET_INV_NET_VAL
      // gets 2; WEIGHT is tested first and would win in an id that matched both. A new figure
      // column needs one of these parts in its id to be covered.
      if (id.find("WEIGHT") != std::string::npos) column->SetDecimals(3);
      else if (id.find("TOTAL") != std::string::npos || id.find("VAL") != std::string::npos ||
               id.find("COMM") != std::string::npos || id.find("BP") != std::string::npos)
        column->SetDecimals(2);
    }
    // The user adds and deletes no row: rows come from the documents.
    g->SetOn_Insert_Row([](int, O_Custom_Grid*, T_Logic& ok) { ok = kLogicFalse; });
    // This refusal is why the screen's own removals call Force_Delete_Row.
    g->SetBefore_Delete_Row([](int, O_Custom_Grid*, T_Logic& ok) { ok = kLogicFalse; });
    Place_Editor_Grid(*this, g, left, gtop, gw, gh);
    return g;
  };
  // The third entry of a column is its table field, and the names do not always agree: the actual
  // weight lives in INST_AMOUNT of the invoice table.
  grid(page[0], "INV_GRID",
       {{"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", false, D, 30},
        {"INV_DOC_ID", IS_EDIT, "DOC_ID", nullptr, "رقم الفاتورة", "Inv. Id", false, DS, 90},
        {"INV_WEIGHT", IS_NUM_EDIT, "INV_WEIGHT", nullptr, "وزن الفاتورة", "Inv Weight", false, D, 70},
        {"INV_DISTR_ID", IS_EDIT, "DISTR_ID", nullptr, "رقم الموزع", "Distr Id", false, D, 70},
        {"TOTAL_INVOICE", IS_NUM_EDIT, "INV_NET_AFTER_TAX", nullptr, "قيمة الفاتورة", "Invoice Total", false, D, 85},
        {"INV_DISTR_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "إسم الموزع", "Distr Name", false, D, 100},
        {"INV_TOTAL_BP", IS_NUM_EDIT, "TOTAL_BP", nullptr, "النقاط", "BP", false, D, 55},
        {"INV_ACTUAL_WEIGHT", IS_NUM_EDIT, "INST_AMOUNT", nullptr, "وزن الفعلي", "Actual Weight", false, D, 80},
        {"INV_DOC_DATE", IS_EDIT, "DOC_DATE", nullptr, "تاريخ الفاتورة", "Inv Date", false, H, 80},
        {"INV_SO_ID", IS_EDIT, "SO_ID", nullptr, "أمر البيع", "Sales Order", false, H, 80},
        {"INV_SO_ORDER_REF", IS_EDIT, "ADELIVERY", nullptr, "مرجع الأمر", "Order Ref", false, H, 80}},
       4, 4, w * 3 / 5, 280, {"INV_WEIGHT", "TOTAL_INVOICE", "INV_TOTAL_BP", "INV_ACTUAL_WEIGHT"});
  // The voucher's weight lives in the field LABOR. With w at 1000 the invoice grid spans 4 to 604
  // and this one 608 to 1004.
  grid(page[0], "ST_DOC_GRID",
       {{"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", false, D, 30},
        {"ST_DOC_ID", IS_EDIT, "VOU_ID", nullptr, "رقم مستند المخزن", "ST. Doc. Id", false, DS, 100},
        {"STOCK_WEIGHT", IS_NUM_EDIT, "LABOR", nullptr, "وزن السند المخزني", "Stock Doc. Weight", false, D, 90},
        {"ORG_VOU", IS_EDIT, "ORG_VOU", nullptr, "رقم الفاتورة", "Invoice No", false, D, 90},
        {"ST_DISTR_ID", IS_EDIT, "CUS_VEN_ID", nullptr, "رقم الموزع", "Distr Id", false, CONTROL_IS_ALWAYS_HIDDEN, 60},
        {"ST_DISTR_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "إسم الموزع", "Distr Name", false, D, 110}},
       8 + w * 3 / 5, 4, w * 2 / 5 - 4, 280, {"STOCK_WEIGHT"});
  grid(page[1], "RET_INV_GRID",
       {{"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", false, D, 30},
        {"RET_INV_ID", IS_EDIT, "DOC_ID", nullptr, "رقم المرتجع", "Ret. Doc. Id", false, DS, 110},
        {"RET_INV_NET_VAL", IS_NUM_EDIT, "INV_NET_AFTER_TAX", nullptr, "القيمة", "Amount", false, D, 95},
        {"RET_DISTR_ID", IS_EDIT, "DISTR_ID", nullptr, "رقم الموزع", "Distr Id", false, D, 90},
        {"RET_INV_WEIGHT", IS_NUM_EDIT, "INV_WEIGHT", nullptr, "الوزن", "Weight", false, D, 80},
        {"RET_DISTR_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "الأسم", "Name", false, D, 200},
        {"RET_INV_ACTUAL_WEIGHT", IS_NUM_EDIT, "INST_AMOUNT", nullptr, "وزن الفعلي", "Actual Inv Weight", false, D, 100},
        {"RET_ORG_INV_ID", IS_EDIT, "ORG_INV_ID", nullptr, "الفاتورة", "Invoice", false, CONTROL_IS_ALWAYS_HIDDEN, 60},
        {"RET_INV_DOC_DATE", IS_EDIT, "DOC_DATE", nullptr, "التاريخ", "Date", false, H, 60}},
       4, 4, w, 280, {"RET_INV_NET_VAL", "RET_INV_WEIGHT", "RET_INV_ACTUAL_WEIGHT"});
  grid(page[2], "DISTR_BONUS_DEDUCT_GRID",
       {{"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", false, D, 30},
        {"DISTR_BONUS_DEDUCT_ID", IS_EDIT, "DISTR_ID", nullptr, "رقم الموزع", "Distr Id", false, E, 90},
        {"DEDUCT_DESERV_COMM", IS_NUM_EDIT, "PAID_AMOUNT", nullptr, "خصم عمولة مستحقة", "Deduct Desrve Comm", false, D, 120},
        {"DISTR_BONUS_DEDUCT_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "الأسم", "Name", false, D, 150},
        {"DS_PAY_FOR_DISTR", IS_EDIT, "DS_PAY_FOR_DISTR", nullptr, "سند الصرف", "Payment", false, D, 90}},
       4, 4, w / 2 - 4, 280, {"DEDUCT_DESERV_COMM"});
  // With w at 1000 the payments grid spans 4 to 500 and this one 508 to 1004.
  grid(page[2], "DISTR_DEDUCT_GRID",
       {{"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", false, D, 30},
        {"DISTR_DEDUCT_ID", IS_EDIT, "DISTR_ID", nullptr, "رقم الموزع", "Distr Id", false, E, 90},
        {"DISTR_DEDUCT_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "الأسم", "Name", false, D, 150},
        {"DEDUCT_CALC_COMM", IS_NUM_EDIT, "NET_VAL", nullptr, "خصم عمولة محسوبة", "Deduct Calc. Comm", false, E, 120},
        {"DS_DISTR_DEDUCTION", IS_EDIT, "DS_DISTR_DEDUCTION", nullptr, "سند الخصم", "Deduction", false, D, 90}},
       8 + w / 2, 4, w / 2 - 4, 280, {"DEDUCT_CALC_COMM"});
  // Grid() looks controls up by name, so the validators can be attached only once the grids above
  // exist under exactly these names.
  Grid("INV_GRID")->get_column_by_id("INV_DOC_ID")->SetOn_Valid(
      [this](O_Column* c, int r, T_Logic& ok) { INV_DOC_ID_Valid(c, r, ok); });
  Grid("RET_INV_GRID")->get_column_by_id("RET_INV_ID")->SetOn_Valid(
      [this](O_Column* c, int r, T_Logic& ok) { RET_INV_ID_Valid(c, r, ok); });
  Grid("ST_DOC_GRID")->get_column_by_id("ST_DOC_ID")->SetOn_Valid(
      [this](O_Column* c, int r, T_Logic& ok) { ST_DOC_ID_Valid(c, r, ok); });
  pages->SetLanguage(GetLanguage());

  auto* fill = new O_UserBtn(this);
  fill->SetName("Fill_Ret_Btn");
  fill->SetBtn_Id("Fill_Ret_Btn");
  fill->Caption().Assign(Utf8_To_Cp1256("ملئ المر&تجع"), "Fill Return I&nv.");
  fill->setGeometry(width() - 172, top - 30, 160, 26);
  fill->SetFlat(false);
  fill->SetOnClick([this](void*) { Fill_Ret_BtnClick(); });
  fill->SetLanguage(GetLanguage());
}

// The const_cast is there because Get_Control is not const. A control that is absent or not a grid
// gives null, which callers have to test.
O_Grid* TT_DS_Abs_Shipment::Grid(const char* name) const {
  return dynamic_cast<O_Grid*>(const_cast<TT_DS_Abs_Shipment*>(this)->Get_Control(name));
}
std::string TT_DS_Abs_Shipment::Doc_Date() {
  auto* c = dynamic_cast<O_Control*>(Get_Control("DOC_DATE"));
  return c != nullptr ? Trim_Text(c->GetAsDate()) : std::string();
}
// An absent control reads the same as an empty one. A rule such as NO_SHIPPING_CHARGE == "1" is
// then simply not met on a screen without that control.
std::string TT_DS_Abs_Shipment::ctrl_text(const char* name) {
  auto* c = dynamic_cast<O_Control*>(Get_Control(name));
  return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
}
Decimal TT_DS_Abs_Shipment::ctrl_dec(const char* name) { return text_dec(ctrl_text(name)); }
// Writing to an absent control does nothing, and reading it back with ctrl_dec gives zero.
void TT_DS_Abs_Shipment::set_ctrl_dec(const char* name, Decimal value) {
  if (auto* c = dynamic_cast<O_Control*>(Get_Control(name))) c->SetAsText(Dec2Text(value));
}

// ---------------------------------------------------------------------------
// Start

void TT_DS_Abs_Shipment::O_DEFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  f_packing_unit_weight = text_dec(param("DS_PACKING_WEIGHT"));
  // An empty, unreadable or zero parameter ends up as zero here, and each packing then weighs 0.5.
  if (f_packing_unit_weight == Decimal()) Text2Dec("0.5", f_packing_unit_weight);
  // Read once at the start and kept, because Calc_Weight_Price looks the discount up at every
  // recalculation.
  f_ship_fees_disc_table = std::make_unique<O_Data_Table>();
  Load_Ship_Fees_Disc(Getsession_id(), *f_ship_fees_disc_table);
  // Settles which place and company controls are live before any of them is filled or used as a
  // master.
  Setup_Place_Comp_Ctrls();
  if (f_use_ds_comp_combo) {
    if (auto* place = dynamic_cast<O_DB_ComboBox*>(Get_Control("DS_SHIPMENT_PLACE"))) Fill_Shipment_Lookup_Combo(*place);
    if (auto* comp = dynamic_cast<O_DB_ComboBox*>(Get_Control("DS_SHIPMENT_COMP"))) Fill_Shipment_Lookup_Combo(*comp);
  }
  for (const char* name : {"DS_SHIPMENT_ZONE", "DS_STATE"})
    if (auto* combo = dynamic_cast<O_DB_ComboBox*>(Get_Control(name))) Fill_Shipment_Lookup_Combo(*combo);
  for (const char* name : {"SHIPMENT_STATUS", "ACTUAL_STATUS"})
    if (auto* combo = dynamic_cast<O_PreComboBox*>(Get_Control(name))) Fill_Ship_Status_Combo(*combo);
  // With this parameter the zone follows the company. It comes after Setup_Place_Comp_Ctrls, which
  // may just have tied the zone to the place; the later master replaces that one.
  if (param("DS_ZONE_FOR_COMP") == "1") {
    if (auto* zone = dynamic_cast<O_Control*>(Get_Control("DS_SHIPMENT_ZONE"))) {
      zone->SetMaster_Ctrl_ID(Ship_Comp_Ctrl()->ID());
      Adjust_Slave_Ctrl(Ship_Comp_Ctrl());
    }
  }
}

void TT_DS_Abs_Shipment::Setup_Place_Comp_Ctrls() {
  // Hiding alone is not enough: the unused control of a pair must also be left out of the save, or
  // its value would be written beside that of the live one.
  const auto take_out = [this](const char* name) {
    if (auto* c = dynamic_cast<O_Control*>(Get_Control(name))) {
      c->SetCtrl_Mode(CONTROL_IS_ALWAYS_HIDDEN);
      c->SetSaved2Disk(false);
    }
  };
  if (f_use_ds_comp_combo) {
    take_out("DS_SHIPMENT_PLACE_2");
    take_out("DS_SHIPMENT_COMP_2");
    return;
  }
  for (const auto& [combo_name, twin_name] :
       {std::pair{"DS_SHIPMENT_PLACE", "DS_SHIPMENT_PLACE_2"}, std::pair{"DS_SHIPMENT_COMP", "DS_SHIPMENT_COMP_2"}}) {
    auto* combo = dynamic_cast<O_Control*>(Get_Control(combo_name));
    auto* twin = dynamic_cast<O_Control*>(Get_Control(twin_name));
    // A pair is swapped only when both controls are there; otherwise the one that exists stays as
    // it was defined.
    if (combo == nullptr || twin == nullptr) continue;
    // The twin moves to the combo's position, so the layout of the screen stays the same.
    twin->setGeometry(combo->geometry());
    take_out(combo_name);
    twin->SetCtrl_Mode(CONTROL_IS_EDITED);
    twin->SetSaved2Disk(true);
  }
  // The hidden combo no longer receives the user's choice, so the controls that depend on the
  // place take the twin as their master.
  for (const char* name : {"STORE_ID", "DS_STATE", "DS_SHIPMENT_ZONE"})
    if (auto* c = dynamic_cast<O_Control*>(Get_Control(name))) c->SetMaster_Ctrl_ID("DS_SHIPMENT_PLACE_2");
  Adjust_Slave_Ctrl(Get_Control("DS_SHIPMENT_PLACE_2"));
}

// Pricing and saving must reach the company and the place through these accessors. Reading a
// control by its fixed name could pick the hidden one of the pair.
O_Control* TT_DS_Abs_Shipment::Ship_Comp_Ctrl() {
  return dynamic_cast<O_Control*>(Get_Control(f_use_ds_comp_combo ? "DS_SHIPMENT_COMP" : "DS_SHIPMENT_COMP_2"));
}
O_Control* TT_DS_Abs_Shipment::Ship_Place_Ctrl() {
  return dynamic_cast<O_Control*>(Get_Control(f_use_ds_comp_combo ? "DS_SHIPMENT_PLACE" : "DS_SHIPMENT_PLACE_2"));
}
std::string TT_DS_Abs_Shipment::Get_Ship_Place() {
  O_Control* c = Ship_Place_Ctrl();
  return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
}

// ---------------------------------------------------------------------------
// Loading

void TT_DS_Abs_Shipment::DS_ShipmentValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* id = dynamic_cast<O_Control*>(Sender);
  if (id == nullptr) return;
  const std::string number = Trim_Text(id->GetAsText());
  // The same number with its record already shown is not loaded again, so leaving the field does
  // not throw away what was entered since.
  if (number == f_shown_shipment && RecExist() == kLogicTrue) return;
  OK = Execute_Error(Valid_Id(id));
  if (OK != kLogicTrue) return;
  f_shown_shipment = number;
  // These returns were added for the shipment shown before. If they stayed, the next save would
  // link them to this one.
  f_added_returns.clear();
  if (RecExist() != kLogicTrue) {
    f_loaded_status.clear();
    return;
  }
  // The status as read from the table. Guard_Shipment_Row later compares the row with it, so it is
  // taken before anything changes the status on the screen.
  f_loaded_status = ctrl_text("SHIPMENT_STATUS");
  Load_Grids();
  Remove_Duplicate_Invoices();
  // This may read all the grids a second time, which is why the weight corrections follow it; done
  // earlier, they would be overwritten.
  Load_Deductions();
  Load_Inv_Weights();
  Load_Stock_Weights("");
  if (auto* distr = dynamic_cast<O_Control*>(Get_Control("DISTR_ID")); distr != nullptr && !ctrl_text("DISTR_ID").empty())
    distr->DoValidate();
  Set_Actual_Status();
  Recalc_Shipment();
  // Needs the ACTUAL_WEIGHT that Recalc_Shipment has just worked out.
  Calc_Weight_Diff();
  if (auto* pay = dynamic_cast<O_Control*>(Get_Control("PAY_DATE")))
    pay->SetAsText(Get_Shipment_Pay_Date(Getsession_id(), number));
  if (auto* prepare = dynamic_cast<O_Control*>(Get_Control("PREPARE_STATUS")))
    prepare->setEnabled(ctrl_text("PREPARE_STATUS") != "30");
  const bool is_void = ctrl_text("VOID") == "1";
  // Opening a shipment can therefore write to the table, namely when the amount worked out differs
  // from the one stored.
  Recalc_And_Store_Totals();
  // Status "1" does not close the entry by itself, so in this branch it can come only with a void
  // shipment; that is the case the argument 1 stands for.
  if (is_void || live_status_off(f_loaded_status)) {
    Set_Data_Entry_Buttons(kLogicFalse);
    Execute_Error(Shipment_Status_Message(f_loaded_status == "1" ? 1 : 0));
  }
}

// Each entry of `fills` joins a grid to its query and column map, and one loop serves them all. A
// query that fails leaves its grid empty and the others are still loaded; the last error is
// returned.
int TT_DS_Abs_Shipment::Load_Grids() {
  const std::string session = Getsession_id();
  const std::string shipment = ctrl_text("DS_SHIPMENT");
  int last = 0;
  struct Fill {
    const char* grid;
    TStringList sql;
    std::vector<std::pair<const char*, const char*>> columns;  // grid column, query column
  };
  // Invoices ('CR') and returns ('RD') come from the same table. A null VOID fails VOID < '1' in
  // SQL, so it has its own test. The left joins keep a document whose distributor record does not
  // exist.
  const std::vector<Fill> fills = {
      {"INV_GRID",
       {"Select A.DOC_ID, A.S_SERIAL, A.INV_WEIGHT, A.DISTR_ID, A.INV_NET_AFTER_TAX, A.TOTAL_BP, A.INST_AMOUNT,",
        "       A.DOC_DATE, A.SO_ID, D.ANAME, D.LNAME",
        "From &AR_INV_TBL A Left Join &DS_DISTR_TBL D On D.DISTR_ID = A.DISTR_ID",
        "Where A.FLAG_TYPE = 'CR' And A.DS_SHIPMENT = :SHIPMENT And (A.VOID < '1' Or A.VOID Is Null)",
        "Order By A.DOC_ID"},
       {{"INV_DOC_ID", "DOC_ID"}, {"INV_WEIGHT", "INV_WEIGHT"}, {"INV_DISTR_ID", "DISTR_ID"},
        {"TOTAL_INVOICE", "INV_NET_AFTER_TAX"}, {"INV_TOTAL_BP", "TOTAL_BP"}, {"INV_ACTUAL_WEIGHT", "INST_AMOUNT"},
        {"INV_DOC_DATE", "DOC_DATE"}, {"INV_SO_ID", "SO_ID"}}},
      {"RET_INV_GRID",
       {"Select A.DOC_ID, A.INV_NET_AFTER_TAX, A.DISTR_ID, A.INV_WEIGHT, A.INST_AMOUNT, A.ORG_INV_ID, A.DOC_DATE,",
        "       D.ANAME, D.LNAME",
        "From &AR_INV_TBL A Left Join &DS_DISTR_TBL D On D.DISTR_ID = A.DISTR_ID",
        "Where A.FLAG_TYPE = 'RD' And A.DS_SHIPMENT = :SHIPMENT And (A.VOID < '1' Or A.VOID Is Null)",
        "Order By A.DOC_ID"},
       {{"RET_INV_ID", "DOC_ID"}, {"RET_INV_NET_VAL", "INV_NET_AFTER_TAX"}, {"RET_DISTR_ID", "DISTR_ID"},
        {"RET_INV_WEIGHT", "INV_WEIGHT"}, {"RET_INV_ACTUAL_WEIGHT", "INST_AMOUNT"}, {"RET_ORG_INV_ID", "ORG_INV_ID"},
        {"RET_INV_DOC_DATE", "DOC_DATE"}}},
      {"ST_DOC_GRID",
       {"Select A.VOU_ID, A.LABOR, A.ORG_VOU, A.CUS_VEN_ID, D.ANAME, D.LNAME",
        "From &ST_TRANS_HEADERS_TBL A Left Join &DS_DISTR_TBL D On D.DISTR_ID = A.CUS_VEN_ID",
        "Where A.TRANS_TYPE = 'SL_IS_SLO_O' And A.DS_SHIPMENT = :SHIPMENT", "Order By A.VOU_ID"},
       {{"ST_DOC_ID", "VOU_ID"}, {"STOCK_WEIGHT", "LABOR"}, {"ORG_VOU", "ORG_VOU"}, {"ST_DISTR_ID", "CUS_VEN_ID"}}},
      {"DISTR_BONUS_DEDUCT_GRID",
       {"Select A.DISTR_ID, A.PAID_AMOUNT, A.DS_PAY_FOR_DISTR, D.ANAME, D.LNAME",
        "From &DS_PAY_FOR_DISTR_TBL A Left Join &DS_DISTR_TBL D On D.DISTR_ID = A.DISTR_ID",
        "Where A.DS_SHIPMENT = :SHIPMENT", "Order By A.DS_PAY_FOR_DISTR, A.COUNTER"},
       {{"DISTR_BONUS_DEDUCT_ID", "DISTR_ID"}, {"DEDUCT_DESERV_COMM", "PAID_AMOUNT"},
        {"DS_PAY_FOR_DISTR", "DS_PAY_FOR_DISTR"}}},
      {"DISTR_DEDUCT_GRID",
       {"Select A.DISTR_ID, A.NET_VAL, A.DS_DISTR_DEDUCTION, D.ANAME, D.LNAME",
        "From &DS_DISTR_BONUS_DEDUCT_TBL A Left Join &DS_DISTR_TBL D On D.DISTR_ID = A.DISTR_ID",
        "Where A.DS_SHIPMENT = :SHIPMENT And (A.VOID < '1' Or A.VOID Is Null)",
        "Order By A.DS_DISTR_DEDUCTION, A.COUNTER"},
       {{"DISTR_DEDUCT_ID", "DISTR_ID"}, {"DEDUCT_CALC_COMM", "NET_VAL"}, {"DS_DISTR_DEDUCTION", "DS_DISTR_DEDUCTION"}}},
  };
  // The names stand apart from the column maps because they carry two texts, one per language.
  // at() throws for a grid that has no entry, so a new fill needs one here as well.
  const std::map<std::string, std::string> name_columns = {{"INV_GRID", "INV_DISTR_NAME"},
                                                           {"RET_INV_GRID", "RET_DISTR_NAME"},
                                                           {"ST_DOC_GRID", "ST_DISTR_NAME"},
                                                           {"DISTR_BONUS_DEDUCT_GRID", "DISTR_BONUS_DEDUCT_NAME"},
                                                           {"DISTR_DEDUCT_GRID", "DISTR_DEDUCT_NAME"}};
  for (const Fill& fill : fills) {
    O_Grid* grid = Grid(fill.grid);
    if (grid == nullptr) continue;
    grid->Init_Data();
    // Rows deleted from the grid are held apart from the live ones. Both sets are emptied, or
    // those of the previous shipment would linger.
    grid->Init_deleted_Data();
    O_Query query;
    const int rc = Open_Bound_Lines(query, session, fill.sql, {{"SHIPMENT", shipment}});
    if (rc != 0) {
      last = rc;
      continue;
    }
    const std::string name_col = name_columns.at(fill.grid);
    for (; !query.Eof(); query.Next()) {
      const int row = grid->Get_New_Row() > 0 ? grid->Get_New_Row() : grid->Add_Empty_Row();
      for (const auto& [col, field] : fill.columns) grid->Set_astext(col, row, Trim_Text(query.AsText(field)));
      grid->Set_atext(name_col, row, query.AsText("ANAME"));
      grid->Set_ltext(name_col, row, query.AsText("LNAME"));
      // The invoices are records that already exist; INV_DOC_ID_Valid marks the rows it fills in
      // the same way.
      if (std::string_view(fill.grid) == "INV_GRID")
        if (O_Row_Info* info = grid->Get_Row_Info(row)) info->SetExist(kLogicTrue);
      // Filling is not an edit by the user, so the changed mark is taken off the row here and off
      // the whole grid after the loop.
      grid->Set_Row_Changed(row, kLogicFalse);
    }
    grid->Set_Grid_Data_Not_Changed();
  }
  return last;
}

// Only a grid that came up empty asks for its documents to be linked. If either call answers 0,
// all the grids are read again so that newly linked rows appear; an error from a link call just
// means that it asks for no second read.
int TT_DS_Abs_Shipment::Load_Deductions() {
  const std::string session = Getsession_id(), shipment = ctrl_text("DS_SHIPMENT");
  bool again = false;
  if (O_Grid* g = Grid("DISTR_BONUS_DEDUCT_GRID"); g != nullptr && g->Row_Count() == 0)
    again |= Link_Shipment_Distr_Payments(session, shipment) == 0;
  if (O_Grid* g = Grid("DISTR_DEDUCT_GRID"); g != nullptr && g->Row_Count() == 0)
    again |= Link_Shipment_Bonus_Deductions(session, shipment) == 0;
  return again ? Load_Grids() : 0;
}

void TT_DS_Abs_Shipment::DS_ShipmentUser_Button_Click(O_PreControl* Sender) {
  // DS_ShipmentSearch_Query_Filter_Event reads this flag while the search runs. It is reset
  // straight afterwards, so a search started any other way is not narrowed.
  f_in_prepare_state = true;
  if (auto* c = dynamic_cast<O_CustomControl*>(Sender)) c->Fire_Search_Form(spControl);
  f_in_prepare_state = false;
}

void TT_DS_Abs_Shipment::DS_ShipmentSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr) return;
  // Each ## name in the condition stands for the value of the same name added to Flds, so the two
  // must be kept in step.
  std::string where = "((A.VOID < ##SHIP_VOID) OR (A.VOID IS NULL))";
  Flds.Add_Text_Fld("SHIP_VOID", "1");
  // The search from the button lists just the shipments with prepare status 20 and a shipment
  // status of at most 1.
  if (f_in_prepare_state) {
    where += " and ((A.PREPARE_STATUS = ##SHIP_PREPARE) And (A.SHIPMENT_STATUS <= ##SHIP_STATUS))";
    Flds.Add_Text_Fld("SHIP_PREPARE", "20");
    Flds.Add_Text_Fld("SHIP_STATUS", "1");
  }
  control->SetSQL_Where(where);
}

// Finds its controls by name on whatever form it is given, so any entry form with these names can
// use it; a result whose control is absent is dropped.
void Show_Distr_Month_BP(O_DEForm& form, O_CustomControl* id, T_Logic& OK) {
  const auto control = [&form](const char* name) { return dynamic_cast<O_Control*>(form.Get_Control(name)); };
  O_Flds row;
  OK = form.Execute_Error(form.Valid_Foreign_Id(id, kLogicTrue, &row));
  if (OK != kLogicTrue) return;
  O_Control* doc_date = control("DOC_DATE");
  const std::string date = doc_date != nullptr ? Trim_Text(doc_date->GetAsDate()) : std::string();
  // The month is cut from the first seven characters, so a shorter date cannot be used. For
  // 2024-05-17 the period runs from 2024-05-01 to 2024-05-31.
  if (date.size() < 7) return;
  const std::string first = date.substr(0, 7) + "-01";
  const std::string last = Month_Last_Date(date);
  O_Control* distr = control("DISTR_ID");
  // Whole points: the month's BP truncated.
  const int personal = Get_Distr_Net_BP(form.Getsession_id(), distr != nullptr ? Trim_Text(distr->GetAsText()) : "",
                                        first, last, {});
  if (O_Control* c = control("PERSONAL_BP")) c->SetAsText(Dec2Text(text_dec(std::to_string(personal))));
  T_Net_BP_BV net;
  // The ICODE comes from the record that the validation read into `row`. If the calculation fails,
  // TOTAL_DISTR_BP keeps what it showed before.
  if (Calc_Net_BP_BV(form.Getsession_id(), Trim_Text(row.Name_AsText("ICODE")), first, last, {}, net) == 0) {
    Decimal d;
    Num2Dec(net.BP, d);
    if (O_Control* c = control("TOTAL_DISTR_BP")) c->SetAsText(Dec2Text(d));
  }
}

void TT_DS_Abs_Shipment::DISTR_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  if (auto* id = dynamic_cast<O_CustomControl*>(Sender)) Show_Distr_Month_BP(*this, id, OK);
}

void TT_DS_Abs_Shipment::DS_SHIPMENT_PLACEValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* place = dynamic_cast<O_CustomControl*>(Sender);
  if (place != nullptr && !Trim_Text(dynamic_cast<O_Control*>(place)->GetAsText()).empty()) {
    // Receives the place's record. Its zone and state are copied to the screen and validated in
    // turn, so that controls depending on them follow.
    O_Flds row;
    OK = Execute_Error(Valid_Foreign_Id(place, kLogicTrue, &row));
    if (OK == kLogicTrue && row.count() > 0) {
      for (const char* name : {"DS_SHIPMENT_ZONE", "DS_STATE"}) {
        if (auto* c = dynamic_cast<O_Control*>(Get_Control(name))) {
          c->SetAsText(Trim_Text(row.Name_AsText(name)));
          c->DoValidate();
        }
      }
    }
  }
  // The place is an input of the shipping price, so the price is worked out again even when the
  // place was emptied or refused.
  Recalc_Shipment();
}
void TT_DS_Abs_Shipment::DS_SHIPMENT_PLACE_2Validate(O_PreControl* Sender, T_Logic& OK) {
  // In the combo layout this field is hidden, and its event must not touch the zone and the state.
  if (f_use_ds_comp_combo) return;
  DS_SHIPMENT_PLACEValidate(Sender, OK);
}
void TT_DS_Abs_Shipment::DS_SHIPMENT_COMPValidate(O_PreControl*, T_Logic&) { Recalc_Shipment(); }
void TT_DS_Abs_Shipment::DS_SHIPMENT_COMP_2Validate(O_PreControl* Sender, T_Logic& OK) {
  if (f_use_ds_comp_combo) return;
  // An empty company is accepted without a check, and OK keeps the value the caller gave it.
  if (auto* comp = dynamic_cast<O_CustomControl*>(Sender); comp != nullptr && !ctrl_text("DS_SHIPMENT_COMP_2").empty())
    OK = Execute_Error(Valid_Foreign_Id(comp, kLogicTrue, nullptr));
  Recalc_Shipment();
}
void TT_DS_Abs_Shipment::DS_SHIPMENT_COMP_2Search_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr) return;
  // Offers the companies of the current place. The place travels as a named value and not inside
  // the SQL text.
  control->SetSQL_Where("B.DS_SHIPMENT_PLACE = ##SHIP_PLACE");
  Flds.Add_Text_Fld("SHIP_PLACE", Get_Ship_Place());
}
void TT_DS_Abs_Shipment::DS_SHIPMENT_TYPEValidate(O_PreControl*, T_Logic&) { Recalc_Shipment(); }
void TT_DS_Abs_Shipment::DS_SHIPMENT_PLACEload_order_Event(std::string& order) {
  // Sorts the places by the name in the language the user sees.
  order = GetLanguage() == LATIN ? "LNAME" : "ANAME";
}
void TT_DS_Abs_Shipment::AREA_SHIPMENT_PLACEValidate(O_PreControl* Sender, T_Logic&) {
  auto* combo = dynamic_cast<O_DB_ComboBox*>(Sender);
  auto* notes = dynamic_cast<O_Control*>(Get_Control("AREA_NOTES"));
  if (combo == nullptr || notes == nullptr) return;
  notes->SetAsText(combo->items_atext(combo->GetSelected_Item()));
}
void TT_DS_Abs_Shipment::LOC_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(param("DEF_SL_LOC"));
}
void TT_DS_Abs_Shipment::LOC_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  if (auto* c = dynamic_cast<O_CustomControl*>(Sender)) OK = Execute_Error(Valid_Foreign_Id(c, kLogicTrue, nullptr));
}
void TT_DS_Abs_Shipment::DOC_DATEInitData(O_PreControl* Sender) {
  // A new document takes the date of the open shift, which need not be today's.
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(F_Shift_Date);
}

void TT_DS_Abs_Shipment::OLD_DS_SHIPMENTValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* c = dynamic_cast<O_Control*>(Sender);
  if (c == nullptr) return;
  const std::string ref = Trim_Text(c->GetAsText());
  if (ref.empty()) return;
  std::string found;
  const int rc = Check_Ship_Ref_No(Getsession_id(), ref, ctrl_text("DS_SHIPMENT"), found);
  // The reference already belongs to another shipment. Its number is put into DS_SHIPMENT and
  // validated, so the screen moves to that shipment instead of refusing the entry.
  if (rc == 0 && !found.empty() && found != ctrl_text("DS_SHIPMENT")) {
    if (auto* id = dynamic_cast<O_Control*>(Get_Control("DS_SHIPMENT"))) {
      id->SetAsText(found);
      OK = id->DoValidate();
      return;
    }
  }
  OK = Execute_Error(rc);
}

void TT_DS_Abs_Shipment::Fill_Ret_BtnClick() { Fill_Returns(); }

// ---------------------------------------------------------------------------
// Status rules

void TT_DS_Abs_Shipment::Set_Prepared_Status() {
  // The status moves through the prepare step in the save transaction
  // (O_DEFrmProp1Before_Save); here the screen shows what it will be.
  if (ctrl_text("PREPARE_STATUS") == "30" && Text2Int(ctrl_text("SHIPMENT_STATUS")) < 1)
    if (auto* c = dynamic_cast<O_Control*>(Get_Control("SHIPMENT_STATUS"))) c->SetAsText("1");
}

// Shows "5" for a shipment in status 4 that is not fully paid: amount 500 with 300 paid gives "5",
// with 500 paid it stays "4". SHIPMENT_STATUS itself is not changed.
void TT_DS_Abs_Shipment::Set_Actual_Status() {
  auto* actual = dynamic_cast<O_Control*>(Get_Control("ACTUAL_STATUS"));
  if (actual == nullptr) return;
  const std::string status = ctrl_text("SHIPMENT_STATUS");
  actual->SetAsText(status == "4" && ctrl_dec("SHIPMENT_AMOUNT") > ctrl_dec("PAID_AMOUNT") ? "5" : status);
}

// ---------------------------------------------------------------------------
// Totals and weights

Decimal TT_DS_Abs_Shipment::Column_Sum(const char* grid_name, const char* column) {
  // An absent grid gives zero, and so does one without rows.
  Decimal sum;
  O_Grid* grid = Grid(grid_name);
  if (grid == nullptr) return sum;
  for (int row = 1; row <= grid->Row_Count(); ++row) sum = add(sum, text_dec(grid->Get_astext(column, row)));
  return sum;
}

void TT_DS_Abs_Shipment::Remove_Duplicate_Invoices() {
  O_Grid* grid = Grid("INV_GRID");
  if (grid == nullptr) return;
  // Bottom up, remembering the numbers met: of a repeated invoice the
  // lowest row stays. Removing a row leaves the rows above it in place.
  std::set<std::string> met;
  // With the rows A, B, A the pass starts at row 3, keeps that A and later removes row 1, leaving
  // B, A.
  for (int row = grid->Row_Count(); row >= 1; --row) {
    const std::string inv = Trim_Text(grid->Get_astext("INV_DOC_ID", row));
    if (inv.empty() || met.insert(inv).second) continue;
    // An ordinary delete is refused by the rule set in Make_Pages. The log entry below records
    // which number was taken out.
    grid->Force_Delete_Row(row);
    Write_Err_Log(Getsession_id(), "Shipment " + ctrl_text("DS_SHIPMENT") + " - remove from grid duplicated inv " + inv);
  }
  // The grid never deletes the invoice from the table.
  grid->Init_deleted_Data();
}

// Unlike Column_Sum, this skips rows without a return number and weights that are not above zero,
// so a negative weight cannot raise the shipment's total.
Decimal TT_DS_Abs_Shipment::Get_Ret_Actual_Weight() {
  Decimal sum;
  O_Grid* grid = Grid("RET_INV_GRID");
  if (grid == nullptr) return sum;
  for (int row = 1; row <= grid->Row_Count(); ++row) {
    if (Trim_Text(grid->Get_astext("RET_INV_ID", row)).empty()) continue;
    const Decimal w = text_dec(grid->Get_astext("RET_INV_ACTUAL_WEIGHT", row));
    if (w > Decimal()) sum = add(sum, w);
  }
  return sum;
}

// Keeps a return's actual weight only while the invoice it refers to is in INV_GRID, and otherwise
// writes zero into the cell. Calc_Totals subtracts this weight from that of the invoices; a return
// of 2.5 whose invoice is not here would take off a weight that was never added.
Decimal TT_DS_Abs_Shipment::Check_Ret_Actual_Weight(int Row_No) {
  O_Grid* ret = Grid("RET_INV_GRID");
  O_Grid* inv = Grid("INV_GRID");
  if (ret == nullptr || inv == nullptr) return Decimal();
  Decimal kept;
  const Decimal w = text_dec(ret->Get_astext("RET_INV_ACTUAL_WEIGHT", Row_No));
  const std::string org = Trim_Text(ret->Get_astext("RET_ORG_INV_ID", Row_No));
  if (!Trim_Text(ret->Get_astext("RET_INV_ID", Row_No)).empty() && w > Decimal() && !org.empty())
    for (int row = 1; row <= inv->Row_Count(); ++row)
      if (Trim_Text(inv->Get_astext("INV_DOC_ID", row)) == org) {
        kept = w;
        break;
      }
  ret->Set_astext("RET_INV_ACTUAL_WEIGHT", Row_No, Dec2Text(kept));
  return kept;
}

// Rows without a positive weight are passed over, so their cells are not rewritten.
void TT_DS_Abs_Shipment::Check_Ret_Actual_Weights() {
  O_Grid* ret = Grid("RET_INV_GRID");
  if (ret == nullptr) return;
  for (int row = 1; row <= ret->Row_Count(); ++row)
    if (!Trim_Text(ret->Get_astext("RET_INV_ID", row)).empty() &&
        text_dec(ret->Get_astext("RET_INV_ACTUAL_WEIGHT", row)) > Decimal())
      Check_Ret_Actual_Weight(row);
}

int TT_DS_Abs_Shipment::Load_Inv_Weights() {
  // The weights came with the grids' one read each; the returns' actual
  // weight then counts only for invoices of this shipment.
  Check_Ret_Actual_Weights();
  return 0;
}

// An empty `vou_id` refreshes every voucher row, a given one just its own. A voucher for which no
// weight comes back keeps the weight it was loaded with.
int TT_DS_Abs_Shipment::Load_Stock_Weights(const std::string& vou_id) {
  O_Data_Table table;
  const int rc = Load_Shipment_Issue_Weights(Getsession_id(), ctrl_text("DS_SHIPMENT"), table);
  if (rc != 0) return rc;
  O_Grid* grid = Grid("ST_DOC_GRID");
  if (grid == nullptr) return 0;
  std::map<std::string, std::string> weights;
  // The table counts its rows from 0, the grid from 1.
  for (int row = 0; row < table.Rows_Count(); ++row)
    weights[Trim_Text(table.Get_Cell_AsText("VOU_ID", row))] = table.Get_Cell_AsText("TOTAL_WEIGHT", row);
  for (int row = 1; row <= grid->Row_Count(); ++row) {
    const std::string vou = Trim_Text(grid->Get_astext("ST_DOC_ID", row));
    if (vou.empty() || (!vou_id.empty() && vou != vou_id)) continue;
    if (const auto found = weights.find(vou); found != weights.end())
      grid->Set_astext("STOCK_WEIGHT", row, Dec2Text(text_dec(found->second)));
  }
  return 0;
}

// Every figure is summed afresh from the grids, so calling this repeatedly does no harm to the
// totals. Invoices weighing 100, returns of 10 and stock vouchers of 5 give an ACTUAL_WEIGHT of
// 95.
void TT_DS_Abs_Shipment::Calc_Totals() {
  set_ctrl_dec("ACTUAL_WEIGHT", add(sub(Column_Sum("INV_GRID", "INV_ACTUAL_WEIGHT"), Get_Ret_Actual_Weight()),
                                    Column_Sum("ST_DOC_GRID", "STOCK_WEIGHT")));
  set_ctrl_dec("SHIP_TOTAL_WEIGHT", sub(Column_Sum("INV_GRID", "INV_WEIGHT"), Column_Sum("RET_INV_GRID", "RET_INV_WEIGHT")));
  set_ctrl_dec("INVOICES_TOTAL", Column_Sum("INV_GRID", "TOTAL_INVOICE"));
  set_ctrl_dec("RETURN_TOTAL", Column_Sum("RET_INV_GRID", "RET_INV_NET_VAL"));
  set_ctrl_dec("DEDUCT_TOTAL", add(Column_Sum("DISTR_BONUS_DEDUCT_GRID", "DEDUCT_DESERV_COMM"),
                                   Column_Sum("DISTR_DEDUCT_GRID", "DEDUCT_CALC_COMM")));
  // Reads back the three totals written just above, so it must stay last. Invoices of 1000,
  // returns of 150 and deductions of 50 leave 800. If one of those controls is absent, its part
  // counts as zero.
  set_ctrl_dec("SHIPMENT_AMOUNT",
               sub(sub(ctrl_dec("INVOICES_TOTAL"), ctrl_dec("RETURN_TOTAL")), ctrl_dec("DEDUCT_TOTAL")));
}

// The totals go first because the price is looked up with the SHIP_TOTAL_WEIGHT they set.
void TT_DS_Abs_Shipment::Recalc_Shipment() {
  Calc_Totals();
  Calc_Weight_Price();
}

void TT_DS_Abs_Shipment::Calc_Weight_Price() {
  Remove_Duplicate_Invoices();
  // All three start at zero and are written at the end in any case. A shipment marked as free of
  // charge, or one without weight or fixed amount, thus loses the price shown before.
  Decimal price, disc, ratio;
  if (ctrl_text("NO_SHIPPING_CHARGE") != "1") {
    // A fixed amount above zero wins over the price by weight, whatever the shipment weighs.
    const Decimal fixed = ctrl_dec("SHIPPING_AMOUNT");
    const Decimal weight = ctrl_dec("SHIP_TOTAL_WEIGHT");
    if (fixed > Decimal())
      price = fixed;
    else if (weight > Decimal())
      price = Get_Shipping_Price(Getsession_id(), ctrl_text("LOC_ID"), Get_Ship_Place(),
                                 Ship_Comp_Ctrl() ? Trim_Text(Ship_Comp_Ctrl()->GetAsText()) : std::string(), weight,
                                 ctrl_text("IS_SUPPLEMENT") == "1" ? kLogicTrue : kLogicFalse);
    if (price > Decimal() && f_ship_fees_disc_table && f_ship_fees_disc_table->Rows_Count() > 0) {
      // The discount ratio depends on the points of the invoices together, not on the price, and
      // it applies to a fixed amount as well.
      Num2Dec(Ship_Fees_Disc_Ratio(Dec2Num(Column_Sum("INV_GRID", "INV_TOTAL_BP")), *f_ship_fees_disc_table), ratio);
      if (ratio > Decimal()) {
        Decimal hundred;
        Text2Dec("100", hundred);
        // The ratio is a percentage and the discount is kept to two decimals: a price of 40 at a
        // ratio of 10 gives 4.00 off and leaves 36.00.
        Dec_Mul_Div(price, ratio, hundred, 2, disc);
        price = sub(price, disc);
      }
    }
  }
  set_ctrl_dec("SHIP_DISC_AMOUNT", disc);
  set_ctrl_dec("SHIP_DISC_RATIO", ratio);
  set_ctrl_dec("WEIGHT_PRICE", price);
}

Decimal TT_DS_Abs_Shipment::Packing_Weight() {
  Decimal out;
  // Three packings at 0.5 weigh 1.5. The product is kept to six decimals, finer than the three the
  // weight columns show.
  Dec_Mul(ctrl_dec("NO_OF_PACKING"), f_packing_unit_weight, 6, out);
  return out;
}

void TT_DS_Abs_Shipment::Calc_Weight_Diff() {
  // Below status 2 the difference stays zero. From there on, a GUID_WEIGHT of 12 against an actual
  // weight of 10 and 1.5 of packing leaves 0.5.
  Decimal diff;
  if (Text2Int(ctrl_text("SHIPMENT_STATUS")) >= 2)
    diff = sub(sub(ctrl_dec("GUID_WEIGHT"), ctrl_dec("ACTUAL_WEIGHT")), Packing_Weight());
  set_ctrl_dec("WEIGHT_DIFF", diff);
}

int TT_DS_Abs_Shipment::Recalc_And_Store_Totals() {
  Calc_Totals();
  // The amount alone decides. If just the weights have changed, nothing is written here and they
  // wait for a save.
  if (ctrl_dec("SHIPMENT_AMOUNT") == ctrl_dec("ORG_SHIPMENT_AMOUNT")) return 0;
  return Store_Shipment_Totals();
}

// The update sets the status to itself, so no data changes. It takes the row for the running
// transaction and proves in the same statement that the status is still the one loaded. It must
// therefore run inside the transaction and before the writes it protects.
int TT_DS_Abs_Shipment::Guard_Shipment_Row() {
  O_Query query;
  const int rc = Exec_Bound_Lines(query, Getsession_id(),
                                  {"Update &DS_SHIPMENT_TBL Set SHIPMENT_STATUS = SHIPMENT_STATUS",
                                   "Where DS_SHIPMENT = :SHIPMENT And SHIPMENT_STATUS = :SEEN"},
                                  {{"SHIPMENT", ctrl_text("DS_SHIPMENT")}, {"SEEN", f_loaded_status}});
  if (rc != 0) return rc;
  // Any count but one means that the shipment is gone or that its status has moved since it was
  // shown.
  return query.Rows_Affected() == 1 ? 0 : kErr_Rec_Changed;
}

int TT_DS_Abs_Shipment::Store_Shipment_Totals() {
  const std::string session = Getsession_id();
  int rc = Start_Session_Trans(session);
  if (rc == 0) rc = Guard_Shipment_Row();
  if (rc == 0) {
    O_Flds set;
    for (const char* name :
         {"ACTUAL_WEIGHT", "SHIP_TOTAL_WEIGHT", "INVOICES_TOTAL", "RETURN_TOTAL", "DEDUCT_TOTAL", "SHIPMENT_AMOUNT"})
      set.Add_Num_Fld(name, Dec2Num(ctrl_dec(name)));
    rc = Update_Shipment_Rec(session, ctrl_text("DS_SHIPMENT"), set);
  }
  // The error is left in the session before the transaction is ended, because End_Session_Trans is
  // called on success and failure alike and gets no other sign of which it was.
  if (rc != 0) Set_Session_Error_No(session, rc);
  const int e = End_Session_Trans(session);
  // The first error is kept; the result of ending the transaction counts only when everything
  // before it went well.
  if (rc == 0) rc = e;
  // The amount last stored is what Recalc_And_Store_Totals compares with. Moving it after a failed
  // write would make the next call think that nothing is left to store.
  if (rc == 0) set_ctrl_dec("ORG_SHIPMENT_AMOUNT", ctrl_dec("SHIPMENT_AMOUNT"));
  return rc;
}

// Brings the invoice for the shipping charge in line with WEIGHT_PRICE: removed when the shipment
// is free of charge, otherwise saved if the price differs. The price must have been calculated
// before.
int TT_DS_Abs_Shipment::Make_Ship_Charge_Invoice() {
  // Without a distributor on the shipment there is nobody to invoice, and that is not an error.
  if (ctrl_text("DISTR_ID").empty()) return 0;
  Remove_Duplicate_Invoices();
  O_Grid* grid = Grid("INV_GRID");
  const std::string inv_id = ctrl_text("SHIP_AMOUNT_INV_ID");
  int rc = 0;
  if (ctrl_text("NO_SHIPPING_CHARGE") == "1") {
    if (!inv_id.empty() && grid != nullptr) {
      // Runs upwards so that removing a row does not shift the ones still to be looked at.
      for (int row = grid->Row_Count(); row >= 1; --row)
        if (Trim_Text(grid->Get_astext("INV_DOC_ID", row)) == inv_id) grid->Force_Delete_Row(row);
      // The charge is dropped whatever the delete answers: the screen's
      // save deletes it again with the shipment's own transaction.
      Delete_Shipment_Expense_Inv(*this, inv_id);
    }
    // Forgets the removed rows, so that the grid does not delete their invoices itself.
    if (grid != nullptr) grid->Init_deleted_Data();
  } else {
    const Decimal price = ctrl_dec("WEIGHT_PRICE");
    // An invoice whose amount already equals the price is left alone: 36 against 36 does nothing,
    // 40 against 36 saves it again. A price of zero does not touch it either.
    if (price != Decimal() && price != ctrl_dec("WEIGHT_INV_AMOUNT")) {
      // Goes in as the existing number, or empty for a new invoice, and comes back as the number
      // that was saved.
      std::string id = inv_id;
      rc = Save_Shipment_Expense_Inv(*this, ctrl_text("DISTR_ID"), "", "", ctrl_text("LOC_ID"), ctrl_text("DS_SHIPMENT"),
                                     ctrl_text("DOC_DATE"), price, id);
      if (rc == 0 && !id.empty()) {
        if (auto* c = dynamic_cast<O_Control*>(Get_Control("SHIP_AMOUNT_INV_ID"))) c->SetAsText(id);
        Show_Expense_Inv_Row(id);
      }
    }
  }
  // The charge is itself a row of INV_GRID, so adding or removing it changes INVOICES_TOTAL and
  // SHIPMENT_AMOUNT.
  Calc_Totals();
  return rc;
}

int TT_DS_Abs_Shipment::Count_Invoices() {
  Remove_Duplicate_Invoices();
  O_Grid* grid = Grid("INV_GRID");
  if (grid == nullptr) return 0;
  // The shipping charge and its return are not goods invoices and are left out: four rows of which
  // one is the charge count as 3.
  const std::string inv = ctrl_text("SHIP_AMOUNT_INV_ID"), ret = ctrl_text("SHIP_AMOUNT_RET_INV_ID");
  int n = 0;
  for (int row = 1; row <= grid->Row_Count(); ++row) {
    const std::string id = Trim_Text(grid->Get_astext("INV_DOC_ID", row));
    if (!id.empty() && id != inv && id != ret) ++n;
  }
  return n;
}

// ---------------------------------------------------------------------------
// Returns

int TT_DS_Abs_Shipment::Read_Doc_Row(O_Grid* grid, int row, const std::string& kind, const std::string& id) {
  // The row's columns from the document's record: one bound read.
  TStringList sql;
  // These maps repeat the ones in Load_Grids, so that a row typed in shows the same data as a
  // loaded one; a column added there belongs here too.
  std::vector<std::pair<const char*, const char*>> columns;
  const char* name_col = "";
  Bound_Values bind = {{"DOC_ID", id}};
  if (kind == "CR") {
    sql = {"Select A.DOC_ID, A.INV_WEIGHT, A.DISTR_ID, A.INV_NET_AFTER_TAX, A.TOTAL_BP, A.INST_AMOUNT, A.DOC_DATE,",
           "       A.SO_ID, D.ANAME, D.LNAME",
           "From &AR_INV_TBL A Left Join &DS_DISTR_TBL D On D.DISTR_ID = A.DISTR_ID",
           "Where A.FLAG_TYPE = 'CR' And A.DOC_ID = :DOC_ID And (A.VOID < '1' Or A.VOID Is Null)"};
    columns = {{"INV_DOC_ID", "DOC_ID"},          {"INV_WEIGHT", "INV_WEIGHT"},
               {"INV_DISTR_ID", "DISTR_ID"},      {"TOTAL_INVOICE", "INV_NET_AFTER_TAX"},
               {"INV_TOTAL_BP", "TOTAL_BP"},      {"INV_ACTUAL_WEIGHT", "INST_AMOUNT"},
               {"INV_DOC_DATE", "DOC_DATE"},      {"INV_SO_ID", "SO_ID"}};
    name_col = "INV_DISTR_NAME";
  } else if (kind == "RD") {
    sql = {"Select A.DOC_ID, A.INV_NET_AFTER_TAX, A.DISTR_ID, A.INV_WEIGHT, A.INST_AMOUNT, A.ORG_INV_ID, A.DOC_DATE,",
           "       D.ANAME, D.LNAME",
           "From &AR_INV_TBL A Left Join &DS_DISTR_TBL D On D.DISTR_ID = A.DISTR_ID",
           "Where A.FLAG_TYPE = 'RD' And A.DOC_ID = :DOC_ID And (A.VOID < '1' Or A.VOID Is Null)"};
    columns = {{"RET_INV_ID", "DOC_ID"},         {"RET_INV_NET_VAL", "INV_NET_AFTER_TAX"},
               {"RET_DISTR_ID", "DISTR_ID"},     {"RET_INV_WEIGHT", "INV_WEIGHT"},
               {"RET_INV_ACTUAL_WEIGHT", "INST_AMOUNT"}, {"RET_ORG_INV_ID", "ORG_INV_ID"},
               {"RET_INV_DOC_DATE", "DOC_DATE"}};
    name_col = "RET_DISTR_NAME";
  } else {
    // Every kind other than "CR" and "RD" is read as a stock issue voucher; the caller in this
    // class passes "ST".
    sql = {"Select A.VOU_ID, A.LABOR, A.ORG_VOU, A.CUS_VEN_ID, D.ANAME, D.LNAME",
           "From &ST_TRANS_HEADERS_TBL A Left Join &DS_DISTR_TBL D On D.DISTR_ID = A.CUS_VEN_ID",
           "Where A.TRANS_TYPE = :TRANS_TYPE And A.VOU_ID = :DOC_ID"};
    // Bound in this branch alone, because the other two queries do not name it.
    bind.emplace_back("TRANS_TYPE", kIssue_Type);
    columns = {{"ST_DOC_ID", "VOU_ID"}, {"STOCK_WEIGHT", "LABOR"}, {"ORG_VOU", "ORG_VOU"}, {"ST_DISTR_ID", "CUS_VEN_ID"}};
    name_col = "ST_DISTR_NAME";
  }
  O_Query query;
  if (const int rc = Open_Bound_Lines(query, Getsession_id(), sql, bind); rc != 0) return rc;
  // A voided invoice or return ends here as well, since its query leaves it out. The row's cells
  // are still untouched at this point.
  if (query.Eof()) return kErr_Code_Not_In_Master;
  for (const auto& [col, field] : columns) grid->Set_astext(col, row, Trim_Text(query.AsText(field)));
  grid->Set_atext(name_col, row, query.AsText("ANAME"));
  grid->Set_ltext(name_col, row, query.AsText("LNAME"));
  return 0;
}

// `Col` is not used, which lets Show_Expense_Inv_Row call this with a null column.
void TT_DS_Abs_Shipment::INV_DOC_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  O_Grid* grid = Grid("INV_GRID");
  const std::string id = grid != nullptr ? Trim_Text(grid->Get_astext("INV_DOC_ID", Row_No)) : std::string();
  // An emptied cell is no error: OK keeps its value and nothing is recalculated.
  if (id.empty()) return;
  OK = Execute_Error(Read_Doc_Row(grid, Row_No, "CR", id));
  if (OK != kLogicTrue) return;
  if (O_Row_Info* info = grid->Get_Row_Info(Row_No)) info->SetExist(kLogicTrue);
  Recalc_Shipment();
}

void TT_DS_Abs_Shipment::RET_INV_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  O_Grid* grid = Grid("RET_INV_GRID");
  const std::string id = grid != nullptr ? Trim_Text(grid->Get_astext("RET_INV_ID", Row_No)) : std::string();
  if (id.empty()) return;
  OK = Execute_Error(Read_Doc_Row(grid, Row_No, "RD", id));
  if (OK != kLogicTrue) return;
  // The weight is checked against the invoices before the recalculation, which would otherwise
  // subtract it unchecked.
  if (text_dec(grid->Get_astext("RET_INV_ACTUAL_WEIGHT", Row_No)) > Decimal()) Check_Ret_Actual_Weight(Row_No);
  // Linked to this shipment by the save (refused when another holds it).
  if (std::find(f_added_returns.begin(), f_added_returns.end(), id) == f_added_returns.end())
    f_added_returns.push_back(id);
  Recalc_Shipment();
}

void TT_DS_Abs_Shipment::ST_DOC_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  O_Grid* grid = Grid("ST_DOC_GRID");
  const std::string id = grid != nullptr ? Trim_Text(grid->Get_astext("ST_DOC_ID", Row_No)) : std::string();
  if (id.empty()) return;
  OK = Execute_Error(Read_Doc_Row(grid, Row_No, "ST", id));
  if (OK != kLogicTrue) return;
  // Replaces the weight read from the voucher header with the one worked out for this voucher,
  // leaving the other rows as they are.
  Load_Stock_Weights(id);
  // The totals are enough here: the shipping price goes by SHIP_TOTAL_WEIGHT, in which stock
  // vouchers have no part.
  Calc_Totals();
}

void TT_DS_Abs_Shipment::Show_Expense_Inv_Row(const std::string& inv_id) {
  O_Grid* grid = Grid("INV_GRID");
  if (grid == nullptr) return;
  bool added = false;
  // If the invoice is already shown, its own row is read again, so a changed charge replaces the
  // old amount instead of adding a second row.
  const int row = Doc_Row(*grid, "INV_DOC_ID", inv_id, added);
  // Validating the cell loads the invoice's columns (its amount and BP).
  T_Logic ok = kLogicTrue;
  INV_DOC_ID_Valid(nullptr, row, ok);
}

int TT_DS_Abs_Shipment::Add_Return(const std::string& ret_id) {
  O_Grid* grid = Grid("RET_INV_GRID");
  if (grid == nullptr || ret_id.empty()) return 0;
  bool added = false;
  const int row = Doc_Row(*grid, "RET_INV_ID", ret_id, added);
  // A return already in the grid is left as it is and counts as success, so the two fills may find
  // the same document.
  if (!added) return 0;
  T_Logic ok = kLogicTrue;
  RET_INV_ID_Valid(nullptr, row, ok);
  return ok == kLogicTrue ? 0 : kErr_Code_Not_In_Master;
}

// First come the returns made against the shipment's own invoices, then other free returns of the
// same distributors. The last call refreshes the figures even when neither found anything.
void TT_DS_Abs_Shipment::Fill_Returns() {
  Fill_Returns_Of_Invoices();
  Fill_Returns_Of_Distributors();
  Recalc_Shipment();
}

void TT_DS_Abs_Shipment::Fill_Returns_Of_Invoices() {
  O_Grid* inv = Grid("INV_GRID");
  if (inv == nullptr) return;
  TStringList invoices;
  for (int row = 1; row <= inv->Row_Count(); ++row)
    if (const std::string id = Trim_Text(inv->Get_astext("INV_DOC_ID", row)); !id.empty()) invoices.push_back(id);
  if (invoices.empty()) return;
  // In_List_Condition receives `bind` to add the values of its list, so the query can be opened
  // only after that call.
  Bound_Values bind = {{"SHIPMENT", ctrl_text("DS_SHIPMENT")}};
  const std::string in = In_List_Condition("A.ORG_INV_ID", "INV", invoices, bind);
  // Returns no other shipment holds; this shipment's own are shown already.
  O_Query query;
  if (Open_Bound_Lines(query, Getsession_id(),
                       {"Select A.DOC_ID From &AR_INV_TBL A", "Where A.FLAG_TYPE = 'RD' And " + in,
                        "And (A.VOID < '1' Or A.VOID Is Null)",
                        "And (A.DS_SHIPMENT Is Null Or A.DS_SHIPMENT = '' Or A.DS_SHIPMENT = :SHIPMENT)",
                        "Order By A.DOC_ID"},
                       bind) != 0)
    return;
  // The numbers are collected before any is added, because Add_Return runs queries of its own for
  // each of them.
  TStringList found;
  for (; !query.Eof(); query.Next()) found.push_back(Trim_Text(query.AsText("DOC_ID")));
  for (const std::string& id : found) Add_Return(id);
}

void TT_DS_Abs_Shipment::Fill_Returns_Of_Distributors() {
  O_Grid* inv = Grid("INV_GRID");
  if (inv == nullptr) return;
  TStringList distrs;
  for (int row = 1; row <= inv->Row_Count(); ++row) {
    const std::string id = Trim_Text(inv->Get_astext("INV_DISTR_ID", row));
    // A distributor with several invoices is listed once, which keeps the condition short.
    if (!id.empty() && std::find(distrs.begin(), distrs.end(), id) == distrs.end()) distrs.push_back(id);
  }
  if (distrs.empty()) return;
  // Reaches back one month from the document date: for 2024-05-17, returns dated after 2024-04-17
  // qualify, and that day itself does not.
  Bound_Values bind = {{"SINCE", Add_Months_To_Date(Doc_Date(), -1)}};
  const std::string in = In_List_Condition("A.DISTR_ID", "DISTR", distrs, bind);
  // Only returns no shipment holds: each return counts in one shipment.
  O_Query query;
  // The inner query leaves out null numbers because a single null in a Not In list keeps the
  // condition from ever being true, and no return would be found.
  if (Open_Bound_Lines(query, Getsession_id(),
                       {"Select A.DOC_ID From &AR_INV_TBL A", "Where A.FLAG_TYPE = 'RD' And " + in,
                        "And (A.VOID < '1' Or A.VOID Is Null)", "And (A.DS_SHIPMENT Is Null Or A.DS_SHIPMENT = '')",
                        "And A.DOC_ID Not In (Select R.RET_INV_ID From &DS_SHIPMENT_RET_INV_TBL R Where R.RET_INV_ID Is Not Null)",
                        "And A.DOC_DATE > :SINCE", "Order By A.DOC_ID"},
                       bind) != 0)
    return;
  TStringList found;
  for (; !query.Eof(); query.Next()) found.push_back(Trim_Text(query.AsText("DOC_ID")));
  for (const std::string& id : found) Add_Return(id);
}

// ---------------------------------------------------------------------------
// Save

void TT_DS_Abs_Shipment::O_DEFrmProp1Before_Save(T_Logic& OK) {
  const std::string session = Getsession_id();
  // Every refusal goes through here: the session keeps the error, OK stops the save and the user
  // sees the message.
  const auto refuse = [&](int error) {
    Set_Session_Error_No(session, error);
    OK = kLogicFalse;
    Execute_Error(error);
  };
  if (RecExist() != kLogicTrue) return refuse(kErr_Code_Not_In_Master);
  // One document in any of the three grids is enough. Deductions alone do not make a shipment that
  // can be saved.
  bool any = false;
  for (const auto& [grid, column] : {std::pair{"INV_GRID", "INV_DOC_ID"}, std::pair{"RET_INV_GRID", "RET_INV_ID"},
                                     std::pair{"ST_DOC_GRID", "ST_DOC_ID"}})
    if (O_Grid* g = Grid(grid))
      for (int row = 1; row <= g->Row_Count() && !any; ++row) any = !Trim_Text(g->Get_astext(column, row)).empty();
  if (!any) return refuse(kErr_Data_Empty);
  if (ctrl_text("DS_SHIPMENT").empty()) return refuse(kDS_No_Shipment_No);
  // Invoices whose rows were taken out of the grid must not be deleted by the save.
  if (O_Grid* g = Grid("INV_GRID")) g->Init_deleted_Data();
  // The row is taken first: a status moved by another station refuses.
  if (const int rc = Guard_Shipment_Row(); rc != 0) return refuse(rc);
  // Goes by the status loaded from the table and not by the control, which the user's screen may
  // already show differently. The screen's status is raised after the move has succeeded, so a
  // refused move leaves it as it was.
  if (ctrl_text("PREPARE_STATUS") == "30" && Text2Int(f_loaded_status) < 1) {
    Ship_Move_Request request;
    request.step = Ship_Step::prepare;
    if (const int rc = move_shipments(session, request, {{ctrl_text("DS_SHIPMENT"), f_loaded_status, "", ""}});
        rc != 0)
      return refuse(rc);
  }
  Set_Prepared_Status();
  // The charge invoice takes its amount from WEIGHT_PRICE on the screen, so that has to be brought
  // up to date first.
  Recalc_Shipment();
  if (const int rc = Make_Ship_Charge_Invoice(); rc != 0) return refuse(rc);
}

void TT_DS_Abs_Shipment::O_DEFrmProp1After_Save(T_Logic& OK) {
  const std::string session = Getsession_id();
  const std::string shipment = ctrl_text("DS_SHIPMENT");
  int rc = Check_ICode_Prefix(shipment);
  TStringList invoices;
  if (rc == 0)
    if (O_Grid* g = Grid("INV_GRID"))
      for (int row = 1; row <= g->Row_Count(); ++row)
        if (const std::string id = Trim_Text(g->Get_astext("INV_DOC_ID", row)); !id.empty()) invoices.push_back(id);
  if (rc == 0) rc = Link_Credit_Invoices_To_Shipment(session, invoices, shipment);
  // A condition over a list needs at least one number. The company and the place of the shipment
  // are copied to its invoices, so they follow a change made here.
  if (rc == 0 && !invoices.empty()) {
    Bound_Values bind = {{"COMP", Ship_Comp_Ctrl() ? Trim_Text(Ship_Comp_Ctrl()->GetAsText()) : std::string()},
                         {"PLACE", Get_Ship_Place()}};
    const std::string in = In_List_Condition("DOC_ID", "INV", invoices, bind);
    O_Query query;
    rc = Exec_Bound_Lines(query, session,
                          {"Update &AR_INV_TBL Set DS_SHIPMENT_COMP = :COMP, DS_SHIPMENT_PLACE = :PLACE",
                           "Where FLAG_TYPE = 'CR' And " + in},
                          bind);
  }
  // The returns the fill added now belong to this shipment alone.
  if (rc == 0 && !f_added_returns.empty()) {
    Bound_Values bind = {{"SHIPMENT", shipment}};
    const std::string in = In_List_Condition("DOC_ID", "RET", f_added_returns, bind);
    O_Query query;
    rc = Exec_Bound_Lines(query, session,
                          {"Update &AR_INV_TBL Set DS_SHIPMENT = :SHIPMENT", "Where FLAG_TYPE = 'RD' And " + in,
                           "And (DS_SHIPMENT Is Null Or DS_SHIPMENT = '' Or DS_SHIPMENT = :SHIPMENT)"},
                          bind);
    // The update skips a return that another shipment has taken meanwhile, and the count gives
    // that away: with three returns added and one taken, two rows are changed and the save is
    // refused. This relies on f_added_returns holding each number once.
    if (rc == 0 && query.Rows_Affected() != static_cast<long long>(f_added_returns.size())) rc = kErr_Rec_Changed;
  }
  if (rc != 0) {
    Execute_Error(rc);
    Set_Session_Error_No(session, rc);
    OK = kLogicFalse;
    return;
  }
  // Cleared after success only, so that a save tried again still links the same returns.
  f_added_returns.clear();
  // The saved status becomes the one Guard_Shipment_Row expects. After a save that moved "0" to
  // "1", the next save from this screen would otherwise be refused.
  f_loaded_status = ctrl_text("SHIPMENT_STATUS");
}

int TT_DS_Abs_Shipment::save_shipment_changes() {
  // Without a distributor or a record, or once the status counts as delivered, there is nothing to
  // do, and 0 is returned as for a success.
  if (ctrl_text("DISTR_ID").empty() || RecExist() != kLogicTrue || !Ship_Status_Not_Delivered(f_loaded_status))
    return 0;
  const std::string session = Getsession_id();
  int rc = Start_Session_Trans(session);
  if (rc == 0) rc = Guard_Shipment_Row();
  // The charge invoice and the header are written in the same transaction, after the guard has
  // taken the row, so the invoice number on the header cannot be stored without its invoice.
  if (rc == 0) {
    Recalc_Shipment();
    rc = Make_Ship_Charge_Invoice();
  }
  if (rc == 0) rc = Save_Header_Data();
  if (rc != 0) Set_Session_Error_No(session, rc);
  const int e = End_Session_Trans(session);
  if (rc == 0) rc = e;
  if (rc != 0)
    Show_Message(GetLanguage(), Utf8_To_Cp1256("خطأ في تغيير البيانات - يجب حفظ البوليصة للإحتفاظ بالتغييرات"),
                 "Error in saving changes- shipment must be saved to keep changes");
  return rc;
}

// ---------------------------------------------------------------------------
// Delete

std::string TT_DS_Abs_Shipment::First_Live_Document(int& rc) {
  O_Query query;
  rc = Open_Bound_Lines(query, Getsession_id(),
                        {"Select FLAG_TYPE, DOC_ID From &AR_INV_TBL",
                         "Where DS_SHIPMENT = :SHIPMENT And FLAG_TYPE In ('CR', 'RD')",
                         "And (VOID < '1' Or VOID Is Null) And DOC_ID <> :EXPENSE", "Order By FLAG_TYPE, DOC_ID"},
                        {{"SHIPMENT", ctrl_text("DS_SHIPMENT")}, {"EXPENSE", ctrl_text("SHIP_AMOUNT_INV_ID")}});
  // "" means that no document was found or that the read failed, so the caller has to look at `rc`
  // as well. A hit reads like "CR 1001".
  if (rc != 0 || query.Eof()) return "";
  return Trim_Text(query.AsText("FLAG_TYPE")) + " " + Trim_Text(query.AsText("DOC_ID"));
}

void TT_DS_Abs_Shipment::O_DEFrmProp1Before_Delete(T_Logic& OK) {
  const std::string session = Getsession_id();
  int rc = 0;
  const std::string live = First_Live_Document(rc);
  // A failed read skips this block and the steps below and ends in the common error handling at
  // the bottom.
  if (rc == 0 && !live.empty()) {
    // Its invoices and returns would stay counted against a missing
    // shipment: they are taken out or voided first.
    if (!in_hidden_state()) Show_Error_No_Extra(GetLanguage(), kErr_Cannot_Delete_Rec, " " + live, " " + live);
    Set_Session_Error_No(session, kErr_Cannot_Delete_Rec);
    OK = kLogicFalse;
    return;
  }
  // From here each step runs only if the one before succeeded, and the first error stops the
  // deletion.
  if (rc == 0) rc = Delete_Stock_Vouchers();
  if (rc == 0) rc = Delete_Invoice_Lines();
  if (rc == 0 && !ctrl_text("SHIP_AMOUNT_INV_ID").empty()) rc = Delete_Shipment_Expense_Inv(*this, ctrl_text("SHIP_AMOUNT_INV_ID"));
  if (rc == 0) {
    // The deductions and payments set off against it are free again.
    const Bound_Values bind = {{"SHIPMENT", ctrl_text("DS_SHIPMENT")}};
    // A table name cannot be bound as a value, so it is put into the text; both names come from
    // this fixed list.
    for (const char* table : {"DS_PAY_FOR_DISTR_TBL", "DS_DISTR_BONUS_DEDUCT_TBL"}) {
      O_Query query;
      rc = Exec_Bound_Lines(query, session,
                            {std::string("Update &") + table + " Set DS_SHIPMENT = ''", "Where DS_SHIPMENT = :SHIPMENT"},
                            bind);
      // Without the break, the second table's result would overwrite the error of the first.
      if (rc != 0) break;
    }
  }
  if (rc != 0) {
    Set_Session_Error_No(session, rc);
    OK = kLogicFalse;
    Execute_Error(rc);
  }
}

int TT_DS_Abs_Shipment::Delete_Stock_Vouchers() {
  // The grids hold live documents only, and the delete goes on only when
  // none but the expense invoice is left, which its own deletion takes
  // whole: what remains here is the issue voucher of any other row.
  const std::string expense = ctrl_text("SHIP_AMOUNT_INV_ID");
  // Invoices have issue vouchers and returns have receipts, so each grid is searched with its own
  // transaction type.
  for (const auto& [grid_name, column, type] :
       {std::tuple{"INV_GRID", "INV_DOC_ID", kIssue_Type}, std::tuple{"RET_INV_GRID", "RET_INV_ID", "SL_RC_SLI_I"}}) {
    O_Grid* grid = Grid(grid_name);
    for (int row = 1; grid != nullptr && row <= grid->Row_Count(); ++row) {
      const std::string doc = Trim_Text(grid->Get_astext(column, row));
      if (doc.empty() || doc == expense) continue;
      O_Query query;
      if (const int rc = Open_Bound_Lines(query, Getsession_id(),
                                          {"Select VOU_ID From &ST_TRANS_HEADERS_TBL",
                                           "Where TRANS_TYPE = :TRANS_TYPE And ORG_VOU = :ORG_VOU"},
                                          {{"TRANS_TYPE", type}, {"ORG_VOU", doc}});
          rc != 0)
        return rc;
      // A document without a voucher is normal and is passed over.
      if (query.Eof()) continue;
      if (const int rc = Delete_Stock_Voucher(type, Trim_Text(query.AsText("VOU_ID"))); rc != 0) return rc;
    }
  }
  return 0;
}

int TT_DS_Abs_Shipment::Delete_Stock_Voucher(const std::string& type, const std::string& vou_id) {
  auto voucher = std::make_unique<TC_ST_ABS_Stock_Sales_Vou>();
  std::string error;
  if (const int rc = voucher->create_session_class(GetOwner_Module_Id(), Getsession_id(), error); rc != 0) return rc;
  // Issues and receipts are numbered in different dictionaries, so the dictionary is set to suit
  // the type before the key is read.
  voucher->set_voucher_dict(type == kIssue_Type ? "ST_OUT_SAL_VOU_ID" : "ST_IN_SAL_VOU_ID");
  voucher->set_prop_astext("Transaction_Type", type);
  voucher->set_prop_astext("Voucher_Id", vou_id);
  // A voucher that cannot be read by its key counts as already gone and does not stop the
  // deletion.
  if (voucher->Disk2Class_By_Key() != kLogicTrue) return 0;
  return voucher->Del_From_Disk();
}

// Removes the item lines of the documents shown in both grids, apart from those of the expense
// invoice, which is deleted as a whole by its own step. A document without lines is no error, as
// the number of rows deleted is not looked at.
int TT_DS_Abs_Shipment::Delete_Invoice_Lines() {
  const std::string expense = ctrl_text("SHIP_AMOUNT_INV_ID");
  for (const auto& [grid_name, column, type] :
       {std::tuple{"INV_GRID", "INV_DOC_ID", "CR"}, std::tuple{"RET_INV_GRID", "RET_INV_ID", "RD"}}) {
    O_Grid* grid = Grid(grid_name);
    for (int row = 1; grid != nullptr && row <= grid->Row_Count(); ++row) {
      const std::string doc = Trim_Text(grid->Get_astext(column, row));
      if (doc.empty() || doc == expense) continue;
      O_Query query;
      // The type belongs in the condition beside the number, because lines of invoices and of
      // returns share this table.
      if (const int rc = Exec_Bound_Lines(query, Getsession_id(),
                                          {"Delete From &SA_INVOICES_ITEMS_TBL", "Where DOC_TYPE = :DOC_TYPE",
                                           "And DOC_ID = :DOC_ID"},
                                          {{"DOC_TYPE", type}, {"DOC_ID", doc}});
          rc != 0)
        return rc;
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Registration

const O_Form_Handlers& TT_DS_Abs_Shipment::Form_Handlers() const {
  // Filled once and shared by all instances. The names are plain text, so the compiler does not
  // notice one that differs from the event name the screen asks for.
  static const O_Form_Handlers table = [] {
    using F = TT_DS_Abs_Shipment;
    O_Form_Handlers t;
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    t.Add("O_DEFrmProp1After_Save", &F::O_DEFrmProp1After_Save);
    t.Add("O_DEFrmProp1Before_Delete", &F::O_DEFrmProp1Before_Delete);
    t.Add("O_DEFrmProp1After_Delete", &F::O_DEFrmProp1After_Delete);
    t.Add("DS_ShipmentValidate", &F::DS_ShipmentValidate);
    t.Add("DS_ShipmentUser_Button_Click", &F::DS_ShipmentUser_Button_Click);
    t.Add("DS_ShipmentSearch_Query_Filter_Event", &F::DS_ShipmentSearch_Query_Filter_Event);
    t.Add("DS_ShipmentValid_Filter_Event", &F::DS_ShipmentValid_Filter_Event);
    t.Add("DISTR_IDValidate", &F::DISTR_IDValidate);
    t.Add("DS_SHIPMENT_PLACEValidate", &F::DS_SHIPMENT_PLACEValidate);
    t.Add("DS_SHIPMENT_PLACE_2Validate", &F::DS_SHIPMENT_PLACE_2Validate);
    t.Add("DS_SHIPMENT_COMPValidate", &F::DS_SHIPMENT_COMPValidate);
    t.Add("DS_SHIPMENT_COMP_2Validate", &F::DS_SHIPMENT_COMP_2Validate);
    t.Add("DS_SHIPMENT_COMP_2Search_Query_Filter_Event", &F::DS_SHIPMENT_COMP_2Search_Query_Filter_Event);
    t.Add("DS_SHIPMENT_TYPEValidate", &F::DS_SHIPMENT_TYPEValidate);
    t.Add("DS_SHIPMENT_PLACEload_order_Event", &F::DS_SHIPMENT_PLACEload_order_Event);
    t.Add("AREA_SHIPMENT_PLACEValidate", &F::AREA_SHIPMENT_PLACEValidate);
    t.Add("LOC_IDInitData", &F::LOC_IDInitData);
    t.Add("LOC_IDValidate", &F::LOC_IDValidate);
    t.Add("DOC_DATEInitData", &F::DOC_DATEInitData);
    t.Add("OLD_DS_SHIPMENTValidate", &F::OLD_DS_SHIPMENTValidate);
    t.Add("PREPARE_STATUSPreValidate", &F::PREPARE_STATUSPreValidate);
    t.Add("SHIP_FLAGInitData", &F::SHIP_FLAGInitData);
    return t;
  }();
  return table;
}

// Lays out a row of buttons from a list. `place` is given the position, counted from 0, and
// returns the rectangle, so each screen decides on its own arrangement.
void Place_Ship_Buttons(O_DEForm& form, const std::vector<Ship_Button>& buttons,
                        const std::function<QRect(int)>& place) {
  int n = 0;
  for (const Ship_Button& b : buttons) {
    auto* button = new O_UserBtn(&form);
    button->SetName(b.id);
    button->SetBtn_Id(b.id);
    button->Caption().Assign(Utf8_To_Cp1256(b.atext), b.ltext);
    button->setGeometry(place(n));
    button->SetFlat(false);
    // The action is copied into the handler, because the list of buttons may be gone by the time
    // the user clicks.
    button->SetOnClick([click = b.click](void*) { click(); });
    button->SetLanguage(form.GetLanguage());
    ++n;
  }
}

// The definition and the class are registered under the same key, which is what ties the layout to
// the code, so both calls must keep using kClass.
void Register_Ship_Abs_Form_Screen() {
  Register_Forms_Control_Classes();
  Register_Screen_Definition(kClass, "t_ds_shipment.json", embedded::distr_t_ds_shipment_json);
  Register_Screen_Class<TT_DS_Abs_Shipment>(kClass);
}

}  // namespace vdo
