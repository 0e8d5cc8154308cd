// The form utilities that read the database, on both engines: a drill-down
// shows the record of the key it was given and hands the key back; a client
// combo lists only the detailed codes of a two-level dictionary after the
// empty choice and takes over the saved flag; an extra-query condition on a
// value holding a quote selects exactly its row.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <memory>
#include <string>
#include <vector>

#include "controls/edits/combo_box.h"
#include "controls/edits/code_edit.h"
#include "controls/edits/list_box.h"
#include "controls/services/process.h"
#include "core/codec.h"
#include "data/query.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/item_db_fixture.h"
#include "forms/screens/de_form.h"
#include "forms/utilities/client_combos.h"
#include "forms/utilities/drill_down.h"
#include "forms/utilities/extra_query.h"
#include "forms/utilities/utility_screens.h"
#include "kit/modal_driver.h"
#include "modules/main_menu.h"
#include "session/perms.h"

namespace vdo::embedded {
// Runs a drill-down dialog, a client combo and an extra-query screen over rows the tests insert
// themselves. Form classes, process services and the active menu are registered outside the
// fixture, so what a test sets there has to be taken back before the next one. The dialog's checks
// are queued on a Modal_Driver before the call that opens it, and their findings come back through
// local variables. The combo test builds its dictionary by hand, and the query test runs the
// condition text that the screen composed.
extern const std::string_view base_item_screen_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

// The item screen of the fixture definition with its one handler.
class Drill_Item_Screen : public O_DEForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override {
    // The table is built on the first call and shared by all instances, which works because it
    // holds member pointers and no object.
    static const O_Form_Handlers table = [] {
      O_Form_Handlers t;
      t.Add("Item_Before_Delete", &Drill_Item_Screen::Item_Before_Delete);
      return t;
    }();
    return table;
  }
  void Item_Before_Delete(T_Logic& ok) { ok = kLogicTrue; }
};

class Utility_Screens_Db_Test : public Item_Db_Test {
 protected:
  void SetUp() override {
    Item_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    Register_Form_Utilities();
  }
  void TearDown() override {
    Register_Process_Services(nullptr);
    // Only the drill-down test registers this class. Taking it back here covers that test however
    // it ends.
    Unregister_Form_Class("TBASE_ITEM");
    // Only the combo test calls two_level_dict(); after the others the name is empty and the
    // pointer null, so both steps are skipped. The drop needs setup_ and therefore comes before
    // the base's TearDown.
    if (setup_ && !codes_table_.empty()) setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + codes_table_));
    if (codes_ != nullptr) Free_Table_Info(codes_);
    Item_Db_Test::TearDown();
  }

  // A two-level dictionary "BCC" (codes of two and four characters) over a
  // table of its own with a DETAILED column.
  O_Dict* two_level_dict() {
    const std::string name = "BC" + prefix_;
    codes_ = Create_Table_Info(name);
    codes_->SetModule_Id("DS");
    codes_->SetTable_Id(name);
    codes_->SetDB_Type(DATA_DB_TYPE);
    codes_table_ = Build_Absolute_Table_Name(id_, codes_);
    setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + codes_table_));
    const Table_Schema schema{name,
                              {Text_Col("CODE", 20), Text_Col("ANAME", 40), Text_Col("LNAME", 40),
                               Text_Col("DETAILED", 1)},
                              {"CODE"}};
    EXPECT_EQ(Apply_Table_Schema(*setup_, codes_table_, Table_Schema_Columns(schema), {"CODE"}, nullptr, true), 0);
    // "01" and "02" are headings, the other two are detailed codes. "02" has no codes below it and
    // still must not appear in the combo.
    for (const auto& [code, detailed] : std::vector<std::pair<std::string, std::string>>{
             {"01", "0"}, {"0101", "1"}, {"0102", "1"}, {"02", "0"}}) {
      Sql_Statement insert("INSERT INTO " + codes_table_ +
                           " (S_SERIAL, CODE, ANAME, LNAME, DETAILED) VALUES (:S, :C, :A, :L, :D)");
      insert.bind_text("S", "S-" + code);
      insert.bind_text("C", code);
      insert.bind_text("A", "a" + code);
      insert.bind_text("L", "l" + code);
      insert.bind_text("D", detailed);
      EXPECT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
    }
    auto dict = std::make_shared<O_Dict>();
    dict->SetId("BCC");
    dict->session_id = id_;
    dict->Comp_Id = Get_Session_Comp_Id(id_);
    dict->SetFld_Names_Arab("CODE");
    dict->Name_AFld_Name = "ANAME";
    dict->Name_LFld_Name = "LNAME";
    dict->Ctrl_Type = IS_COMBO;
    dict->SetMaster_Table_Info(codes_);
    dict->Format().Levels().SetCount(2);
    // Levels count from 1 and each is two characters wide, so "0101" is "01" on the first level
    // and "01" on the second.
    dict->Format().Levels().Put(1, 2);
    dict->Format().Levels().Put(2, 2);
    dict->loaded = kLogicTrue;
    return Add_Comp_Dict(id_, Get_Session_Comp_Id(id_), dict);
  }

  // The dictionary is given this same entry as its master table, so the entry is kept for the
  // whole test and freed only in TearDown.
  O_Table_Info* codes_ = nullptr;
  std::string codes_table_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Utility_Screens_Db_Test,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Utility_Screens_Db_Test, DrillDownShowsTheKeysRecordAndHandsTheKeyBack) {
  add_item("K'1", "Name one");
  Register_Screen_Definition("TBASE_ITEM", "base_item_screen.json", embedded::base_item_screen_json);
  Register_Form_Class("TBASE_ITEM", fkData_Entry, [] { return std::make_unique<Drill_Item_Screen>(); });
  o_main_menu menu;
  menu.Add_Menu_Item("M1", "", "a", "l", "BASE_ITEM", "", 0)->Perm().Setastext("IUDV");
  Set_Active_Main_Menu(&menu);

  Modal_Driver driver;
  std::string shown_name;
  T_Logic shown_exists = kLogicFalse;
  // The step must be queued before the call below, which returns only after the dialog has closed.
  // An ASSERT in here leaves just the lambda; shown_name then stays empty and fails the check
  // after the call.
  driver.then([&](QDialog& dialog) {
    auto* screen = dialog.findChild<O_Form*>();
    ASSERT_NE(screen, nullptr);
    shown_name = screen->Get_Control("ANAME")->findChild<QLineEdit*>()->text().toStdString();
    shown_exists = screen->RecExist();
    EXPECT_EQ(screen->get_perm_item(ptDEL_PERM), kLogicTrue) << "the menu item's permissions";
  });
  std::string key = "K'1";
  // The screen is named in lower case with blanks around it and must still reach the class
  // registered as "TBASE_ITEM". The key goes in as a variable because the call may write the
  // chosen key back to it.
  EXPECT_EQ(Show_Drill_Down_Form(id_, LATIN, "DS", "DS", Get_Session_Comp_Id(id_), " base_item ", "BITEM", "", key),
            0);
  // The menu is a local object, so it must stop being the active one before it goes out of scope.
  Set_Active_Main_Menu(nullptr);
  EXPECT_EQ(driver.runs, 1);
  EXPECT_EQ(shown_name, "Name one");
  EXPECT_EQ(shown_exists, kLogicTrue);
  EXPECT_EQ(key, "K'1");
}

TEST_P(Utility_Screens_Db_Test, ClientComboListsDetailedCodesAfterTheEmptyChoice) {
  ASSERT_NE(two_level_dict(), nullptr);
  auto form = Create_Form<O_Form>(nullptr);
  form->form_data().Setlanguage(LATIN);
  auto make_coded = [&](const std::string& name) {
    auto* edit = new O_EDIT(form.get());
    edit->SetName(name);
    edit->SetDict_ID("BCC");
    // Loading relies on the dictionary id set just before, and that dictionary must already be
    // registered, which is why two_level_dict() runs first.
    edit->Load_From_Dict();
    // The flag and the geometry are set so that their transfer to the combo can be seen below.
    edit->SetSaved2Disk(true);
    edit->setGeometry(10, 40, 300, 24);
    form->Register_Control(edit, static_cast<int>(form->Get_Controls().size()) + 1);
    return edit;
  };
  O_EDIT* coded = make_coded("Group_Code");
  O_ComboBox* combo = Create_Client_Combo(coded);
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->Ctrl_Name(), "GROUP_CODE_CLIENT");
  EXPECT_EQ(form->Get_Control("GROUP_CODE_CLIENT"), combo) << "on the screen's control list";
  EXPECT_EQ(combo->Main_Control(), coded);
  EXPECT_EQ(combo->GetDict_ID(), "BCC");
  EXPECT_EQ(combo->geometry(), coded->geometry());
  std::vector<std::string> items;
  for (int i = 0; i < combo->Items_Count(); ++i) items.push_back(combo->buffer_atext(i) + "|" + combo->items_ltext(i));
  // The empty choice is keyed by the control's own formatted form of an empty code, which need not
  // be an empty string, so the expected key is taken from the same format.
  const std::string empty = coded->GetFormat().Adjust_Format_Text("");
  EXPECT_EQ(items, (std::vector<std::string>{empty + "|None", "0101|l0101  ", "0102|l0102  "}));
  // The combo holds its Arabic text in code page 1256 while the literal here is UTF-8, so the
  // literal is converted before comparing.
  EXPECT_EQ(combo->items_atext(0), Utf8_To_Cp1256("بدون"));
  EXPECT_TRUE(combo->Saved2Disk());
  EXPECT_FALSE(coded->Saved2Disk()) << "the saved flag moves to the combo";

  EXPECT_EQ(Create_Client_Combo(coded), nullptr) << "never twice";
  O_EDIT* hidden = make_coded("Hidden_Code");
  hidden->SetCtrl_Org_Mode(CONTROL_IS_ALWAYS_HIDDEN);
  EXPECT_EQ(Create_Client_Combo(hidden), nullptr) << "never for an always hidden control";
  // A refused call must leave the flag where it was, as no combo exists to take it over.
  EXPECT_TRUE(hidden->Saved2Disk());
}

TEST_P(Utility_Screens_Db_Test, ExtraConditionWithAQuoteSelectsExactlyItsRow) {
  // The codes differ only in their quotes or a trailing "2", so a condition that lost or doubled a
  // quote would select a different row.
  for (const char* code : {"O'Neil", "ONeil", "O''Neil", "O'Neil2"}) add_item(code, code);
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TQ_EXTRA_QUERY_DATA", nullptr, id_);
  auto* screen = dynamic_cast<TQ_Extra_Query_Data*>(made.get());
  ASSERT_NE(screen, nullptr);
  // The "A." given here must match the alias A of the query below, since the condition is pasted
  // into that query.
  screen->Add_Selected_Dict_Id("BITEM", "A.", items_->Name());
  screen->Start_Form(screen);
  screen->Load_Obj_Data();
  // Columns: operator index, value; the codes the condition selects.
  struct Case {
    int op;
    const char* value;
    std::vector<std::string> codes;
  };
  // By the expected rows, index 0 selects the equal code, 6 the codes containing the value and 5
  // all but the equal one. "O'Neil2" shows that 6 is not a match on the ending, and "ONeil" has no
  // quote to match.
  const std::vector<Case> cases = {
      {0, "O'Neil", {"O'Neil"}},
      {6, "'Neil", {"O''Neil", "O'Neil", "O'Neil2"}},
      {5, "O'Neil", {"O''Neil", "O'Neil2", "ONeil"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Each case starts from an empty condition list; otherwise the earlier conditions would remain
    // and the count of one below would fail.
    screen->Clear_BtnClick();
    screen->Operator_ctrl()->SetSelected_Item(c.op);
    screen->From_Obj()->SetAsText(c.value);
    screen->From_Obj()->DoBuffer2Screen(LATIN);
    screen->Add_BtnClick();
    O_ListBox* list = screen->Condition_List();
    ASSERT_EQ(list->Items_Count(), 1);
    O_Query query;
    // The item's buffer holds the condition as SQL text, so it can stand directly between the
    // parentheses. The sort puts a quote before letters, which gives the order of the expected
    // lists: O''Neil, O'Neil, O'Neil2, ONeil.
    query.SQL() = {"Select A.CODE From &" + items_->Name() + " A", "Where (", list->Get_Buffer_Item(0), ")",
                   "Order By A.CODE"};
    ASSERT_EQ(query.Open_Query(id_), 0);
    std::vector<std::string> codes;
    for (; !query.Eof(); query.Next()) codes.push_back(query.AsText("CODE"));
    EXPECT_EQ(codes, c.codes);
  }
}

}  // namespace
}  // namespace vdo
