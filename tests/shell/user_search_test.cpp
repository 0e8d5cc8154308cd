// The user and company search screens on both engines: the type column
// shows the name of the stored letter in either language; a group id
// control's search lists groups only and choosing a row puts its id into
// the control; both screens grabbed in English and Arabic for people to
// look at.
#include <gtest/gtest.h>

#include <QDir>
#include <memory>
#include <string>
#include <vector>

#include "controls/edits/code_edit.h"
#include "core/codec.h"
#include "core/value.h"
#include "data/dict_load.h"
#include "forms/definitions/definition_check.h"
#include "forms/engine/data_form.h"
#include "forms/search/search_form.h"
#include "grids/columns/column.h"
#include "grids/columns/edit_columns.h"
#include "shell/shell_db_fixture.h"
#include "shell/startup/system_dict.h"
#include "shell/users/user_search_screens.h"

namespace vdo {
namespace {

// Opens the search screens on rows that each test inserts itself and reads back what their grids
// hold and show. search() builds a screen by its id, narrows it to rows whose key starts with the
// test's prefix and starts it, while column() and shown_type() read the grid. One test goes the
// other way and lets a control open its own search in a modal dialog, where a queued step reads
// the list and chooses a row. Filters and steps have to be in place before the screen starts,
// because starting it loads the rows.
class User_Search_Test : public Shell_Db_Test {
 protected:
  void SetUp() override {
    Shell_Db_Test::SetUp();
    // The base class may have failed or skipped, which ends only its own SetUp; the tables below
    // need a working database.
    if (HasFatalFailure() || IsSkipped()) return;
    std::string error;
    ASSERT_EQ(Register_System_Dict(error), 0) << error;
    Forget_Disk_Dict_Ids();
    sys_table("S_DICT_TBL", "COMP_ID");
    comps_ = sys_table("S_MASTER_COMP_TBL", "COMP_ID");
    Register_Edit_Columns();
    Register_Search_Forms();
    Register_User_Search_Screens();
  }
  void TearDown() override {
    Forget_Disk_Dict_Ids();
    Shell_Db_Test::TearDown();
  }

  // A row of the users' table; the Arabic name in UTF-8.
  void add(const char* obj_type, const std::string& id, const std::string& type, const std::string& name,
           const std::string& arabic = "مستخدم") {
    // The serial is the object type followed by the id, so a user and a group with the same id
    // would still get different serials. Arabic names are stored in code page 1256.
    run("INSERT INTO " + users_ + " (S_SERIAL, OBJ_TYPE, USER_ID, ANAME, LNAME, USER_TYPE) " +
            "VALUES (:S, :O, :I, :A, :L, :T)",
        {{"S", obj_type + id}, {"O", obj_type}, {"I", id}, {"A", Utf8_To_Cp1256(arabic)}, {"L", name}, {"T", type}});
  }
  // The screen of the id in the language, keeping to the test's own rows
  // (the key column starting with the prefix), started.
  std::unique_ptr<O_Query_Search_Form> search(const char* form_id, const char* key, T_Language language) {
    std::unique_ptr<O_Query_Search_Form> form = Create_Query_Search_Form(id_, form_id);
    if (form == nullptr) return nullptr;
    form->Set_Lang(language);
    O_Query_Search_Grid* grid = form->Search_grid();
    // The filter has two halves that must carry the same name: the value is added as OWN_ROWS, and
    // the condition below refers to it as ##OWN_ROWS. Rows left by others in the shared table
    // therefore never reach the counts.
    grid->Control_Filter_Flds().Add_Text_Fld("OWN_ROWS", prefix_ + "%");
    grid->SQL_Where_Extra().push_back(std::string("A.") + key + " Like ##OWN_ROWS");
    form->Start_Form(form.get());
    return form;
  }
  // Grid rows count from 1, and reading stops at the last record because the grid may have blank
  // rows behind it.
  static std::vector<std::string> column(O_Query_Search_Grid& grid, const char* id) {
    std::vector<std::string> texts;
    for (int row = 1; row <= grid.Last_Visible_Record(); ++row) texts.push_back(grid.Get_astext(id, row));
    return texts;
  }
  // What the type column shows on the row.
  static std::string shown_type(O_Query_Search_Grid& grid, int row) {
    O_Value value(IS_TEXT);
    value.SetAsText(grid.Get_astext("USER_TYPE", row));
    // The column replaces the letter by the name in the value handed to it. The cell keeps the
    // letter, which is why the tests can check both.
    grid.get_column_by_id("USER_TYPE")->Do_Display_Data(row, value);
    return value.AsText();
  }

  std::string comps_;
};

INSTANTIATE_TEST_SUITE_P(Engines, User_Search_Test,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(User_Search_Test, TheTypeColumnShowsTheTypesNameInEitherLanguage) {
  struct Case {
    const char* letter;
    const char* latin;
    const char* arabic;  // UTF-8
  };
  // An empty letter and the unknown Z both fall back to the normal user. C, M and S differ in
  // English but share one Arabic name, so only the English round tells them apart.
  const Case cases[] = {
      {"", "NORMAL USER", "مستخدم عادي"},           {"Z", "NORMAL USER", "مستخدم عادي"},
      {"N", "NORMAL USER", "مستخدم عادي"},          {"I", "DATA ENTRY", "مدخل بيانات"},
      {"O", "QUERY REPORT", "تقارير وإستفسارات"},    {"C", "M. Comp. SUPER USER", "مستخدم رئيسي"},
      {"M", "M. SUPER USER", "مستخدم رئيسي"},       {"S", "Comp. SUPER USER", "مستخدم رئيسي"},
      {"A", "ADMINSTRATOR", "مشرف"},
  };
  // Ids in the order of the cases.
  for (std::size_t i = 0; i < std::size(cases); ++i)
    add("U", prefix_ + std::to_string(i), cases[i].letter, "user " + std::to_string(i));
  for (T_Language language : {LATIN, ARABIC}) {
    SCOPED_TRACE(language == LATIN ? "English" : "Arabic");
    std::unique_ptr<O_Query_Search_Form> form = search("SEARCH_USER", "USER_ID", language);
    ASSERT_NE(form, nullptr);
    O_Query_Search_Grid& grid = *form->Search_grid();
    // The rows are matched to the cases by position, so a wrong count has to stop the test before
    // any row is compared.
    ASSERT_EQ(grid.Last_Visible_Record(), static_cast<int>(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      // Case 0 is on row 1. The ids end in the case number and are ordered as text, so this holds
      // for up to ten cases; an id ending in 10 would come before the one ending in 2.
      const int row = static_cast<int>(i) + 1;
      EXPECT_EQ(grid.Get_astext("USER_TYPE", row), cases[i].letter) << "the stored letter stays";
      EXPECT_EQ(shown_type(grid, row), language == LATIN ? cases[i].latin : Utf8_To_Cp1256(cases[i].arabic))
          << "'" << cases[i].letter << "'";
    }
    // A row past the records stays blank.
    if (grid.Row_Count() > grid.Last_Visible_Record()) {
      EXPECT_EQ(shown_type(grid, grid.Row_Count()), "");
    }
  }
}

TEST_P(User_Search_Test, AGroupControlListsGroupsAndTakesTheChosenId) {
  // This user matches the prefix as well, so only the condition on the object type can keep it out
  // of the list.
  add("U", prefix_ + "A", "N", "a user");
  add("G", prefix_ + "G1", "A", "first group");
  add("G", prefix_ + "G2", "", "second group");
  auto host = Create_Form<O_Form>(nullptr);
  host->form_data().Setlanguage(LATIN);
  auto* group = new O_EDIT(host.get());
  group->setObjectName("GROUP_ID");
  group->SetDict_ID("S_GROUP");
  // As the group screen's control: groups only (and here the test's own).
  group->SetSearch_Filter_Event([this](O_Flds& flds) {
    flds.Add_Text_Fld("OBJ_TYPE", "G");
    flds.Add_Text_Fld("OWN_ROWS", prefix_ + "%");
  });
  // The first event supplies the values and this one the condition that uses them by name. Both
  // are needed, since values alone would not narrow the list.
  group->SetSearch_Query_Filter_Event(
      [group](O_PreControl*, O_Flds&) { group->SetSQL_Where("A.OBJ_TYPE = ##OBJ_TYPE And A.USER_ID Like ##OWN_ROWS"); });
  host->Register_Control(group, 1);
  host->Set_Lang(LATIN);
  group->Load_From_Dict();

  std::vector<std::string> ids, types;
  // The step is queued first because the search call returns only after its dialog has closed. The
  // lists are filled here, while the grid still exists, and compared afterwards.
  modal_.then([&](QDialog& dialog) {
    auto* form = inside<TSEARCH_USER>(dialog);
    ASSERT_NE(form, nullptr);
    O_Query_Search_Grid& grid = *form->Search_grid();
    ids = column(grid, "USER_ID");
    for (int row = 1; row <= grid.Last_Visible_Record(); ++row) types.push_back(shown_type(grid, row));
    // The cursor starts on the first group, so one step down selects G2, the id expected in the
    // control at the end.
    grid.Move_Down();
    form->Choose_Element();
  });
  group->Fire_Search_Form(spControl);
  EXPECT_EQ(modal_.runs, 1);
  EXPECT_EQ(ids, (std::vector<std::string>{prefix_ + "G1", prefix_ + "G2"}));
  // A group's letter is named like a user's: A becomes the administrator, and the empty letter of
  // G2 becomes the normal user.
  EXPECT_EQ(types, (std::vector<std::string>{"ADMINSTRATOR", "NORMAL USER"}));
  EXPECT_EQ(group->GetAsText(), prefix_ + "G2");
}

TEST_P(User_Search_Test, BothScreensInEnglishAndArabic) {
  add("U", prefix_ + "1", "A", "Administrator", "المشرف");
  add("U", prefix_ + "2", "I", "Counter clerk", "موظف الشباك");
  add("G", prefix_ + "3", "N", "Cashiers", "أمناء الصندوق");
  for (const char* id : {"1", "2"})
    run("INSERT INTO " + comps_ + " (S_SERIAL, COMP_ID, ANAME, LNAME) VALUES (:S, :C, :A, :L)",
        {{"S", prefix_ + id}, {"C", prefix_ + id}, {"A", Utf8_To_Cp1256("شركة ") + id}, {"L", std::string("Company ") + id}});
  QDir().mkpath(VDO_SHELL_GRAB_DIR);
  const std::string engine = GetParam() == testing_session::Engine::sqlite ? "sqlite" : "mariadb";
  struct Screen {
    const char* id;
    const char* key;
    std::vector<std::string> columns;  // in the screen's order
  };
  const Screen screens[] = {{"SEARCH_USER", "USER_ID", {"USER_ID", "NAME", "USER_TYPE"}},
                            {"_S_COMP", "COMP_ID", {"COMP_ID", "NAME"}}};
  for (const Screen& s : screens) {
    // Kept across both rounds of the language loop, so English has to come first: the Arabic
    // position is worked out from it.
    int latin_key_left = -1;
    for (T_Language language : {LATIN, ARABIC}) {
      SCOPED_TRACE(std::string(s.id) + (language == LATIN ? " English" : " Arabic"));
      std::unique_ptr<O_Query_Search_Form> form = search(s.id, s.key, language);
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
      EXPECT_EQ(Check_Screen_Names(*form), std::vector<std::string>{});
      EXPECT_EQ(form->F_System_Form, kLogicTrue);
      EXPECT_EQ(form->create_search_ctrls(), kLogicTrue);
      EXPECT_EQ(form->Title().LText(), "User Search Form");
      O_Query_Search_Grid& grid = *form->Search_grid();
      std::vector<std::string> columns;
      for (int i = 0; i < grid.columncount(); ++i) columns.push_back(grid.get_column(i)->ID());
      EXPECT_EQ(columns, s.columns);
      // The user search has no condition on the object type here, so it lists the two users and
      // the group; the company search lists its two companies.
      EXPECT_EQ(grid.Last_Visible_Record(), std::string(s.id) == "SEARCH_USER" ? 3 : 2);
      // The form is shown before it is grabbed and measured, so that the columns have their final
      // places.
      form->show();
      const std::string file = std::string(VDO_SHELL_GRAB_DIR) + "/T" + s.id + "_" + engine +
                               (language == ARABIC ? "_arabic.png" : "_latin.png");
      EXPECT_TRUE(form->grab().save(QString::fromStdString(file)));
      // Columns read from the right in Arabic: the key column is the
      // mirror of its English place.
      QWidget* key = grid.get_column_by_id(s.key);
      // The position is taken relative to the grid. In a grid 600 wide, a key column 100 wide that
      // starts at 20 in English must start at 600 - 20 - 100 = 480 in Arabic.
      const int left = key->mapTo(&grid, QPoint(0, 0)).x();
      if (language == LATIN)
        latin_key_left = left;
      else
        EXPECT_EQ(left, grid.width() - latin_key_left - key->width());
      form->hide();
    }
  }
}

}  // namespace
}  // namespace vdo
