// The dictionary search screens on both engines, opened with F5 from the
// screens that use them: the type screen's key lists the company's types
// only; one codes search serves the codes screens of two types, each
// listing its own codes under its own dictionary; the data-collection
// search shows one row per code from its grouped select.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "controls/edits/code_edit.h"
#include "dict_db_fixture.h"
#include "forms/definitions/definition_check.h"
#include "forms/search/search_form.h"
#include "shell/dictionaries/dict_search_screens.h"

namespace vdo {
namespace {

// Each F5 test seeds its rows, opens an entry screen and presses F5 on its key field. The search
// screen then runs modally, and a handler queued in modal_ beforehand copies its dictionary id and
// one column into a Seen, which the test compares. The last two tests skip the key press and
// create the search screens by id. Seeded rows carry the fixture's prefix_ in the company or the
// code, which tells them from other rows in the same tables.
class Dict_Search_Test : public Dict_Db_Test {
 protected:
  void SetUp() override {
    Dict_Db_Test::SetUp();
    // A fatal failure or a skip in the base SetUp returns only from that call, so it has to be
    // checked here before going on.
    if (HasFatalFailure() || IsSkipped()) return;
    Register_Search_Forms();
    Register_Dict_Search_Screens();
  }

  void add_type(const std::string& comp, const std::string& id, const std::string& name) {
    // The serial joins company and type, so the same type id under two companies still gets two
    // different serials. One bound name fills both language columns.
    run("INSERT INTO " + types_ + " (S_SERIAL, COMP_ID, DICT_TYPE_ID, ANAME, LNAME, DATA_TYPE) " +
            "VALUES (:S, :C, :T, :N, :N, 'S')",
        {{"S", comp + id}, {"C", comp}, {"T", id}, {"N", name}});
  }
  static O_Query_Search_Form* search_in(QDialog& host) {
    for (QWidget* widget : host.findChildren<QWidget*>())
      if (auto* form = dynamic_cast<O_Query_Search_Form*>(widget)) return form;
    return nullptr;
  }
  static std::vector<std::string> column_texts(O_Query_Search_Grid& grid, const char* column) {
    std::vector<std::string> texts;
    // Grid rows count from 1 and the last one is included; a last record of 0 gives an empty list.
    for (int row = 1; row <= grid.Last_Visible_Record(); ++row) texts.push_back(grid.Get_astext(column, row));
    return texts;
  }
  // F5 on the control; the search screen's dictionary and the column's
  // texts, as the modal run shows them.
  struct Seen {
    std::string dict_id;
    std::vector<std::string> rows;
  };
  Seen search_from(O_DEForm& form, const char* control_id, const char* column) {
    Seen seen;
    auto* edit = dynamic_cast<O_EDIT*>(form.Get_Control(control_id));
    EXPECT_NE(edit, nullptr);
    // A fatal assertion cannot be used in a function that returns a value, hence the expectation
    // followed by a plain return.
    if (edit == nullptr) return seen;
    // Queued before the key press, because the modal run happens inside it. The handler writes to
    // the local by reference; if it never runs, the caller gets an empty Seen and its comparisons
    // fail.
    modal_.then([&seen, column](QDialog& host) {
      O_Query_Search_Form* search = search_in(host);
      ASSERT_NE(search, nullptr);
      seen.dict_id = search->Dict_ID();
      seen.rows = column_texts(*search->Search_grid(), column);
    });
    activate(form);
    QLineEdit* line = edit->findChild<QLineEdit*>();
    line->setFocus();
    QTest::keyClick(line, Qt::Key_F5);
    return seen;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Dict_Search_Test,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Dict_Search_Test, TypeKeyListsTheCompanysTypesOnly) {
  add_type(prefix_, "T2", "Sizes");
  add_type(prefix_, "T1", "Colours");
  // This company id begins with the test's own, so a search matching only the start of the company
  // would list T3 as well.
  add_type(prefix_ + "X", "T3", "Another company's");
  auto form = type_screen();
  ASSERT_NE(form, nullptr);
  const Seen seen = search_from(*form, "DICT_TYPE_ID", "DICT_TYPE_ID");
  EXPECT_EQ(modal_.runs, 1);
  EXPECT_EQ(seen.dict_id, "S_DICT_TYPE");
  // T2 was inserted first, so this also checks the order by key.
  EXPECT_EQ(seen.rows, (std::vector<std::string>{"T1", "T2"}));
}

TEST_P(Dict_Search_Test, OneCodesSearchServesTwoTypes) {
  {
    // Saving through the screen, rather than by plain SQL, also creates the dictionaries DICT_A1
    // and DICT_B1 that the codes screens work under. The 0 picks the first data type, the code
    // type.
    auto types = type_screen();
    ASSERT_NE(types, nullptr);
    save_type(*types, "A1", "Colours", 0);
    save_type(*types, "B1", "Reasons", 0);
  }
  add_code("A1", "002");
  add_code("A1", "001");
  add_code("B1", "007");
  const struct {
    const char* type;
    std::vector<std::string> codes;
  } cases[] = {{"A1", {"001", "002"}}, {"B1", {"007"}}};
  for (const auto& c : cases) {
    auto codes = codes_screen(c.type);
    ASSERT_NE(codes, nullptr) << c.type;
    const Seen seen = search_from(*codes, "DICT_VAL_ID", "DICT_VAL_ID");
    EXPECT_EQ(seen.dict_id, std::string("DICT_") + c.type);
    EXPECT_EQ(seen.rows, c.codes) << c.type;
  }
}

TEST_P(Dict_Search_Test, DataCollectSearchShowsOneRowPerCode) {
  const std::string table = sys_table("S_DATA_COLLECT_TBL", "S_DATA_COLLECT");
  int serial = 0;
  // Code A goes in twice under different serials: three rows, two codes.
  for (const std::string code : {prefix_ + "B", prefix_ + "A", prefix_ + "A"})
    run("INSERT INTO " + table + " (S_SERIAL, S_DATA_COLLECT, ANAME, LNAME) VALUES (:S, :C, :C, :C)",
        {{"S", prefix_ + std::to_string(++serial)}, {"C", code}});
  std::unique_ptr<O_Query_Search_Form> search = Create_Query_Search_Form(id_, "S_S_DATA_COLLECT");
  ASSERT_NE(search, nullptr);
  search->Start_Form(search.get());
  // Rows outside this test may be listed too, so only codes starting with the prefix are compared.
  std::vector<std::string> own;
  for (const std::string& code : column_texts(*search->Search_grid(), "S_DATA_COLLECT"))
    if (code.rfind(prefix_, 0) == 0) own.push_back(code);
  // Sorting frees the check from the grid's order but keeps duplicates: an ungrouped select would
  // give A, A, B and fail.
  std::sort(own.begin(), own.end());
  EXPECT_EQ(own, (std::vector<std::string>{prefix_ + "A", prefix_ + "B"}));
}

TEST_P(Dict_Search_Test, TheSearchScreensNameOnlyWhatExists) {
  for (const char* id : {"S_DICT_TYPE_FORM", "S_DICT_VAL_FORM", "S_S_DATA_COLLECT"}) {
    std::unique_ptr<O_Query_Search_Form> search = Create_Query_Search_Form(id_, id);
    ASSERT_NE(search, nullptr) << id;
    EXPECT_EQ(search->Load_Status(), 0) << search->Load_Error();
    // The check returns the names it could not accept, so an empty list is a pass.
    EXPECT_EQ(Check_Screen_Names(*search), std::vector<std::string>{}) << id;
    EXPECT_NE(search->Search_grid(), nullptr) << id;
  }
  // Not search screens: none.
  EXPECT_EQ(Create_Query_Search_Form(id_, "O_DICT_TYPE_FORM"), nullptr);
  EXPECT_EQ(Create_Query_Search_Form(id_, " "), nullptr);
}

}  // namespace
}  // namespace vdo
