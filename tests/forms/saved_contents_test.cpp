// Saved form contents on both engines, read back with raw SQL: a screen of
// a one-value edit, a two-language edit, a list box and a grid stored under
// a save id and put back (by the user's choice of id, and by the saved
// values loader); saving again replaces only that id; an empty id whose
// question is cancelled writes nothing; a failing insert leaves the
// previous set whole; another station's save in progress holds up no save
// of another id.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "controls/edits/code_edit.h"
#include "controls/edits/list_box.h"
#include "core/codec.h"
#include "core/text.h"
#include "data/db/faults.h"
#include "data/db/result.h"
#include "forms/engine/data_form.h"
#include "forms/engine/form_values.h"
#include "forms/engine/saved_contents.h"
#include "grids/grid/table_grid.h"
#include "kit/message_recorder.h"
#include "session/session_db_fixture.h"

namespace vdo {
namespace {

// Scripted save ids: the next answer of either question.
struct Scripted_Keys : O_Saved_Key_Questions {
  Scripted_Keys() : previous(Set_Saved_Key_Questions(this)) {}
  ~Scripted_Keys() override { Set_Saved_Key_Questions(previous); }
  std::string Ask_Rep_Config_Caption(const std::string&, T_Language) override { return ++asked, answer; }
  std::string Choose_Saved_Form_Key(const std::string&, const std::string& form_name, T_Language) override {
    chosen_for = form_name;
    return answer;
  }
  O_Saved_Key_Questions* previous;
  std::string answer;
  std::string chosen_for;
  int asked = 0;
};

// What one screen shows.
struct Contents {
  std::string code;               // one-value edit
  std::string aname, lname;       // two-language edit
  std::vector<std::string> items; // list box texts (keys "k" + text)
  std::vector<std::pair<std::string, std::string>> lines;  // grid rows; {"", ""} is an empty row
};

class SavedContentsTest : public testing_session::Session_Db_Test {
 protected:
  void SetUp() override {
    Session_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    values_ = sys_table("S_FORM_VALUES_TBL", "FORM_NAME");
  }

  // The screen "SC" + prefix, empty.
  std::unique_ptr<O_Form> screen() {
    auto form = Create_Form<O_Form>(nullptr);
    form->SetName("SC" + prefix_);
    form->form_data().Setlanguage(LATIN);
    form->SetOwner_Module_Id("DS");
    auto* code = new O_EDIT(form.get());
    code->setObjectName("CODE");
    form->Register_Control(code, 1);
    auto* name = new O_Text_EDIT(form.get());
    name->setObjectName("NAME");
    form->Register_Control(name, 2);
    auto* box = new O_ListBox(form.get());
    box->setObjectName("PICKS");
    form->Register_Control(box, 3);
    auto* grid = new O_Grid(form.get());
    grid->setObjectName("LINES");
    grid->SetCtrl_Mode(CONTROL_IS_EDITED);
    for (const char* id : {"ITEM", "QTY"}) grid->Add_column(id, IS_EDIT);
    grid->Loaded();
    form->Register_Control(grid, 4);
    // The controls show the texts of the screen's language.
    form->Set_Lang(LATIN);
    return form;
  }
  static O_EDIT* code(O_Form& f) { return dynamic_cast<O_EDIT*>(f.Get_Control("CODE")); }
  static O_Text_EDIT* name(O_Form& f) { return dynamic_cast<O_Text_EDIT*>(f.Get_Control("NAME")); }
  static O_ListBox* box(O_Form& f) { return dynamic_cast<O_ListBox*>(f.Get_Control("PICKS")); }
  static O_Grid* grid(O_Form& f) { return dynamic_cast<O_Grid*>(f.Get_Control("LINES")); }

  static void fill(O_Form& f, const Contents& c) {
    code(f)->SetAsText(c.code);
    name(f)->SetAText(c.aname);
    name(f)->SetLText(c.lname);
    for (const std::string& item : c.items) box(f)->Add_Item(item, item + "-l", "k" + item, "kl" + item);
    O_Grid* g = grid(f);
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      const int row = i == 0 ? (g->Row_Count() == 0 ? g->Add_Empty_Row() : 1) : g->Add_Empty_Row();
      g->get_column_by_id("ITEM")->Set_AsText(row, c.lines[i].first);
      g->get_column_by_id("QTY")->Set_AsText(row, c.lines[i].second);
    }
  }
  // What the screen shows, in the form of a `Contents` (grid rows as they
  // stand, empty ones too).
  static Contents shown(O_Form& f) {
    Contents c;
    c.code = code(f)->GetAsText();
    c.aname = name(f)->GetAText();
    c.lname = name(f)->GetLText();
    for (int i = 0; i < box(f)->Items_Count(); ++i) {
      c.items.push_back(box(f)->Get_AItem(i));
      EXPECT_EQ(box(f)->Get_LItem(i), box(f)->Get_AItem(i) + "-l");
      EXPECT_EQ(box(f)->Get_Buffer_Item(i), "k" + box(f)->Get_AItem(i));
      EXPECT_EQ(box(f)->Get_Buffer_Latin_Item(i), "kl" + box(f)->Get_AItem(i));
    }
    O_Grid* g = grid(f);
    for (int row = 1; row <= g->Row_Count(); ++row)
      if (g->Empty_Row(row) != kLogicTrue)
        c.lines.emplace_back(g->get_column_by_id("ITEM")->Get_AsText(row), g->get_column_by_id("QTY")->Get_AsText(row));
    return c;
  }

  // Rows of the save id (all kinds), read through the test's connection.
  int rows(const std::string& save_id, const std::string& extra = "") {
    Sql_Statement select("SELECT COUNT(*) FROM " + values_ + " WHERE FORM_NAME = :F AND KEY_VAL = :K" + extra);
    select.bind_text("F", "SC" + prefix_);
    select.bind_text("K", save_id);
    Db_Result result;
    EXPECT_TRUE(setup_->select(select, result)) << setup_->last_error().message;
    return result.is_empty() ? -1 : std::atoi(result.value(0).text.c_str());
  }
  // The control row's two texts, "|" between them.
  std::string control_row(const std::string& save_id, const std::string& ctrl) {
    Sql_Statement select("SELECT CTRL_AVAL, CTRL_LVAL, REC_ORDER FROM " + values_ +
                         " WHERE FORM_NAME = :F AND KEY_VAL = :K AND CTRL_NAME = :C AND REC_OWNER = 'C'");
    select.bind_text("F", "SC" + prefix_);
    select.bind_text("K", save_id);
    select.bind_text("C", ctrl);
    Db_Result result;
    EXPECT_TRUE(setup_->select(select, result)) << setup_->last_error().message;
    if (result.is_empty()) return "<none>";
    return result.value(0).text + "|" + result.value(1).text + "|" + result.value(2).text;
  }

  static Contents first_set() {
    return {"C1", Utf8_To_Cp1256("اسم"), "name", {"a", "b", "c", "d", "e"}, {{"P1", "3"}, {"", ""}, {"P3", "5"}}};
  }

  Message_Recorder messages_;
  Scripted_Keys keys_;
  std::string values_;
};

INSTANTIATE_TEST_SUITE_P(Engines, SavedContentsTest,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(SavedContentsTest, ContentsComeBackWhole) {
  auto saved = screen();
  fill(*saved, first_set());
  ASSERT_EQ(saved->Save_Form_Contents("ID1"), 0);
  // Control rows in tab order, both texts; the one-value edit has its one
  // text twice; the empty grid row is not stored.
  EXPECT_EQ(control_row("ID1", "CODE"), "C1|C1|0000");
  EXPECT_EQ(control_row("ID1", "NAME"), Utf8_To_Cp1256("اسم") + "|name|0001");
  EXPECT_EQ(rows("ID1", " AND GRID_NAME = 'PICKS'"), 10);
  EXPECT_EQ(rows("ID1", " AND GRID_NAME = 'LINES'"), 4);
  EXPECT_EQ(rows("ID1", " AND GRID_NAME = 'LINES' AND ROW_NO = '0002'"), 0);

  struct Case {
    const char* name;
    bool by_loader;  // the saved values loader, else the user's choice
  };
  for (const Case& c : {Case{"chosen by the user", false}, Case{"saved values loader", true}}) {
    SCOPED_TRACE(c.name);
    auto loaded = screen();
    // Eight items before: exactly five after.
    fill(*loaded, {"", "", "", {"1", "2", "3", "4", "5", "6", "7", "8"}, {}});
    keys_.answer = "ID1";
    if (c.by_loader) {
      EXPECT_EQ(Load_Form_Values(loaded.get(), "", "ID1"), 0);
    } else {
      EXPECT_EQ(loaded->Load_Saved_Form_Contents("ignored"), 0);
      EXPECT_EQ(keys_.chosen_for, "SC" + prefix_);
    }
    const Contents back = shown(*loaded);
    EXPECT_EQ(back.code, "C1");
    EXPECT_EQ(back.aname, Utf8_To_Cp1256("اسم"));
    EXPECT_EQ(back.lname, "name");
    EXPECT_EQ(back.items, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    const std::vector<std::pair<std::string, std::string>> lines{{"P1", "3"}, {"P3", "5"}};
    EXPECT_EQ(back.lines, lines);
  }
}

TEST_P(SavedContentsTest, SavingAgainReplacesOnlyThatId) {
  auto form = screen();
  fill(*form, first_set());
  ASSERT_EQ(form->Save_Form_Contents("ID1"), 0);
  ASSERT_EQ(form->Save_Form_Contents("ID2"), 0);
  const int whole = rows("ID2");
  auto second = screen();
  fill(*second, {"C2", Utf8_To_Cp1256("ب"), "b", {"x", "y"}, {{"Q1", "1"}}});
  ASSERT_EQ(second->Save_Form_Contents("ID1"), 0);
  EXPECT_EQ(control_row("ID1", "CODE"), "C2|C2|0000");
  EXPECT_EQ(rows("ID1", " AND REC_OWNER = 'C'"), 2);
  EXPECT_EQ(rows("ID1", " AND GRID_NAME = 'PICKS'"), 4);
  EXPECT_EQ(rows("ID1", " AND GRID_NAME = 'LINES'"), 2);
  EXPECT_EQ(rows("ID2"), whole);
  EXPECT_EQ(control_row("ID2", "CODE"), "C1|C1|0000");
}

TEST_P(SavedContentsTest, AnEmptyIdIsAskedFor) {
  struct Case {
    const char* answer;
    int rows;  // under the answer
  };
  for (const Case& c : {Case{"", 0}, Case{"  ", 0}, Case{"ASKED", 16}}) {
    auto form = screen();
    fill(*form, first_set());
    keys_.answer = c.answer;
    keys_.asked = 0;
    EXPECT_EQ(form->Save_Form_Contents(""), 0);
    EXPECT_EQ(keys_.asked, 1);
    EXPECT_EQ(rows(c.answer), c.rows) << "'" << c.answer << "'";
  }
}

TEST_P(SavedContentsTest, AFailingInsertLeavesThePreviousSetWhole) {
  auto form = screen();
  fill(*form, first_set());
  ASSERT_EQ(form->Save_Form_Contents("ID1"), 0);
  const int whole = rows("ID1");
  // Where the third insert of a save falls among its statements.
  std::vector<std::string> trace;
  {
    const Db_Statement_Trace traced;
    ASSERT_EQ(form->Save_Form_Contents("DRY"), 0);
    trace = traced.statements();
  }
  int nth = -1;
  for (std::size_t i = 0, inserts = 0; i < trace.size(); ++i)
    if (Upper_Text(trace[i]).find("INSERT") != std::string::npos && ++inserts == 3) nth = static_cast<int>(i) + 1;
  ASSERT_GT(nth, 0);

  // The insert refused, or the transaction ended by the engine under the
  // save (as a deadlock or a lost connection ends it).
  for (const Db_Fault_Effect effect : {Db_Fault_Effect::fail, Db_Fault_Effect::drop}) {
    SCOPED_TRACE(effect == Db_Fault_Effect::fail ? "refused" : "transaction ended by the engine");
    auto other = screen();
    fill(*other, {"C9", Utf8_To_Cp1256("ط"), "t", {"z"}, {{"Z1", "9"}}});
    const Db_Fault_Plan plan(Db_Fault_Point::prepare, nth, effect);
    EXPECT_NE(other->Save_Form_Contents("ID1"), 0);
    EXPECT_TRUE(plan.hit());
    if (effect == Db_Fault_Effect::drop && GetParam() == test_engines::Engine::mariadb) {
      // The server rolls a closed connection's transaction back after the
      // close returned: a locking read waits until it is done.
      Db_Result settled;
      EXPECT_TRUE(setup_->select(Sql_Statement("SELECT COUNT(*) FROM " + values_ + " LOCK IN SHARE MODE"), settled))
          << setup_->last_error().message;
    }
    EXPECT_EQ(rows("ID1"), whole);
    EXPECT_EQ(control_row("ID1", "CODE"), "C1|C1|0000");
    EXPECT_EQ(rows("ID1", " AND GRID_NAME = 'PICKS'"), 10);
  }
}

// Another station saving the same screen under the neighbouring ids holds
// its rows (changed and inserted, not committed yet) while this one saves
// and saves again: the saves touch only their own id's rows, so neither
// waits on the other (two stations that wait on each other deadlock, and
// one save fails). The session's lock wait is cut to a second, so that a
// save that waits fails soon instead of hanging.
TEST_P(SavedContentsTest, ASaveInProgressElsewhereHoldsUpNoOtherId) {
  if (GetParam() == test_engines::Engine::sqlite)
    GTEST_SKIP() << "an SQLite file has one writer at a time: stations take turns by design";
  auto form = screen();
  fill(*form, first_set());
  for (const char* id : {"ID0", "ID2"}) ASSERT_EQ(form->Save_Form_Contents(id), 0);
  // Saved sets of other screens, as a working database holds them (each
  // pass doubles the rows, some 2000 in the end): on a table of a few rows
  // the server reads every row, index or not.
  Sql_Statement pad("INSERT INTO " + values_ +
                    " (COMP_NO, COMP_ID, FORM_NAME, KEY_VAL, GRID_NAME, ROW_NO, CTRL_NAME, REC_OWNER)"
                    " SELECT COMP_NO, COMP_ID, CONCAT(FORM_NAME, :N), KEY_VAL, GRID_NAME,"
                    " ROW_NO, CTRL_NAME, REC_OWNER FROM " + values_ + " WHERE FORM_NAME LIKE :F");
  pad.bind_text("F", "SC" + prefix_ + "%");
  for (const char* n : {"A", "B", "C", "D", "E", "F"}) {
    pad.bind_text("N", n);
    ASSERT_TRUE(setup_->execute(pad)) << setup_->last_error().message;
  }
  Db_Connection* own = session_->sys_db_info()->connection();
  ASSERT_NE(own, nullptr);
  ASSERT_TRUE(own->execute(Sql_Statement("SET SESSION innodb_lock_wait_timeout = 1"))) << own->last_error().message;

  std::unique_ptr<Db_Connection> station = make_db_connection(params_);
  ASSERT_TRUE(station->open()) << station->last_error().message;
  ASSERT_TRUE(station->begin());
  Sql_Statement change("UPDATE " + values_ +
                       " SET CTRL_LVAL = 'elsewhere' WHERE FORM_NAME = :F AND KEY_VAL IN ('ID0', 'ID2')");
  change.bind_text("F", "SC" + prefix_);
  ASSERT_TRUE(station->execute(change)) << station->last_error().message;
  // New rows under an id that sorts right after this one.
  Sql_Statement add("INSERT INTO " + values_ +
                    " (COMP_NO, COMP_ID, FORM_NAME, KEY_VAL, GRID_NAME, ROW_NO, CTRL_NAME, REC_OWNER)"
                    " SELECT COMP_NO, COMP_ID, FORM_NAME, 'ID1X', GRID_NAME, ROW_NO, CTRL_NAME, REC_OWNER FROM " +
                    values_ + " WHERE FORM_NAME = :F AND KEY_VAL = 'ID2'");
  add.bind_text("F", "SC" + prefix_);
  ASSERT_TRUE(station->execute(add)) << station->last_error().message;
  ASSERT_GT(station->rows_affected(), 0);

  auto second = screen();
  fill(*second, {"C2", Utf8_To_Cp1256("ب"), "b", {"x", "y"}, {{"Q1", "1"}}});
  ASSERT_EQ(second->Save_Form_Contents("ID1"), 0);
  EXPECT_EQ(second->Save_Form_Contents("ID1"), 0) << "saving again deletes the id's rows first";
  EXPECT_EQ(control_row("ID1", "CODE"), "C2|C2|0000");
  EXPECT_EQ(rows("ID1", " AND GRID_NAME = 'LINES'"), 2);
  ASSERT_TRUE(station->rollback());
  EXPECT_EQ(rows("ID1X"), 0);
  EXPECT_EQ(control_row("ID0", "CODE"), "C1|C1|0000");
  EXPECT_EQ(rows("ID2"), rows("ID0"));
}

TEST_P(SavedContentsTest, LoaderWithoutSavedDataOnlyClears) {
  auto form = screen();
  fill(*form, first_set());
  EXPECT_EQ(Load_Form_Values(form.get(), "NONE" + prefix_, "ID1"), 0);
  EXPECT_EQ(code(*form)->GetAsText(), "");
  EXPECT_EQ(name(*form)->GetLText(), "");
}

}  // namespace
}  // namespace vdo
