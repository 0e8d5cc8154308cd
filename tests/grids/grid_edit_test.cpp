// Editing a grid: cell validation (duplicates, key columns, rounding), the
// keys that leave the grid and the row operations, rows as field lists and
// the save protocol, the edit columns and the edit control over its cell.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/qt_text.h"
#include "controls/dialogs/calendar.h"
#include "controls/edits/code_edit.h"
#include "controls/edits/date_edit.h"
#include "controls/edits/number_edit.h"
#include "core/codec.h"
#include "core/data_table.h"
#include "core/globals.h"
#include "data/table_info_entry.h"
#include "grids/columns/column_factory.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/custom_grid.h"
#include "kit/core_test_scope.h"
#include "kit/core_test_services.h"
#include "kit/message_recorder.h"
#include "kit/modal_driver.h"
#include "kit/test_screen.h"
#include "modules/popup_menu.h"
#include "session/defaults.h"

namespace vdo {
namespace {

// The four edit kinds registered for a test, the makers before put back.
struct Edit_Columns_Scope {
  std::vector<std::pair<T_Control_Type, T_Column_Maker>> before;
  Edit_Columns_Scope() {
    for (T_Control_Type kind : {IS_EDIT, IS_TEXT_EDIT, IS_NUM_EDIT, IS_DATE_EDIT})
      before.emplace_back(kind, Register_Column_Kind(kind, nullptr));
    Register_Edit_Columns();
  }
  ~Edit_Columns_Scope() {
    for (auto& [kind, maker] : before) Register_Column_Kind(kind, maker);
  }
};

// A grid on a test screen, edited, with code, name and amount columns.
struct Edit_Grid : ::testing::Test {
  Core_Test_Scope scope;
  Message_Recorder messages;
  Edit_Columns_Scope kinds;
  Test_Screen screen;
  O_Custom_Grid* grid = new O_Custom_Grid(&screen);

  Edit_Grid() {
    Main_Data().env_type = etdesktop;
    grid->setObjectName("LINES");
    grid->SetCtrl_Mode(CONTROL_IS_EDITED);
    screen.add(grid);
  }
  O_Column* add(const std::string& id, T_Control_Type type = IS_EDIT) { return grid->Add_column(id, type); }
  void rows(int n) {
    for (int i = 0; i < n; ++i) grid->Add_Empty_Row();
  }
  void at(int col, int row) { grid->Go_To_Location(col, row); }
  bool key(int k, T_Shift_State shift = kShiftNone) { return grid->Handle_The_Key(k, shift); }
  // The boxes shown with the message number.
  int shown(int number) {
    int n = 0;
    for (const auto& box : messages.boxes) n += box.text.find(std::to_string(number)) != std::string::npos;
    return n;
  }
};

// ---------------------------------------------------------------------------
// Cell validation

TEST_F(Edit_Grid, DuplicateValueIsRefusedOnceAndKeepsTheCursor) {
  O_Column* code = add("CODE");
  add("NAME");
  code->SetNo_Duplication(kLogicTrue);
  rows(3);
  code->Set_AsText(1, "A1");
  code->Set_AsText(2, "B2");
  code->Set_AsText(3, "a1");  // the ID column upper-cases before comparing
  at(0, 3);
  EXPECT_TRUE(key(key::kTab));
  EXPECT_EQ(shown(1130), 1);
  EXPECT_EQ(grid->Current_Col(), 0);
  EXPECT_EQ(grid->Current_Row(), 3);
  EXPECT_EQ(grid->Stable(), kLogicTrue);
  // An empty cell is never a duplicate; a changed value no longer is one.
  code->Set_AsText(3, "");
  code->Set_AsText(2, "");
  EXPECT_EQ(code->Validate_Cell(3), kLogicTrue);
  code->Set_AsText(3, "C3");
  EXPECT_EQ(code->Validate_Cell(3), kLogicTrue);
  code->Set_AsText(1, "C3");
  EXPECT_EQ(code->Validate_Cell(1), kLogicFalse);
  EXPECT_EQ(shown(1130), 2);
}

TEST_F(Edit_Grid, KeyColumnRules) {
  // Columns: the key text, the row whose NAME is validated, expected answer,
  // expected messages.
  struct Case {
    const char* name;
    const char* key;
    int row;
    T_Logic answer;
    std::size_t errors;
  };
  const Case cases[] = {
      {"one key column, empty key: passes unchecked", "CODE", 2, '1', 0},
      {"one key column, key filled: checked", "CODE", 1, '0', 1},
      {"two keys: no key column, checked", "CODE;REF", 2, '0', 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Test_Screen s;
    auto* g = new O_Custom_Grid(&s);
    O_Column* code = g->Add_column("CODE", IS_EDIT);
    O_Column* ref = g->Add_column("REF", IS_EDIT);
    O_Column* name = g->Add_column("NAME", IS_EDIT);
    name->SetNo_Duplication(kLogicTrue);
    g->SetRow_Key_Col_Id(c.key);
    for (int i = 0; i < 3; ++i) g->Add_Empty_Row();
    code->Set_AsText(1, "K1");
    code->Set_AsText(3, "K3");
    for (int row = 1; row <= 3; ++row) name->Set_AsText(row, "SAME"), ref->Set_AsText(row, "R");
    messages.clear();
    EXPECT_EQ(name->Validate_Cell(c.row), c.answer);
    EXPECT_EQ(static_cast<std::size_t>(shown(1130)), c.errors);
  }
}

TEST_F(Edit_Grid, EmptiedKeyAboveAFilledKeyIsRefusedSilently) {
  O_Column* code = add("CODE");
  O_Column* name = add("NAME");
  grid->SetRow_Key_Col_Id("CODE");
  rows(4);
  for (int row = 1; row <= 4; ++row) code->Set_AsText(row, "K" + std::to_string(row));
  for (int row = 1; row <= 4; ++row) code->assign_Old_Value_Cell(row);
  code->Set_AsText(2, "");
  EXPECT_EQ(code->Validate_Cell(2), kLogicFalse);
  EXPECT_TRUE(messages.boxes.empty());
  // Row 3's key empty, row 4's not: emptying row 2's key is accepted.
  code->Set_AsText(3, "");
  EXPECT_EQ(code->Validate_Cell(2), kLogicTrue);

  // Changing a key with Clear_Row_On_Change empties the later cells.
  name->Set_AsText(1, "first");
  code->assign_Old_Value_Cell(1);
  code->Set_AsText(1, "K9");
  EXPECT_EQ(code->Validate_Cell(1), kLogicTrue);
  EXPECT_EQ(name->Get_AsText(1), "");
  // Without the flag the row keeps its cells.
  code->SetClear_Row_On_Change(kLogicFalse);
  name->Set_AsText(1, "kept");
  code->Set_AsText(1, "K8");
  EXPECT_EQ(code->Validate_Cell(1), kLogicTrue);
  EXPECT_EQ(name->Get_AsText(1), "kept");
}

TEST_F(Edit_Grid, NumberTypedInTheEditorIsRoundedAndMarksTheRowOnlyWhenItsTextChanges) {
  O_Column* amount = add("AMOUNT", IS_NUM_EDIT);
  amount->SetDecimals(2);
  rows(1);
  amount->Set_AsNum(1, 2.35L);
  at(0, 1);
  amount->Set_Col_Focused();
  ASSERT_NE(dynamic_cast<O_Num_EDIT*>(amount->Edit_Control()), nullptr);
  ASSERT_EQ(amount->Col_Is_Focused(), kLogicTrue);
  O_Value* typed = amount->Edit_Control()->Get_Buffer(amount->GetLanguage());
  // Columns: typed number, stored text, row marked changed.
  struct Case {
    long double typed;
    const char* stored;
    T_Logic changed;
  };
  for (const Case& c : {Case{2.346L, "2.35", '0'}, Case{2.344L, "2.34", '1'}, Case{7.0L, "7", '1'}}) {
    SCOPED_TRACE(c.stored);
    grid->Set_Grid_Data_Not_Changed();
    typed->SetAsNum(c.typed);
    amount->Copy_Value_From_Control2Cell();
    EXPECT_EQ(amount->Get_AsText(1), c.stored);
    EXPECT_EQ(grid->Get_Row_Changed(1), c.changed);
  }
}

// The quantity's editor over its cell, as a clerk meets it: a minus in a
// number that takes none is refused aloud once and changes nothing; Escape
// gives a typed-over cell back its last good value (and on an unchanged
// cell goes on to the screen); a screen clearing or loading closes the
// editor.
TEST_F(Edit_Grid, TheQuantityEditorRefusesAMinusAndEscapeUndoesTheCell) {
  add("CODE");
  auto* qty = dynamic_cast<O_Num_Column*>(add("QTY", IS_NUM_EDIT));
  ASSERT_NE(qty, nullptr);
  qty->SetSigned(kLogicFalse);
  qty->SetDecimals(0);
  grid->setGeometry(10, 10, 400, 200);
  rows(1);
  qty->Set_AsText(1, "3");
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
  at(1, 1);
  qty->Set_Col_Focused();
  EXPECT_EQ(qty->Validate_Cell(1), kLogicTrue);
  auto* edit = dynamic_cast<O_PreEDIT*>(qty->Edit_Control());
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(edit->isVisible());

  edit->EDIT()->selectAll();
  QTest::keyClick(edit->EDIT(), Qt::Key_Minus);
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_NE(messages.boxes[0].text.find("Negative Value Not Allowed"), std::string::npos) << messages.boxes[0].text;
  EXPECT_EQ(edit->EDIT()->Text(), "3");

  edit->EDIT()->selectAll();
  QTest::keyClicks(edit->EDIT(), "25");
  qty->Copy_Value_From_Control2Cell();
  ASSERT_EQ(qty->Get_AsText(1), "25");
  EXPECT_TRUE(key(key::kEscape));
  EXPECT_EQ(qty->Get_AsText(1), "3");
  EXPECT_EQ(edit->EDIT()->Text(), "3");
  EXPECT_FALSE(key(key::kEscape)) << "an unchanged cell leaves Escape to the screen";
  EXPECT_EQ(messages.boxes.size(), 1u);

  grid->Close_Cell_Editor();
  EXPECT_FALSE(edit->isVisible());
  EXPECT_EQ(qty->Col_Is_Focused(), kLogicFalse);
}

// ---------------------------------------------------------------------------
// Keys

TEST_F(Edit_Grid, LeavingTheGridByKeys) {
  O_Column* code = add("CODE");
  add("NAME");
  rows(1);
  at(0, 1);
  // Tab on the empty last row leaves forwards.
  EXPECT_TRUE(key(key::kTab));
  EXPECT_EQ(grid->Hit_Bottom(), kLogicTrue);
  EXPECT_EQ(grid->Out(), kLogicTrue);
  EXPECT_TRUE(screen.last_forward);

  // With Confirm_Exit the question -1003 comes first; Cancel stays.
  grid->SetConfirm_Exit(kLogicTrue);
  messages.answer(kLogicFalse);
  EXPECT_TRUE(key(key::kEnter));
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_NE(messages.boxes[0].text.find("1003"), std::string::npos);
  EXPECT_EQ(grid->Out(), kLogicFalse);
  EXPECT_EQ(grid->Hit_Bottom(), kLogicFalse);
  EXPECT_EQ(grid->Current_Row(), 1);
  grid->SetConfirm_Exit(kLogicFalse);

  // Shift+Tab on the first stop of a filled row leaves backwards.
  code->Set_AsText(1, "X");
  EXPECT_TRUE(key(key::kTab, kShiftShift));
  EXPECT_EQ(grid->Hit_Top(), kLogicTrue);
  EXPECT_FALSE(screen.last_forward);
  // Home goes to the row's first cell, as Ctrl+Home; keys the grid does
  // not take.
  EXPECT_EQ(grid->Key_To_Action(key::kHome, kShiftNone), kaHOME);
  EXPECT_FALSE(key(key::kEnd));
  EXPECT_FALSE(key(key::kTab, kShiftShift | kShiftCtrl));
  EXPECT_EQ(grid->Key_To_Action(key::kY, kShiftCtrl), kaDeleteRow);
  EXPECT_EQ(grid->Key_To_Action(key::kEnter, kShiftAlt), kaExitPrev);
}

// ---------------------------------------------------------------------------
// Rows

TEST_F(Edit_Grid, InsertAndAppendLimits) {
  O_Column* code = add("CODE");
  grid->SetAppend(kLogicTrue);
  rows(1);
  at(0, 1);
  EXPECT_TRUE(key(key::kN, kShiftCtrl));  // only the empty row: nothing
  EXPECT_EQ(grid->Row_Count(), 1);

  code->Set_AsText(1, "A");
  rows(2);
  code->Set_AsText(2, "B");
  code->Set_AsText(3, "C");
  at(0, 2);
  EXPECT_TRUE(key(key::kN, kShiftCtrl));
  EXPECT_EQ(grid->Row_Count(), 4);
  EXPECT_EQ(code->Get_AsText(2), "");
  EXPECT_EQ(code->Get_AsText(3), "B");

  grid->SetMax_Entry_Lines(4);
  EXPECT_EQ(grid->Add_Empty_Row(), 4);
  EXPECT_EQ(grid->Insert_Empty_Row(1), 1);
  EXPECT_EQ(grid->Row_Count(), 4);
  grid->SetMax_Entry_Lines(1);  // no limit
  EXPECT_EQ(grid->Add_Empty_Row(), 5);
}

TEST_F(Edit_Grid, DeletingRows) {
  O_Column* code = add("CODE");
  grid->SetAppend(kLogicTrue);
  rows(1);
  code->Set_AsText(1, "ONLY");
  const std::string key_before = grid->Get_Row_Info(1)->Row_Key();
  at(0, 1);
  messages.answer(kLogicTrue);
  EXPECT_TRUE(key(key::kY, kShiftCtrl));
  ASSERT_EQ(grid->Row_Count(), 1);
  EXPECT_EQ(code->Get_AsText(1), "");
  EXPECT_FALSE(grid->Get_Row_Info(1)->Row_Key().empty());
  EXPECT_NE(grid->Get_Row_Info(1)->Row_Key(), key_before);

  // Denied "_GRID_DELETE_ROW", or a screen's "DELETE_ROW": nothing, no question.
  for (const char* item : {"_GRID_DELETE_ROW", "DELETE_ROW"}) {
    SCOPED_TRACE(item);
    code->Set_AsText(1, "KEEP");
    messages.clear();
    o_popup_menu_item* menu = grid->APopUpMenu()->Add_Menu(item, "", "", nullptr);
    menu->Setorg_mode(CONTROL_IS_DISPLAYED_NON_STOP);
    EXPECT_TRUE(key(key::kY, kShiftCtrl));
    EXPECT_EQ(code->Get_AsText(1), "KEEP");
    EXPECT_TRUE(messages.boxes.empty());
    menu->Setorg_mode(CONTROL_IS_EDITED);
  }

  // Remove_Empty_Rows on all-empty rows leaves one empty row.
  code->Set_AsText(1, "");
  rows(2);
  grid->Remove_Empty_Rows();
  EXPECT_EQ(grid->Row_Count(), 1);
}

TEST_F(Edit_Grid, DuplicateColumnsValuesComparesNormalisedTexts) {
  O_Column* code = add("CODE", IS_TEXT_EDIT);
  O_Column* date = add("DAY", IS_TEXT_EDIT);
  rows(3);
  code->Set_AsText(1, "abc");
  code->Set_AsText(3, "ABC");
  date->Set_AsText(1, "0000-00-00");
  EXPECT_EQ(grid->Duplicate_Columns_Values("CODE;DAY", 3), -1130);
  EXPECT_EQ(grid->Duplicate_Columns_Values("CODE;NOPE", 3), -1130);
  date->Set_AsText(3, "2026-01-01");
  EXPECT_EQ(grid->Duplicate_Columns_Values("CODE;DAY", 3), 0);
  EXPECT_EQ(grid->Duplicate_Columns_Values("", 3), 0);
}

// ---------------------------------------------------------------------------
// Field lists and saving

TEST_F(Edit_Grid, RowsAsFieldLists) {
  O_Column* a = add("P_A", IS_TEXT_EDIT);
  O_Column* b = add("P_B");
  for (auto [column, master] : {std::pair{a, "COLOR"}, std::pair{b, "SIZE"}}) {
    column->SetFld_Name_Arab("S_PARAM");
    column->SetMaster_FldName_Arab(master);
  }
  a->SetMaster_FldName_Latin("COLOR_L");
  rows(1);
  a->Set_AText(1, "red");
  a->Set_LText(1, "RED");
  b->Set_AsText(1, "XL");
  std::unique_ptr<O_Flds> flds = grid->Row2Flds(1, kLogicFalse);
  ASSERT_NE(flds, nullptr);
  EXPECT_EQ(flds->count(), 1);
  EXPECT_EQ(flds->get_text_param("S_PARAM", "SIZE"), "XL");
  EXPECT_EQ(flds->get_text_param("S_PARAM", "COLOR_L"), "RED");
  EXPECT_EQ(grid->Row2Flds(2, kLogicFalse), nullptr);

  // A list holding S_SERIAL makes the row existing with that key.
  O_Flds serial;
  serial.Add_Text_Fld("S_SERIAL", "777");
  EXPECT_EQ(grid->Fill_Row_From_Flds(1, &serial, kLogicFalse), 0);
  EXPECT_EQ(grid->Get_Row_Info(1)->Exist(), kLogicTrue);
  EXPECT_EQ(grid->Get_Row_Info(1)->Row_Key(), "777");
  O_Flds none;
  EXPECT_EQ(grid->set_row_exist_by_flds(1, &none), -1);
}

TEST_F(Edit_Grid, SearchesSumsAndTableCopies) {
  O_Column* code = add("CODE", IS_TEXT_EDIT);
  O_Column* qty = add("QTY", IS_NUM_EDIT);
  rows(3);
  code->Set_AsText(1, "abc");
  code->Set_AsText(2, "ABC");
  qty->Set_AsNum(1, 2);
  qty->Set_AsNum(2, 5);
  EXPECT_EQ(grid->Get_Columns_Index("CODE", "ABC"), 1);  // case ignored
  EXPECT_EQ(grid->Get_Columns_Index("CODE;NONE", "ABC;1"), -1);
  EXPECT_EQ(grid->get_column_sum("QTY", "CODE", "ABC"), 5);  // exact texts
  EXPECT_EQ(grid->get_column_sum("QTY", "", ""), 7);
  EXPECT_EQ(grid->get_column_sum("NONE", "", ""), 0);

  O_Data_Table table;
  grid->copy_grid2data_table(table);
  EXPECT_EQ(table.Rows_Count(), 2);  // the empty row is left out
  // Back into a grid whose last row is empty: that row is filled first.
  Test_Screen other;
  auto* copy = new O_Custom_Grid(&other);
  copy->setObjectName("LINES");
  copy->Add_column("CODE", IS_TEXT_EDIT);
  copy->Add_column("QTY", IS_NUM_EDIT);
  copy->Add_Empty_Row();
  copy->copy_data_table2grid(table);
  EXPECT_EQ(copy->Row_Count(), 2);
  EXPECT_EQ(copy->Get_astext("CODE", 1), "abc");
  EXPECT_EQ(copy->Get_asnum("QTY", 2), 5);
}

TEST_F(Edit_Grid, SaveProtocol) {
  struct Errors : Core_Test_Services {
    int error = 0;
    int Get_Session_Error_No(const std::string&) override { return error; }
  } session;
  Register_Core_Test_Services(&session);
  add("CODE");
  int before = 0, after = 0;
  grid->SetBefore_Save([&](O_Custom_Grid*, T_Logic&) { ++before; });
  grid->SetAfter_Save([&](O_Custom_Grid*, T_Logic&) { ++after; });
  // Saved to disk without a table of its own: -1192, Before_Save not fired
  // (the screen's master table is not the grid's).
  O_Table_Info header;
  screen.master_table = &header;
  grid->SetSaved2Disk(true);
  EXPECT_EQ(grid->Save_Grid(), -1192);
  EXPECT_EQ(before, 0);
  grid->SetSaved2Disk(false);
  EXPECT_EQ(grid->Save_Grid(), 0);
  EXPECT_EQ(after, 1);
  // A session error number replaces 0.
  session.error = -1176;
  EXPECT_EQ(grid->Save_Grid(), -1176);
  EXPECT_EQ(after, 1);
  session.error = 0;
  // A Before_Save veto answers 0 with nothing saved.
  grid->SetBefore_Save([](O_Custom_Grid*, T_Logic& ok) { ok = kLogicFalse; });
  EXPECT_EQ(grid->Save_Grid(), 0);
  EXPECT_EQ(after, 1);
  grid->SetOn_Save([](O_Custom_Grid*, T_Logic& ok) { ok = kLogicFalse; });
  grid->SetBefore_Save(nullptr);
  EXPECT_EQ(grid->Save_Grid(), -2);
}

// ---------------------------------------------------------------------------
// Edit columns

TEST_F(Edit_Grid, IdColumnUpperCasesWithoutCellChange) {
  O_Column* code = add("CODE");
  auto* id = dynamic_cast<O_ID_Column*>(code);
  ASSERT_NE(id, nullptr);
  rows(1);
  at(0, 1);
  code->Set_Col_Focused();  // the edit comes: codes are stored upper-cased
  ASSERT_NE(dynamic_cast<O_EDIT*>(code->Edit_Control()), nullptr);
  int changes = 0;
  code->SetOnCellChange([&](O_Column*, int) { ++changes; });
  code->Set_AsText(1, "ab1");
  changes = 0;
  EXPECT_EQ(code->Validate_Cell(1), kLogicTrue);
  EXPECT_EQ(code->Get_AsText(1), "AB1");
  EXPECT_EQ(changes, 0);
}

TEST_F(Edit_Grid, CtrlRCopiesTheCellAbove) {
  O_Column* name = add("NAME", IS_TEXT_EDIT);
  rows(5);
  name->Set_AsText(4, "fourth");
  name->Set_AsText(1, "first");
  auto* column = dynamic_cast<O_PreEdit_Column*>(name);
  ASSERT_NE(column, nullptr);
  at(0, 1);
  column->Copy_Prev_cell_Data();
  EXPECT_EQ(name->Get_AsText(1), "first");
  at(0, 5);
  name->Set_Col_Focused();
  auto* edit = dynamic_cast<O_PreEDIT*>(name->Edit_Control());
  ASSERT_NE(edit, nullptr);
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  edit->EDIT()->setFocus();
  QTest::keyClick(edit->EDIT(), Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(name->Get_AsText(5), "fourth");
  EXPECT_EQ(name->Get_AsText(4), "fourth");
}

TEST_F(Edit_Grid, NumericFormulaIsParsedOnlyWhenCalculated) {
  auto* net = dynamic_cast<O_Num_Column*>(add("NET", IS_NUM_EDIT));
  ASSERT_NE(net, nullptr);
  net->SetCalc_Exp("INV_AMOUNT-AMOUNT");
  net->Set_Parse_Exp();
  EXPECT_EQ(net->Parse_Exp(), nullptr);
  net->SetCalculated(kLogicTrue);
  net->Set_Parse_Exp();
  ASSERT_NE(net->Parse_Exp(), nullptr);
  EXPECT_EQ(net->Data_Type(), IS_NUMBER);
  auto* day = dynamic_cast<O_Date_Column*>(add("DAY", IS_DATE_EDIT));
  ASSERT_NE(day, nullptr);
  day->SetCentury_On(false);
  EXPECT_EQ(day->GetSizeInChar(), 8);
  Main_Data().Date_Type = HEJRY;
  day->SetDate_Type_Original(kLogicTrue);
  EXPECT_EQ(day->Date_Type(), HEJRY);
}

TEST_F(Edit_Grid, DateColumnTakesTheCalendarsDateOnActiveRowsOnly) {
  auto* day = dynamic_cast<O_Date_Column*>(add("DAY", IS_DATE_EDIT));
  ASSERT_NE(day, nullptr);
  day->SetDate_Type_Original(kLogicFalse);
  day->SetDate_Type(GREGORIAN);
  rows(2);
  day->Set_AsDate(1, "2024-03-15");
  at(0, 1);
  day->Set_Col_Focused();
  auto* edit = dynamic_cast<O_Date_EDIT*>(day->Edit_Control());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->Date_Type(), GREGORIAN);
  Modal_Driver driver;
  driver.then([](QDialog& dialog) {
    auto& form = static_cast<TCalendar_Form&>(dialog);
    form.CALENDAR->SetDay(20);
    QTest::mouseClick(form.OK_btn, Qt::LeftButton);
  });
  day->Fire_Button_Click();
  EXPECT_EQ(day->Get_AsDate(1), "2024-03-20");
  EXPECT_EQ(driver.runs, 1);
  // An inactive row opens nothing.
  at(0, 2);
  grid->Set_Active_Row(2, kLogicFalse);  // the last row: the cursor stays on it
  day->Fire_Button_Click();
  EXPECT_EQ(driver.runs, 1);
}

// The screen's share of calculated columns, as the data-entry screen does
// it: a formula's operands are the same row's cells of the columns named.
struct Calc_Screen : Test_Screen {
  O_Custom_Grid* grid = nullptr;
  std::vector<std::pair<std::string, TStringList>> formulas;
  void Add_Calc_Operand_List(const std::string& id, const TStringList& operands) override {
    formulas.emplace_back(id, operands);
  }
  int Ctrl_Affect_Calc_Ctrls(const std::string& id) override {
    for (int i = 0; i < static_cast<int>(formulas.size()); ++i)
      for (const std::string& operand : formulas[i].second)
        if (operand == id) return i;
    return -1;
  }
  int Calc_Exp_Ctrl(O_CustomControl* control, int row) override {
    for (auto& [id, operands] : formulas) {
      bool uses = false;
      for (const std::string& operand : operands) uses = uses || operand == control->ID();
      auto* target = dynamic_cast<O_Num_Column*>(grid->get_column_by_id(id));
      if (!uses || target == nullptr) continue;
      O_Parse_Exp* exp = target->Parse_Exp();
      exp->Init_Exp_Values();
      for (const std::string& operand : operands) exp->Set_Operand_Value(operand, grid->Get_asnum(operand, row));
      target->Set_AsNum(row, exp->Calc_Exp_Value());
    }
    return 0;
  }
};

TEST_F(Edit_Grid, CalculatedColumnFollowsEitherOperand) {
  Calc_Screen calc;
  calc.grid = new O_Custom_Grid(&calc);
  O_Column* inv = calc.grid->Add_column("INV_AMOUNT", IS_NUM_EDIT);
  O_Column* amount = calc.grid->Add_column("AMOUNT", IS_NUM_EDIT);
  auto* net = dynamic_cast<O_Num_Column*>(calc.grid->Add_column("NET", IS_NUM_EDIT));
  ASSERT_NE(net, nullptr);
  net->SetCalculated(kLogicTrue);
  net->SetCalc_Exp("INV_AMOUNT-AMOUNT");
  calc.grid->Adjust_Main_Columns();
  ASSERT_EQ(calc.formulas.size(), 1u);
  for (int i = 0; i < 2; ++i) calc.grid->Add_Empty_Row();
  inv->Set_AsNum(1, 100);
  amount->Set_AsNum(1, 30);
  inv->Set_AsNum(2, 10);
  EXPECT_EQ(net->Get_AsNum(1), 70);
  EXPECT_EQ(net->Get_AsNum(2), 10);
  amount->Set_AsNum(2, 4);
  EXPECT_EQ(net->Get_AsNum(2), 6);
  EXPECT_EQ(net->Get_AsNum(1), 70);
}

TEST_F(Edit_Grid, FocusStaysInTheGridUntilItsCellValidates) {
  O_Column* code = add("CODE");
  code->SetNo_Duplication(kLogicTrue);
  grid->setGeometry(10, 10, 300, 150);
  auto* outside = screen.add(new O_EDIT(&screen));
  outside->setGeometry(10, 180, 150, 22);
  rows(2);
  code->Set_AsText(1, "A");
  code->Set_AsText(2, "A");
  grid->Layout_Columns();
  screen.resize(340, 220);
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
  at(0, 2);
  grid->setFocus();  // entry: the cursor's column takes its edit
  ASSERT_NE(code->Edit_Control(), nullptr);
  EXPECT_EQ(code->Col_Is_Focused(), kLogicTrue);
  EXPECT_EQ(grid->In_Grid(), kLogicTrue);
  // Leaving with a duplicate in the current cell: refused, the focus comes back.
  outside->EDIT()->setFocus();
  EXPECT_FALSE(outside->EDIT()->hasFocus());
  EXPECT_EQ(shown(1130), 1);
  // Once the cell is valid the grid lets the focus go and hides its edit.
  code->Set_AsText(2, "B");
  outside->EDIT()->setFocus();
  EXPECT_TRUE(outside->EDIT()->hasFocus());
  EXPECT_EQ(grid->In_Grid(), kLogicFalse);
  EXPECT_EQ(code->Col_Is_Focused(), kLogicFalse);
}

// ---------------------------------------------------------------------------
// The edit control over its cell

// A grid of the table-bound kind, whose editor lies over the cell.
struct Table_Grid : O_Custom_Grid {
  using O_Custom_Grid::O_Custom_Grid;
  void Init_Ctrl_Type() override { F_Control_Type = IS_GRID; }
};

// A search grid whose rows 2 and 3 are marked.
struct Marked_Grid : O_Custom_Grid {
  using O_Custom_Grid::O_Custom_Grid;
  void Init_Ctrl_Type() override { F_Control_Type = IS_SEARCH_GRID; }
  int Is_Row_Marked(int row) override { return row == 2 || row == 3 ? 0 : -1; }
};

TEST_F(Edit_Grid, CellColoursWithoutUserDefinedGridColours) {
  Test_Screen s;
  auto* g = new Marked_Grid(&s);
  g->Init_Ctrl_Type();
  O_Column* code = g->Add_column("CODE", IS_EDIT);
  code->SetUseDefaults(true);
  for (int i = 0; i < 4; ++i) g->Add_Empty_Row();
  g->Go_To_Location(0, 1);
  EXPECT_EQ(code->Get_Paint_Color(1), kClYellow);  // current, not marked
  EXPECT_EQ(code->Get_Paint_Color(2), kClGreen);   // marked
  EXPECT_EQ(code->Get_Paint_Color(4), code->Cell_Color());
  g->Go_To_Location(0, 2);
  EXPECT_EQ(code->Get_Paint_Color(2), kClRed);  // marked and current
  // A cell's own colour wins, then its row's.
  g->Get_Row_Info(3)->SetColor(0x123456);
  EXPECT_EQ(code->Get_Paint_Color(3), 0x123456);
  code->Get_Cell_Info(3)->SetColor(0x654321);
  EXPECT_EQ(code->Get_Paint_Color(3), 0x654321);
}

TEST_F(Edit_Grid, EditControlLiesOverItsCellInBothLanguages) {
  QDir().mkpath(VDO_GRIDS_GRAB_DIR);
  for (T_Language language : {LATIN, ARABIC}) {
    SCOPED_TRACE(language == LATIN ? "English" : "Arabic");
    Test_Screen s;
    s.resize(420, 260);
    auto* g = new Table_Grid(&s);
    g->Init_Ctrl_Type();
    g->setObjectName("LINES");
    g->SetCtrl_Mode(CONTROL_IS_EDITED);
    g->SetMax_Lines(2);
    g->setGeometry(10, 10, 400, 230);
    std::vector<O_Column*> cols;
    for (const char* id : {"CODE", "NAME", "QTY"}) cols.push_back(g->Add_column(id, IS_EDIT));
    cols[1]->SetLine_No(2);  // the second display line
    cols[2]->SetOrder(3);
    for (int i = 0; i < 4; ++i) g->Add_Empty_Row();
    g->SetLanguage(language);
    g->Layout_Columns();
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    // The cell at column 3 (QTY), row 2.
    g->Go_To_Location(g->Col_Index_By_Id("QTY"), 2);
    O_Column* qty = g->get_column_by_id("QTY");
    qty->Set_AsText(2, "42");
    qty->Set_Col_Focused();
    O_Control* edit = qty->Edit_Control();
    ASSERT_NE(edit, nullptr);
    const O_Grid_Geometry geo = g->Grid_Geometry();
    const Grid_Rect cell = geo.Cell_Rect(g->Col_Index_By_Id("QTY"), 2);
    EXPECT_EQ(edit->geometry(), QRect(cell.left, cell.top, cell.width(), g->Row_Height() + g->Line_Width()));
    EXPECT_TRUE(edit->isVisible());
    if (language == ARABIC) EXPECT_EQ(cell.left, g->Actual_Rect().left());  // the last column reaches the left edge
    else EXPECT_EQ(cell.right, g->Actual_Rect().right());  // the room after its line
    s.grab().save(QString(VDO_GRIDS_GRAB_DIR) + (language == LATIN ? "/grid_edit_en.png" : "/grid_edit_ar.png"));
  }
}

}  // namespace
}  // namespace vdo
