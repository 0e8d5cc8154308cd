// The search grid on both engines over a table of 1,200 codes: the window
// checked against a direct query of the same order (Down on the last row,
// Page Down and Up, End, Home), a result smaller than the window, secured
// codes skipped, marks, header ordering and its freeze, the site condition
// by _ADD_SITE_FLD; and the user's search columns: splitting their field
// names, the rows of the screen and company only, one column per order.
#include <gtest/gtest.h>

#include <QWidget>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/session_info.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/schema.h"
#include "grids/search/search_grid.h"
#include "grids/search/user_cols.h"
#include "kit/dict_builders.h"
#include "session/basic_session.h"
#include "session/session_db_fixture.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

using testing_session::Session_Db_Test;

// The screen the grid sits on, as the grid sees it.
class Host : public QWidget, public O_Search_Grid_Host {
 public:
  // Null unless a test sets parent_control; the site condition test points it at its own opener
  // and resets it before that opener is destroyed.
  O_CustomControl* Search_Parent_Control() const override { return parent_control; }
  std::unique_ptr<O_Flds> Parent_Form_Flds(T_Language) override { return nullptr; }
  void set_search_edit_dict(const std::string& dict_id) override { edit_dict = dict_id; }
  void adjust_Search_grid_ctrls() override {}
  void Choose_Element() override { ++chosen; }

  O_CustomControl* parent_control = nullptr;
  // Keeps the last dictionary id the grid handed over, so the header test can compare it with the
  // chosen column's.
  std::string edit_dict;
  int chosen = 0;
};

// Must stay a multiple of 100, because SetUp inserts full batches of 100: with 1250 the last batch
// would run on to row 1300. Codes have four digits, so text order equals number order up to 9999.
constexpr int kRows = 1200;
constexpr int kWindow = 10;

class Search_Grid_Test : public Session_Db_Test {
 protected:
  // Builds the table first and the grid second, since the grid's columns name fields of that
  // table. The name prefix and the setup_ connection come from the base fixture, which therefore
  // has to run first.
  void SetUp() override {
    Session_Db_Test::SetUp();
    // An ASSERT or a skip in the base SetUp ends that function but not this one. Returning here
    // leaves table_ null and physical_ empty, which TearDown checks for.
    if (HasFatalFailure() || IsSkipped()) return;
    table_ = Create_Table_Info("SG" + prefix_);
    table_->SetModule_Id("DS");
    table_->SetTable_Id("SG" + prefix_);
    table_->SetDB_Type(DATA_DB_TYPE);
    physical_ = Build_Absolute_Table_Name(id_, table_);
    // Removes a table of the same name that may still be there, so that the rows are inserted into
    // a fresh one.
    setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + physical_));
    const Table_Schema schema{"SG" + prefix_,
                              {Text_Col("CODE", 20), Text_Col("ANAME", 40), Text_Col("LNAME", 40), Num_Col("QTY")},
                              {}};
    ASSERT_EQ(Apply_Table_Schema(*setup_, physical_, Table_Schema_Columns(schema), {}), 0);
    // Rows in batches; names run the other way round from the codes.
    for (int from = 1; from <= kRows; from += 100) {
      std::string sql = "INSERT INTO " + physical_ + " (S_SERIAL, CODE, ANAME, LNAME, QTY) VALUES ";
      // The comma goes in front of each row but the first of its batch; the second batch starts at
      // 101 and ends at 200.
      for (int i = from; i < from + 100; ++i) sql += std::string(i == from ? "" : ",") + "(" + values(i) + ")";
      ASSERT_TRUE(setup_->execute(Sql_Statement(sql))) << setup_->last_error().message;
    }
    grid_ = new O_Query_Search_Grid(&host_);
    grid_->SetMaster_Table_Info(table_);
    code_ = grid_->Add_column("CODE", IS_EDIT);
    code_->SetFld_Name("CODE");
    // Two fields behind one column: the grid's language decides which one it orders by. Both hold
    // the same text in these rows, so the choice changes the SQL but not the order of the records.
    name_ = grid_->Add_column("NAME", IS_TEXT_EDIT);
    name_->SetFld_Name_Arab("ANAME");
    name_->SetFld_Name_Latin("LNAME");
    grid_->SetHeight_In_Rows(kWindow);
    grid_->Loaded();
  }
  // Also runs when SetUp stopped early, hence the checks on setup_, physical_ and table_. The base
  // TearDown comes last because the drop still needs the connection.
  void TearDown() override {
    // This list is global, so the dictionary id added by the secured codes test would otherwise
    // still be there in later tests.
    Main_Data().User_Dict_Security.clear();
    if (setup_ && !physical_.empty()) setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + physical_));
    if (table_ != nullptr) Free_Table_Info(table_);
    Session_Db_Test::TearDown();
  }

  // Pads to four digits: 7 gives "C0007". Five characters and the closing null fit the buffer of
  // eight.
  static std::string code(int i) {
    char text[8];
    std::snprintf(text, sizeof text, "C%04d", i);
    return text;
  }
  // One row in the column order of the INSERT. Row 1 gives 'SC0001','C0001','N1200','N1200',1 and
  // row 1200 gets the name N0001, so ordering by name exactly reverses the codes. QTY equals the
  // row number.
  static std::string values(int i) {
    char name[8];
    std::snprintf(name, sizeof name, "N%04d", kRows + 1 - i);
    return "'S" + code(i) + "','" + code(i) + "','" + name + "','" + name + "'," + std::to_string(i);
  }
  // The codes as a direct query orders them.
  std::vector<std::string> oracle(const std::string& order) {
    // Reads through setup_ and not through the grid's query, so the expected order does not depend
    // on the code being tested.
    Db_Result result;
    EXPECT_TRUE(setup_->select(Sql_Statement("SELECT CODE FROM " + physical_ + " ORDER BY " + order), result));
    std::vector<std::string> codes;
    for (result.first(); !result.eof(); result.next()) codes.push_back(result.value(0).text);
    return codes;
  }
  // Clips the count at the end of the list: from 1195 with a count of 10 gives five codes. The
  // start is not clipped and must lie between 0 and the size.
  static std::vector<std::string> slice(const std::vector<std::string>& all, int from, int count) {
    return {all.begin() + from, all.begin() + std::min<int>(from + count, static_cast<int>(all.size()))};
  }
  // The codes of the rows holding records.
  std::vector<std::string> window() {
    // Rows count from 1, and Last_Visible_Record is 0 for an emptied grid, which gives an empty
    // list here.
    std::vector<std::string> codes;
    for (int row = 1; row <= grid_->Last_Visible_Record(); ++row) codes.push_back(grid_->Get_astext("CODE", row));
    return codes;
  }

  Host host_;
  O_Query_Search_Grid* grid_ = nullptr;
  O_Column* code_ = nullptr;
  O_Column* name_ = nullptr;
  O_Table_Info* table_ = nullptr;
  // Stays empty until SetUp has worked out the name; TearDown drops the table only if it is set.
  std::string physical_;
};

// Runs each TEST_P of this fixture once per engine, with the engine's name in the test name.
INSTANTIATE_TEST_SUITE_P(Engines, Search_Grid_Test,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Search_Grid_Test, WindowFollowsTheMovesAsADirectQueryOrdersTheRows) {
  const std::vector<std::string> all = oracle("CODE");
  // The slices below use fixed offsets up to 1190, so a short table must stop the test here.
  ASSERT_EQ(all.size(), static_cast<std::size_t>(kRows));
  ASSERT_EQ(grid_->Load_Data(), kLogicTrue);
  EXPECT_EQ(window(), slice(all, 0, kWindow));
  EXPECT_EQ(grid_->Row_Count(), kWindow);

  // Down inside the window moves the cursor; on the last row the rows shift.
  grid_->Set_Current_Row(kWindow);
  EXPECT_EQ(grid_->Move_Down(), kLogicTrue);
  EXPECT_EQ(window(), slice(all, 1, kWindow));
  EXPECT_EQ(grid_->Current_Row(), kWindow);
  // A page is the full window height: the window starts at offset 1 after the single Down, and 1 +
  // 10 gives offset 11.
  EXPECT_EQ(grid_->Move_PgDn(), kLogicTrue);
  EXPECT_EQ(window(), slice(all, 11, kWindow));
  // Up scrolls only from the first window row, so the cursor is put there first. Offset 11 becomes
  // 10, and the page up after it lands exactly on 0.
  grid_->Set_Current_Row(1);
  EXPECT_EQ(grid_->Move_Up(), kLogicTrue);
  EXPECT_EQ(window(), slice(all, 10, kWindow));
  EXPECT_EQ(grid_->Move_PgUp(), kLogicTrue);
  EXPECT_EQ(window(), slice(all, 0, kWindow));
  // At the top Up reads nothing.
  EXPECT_EQ(grid_->Move_Up(), kLogicFalse);
  EXPECT_EQ(window(), slice(all, 0, kWindow));

  // The last window starts at offset 1200 - 10 = 1190 and is full, with the cursor on its last
  // row.
  EXPECT_EQ(grid_->Move_Bottom(), kLogicTrue);
  EXPECT_EQ(window(), slice(all, kRows - kWindow, kWindow));
  EXPECT_EQ(grid_->Current_Row(), kWindow);
  // Down on the last window row at the end of the result: nothing moves.
  EXPECT_EQ(grid_->Move_Down(), kLogicFalse);
  EXPECT_EQ(window(), slice(all, kRows - kWindow, kWindow));
  // One page back from 1190 is offset 1180, so the window moves by a whole page from the end as
  // well.
  EXPECT_EQ(grid_->Move_PgUp(), kLogicTrue);
  EXPECT_EQ(window(), slice(all, kRows - 2 * kWindow, kWindow));

  // Keys reach the same moves.
  EXPECT_EQ(grid_->Move_Top(), kLogicTrue);
  EXPECT_EQ(window(), slice(all, 0, kWindow));
  grid_->Do_Key_Action(kaPGDN, false);
  EXPECT_EQ(window(), slice(all, kWindow, kWindow));
}

TEST_P(Search_Grid_Test, ResultSmallerThanTheWindowStaysPut) {
  // The ##MAX_CODE mark takes its value from the filter field of the same name. With code(4),
  // "C0004", and a strict comparison, C0001 to C0003 remain.
  grid_->SQL_Where().push_back("A.CODE < ##MAX_CODE");
  grid_->Control_Filter_Flds().Add_Text_Fld("MAX_CODE", code(4));
  ASSERT_EQ(grid_->Load_Data(), kLogicTrue);
  const std::vector<std::string> three = {code(1), code(2), code(3)};
  EXPECT_EQ(window(), three);
  // Going to the bottom succeeds even though the three rows already fill the result, while Page
  // Down reports false because there is nothing further to read.
  EXPECT_EQ(grid_->Move_Bottom(), kLogicTrue);
  EXPECT_EQ(grid_->Move_PgDn(), kLogicFalse);
  EXPECT_EQ(window(), three);
  grid_->Set_Current_Row(3);
  EXPECT_EQ(grid_->Move_Down(), kLogicFalse);
  EXPECT_EQ(grid_->Current_Row(), 3);

  // No record at all: the grid is emptied.
  grid_->Control_Filter_Flds().clear_data();
  grid_->Control_Filter_Flds().Add_Text_Fld("MAX_CODE", "A");
  EXPECT_EQ(grid_->Load_Data(), kLogicFalse);
  EXPECT_EQ(grid_->Last_Visible_Record(), 0);
}

TEST_P(Search_Grid_Test, SecuredCodesAreSkipped) {
  Dict_Spec spec;
  spec.id = "SD" + prefix_;
  O_Dict* dict = Add_Comp_Dict(id_, Get_Session_Comp_Id(id_), Make_Dict(spec));
  ASSERT_NE(dict, nullptr);
  // The codes sit where skipping is hardest: inside the first window, two in a row at its lower
  // edge, and the very last record. The first window becomes C0001, C0003 to C0009, C0012 and
  // C0013.
  dict->User_Secured_Codes() = {code(2), code(10), code(11), code(1200)};
  dict->User_Secured_Access_Type = 0;
  // The security is tied together by the dictionary id: it stands in the global list, and the code
  // column names the same dictionary.
  Main_Data().User_Dict_Security.push_back(spec.id);
  code_->SetDict_ID(spec.id);
  std::vector<std::string> seen;
  for (const std::string& c : oracle("CODE"))
    if (c != code(2) && c != code(10) && c != code(11) && c != code(1200)) seen.push_back(c);

  ASSERT_EQ(grid_->Load_Data(), kLogicTrue);
  EXPECT_EQ(window(), slice(seen, 0, kWindow));
  grid_->Set_Current_Row(kWindow);
  // One Down drops C0001 and brings in C0014, so the window still holds ten visible records.
  grid_->Move_Down();
  EXPECT_EQ(window(), slice(seen, 1, kWindow));
  // C1200 is secured, so the last window runs from C1190 to C1199.
  grid_->Move_Bottom();
  EXPECT_EQ(window(), slice(seen, static_cast<int>(seen.size()) - kWindow, kWindow));
}

TEST_P(Search_Grid_Test, MarksKeepTheRecordsFieldsAndLoadingDropsThem) {
  ASSERT_EQ(grid_->Load_Data(), kLogicTrue);
  grid_->Mark_Row(2);
  grid_->Mark_Row(5);
  grid_->Mark_Row(3);
  // Marking works as a switch. After 2, 5, 3 and 5 again, the records of rows 2 and 3 are left, in
  // the order they were marked.
  grid_->Mark_Row(5);  // again: unmarked
  ASSERT_EQ(grid_->Selected_Count(), 2);
  EXPECT_EQ(grid_->Selected(0)->Flds().Fld_By_Name("CODE")->Value()->AsText(), code(2));
  EXPECT_EQ(grid_->Selected(1)->Flds().Fld_By_Name("CODE")->Value()->AsText(), code(3));
  // Is_Row_Marked gives the position in the list of marks, counted from 0, or -1 for a row without
  // a mark. Row 3 was marked after row 2, so it has 1.
  EXPECT_EQ(grid_->Is_Row_Marked(3), 1);
  EXPECT_EQ(grid_->Is_Row_Marked(5), -1);
  // A marked record keeps its mark when the window moves away and back.
  grid_->Move_PgDn();
  // Row 2 now shows C0012, which was never marked: the mark belongs to the record and not to the
  // row number.
  EXPECT_EQ(grid_->Is_Row_Marked(2), -1);
  grid_->Move_PgUp();
  EXPECT_EQ(grid_->Is_Row_Marked(2), 0);
  grid_->Load_Data();
  EXPECT_EQ(grid_->Selected_Count(), 0);
}

TEST_P(Search_Grid_Test, HeaderChoiceOrdersAndFreezeBlocksIt) {
  // The first language orders by the first-language name.
  grid_->SetLanguage(Get_First_Language());
  ASSERT_EQ(grid_->Load_Data(), kLogicTrue);
  grid_->Choose_Column(code_);
  EXPECT_EQ(grid_->SQL_Order(), "CODE");
  // Choosing a column also tells the host which dictionary its search edit should use.
  EXPECT_EQ(host_.edit_dict, code_->GetDict_ID());
  // Choosing the same column again turns the direction round; choosing another one, as with name_
  // below, starts in ascending order.
  grid_->Choose_Column(code_);
  EXPECT_EQ(grid_->SQL_Order(), "CODE DESC");
  EXPECT_EQ(window(), slice(oracle("CODE DESC"), 0, kWindow));
  // The column has both ANAME and LNAME; the language set above selects ANAME. The first row is
  // now N0001, which belongs to C1200.
  grid_->Choose_Column(name_);
  EXPECT_EQ(grid_->SQL_Order(), "ANAME");
  EXPECT_EQ(window(), slice(oracle("ANAME"), 0, kWindow));

  // With the choice frozen, the click on the code column leaves the order by name in place.
  grid_->SetFreez_Choice(kLogicTrue);
  grid_->Choose_Column(code_);
  EXPECT_EQ(grid_->SQL_Order(), "ANAME");

  // Typing positions the window on the first record starting with the text.
  EXPECT_EQ(grid_->Move2Search_Flds(name_, "N05"), kLogicTrue);
  EXPECT_EQ(grid_->Get_astext("NAME", 1), "N0500");
}

TEST_P(Search_Grid_Test, SiteConditionFollowsAddSiteField) {
  Dict_Spec spec;
  spec.id = "SP" + prefix_;
  auto dict = Make_Dict(spec);
  dict->Use_System_Prefix = kLogicTrue;
  O_CustomControl opener;
  opener.SetDictionary(dict.get());
  // The grid asks the host for this control, so the opener and its dictionary are set up before
  // the first Prepare.
  host_.parent_control = &opener;
  Set_Session_Site_Id_Prefix(id_, "S1");
  // The system parameters are global, so the value found is kept and put back at the end.
  const T_Logic before = Main_Sys_Params().Add_Site_Field();
  // Looks for a whole line of the query's SQL, so spaces and quotes in the wanted text have to
  // match exactly.
  auto has_line = [this](const std::string& wanted) {
    const TStringList& sql = grid_->Query().SQL();
    return std::find(sql.begin(), sql.end(), wanted) != sql.end();
  };
  const std::string line = " A.USER_ID = USR_TBL.USER_ID And USR_TBL.OBJ_TYPE = \"U\" And USR_TBL.SITE_ID = \"S1\"";

  Main_Sys_Params().SetAdd_Site_Field(kLogicTrue);
  // Prepare writes the SQL anew from the current settings, so it is called after each change and
  // before the lines are checked.
  grid_->Prepare();
  EXPECT_FALSE(has_line(",&S_USER_TBL USR_TBL"));
  EXPECT_FALSE(has_line(line));

  // Without the site field the condition goes through the user table, which takes two lines: the
  // extra table and the line that joins it by USER_ID and limits the site.
  Main_Sys_Params().SetAdd_Site_Field(kLogicFalse);
  grid_->Prepare();
  EXPECT_TRUE(has_line(",&S_USER_TBL USR_TBL"));
  EXPECT_TRUE(has_line(line));
  // A control that disables the prefix adds none.
  opener.SetDisable_Prefix(kLogicTrue);
  grid_->Prepare();
  EXPECT_FALSE(has_line(line));

  Main_Sys_Params().SetAdd_Site_Field(before);
  Set_Session_Site_Id_Prefix(id_, "");
  // opener is a local variable and is gone when this function returns, while the host and grid
  // live on until after TearDown; the pointer must not outlast it.
  host_.parent_control = nullptr;
}

// An empty alias falls back to USR_TBL and adds the OBJ_TYPE test. The site value stands in double
// quotes, so a double quote in it is doubled, a"b giving "a""b", while a single quote passes
// unchanged.
TEST(Site_Condition, OwnAliasDropsTheObjectType) {
  EXPECT_EQ(Site_Condition_Line({"O'S", "U"}), " A.USER_ID = U.USER_ID And U.SITE_ID = \"O'S\"");
  EXPECT_EQ(Site_Condition_Line({"a\"b", ""}),
            " A.USER_ID = USR_TBL.USER_ID And USR_TBL.OBJ_TYPE = \"U\" And USR_TBL.SITE_ID = \"a\"\"b\"");
}

// ---------------------------------------------------------------------------
// The user's columns

TEST(Search_User_Col, FieldNamesSplitIntoAliasAndNames) {
  // Names are parted at the semicolon and trimmed. The alias is what precedes the first dot of the
  // first name, so X.A.B gives X and A.B. A single name serves both languages, an alias on the
  // second name is dropped, and a third name is ignored.
  const struct {
    const char *text, *alias, *aname, *lname;
  } cases[] = {
      {"B.ANAME;B.LNAME", "B", "ANAME", "LNAME"},
      {"QTY", "", "QTY", "QTY"},
      {"X.A.B", "X", "A.B", "A.B"},
      {" C.PRICE ; PRICE_L ", "C", "PRICE", "PRICE_L"},
      {"ANAME;Z.LNAME;EXTRA", "", "ANAME", "LNAME"},
  };
  for (const auto& c : cases) {
    O_Search_User_Col col;
    col.Split_Fld_Names(c.text);
    EXPECT_EQ(col.Table_Alias(), c.alias) << c.text;
    EXPECT_EQ(col.fld_aname(), c.aname) << c.text;
    EXPECT_EQ(col.fld_lname(), c.lname) << c.text;
  }
}

TEST(Search_User_Col, QueryFieldsAndOrder) {
  O_Search_User_Col_List list;
  const struct {
    const char* names;
    int order;
    T_Logic grouped;
  } rows[] = {{"B.ANAME;B.LNAME", 3, kLogicFalse}, {"QTY", 1, kLogicTrue}, {"C.X", 2, kLogicFalse}};
  // The orders are added as 3, 1, 2, so the checks below fail if the sort does nothing. The list
  // takes over each column by move.
  for (const auto& r : rows) {
    auto col = std::make_unique<O_Search_User_Col>();
    col->Split_Fld_Names(r.names);
    col->Order = r.order;
    col->Grouped = r.grouped;
    col->Col_Name = "SEARCH_GRID_COL_" + std::to_string(r.order);
    list.Add(std::move(col));
  }
  list.Sort_by_Order();
  EXPECT_EQ(list.Get_Index(0)->fld_aname(), "QTY");
  EXPECT_EQ(list.Get_User_Column("SEARCH_GRID_COL_2")->fld_aname(), "X");
  EXPECT_EQ(list.Get_User_Column("SEARCH_GRID_COL_9"), nullptr);
  // A grouped field is wrapped in MAX and keeps its own name. QTY and X, which have one name for
  // both languages, appear once; B gives its two names one after the other.
  const TStringList expected = {"MAX(QTY) As QTY", "C.X", "B.ANAME", "B.LNAME"};
  EXPECT_EQ(list.Query_Flds_Text(), expected);
}

TEST_P(Search_Grid_Test, UserColumnsOfTheScreenAndCompanyOnly) {
  const std::string table = sys_table("S_REP_USER_COL_TBL", "FORM_NAME");
  // The host's object name is what the FORM_NAME of the rows is matched with, so it is set before
  // the columns are read.
  host_.setObjectName(QString::fromStdString("SCR" + prefix_));
  const std::string comp = Get_Table_Comp_Id(id_, table_);
  const struct {
    std::string form, rep, comp, names, order, type;
  } rows[] = {
      {"SCR" + prefix_, "SEARCH_GRID", comp, "A.QTY", "5", "N"},
      {"SCR" + prefix_, "SEARCH_GRID", comp, "A.LNAME", "5", "C"},  // same order: one column
      {"SCR" + prefix_, "SEARCH_GRID", comp, "A.ANAME", "6", "C"},  // the grid has ANAME already
      {"SCR" + prefix_, "SEARCH_GRID", comp, "", "7", "C"},         // no field: skipped
      {"SCR" + prefix_, "SEARCH_GRID", "ZZ", "A.QTY", "8", "N"},    // another company
      {"OTHER" + prefix_, "SEARCH_GRID", comp, "A.QTY", "9", "N"},  // another screen
      {"SCR" + prefix_, "REPORT_X", comp, "A.QTY", "10", "N"},      // a report's column
  };
  int serial = 0;
  // The values are bound by name; the captions and the width of 70 are the same in all rows. The
  // counter makes S_SERIAL differ from row to row.
  for (const auto& r : rows) {
    Sql_Statement insert("INSERT INTO " + table +
                         " (S_SERIAL, FORM_NAME, REP_TABLE_NAME, COMP_ID, FLD_NAMES, COL_ORDER, COL_DATA_TYPE,"
                         " ACAPTION, LCAPTION, COL_WIDTH) VALUES (:S, :F, :R, :C, :N, :O, :T, 'q', 'Qty', 70)");
    insert.bind_text("S", prefix_ + std::to_string(++serial));
    insert.bind_text("F", r.form);
    insert.bind_text("R", r.rep);
    insert.bind_text("C", r.comp);
    insert.bind_text("N", r.names);
    insert.bind_text("O", r.order);
    insert.bind_text("T", r.type);
    ASSERT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
  }
  // The grid sits on a screen whose component name is the host's.
  grid_->Add_User_Columns();
  // The list keeps one entry each for orders 5, 6 and 7. The grid has CODE and NAME and gains
  // order 5 alone, since ANAME is already shown and order 7 names no field.
  EXPECT_EQ(grid_->User_Col_List().Count(), 3);
  EXPECT_EQ(grid_->columncount(), 3);
  O_Column* qty = grid_->get_column_by_id("SEARCH_GRID_COL_5");
  ASSERT_NE(qty, nullptr);
  // Two rows share order 5; the one inserted first, with A.QTY, is the one kept. Its type "N"
  // makes the column summed.
  EXPECT_EQ(qty->GetFld_Name_Arab(), "QTY");
  EXPECT_EQ(qty->Summed(), kLogicTrue);
  EXPECT_EQ(qty->Col_Width(), 70);
  ASSERT_EQ(grid_->Load_Data(), kLogicTrue);
  // The added column is filled by the load like the others: the first record is C0001, whose QTY
  // is 1.
  EXPECT_EQ(grid_->Get_astext("SEARCH_GRID_COL_5", 1), "1");
}

}  // namespace
}  // namespace vdo
