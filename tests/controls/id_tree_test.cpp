// The ID tree on both engines: loading by levels checked against a direct
// query, sons read once on expansion (counted with the statement trace),
// rows without father, one-level entries, the writers that reload, and the
// control read from a definition and grabbed in English and Arabic (grabs
// written to VDO_CONTROLS_GRAB_DIR).
#include "controls/trees/id_tree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/base/published.h"
#include "controls/trees/id_tree_control.h"
#include "core/codec.h"
#include "core/session_info.h"
#include "data/db/faults.h"
#include "data/db_info.h"
#include "data/dict.h"
#include "data/dict_list.h"
#include "data/dict_load.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "kit/dict_builders.h"
#include "kit/engine_fixture.h"
#include "kit/test_scope.h"
#include "kit/test_screen.h"
#include "kit/test_services.h"

namespace vdo {
namespace {

constexpr const char* kSession = "IDT1";
constexpr const char* kComp = "01";

// The session of the tests: one connection of the engine under test, the
// company's dictionary entries.
class Tree_Session : public Test_Services {
 public:
  std::string Get_Session_Native_Driver(const std::string& id) override {
    return id == kSession ? driver : O_Session_Info::Get_Session_Native_Driver(id);
  }
  O_DB_Info* Get_Session_DB_Info(const std::string& id, const std::string&, const std::string&, T_DB_TYPE) override {
    return id == kSession ? db : nullptr;
  }
  std::string Get_Session_Comp_Id(const std::string& id) override { return id == kSession ? kComp : ""; }
  o_comp_dict_lists* Get_Session_Dict_Lists(const std::string& id) override {
    return id == kSession ? &lists : nullptr;
  }
  std::string driver;
  O_DB_Info* db = nullptr;
  o_comp_dict_lists lists{kSession};
};

struct Item {
  const char* code;
  int level;
  const char* detailed;
  const char* arabic;  // UTF-8
  const char* latin;
  const char* grade;
};

// Three levels of widths 1, 1 and 2; "4101" has no father in the table.
const Item kItems[] = {
    {"1", 1, "0", "الفرع أ", "Branch A", "gold"},       {"11", 2, "0", "الموزع 11", "Seller 11", "gold"},
    {"1101", 3, "1", "الموزع 1101", "Seller 1101", "new"}, {"1102", 3, "1", "الموزع 1102", "Seller 1102", "new"},
    {"12", 2, "1", "الموزع 12", "Seller 12", "silver"},  {"2", 1, "0", "الفرع ب", "Branch B", "gold"},
    {"21", 2, "0", "الموزع 21", "Seller 21", "new"},     {"3", 1, "0", "الفرع ج", "Branch C", "new"},
    {"4101", 3, "1", "بلا أب", "No father", "new"},
};

class ID_Tree_Test : public Engine_Fixture {
 protected:
  ID_Tree_Test() : Engine_Fixture("I", "id_tree.db", "vdo_id_tree") {}

  void SetUp() override {
    Engine_Fixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    scope_ = std::make_unique<Test_Scope>();
    db_ = std::make_unique<O_DB_Info>();
    db_->Setsession_id(kSession);
    db_->assign_from_db_data(record_);
    session_.driver = record_.Driver_Name;
    session_.db = db_.get();
    Register_Test_Services(&session_);
    Set_Default_Session_Id(kSession);

    info_ = Create_Table_Info(prefix_ + "ITEMS");
    info_->SetTable_Id(prefix_ + "ITEMS");
    table_ = Build_Absolute_Table_Name(kSession, info_);
    drop_later(table_);
    run_setup("CREATE TABLE " + table_ +
              " (ICODE VARCHAR(20), ID_LEVEL INTEGER, DETAILED VARCHAR(1), ANAME VARCHAR(60),"
              " LNAME VARCHAR(60), GRADE VARCHAR(10))");
    for (const Item& item : kItems) {
      Sql_Statement insert("INSERT INTO " + table_ +
                           " (ICODE, ID_LEVEL, DETAILED, ANAME, LNAME, GRADE) VALUES (:C, :L, :D, :A, :N, :G)");
      insert.bind_text("C", item.code);
      insert.bind_text("L", std::to_string(item.level));
      insert.bind_text("D", item.detailed);
      insert.bind_text("A", Utf8_To_Cp1256(item.arabic));
      insert.bind_text("N", item.latin);
      insert.bind_text("G", item.grade);
      ASSERT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
    }
    dict_id_ = prefix_ + "IT";
    Dict_Spec spec;
    spec.id = dict_id_;
    spec.format.widths = {1, 1, 2};
    spec.code_fields = {"ICODE"};
    O_Dict* dict = Add_Comp_Dict(kSession, kComp, Make_Dict(spec));
    dict->SetMaster_Table_Info(info_);
    dict->session_id = kSession;  // as a company copy the session loads
    Dict_Spec flat = spec;
    flat.id = prefix_ + "FLAT";
    flat.format.widths = {4};
    Add_Comp_Dict(kSession, kComp, Make_Dict(flat))->SetMaster_Table_Info(info_);
  }

  void TearDown() override {
    if (info_ != nullptr) Free_Table_Info(info_);
    if (db_) db_->Close_DB();
    db_.reset();
    scope_.reset();  // puts the services and the default session back
    Engine_Fixture::TearDown();
  }

  // A tree on the entry, with ANAME and GRADE shown in Arabic, LNAME in
  // English.
  void bind(O_CustomIDTree& tree) {
    tree.Set_session_id(kSession);
    tree.SetDictionary_Id(dict_id_);
    tree.SetKey_fld_Name("ICODE");
    tree.Get_Arabic_Fields_Event = [](O_Flds& flds) {
      flds.Add_Text_Fld("ANAME", "");
      flds.Add_Text_Fld("GRADE", "");
    };
    tree.Get_Latin_Fields_Event = [](O_Flds& flds) { flds.Add_Text_Fld("LNAME", ""); };
  }

  // "father>son" of every node ("" for the top level), sorted.
  static std::vector<std::string> pairs_of(O_Tree_Model& tree) {
    std::vector<std::string> pairs;
    std::vector<O_TreeNode*> stack = {tree.Root()};
    while (!stack.empty()) {
      O_TreeNode* node = stack.back();
      stack.pop_back();
      for (int i = 0; i < node->Count(); ++i) {
        O_TreeNode* son = node->GetNode(i);
        pairs.push_back((node == tree.Root() ? std::string() : node->ID()) + ">" + son->ID());
        stack.push_back(son);
      }
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
  }

  // The same pairs from the table itself: a son's father is the row whose
  // code is the son's code cut one level up, when there is one.
  std::vector<std::string> pairs_in_table(int max_level) {
    Db_Result r = select("SELECT S.ICODE, COALESCE(F.ICODE, '') FROM " + table_ + " S LEFT JOIN " + table_ +
                         " F ON F.ICODE = CASE S.ID_LEVEL WHEN 2 THEN SUBSTR(S.ICODE, 1, 1)"
                         " WHEN 3 THEN SUBSTR(S.ICODE, 1, 2) END WHERE S.ID_LEVEL <= " +
                         std::to_string(max_level));
    std::vector<std::string> pairs;
    for (r.first(); !r.eof(); r.next()) pairs.push_back(r.value(1).text + ">" + r.value(0).text);
    std::sort(pairs.begin(), pairs.end());
    return pairs;
  }

  std::unique_ptr<Test_Scope> scope_;
  std::unique_ptr<O_DB_Info> db_;
  Tree_Session session_;
  O_Table_Info* info_ = nullptr;
  std::string table_;
  std::string dict_id_;
};

INSTANTIATE_TEST_SUITE_P(Engines, ID_Tree_Test,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(ID_Tree_Test, Loads_By_Levels_With_Fathers_From_The_Table) {
  O_CustomIDTree tree;
  bind(tree);
  std::vector<std::string> changes;
  tree.OnChange = [&changes](O_TreeNode* node) { changes.push_back(node->ID()); };
  tree.SetMax_Level(3);
  EXPECT_EQ(tree.Level_fld_Name(), "ID_LEVEL");  // the format has three levels
  ASSERT_EQ(tree.Begin_Loading(), kLogicTrue);
  EXPECT_EQ(tree.Worked(), kLogicTrue);
  EXPECT_EQ(pairs_of(tree), pairs_in_table(3));
  // The row without father is at the top level, after the level-1 rows.
  ASSERT_EQ(tree.ItemCount(), 4);
  EXPECT_EQ(tree.Get(3)->ID(), "4101");
  EXPECT_EQ(tree.Current_Node()->ID(), "1");
  EXPECT_EQ(changes, std::vector<std::string>{"1"});
  // Two first-language columns and one second-language column: one text
  // each; level and detail from the row.
  auto* seller = static_cast<O_IDTreeNode*>(tree.Find_Node("1101"));
  ASSERT_NE(seller, nullptr);
  EXPECT_EQ(tree.Used_Flds_Count(), 1);
  EXPECT_EQ(seller->ATexts(), TStringList{Utf8_To_Cp1256("الموزع 1101")});
  EXPECT_EQ(seller->LTexts(), TStringList{"Seller 1101"});
  EXPECT_EQ(seller->ID_Level(), 3);
  EXPECT_EQ(seller->Detailed(), kLogicTrue);
  EXPECT_EQ(seller->Dict_Id(), dict_id_);
  EXPECT_EQ(static_cast<O_IDTreeNode*>(tree.Find_Node("11"))->Detailed(), kLogicFalse);
  // The numbering and the rows are those of the loaded tree.
  EXPECT_EQ(tree.RowCount(), 4);
  EXPECT_EQ(tree.Find_Node("2")->Index(), 6);

  // A node read again from its code record; a row added under the current
  // node.
  run_setup("UPDATE " + table_ + " SET LNAME = 'Renamed' WHERE ICODE = '1101'");
  EXPECT_EQ(tree.Load_Node_data(seller), 0);
  EXPECT_EQ(seller->LTexts(), TStringList{"Renamed"});
  O_Flds row;
  row.Add_Text_Fld("ICODE", "13");
  row.Add_Text_Fld("ID_LEVEL", "2");
  row.Add_Text_Fld("LNAME", "Seller 13");
  EXPECT_EQ(tree.Add_Current_Node_Child_By_Flds(row)->Parent(), tree.Find_Node("1"));

  // A lower maximum reloads at once.
  tree.SetMax_Level(2);
  EXPECT_EQ(pairs_of(tree), pairs_in_table(2));
  // A failed read adds nothing and still answers "1".
  {
    const Db_Fault_Plan refuse(Db_Fault_Point::prepare, 1);
    EXPECT_EQ(tree.Begin_Loading(), kLogicTrue);
  }
  EXPECT_EQ(tree.ItemCount(), 0);
}

TEST_P(ID_Tree_Test, Sons_Are_Read_Once_When_A_Node_Is_Expanded) {
  O_CustomIDTree tree;
  bind(tree);
  ASSERT_EQ(tree.Begin_Loading(), kLogicTrue);  // the first level only
  ASSERT_EQ(tree.ItemCount(), 3);
  auto* a = static_cast<O_IDTreeNode*>(tree.Find_Node("1"));
  EXPECT_TRUE(a->HasChildren());  // expandable before its sons are read
  EXPECT_EQ(a->Count(), 0);

  const Db_Statement_Trace trace;
  struct Step {
    const char* name;
    const char* code;
    bool collapse_first;
    std::size_t statements;  // read so far
    std::vector<std::string> sons;
  };
  const Step steps[] = {
      {"first expansion reads the sons", "1", false, 1, {"11", "12"}},
      {"collapsed and expanded again: nothing read", "1", true, 1, {"11", "12"}},
      {"a son's sons, one level down only", "11", false, 2, {"1101", "1102"}},
      {"a detail node reads nothing", "12", false, 2, {}},
      {"a node without sons in the table reads once", "3", false, 3, {}},
      {"and not again", "3", true, 3, {}},
  };
  std::vector<std::string> expanded;
  tree.OnExpand = [&expanded](O_TreeNode* node) { expanded.push_back(node->ID()); };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    auto* node = static_cast<O_IDTreeNode*>(tree.Find_Node(s.code));
    ASSERT_NE(node, nullptr);
    if (s.collapse_first) tree.Collapse_Node(node);
    tree.Expand_Node(node);
    EXPECT_EQ(trace.statements().size(), s.statements);
    std::vector<std::string> sons;
    for (int i = 0; i < node->Count(); ++i) sons.push_back(node->GetNode(i)->ID());
    EXPECT_EQ(sons, s.sons);
    EXPECT_TRUE(node->Expanded());
    EXPECT_EQ(node->Loaded(), node->Detailed() == kLogicTrue ? kLogicFalse : kLogicTrue);
  }
  EXPECT_EQ(expanded.size(), std::size(steps));
  // The code went to the database as a value, never in the text.
  for (const std::string& sql : trace.statements()) {
    EXPECT_EQ(sql.find("11%"), std::string::npos) << sql;
    EXPECT_NE(sql.find(":IDT_SONS"), std::string::npos) << sql;
  }
  EXPECT_FALSE(tree.Find_Node("1101")->HasChildren());  // a detail

  // Full expansion ends incremental loading and reads every level up to
  // the maximum at once.
  tree.SetMax_Level(3);  // reloads: the first level again
  tree.FullExpand();
  EXPECT_EQ(tree.Incremental_Loading(), kLogicFalse);
  EXPECT_EQ(pairs_of(tree), pairs_in_table(3));
  EXPECT_EQ(tree.RowCount(), static_cast<int>(std::size(kItems)));
  EXPECT_FALSE(tree.Find_Node("21")->HasChildren());  // nothing more to read
}

TEST_P(ID_Tree_Test, One_Level_Entries_And_Writers_Before_And_After_A_Load) {
  {
    SCOPED_TRACE("one level without a level column reads nothing");
    O_CustomIDTree tree;
    bind(tree);
    tree.SetDictionary_Id(prefix_ + "FLAT");
    EXPECT_EQ(tree.Level_fld_Name(), "");
    const Db_Statement_Trace trace;
    EXPECT_EQ(tree.Begin_Loading(), kLogicTrue);
    EXPECT_EQ(tree.ItemCount(), 0);
    EXPECT_TRUE(trace.statements().empty());
  }
  {
    SCOPED_TRACE("one level with a level column: every node a detail");
    O_CustomIDTree tree;
    bind(tree);
    tree.SetDictionary_Id(prefix_ + "FLAT");
    tree.SetLevel_fld_Name("ID_LEVEL");
    ASSERT_EQ(tree.Begin_Loading(), kLogicTrue);
    ASSERT_EQ(tree.ItemCount(), 3);
    const Db_Statement_Trace trace;
    for (int i = 0; i < tree.ItemCount(); ++i) {
      auto* node = static_cast<O_IDTreeNode*>(tree.Get(i));
      EXPECT_EQ(node->Detailed(), kLogicTrue);
      EXPECT_FALSE(node->HasChildren());
      tree.Expand_Node(node);
    }
    EXPECT_TRUE(trace.statements().empty());
  }
  {
    SCOPED_TRACE("writers");
    O_CustomIDTree tree;
    bind(tree);
    tree.SetKey_fld_Name("");
    const Db_Statement_Trace trace;
    tree.SetKey_fld_Name("ICODE");  // before the first load: stored only
    tree.SetMax_Level(0);           // ignored
    EXPECT_EQ(tree.Max_Level(), 1);
    EXPECT_TRUE(trace.statements().empty());
    EXPECT_EQ(tree.Worked(), kLogicFalse);
    tree.Begin_Loading();
    ASSERT_EQ(trace.statements().size(), 1u);
    tree.SetDictionary_Id(dict_id_);  // unchanged: nothing
    tree.SetKey_fld_Name("ICODE");
    EXPECT_EQ(trace.statements().size(), 1u);
    tree.SetMax_Level(2);  // after a load: cleared and loaded again
    EXPECT_EQ(trace.statements().size(), 2u);
    EXPECT_EQ(tree.RowCount(), 3);
    tree.SetKey_fld_Name("ICODE; DROP TABLE X");  // not a name: nothing read
    EXPECT_EQ(trace.statements().size(), 2u);
    EXPECT_EQ(tree.ItemCount(), 0);
  }
}

// A screen offering the control its column lists and a double-click
// handler by name.
class Items_Screen : public Test_Screen {
 public:
  const O_Form_Handlers& Form_Handlers() const override {
    static const O_Form_Handlers table = [] {
      O_Form_Handlers t;
      t.Add("Arabic_Columns", &Items_Screen::Arabic_Columns);
      t.Add("Latin_Columns", &Items_Screen::Latin_Columns);
      t.Add("Item_Chosen", &Items_Screen::Item_Chosen);
      return t;
    }();
    return table;
  }
  void Arabic_Columns(O_Flds& flds) { flds.Add_Text_Fld("ANAME", ""); }
  void Latin_Columns(O_Flds& flds) { flds.Add_Text_Fld("LNAME", ""); }
  void Item_Chosen(void*) { ++chosen; }
  int chosen = 0;
};

TEST_P(ID_Tree_Test, The_Control_From_A_Definition_In_Both_Languages) {
  Items_Screen screen;
  screen.resize(400, 300);
  auto* owned = new O_IDTree(&screen);
  O_IDTree& control = *owned;
  control.Setsession_id_external(kSession);
  const std::string json = R"({"ID": "items", "Dictionary_Id": ")" + dict_id_ +
                           R"(", "Key_fld_Name": "ICODE", "Level_fld_Name": "ID_LEVEL", "Max_Level": 3,)"
                           R"( "image_shape": "isMenu", "Color": 16777215, "Width": 300, "Height": 260,)"
                           R"( "Get_Arabic_Fields_Event": "Arabic_Columns", "Get_Latin_Fields_Event": "Latin_Columns",)"
                           R"( "OnDblClick": "Item_Chosen"})";
  std::string error;
  ASSERT_EQ(Load_Control_Definition(control, "items.json", json, &screen, error), 0) << error;
  screen.show();  // a hidden widget gets its resize when shown
  EXPECT_EQ(control.Tree()->geometry(), control.rect());
  EXPECT_EQ(control.Tree()->image_shape(), isMenu);
  EXPECT_EQ(control.Tree()->Color(), 16777215);
  ASSERT_EQ(control.Begin_Loading(), kLogicTrue);
  control.Tree()->FullExpand();
  ASSERT_EQ(control.Tree()->RowCount(), static_cast<int>(std::size(kItems)));
  control.Tree()->Set_Current_Node_By_Id("1101");
  EXPECT_EQ(control.Tree()->Current_Node()->LTexts(), TStringList{"Seller 1101"});
  const TRect current = control.Tree()->Cell_Rect(control.Tree()->Row());
  QTest::mouseDClick(control.Tree()->viewport(), Qt::LeftButton, {}, QPoint(40, current.Top + 2));
  EXPECT_EQ(screen.chosen, 1);
  // Nodes the screen adds itself.
  EXPECT_EQ(control.Add_Text_Node("3", "31", "x", "Added under C")->Parent()->ID(), "3");
  EXPECT_EQ(control.Add_Text_Node("none", "9", "y", "Added on top")->Parent(), control.Tree()->Root());
  control.setEnabled(false);
  EXPECT_FALSE(control.Tree()->isEnabled());
  control.setEnabled(true);

  if (mariadb()) return;  // the grabs once
  QDir().mkpath(VDO_CONTROLS_GRAB_DIR);
  const struct {
    T_Language language;
    const char* file;
  } cases[] = {{LATIN, "id_tree_en.png"}, {ARABIC, "id_tree_ar.png"}};
  for (const auto& c : cases) {
    control.SetLanguage(c.language);
    const QImage image = control.grab().toImage();
    ASSERT_TRUE(image.save(QString(VDO_CONTROLS_GRAB_DIR "/") + c.file));
    // The current row is filled silver across the cell.
    const TRect cell = control.Tree()->Cell_Rect(control.Tree()->Row());
    const QImage rows = control.Tree()->viewport()->grab().toImage();
    EXPECT_EQ(rows.pixel(1, cell.Top + 1), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(rows.pixel(rows.width() - 4, cell.Top + 1), qRgb(0xC0, 0xC0, 0xC0));
  }
}

}  // namespace
}  // namespace vdo
