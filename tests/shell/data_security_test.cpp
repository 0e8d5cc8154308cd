// The data-security screens on both engines: a group's codes stored under
// "G_" + group and inherited by its members, the logged-in user's codes
// taking effect without a new log-in (also when the last one goes, which
// must leave the user as a log-in would), the lists of companies, modules
// and dictionaries, the screens opened from a screen taking its key
// control's dictionary and its module, ids with control characters
// refused, a code entered again updating its stored row, and the screen
// grabbed in both languages.
#include <gtest/gtest.h>

#include <QDir>

#include "controls/base/control.h"
#include "controls/edits/code_edit.h"
#include "controls/edits/combo_box.h"
#include "controls/edits/radio_group.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "data/access_filter.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "grids/columns/edit_columns.h"
#include "forms/base/open_forms.h"
#include "grids/grid/table_grid.h"
#include "kit/modal_driver.h"
#include "security_db_fixture.h"
#include "session/companies.h"
#include "shell/security/data_security.h"

namespace vdo {
namespace {

// Runs the data-security screens on each engine and checks both the rows they store and the codes
// the session then allows. SetUp puts a module and a dictionary into the session's lists and adds
// two users and a group; a test fills a screen through choose and codes, has process carry it out,
// and reads the result back by SQL or through Check_Dict_Code_Access. The dictionary behind dict_
// and the global User_Dict_Security are shared state that saving and loading change, so the order
// of saving, reading and reloading matters in each test.
class Data_Security_Test : public Security_Db_Test {
 protected:
  void SetUp() override {
    Register_Companies_Schema();
    Register_Edit_Columns();
    Security_Db_Test::SetUp();
    // A failed ASSERT or a skip in the base SetUp leaves only that function, so it has to be asked
    // for here; the lines below would otherwise use a session and tables that may not be there.
    if (HasFatalFailure() || IsSkipped()) return;
    access_ = sys_table("S_USER_ACCESS_TBL", "COMP_ID");
    comps_ = sys_table("S_MASTER_COMP_TBL", "COMP_ID");
    Modules_List().Add(std::make_unique<O_Module>(id_, module_));
    session_->Setuser_id(prefix_ + "ME");
    // Read back through the session rather than taken from the line above: the tests that expect
    // codes to hold at once work only if user_ is the user the session under id_ reports.
    user_ = Get_Session_User_Id(id_);
    ASSERT_EQ(user_, prefix_ + "ME");
    grp_ = prefix_ + "CASH";
    ann_ = prefix_ + "ANN";
    user_row("U", user_);
    user_row("U", ann_);
    user_row("G", grp_, "");
    auto dict = std::make_shared<O_Dict>();
    dict->SetId(prefix_ + "STORE");
    dict->session_id = id_;
    dict->Comp_Id = prefix_;
    dict->Module_Id = module_;
    dict->Status = dtBasic;
    dict->Dict_Visible = kLogicTrue;
    dict->Obj_Name().Assign("a-stores", "Stores");
    // The tests count on this 1: it is expected again as ACCESS_TYPE in the stored rows, and a
    // code outside the stored list must be refused.
    dict->User_Secured_Access_Type = 1;  // only the stored codes
    dict->loaded = kLogicTrue;
    // dict_ is a plain pointer used long after the local shared_ptr has gone, so it relies on the
    // dictionary list keeping the object alive.
    dict_ = Add_Comp_Dict(id_, prefix_, dict);
    Main_Data().User_Dict_Security.clear();
  }
  void TearDown() override {
    Main_Data().User_Dict_Security.clear();
    // TearDown runs even when SetUp stopped early, so the module may never have been added; a
    // negative index then means there is nothing to delete.
    if (const int index = Modules_List().Get_Index(id_, module_); index >= 0) Modules_List().delete_free(index);
    Security_Db_Test::TearDown();
  }

  // Makes the screen by its registered class name and starts it. The dictionary, module and
  // language are set before Start_Form, which leaves the lists already limited to them. forms_
  // takes over the released pointer, so the returned reference stays good while the fixture keeps
  // the screen, also when a test opens a second one.
  TDict_Data_User_Security_Form& codes_screen(T_Language language = LATIN, const std::string& dict_id = "") {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TDict_Data_User_Security_Form", nullptr, id_);
    auto* form = dynamic_cast<TDict_Data_User_Security_Form*>(made.release());
    forms_.emplace_back(form);
    form->f_current_dict_id = dict_id;
    form->SetOwner_Module_Id(module_);
    form->Set_Lang(language);
    form->Start_Form(form);
    return *form;
  }
  // Put only sets a value here, so the handlers that a person's choice would set off are called by
  // hand. The type goes first, because the same id means a user or a group depending on it. The
  // validation's answer in ok is dropped, so a test must look at the grid or the stored rows to
  // see what came of it.
  static void choose(TDict_Data_User_Security_Form& form, bool group, const std::string& id) {
    form.Put("SEC_TYPE", group ? "1" : "0");
    form.SEC_TYPEChangeValue(nullptr);
    form.Put("USER_CTRL", id);
    T_Logic ok = kLogicTrue;
    form.USER_CTRLValidate(form.Ctrl("USER_CTRL"), ok);
  }
  static void codes(O_Grid& grid, const char* column, const std::vector<std::string>& list) {
    grid.Delete_grid_data();
    for (const std::string& code : list) {
      // An emptied grid may keep one empty row to type in.
      const bool reuse = grid.Row_Count() == 1 && grid.Get_astext(column, 1).empty();
      // Rows count from 1. With S1 and S2 on a grid that kept one empty row, S1 goes into row 1;
      // the count is still 1 for S2, but the cell now holds S1, so a second row is added.
      const int row = reuse ? 1 : grid.Add_Empty_Row();
      grid.Set_astext(column, row, code);
    }
  }
  // Takes the id as it is stored, so a group has to be asked for with its "G_" in front. The count
  // comes back as text and is compared as text.
  std::string rows_of(const std::string& user_id) {
    return value("SELECT COUNT(*) FROM " + access_ + " WHERE COMP_ID = :C AND USER_ID = :U AND DICT_ID = :D",
                 {{"C", prefix_}, {"U", user_id}, {"D", dict_->Id()}});
  }
  // What a log-in would leave: the codes read afresh for every dictionary.
  std::pair<T_Logic, TStringList> as_after_log_in() {
    // Both the marks and the dictionary's own codes are emptied first, so nothing a screen left
    // behind can slip into the comparison. A caller must therefore copy the values it wants to
    // compare before calling this.
    Main_Data().User_Dict_Security.clear();
    dict_->clear_user_secured_codes();
    EXPECT_EQ(Load_All_User_Secured_Codes(id_), 0);
    return {Main_Data().Dict_is_Secured(dict_->Id(), ""), dict_->User_Secured_Codes()};
  }

  // user_ is the logged-in user, whose codes must take effect in the running session; ann_ is
  // another user, for tests that look only at stored rows or the screen.
  std::string access_, comps_, user_, grp_, ann_;
  O_Dict* dict_ = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Engines, Data_Security_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Data_Security_Test, AGroupsRowsCarryItsPrefixAndItsMembersInheritThem) {
  TDict_Data_User_Security_Form& form = codes_screen();
  choose(form, true, grp_);
  codes(*form.Grid(), "ID_CTRL", {"S1", "S2"});
  process(form);
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(messages_.boxes.empty()) << messages_.boxes.front().text;
  EXPECT_EQ(rows_of("G_" + grp_), "2");
  EXPECT_EQ(rows_of(grp_), "0");
  EXPECT_EQ(value("SELECT MAX(MODULE_ID) FROM " + access_ + " WHERE COMP_ID = :C", {{"C", prefix_}}), module_);
  // Compared as a number, so that "1" and "1.0" from different engines count as equal.
  EXPECT_EQ(std::atoi(value("SELECT MAX(ACCESS_TYPE) FROM " + access_ + " WHERE COMP_ID = :C", {{"C", prefix_}}).c_str()), 1);

  // The logged-in user joins the group: at his next reading he may use only
  // the group's codes.
  run("INSERT INTO " + groups_ + " (S_SERIAL, COMP_ID, USER_ID, GROUP_ID) VALUES (:S, :C, :U, :G)",
      {{"S", prefix_ + "GRP"}, {"C", prefix_}, {"U", user_}, {"G", grp_}});
  // The membership went straight into the table, past any screen, so the codes are loaded by hand
  // before they are checked.
  ASSERT_EQ(Load_User_Secured_Codes(dict_, id_), 0);
  EXPECT_EQ(Check_Dict_Code_Access(id_, "S1", dict_->Id()), kLogicTrue);
  EXPECT_EQ(Check_Dict_Code_Access(id_, "S2", dict_->Id()), kLogicTrue);
  EXPECT_EQ(Check_Dict_Code_Access(id_, "S3", dict_->Id()), kLogicFalse);
}

TEST_P(Data_Security_Test, TheLoggedInUsersCodesHoldAtOnceAndTheLastOneRemovedFreesHimAsALogInWould) {
  TDict_Data_User_Security_Form& form = codes_screen();
  choose(form, false, user_);
  codes(*form.Grid(), "ID_CTRL", {"S1"});
  process(form);
  EXPECT_EQ(Main_Data().Dict_is_Secured(dict_->Id(), ""), kLogicTrue);
  EXPECT_EQ(Check_Dict_Code_Access(id_, "S1", dict_->Id()), kLogicTrue);
  EXPECT_EQ(Check_Dict_Code_Access(id_, "S9", dict_->Id()), kLogicFalse) << "no new log-in needed";

  // The one code goes: the rows are read again and the grid's row blanked.
  choose(form, false, "");
  choose(form, false, user_);
  ASSERT_GE(form.Grid()->Row_Count(), 1);
  ASSERT_EQ(form.Grid()->Get_astext("ID_CTRL", 1), "S1");
  form.Grid()->Set_astext("ID_CTRL", 1, "");
  process(form);
  EXPECT_EQ(rows_of(user_), "0");
  // Both values are copies taken before as_after_log_in, which clears their sources; read
  // afterwards, they would only be compared with themselves.
  const T_Logic marked = Main_Data().Dict_is_Secured(dict_->Id(), "");
  const TStringList left = dict_->User_Secured_Codes();
  EXPECT_EQ(marked, kLogicFalse) << "a dictionary without rows is not secured";
  const auto [log_in_marked, log_in_codes] = as_after_log_in();
  EXPECT_EQ(marked, log_in_marked);
  EXPECT_EQ(left, log_in_codes);
}

TEST_P(Data_Security_Test, ListsOfOneEntryAreDisabledAndADictionarysScreenKeepsToIt) {
  TDict_Data_User_Security_Form& form = codes_screen(LATIN, dict_->Id());
  EXPECT_EQ(form.Combo("COMP_LIST")->Is_Editable(), kLogicFalse) << "one company";
  EXPECT_EQ(form.Combo("MODULE_LIST")->Items_Count(), 1);
  EXPECT_EQ(form.Combo_Value("MODULE_LIST"), module_);
  EXPECT_EQ(form.Combo("DICT_NAME")->Items_Count(), 1);
  EXPECT_EQ(form.Combo_Value("DICT_NAME"), dict_->Id());
  EXPECT_EQ(form.Combo("DICT_NAME")->Is_Editable(), kLogicFalse);
  EXPECT_EQ(form.Grid()->Caption().LText(), "Codes Can only Accessed");

  // A second company makes the list choosable.
  run("INSERT INTO " + comps_ + " (S_SERIAL, COMP_ID, ANAME, LNAME) VALUES (:S, :C, 'a', 'b')",
      {{"S", prefix_ + "C2"}, {"C", prefix_ + "2"}});
  // A new screen is opened because the lists are filled as a screen starts. The session's own
  // company must still be the one chosen, not the one just added.
  TDict_Data_User_Security_Form& two = codes_screen(LATIN, dict_->Id());
  EXPECT_EQ(two.Combo("COMP_LIST")->Items_Count(), 2);
  EXPECT_EQ(two.Combo("COMP_LIST")->Is_Editable(), kLogicTrue);
  EXPECT_EQ(two.Combo_Value("COMP_LIST"), prefix_);
}

TEST_P(Data_Security_Test, OpenedFromAScreenTheyKeepToItsKeyControlsDictionary) {
  O_PForm& screen = host("SCR_STORES");
  auto* key = new O_EDIT(&screen);
  key->SetName("STORE_CODE");
  // Key order 1 together with the dictionary id is what lets the opened screens find their
  // dictionary; nothing else in this test names it to them.
  key->SetTbl_Key_Order(1);
  key->SetDict_ID(dict_->Id());
  screen.Register_Control(key, 1);
  Modal_Driver driver;
  // The steps are queued before any dialog opens and are taken in order, the first for the first
  // dialog shown. An ASSERT inside a step leaves only that step, not the test.
  driver.then([&](QDialog& dialog) {
    auto* user_codes = dialog.findChild<TO_User_Data_sec*>();
    ASSERT_NE(user_codes, nullptr);
    EXPECT_EQ(user_codes->f_dict_id, dict_->Id());
    EXPECT_EQ(user_codes->Text("DICT_ID_CTRL"), "Stores");
  });
  driver.then([&](QDialog& dialog) {
    auto* codes = dialog.findChild<TDict_Data_User_Security_Form*>();
    ASSERT_NE(codes, nullptr);
    EXPECT_EQ(codes->GetOwner_Module_Id(), module_);
    EXPECT_EQ(codes->Combo("MODULE_LIST")->Items_Count(), 1);
    EXPECT_EQ(codes->Combo("DICT_NAME")->Items_Count(), 1);
    EXPECT_EQ(codes->Combo_Value("DICT_NAME"), dict_->Id());
  });
  Show_Screen_Dialog(&screen, "TO_User_Data_sec");
  Show_Screen_Dialog(&screen, "TDict_Data_User_Security_Form");
  // Without this count, a dialog that never opened would leave its step's checks unrun and the
  // test would still pass.
  EXPECT_EQ(driver.runs, 2);
}

TEST_P(Data_Security_Test, TheOpenersShowTheirScreenOnTheDictionaryAndTheHandlersGoByName) {
  Modal_Driver driver;
  driver.then([&](QDialog& dialog) {
    auto* user_codes = dialog.findChild<TO_User_Data_sec*>();
    ASSERT_NE(user_codes, nullptr);
    EXPECT_EQ(user_codes->f_dict_id, dict_->Id());
    EXPECT_EQ(user_codes->Text("DICT_ID_CTRL"), "Stores");
    EXPECT_EQ(user_codes->GetLanguage(), LATIN);
  });
  driver.then([&](QDialog& dialog) {
    auto* codes = dialog.findChild<TDict_Data_User_Security_Form*>();
    ASSERT_NE(codes, nullptr);
    EXPECT_EQ(codes->GetOwner_Module_Id(), module_);
    EXPECT_EQ(codes->Combo("DICT_NAME")->Items_Count(), 1);
    EXPECT_EQ(codes->Combo_Value("DICT_NAME"), dict_->Id());
    EXPECT_EQ(codes->GetLanguage(), ARABIC);
  });
  Show_User_Data_Sec(id_, dict_->Id(), LATIN);
  // The language differs from the call before, so a fixed language in either opener would show.
  Show_Dict_Data_User_Security(id_, module_, dict_->Id(), ARABIC);
  EXPECT_EQ(driver.runs, 2);

  // Every handler a layout may name is found under its name.
  const auto has = [](const O_Form_Handlers& table, o_Abs_form& form, const std::vector<const char*>& flds_events,
                      const std::vector<const char*>& grid_events) {
    for (const char* name : flds_events) EXPECT_TRUE(table.Find<O_Flds*>(form, name)) << name;
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument in two.
    for (const char* name : grid_events) EXPECT_TRUE((table.Find<O_Custom_Grid*, T_Logic&>(form, name))) << name;
  };
  TDict_Data_User_Security_Form& codes = codes_screen();
  has(codes.Form_Handlers(), codes, {"OBJ_ACCESS_GRIDKey_Flds_Event", "OBJ_ACCESS_GRIDSaved_Flds_Event"},
      {"OBJ_ACCESS_GRIDBefore_Save", "OBJ_ACCESS_GRIDAfter_Save"});
  EXPECT_TRUE(codes.Form_Handlers().Find<O_PreControl*>(codes, "DICT_NAMEInitData"));
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TDict_Data_Security_Form", nullptr, id_);
  auto* who = dynamic_cast<TDict_Data_Security_Form*>(made.get());
  ASSERT_NE(who, nullptr);
  has(who->Form_Handlers(), *who, {"User_Access_GridKey_Flds_Event", "User_Access_GridSaved_Flds_Event"},
      {"User_Access_GridBefore_Save", "User_Access_GridAfter_Save"});
  EXPECT_TRUE((who->Form_Handlers().Find<O_Column*, int, T_Logic&>(*who, "User_Id_Valid")));
  // Assigning to made destroys the previous screen, so who must not be used from here on.
  made = Create_Registered_Form("TO_User_Data_sec", nullptr, id_);
  auto* mine = dynamic_cast<TO_User_Data_sec*>(made.get());
  ASSERT_NE(mine, nullptr);
  has(mine->Form_Handlers(), *mine, {"Data_GRIDKey_Flds_Event"}, {});
  EXPECT_TRUE((mine->Form_Handlers().Find<O_Column*, int, T_Logic&>(*mine, "ID_CODE_Valid")));
  EXPECT_TRUE(mine->Form_Handlers().Find<QObject*>(*mine, "Load_btnClick"));
  EXPECT_TRUE(mine->Form_Handlers().Find<O_PreControl*>(*mine, "DICT_ID_CTRLInitData"));
}

TEST_P(Data_Security_Test, IdsWithControlCharactersWriteNothing) {
  TDict_Data_User_Security_Form& form = codes_screen();
  choose(form, false, ann_);
  // S1 is a good code set beside the bad one: a count of 0 afterwards shows that the whole save is
  // refused, not just the offending row.
  codes(*form.Grid(), "ID_CTRL", {"S1", std::string("S\x02")});
  process(form);
  EXPECT_TRUE(shown(kErr_Invalid_Data));
  EXPECT_EQ(value("SELECT COUNT(*) FROM " + access_ + " WHERE COMP_ID = :C", {{"C", prefix_}}), "0");
}

TEST_P(Data_Security_Test, ACodeEnteredAgainUpdatesItsStoredRow) {
  run("INSERT INTO " + access_ + " (S_SERIAL, COMP_ID, DICT_ID, USER_ID, ID_CODE, MODULE_ID) VALUES (:S, :C, :D, :U, 'B1', 'OLD')",
      {{"S", prefix_ + "B1"}, {"C", prefix_}, {"D", dict_->Id()}, {"U", ann_}});
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TO_User_Data_sec", nullptr, id_);
  auto* form = dynamic_cast<TO_User_Data_sec*>(made.release());
  ASSERT_NE(form, nullptr);
  forms_.emplace_back(form);
  form->f_dict_id = dict_->Id();
  form->Start_Form(form);
  EXPECT_EQ(form->Text("DICT_ID_CTRL"), "Stores");
  form->Put("USER_CODE", ann_);
  codes(*form->Grid(), "ID_CODE", {"B1", "B2"});
  // The cells were filled without typing, so the check for a stored code is called by hand on each
  // row before process. B1 is already stored and B2 is not, so one update and one insert leave two
  // rows, with B1 still under its old serial.
  form->Mark_Stored_Code(1);
  form->Mark_Stored_Code(2);
  process(*form);
  EXPECT_EQ(rows_of(ann_), "2");
  EXPECT_EQ(value("SELECT COUNT(*) FROM " + access_ + " WHERE S_SERIAL = :S AND ID_CODE = 'B1'", {{"S", prefix_ + "B1"}}),
            "1")
      << "the stored row was updated, not added again";
}

TEST_P(Data_Security_Test, TheScreenIsMirroredInArabic) {
  QDir().mkpath(VDO_SHELL_GRAB_DIR);
  int latin_left = 0;
  // Latin has to come first, since the Arabic pass is measured against the position it leaves in
  // latin_left.
  for (T_Language language : {LATIN, ARABIC}) {
    TDict_Data_User_Security_Form& form = codes_screen(language);
    choose(form, false, ann_);
    codes(*form.Grid(), "ID_CTRL", {"S1", "S2"});
    form.show();
    const std::string engine = GetParam() == testing_session::Engine::sqlite ? "sqlite" : "mariadb";
    const std::string file = std::string(VDO_SHELL_GRAB_DIR) + "/TDict_Data_User_Security_Form_" + engine +
                             (language == ARABIC ? "_arabic.png" : "_latin.png");
    EXPECT_TRUE(form.grab().save(QString::fromStdString(file)));
    QWidget* comp = form.Get_Control("COMP_LIST");
    if (language == LATIN) {
      latin_left = comp->x();
    } else {
      // The gap on the left becomes the gap on the right: in a form 600 wide, a control 80 wide at
      // x 20 would move to 600 - 20 - 80 = 500.
      EXPECT_EQ(comp->x(), form.width() - latin_left - comp->width());
    }
    form.hide();
  }
}

TEST_P(Data_Security_Test, WhoMayUseOneCodeDuplicatesRefusedAndTheLoggedInUserRefreshed) {
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TDict_Data_Security_Form", nullptr, id_);
  auto* form = dynamic_cast<TDict_Data_Security_Form*>(made.release());
  ASSERT_NE(form, nullptr);
  forms_.emplace_back(form);
  form->SetOwner_Module_Id(module_);
  form->Start_Form(form);
  ASSERT_TRUE(form->Select_Value("DICT_NAME", dict_->Id()));
  T_Logic ok = kLogicTrue;
  form->Dict_NameValidate(nullptr, ok);
  EXPECT_EQ(form->Grid()->Caption().LText(), "Users Can only Access Data");
  form->Put("ID_CTRL", "S7");
  codes(*form->Grid(), "USER_ID", {ann_, user_, ann_});
  form->User_Id_Valid(nullptr, 2, ok);
  EXPECT_EQ(ok, kLogicTrue);
  EXPECT_EQ(form->Grid()->Get_ltext("USER_NAME", 2), "L" + user_);
  // Row 3 repeats the user of row 1, so it is refused, while row 2 passed and had its name filled
  // in. The cell is then blanked, which leaves two users to store.
  form->User_Id_Valid(nullptr, 3, ok);
  EXPECT_EQ(ok, kLogicFalse);
  EXPECT_TRUE(shown(-1130));
  form->Grid()->Set_astext("USER_ID", 3, "");
  // Drops the refusal just provoked, so that it does not linger among the messages while the
  // screen is processed.
  messages_.clear();
  process(*form);
  EXPECT_EQ(value("SELECT COUNT(*) FROM " + access_ + " WHERE COMP_ID = :C AND ID_CODE = 'S7'", {{"C", prefix_}}), "2");
  EXPECT_EQ(Check_Dict_Code_Access(id_, "S7", dict_->Id()), kLogicTrue) << "the logged-in user is among them";
  EXPECT_EQ(Check_Dict_Code_Access(id_, "S8", dict_->Id()), kLogicFalse);
  EXPECT_EQ(form->Text("ID_CTRL"), "") << "the commit empties the code, the dictionary stays";
  EXPECT_EQ(form->Combo_Value("DICT_NAME"), dict_->Id());
}

}  // namespace
}  // namespace vdo
