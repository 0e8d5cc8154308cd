// The master screens of the bonus plan (see plan_master_forms.h).
#include "distribution/screens/plan/plan_master_forms.h"

#include <string_view>

#include "controls/base/control.h"
#include "core/decimal.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/status.h"
#include "core/text.h"
#include "core/value.h"
#include "data/dict.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "grids/search/search_grid.h"

namespace vdo::embedded {
// Provides the master screens for distributor types, bonus units, qualification units and the two
// kinds of group, with one search class serving five screens. Code controls and cells are checked
// against their dictionaries, and an unknown code is reported as missing from its master. The
// bonus unit screen asks Bonus_Unit_Entry, a function of plain texts and flags, which fields are
// open, and reads its controls afresh for every question. Both group screens share one grid
// builder and one cell check that fills in the unit's name. Grids are built in Create after the
// base class has run, with dictionary ids set before the columns are loaded.
extern const std::string_view distr_b_ds_distr_type_json;
extern const std::string_view distr_b_ds_bonus_unit_json;
extern const std::string_view distr_b_ds_bonus_grp_json;
extern const std::string_view distr_b_ds_qual_unit_json;
extern const std::string_view distr_b_ds_qual_grp_json;
extern const std::string_view distr_s_ds_distr_type_json;
extern const std::string_view distr_s_ds_bonus_unit_json;
extern const std::string_view distr_s_ds_bonus_grp_json;
extern const std::string_view distr_s_ds_qual_unit_json;
extern const std::string_view distr_s_ds_qual_grp_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

constexpr T_Control_Mode kPlan_Edited = CONTROL_IS_EDITED;
constexpr T_Control_Mode kPlan_Shown = CONTROL_IS_DISPLAYED;

// Null both when the form has no control of that name and when the control is not an O_Control, so
// callers test the result.
O_Control* plan_control(U_Abs_form& form, const char* name) { return dynamic_cast<O_Control*>(form.Get_Control(name)); }

// A missing control reads as an empty text, the same as a blank one, so the entry rules work
// without a separate case for it.
std::string plan_text(U_Abs_form& form, const char* name) {
  O_Control* c = plan_control(form, name);
  return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
}

// A number text other than 0 (blank and no number read as 0).
bool plan_not_zero(const std::string& text) {
  Decimal value;
  return Text2Dec(text, value) == 0 && !value.Is_Zero();
}

// A radio group's index; blank reads as "0".
std::string plan_choice(const std::string& text) { return text.empty() ? "0" : text; }

// The grid placed under the header controls, its columns reading their
// dictionaries.
void plan_place_grid(U_Abs_form& form, O_Grid* grid, int top) {
  Place_Editor_Grid(form, grid, 12, top, form.width() - 24, form.height() - top - 12);
  for (int i = 0; i < grid->columncount(); ++i) grid->get_column(i)->Load_From_Dict();
}

// A foreign code control checked against its dictionary; empty accepted.
// An unknown code is told as a code missing from its master (-1106).
void plan_check_code(O_Form& form, O_PreControl* sender, T_Logic& ok) {
  // A sender that is null or not an O_Control ends the check with OK unchanged.
  auto* control = dynamic_cast<O_Control*>(sender);
  if (control == nullptr) return;
  // Receives the row that was read and is then dropped; only the return code is used.
  O_Flds row;
  int rc = form.Valid_Foreign_Id(control, kLogicFalse, &row);
  if (rc == kErr_No_Data) rc = kErr_Code_Not_In_Master;
  ok = form.Execute_Error(rc);
}

}  // namespace

// Scope and level shut each other out. With category "0", scope "0" and no level, scope and
// distribute are open and the level is closed. Choosing scope "1" opens the level; entering level
// 3 then closes scope and distribute until the level is back to 0 or blank.
T_Bonus_Unit_Entry Bonus_Unit_Entry(const std::string& category, bool amount_filled, bool gift_filled,
                                    const std::string& for_level, const std::string& scope) {
  // Blank counts as "0", so a new record with no category chosen yet follows the ratio rules.
  const std::string cat = plan_choice(Trim_Text(category));
  const bool ratio = cat == "0";
  const bool gift = cat == "2";
  T_Bonus_Unit_Entry entry;
  // Amount and gift compete only in category "2": a gift entered closes the amount, and an amount
  // entered closes the gift. In other categories the amount is open and the gift closed.
  entry.amount = !(gift && gift_filled);
  entry.gift = gift && !amount_filled;
  entry.bonus_from = ratio;
  entry.scope = ratio && !plan_not_zero(for_level);
  entry.distribute = entry.scope;
  // Depends on the scope alone; the category is not looked at.
  entry.for_level = plan_choice(Trim_Text(scope)) != "0";
  return entry;
}

// ---- Distributor types -----------------------------------------------------------------------

void TB_DS_DISTR_TYPE::Create(QWidget* owner) {
  // Comes before the grid is made, since the grid is sized from the form's width and height.
  O_DEForm::Create(owner);
  f_grid = new O_Grid(this);
  f_grid->SetName("DETAIL_GRID");
  f_grid->SetTable_Info_Name("DS_DISTR_TYPE_DETAIL_TBL");
  Add_Editor_Columns(f_grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", true, kPlan_Shown, 50},
      {"FOR_MONTHES", IS_NUM_EDIT, "FOR_MONTHES", nullptr, "عدد الشهور", "Months", true, kPlan_Edited, 110},
      {"FROM_MONTHES", IS_NUM_EDIT, "FROM_MONTHES", nullptr, "من شهور", "From Months", true, kPlan_Edited, 110},
      {"OR_COL", IS_EDIT, "", nullptr, "", "", false, kPlan_Shown, 60},
  });
  // Months are entered as whole numbers.
  for (const char* id : {"FOR_MONTHES", "FROM_MONTHES"}) f_grid->get_column_by_id(id)->SetDecimals(0);
  // OR_COL has no field name, so its text comes from this event instead of the table:
  // OR_COLInit_Event puts the same word in it.
  f_grid->get_column_by_id("OR_COL")->SetInit_Event([this](O_Value& value) { OR_COLInit_Event(value); });
  plan_place_grid(*this, f_grid, 312);
}

const O_Form_Handlers& TB_DS_DISTR_TYPE::Form_Handlers() const {
  // Built once, on the first call. OR_COLInit_Event is missing from it because Create binds that
  // one directly to the column.
  static const O_Form_Handlers table = [] {
    using F = TB_DS_DISTR_TYPE;
    O_Form_Handlers t;
    t.Add("DISTR_TYPE_IDValidate", &F::DISTR_TYPE_IDValidate);
    t.Add("Qual_Grp_IDValidate", &F::Qual_Grp_IDValidate);
    return t;
  }();
  return table;
}

// Leaves OK as it came, so this handler sets no condition of its own on the key.
void TB_DS_DISTR_TYPE::DISTR_TYPE_IDValidate(O_PreControl* Sender, T_Logic& OK) { (void)Sender, (void)OK; }

void TB_DS_DISTR_TYPE::Qual_Grp_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  plan_check_code(*this, Sender, OK);
}

void TB_DS_DISTR_TYPE::OR_COLInit_Event(O_Value& Value) { Value.SetAsText("OR"); }

// ---- Bonus units -----------------------------------------------------------------------------

const O_Form_Handlers& TB_DS_BONUS_UNIT::Form_Handlers() const {
  // Each PreValidate entry answers with one flag of the same rule set, so a new dependent field
  // needs a flag in T_Bonus_Unit_Entry, a handler and a line here.
  static const O_Form_Handlers table = [] {
    using F = TB_DS_BONUS_UNIT;
    O_Form_Handlers t;
    t.Add("BONUS_UNIT_IDValidate", &F::BONUS_UNIT_IDValidate);
    t.Add("MERSH_UNIT_IDValidate", &F::MERSH_UNIT_IDValidate);
    t.Add("AMOUNTPreValidate", &F::AMOUNTPreValidate);
    t.Add("MERSH_UNIT_IDPreValidate", &F::MERSH_UNIT_IDPreValidate);
    t.Add("Bonus_FromPreValidate", &F::Bonus_FromPreValidate);
    t.Add("Bonus_ScopePreValidate", &F::Bonus_ScopePreValidate);
    t.Add("DISTRIBUTE_TYPEPreValidate", &F::DISTRIBUTE_TYPEPreValidate);
    t.Add("FOR_LEVELPreValidate", &F::FOR_LEVELPreValidate);
    t.Add("Bonus_ScopeChangeValue", &F::Bonus_ScopeChangeValue);
    return t;
  }();
  return table;
}

// Nothing is kept between calls, so an answer reflects what the controls hold at that moment. The
// two filled tests differ: an AMOUNT of 0 counts as not filled, while any text in MERSH_UNIT_ID,
// even "0", counts as filled.
T_Bonus_Unit_Entry TB_DS_BONUS_UNIT::Entry() {
  return Bonus_Unit_Entry(plan_text(*this, "Bonus_Cat"), plan_not_zero(plan_text(*this, "AMOUNT")),
                          !plan_text(*this, "MERSH_UNIT_ID").empty(), plan_text(*this, "FOR_LEVEL"),
                          plan_text(*this, "Bonus_Scope"));
}

void TB_DS_BONUS_UNIT::BONUS_UNIT_IDValidate(O_PreControl* Sender, T_Logic& OK) { (void)Sender, (void)OK; }

void TB_DS_BONUS_UNIT::MERSH_UNIT_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  plan_check_code(*this, Sender, OK);
}

// This and the five handlers below replace OK outright, whatever value it came with. They only ask
// the rules and change no control, so their order does not matter.
void TB_DS_BONUS_UNIT::AMOUNTPreValidate(O_PreControl*, T_Logic& OK) { OK = Bool2Logic(Entry().amount); }
void TB_DS_BONUS_UNIT::MERSH_UNIT_IDPreValidate(O_PreControl*, T_Logic& OK) { OK = Bool2Logic(Entry().gift); }
void TB_DS_BONUS_UNIT::Bonus_FromPreValidate(O_PreControl*, T_Logic& OK) { OK = Bool2Logic(Entry().bonus_from); }
void TB_DS_BONUS_UNIT::Bonus_ScopePreValidate(O_PreControl*, T_Logic& OK) { OK = Bool2Logic(Entry().scope); }
// Gives the same answer as Bonus_ScopePreValidate, because the rules copy scope into distribute.
void TB_DS_BONUS_UNIT::DISTRIBUTE_TYPEPreValidate(O_PreControl*, T_Logic& OK) { OK = Bool2Logic(Entry().distribute); }
void TB_DS_BONUS_UNIT::FOR_LEVELPreValidate(O_PreControl*, T_Logic& OK) { OK = Bool2Logic(Entry().for_level); }

// Acts only while a level is set. In that state the rules keep DISTRIBUTE_TYPE closed, so its
// value is put to "1" here. With FOR_LEVEL blank or 0 the user's own choice stays.
void TB_DS_BONUS_UNIT::Bonus_ScopeChangeValue(O_PreControl* Sender) {
  (void)Sender;
  if (!plan_not_zero(plan_text(*this, "FOR_LEVEL"))) return;
  if (O_Control* distribute = plan_control(*this, "DISTRIBUTE_TYPE")) distribute->SetAsText("1");
}

// ---- Groups ----------------------------------------------------------------------------------

void T_DS_Plan_Group_Form::Make_Units_Grid(const char* table, const char* unit_column, const char* unit_field,
                                           const char* dict,
                                           void (T_DS_Plan_Group_Form::*check)(O_Column*, int, T_Logic&)) {
  // unit_column serves as the column's id, the grid's row key and the master of UNIT_NAME, so one
  // argument keeps the three in step. unit_field is separate because its spelling may differ, as
  // with Qual_Unit_ID and QUAL_UNIT_ID.
  f_grid = new O_Grid(this);
  f_grid->SetName("DETAIL_GRID");
  f_grid->SetTable_Info_Name(table);
  f_grid->SetRow_Key_Col_Id(unit_column);
  Add_Editor_Columns(f_grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", true, kPlan_Shown, 50},
      {unit_column, IS_EDIT, unit_field, nullptr, "رقم الوحدة", "Unit No", true, kPlan_Edited, 130},
      {"UNIT_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "اسم الوحدة", "Unit Name", false, kPlan_Shown, 330},
  });
  O_Column* unit = f_grid->get_column_by_id(unit_column);
  unit->SetDict_ID(dict);
  // A unit may be listed only once in a group, in keeping with its column being the row key.
  unit->SetNo_Duplication(kLogicTrue);
  // The check is a member pointer that was cast from the derived screen's type, so it may be
  // called only on an object of that screen. Each Create meets this by passing its own class's
  // method.
  unit->SetOn_Valid([this, check](O_Column* c, int r, T_Logic& ok) { (this->*check)(c, r, ok); });
  O_Column* name = f_grid->get_column_by_id("UNIT_NAME");
  // Ties the name to the code column; Check_Unit_Cell writes its text.
  name->SetMaster_Col_Id(unit_column);
  name->SetExternal_Ctrl(true);
  // Placed last, after SetDict_ID, because placing also loads the columns from their dictionaries.
  plan_place_grid(*this, f_grid, 192);
}

void T_DS_Plan_Group_Form::Check_Unit_Cell(O_Column* Col, int Row_No, T_Logic& OK) {
  if (Col == nullptr || f_grid == nullptr) return;
  if (Col->Empty_Cell(Row_No) == kLogicTrue) {
    // Both language texts are emptied, or the name of the unit that was removed would stay beside
    // a blank code. OK is left as it came.
    f_grid->Set_atext("UNIT_NAME", Row_No, "");
    f_grid->Set_ltext("UNIT_NAME", Row_No, "");
    return;
  }
  O_Flds row;
  int rc = Valid_Cell_Id(Col, Row_No, kLogicFalse, &row);
  if (rc == kErr_No_Data) rc = kErr_Code_Not_In_Master;
  OK = Execute_Error(rc);
  // On a refused code the method stops before the names are written, as the row holds no unit to
  // take them from.
  if (OK != kLogicTrue) return;
  f_grid->Set_atext("UNIT_NAME", Row_No, row.AsText("ANAME"));
  f_grid->Set_ltext("UNIT_NAME", Row_No, row.AsText("LNAME"));
}

void TB_DS_BONUS_Grp::Create(QWidget* owner) {
  O_DEForm::Create(owner);
  // The cast is needed because C++ does not convert a derived class's member pointer to the base's
  // by itself. BONUS_Unit_ID_Valid then leads back to the shared Check_Unit_Cell.
  Make_Units_Grid("DS_BONUS_GRP_UNITS_TBL", "BONUS_UNIT_ID", "BONUS_UNIT_ID", "DS_BONUS_UNIT",
                  static_cast<void (T_DS_Plan_Group_Form::*)(O_Column*, int, T_Logic&)>(
                      &TB_DS_BONUS_Grp::BONUS_Unit_ID_Valid));
}

const O_Form_Handlers& TB_DS_BONUS_Grp::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("BONUS_Grp_IDValidate", &TB_DS_BONUS_Grp::BONUS_Grp_IDValidate);
    return t;
  }();
  return table;
}

void TB_DS_BONUS_Grp::BONUS_Grp_IDValidate(O_PreControl* Sender, T_Logic& OK) { (void)Sender, (void)OK; }

void TB_DS_BONUS_Grp::BONUS_Unit_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK) { Check_Unit_Cell(Col, Row_No, OK); }

// ---- Qualification units and groups ----------------------------------------------------------

const O_Form_Handlers& TB_DS_Qual_Unit::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("Qual_Unit_IDValidate", &TB_DS_Qual_Unit::Qual_Unit_IDValidate);
    return t;
  }();
  return table;
}

void TB_DS_Qual_Unit::Qual_Unit_IDValidate(O_PreControl* Sender, T_Logic& OK) { (void)Sender, (void)OK; }

void TB_DS_Qual_Grp::Create(QWidget* owner) {
  O_DEForm::Create(owner);
  // The same grid as the bonus group's, with another table, code column and dictionary; the rules
  // for duplicates and names come with it.
  Make_Units_Grid("DS_QUAL_GRP_UNITS_TBL", "Qual_Unit_ID", "QUAL_UNIT_ID", "DS_Qual_Unit",
                  static_cast<void (T_DS_Plan_Group_Form::*)(O_Column*, int, T_Logic&)>(
                      &TB_DS_Qual_Grp::Qual_Unit_ID_Valid));
}

const O_Form_Handlers& TB_DS_Qual_Grp::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("Qual_Grp_IDValidate", &TB_DS_Qual_Grp::Qual_Grp_IDValidate);
    return t;
  }();
  return table;
}

void TB_DS_Qual_Grp::Qual_Grp_IDValidate(O_PreControl* Sender, T_Logic& OK) { (void)Sender, (void)OK; }

void TB_DS_Qual_Grp::Qual_Unit_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK) { Check_Unit_Cell(Col, Row_No, OK); }

// ---- Search screens --------------------------------------------------------------------------

int TS_DS_Plan_Search::Activate_Form() {
  // Binding and the caption belong to the first activation only. Dict_ID() tells which dictionary
  // this screen stands for, which lets one class serve all five searches.
  if (!f_bound) {
    if (O_Dict* dict = get_dict(Dict_ID())) {
      Bind_To_Dict(*dict);
      // An entry without a caption heads its key column with its name.
      O_Column* code = Search_grid() != nullptr ? Search_grid()->get_column_by_id("ID_CODE") : nullptr;
      // Both languages must be empty before the name is used, so a caption given in just one of
      // them is kept.
      if (code != nullptr && code->Caption().LText().empty() && code->Caption().AText().empty())
        code->Caption().Assign(dict->Obj_Name().AText(), dict->Obj_Name().LText());
    }
    // Set whether or not get_dict found an entry, so the lookup is not repeated on later
    // activations.
    f_bound = true;
  }
  // Runs on every activation, after any binding and before the base class activates the screen.
  Take_Definition_Table();
  return TO_Default_Search::Activate_Form();
}

void Register_Plan_Master_Screens() {
  Register_Screen<TB_DS_DISTR_TYPE>("TB_DS_DISTR_TYPE", "b_ds_distr_type.json", embedded::distr_b_ds_distr_type_json);
  Register_Screen<TB_DS_BONUS_UNIT>("TB_DS_BONUS_UNIT", "b_ds_bonus_unit.json", embedded::distr_b_ds_bonus_unit_json);
  Register_Screen<TB_DS_BONUS_Grp>("TB_DS_BONUS_Grp", "b_ds_bonus_grp.json", embedded::distr_b_ds_bonus_grp_json);
  Register_Screen<TB_DS_Qual_Unit>("TB_DS_Qual_Unit", "b_ds_qual_unit.json", embedded::distr_b_ds_qual_unit_json);
  Register_Screen<TB_DS_Qual_Grp>("TB_DS_Qual_Grp", "b_ds_qual_grp.json", embedded::distr_b_ds_qual_grp_json);
  // From here on one class is registered under five names, each with its own definition; a further
  // search of this kind needs a definition and a line here, not a new class.
  Register_Screen<TS_DS_Plan_Search>("TS_DS_DISTR_TYPE", "s_ds_distr_type.json", embedded::distr_s_ds_distr_type_json);
  Register_Screen<TS_DS_Plan_Search>("TS_DS_BONUS_UNIT", "s_ds_bonus_unit.json", embedded::distr_s_ds_bonus_unit_json);
  Register_Screen<TS_DS_Plan_Search>("TS_DS_BONUS_GRP", "s_ds_bonus_grp.json", embedded::distr_s_ds_bonus_grp_json);
  Register_Screen<TS_DS_Plan_Search>("TS_DS_QUAL_UNIT", "s_ds_qual_unit.json", embedded::distr_s_ds_qual_unit_json);
  Register_Screen<TS_DS_Plan_Search>("TS_DS_QUAL_GRP", "s_ds_qual_grp.json", embedded::distr_s_ds_qual_grp_json);
}

}  // namespace vdo
