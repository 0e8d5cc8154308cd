// The compound items screen (see item_sets_form.h).
#include "distribution/screens/base_data/item_sets_form.h"

#include <string>

#include "controls/base/control.h"
#include "controls/panels/page_control.h"
#include "core/code_format.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/status.h"
#include "core/text.h"
#include "data/record_reads.h"
#include "forms/editors/editor_kit.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"

namespace vdo {
namespace {

// Edits compound items, the items of type "2", together with the grid of components each is made
// of. `Create` lets the engine build the form, moves two panels into pages, then makes the grid
// and hooks its events. The type conditions keep searches, validation and record moves to compound
// items on the key and to types "0" and "1" in the grid. Within a row, validating the item sets
// HAS_PACKING, which then decides whether a packing may be entered. Before saving, each filled row
// must have a quantity.
constexpr const char* kCompound_Only = "ITEM_TYPE=\"2\"";
// The same condition as the one above apart from spacing, handed to the record moves; a change of
// type has to be made in both.
constexpr const char* kCompound_Move = "ITEM_TYPE = \"2\"";
// The brackets keep the two alternatives together when the condition is joined to others with And.
constexpr const char* kComponent_Types = "(ITEM_TYPE=\"0\" Or ITEM_TYPE=\"1\")";
// The query field that carries the row's item into the packings' search.
constexpr const char* kPacking_Item_Fld = "REL_ITEM_ID";

O_Control* control_of(U_Abs_form& form, const char* name) { return dynamic_cast<O_Control*>(form.Get_Control(name)); }

// The item's row of ST_ITEM_TBL, read by its code (bound): 0, kErr_No_Data
// or the read's status.
int read_item(const std::string& session, const std::string& code, const char* table, O_Flds& row) {
  // The table is the caller's choice: `Valid_Key` reads ST_ITEM_TBL and `REL_IT_ID_Valid` reads
  // ST_PACKING_TBL, both by ITEM_ID.
  O_Flds keys;
  keys.Add_Text_Fld("ITEM_ID", code);
  return Get_Table_Rec(session, table, &keys, &row, "");
}

}  // namespace

void TD_E_IT_SETS::Create(QWidget* owner) {
  // Must come first: the panels and controls looked up below exist only once the engine has
  // created the form.
  O_DEForm::Create(owner);
  // The two panels of the definition become the pages.
  auto* pages = new O_Page_Form(this);
  pages->setObjectName("PAGES");
  pages->setGeometry(12, 304, 716, 244);
  QWidget* offers = findChild<QWidget*>("OFFERS_PANEL");
  QWidget* components = findChild<QWidget*>("COMPONENTS_PANEL");
  // The tabs start without text; the captions set below go by position, so both lists follow the
  // order of these two calls, offers first.
  if (offers != nullptr) pages->addTab(offers, QString());
  if (components != nullptr) pages->addTab(components, QString());
  pages->SetCaptions_A({Utf8_To_Cp1256("العروض"), Utf8_To_Cp1256("مكونات الصنف")});
  pages->SetCaptions_L({"Offers", "Item Components"});

  // Without the components panel the grid is placed on the form itself, so the handlers still have
  // a grid to work on.
  auto* grid = new O_Grid(components != nullptr ? components : static_cast<QWidget*>(this));
  grid->SetName("GRID");
  grid->SetTable_Info_Name("ST_ITEM_SET_TBL");
  grid->SetRow_Key_Col_Id("REL_IT_ID");
  const T_Control_Mode hidden = CONTROL_IS_HIDDEN;
  // HAS_PACKING names no table field: it is a working flag of the row, written by
  // `REL_IT_ID_Valid` and read by the packing's pre-validation. The other columns name the fields
  // they show.
  Add_Editor_Columns(grid, {
      {"REL_IT_ID", IS_EDIT, "REL_IT_ID", nullptr, "رقم الصنف", "Item No.", true, CONTROL_IS_EDITED, 130},
      {"NAME_COL", IS_TEXT_EDIT, "ASHORT", "LSHORT", "اسم الصنف", "Item Name", false, CONTROL_IS_DISPLAYED, 330},
      {"QTY_COL", IS_NUM_EDIT, "ITEM_QTY", nullptr, "الكمية", "Qty", true, CONTROL_IS_EDITED, 90},
      {"REL_PACKING_DESCR_COL", IS_EDIT, "PACKING_ID", nullptr, "العبوة", "Packing", true, CONTROL_IS_ALWAYS_HIDDEN, 90},
      {"REL_P_UNITS_COL", IS_NUM_EDIT, "PACK_UNITS", nullptr, "الكمية", "Qty", true, hidden, 80},
      {"HAS_PACKING", IS_CHECK, "", nullptr, "له عبوات", "Has Packing", false, hidden, 60},
  });
  O_Column* item = grid->get_column_by_id("REL_IT_ID");
  item->SetDict_ID("ST_ITEM");
  // A component may stand in one row only; a larger amount of it belongs in that row's quantity.
  item->SetNo_Duplication(kLogicTrue);
  // The item is checked again only when its text changes, so `REL_IT_ID_Valid` is not a place for
  // work that every visit to the cell needs.
  item->SetValidate_On_Change_Only(kLogicTrue);
  item->SetValidate_Foreign(kLogicTrue);
  item->SetSearch_Query_Filter_Event(
      [this](O_PreControl* s, O_Flds& flds) { REL_IT_IDSearch_Query_Filter_Event(s, flds); });
  item->Setvalid_Filter_Event([this](O_PreControl* s) { REL_IT_IDvalid_Filter_Event(s); });
  item->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { REL_IT_ID_Valid(c, r, ok); });
  // The component's name comes from the items' table, joined by the row's item.
  O_Column* name = grid->get_column_by_id("NAME_COL");
  name->SetMaster_Col_Id("REL_IT_ID");
  name->SetExternal_Ctrl(true);
  O_Column* packing = grid->get_column_by_id("REL_PACKING_DESCR_COL");
  packing->SetDict_ID("ST_PACKING");
  packing->SetOn_PreValid([this](O_Column* c, int r, T_Logic& ok) { REL_PACKING_DESCR_COL_PreValid(c, r, ok); });
  packing->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { REL_PACKING_DESCR_COL_Valid(c, r, ok); });
  packing->SetSearch_Query_Filter_Event(
      [this](O_PreControl* s, O_Flds& flds) { REL_PACKING_DESCR_COLSearch_Query_Filter_Event(s, flds); });
  Place_Editor_Grid(*this, grid, 4, 4, 700, 210);
  // Made after the engine's creation: the columns read their dictionaries here.
  for (int i = 0; i < grid->columncount(); ++i) grid->get_column(i)->Load_From_Dict();
  // Set once the grid is complete. The handlers that use the grid test this pointer and return
  // when it is null, so an event arriving earlier does no harm to them.
  f_grid = grid;

  // The key's search condition is attached here in code, while its validation condition comes
  // through the handler table below.
  if (O_Control* key = control_of(*this, "ITEM_ID"))
    key->SetSearch_Query_Filter_Event(
        [this](O_PreControl* s, O_Flds& flds) { ITEM_IDSearch_Query_Filter_Event(s, flds); });
  // The language is applied after both caption lists are filled, so the pages have a text to show
  // in either language.
  pages->SetLanguage(GetLanguage());
  f_pages = pages;
}

const O_Form_Handlers& TD_E_IT_SETS::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TD_E_IT_SETS;
    O_Form_Handlers t;
    t.Add("Valid_Key", &F::Valid_Key);
    t.Add("ITEM_IDValid_Filter_Event", &F::ITEM_IDValid_Filter_Event);
    t.Add("ITEM_TYPEInitData", &F::ITEM_TYPEInitData);
    t.Add("ITEM_ACTVInitData", &F::ITEM_ACTVInitData);
    t.Add("Go_To_First_Record", &F::Go_To_First_Record);
    t.Add("Go_To_Last_Record", &F::Go_To_Last_Record);
    t.Add("Go_ToNext_Record", &F::Go_ToNext_Record);
    t.Add("Go_To_Prev_Record", &F::Go_To_Prev_Record);
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    return t;
  }();
  return table;
}

// ---- The key ---------------------------------------------------------------------------------------

void TD_E_IT_SETS::Valid_Key(O_PreControl* Sender, T_Logic& OK) {
  auto* key = dynamic_cast<O_Control*>(Sender);
  // With a sender of another class the handler returns and leaves `OK` as the caller set it.
  if (key == nullptr) return;
  const std::string code = key->GetAsText();
  // An empty code skips the type check and goes straight to `Valid_Id`, which decides about it.
  if (!Trim_Text(code).empty()) {
    O_Flds row;
    const int rc = read_item(Getsession_id(), code, "ST_ITEM_TBL", row);
    // kErr_No_Data is no failure here: the code is simply new and may become a compound item.
    // Other non-zero statuses stop the validation.
    if (rc != 0 && rc != kErr_No_Data) {
      OK = Execute_Error(rc);
      return;
    }
    // Checked before `Valid_Id`, which loads an existing record. A code held by an item of type
    // "0", for example, is refused here and its record never reaches the form.
    if (rc == 0 && Trim_Text(row.AsText("ITEM_TYPE")) != "2") {
      OK = Execute_Error(kST_Not_Item_Set);
      return;
    }
  }
  OK = Execute_Error(Valid_Id(key));
  if (OK != kLogicTrue) return;
  // Reached only with an accepted key, so DETAILED and ID_LEVEL never describe a refused code.
  Set_Detailed(key, control_of(*this, "DETAILED"));
  if (O_Control* level = control_of(*this, "ID_LEVEL"))
    level->SetAsText(std::to_string(key->GetFormat().Get_Level(key->GetAsText())));
}

void TD_E_IT_SETS::ITEM_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds&) {
  // Limits what the search offers; a code typed by hand does not pass here and is held to the same
  // type by the validation filter and `Valid_Key`.
  if (auto* control = dynamic_cast<O_CustomControl*>(Sender)) control->SetSQL_Where(kCompound_Only);
}

void TD_E_IT_SETS::ITEM_IDValid_Filter_Event(O_PreControl* Sender) {
  if (auto* control = dynamic_cast<O_CustomControl*>(Sender)) control->SetValid_Filter(kCompound_Only);
}

void TD_E_IT_SETS::ITEM_TYPEInitData(O_PreControl* Sender) {
  // A new record gets the type that the filters and moves of this screen look for; with another
  // value it could not be reached here again.
  if (auto* control = dynamic_cast<O_Control*>(Sender)) control->SetAsText("2");
}

void TD_E_IT_SETS::ITEM_ACTVInitData(O_PreControl* Sender) {
  if (auto* control = dynamic_cast<O_Control*>(Sender)) control->SetAsText("0");
}

// ---- Navigation ------------------------------------------------------------------------------------

void TD_E_IT_SETS::Go_To_First_Record(QObject*) { Execute_Error(First_Record(kCompound_Move)); }
// The condition makes the moves pass over the other item types in the table; without it a move
// could land on an item that `Valid_Key` refuses.
void TD_E_IT_SETS::Go_To_Last_Record(QObject*) { Execute_Error(Last_Record(kCompound_Move)); }
void TD_E_IT_SETS::Go_ToNext_Record(QObject*) { Execute_Error(Next_Record(kCompound_Move)); }
void TD_E_IT_SETS::Go_To_Prev_Record(QObject*) { Execute_Error(Prev_Record(kCompound_Move)); }

// ---- Saving ----------------------------------------------------------------------------------------

void TD_E_IT_SETS::O_DEFrmProp1Before_Save(T_Logic& OK) {
  if (f_grid == nullptr) return;
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    // Blank rows are skipped, not treated as the end. With row 1 complete, row 2 blank and row 3
    // lacking its quantity, the save is refused because of row 3.
    if (f_grid->Empty_Row(row) == kLogicTrue) continue;
    if (f_grid->Empty_Cell("QTY_COL", row) == kLogicTrue) {
      // The first row without a quantity ends the loop, so one message is shown however many rows
      // lack it. When no row does, `OK` keeps the caller's value.
      OK = Execute_Error(kST_Item_Qty_Missing);
      return;
    }
  }
}

// ---- Components ------------------------------------------------------------------------------------

void TD_E_IT_SETS::REL_IT_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds&) {
  if (auto* control = dynamic_cast<O_CustomControl*>(Sender)) control->SetSQL_Where(kComponent_Types);
}

void TD_E_IT_SETS::REL_IT_IDvalid_Filter_Event(O_PreControl* Sender) {
  // The same types as the component search, so a compound item typed by hand is held to the rule
  // the search follows and cannot become a component.
  if (auto* control = dynamic_cast<O_CustomControl*>(Sender)) control->SetValid_Filter(kComponent_Types);
}

void TD_E_IT_SETS::REL_IT_ID_Valid(O_Column*, int Row_No, T_Logic&) {
  if (f_grid == nullptr) return;
  const std::string item = f_grid->Get_astext("REL_IT_ID", Row_No);
  bool has = false;
  if (!Trim_Text(item).empty()) {
    O_Flds row;
    // Only whether a packing row exists matters, its fields are not used. Any non-zero status, a
    // failed read included, counts as having none and shows no message.
    has = read_item(Getsession_id(), item, "ST_PACKING_TBL", row) == 0;
  }
  // Written in both cases, so changing or clearing the item also removes the flag left by the
  // previous one.
  f_grid->Set_astext("HAS_PACKING", Row_No, has ? "1" : "0");
}

void TD_E_IT_SETS::REL_PACKING_DESCR_COL_PreValid(O_Column*, int Row_No, T_Logic& OK) {
  if (f_grid == nullptr) return;
  // Only the exact text "1" opens the packing; a flag not yet set refuses it just as "0" does.
  OK = f_grid->Get_astext("HAS_PACKING", Row_No) == "1" ? kLogicTrue : kLogicFalse;
}

void TD_E_IT_SETS::REL_PACKING_DESCR_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  // The packing is optional: an empty cell returns with `OK` unchanged.
  if (f_grid == nullptr || f_grid->Empty_Cell("REL_PACKING_DESCR_COL", Row_No) == kLogicTrue) return;
  O_Flds packing;
  // Besides checking the code, this fills `packing` with the fields of the record found, which the
  // ownership test below needs.
  OK = Execute_Error(Valid_Cell_Id(Col, Row_No, kLogicTrue, &packing));
  if (OK != kLogicTrue) return;
  // A packing can exist and still belong to another item: with component "100" and a packing whose
  // ITEM_ID is "205" the cell is refused. Both sides are trimmed, so padding makes no difference.
  if (Trim_Text(packing.AsText("ITEM_ID")) != Trim_Text(f_grid->Get_astext("REL_IT_ID", Row_No)))
    OK = Execute_Error(kST_Packing_Not_Of_Item);
}

void TD_E_IT_SETS::REL_PACKING_DESCR_COLSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Query_Flds) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr || f_grid == nullptr) return;
  // Gives "ITEM_ID = ##REL_ITEM_ID"; the item's code travels as the query field of that name and
  // is never written into the condition.
  control->SetSQL_Where(std::string("ITEM_ID = ##") + kPacking_Item_Fld);
  // The search event brings no row number, unlike the validation events, so the component is taken
  // from the grid's current row.
  Query_Flds.Add_Text_Fld(kPacking_Item_Fld, Trim_Text(f_grid->Get_astext("REL_IT_ID", f_grid->Current_Row())));
}

}  // namespace vdo
