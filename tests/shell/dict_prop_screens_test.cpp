// The dictionary properties and extra-data definitions screens on both
// engines, in a started session: properties saved through the process
// button and read back by raw SQL (the module rows of the installed modules
// ticked, the system prefix of codes of several levels, the alternate code
// column added once after the commit), a refused module-row write that must
// change nothing; the extra-data rows of a main dictionary added from the
// list, numbered, kept apart from the segment rows, and written again after
// a refused commit; both screens opened from their menu ids and grabbed in
// both languages.
#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/list_box.h"
#include "controls/panels/buttons.h"
#include "core/number.h"
#include "core/text.h"
#include "data/db/faults.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/field_map.h"
#include "data/schema.h"
#include "data/table_info.h"
#include "forms/base/open_forms.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/de_form.h"
#include "forms/definitions/form_classes.h"
#include "grids/columns/combo_column.h"
#include "grids/columns/edit_columns.h"
#include "grids/columns/small_column_kinds.h"
#include "grids/grid/table_grid.h"
#include "modules/module_config.h"
#include "session/companies.h"
#include "shell/dictionaries/dict_prop_form.h"
#include "shell/dictionaries/dict_prop_screens.h"
#include "shell/dictionaries/extra_def_form.h"
#include "dict_screens_fixture.h"

namespace vdo {
namespace {

// Runs the dictionary properties and extra-data definitions screens through their own event
// handlers and the process button, then reads the stored rows back by raw SQL and compares them
// with the dictionary objects in memory. The tests share prefix_, which serves as company id and
// as the start of module ids, and the table names in map_, config_ and extra_ that SetUp fills for
// the raw statements. A screen needs its dictionary chosen first, through prop_screen() or
// extra_screen(), before ticks or added rows mean anything. Several tests force a prepare or a
// commit to fail and then save the same screen again, to show that a refused save leaves storage
// as it was and loses no input.
class Dict_Prop_Screens_Test : public Dict_Screens_Test {
 protected:
  void SetUp() override {
    Register_Module_Config_Schema();
    Register_Dict_Prop_Screens();
    Dict_Screens_Test::SetUp();
    // A fatal failure or a skip in the base setup returns from that function alone, so it has to
    // be tested here before its connection and tables are used.
    if (HasFatalFailure() || IsSkipped()) return;
    map_ = sys_table("S_DICT_MODULE_TBL", "COMP_ID");
    config_ = sys_table("S_CONFIG_TBL", "MODULE_ID");
    extra_ = sys_table("S_EXTRA_DATA_CONFIG_TBL", "COMP_ID");
    // The returned name is not kept, as no raw statement here reads this table; the call is made
    // for its effect.
    sys_table("S_CONCURENCY_TBL", "COMP_ID");
  }
  void TearDown() override {
    // The open screens are destroyed first, while the module map and the base fixture's session
    // still exist.
    forms_.clear();
    Forget_Dict_Module_Map();
    Dict_Screens_Test::TearDown();
  }

  // Installed (or not) modules of this test.
  std::string module(const char* letter, bool installed = true) {
    // One id fills the serial, the module id and both names, so a test can expect the name shown
    // in the grid to equal the id.
    const std::string id = prefix_ + letter;
    run("INSERT INTO " + config_ +
            " (S_SERIAL, MODULE_ID, MODU_ANAME, MODU_LNAME, INSTALLED) VALUES (:S, :M, :M, :M, :I)",
        {{"S", id}, {"M", id}, {"I", installed ? "1" : "0"}});
    return id;
  }

  // Selecting a value does not stand in for the user's change event, so the handler is called by
  // hand. F_Dict must be the very object passed in, because tests read that object after a save.
  // The checks are EXPECT since an ASSERT cannot be used in a function that returns a value.
  TO_DICT_Prop_Form& prop_screen(O_Dict* dict) {
    auto& form = open<TO_DICT_Prop_Form>("TO_DICT_Prop_Form");
    EXPECT_TRUE(form.Select_Value("DICT_NAME", dict->Id()));
    form.Dict_Name_Change_Value(nullptr);
    EXPECT_EQ(form.F_Dict, dict);
    return form;
  }
  // The grid row of the module; 0 when none.
  static int module_row(TO_DICT_Prop_Form& form, const std::string& module_id) {
    O_Grid* grid = form.Modules_Grid();
    // Grid rows count from 1, which leaves 0 free to mean that the module has no row.
    for (int row = 1; row <= grid->Row_Count(); ++row)
      if (Trim_Text(grid->Get_astext("DICT_MODULE_ID", row)) == module_id) return row;
    return 0;
  }
  // The ASSERT ends this helper and not the calling test: with a missing row the test goes on with
  // nothing ticked, and the failure is already recorded under the module id.
  static void tick(TO_DICT_Prop_Form& form, const std::string& module_id, bool on) {
    const int row = module_row(form, module_id);
    ASSERT_GT(row, 0) << module_id;
    form.Modules_Grid()->Set_aslogic("DD_ON", row, on ? kLogicTrue : kLogicFalse);
  }

  // Raw reads.
  std::vector<std::string> column(const std::string& sql,
                                  const std::vector<std::pair<const char*, std::string>>& values) {
    Sql_Statement statement(sql);
    for (const auto& [name, value] : values) statement.bind_text(name, value);
    Db_Result result;
    EXPECT_TRUE(setup_->select(statement, result)) << sql << ": " << setup_->last_error().message;
    std::vector<std::string> texts;
    // Just the first column of the result is collected, so a query that needs several values joins
    // them into one, as module_rows() does.
    for (; !result.eof(); result.next()) texts.push_back(result.value(0).text);
    return texts;
  }
  // "module:owner" of the dictionary's module rows, in module order.
  std::vector<std::string> module_rows(const O_Dict* dict) {
    // prefix_ is the company id here. Every module row of the dictionary is listed, ticked or not
    // and installed or not, so a leftover row shows up as an extra entry in the comparisons.
    return column("SELECT DICT_MODULE_ID || ':' || MODULE_ID FROM " + map_ +
                      " WHERE COMP_ID = :C AND DICT_ID = :D ORDER BY DICT_MODULE_ID",
                  {{"C", prefix_}, {"D", dict->Id()}});
  }
  // The column name is joined into the text because a bound parameter can stand for a value but
  // not for an identifier.
  std::string dict_cell(const std::string& column_name, const O_Dict* dict) {
    return cell("SELECT " + column_name + " FROM " + dicts_ + " WHERE COMP_ID = :C AND DICT_ID = :D",
                {{"C", prefix_}, {"D", dict->Id()}});
  }
  // How many columns of the name the table has.
  int columns_named(const O_Table_Info* table, const std::string& name) {
    const std::string sql = GetParam() == testing_session::Engine::sqlite
                                ? "SELECT COUNT(*) FROM pragma_table_info(:T) WHERE UPPER(name) = UPPER(:N)"
                                : "SELECT COUNT(*) FROM information_schema.columns WHERE table_schema = DATABASE() "
                                  "AND LOWER(table_name) = LOWER(:T) AND UPPER(column_name) = UPPER(:N)";
    return std::atoi(cell(sql, {{"T", physical(table)}, {"N", name}}).c_str());
  }
  int alternate_columns(const O_Table_Info* table) { return columns_named(table, "S_ALTERNATE_ID"); }
  // "related:counter:show:size:segment" of the extra-data rows (OBJ_ADD
  // "1") of the dictionary, in counter order.
  std::vector<std::string> extra_rows(const std::string& dict_id) {
    // COUNTER and CONT_SIZE pass through atoi and back, so engines that format numbers
    // differently, say "6" and "6.00", give the same text. An empty show type leaves nothing
    // between its colons, as in "1::4:0".
    Sql_Statement statement("SELECT RELATED_DICT, COUNTER, SHOW_TYPE, CONT_SIZE, OBJ_SEGMENT FROM " + extra_ +
                            " WHERE COMP_ID = :C AND DICT_ID = :D AND OBJ_ADD = '1' ORDER BY COUNTER");
    statement.bind_text("C", prefix_);
    statement.bind_text("D", dict_id);
    Db_Result result;
    EXPECT_TRUE(setup_->select(statement, result)) << setup_->last_error().message;
    std::vector<std::string> rows;
    for (; !result.eof(); result.next())
      rows.push_back(result.value(0).text + ":" + std::to_string(std::atoi(result.value(1).text.c_str())) + ":" +
                     result.value(2).text + ":" + std::to_string(std::atoi(result.value(3).text.c_str())) + ":" +
                     result.value(4).text);
    return rows;
  }
  // The serial joins company, dictionary and related id, so two rows must differ in at least one
  // of them. The segment flag is the opposite of obj_add: "1" makes an additional row with segment
  // "0", and "0" makes a segment row.
  void add_extra_row(const std::string& comp, const std::string& dict_id, const std::string& related,
                     const char* obj_add, int counter) {
    run("INSERT INTO " + extra_ +
            " (S_SERIAL, MODULE_ID, COMP_ID, DICT_ID, RELATED_DICT, OBJ_ADD, OBJ_SEGMENT, COUNTER) "
            "VALUES (:S, 'DS', :C, :D, :R, :A, :G, :N)",
        {{"S", comp + dict_id + related}, {"C", comp}, {"D", dict_id}, {"R", related}, {"A", obj_add},
         {"G", std::string(obj_add) == "1" ? "0" : "1"}, {"N", std::to_string(counter)}});
  }

  // The extra-data screen with the dictionary chosen as the user does:
  // selected, then the list left.
  TExtra_Def_Form& extra_screen(const O_Dict* main, T_Language language = LATIN) {
    auto& form = open<TExtra_Def_Form>("TExtra_Def_Form", language);
    choose(form, main);
    return form;
  }
  // Follows the user's order: the change handler empties the grid, and the validate handler then
  // takes the dictionary and loads its rows. Stopping after the change leaves the screen without
  // data, which one test below relies on. A negative index means the dictionary is not in the
  // list.
  static void choose(TExtra_Def_Form& form, const O_Dict* main) {
    O_ListBox* list = form.List("DICT_LIST");
    const int index = list->Get_Value_Index(LATIN, main->Id());
    ASSERT_GE(index, 0) << main->Id();
    list->SetSelected_Item(index);
    form.DICT_LISTChangeValue(list);
    T_Logic ok = kLogicTrue;
    form.DICT_LISTValidate(list, ok);
    ASSERT_EQ(form.F_Dict_Id, main->Id());
  }
  // The button handler takes the related dictionary from the list's selection, so the selection
  // must be made first.
  static void add(TExtra_Def_Form& form, const O_Dict* related) {
    O_ListBox* list = form.List("ADD_DICT_LIST");
    const int index = list->Get_Value_Index(LATIN, related->Id());
    ASSERT_GE(index, 0) << related->Id();
    list->SetSelected_Item(index);
    form.add_obj_btnClick(nullptr);
  }
  // A row without a related dictionary gives an empty string, so gaps between filled rows stay
  // visible in the comparison.
  static std::vector<std::string> grid_related(TExtra_Def_Form& form) {
    std::vector<std::string> ids;
    for (int row = 1; row <= form.Grid()->Row_Count(); ++row)
      ids.push_back(Trim_Text(form.Grid()->Get_astext("RELATED_DICT", row)));
    return ids;
  }

  std::string map_, config_, extra_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Dict_Prop_Screens_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

// ---------------------------------------------------------------------------
// Dictionary properties

TEST_P(Dict_Prop_Screens_Test, OnlyTextCodesInATableMayBeUsedForDistribution) {
  // "may" is true just for the case with both a text code and a table; the other two cases each
  // lack one of these.
  struct Case {
    const char* stem;
    T_Data_Type type;
    bool table;
    bool may;
  };
  const Case cases[] = {
      // stem, data type, has a table -> may be distributed
      {"DT", IS_TEXT, true, true},
      {"DN", IS_NUMBER, true, false},
      {"DL", IS_TEXT, false, false},
  };
  const std::string installed = module("A");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stem);
    O_Dict* dict = dictionary(c.stem, c.table ? code_table(std::string("T") + c.stem) : nullptr, c.type);
    // The flag is set on the object before the screen opens, so an unticked box for DN and DL
    // shows that the screen refuses it and not that it was absent from the start.
    dict->Use_For_Distribute = kLogicTrue;
    TO_DICT_Prop_Form& form = prop_screen(dict);
    EXPECT_EQ(form.On("USE_FOR_DISTRIBUTE"), c.may);
    EXPECT_EQ(form.Get_Control("USE_FOR_DISTRIBUTE")->GetCtrl_Mode(),
              c.may ? CONTROL_IS_EDITED : CONTROL_IS_DISPLAYED_NON_STOP);
    // Checked by hand all the same, a save distributes nothing.
    form.Put_Logic("USE_FOR_DISTRIBUTE", true);
    form.Use_For_DistributeChangeValue(nullptr);
    // For DN the box and the module are both ticked, yet the save must leave no module row and
    // must turn the object's flag off; for DT the same steps store one row.
    tick(form, installed, true);
    messages_.clear();
    process(form);
    EXPECT_TRUE(saved_shown());
    EXPECT_EQ(module_rows(dict).size(), c.may ? 1u : 0u);
    EXPECT_EQ(dict->Use_For_Distribute, Bool2Logic(c.may));
  }
}

TEST_P(Dict_Prop_Screens_Test, CodesOfSeveralLevelsOrSegmentsNeverKeepTheSystemPrefix) {
  struct Case {
    const char* stem;
    int second_level;
    T_Format_Type format;
    bool keeps;
  };
  // P1 has neither a second level nor segments and keeps the prefix. P2 fails by its second level
  // of width 3 alone, and PS by its format type alone, so each rule is tested apart from the
  // other.
  const Case cases[] = {
      // stem, width of a second level, format type -> prefix kept
      {"P1", 0, ftNone, true},
      {"P2", 3, ftNone, false},
      {"PS", 0, ftSegmented, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stem);
    O_Dict* dict = dictionary(c.stem);
    if (c.second_level > 0) {
      // The count is raised before the width is put, so that level 2 exists when it is written.
      dict->Format().Levels().SetCount(2);
      dict->Format().Levels().Put(2, c.second_level);
    }
    dict->Format_Type = c.format;
    TO_DICT_Prop_Form& form = prop_screen(dict);
    // The box is ticked for every case, so where the prefix is not kept it is the save that drops
    // it, both from the object and from S_PARAM.
    form.Put_Logic("USE_SYSTEM_PREFIX", true);
    process(form);
    EXPECT_EQ(dict->Use_System_Prefix, Bool2Logic(c.keeps));
    EXPECT_EQ(dict_cell("S_PARAM", dict).find("PREFIX=1") != std::string::npos, c.keeps);
  }
}

TEST_P(Dict_Prop_Screens_Test, TheUserWidthIsEnteredAndKeptOnlyWithTheUserInThePrefix) {
  O_Dict* dict = dictionary("UW");
  TO_DICT_Prop_Form& form = prop_screen(dict);
  auto* width = dynamic_cast<O_Control*>(form.Get_Control("USER_WIDTH"));
  ASSERT_NE(width, nullptr);
  form.Put_Logic("USE_USER_IN_PREFIX", false);
  // A false pre-validation means the field may not be entered while the user is not part of the
  // prefix.
  EXPECT_EQ(width->DoPreValidate(), kLogicFalse);
  // Put writes the value past that check. With the box off the save must still store 0, so USER=0
  // is expected although the field holds 3.
  form.Put("USER_WIDTH", "3");
  process(form);
  EXPECT_EQ(dict->user_prefix, dupNone);
  EXPECT_EQ(dict->user_prefix_width, 0);
  EXPECT_NE(dict_cell("S_PARAM", dict).find("USER=0"), std::string::npos);

  form.Put_Logic("USE_USER_IN_PREFIX", true);
  EXPECT_EQ(width->DoPreValidate(), kLogicTrue);
  // The width is not entered again: the 3 put in earlier is still in the field and becomes
  // effective now that the box is on.
  process(form);
  EXPECT_EQ(dict->user_prefix, dupUser);
  EXPECT_EQ(dict->user_prefix_width, 3);
  EXPECT_NE(dict_cell("S_PARAM", dict).find("USER=3"), std::string::npos);
}

TEST_P(Dict_Prop_Screens_Test, ModuleRowsAreExactlyTheInstalledModulesTicked) {
  // Four modules, of which N is not installed. The first save is expected to leave rows for A and
  // C, the second for A and B, and the last none.
  const std::string a = module("A"), b = module("B"), c = module("C");
  const std::string not_installed = module("N", false);
  O_Dict* dict = dictionary("MR", code_table("TMR"));
  // A stale row of a module the dictionary is no longer saved for.
  run("INSERT INTO " + map_ +
          " (S_SERIAL, COMP_ID, DICT_ID, DICT_MODULE_ID, MODULE_ID, DD_ON) VALUES (:S, :C, :D, :M, 'DS', '1')",
      {{"S", prefix_ + "stale"}, {"C", prefix_}, {"D", dict->Id()}, {"M", not_installed}});
  TO_DICT_Prop_Form& form = prop_screen(dict);
  // The stored row stands for the distribution flag, which the dictionary's
  // row does not keep.
  ASSERT_TRUE(form.On("USE_FOR_DISTRIBUTE"));
  for (const std::string& id : {a, b, c}) EXPECT_GT(module_row(form, id), 0) << id;
  EXPECT_EQ(form.Modules_Grid()->Get_ltext("MODULE_NAME", module_row(form, a)), a);
  // tick() asserts that the row exists, so this also shows that a module that is not installed is
  // still listed while a stored row names it. Once unticked, its row must be gone after the save.
  tick(form, not_installed, false);
  tick(form, a, true);
  tick(form, c, true);
  process(form);
  ASSERT_TRUE(saved_shown()) << (messages_.boxes.empty() ? "" : messages_.boxes.back().text);
  EXPECT_EQ(module_rows(dict), (std::vector<std::string>{a + ":DS", c + ":DS"}));

  // Saved again with other ticks, then for no module.
  tick(form, c, false);
  tick(form, b, true);
  process(form);
  // The row of C is removed and that of B added, while A stays a single row: saving replaces the
  // stored set and does not add to it.
  EXPECT_EQ(module_rows(dict), (std::vector<std::string>{a + ":DS", b + ":DS"}));
  // A new screen shows the ticks stored.
  TO_DICT_Prop_Form& again = prop_screen(dict);
  EXPECT_EQ(again.Modules_Grid()->Get_aslogic("DD_ON", module_row(again, b)), kLogicTrue);
  EXPECT_NE(again.Modules_Grid()->Get_aslogic("DD_ON", module_row(again, c)), kLogicTrue);
  // B and A are still ticked in the grid; switching distribution off is enough to have their rows
  // removed.
  again.Put_Logic("USE_FOR_DISTRIBUTE", false);
  again.Use_For_DistributeChangeValue(nullptr);
  process(again);
  EXPECT_TRUE(module_rows(dict).empty());
}

TEST_P(Dict_Prop_Screens_Test, TheAlternateColumnIsAddedOnceAfterTheCommit) {
  O_Table_Info* table = code_table("TAL");
  O_Dict* dict = dictionary("AL", table);
  TO_DICT_Prop_Form& form = prop_screen(dict);
  // The column must be absent at the start, otherwise a count of 1 after the first save would
  // prove nothing.
  ASSERT_EQ(alternate_columns(table), 0);
  form.Put_Logic("HAS_ALTERNATE", true);
  // The second pass saves with the column already in place. Adding it again would fail on a
  // duplicate name, and the failure would show as another message box, so exactly one box, the
  // saved note, is expected each time.
  for (int save = 1; save <= 2; ++save) {
    SCOPED_TRACE(save);
    messages_.clear();
    process(form);
    EXPECT_TRUE(saved_shown());
    EXPECT_EQ(messages_.boxes.size(), 1u) << (messages_.boxes.empty() ? "" : messages_.boxes.back().text);
    EXPECT_EQ(alternate_columns(table), 1);
    EXPECT_EQ(dict->Has_Alternate, kLogicTrue);
    EXPECT_NE(dict_cell("S_PARAM", dict).find("ALTER=1"), std::string::npos);
  }
}

TEST_P(Dict_Prop_Screens_Test, ARefusedModuleRowWriteShowsNoSavedAndChangesNothing) {
  const std::string a = module("A"), b = module("B");
  O_Table_Info* table = code_table("TRF");
  O_Dict* dict = dictionary("RF", table);
  TO_DICT_Prop_Form& form = prop_screen(dict);
  // Sets the caption in both languages and then refreshes the screen from the buffers, so a save
  // cannot pick up the older text still shown in the control.
  auto caption = [&](const std::string& text) {
    O_Control* control = form.Ctrl("DICT_CAPTION");
    control->GetAValue()->SetAsText(text);
    control->GetLValue()->SetAsText(text);
    control->Buffer2Screen(control->GetLanguage());
  };
  form.Put_Logic("USE_FOR_DISTRIBUTE", true);
  form.Use_For_DistributeChangeValue(nullptr);
  tick(form, a, true);
  // A first save warms what the save reads once; the second is counted
  // statement by statement; the third fails at the first module row.
  caption("Warm");
  process(form);
  ASSERT_TRUE(saved_shown());
  int module_write = 0;
  {
    // The limit is far beyond what a save prepares, so this plan refuses nothing and merely counts
    // the prepares.
    Db_Fault_Plan counter(Db_Fault_Point::prepare, 1000000);
    Db_Statement_Trace trace;
    caption("Before");
    process(form);
    // Equal totals allow a position in the trace to be used as a prepare number for the fault plan
    // below.
    ASSERT_EQ(static_cast<int>(trace.statements().size()), counter.seen());
    // Finds the first INSERT into the module map table. The trace counts from 0 and the plan from
    // 1, so a match at index 11 gives module_write 12.
    for (std::size_t i = 0; i < trace.statements().size() && module_write == 0; ++i) {
      const std::string sql = Upper_Text(trace.statements()[i]);
      if (sql.find(Upper_Text(map_)) != std::string::npos && sql.find("INSERT") != std::string::npos)
        module_write = static_cast<int>(i) + 1;
    }
  }
  ASSERT_GT(module_write, 0) << "the save writes a module row";
  ASSERT_EQ(dict_cell("LCAPTION", dict), "Before");

  // Three things change before the refused save: the caption, one more module and the alternate
  // column. Each is checked afterwards, so a partial write of any of them would be noticed.
  caption("After");
  tick(form, b, true);
  form.Put_Logic("HAS_ALTERNATE", true);
  messages_.clear();
  {
    // The failure falls on a prepare in the middle of the save, after earlier statements have
    // already run, so unchanged rows show that those were rolled back.
    Db_Fault_Plan plan(Db_Fault_Point::prepare, module_write);
    process(form);
    EXPECT_TRUE(plan.hit());
  }
  EXPECT_FALSE(saved_shown());
  EXPECT_FALSE(messages_.boxes.empty()) << "the failure is told";
  EXPECT_EQ(dict_cell("LCAPTION", dict), "Before");
  EXPECT_EQ(dict_cell("S_PARAM", dict).find("ALTER=1"), std::string::npos);
  EXPECT_EQ(module_rows(dict), (std::vector<std::string>{a + ":DS"}));
  // The object in memory must agree with the stored row: had it taken the new caption or flag
  // before the save succeeded, later readers would see values that were not stored.
  EXPECT_EQ(dict->Caption().LText(), "Before");
  EXPECT_EQ(dict->Has_Alternate, kLogicFalse);
  EXPECT_EQ(alternate_columns(table), 0);

  // The same save, unrefused, goes through.
  messages_.clear();
  // Nothing is entered again, so this also shows that the screen kept the user's input through the
  // refusal.
  process(form);
  EXPECT_TRUE(saved_shown());
  EXPECT_EQ(module_rows(dict), (std::vector<std::string>{a + ":DS", b + ":DS"}));
  EXPECT_EQ(dict->Caption().LText(), "After");
  EXPECT_EQ(alternate_columns(table), 1);
}

// ---------------------------------------------------------------------------
// Extra-data definitions

TEST_P(Dict_Prop_Screens_Test, AddedDictionariesAreRowsOnceAndOnlyFilledRowsAreStoredInOrder) {
  O_Table_Info* table = code_table("TEM");
  O_Dict* main = dictionary("EM", table);
  O_Dict* colour = dictionary("EC", code_table("TEC"));
  // Gives the colour codes a width of 6, to tell their stored size from the 4 of the dictionary
  // left as made.
  colour->Format().Levels().Put(1, 6);
  O_Dict* size = dictionary("ES");
  TExtra_Def_Form& form = extra_screen(main);
  EXPECT_LT(form.List("ADD_DICT_LIST")->Get_Value_Index(LATIN, main->Id()), 0) << "not added to itself";
  add(form, colour);
  // Adding the same dictionary twice must leave one row.
  add(form, colour);
  EXPECT_EQ(grid_related(form), (std::vector<std::string>{colour->Id()}));
  EXPECT_EQ(form.Grid()->Get_ltext("RELATED_DICT_NAME", 1), "EC");
  // Two empty rows: the second is taken by the next dictionary, the first
  // stays empty between the two.
  form.Grid()->Add_Empty_Row();
  form.Grid()->Add_Empty_Row();
  add(form, size);
  EXPECT_EQ(grid_related(form), (std::vector<std::string>{colour->Id(), "", size->Id()}));
  form.Grid()->Set_astext("SHOW_DATA", 1, "TEXT");
  // The empty middle row is not stored and leaves no gap in the numbering: grid rows 1 and 3
  // become counters 1 and 2. For the first, the stored text ends in ":1:TEXT:6:0", that is
  // counter, show type, size and segment flag.
  process(form);
  EXPECT_EQ(extra_rows(main->Id()),
            (std::vector<std::string>{colour->Id() + ":1:TEXT:6:0", size->Id() + ":2::4:0"}));
  EXPECT_EQ(form.Grid()->Row_Count(), 2) << "read again";
  EXPECT_EQ(Has_Extra_Data(main->Id()), kLogicTrue);
  // The records of the main dictionary have room for the extra codes.
  EXPECT_EQ(columns_named(table, "DA_" + colour->Id()), 1);
  EXPECT_EQ(columns_named(table, "DA_" + size->Id()), 1);
}

TEST_P(Dict_Prop_Screens_Test, TheShowTypeIsEnteredOnlyForTextCodesInATable) {
  O_Dict* main = dictionary("SM", code_table("TSM"));
  const O_Dict* text_table = dictionary("ST", code_table("TST"));
  const O_Dict* number_table = dictionary("SN", code_table("TSN"), IS_NUMBER);
  const O_Dict* text_only = dictionary("SO");
  TExtra_Def_Form& form = extra_screen(main);
  // The column is asked directly, row by row, whether its cell may be entered.
  O_Column* show = form.Grid()->get_column_by_id("SHOW_DATA");
  // Columns: the related dictionary, whether its show type may be entered.
  const std::pair<const O_Dict*, bool> cases[] = {{text_table, true}, {number_table, false}, {text_only, false}};
  for (const auto& [related, may] : cases) {
    SCOPED_TRACE(related->Id());
    add(form, related);
    // The dictionary just added is expected in the last row, so the row count is its index.
    const int row = form.Grid()->Row_Count();
    EXPECT_EQ(show->PreValidate_Cell(row), Bool2Logic(may));
  }
}

TEST_P(Dict_Prop_Screens_Test, AnotherMainDictionaryShowsOnlyItsOwnAdditionalRows) {
  O_Dict* first = dictionary("AF", code_table("TAF"));
  O_Dict* second = dictionary("AS", code_table("TAS"));
  const O_Dict* related = dictionary("AR");
  // Of these four rows just the first belongs in the grid for "AF". The others differ in one
  // respect each: a segment row, a row of another dictionary and a row of another company.
  add_extra_row(prefix_, first->Id(), related->Id(), "1", 1);
  add_extra_row(prefix_, first->Id(), "SEGMENT", "0", 1);
  add_extra_row(prefix_, second->Id(), "OTHER", "1", 1);
  add_extra_row(prefix_ + "X", first->Id(), "ELSEWHERE", "1", 2);
  TExtra_Def_Form& form = extra_screen(first);
  EXPECT_EQ(grid_related(form), (std::vector<std::string>{related->Id()}));
  EXPECT_EQ(form.Grid()->Get_ltext("RELATED_DICT_NAME", 1), "AR");
  // A new selection shows nothing until it is confirmed.
  O_ListBox* list = form.List("DICT_LIST");
  list->SetSelected_Item(list->Get_Value_Index(LATIN, second->Id()));
  form.DICT_LISTChangeValue(list);
  // One empty row remains, not zero rows, once the change handler has cleared the grid.
  EXPECT_EQ(grid_related(form), (std::vector<std::string>{""}));
  choose(form, second);
  EXPECT_EQ(grid_related(form), (std::vector<std::string>{"OTHER"}));
  // "OTHER" is the id of no dictionary, so the row is shown with its id and an empty name instead
  // of being dropped.
  EXPECT_EQ(form.Grid()->Get_ltext("RELATED_DICT_NAME", 1), "") << "not listed";
  // Saving the first again leaves its segment row alone.
  choose(form, first);
  // The additional rows and the segment row share company and dictionary, so a save that cleared
  // by those two keys alone would remove the segment row as well.
  process(form);
  EXPECT_EQ(cell("SELECT COUNT(*) FROM " + extra_ + " WHERE COMP_ID = :C AND DICT_ID = :D AND OBJ_SEGMENT = '1'",
                 {{"C", prefix_}, {"D", first->Id()}}),
            "1");
}

TEST_P(Dict_Prop_Screens_Test, RowsOfARefusedCommitAreWrittenByTheNextSave) {
  O_Dict* main = dictionary("RM", code_table("TRM"));
  O_Dict* related = dictionary("RR");
  TExtra_Def_Form& form = extra_screen(main);
  add(form, related);
  {
    // The row is written and the first commit then refused, so the failure comes after the screen
    // has done its own work.
    Db_Fault_Plan refuse(Db_Fault_Point::commit, 1);
    process(form);
    EXPECT_TRUE(refuse.hit());
  }
  EXPECT_FALSE(messages_.boxes.empty()) << "the failure is told";
  EXPECT_TRUE(extra_rows(main->Id()).empty());
  messages_.clear();
  // The grid is not touched between the saves. Had the refused save marked the row as stored, this
  // one would skip it and the table would stay empty.
  process(form);
  EXPECT_TRUE(messages_.boxes.empty()) << messages_.boxes.back().text;
  EXPECT_EQ(extra_rows(main->Id()), (std::vector<std::string>{related->Id() + ":1::4:0"}));
}

TEST_P(Dict_Prop_Screens_Test, AFieldDefinedHereIsOnTheDictionarysScreenAndSavedWithItsRecord) {
  O_Table_Info* table = code_table("TXM");
  O_Dict* main = dictionary("XM", table);
  const O_Dict* note = dictionary("XN");
  {
    // The field must be defined and saved before the data-entry screen is built, because that
    // screen makes its extra controls from the stored rows.
    TExtra_Def_Form& definitions = extra_screen(main);
    add(definitions, note);
    process(definitions);
    ASSERT_EQ(extra_rows(main->Id()).size(), 1u);
  }
  // A data-entry screen of the main dictionary, opened afterwards.
  const std::string class_name = "TXS" + prefix_;
  static std::string json;  // kept while registered
  // The definition holds just the CODE field. The extra field is deliberately left out, so finding
  // it on the screen later shows that it came from the stored definition.
  json = R"({"Class": ")" + class_name + R"(", "Width": 520, "Height": 300,
    "Form_Prop": {"Class": "O_DEFrmProp", "Name": "O_DEFrmProp1", "Id": ")" + class_name + R"(",
      "Dict_ID": ")" + main->Id() + R"(", "Caption": {"AText": "العناصر", "LText": "Entities"}, "Default_Events": true},
    "Components": [
      {"Class": "O_EDIT", "Name": "CODE", "Left": 16, "Top": 48, "Width": 260, "Height": 24,
       "Caption": {"AText": "الرمز", "LText": "Code"}, "Caption_Width": 110, "Fld_Name": "CODE",
       "Dict_ID": ")" + main->Id() + R"(", "Tbl_Key_Order": 1, "Validate_key": "1", "Saved2Disk": true}]})";
  Register_Screen_Definition(class_name, class_name + ".json", json);
  Register_Form_Class(class_name, fkData_Entry, [] { return std::make_unique<O_DEForm>(); });
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form(class_name, nullptr, id_);
  std::unique_ptr<O_DEForm> entry(dynamic_cast<O_DEForm*>(made.release()));
  ASSERT_NE(entry, nullptr);
  // Name, owner module, permissions and language are set before Start_Form, which brings up the
  // screen with them.
  entry->SetName(class_name);
  entry->SetOwner_Module_Id(kModule);
  entry->set_full_permission();
  entry->form_data().Setlanguage(LATIN);
  entry->Start_Form(entry.get());
  auto* code = dynamic_cast<O_Control*>(entry->Get_Control("CODE"));
  // The control has the same name as the column in the main dictionary's table: "DA_" and the
  // related dictionary's id.
  auto* extra = dynamic_cast<O_Control*>(entry->Get_Control("DA_" + note->Id()));
  ASSERT_NE(code, nullptr);
  ASSERT_NE(extra, nullptr) << "the sub-form made the defined field";
  code->SetAsText("K1");
  // The key is validated before the extra value is entered, as it would be when the user leaves
  // the key field.
  ASSERT_EQ(code->Force_DoValidate(), kLogicTrue);
  extra->SetAsText("N7");
  messages_.clear();
  entry->Panel()->click_btn("SYS_BTN_SAVE");
  EXPECT_TRUE(messages_.boxes.empty()) << (messages_.boxes.empty() ? "" : messages_.boxes[0].text);
  EXPECT_EQ(cell("SELECT DA_" + note->Id() + " FROM " + physical(table) + " WHERE CODE = :K", {{"K", "K1"}}), "N7");
  // The screen goes before its class is unregistered, so no live form is left with a class that is
  // no longer known.
  entry.reset();
  Unregister_Form_Class(class_name);
}

// ---------------------------------------------------------------------------
// Both screens

TEST_P(Dict_Prop_Screens_Test, BothScreensOpenByTheirMenuIdsAndAreMirroredInArabic) {
  // Lets screens be made from the ids a menu uses, which differ from the class names the other
  // tests open them by.
  Register_Screen_By_Id_Service();
  for (const char* id : {"O_DICT_PROP_FORM", "Extra_Def_Form"}) {
    std::unique_ptr<o_preForm> made(Create_Form_By_Id(id, id_));
    EXPECT_NE(made, nullptr) << id;
  }
  const std::string a = module("A");
  O_Dict* main = dictionary("GM", code_table("TGM"));
  O_Dict* related = dictionary("GR", code_table("TGR"));
  QDir().mkpath(VDO_SHELL_GRAB_DIR);
  const std::string engine = GetParam() == testing_session::Engine::sqlite ? "sqlite" : "mariadb";
  for (T_Language language : {LATIN, ARABIC}) {
    const std::string suffix = "_" + engine + (language == ARABIC ? "_arabic.png" : "_latin.png");
    auto& props = open<TO_DICT_Prop_Form>("TO_DICT_Prop_Form", language);
    props.Select_Value("DICT_NAME", main->Id());
    props.Dict_Name_Change_Value(nullptr);
    props.Put_Logic("USE_FOR_DISTRIBUTE", true);
    props.Use_For_DistributeChangeValue(nullptr);
    tick(props, a, true);
    auto& extra = extra_screen(main, language);
    add(extra, related);
    // Both screens are handled through their common base, so one loop shows, grabs and checks
    // them; the name goes into the file name together with engine and language.
    for (const auto& [name, form] : {std::pair<const char*, O_PForm*>{"TO_DICT_Prop_Form", &props},
                                     std::pair<const char*, O_PForm*>{"TExtra_Def_Form", &extra}}) {
      form->show();
      const std::string file = std::string(VDO_SHELL_GRAB_DIR) + "/" + name + suffix;
      EXPECT_TRUE(form->grab().save(QString::fromStdString(file))) << file;
      EXPECT_EQ(form->isRightToLeft(), language == ARABIC);
      form->hide();
    }
    // The grid's side follows the language.
    const bool grid_on_right = extra.Grid()->x() + extra.Grid()->width() / 2 > extra.width() / 2;
    EXPECT_EQ(grid_on_right, language == ARABIC);
  }
}

}  // namespace
}  // namespace vdo
