// The default search screen of a dictionary entry: the five standard
// columns bound to the entry's fields (or hidden), the name first for a
// basic-data entry, and the language-field columns from the entry's rows
// of S_DICT_TABLE_FIELDS_TBL on both engines; the search services that
// make it, standing on the ones registered before them; pictures in both
// languages.
#include <gtest/gtest.h>

#include <QDir>
#include <memory>
#include <string>
#include <vector>

#include "core/codec.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/schema.h"
#include "forms/item_db_fixture.h"
#include "forms/search/default_search.h"
#include "grids/columns/column.h"
#include "grids/columns/combo_column.h"
#include "grids/columns/edit_columns.h"
#include "grids/columns/small_column_kinds.h"
#include "kit/fake_search.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

class Default_Search_Test : public Item_Db_Test {
 protected:
  void SetUp() override {
    Register_Edit_Columns();
    Register_Combo_Column_Kind();
    Register_Small_Column_Kinds();
    Item_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    fields_ = sys_table("S_DICT_TABLE_FIELDS_TBL", "DICT_ID");
    // The items of a code of levels: each row's level and detailed flag.
    const Table_Schema schema{"BI" + prefix_,
                              {Text_Col("CODE", 20), Text_Col("ANAME", 40), Text_Col("LNAME", 40), Num_Col("LEVEL_NO"),
                               Text_Col("DETAILED", 1)},
                              {"CODE"}};
    ASSERT_EQ(Apply_Table_Schema(*setup_, table_, Table_Schema_Columns(schema), {"CODE"}, nullptr, true), 0);
  }

  // An entry over the item table: key CODE, names ANAME / LNAME.
  std::unique_ptr<O_Dict> entry(T_Dict_Status status, int levels) {
    auto dict = std::make_unique<O_Dict>();
    dict->SetId("D" + prefix_);
    dict->session_id = id_;
    dict->Status = status;
    dict->SetFld_Names_Arab("CODE");
    dict->Name_AFld_Name = "ANAME";
    dict->Name_LFld_Name = "LNAME";
    dict->Caption().Assign("Item code A", "Item code");
    dict->SetMaster_Table_Info(items_);
    dict->Format().Levels().SetCount(levels);
    for (int l = 1; l <= levels; ++l) dict->Format().Levels().Put(l, 2 * l);
    return dict;
  }
  // The ids of the columns the screen shows, in grid order.
  static std::vector<std::string> shown(TO_Default_Search& form) {
    std::vector<std::string> ids;
    O_Query_Search_Grid* grid = form.Search_grid();
    for (int i = 0; i < grid->columncount(); ++i)
      if (grid->get_column(i)->Start_Mode() != CONTROL_IS_HIDDEN) ids.push_back(grid->get_column(i)->ID());
    return ids;
  }
  // An item of the code's level, detailed ("1") or a summary ("0").
  void add_level_item(const std::string& code, const std::string& aname, const std::string& lname, int level,
                      const char* detailed) {
    Sql_Statement insert("INSERT INTO " + table_ +
                         " (S_SERIAL, CODE, ANAME, LNAME, LEVEL_NO, DETAILED) VALUES (:S, :C, :A, :L, :N, :D)");
    insert.bind_text("S", "S-" + code);
    insert.bind_text("C", code);
    insert.bind_text("A", Utf8_To_Cp1256(aname));
    insert.bind_text("L", lname);
    insert.bind_text("N", std::to_string(level));
    insert.bind_text("D", detailed);
    ASSERT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
  }
  void add_field_row(const std::string& dict_id, const std::string& ctrl, const std::string& afield,
                     const char* alias) {
    Sql_Statement insert("INSERT INTO " + fields_ +
                         " (S_SERIAL, MODULE_ID, FORM_NAME, DICT_ID, CTRL_NAME, AFLD_NAME, LFLD_NAME, GRID_ALIAS,"
                         " WIDTH) VALUES (:S, 'DS', '', :D, :C, :A, :A, :G, 300)");
    insert.bind_text("S", prefix_ + ctrl + alias);
    insert.bind_text("D", dict_id);
    insert.bind_text("C", ctrl);
    insert.bind_text("A", afield);
    insert.bind_text("G", alias);
    ASSERT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
  }

  std::string fields_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Default_Search_Test,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Default_Search_Test, ColumnsFollowTheEntrysFields) {
  struct Case {
    const char* name;
    T_Dict_Status status;
    int levels;
    const char* date;
    const char* detail;
    const char* level;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"flat entry without date: key and name", dtVoucher, 1, "", "DETAILED", "LEVEL_NO", {"ID_CODE", "ID_NAME"}},
      {"basic entry: the name before the key", dtBasic, 1, "", "", "", {"ID_NAME", "ID_CODE"}},
      {"dated entry of levels", dtVoucher, 2, "DOC_DATE", "DETAILED", "LEVEL_NO",
       {"ID_CODE", "ID_NAME", "DATE_FLD", "DETAILD", "ID_LEVEL"}},
      {"levels without level field", dtVoucher, 3, "", "DETAILED", "", {"ID_CODE", "ID_NAME", "DETAILD"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<O_Dict> dict = entry(c.status, c.levels);
    dict->Date_Fld_Name = c.date;
    dict->Detailed_Fld_Name = c.detail;
    dict->Level_Fld_name = c.level;
    std::unique_ptr<TO_Default_Search> form = Create_Default_Search_Form(dict.get());
    ASSERT_TRUE(form);
    EXPECT_EQ(shown(*form), c.shown);
    O_Query_Search_Grid* grid = form->Search_grid();
    EXPECT_EQ(grid->get_column_by_id("ID_CODE")->GetFld_Name(), "CODE");
    EXPECT_EQ(grid->get_column_by_id("ID_CODE")->Caption().LText(), "Item code");
    EXPECT_EQ(grid->get_column_by_id("ID_NAME")->GetFld_Name_Latin(), "LNAME");
    EXPECT_EQ(grid->Row_Key_Col()->ID(), "ID_CODE");
  }
  EXPECT_EQ(Create_Default_Search_Form(nullptr), nullptr);
}

TEST_P(Default_Search_Test, LanguageFieldsTakeTheStoredRowsOrNewColumns) {
  std::unique_ptr<O_Dict> dict = entry(dtVoucher, 1);
  dict->lang_flds_list().add_language_text(ARABIC, "A1");
  dict->lang_flds_list().add_language_text(ARABIC, "A2");
  dict->lang_flds_list().add_language_text(LATIN, "L1");
  dict->lang_flds_list().add_language_text(LATIN, "L2");

  // Without stored rows the five columns stay.
  std::unique_ptr<TO_Default_Search> plain = Create_Default_Search_Form(dict.get());
  ASSERT_TRUE(plain);
  EXPECT_EQ(shown(*plain), (std::vector<std::string>{"ID_CODE", "ID_NAME"}));

  add_field_row(dict->Id(), "DEF_A2", "A2", "NO");
  add_field_row(dict->Id(), "OTHER_GRID", "A1", "G2");  // another grid's row: not read
  std::unique_ptr<TO_Default_Search> form = Create_Default_Search_Form(dict.get());
  ASSERT_TRUE(form);
  EXPECT_EQ(shown(*form), (std::vector<std::string>{"SEARCH_COL_1", "DEF_A2"}));
  O_Query_Search_Grid* grid = form->Search_grid();
  O_Column* made = grid->get_column_by_id("SEARCH_COL_1");
  EXPECT_EQ(made->Col_Width(), 90);
  EXPECT_EQ(made->GetFld_Name_Arab(), "A1");
  EXPECT_EQ(made->GetFld_Name_Latin(), "L1");
  EXPECT_EQ(made->GetDict_ID(), dict->Id());
  O_Column* stored = grid->get_column_by_id("DEF_A2");
  EXPECT_EQ(stored->Col_Width(), 80);
  EXPECT_EQ(stored->GetDict_ID(), "");
}

// A screen by id is what the services registered before answer (none
// without any), the default screen is this one; registering again does not
// make the services ask themselves.
TEST_P(Default_Search_Test, ServicesAskTheEarlierOnesByIdAndMakeTheDefaultScreen) {
  std::unique_ptr<O_Dict> dict = entry(dtVoucher, 1);
  auto is_default_screen = [](const std::unique_ptr<O_Search_Screen>& made) {
    auto* handle = dynamic_cast<O_Search_Form_Handle*>(made.get());
    return handle != nullptr && dynamic_cast<TO_Default_Search*>(&handle->Form()) != nullptr;
  };
  O_Search_Screen_Factory* kept = Register_Search_Screens(nullptr);
  {
    Fake_Search_Screens earlier;
    earlier.known = {"MINE"};
    earlier.with_default = true;
    Register_Default_Search_Form();
    Register_Default_Search_Form();
    EXPECT_NE(Search_Screens().Create_Query_Search_Form(id_, "MINE"), nullptr);
    EXPECT_EQ(Search_Screens().Create_Query_Search_Form(id_, "OTHER"), nullptr);
    EXPECT_TRUE(is_default_screen(Search_Screens().Build_Default_Search_Form(dict.get())));
    EXPECT_EQ(earlier.asked, (std::vector<std::string>{"MINE", "OTHER"}));
  }
  Register_Default_Search_Form();
  Register_Default_Search_Form();
  O_Search_Screen_Factory* services = &Search_Screens();
  EXPECT_EQ(Search_Screens().Create_Query_Search_Form(id_, "MINE"), nullptr);
  EXPECT_TRUE(is_default_screen(Search_Screens().Build_Default_Search_Form(dict.get())));
  dict->SetMaster_Table_Info(nullptr);
  EXPECT_EQ(Search_Screens().Build_Default_Search_Form(dict.get()), nullptr);
  // The program's services again when they were the ones registered.
  Register_Search_Screens(kept);
  if (kept == services) {
    Register_Search_Forms();
    Register_Default_Search_Form();
  }
}

// A dictionary of two levels as a user sees it, in both languages: every
// shown column keeps its width inside the grid's client area (the vertical
// bar on the right in English, on the left in Arabic), none cut at the
// grid's edge and none stretched.
TEST_P(Default_Search_Test, ScreenPictures) {
  add_level_item("01", "مواد غذائية", "Foodstuffs", 1, "0");
  add_level_item("010001", "أرز", "Rice", 2, "1");
  add_level_item("010002", "سكر", "Sugar", 2, "1");
  std::unique_ptr<O_Dict> dict = entry(dtVoucher, 2);
  dict->Caption().Assign(Utf8_To_Cp1256("رقم الصنف"), "Item code");
  dict->Detailed_Fld_Name = "DETAILED";
  dict->Level_Fld_name = "LEVEL_NO";
  QDir().mkpath(VDO_FORMS_GRAB_DIR);
  for (const T_Language language : {LATIN, ARABIC}) {
    SCOPED_TRACE(language == LATIN ? "English" : "Arabic");
    std::unique_ptr<TO_Default_Search> form = Create_Default_Search_Form(dict.get());
    ASSERT_TRUE(form);
    form->Set_Lang(language);
    form->Activate_Form();
    form->show();
    O_Query_Search_Grid* grid = form->Search_grid();
    EXPECT_EQ(shown(*form), (std::vector<std::string>{"ID_CODE", "ID_NAME", "DETAILD", "ID_LEVEL"}));
    const QRect client = grid->Actual_Rect();
    for (const std::string& id : shown(*form)) {
      const O_Column* column = grid->get_column_by_id(id);
      EXPECT_EQ(column->width(), column->Col_Width()) << id;
      EXPECT_GE(column->x(), client.left()) << id;
      EXPECT_LE(column->x() + column->width(), client.left() + client.width()) << id;
    }
    EXPECT_GE(grid->x(), 0);
    EXPECT_LE(grid->x() + grid->width(), form->width());
    ASSERT_EQ(grid->Last_Visible_Record(), 3);
    EXPECT_EQ(grid->Get_astext("ID_LEVEL", 2), "2");
    // The flag shows in both languages ("Summary" / "Detailed").
    EXPECT_EQ(grid->Get_astext("DETAILD", 1), "0");
    EXPECT_EQ(grid->Get_astext("DETAILD", 2), "1");
    form->grab().toImage().save(QString(VDO_FORMS_GRAB_DIR) + "/default_search" +
                                (language == LATIN ? "_en.png" : "_ar.png"));
  }
}

}  // namespace
}  // namespace vdo
