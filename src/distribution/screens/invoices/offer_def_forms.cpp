// The offer definition screens (see offer_def_forms.h).
#include "distribution/screens/invoices/offer_def_forms.h"

#include <string>
#include <string_view>

#include "controls/base/control.h"
#include "controls/edits/combo_box.h"
#include "controls/panels/page_control.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/text.h"
#include "distribution/core/sa_params.h"
#include "distribution/invoices/offer_bp.h"
#include "distribution/invoices/offer_item.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"

namespace vdo {

namespace embedded {
// Builds three editor screens from embedded JSON layouts: points offers, item offers and slice
// offers. Each Create lets the base form build the layout, then adds the grids in code on panels
// found by name, while the Form_Handlers tables tie event names to methods. On the points offer
// screen the value of FOR_PROGRAMS decides which fields can be edited and which page shows, and
// the before-save handler empties what that choice leaves unused. Code checks, control lookup and
// grid creation are shared through O_Offer_Def_Form.
extern const std::string_view distr_b_ds_offer_bp_json;
extern const std::string_view distr_b_ds_offer_for_item_json;
extern const std::string_view distr_b_ds_offer_slice_json;
}  // namespace embedded

namespace {

constexpr T_Control_Mode kEdited = CONTROL_IS_EDITED;
constexpr T_Control_Mode kShown = CONTROL_IS_DISPLAYED;
constexpr T_Control_Mode kHidden = CONTROL_IS_HIDDEN;
// The kind that may have a previous month's offer and categories.
constexpr int kProgram_Kind = 1;
// The only kind for which MAX_BP can be entered.
constexpr int kActivation_Kind = 2;
// The only kind for which SELECTED_ITEMS_MARK can be entered.
constexpr int kSelected_Items_Kind = 3;
// The only kind that shows the classifications page; it is added to the list when the screen
// starts, and only if the parameter turns classifications on.
constexpr int kClassify_Kind = 6;

bool use_item_classify() {
  TC_SA_Params* params = Get_SA_Params();
  // Missing parameters count as "off", so the screen then starts without classifications.
  return params != nullptr && Trim_Text(params->Param_Text("DS_USE_ITEM_CLASSIFY")) == "1";
}

// The grid's columns read their dictionaries once the grid is placed.
void place_grid(U_Abs_form& form, O_Grid* grid, int left, int top, int width, int height) {
  Place_Editor_Grid(form, grid, left, top, width, height);
  for (int i = 0; i < grid->columncount(); ++i) grid->get_column(i)->Load_From_Dict();
}

// The item column checked against the items and its name column joined.
void item_column(O_Grid* grid, const char* item, const char* name) {
  O_Column* column = grid->get_column_by_id(item);
  column->SetDict_ID("ST_ITEM");
  // A cell is checked only when its value changes, so moving through loaded rows does not look
  // every item up again.
  column->SetValidate_On_Change_Only(kLogicTrue);
  O_Column* shown = grid->get_column_by_id(name);
  // The name column takes its text from the row of the item column, so the two ids passed in must
  // belong together.
  shown->SetMaster_Col_Id(item);
  shown->SetExternal_Ctrl(true);
}

// An empty code: a code control of a zero-padded format shows zeros.
bool blank_code(const std::string& text) { return Is_Zero_Text(text); }

bool filled_rows(O_Grid* grid) {
  // A grid that was not created counts as having no filled rows.
  if (grid == nullptr) return false;
  for (int row = 1; row <= grid->Row_Count(); ++row)
    if (grid->Empty_Row(row) != kLogicTrue) return true;
  return false;
}

}  // namespace

// ---- Shared ------------------------------------------------------------------------------------------

T_Logic O_Offer_Def_Form::Check_Code(O_PreControl* Sender) {
  auto* code = dynamic_cast<O_Control*>(Sender);
  // An unchanged code is accepted without a lookup, and its level and detailed flag stay as they
  // are.
  if (code == nullptr || code->Is_Value_Changed() != kLogicTrue) return kLogicTrue;
  const T_Logic ok = Execute_Error(Valid_Id(code));
  // The level is worked out only from an accepted code; after a refusal the old values remain.
  if (ok == kLogicTrue) Set_Code_Level();
  return ok;
}

void O_Offer_Def_Form::Set_Code_Level() {
  O_Control* key = Get_Key_Control(1);
  if (key == nullptr) return;
  // The level follows from the key's own format and text, so it is never typed in. A layout
  // without ID_LEVEL simply skips this step.
  if (auto* level = dynamic_cast<O_Control*>(Get_Control("ID_LEVEL")))
    level->SetAsNum(key->GetFormat().Get_Level(key->GetAsText()));
  // DETAILED is refreshed here too, which is why handlers that read it call Check_Code first.
  Set_Detailed(key, dynamic_cast<O_Control*>(Get_Control("DETAILED")));
}

void O_Offer_Def_Form::Check_Cell(O_Column* Col, int Row_No, T_Logic& OK) {
  // An empty cell is valid and leaves OK as the caller set it; a required column has to be
  // enforced elsewhere.
  if (Col == nullptr || Col->Empty_Cell(Row_No) == kLogicTrue) return;
  OK = Execute_Error(Valid_Cell_Id(Col, Row_No, kLogicTrue, nullptr));
}

void O_Offer_Def_Form::Enable_Control(const char* name, bool enabled) {
  // A disabled control is shown and not hidden, so the user can still read its value.
  if (auto* control = dynamic_cast<O_Control*>(Get_Control(name))) control->Force_Mode(enabled ? kEdited : kShown);
}

std::string O_Offer_Def_Form::Ctrl_Text(const char* name) {
  auto* control = dynamic_cast<O_Control*>(Get_Control(name));
  // A control missing from the layout reads the same as an empty one, so callers need no null test
  // of their own.
  return control != nullptr ? Trim_Text(control->GetAsText()) : std::string();
}

O_Grid* O_Offer_Def_Form::Make_Grid(QWidget* parent, const char* name, const char* table) {
  // If the layout has no such panel the grid is placed on the form itself. The parent widget owns
  // it, so the raw pointers kept by the screens must not be deleted.
  auto* grid = new O_Grid(parent != nullptr ? parent : static_cast<QWidget*>(this));
  grid->SetName(name);
  grid->SetTable_Info_Name(table);
  return grid;
}

// ---- BP offers ---------------------------------------------------------------------------------------

void TB_DS_OFFER_BP::Create(QWidget* owner) {
  // The base call builds the widgets of the layout; the findChild calls below would find nothing
  // before it.
  O_DEForm::Create(owner);
  auto* pages = new O_Page_Form(this);
  pages->setObjectName("PAGES");
  pages->setGeometry(12, 308, 736, 262);
  QWidget* prizes = findChild<QWidget*>("PRIZES_PAGE");
  QWidget* classify = findChild<QWidget*>("CLASSIFY_PAGE");
  // A page missing from the layout is left out, and its grid is then created on the form.
  if (prizes != nullptr) pages->addTab(prizes, QString());
  if (classify != nullptr) pages->addTab(classify, QString());
  pages->SetCaptions_A({Utf8_To_Cp1256("هدايا الأصناف"), Utf8_To_Cp1256("تبويب الأصناف")});
  pages->SetCaptions_L({"Items Prizes", "Item Classifications"});
  // Both grids share this check, so neither accepts input unless the offer code is a detailed one.
  const auto pre_validate = [this](O_PreControl* s, T_Logic& ok) { data_GridPreValidate(s, ok); };

  O_Grid* grid = Make_Grid(prizes, "DATA_GRID", "DS_OFFER_BP_PRIZE_TBL");
  // The item pair and the category pair of columns both exist from the start, with the category
  // pair hidden. IS_CATEGORYChangeValue swaps them, so their ids must stay the same there.
  Add_Editor_Columns(grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "#", "#", true, kShown, 40},
      {"ITEM_ID", IS_EDIT, "ITEM_ID", nullptr, "رقم الصنف", "Item No.", true, kEdited, 120},
      {"ITEM_NAME", IS_TEXT_EDIT, "ASHORT", "LSHORT", "اسم الصنف", "Item Name", false, kShown, 300},
      {"DS_ITEM_CATEGORY", IS_EDIT, "DS_ITEM_CATEGORY", nullptr, "الفئة", "Category", true, kHidden, 120},
      {"DS_ITEM_CATEGORY_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "اسم الفئة", "Category Name", false, kHidden, 300},
      {"QTY", IS_NUM_EDIT, "QTY", nullptr, "الكمية", "Qty", true, kEdited, 90},
  });
  item_column(grid, "ITEM_ID", "ITEM_NAME");
  grid->get_column_by_id("ITEM_ID")->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { ITEM_ID_Valid(c, r, ok); });
  O_Column* category = grid->get_column_by_id("DS_ITEM_CATEGORY");
  category->SetDict_ID("DS_ITEM_CATEGORY");
  // The category code is looked up only when it changes, like the item code.
  category->SetValidate_On_Change_Only(kLogicTrue);
  category->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { DS_ITEM_CATEGORY_Valid(c, r, ok); });
  O_Column* category_name = grid->get_column_by_id("DS_ITEM_CATEGORY_NAME");
  category_name->SetMaster_Col_Id("DS_ITEM_CATEGORY");
  category_name->SetExternal_Ctrl(true);
  grid->get_column_by_id("QTY")->SetDict_ID("ST_QTY");
  grid->SetOnPreValidate(pre_validate);
  place_grid(*this, grid, 4, 4, 720, 222);
  f_prizes = grid;

  grid = Make_Grid(classify, "ITEM_CLASSIFY_GRID", "DS_OFFER_BP_ITEM_CLASSIFY_TBL");
  Add_Editor_Columns(grid, {
      {"ITEM_CLASSIFY_COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "#", "#", true, kShown, 40},
      {"DS_ITEM_CLASSIFY1", IS_EDIT, "DS_ITEM_CLASSIFY1", nullptr, "تبويب رئيسي", "Main Classify", true, kEdited, 160},
      {"DS_ITEM_CLASSIFY2", IS_EDIT, "DS_ITEM_CLASSIFY2", nullptr, "تبويب جزئي", "Sub Classify", true, kEdited, 160},
      {"DS_ITEM_CLASSIFY3", IS_EDIT, "DS_ITEM_CLASSIFY3", nullptr, "المستوى 1", "Level 1", true, kEdited, 160},
      {"DS_ITEM_CLASSIFY4", IS_EDIT, "DS_ITEM_CLASSIFY4", nullptr, "المستوى 2", "Level 2", true, kEdited, 160},
  });
  // Each classification column uses the dictionary entry of its own name, so one loop and one
  // handler serve all four.
  for (const char* id : {"DS_ITEM_CLASSIFY1", "DS_ITEM_CLASSIFY2", "DS_ITEM_CLASSIFY3", "DS_ITEM_CLASSIFY4"}) {
    O_Column* column = grid->get_column_by_id(id);
    column->SetDict_ID(id);
    column->SetValidate_On_Change_Only(kLogicTrue);
    column->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { DS_ITEM_CLASSIFY_Valid(c, r, ok); });
  }
  grid->SetOnPreValidate(pre_validate);
  place_grid(*this, grid, 4, 4, 720, 222);
  f_classify = grid;

  // A new offer is a plain offer, as the list shows it. A kind or a
  // category flag loaded, cleared or set by code lays the screen out as its
  // change does, values left as they are.
  if (auto* kinds = dynamic_cast<O_Control*>(Get_Control("FOR_PROGRAMS"))) {
    kinds->SetOnInitData([](O_PreControl* sender) {
      if (auto* c = dynamic_cast<O_Control*>(sender)) c->SetAsText("0");
    });
    kinds->SetOnChangeBuffer([this](O_PreControl*) { Apply_Kind(false); });
  }
  if (auto* category = dynamic_cast<O_Control*>(Get_Control("IS_CATEGORY")))
    category->SetOnChangeBuffer([this](O_PreControl* s) { IS_CATEGORYChangeValue(s); });
  // The language is set after the tabs and both caption lists are in place, as it chooses between
  // them.
  pages->SetLanguage(GetLanguage());
  // Stored last: until then Show_Classify_Page does nothing, so a change event during creation
  // cannot touch a half-built page control.
  f_pages = pages;
}

const O_Form_Handlers& TB_DS_OFFER_BP::Form_Handlers() const {
  // Built once on the first call and shared by all instances of the screen. The text of each entry
  // is the event name looked up, so renaming a method here must leave the string alone unless the
  // layout changes with it.
  static const O_Form_Handlers table = [] {
    using F = TB_DS_OFFER_BP;
    O_Form_Handlers t;
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("DS_OFFER_BPValidate", &F::DS_OFFER_BPValidate);
    t.Add("DetailedInitData", &F::DetailedInitData);
    t.Add("PREV_MONTH_DS_OFFER_BPValidate", &F::PREV_MONTH_DS_OFFER_BPValidate);
    t.Add("data_GridPreValidate", &F::data_GridPreValidate);
    t.Add("MAX_BPPreValidate", &F::MAX_BPPreValidate);
    t.Add("SELECTED_ITEMS_MARKPreValidate", &F::SELECTED_ITEMS_MARKPreValidate);
    t.Add("FOR_ALL_INVPreValidate", &F::FOR_ALL_INVPreValidate);
    t.Add("IS_CATEGORYPreValidate", &F::IS_CATEGORYPreValidate);
    t.Add("IS_CATEGORYChangeValue", &F::IS_CATEGORYChangeValue);
    t.Add("FOR_PROGRAMSValidate", &F::FOR_PROGRAMSValidate);
    t.Add("FOR_PROGRAMSChangeValue", &F::FOR_PROGRAMSChangeValue);
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    return t;
  }();
  return table;
}

int TB_DS_OFFER_BP::Kind() {
  const std::string kind = Ctrl_Text("FOR_PROGRAMS");
  // An empty kind becomes -1, which matches no kind. It is kept apart from "0", the plain offer.
  return kind.empty() ? -1 : Text2Int(kind);
}

bool TB_DS_OFFER_BP::Classify_Page_Shown() const {
  QWidget* page = findChild<QWidget*>("CLASSIFY_PAGE");
  // False as well while the page control is not stored yet or the layout has no such page.
  return f_pages != nullptr && page != nullptr && f_pages->isTabVisible(f_pages->indexOf(page));
}

void TB_DS_OFFER_BP::Show_Classify_Page(bool shown) {
  QWidget* page = findChild<QWidget*>("CLASSIFY_PAGE");
  // Only the tab is switched: the page and its grid stay alive with their rows.
  if (f_pages != nullptr && page != nullptr) f_pages->setTabVisible(f_pages->indexOf(page), shown);
}

void TB_DS_OFFER_BP::O_DEFrmProp1StartForm(QObject*) {
  if (use_item_classify()) {
    const T_Offer_Kind* kind = Offer_Kind(kClassify_Kind);
    // The kind is added to the list only when the control is a combo box and the kind table knows
    // it; its texts come from that table.
    if (auto* kinds = dynamic_cast<O_PreComboBox*>(Get_Control("FOR_PROGRAMS")); kinds != nullptr && kind != nullptr)
      kinds->Add_item_row(std::to_string(kClassify_Kind), Utf8_To_Cp1256(kind->aname_utf8), kind->lname);
    return;
  }
  // Without classifications the grid is only shown: it reads and writes
  // no table.
  Show_Classify_Page(false);
  if (f_classify == nullptr) return;
  f_classify->SetTable_Info_Name("");
  for (int i = 0; i < f_classify->columncount(); ++i) {
    O_Column* column = f_classify->get_column(i);
    column->SetSaved(kLogicFalse);
    column->SetFld_Name("");
  }
}

void TB_DS_OFFER_BP::DS_OFFER_BPValidate(O_PreControl* Sender, T_Logic& OK) {
  OK = Check_Code(Sender);
  // Check_Code has just refreshed DETAILED, so the prizes grid follows the new code: a group code
  // gets a disabled grid.
  if (OK == kLogicTrue && f_prizes != nullptr) f_prizes->setEnabled(Ctrl_Text("DETAILED") == "1");
}

void TB_DS_OFFER_BP::DetailedInitData(O_PreControl* Sender) {
  // A new offer starts as detailed, otherwise data_GridPreValidate would refuse input in both
  // grids.
  if (auto* detailed = dynamic_cast<O_Control*>(Sender)) detailed->SetAsText("1");
}

void TB_DS_OFFER_BP::ITEM_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK) { Check_Cell(Col, Row_No, OK); }

void TB_DS_OFFER_BP::DS_ITEM_CATEGORY_Valid(O_Column* Col, int Row_No, T_Logic& OK) { Check_Cell(Col, Row_No, OK); }

void TB_DS_OFFER_BP::DS_ITEM_CLASSIFY_Valid(O_Column* Col, int Row_No, T_Logic& OK) { Check_Cell(Col, Row_No, OK); }

void TB_DS_OFFER_BP::PREV_MONTH_DS_OFFER_BPValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* offer = dynamic_cast<O_CustomControl*>(Sender);
  // The previous month's offer is optional, so an empty one passes without a lookup.
  if (offer == nullptr || offer->Empty_Data() == kLogicTrue) return;
  OK = Execute_Error(Valid_Foreign_Id(offer, kLogicTrue, nullptr));
  // The linked fields are filled only from an accepted code, so a refused one cannot bring in
  // another offer's name.
  if (OK == kLogicTrue) Fill_Controls_By_Master_Control(dynamic_cast<O_Control*>(offer));
}

void TB_DS_OFFER_BP::data_GridPreValidate(O_PreControl*, T_Logic& OK) {
  // Offer rows belong to detailed codes only; a group code refuses entry into the grids.
  OK = Ctrl_Text("DETAILED") == "1" ? kLogicTrue : kLogicFalse;
}

void TB_DS_OFFER_BP::MAX_BPPreValidate(O_PreControl*, T_Logic& OK) {
  OK = Kind() == kActivation_Kind ? kLogicTrue : kLogicFalse;
}

void TB_DS_OFFER_BP::SELECTED_ITEMS_MARKPreValidate(O_PreControl*, T_Logic& OK) {
  OK = Kind() == kSelected_Items_Kind ? kLogicTrue : kLogicFalse;
}

// Entry is not refused here; whether the field can be edited is decided by the mode that
// Apply_Kind sets.
void TB_DS_OFFER_BP::FOR_ALL_INVPreValidate(O_PreControl*, T_Logic& OK) { OK = kLogicTrue; }

void TB_DS_OFFER_BP::IS_CATEGORYPreValidate(O_PreControl*, T_Logic& OK) {
  // Categories can be chosen for the program kind only, matching the mode set in Apply_Kind.
  OK = Kind() == kProgram_Kind ? kLogicTrue : kLogicFalse;
}

void TB_DS_OFFER_BP::IS_CATEGORYChangeValue(O_PreControl*) {
  // Apply_Kind calls this too, possibly before the grid exists.
  if (f_prizes == nullptr) return;
  const bool category = Ctrl_Text("IS_CATEGORY") == "1";
  const auto mode = [this](const char* id, T_Control_Mode m) { f_prizes->get_column_by_id(id)->Force_Mode(m); };
  // Exactly one pair is visible at a time: with the flag at "1" the category code is edited and
  // its name shown, otherwise the item code and its name.
  mode("ITEM_ID", category ? kHidden : kEdited);
  mode("ITEM_NAME", category ? kHidden : kShown);
  mode("DS_ITEM_CATEGORY", category ? kEdited : kHidden);
  mode("DS_ITEM_CATEGORY_NAME", category ? kShown : kHidden);
  // The changed modes show only after the columns are laid out again and the grid is repainted.
  f_prizes->Layout_Columns();
  f_prizes->update();
}

void TB_DS_OFFER_BP::Clear_Prev_Month() {
  // Code and name are cleared together so that no name stays behind without its code.
  if (auto* prev = dynamic_cast<O_Control*>(Get_Control("PREV_MONTH_DS_OFFER_BP"))) prev->Clear_Data();
  if (auto* name = dynamic_cast<O_Control*>(Get_Control("PREV_MONTH_NAME"))) name->Clear_Data();
}

void TB_DS_OFFER_BP::DoSaved_Flds_Event(O_Flds& Flds) {
  // The base class goes first, so that the correction below is made to the finished field list and
  // is not overwritten.
  O_Offer_Def_Form::DoSaved_Flds_Event(Flds);
  // No previous month's offer is stored empty, not as the zeros its code
  // control shows: the engine takes any stored code for a previous month's
  // offer, and an offer whose previous month gave nothing gives nothing.
  if (Flds.Fld_By_Name("PREV_MONTH_DS_OFFER_BP") != nullptr && blank_code(Ctrl_Text("PREV_MONTH_DS_OFFER_BP")))
    Flds.put_text("PREV_MONTH_DS_OFFER_BP", "");
}

void TB_DS_OFFER_BP::FOR_PROGRAMSValidate(O_PreControl*, T_Logic&) {
  const int kind = Kind();
  if (kind == 0 || kind == 2 || kind == 3 || kind == 5) Clear_Prev_Month();
}

// A change made by the user also clears values the new kind does not use. The buffer event set in
// Create passes false, so loading a stored offer does not wipe its values.
void TB_DS_OFFER_BP::FOR_PROGRAMSChangeValue(O_PreControl*) { Apply_Kind(true); }

void TB_DS_OFFER_BP::Apply_Kind(bool clear) {
  // The page is hidden for every kind first and only the classification branch shows it again, so
  // leaving that kind needs no code of its own.
  Show_Classify_Page(false);
  const int kind = Kind();
  auto* all_inv = dynamic_cast<O_Control*>(Get_Control("FOR_ALL_INV"));
  auto* category = dynamic_cast<O_Control*>(Get_Control("IS_CATEGORY"));
  const auto no_category = [&] {
    Enable_Control("IS_CATEGORY", false);
    if (clear && category != nullptr) category->SetAsText("0");
    // Called even when the flag was not changed, so that the columns match it. Going from a
    // category offer of kind 1 to kind 0 by hand sets the flag to "0" and brings the item columns
    // back.
    IS_CATEGORYChangeValue(category);
  };
  const auto no_all_inv = [&] {
    Enable_Control("FOR_ALL_INV", false);
    // The value is dropped only on a user's change; for a loaded offer the field is just locked.
    if (clear && all_inv != nullptr) all_inv->Clear_Data();
  };
  // Kinds 0 and 2 are the ones that may apply to all invoices; neither takes a previous month or
  // categories.
  if (kind == 0 || kind == 2) {
    Enable_Control("PREV_MONTH_DS_OFFER_BP", false);
    Enable_Control("FOR_ALL_INV", true);
    no_category();
  } else if (kind == kProgram_Kind) {
    Enable_Control("PREV_MONTH_DS_OFFER_BP", true);
    no_all_inv();
    Enable_Control("IS_CATEGORY", true);
  } else if (kind >= 3 && kind <= 5) {
    Enable_Control("PREV_MONTH_DS_OFFER_BP", false);
    no_all_inv();
    no_category();
  } else if (kind == kClassify_Kind) {
    no_all_inv();
    no_category();
    // The mark belongs to kind 3, so it is locked here and, on a user's change, also cleared.
    Enable_Control("SELECTED_ITEMS_MARK", false);
    if (auto* mark = dynamic_cast<O_Control*>(Get_Control("SELECTED_ITEMS_MARK")); clear && mark != nullptr)
      mark->Clear_Data();
    // An offer of this kind still keeps the page hidden when classifications are turned off.
    Show_Classify_Page(use_item_classify());
  }
}

void TB_DS_OFFER_BP::O_DEFrmProp1Before_Save(T_Logic&) {
  // Goes from the last row up because deleting a row moves the ones below it; counting up would
  // skip the row after each deleted one.
  if (f_classify != nullptr)
    for (int row = f_classify->Row_Count(); row >= 1; --row) {
      // A row is dropped only if all four codes are blank or zeros. A row with just
      // DS_ITEM_CLASSIFY1 filled is kept, and its other three cells are emptied below.
      bool empty = true;
      for (const char* id : {"DS_ITEM_CLASSIFY1", "DS_ITEM_CLASSIFY2", "DS_ITEM_CLASSIFY3", "DS_ITEM_CLASSIFY4"})
        if (!blank_code(f_classify->Get_astext(id, row))) empty = false;
      if (empty) {
        f_classify->Force_Delete_Row(row);
        continue;
      }
      // A classification left out is stored empty: the engine reads an
      // empty cell as any classification, the zeros a code cell shows as
      // none.
      for (const char* id : {"DS_ITEM_CLASSIFY1", "DS_ITEM_CLASSIFY2", "DS_ITEM_CLASSIFY3", "DS_ITEM_CLASSIFY4"})
        if (blank_code(f_classify->Get_astext(id, row))) f_classify->Set_astext(id, row, "");
    }
  // Worked out again at save time, because Check_Code skips a code that was not changed.
  Set_Code_Level();
  if (f_prizes == nullptr) return;
  // A category offer names categories, an item offer items: the other
  // column is not kept.
  const char* unused = Ctrl_Text("IS_CATEGORY") == "1" ? "ITEM_ID" : "DS_ITEM_CATEGORY";
  for (int row = 1; row <= f_prizes->Row_Count(); ++row) f_prizes->Set_astext(unused, row, "");
}

// ---- Item offers -------------------------------------------------------------------------------------

void TB_DS_OFFER_FOR_ITEM::Create(QWidget* owner) {
  O_DEForm::Create(owner);
  QWidget* items_panel = findChild<QWidget*>("ITEMS_PANEL");
  // Both grids of this screen use the same detail table. What keeps their rows apart is the
  // ITEM_TYPE key added by the two key field handlers.
  O_Grid* grid = Make_Grid(items_panel, "ITEMS_GRID", "DS_OFFER_FOR_ITEM_DETAIL_TBL");
  Add_Editor_Columns(grid, {
      {"ITEMS_COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "#", "#", true, kShown, 40},
      {"ITEM_ID", IS_EDIT, "ITEM_ID", nullptr, "رقم الصنف", "Item No.", true, kEdited, 140},
      {"ITEM_NAME", IS_TEXT_EDIT, "ASHORT", "LSHORT", "إسم الصنف", "Item Name", false, kShown, 400},
      {"QTY", IS_NUM_EDIT, "QTY", nullptr, "الكمية", "Qty", true, kHidden, 90},
  });
  item_column(grid, "ITEM_ID", "ITEM_NAME");
  grid->get_column_by_id("ITEM_ID")->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { ITEM_ID_Valid(c, r, ok); });
  O_Column* qty = grid->get_column_by_id("QTY");
  qty->SetDict_ID("ST_QTY");
  // The quantity of an item row is open only when the offer does not count a total quantity.
  qty->SetOn_PreValid([this](O_Column* c, int r, T_Logic& ok) { QTY_PreValid(c, r, ok); });
  // Without these key fields the grid would not be limited to its own kind of row.
  grid->SetKey_Flds_Event([this](O_Flds* flds) { Items_GridKey_Flds_Event(flds); });
  place_grid(*this, grid, 8, 60, 720, 150);
  f_items = grid;

  QWidget* bonus_panel = findChild<QWidget*>("BONUS_PANEL");
  grid = Make_Grid(bonus_panel, "BONUS_GRID", "DS_OFFER_FOR_ITEM_DETAIL_TBL");
  // The column ids differ from those of the items grid but the field names are the same, since
  // both grids fill the same table.
  Add_Editor_Columns(grid, {
      {"BONUS_COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "#", "#", true, kShown, 40},
      {"BONUS_ITEM_ID", IS_EDIT, "ITEM_ID", nullptr, "رقم الصنف", "Item No.", true, kEdited, 140},
      {"BONUS_ITEM_NAME", IS_TEXT_EDIT, "ASHORT", "LSHORT", "إسم الصنف", "Item Name", false, kShown, 400},
      {"BONUS_QTY", IS_NUM_EDIT, "QTY", nullptr, "الكمية", "Qty", true, kHidden, 90},
      {"OPTIONAL", IS_CHECK, "OPTIONAL", nullptr, "إختياري", "Optional", true, kHidden, 60},
  });
  item_column(grid, "BONUS_ITEM_ID", "BONUS_ITEM_NAME");
  // The bonus item goes through the same check as the item rows, although its column has another
  // id.
  grid->get_column_by_id("BONUS_ITEM_ID")->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) {
    ITEM_ID_Valid(c, r, ok);
  });
  grid->get_column_by_id("BONUS_QTY")->SetDict_ID("ST_QTY");
  grid->SetKey_Flds_Event([this](O_Flds* flds) { BONUS_GridKey_Flds_Event(flds); });
  place_grid(*this, grid, 8, 60, 720, 140);
  f_bonus = grid;
}

const O_Form_Handlers& TB_DS_OFFER_FOR_ITEM::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TB_DS_OFFER_FOR_ITEM;
    O_Form_Handlers t;
    t.Add("DS_OFFER_FOR_ITEMValidate", &F::DS_OFFER_FOR_ITEMValidate);
    t.Add("QTY_FOR_OFFERPreValidate", &F::QTY_FOR_OFFERPreValidate);
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    return t;
  }();
  return table;
}

bool TB_DS_OFFER_FOR_ITEM::Total_Qty() {
  // An empty type counts as "Total Qty", so a new offer starts with one quantity for the whole
  // offer.
  const std::string type = Ctrl_Text("ITEM_QTY_TYPE");
  return type.empty() || type == "Total Qty";
}

void TB_DS_OFFER_FOR_ITEM::DS_OFFER_FOR_ITEMValidate(O_PreControl* Sender, T_Logic& OK) {
  OK = Check_Code(Sender);
  // An accepted offer that lists items has its delete button turned off.
  if (OK == kLogicTrue && filled_rows(f_items)) Set_Button_Status("SYS_BTN_DELETE", kLogicFalse);
}

void TB_DS_OFFER_FOR_ITEM::Items_GridKey_Flds_Event(O_Flds* Flds) {
  // The offer code is read from the screen each time, so the keys follow the code currently shown.
  Flds->Add_Text_Fld("DS_OFFER_FOR_ITEM", Ctrl_Text("DS_OFFER_FOR_ITEM"));
  Flds->Add_Text_Fld("ITEM_TYPE", kOffer_Item_Row);
}

void TB_DS_OFFER_FOR_ITEM::BONUS_GridKey_Flds_Event(O_Flds* Flds) {
  Flds->Add_Text_Fld("DS_OFFER_FOR_ITEM", Ctrl_Text("DS_OFFER_FOR_ITEM"));
  // Only the type differs from the items grid. If both used one type, each grid would take the
  // other's rows as its own.
  Flds->Add_Text_Fld("ITEM_TYPE", kOffer_Bonus_Row);
}

void TB_DS_OFFER_FOR_ITEM::QTY_FOR_OFFERPreValidate(O_PreControl*, T_Logic& OK) {
  // The reverse of QTY_PreValid: a total offer takes its quantity here and not on the rows, so the
  // two are not open together.
  OK = Total_Qty() ? kLogicTrue : kLogicFalse;
}

void TB_DS_OFFER_FOR_ITEM::QTY_PreValid(O_Column*, int, T_Logic& OK) { OK = Total_Qty() ? kLogicFalse : kLogicTrue; }

void TB_DS_OFFER_FOR_ITEM::ITEM_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK) { Check_Cell(Col, Row_No, OK); }

void TB_DS_OFFER_FOR_ITEM::O_DEFrmProp1Before_Save(T_Logic&) {
  // These offers are saved as detailed codes of level 1, whatever Check_Code worked out from the
  // code's format.
  if (auto* detailed = dynamic_cast<O_Control*>(Get_Control("DETAILED"))) detailed->SetAsText("1");
  if (auto* level = dynamic_cast<O_Control*>(Get_Control("ID_LEVEL"))) level->SetAsNum(1);
}

// ---- Slice offers ------------------------------------------------------------------------------------

void TB_DS_OFFER_SLICE::Create(QWidget* owner) {
  O_DEForm::Create(owner);
  O_Grid* grid = Make_Grid(findChild<QWidget*>("GRID_PANEL"), "PROGRAM_ITEM_GRID", "DS_OFFER_SLICE_TBL");
  // Each row names an item, its quantity and the points needed for it, so one offer can hold
  // several steps.
  Add_Editor_Columns(grid, {
      {"OFFER_COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "#", "#", true, kShown, 40},
      {"ITEM_ID", IS_EDIT, "ITEM_ID", nullptr, "رقم الصنف", "Item No.", true, kEdited, 130},
      {"ITEM_NAME", IS_TEXT_EDIT, "ASHORT", "LSHORT", "الإسم", "Name", false, kShown, 300},
      {"QTY", IS_NUM_EDIT, "QTY", nullptr, "الكمية", "Qty", true, kEdited, 90},
      {"OFFER_BP", IS_NUM_EDIT, "OFFER_BP", nullptr, "عدد النقاط المطلوبة", "Needed BP", true, kEdited, 130},
  });
  item_column(grid, "ITEM_ID", "ITEM_NAME");
  grid->get_column_by_id("ITEM_ID")->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { ITEM_ID_Valid(c, r, ok); });
  // The quantity column borrows the ST_QTY dictionary entry; the points column is given none here.
  grid->get_column_by_id("QTY")->SetDict_ID("ST_QTY");
  place_grid(*this, grid, 0, 0, 736, 280);
  f_grid = grid;
}

const O_Form_Handlers& TB_DS_OFFER_SLICE::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    // The code check is the only form event this screen handles; the item check is attached to its
    // column in Create.
    t.Add("DS_OFFER_SLICEValidate", &TB_DS_OFFER_SLICE::DS_OFFER_SLICEValidate);
    return t;
  }();
  return table;
}

// Unlike the points offer screen, the grid stays enabled whatever the code's level is.
void TB_DS_OFFER_SLICE::DS_OFFER_SLICEValidate(O_PreControl* Sender, T_Logic& OK) { OK = Check_Code(Sender); }

void TB_DS_OFFER_SLICE::ITEM_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK) { Check_Cell(Col, Row_No, OK); }

void Register_Offer_Def_Screens() {
  // Each screen class is registered under its own name, with its layout's file name and the
  // embedded text of that layout. The handler names in Form_Handlers and the control names looked
  // up above must agree with that layout.
  Register_Screen<TB_DS_OFFER_BP>("TB_DS_OFFER_BP", "b_ds_offer_bp.json", embedded::distr_b_ds_offer_bp_json);
  Register_Screen<TB_DS_OFFER_FOR_ITEM>("TB_DS_OFFER_FOR_ITEM", "b_ds_offer_for_item.json",
                                        embedded::distr_b_ds_offer_for_item_json);
  Register_Screen<TB_DS_OFFER_SLICE>("TB_DS_OFFER_SLICE", "b_ds_offer_slice.json",
                                     embedded::distr_b_ds_offer_slice_json);
}

}  // namespace vdo
