// The program and bonus program definition screens (see program_def_forms.h).
#include "distribution/screens/invoices/program_def_forms.h"

#include <string>
#include <string_view>

#include "controls/base/control.h"
#include "controls/edits/date_edit.h"
#include "core/date_text.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/text.h"
#include "distribution/invoices/choice_codes.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"

namespace vdo {

namespace embedded {
extern const std::string_view distr_b_ds_program_offer_json;
extern const std::string_view distr_b_ds_bonus_prog_offer_json;
}  // namespace embedded

namespace {

// Also the span Lay_Out_Program lays out: with 3 months the program's first day falls in the same
// month as the _MONTH1 control, two months before PROGRAM_MONTH.
constexpr int kDefault_Months = 3;

// A missing control or text that does not parse yields a default Decimal, so Rest_BP can subtract
// half-filled fields without checking each one.
Decimal control_dec(U_Abs_form& form, const std::string& name) {
  Decimal value;
  auto* control = dynamic_cast<O_Control*>(form.Get_Control(name));
  if (control == nullptr || Text2Dec(control->GetAsText(), value) != 0) return Decimal();
  return value;
}

}  // namespace

// ---- Shared ------------------------------------------------------------------------------------------

O_Grid* O_Program_Def_Form::Item_Grid(const char* panel, const std::string& prefix, bool item_bp, int top,
                                      int height) {
  // A panel that is not found leaves parent null: Make_Grid then puts the grid on the screen
  // itself, and the width below falls back to 400.
  QWidget* parent = findChild<QWidget*>(panel);
  const std::string name = prefix + "_ITEM_GRID";
  O_Grid* grid = Make_Grid(parent, name.c_str(), Item_Table().c_str());
  // These strings must stay named locals, since the column list keeps only their c_str() pointers
  // until Add_Editor_Columns has run. With prefix C1_MONTH1 the ids are C1_MONTH1_QTY and so on,
  // but the BP id drops the first three characters and becomes MONTH1_ITEM_BP. That cut relies on
  // a two-character mark followed by an underscore.
  const std::string counter = prefix + "_COUNTER", item = prefix + "_ITEM_ID", item_name = prefix + "_ITEM_NAME",
                    qty = prefix + "_QTY";
  // The month grids' item BP columns are MONTH1_ITEM_BP / MONTH2_ITEM_BP.
  const std::string bp = prefix == "PROGRAM" ? std::string("PROGRAM_ITEM_BP") : prefix.substr(3) + "_ITEM_BP";
  // A month grid with an item BP column narrows its others to fit its panel.
  const bool narrow = item_bp && prefix != "PROGRAM";
  // The ids differ from grid to grid while the table fields (ITEM_ID, QTY, PROGRAM_ITEM_BP) stay
  // the same, because all three grids store into one table.
  std::vector<Editor_Column> columns = {
      {counter.c_str(), IS_COUNTER_COLUMN, "COUNTER", nullptr, "#", "#", true, CONTROL_IS_DISPLAYED, 40},
      {item.c_str(), IS_EDIT, "ITEM_ID", nullptr, "رقم الصنف", "Item No.", true, CONTROL_IS_EDITED, narrow ? 90 : 120},
      {item_name.c_str(), IS_TEXT_EDIT, "ASHORT", "LSHORT", "الإسم", "Name", false, CONTROL_IS_DISPLAYED,
       narrow ? 110 : 140},
      {qty.c_str(), IS_NUM_EDIT, "QTY", nullptr, "الكمية", "Qty", true, CONTROL_IS_EDITED, narrow ? 60 : 70},
  };
  if (item_bp)
    columns.push_back({bp.c_str(), IS_NUM_EDIT, "PROGRAM_ITEM_BP", nullptr, "عدد النقاط المطلوبة", "Needed BP", true,
                       CONTROL_IS_EDITED, narrow ? 96 : 130});
  Add_Editor_Columns(grid, columns);
  // The lookups by id work only once the columns have been added, and their results are used
  // without a null check, so a renamed id must be changed in both places.
  O_Column* item_col = grid->get_column_by_id(item);
  item_col->SetDict_ID("ST_ITEM");
  item_col->SetValidate_On_Change_Only(kLogicTrue);
  item_col->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { ITEM_ID_Valid(c, r, ok); });
  O_Column* name_col = grid->get_column_by_id(item_name);
  name_col->SetMaster_Col_Id(item);
  name_col->SetExternal_Ctrl(true);
  grid->get_column_by_id(qty)->SetDict_ID("ST_QTY");
  grid->SetOnPreValidate([this](O_PreControl* s, T_Logic& ok) { data_GridPreValidate(s, ok); });
  // Leaves 8 on each side of the panel: a panel 500 wide gets a grid of 484.
  Place_Editor_Grid(*this, grid, 8, top, parent != nullptr ? parent->width() - 16 : 400, height);
  // Has to follow the SetDict_ID calls above, since each column loads from the dictionary entry it
  // was given. Columns count from 0 here, while grid rows count from 1.
  for (int i = 0; i < grid->columncount(); ++i) grid->get_column(i)->Load_From_Dict();
  return grid;
}

// The base screen is created first because Item_Grid looks its panels up by name. Each grid then
// gets its own key event, which is what keeps the three sets of rows apart in the shared item
// table. The program grid always has the item BP column; the month grids have it only when
// Month_Item_BP() says so.
void O_Program_Def_Form::Create(QWidget* owner) {
  O_DEForm::Create(owner);
  const bool month_bp = Month_Item_BP();
  f_month1 = Item_Grid("MONTH1_PANEL", Name_Of("_MONTH1"), month_bp, 86, 156);
  f_month1->SetKey_Flds_Event([this](O_Flds* flds) { C1_MONTH1_ITEM_GRIDKey_Flds_Event(flds); });
  f_month2 = Item_Grid("MONTH2_PANEL", Name_Of("_MONTH2"), month_bp, 86, 156);
  f_month2->SetKey_Flds_Event([this](O_Flds* flds) { C1_MONTH2_ITEM_GRIDKey_Flds_Event(flds); });
  f_program = Item_Grid("PROGRAM_PANEL", "PROGRAM", true, 116, 166);
  f_program->SetKey_Flds_Event([this](O_Flds* flds) { PROGRAM_ITEM_GRIDKey_Flds_Event(flds); });
}

// Holds the handlers whose names are the same on both screens. Handlers named after the mark (C1_
// or P1_) are added by each screen's own table, which chains to this one by pointer, so this table
// has to be a static that outlives them.
const O_Form_Handlers& O_Program_Def_Form::Class_Handlers() {
  static const O_Form_Handlers table = [] {
    using F = O_Program_Def_Form;
    O_Form_Handlers t;
    t.Add("DetailedInitData", &F::DetailedInitData);
    t.Add("NO_OF_MONTHSInitData", &F::NO_OF_MONTHSInitData);
    t.Add("PROGRAM_MONTHChangeValue", &F::PROGRAM_MONTHChangeValue);
    t.Add("PROGRAM_MONTHChangeBuffer", &F::PROGRAM_MONTHChangeBuffer);
    t.Add("PROGRAM_BPValidate", &F::PROGRAM_BPValidate);
    return t;
  }();
  return table;
}

std::string O_Program_Def_Form::Item_Table() const { return std::string(Code_Name()) + "_ITEM_TBL"; }

// An unchanged code leaves OK as the caller set it and skips the check; the rest BP is
// recalculated only after a valid change.
void O_Program_Def_Form::Code_Validate(O_PreControl* Sender, T_Logic& OK) {
  auto* code = dynamic_cast<O_Control*>(Sender);
  if (code == nullptr || code->Is_Value_Changed() != kLogicTrue) return;
  OK = Check_Code(Sender);
  if (OK == kLogicTrue) Calc_Rest_BP();
}

// "1" is the value data_GridPreValidate asks for, so a new record starts with its item grids open,
// until a checked code sets the flag from its level.
void O_Program_Def_Form::DetailedInitData(O_PreControl* Sender) {
  if (auto* detailed = dynamic_cast<O_Control*>(Sender)) detailed->SetAsText("1");
}

void O_Program_Def_Form::NO_OF_MONTHSInitData(O_PreControl* Sender) {
  if (auto* months = dynamic_cast<O_Control*>(Sender)) months->SetAsInt(kDefault_Months);
}

// Finds the two date controls by adding suffixes to the month control's name and does nothing
// unless all three exist. February 2023 gives the 1st and the 28th; an emptied month clears both
// dates, so no old range stays beside it.
void O_Program_Def_Form::Fill_Month_Days(const std::string& month) {
  auto* control = dynamic_cast<O_Month_EDIT*>(Get_Control(month));
  auto* from = dynamic_cast<O_Control*>(Get_Control(month + "_FROM_DATE"));
  auto* to = dynamic_cast<O_Control*>(Get_Control(month + "_TO_DATE"));
  if (control == nullptr || from == nullptr || to == nullptr) return;
  if (control->Empty_Data() == kLogicTrue) {
    from->Clear_Data();
    to->Clear_Data();
    return;
  }
  from->SetAsDate(control->First_Date_In_Month());
  to->SetAsDate(control->Last_Date_In_Month());
}

void O_Program_Def_Form::C1_MONTH1ChangeValue(O_PreControl*) { Fill_Month_Days(Name_Of("_MONTH1")); }
void O_Program_Def_Form::C1_MONTH1ChangeBuffer(O_PreControl*) { Fill_Month_Days(Name_Of("_MONTH1")); }
void O_Program_Def_Form::C1_MONTH2ChangeValue(O_PreControl*) { Fill_Month_Days(Name_Of("_MONTH2")); }
void O_Program_Def_Form::C1_MONTH2ChangeBuffer(O_PreControl*) { Fill_Month_Days(Name_Of("_MONTH2")); }
void O_Program_Def_Form::PROGRAM_MONTHChangeValue(O_PreControl*) { Lay_Out_Program(); }
void O_Program_Def_Form::PROGRAM_MONTHChangeBuffer(O_PreControl*) { Lay_Out_Program(); }

// Works back from the program month. For May with NO_OF_MONTHS 3, the program runs from 1 March to
// 31 May, _MONTH1 becomes March and _MONTH2 April.
void O_Program_Def_Form::Lay_Out_Program() {
  auto* month = dynamic_cast<O_Month_EDIT*>(Get_Control("PROGRAM_MONTH"));
  if (month == nullptr || month->Empty_Data() == kLogicTrue) return;
  Fill_Month_Days("PROGRAM_MONTH");
  const std::string first = month->First_Date_In_Month();
  const int months = Text2Int(Ctrl_Text("NO_OF_MONTHS"));
  const auto set_date = [this](const std::string& name, const std::string& date) {
    if (auto* control = dynamic_cast<O_Control*>(Get_Control(name))) control->SetAsDate(date);
  };
  // The program month counts as one of the months, hence 1 - months: 3 steps back two months, and
  // 1 stays in the month itself.
  set_date("PROGRAM_FROM_DATE", Add_Months_To_Date(first, 1 - months));
  set_date("PROGRAM_TO_DATE", month->Last_Date_In_Month());
  // Each month control fills its own days on the change of its value.
  set_date(Name_Of("_MONTH1"), Add_Months_To_Date(first, -2));
  set_date(Name_Of("_MONTH2"), Add_Months_To_Date(first, -1));
}

// These three BP checks never touch OK, so they reject nothing; they only refresh the rest BP
// after an entry.
void O_Program_Def_Form::C1_MONTH1_BPValidate(O_PreControl*, T_Logic&) { Calc_Rest_BP(); }
void O_Program_Def_Form::C1_MONTH2_BPValidate(O_PreControl*, T_Logic&) { Calc_Rest_BP(); }
void O_Program_Def_Form::PROGRAM_BPValidate(O_PreControl*, T_Logic&) { Calc_Rest_BP(); }

// Serves all three item grids: items can be entered only while the code is a detailed one.
void O_Program_Def_Form::data_GridPreValidate(O_PreControl*, T_Logic& OK) {
  OK = Ctrl_Text("DETAILED") == "1" ? kLogicTrue : kLogicFalse;
}

void O_Program_Def_Form::ITEM_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK) { Check_Cell(Col, Row_No, OK); }

// Ties a grid's rows to the header code and to one PROGRAM_CHOICE value built from the mark and
// the suffix. Each grid needs its own suffix, or two of them would show and save the same rows.
void O_Program_Def_Form::Grid_Keys(O_Flds* Flds, const char* suffix) {
  Flds->Add_Text_Fld(Code_Name(), Ctrl_Text(Code_Name()));
  Flds->Add_Text_Fld("PROGRAM_CHOICE", Mark_Kind_Code(Mark(), suffix));
}

void O_Program_Def_Form::C1_MONTH1_ITEM_GRIDKey_Flds_Event(O_Flds* Flds) { Grid_Keys(Flds, kChoice_1); }
void O_Program_Def_Form::C1_MONTH2_ITEM_GRIDKey_Flds_Event(O_Flds* Flds) { Grid_Keys(Flds, kChoice_2); }
void O_Program_Def_Form::PROGRAM_ITEM_GRIDKey_Flds_Event(O_Flds* Flds) { Grid_Keys(Flds, kChoice_3); }

// Program BP less both month BPs: 300 with 100 and 120 leaves 80. A failed subtraction gives a
// default Decimal, and nothing here stops the result from going below zero.
Decimal O_Program_Def_Form::Rest_BP() {
  Decimal rest;
  if (Dec_Sub(control_dec(*this, "PROGRAM_BP"), control_dec(*this, Name_Of("_MONTH1_BP")), rest) != 0 ||
      Dec_Sub(rest, control_dec(*this, Name_Of("_MONTH2_BP")), rest) != 0)
    return Decimal();
  return rest;
}

// The rest is derived, never entered, so whatever changes one of its three inputs has to call this
// again.
void O_Program_Def_Form::Calc_Rest_BP() {
  auto* rest = dynamic_cast<O_Control*>(Get_Control(Name_Of("_REST_BP")));
  if (rest == nullptr) return;
  // The bonus programs always have a third-month BP; the programs only for
  // the kind C1.
  const bool applies = std::string(Prefix()) == kMark_P1 || Is_Mark_C1(Mark());
  rest->SetAsText(Dec2Text(applies ? Rest_BP() : Decimal()));
}

// ---- Programs ----------------------------------------------------------------------------------------

const O_Form_Handlers& TB_DS_Program_OFFER::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TB_DS_Program_OFFER;
    using B = O_Program_Def_Form;
    // Chains to the shared table, so only this screen's own names are added here.
    O_Form_Handlers t(&O_Program_Def_Form::Class_Handlers());
    t.Add("DS_PROGRAM_OFFERValidate", &B::Code_Validate);
    t.Add("C1_MONTH1ChangeValue", &B::C1_MONTH1ChangeValue);
    t.Add("C1_MONTH1ChangeBuffer", &B::C1_MONTH1ChangeBuffer);
    t.Add("C1_MONTH2ChangeValue", &B::C1_MONTH2ChangeValue);
    t.Add("C1_MONTH2ChangeBuffer", &B::C1_MONTH2ChangeBuffer);
    t.Add("C1_MONTH1_BPValidate", &B::C1_MONTH1_BPValidate);
    t.Add("C1_MONTH2_BPValidate", &B::C1_MONTH2_BPValidate);
    t.Add("PROGRAM_BPPreValidate", &F::PROGRAM_BPPreValidate);
    t.Add("NEW_DISTR_FROM_DATEPreValidate", &F::NEW_DISTR_DATEPreValidate);
    t.Add("NEW_DISTR_TO_DATEPreValidate", &F::NEW_DISTR_DATEPreValidate);
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    return t;
  }();
  return table;
}

// The init handler is attached in code, after the base has created the screen, because the kind
// control is looked up by name.
void TB_DS_Program_OFFER::Create(QWidget* owner) {
  O_Program_Def_Form::Create(owner);
  // A new program starts as the list shows it: C1.
  if (auto* kind = dynamic_cast<O_Control*>(Get_Control("PROGRAM_KIND")))
    kind->SetOnInitData([](O_PreControl* sender) {
      if (auto* c = dynamic_cast<O_Control*>(sender)) c->SetAsText(kMark_C1);
    });
}

// Both the entry rule for PROGRAM_BP and the save ask here, so an empty kind counts as C1 in each
// of them.
std::string TB_DS_Program_OFFER::Program_Kind_Mark() {
  const std::string kind = Ctrl_Text("PROGRAM_KIND");
  return kind.empty() ? std::string(kMark_C1) : kind;
}

// Other kinds take their BP per item, in the program grid's PROGRAM_ITEM_BP column.
void TB_DS_Program_OFFER::PROGRAM_BPPreValidate(O_PreControl*, T_Logic& OK) {
  OK = Is_Mark_C1(Program_Kind_Mark()) ? kLogicTrue : kLogicFalse;
}

void TB_DS_Program_OFFER::NEW_DISTR_DATEPreValidate(O_PreControl*, T_Logic&) {}

void TB_DS_Program_OFFER::O_DEFrmProp1Before_Save(T_Logic&) {
  // The engine and the third month's BP read an empty kind as C1: so does
  // the save, which would otherwise lose the only BP of such a program.
  if (Is_Mark_C1(Program_Kind_Mark())) {
    // C1 keeps the header's PROGRAM_BP and blanks the BP of every program grid row; any other kind
    // does the reverse. A value typed before the kind was changed is therefore not stored beside
    // the one in use. The month grids are left alone.
    if (O_Grid* grid = Program_Grid())
      for (int row = 1; row <= grid->Row_Count(); ++row) grid->Set_astext("PROGRAM_ITEM_BP", row, "");
  } else if (auto* bp = dynamic_cast<O_Control*>(Get_Control("PROGRAM_BP"))) {
    bp->Clear_Data();
  }
}

// ---- Bonus programs ----------------------------------------------------------------------------------

const O_Form_Handlers& TB_DS_BONUS_PROG_OFFER::Form_Handlers() const {
  // The P1_ names are bound to the methods named C1_, which works because those build their
  // control names through Name_Of instead of spelling out a mark.
  static const O_Form_Handlers table = [] {
    using B = O_Program_Def_Form;
    O_Form_Handlers t(&O_Program_Def_Form::Class_Handlers());
    t.Add("DS_BONUS_PROG_OFFERValidate", &B::Code_Validate);
    t.Add("P1_MONTH1ChangeValue", &B::C1_MONTH1ChangeValue);
    t.Add("P1_MONTH1ChangeBuffer", &B::C1_MONTH1ChangeBuffer);
    t.Add("P1_MONTH2ChangeValue", &B::C1_MONTH2ChangeValue);
    t.Add("P1_MONTH2ChangeBuffer", &B::C1_MONTH2ChangeBuffer);
    t.Add("P1_MONTH1_BPValidate", &B::C1_MONTH1_BPValidate);
    t.Add("P1_MONTH2_BPValidate", &B::C1_MONTH2_BPValidate);
    return t;
  }();
  return table;
}

std::string TB_DS_BONUS_PROG_OFFER::Bonus_Program_Mark() const { return kMark_P1; }

// Each call ties a class to its definition's file name and to the embedded text of that same
// definition, so the three arguments have to be changed together.
void Register_Program_Def_Screens() {
  Register_Screen<TB_DS_Program_OFFER>("TB_DS_Program_OFFER", "b_ds_program_offer.json",
                                       embedded::distr_b_ds_program_offer_json);
  Register_Screen<TB_DS_BONUS_PROG_OFFER>("TB_DS_BONUS_PROG_OFFER", "b_ds_bonus_prog_offer.json",
                                          embedded::distr_b_ds_bonus_prog_offer_json);
}

}  // namespace vdo
