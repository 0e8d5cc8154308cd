// The module permission screens of a user and of a group on both engines:
// who may have a tree loaded, the boxes pushed down the tree and the save
// (rows read back with plain SQL) as one table of steps, a user and a
// group of one id kept apart, the chosen company deciding the rows, a
// refused insert rolling the save back, a group's items reaching its
// member at the next log-in, and both screens grabbed in both languages.
#include <gtest/gtest.h>

#include <QDir>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/edits/check_box.h"
#include "core/text.h"
#include "data/db/faults.h"
#include "modules/main_menu.h"
#include "modules/menus.h"
#include "modules/module_menus.h"
#include "security_db_fixture.h"
#include "session/perms.h"
#include "session/users.h"
#include "shell/main_window/menu_tree.h"
#include "shell/security/menu_perm_tree.h"
#include "shell/security/perm_check_boxes.h"
#include "shell/users/modules_perm.h"

namespace vdo {
namespace {

// The message number that must be shown twice for an object whose module type is not normal: when
// its id is validated and again when the load is asked for.
constexpr int kSecurity_High = -1280;

// The fixture drives the screens through their handlers, and the order matters: screen() opens
// one, choose() validates an id, load_perm_BtnClick fills the tree, go() picks a node, tick()
// changes a box on that node and process() saves. Two helpers read the outcome from different
// places: sets() looks at the tree in memory and rows() at the database, so a test can tell a
// wrong set from a wrong save.
class Modules_Perm_Test : public Security_Db_Test {
 protected:
  void SetUp() override {
    Security_Db_Test::SetUp();
    // A return in the base SetUp leaves only that function, so a failure or skip there has to be
    // looked for here before more rows are written.
    if (HasFatalFailure() || IsSkipped()) return;
    Register_Modules_Perm_Screens();
    module_users_ = sys_table("S_MODULE_USER_TBL", "USER_ID");
    comps_ = sys_table("S_MASTER_COMP_TBL", "COMP_ID");
    configs_ = sys_table("S_CONFIG_TBL", "MODULE_ID");
    ann_ = prefix_ + "ANN";
    grp_ = prefix_ + "G1";
    other_comp_ = prefix_ + "B";
    // The pairs are parent and item, an empty parent meaning the top. F holds F1 and F2, F1 holds
    // F11 and F12, and G holds G1. That gives one branch of three levels to push boxes down and a
    // second branch that must stay untouched.
    data_module(module_, {{"", "F"}, {"F", "F1"}, {"F", "F2"}, {"F1", "F11"}, {"F1", "F12"}, {"", "G"}, {"G", "G1"}});
    // Two companies are stored: prefix_, the one the session works in, and other_comp_, which the
    // company test chooses on the screen.
    for (const std::string& comp : {prefix_, other_comp_})
      run("INSERT INTO " + comps_ + " (COMP_ID, ANAME, LNAME) VALUES (:C, :A, :L)",
          {{"C", comp}, {"A", "a" + comp}, {"L", "Company " + comp}});
    run("INSERT INTO " + configs_ + " (MODULE_ID, MODU_ANAME, MODU_LNAME, INSTALLED) VALUES (:M, :A, :L, '1')",
        {{"M", module_}, {"A", "a" + module_}, {"L", "Module " + module_}});
  }

  // The module type of the object in the module and the session's company.
  void module_type(const std::string& obj_type, const std::string& id, const std::string& letter) {
    run("INSERT INTO " + module_users_ +
            " (MODULE_ID, COMP_ID, OBJ_TYPE, USER_ID, USER_TYPE) VALUES (:M, :C, :O, :U, :T)",
        {{"M", module_}, {"C", prefix_}, {"O", obj_type}, {"U", id}, {"T", letter}});
  }
  // Opens the group screen for "G" and the user screen for other types. forms_ takes the
  // ownership, so the reference stays good for as long as forms_ keeps the form; a test may open
  // several screens.
  TSec_Modules_Perm& screen(const std::string& obj_type, T_Language language = LATIN) {
    const char* name = obj_type == "G" ? "TGroup_Modules_Perm" : "TUser_Modules_Perm";
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form(name, nullptr, id_);
    auto* form = dynamic_cast<TSec_Modules_Perm*>(made.release());
    EXPECT_NE(form, nullptr) << name;
    forms_.emplace_back(form);
    // Module and language are given before Start_Form, so the started screen already stands on
    // module_ in its module list.
    form->SetOwner_Module_Id(module_);
    form->Set_Lang(language);
    form->Start_Form(form);
    return *form;
  }
  // The id chosen and validated; the validation's verdict.
  static T_Logic choose(TSec_Modules_Perm& form, const std::string& id) {
    // The verdict is set back to true before each validation because the handler gets it by
    // reference. What is returned is therefore the verdict on the id alone and not that on the
    // empty text put in first. Going through the empty text also makes the id a change when the
    // same one is chosen again, as when a test reloads after a save.
    T_Logic ok = kLogicTrue;
    for (const std::string& text : {std::string(), id}) {
      form.Put("USER_ID", text);
      ok = kLogicTrue;
      form.USER_IDValidate(form.Ctrl("USER_ID"), ok);
    }
    return ok;
  }
  // Makes the node current, which decides where tick() works. The assertion returns from this
  // helper only: after a missing node the calling test goes on with the node that was current
  // before.
  static void go(TSec_Modules_Perm& form, const std::string& id) {
    O_TreeNode* node = form.Menu_Tree()->Find_Node(id);
    ASSERT_NE(node, nullptr) << id;
    node->Expand_Parents();
    form.Menu_Tree()->SetCurrent_Node(node);
  }
  // Sets the box and then calls its validation by hand, which is the step that carries the box
  // into the set of the current node. go() has to come first.
  static void tick(TSec_Modules_Perm& form, const char* name, bool on) {
    auto* check = dynamic_cast<O_CHECKBOX*>(form.Get_Control(name));
    ASSERT_NE(check, nullptr) << name;
    check->SetAsText(on ? "1" : "0");
    T_Logic ok = kLogicTrue;
    form.Perm_CHKValidate(check, ok);
  }
  // The sets of the module's items in the tree, "F=A F1=IA ...".
  static std::string sets(TSec_Modules_Perm& form) {
    std::string text;
    for (const char* id : {"F", "F1", "F11", "F12", "F2", "G", "G1"}) {
      O_TreeNode* node = form.Menu_Tree()->Find_Node(id);
      text += std::string(text.empty() ? "" : " ") + id + "=" +
              (node != nullptr ? Node_Menu_Item(node)->Perm().astext() : "?");
    }
    return text;
  }
  // The stored rows of the object in the company, "MENU:PERMISSION:ACCESSTYPE" by menu id.
  std::string rows(const std::string& obj_type, const std::string& id, const std::string& comp) {
    std::string text;
    for (const char* menu : {"F", "F1", "F11", "F12", "F2", "G", "G1"}) {
      const std::string perm = value("SELECT PERMISSION FROM " + perms_ +
                                         " WHERE COMP_ID = :C AND OBJ_TYPE = :O AND USER_ID = :U AND MENU_ID = :M",
                                     {{"C", comp}, {"O", obj_type}, {"U", id}, {"M", menu}});
      if (perm == "<none>") continue;
      const std::string access = value("SELECT ACCESSTYPE FROM " + perms_ +
                                           " WHERE COMP_ID = :C AND OBJ_TYPE = :O AND USER_ID = :U AND MENU_ID = :M",
                                       {{"C", comp}, {"O", obj_type}, {"U", id}, {"M", menu}});
      text += std::string(text.empty() ? "" : " ") + menu + ":" + perm + ":" + access;
    }
    return text;
  }
  // Writes a permission row behind the screen's back, for the given company and with READWRITE
  // access. The tests use it as the state found before a load.
  void stored(const std::string& obj_type, const std::string& id, const std::string& comp, const std::string& menu,
              const std::string& permission) {
    run("INSERT INTO " + perms_ +
            " (MODULE_ID, COMP_ID, OBJ_TYPE, USER_ID, MENU_ID, ACCESSTYPE, PERMISSION, MAIN_ID)"
            " VALUES (:MO, :C, :O, :U, :M, 'READWRITE', :P, '')",
        {{"MO", module_}, {"C", comp}, {"O", obj_type}, {"U", id}, {"M", menu}, {"P", permission}});
  }

  std::string module_users_, comps_, configs_, ann_, grp_, other_comp_;
};

// Each test of the fixture runs once for each of the two engines, with the engine as part of its
// name.
INSTANTIATE_TEST_SUITE_P(Engines, Modules_Perm_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Modules_Perm_Test, OnlyANormalUserOrGroupHasItsMenuLoaded) {
  // The suffix makes the id of a case its own, so rows of one case cannot reach another. The
  // module letter goes into USER_TYPE of the module row.
  struct Case {
    const char* obj_type;
    const char* suffix;
    const char* module_letter;  // "" for no module row
    bool loads;
  };
  const Case cases[] = {
      {"U", "N", "", true},  {"G", "N", "", true},  {"U", "I", "I", false},
      {"U", "O", "O", false}, {"G", "I", "I", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.obj_type) + c.suffix);
    const std::string id = prefix_ + c.obj_type + c.suffix;
    user_row(c.obj_type, id);
    if (*c.module_letter != '\0') module_type(c.obj_type, id, c.module_letter);
    // Refused objects get a stored row as well. An empty tree then comes from the refusal and not
    // from there being nothing to load.
    stored(c.obj_type, id, prefix_, "F2", "UA");
    TSec_Modules_Perm& form = screen(c.obj_type);
    EXPECT_EQ(form.Combo_Value("Comp_List"), prefix_);
    EXPECT_EQ(form.Combo_Value("Module_List"), module_);
    // The messages are cleared before the validation and again before the load, so each check of
    // kSecurity_High speaks of one step only.
    messages_.clear();
    EXPECT_EQ(choose(form, id), kLogicTrue) << "a type that is not normal is only a warning here";
    EXPECT_EQ(form.Text("USER_ID_NAME"), "L" + id);
    EXPECT_EQ(shown(kSecurity_High), !c.loads);
    messages_.clear();
    form.load_perm_BtnClick(nullptr);
    EXPECT_EQ(form.F_Started == kLogicTrue, c.loads);
    EXPECT_EQ(shown(kSecurity_High), !c.loads);
    if (c.loads) {
      // Only F2 has a row, yet F shows A: the load gives the parent of a permitted item Access in
      // the tree.
      EXPECT_EQ(sets(form), "F=A F1= F11= F12= F2=UA G= G1=");
      EXPECT_NE(form.Menu_Tree()->Find_Node("_GEN_SECURITY"), nullptr) << "the tools menu is there too";
    } else {
      EXPECT_FALSE(form.Menu_Tree()->Has_Nodes());
    }
  }
  // An unknown id, and a group's id on the user screen, fail the validation.
  user_row("G", grp_);
  TSec_Modules_Perm& form = screen("U");
  messages_.clear();
  EXPECT_EQ(choose(form, prefix_ + "NOBODY"), kLogicFalse);
  EXPECT_FALSE(messages_.boxes.empty());
  EXPECT_EQ(choose(form, grp_), kLogicFalse);
}

TEST_P(Modules_Perm_Test, BoxesGoDownTheTreeAndTheSaveReplacesTheRows) {
  user_row("U", ann_);
  stored("U", ann_, prefix_, "G1", "UDA");
  stored("U", ann_, prefix_, "F2", "VA");
  TSec_Modules_Perm& form = screen("U");
  choose(form, ann_);

  // Nothing is written before a menu is loaded.
  process(form);
  EXPECT_EQ(rows("U", ann_, prefix_), "F2:VA:READWRITE G1:UDA:READWRITE");

  choose(form, ann_);
  form.load_perm_BtnClick(nullptr);
  ASSERT_EQ(form.F_Started, kLogicTrue);
  // One action and the sets of the whole tree after it. The steps build on each other, so a row of
  // the table can't be moved or removed without changing the ones below. Node and box are empty
  // for "full" and "none", which need no current node.
  struct Step {
    const char* what;  // "tick", "untick", "full", "none"
    const char* node;
    const char* box;
    const char* sets;
  };
  const Step steps[] = {
      {"tick", "F1", "ADD_CHK", "F=A F1=IA F11=IA F12=IA F2=VA G=A G1=UDA"},
      {"untick", "F1", "ADD_CHK", "F=A F1=A F11=A F12=A F2=VA G=A G1=UDA"},
      {"full", "", "", "F=IUDVPAC F1=IUDVPAC F11=IUDVPAC F12=IUDVPAC F2=IUDVPAC G=IUDVPAC G1=IUDVPAC"},
      {"none", "", "", "F= F1= F11= F12= F2= G= G1="},
      {"tick", "F11", "PRN_CHK", "F= F1= F11=PA F12= F2= G= G1="},
      {"tick", "F2", "MOD_CHK", "F= F1= F11=PA F12= F2=UA G= G1="},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.what) + " " + s.node + " " + s.box);
    const std::string what = s.what;
    if (what == "full") {
      form.All_PermClick(nullptr);
    } else if (what == "none") {
      form.No_Perm_btnClick(nullptr);
    } else {
      go(form, s.node);
      tick(form, s.box, what == "tick");
    }
    EXPECT_EQ(sets(form), s.sets);
  }
  // The boxes of the chosen node follow its set.
  go(form, "F11");
  // F11 holds PA since the fifth step, so the print box is on and the add box off, although the
  // last box ticked belonged to F2.
  EXPECT_TRUE(dynamic_cast<O_CHECKBOX*>(form.Get_Control("PRN_CHK"))->Checked());
  EXPECT_FALSE(dynamic_cast<O_CHECKBOX*>(form.Get_Control("ADD_CHK"))->Checked());

  // F and F1 get Access for their children; G1 lost every flag: its row goes.
  process(form);
  // The access type is ALLACCESS here, while the tests that press neither the full nor the none
  // button before saving get READWRITE.
  EXPECT_EQ(rows("U", ann_, prefix_), "F:A:ALLACCESS F1:A:ALLACCESS F11:PA:ALLACCESS F2:UA:ALLACCESS");
  EXPECT_FALSE(form.Menu_Tree()->Has_Nodes()) << "the tree is emptied by the save";
  // A save ends the started state, so another change needs the id chosen and the tree loaded
  // again.
  EXPECT_NE(form.F_Started, kLogicTrue);
}

TEST_P(Modules_Perm_Test, AUserAndAGroupOfOneIdKeepTheirOwnRows) {
  user_row("U", grp_);
  user_row("G", grp_);
  stored("U", grp_, prefix_, "F1", "IA");
  stored("G", grp_, prefix_, "F2", "DA");
  // The group is saved first and the user loaded after it. The user's F1=IA in the second round
  // proves that the group's save left the user's rows alone, and the group's rows read after the
  // loop prove the same the other way round.
  for (const char* obj_type : {"G", "U"}) {
    SCOPED_TRACE(obj_type);
    TSec_Modules_Perm& form = screen(obj_type);
    ASSERT_EQ(choose(form, grp_), kLogicTrue);
    form.load_perm_BtnClick(nullptr);
    EXPECT_EQ(sets(form), std::string(obj_type) == "G" ? "F=A F1= F11= F12= F2=DA G= G1="
                                                         : "F=A F1=IA F11= F12= F2= G= G1=");
    go(form, "G1");
    tick(form, "PRN_CHK", true);
    process(form);
  }
  EXPECT_EQ(rows("G", grp_, prefix_), "F:A:READWRITE F2:DA:READWRITE G:A:READWRITE G1:PA:READWRITE");
  EXPECT_EQ(rows("U", grp_, prefix_), "F:A:READWRITE F1:IA:READWRITE G:A:READWRITE G1:PA:READWRITE");
}

TEST_P(Modules_Perm_Test, TheChosenCompanyDecidesTheRowsReadAndWritten) {
  user_row("U", ann_);
  stored("U", ann_, prefix_, "F2", "VA");
  stored("U", ann_, other_comp_, "F1", "UA");
  TSec_Modules_Perm& form = screen("U");
  choose(form, ann_);
  ASSERT_TRUE(form.Select_Value("Comp_List", other_comp_));
  // Selecting the value is followed by the change handler called by hand. The user was chosen
  // before the company changed and is not chosen again.
  form.Comp_ListChangeValue(form.Ctrl("Comp_List"));
  form.load_perm_BtnClick(nullptr);
  EXPECT_EQ(sets(form), "F=A F1=UA F11= F12= F2= G= G1=") << "the chosen company's rows";
  go(form, "G1");
  tick(form, "ADD_CHK", true);
  process(form);
  EXPECT_EQ(rows("U", ann_, other_comp_), "F:A:READWRITE F1:UA:READWRITE G:A:READWRITE G1:IA:READWRITE");
  EXPECT_EQ(rows("U", ann_, prefix_), "F2:VA:READWRITE") << "the session's company is left alone";
}

TEST_P(Modules_Perm_Test, ARefusedInsertRollsTheWholeSaveBack) {
  user_row("U", ann_);
  stored("U", ann_, prefix_, "F2", "VA");
  stored("U", ann_, prefix_, "G1", "UA");
  TSec_Modules_Perm& form = screen("U");
  const auto load = [&] {
    choose(form, ann_);
    form.load_perm_BtnClick(nullptr);
    ASSERT_EQ(form.F_Started, kLogicTrue);
  };
  // A loaded tree shows a parent of permitted items with Access, and the
  // save writes it. A first save warms what is read once; the second counts the statements
  // up to the first insert.
  load();
  process(form);
  load();
  // The place of the first insert among the statements of a save, counted from 1; 0 means none was
  // found. If the insert is the third statement, i is 2 and insert_at becomes 3.
  int insert_at = 0;
  {
    // The refusal is set at a place far beyond the statements of one save, so this pass only
    // records them through the trace.
    Db_Fault_Plan counter(Db_Fault_Point::prepare, 1000000);
    Db_Statement_Trace trace;
    process(form);
    for (std::size_t i = 0; i < trace.statements().size() && insert_at == 0; ++i)
      if (Upper_Text(trace.statements()[i]).find("INSERT") != std::string::npos)
        insert_at = static_cast<int>(i) + 1;
  }
  ASSERT_GT(insert_at, 0);
  ASSERT_EQ(rows("U", ann_, prefix_), "F:A:READWRITE F2:VA:READWRITE G:A:READWRITE G1:UA:READWRITE");

  load();
  // The sets are changed before the refused save so that its result would differ from the stored
  // rows: a committed save would leave F11 and its parents, a half-done one would lack the deleted
  // rows.
  form.No_Perm_btnClick(nullptr);
  go(form, "F11");
  tick(form, "ADD_CHK", true);
  messages_.clear();
  {
    // This counts on the save preparing the same statements up to its first insert as the traced
    // one did. The plan ends with the block, before rows() sends its own queries.
    Db_Fault_Plan refuse(Db_Fault_Point::prepare, insert_at);
    process(form);
    EXPECT_TRUE(refuse.hit());
  }
  EXPECT_FALSE(messages_.boxes.empty()) << "the failure is told";
  EXPECT_EQ(rows("U", ann_, prefix_), "F:A:READWRITE F2:VA:READWRITE G:A:READWRITE G1:UA:READWRITE") << "the deleted rows are back";
}

TEST_P(Modules_Perm_Test, AGroupsItemsReachItsMemberAtTheNextLogIn) {
  user_row("U", ann_);
  user_row("G", grp_);
  TSec_Modules_Perm& form = screen("G");
  choose(form, grp_);
  form.load_perm_BtnClick(nullptr);
  go(form, "F12");
  tick(form, "ADD_CHK", true);
  process(form);

  // The log-in: the member with its group, the module's menu active.
  std::unique_ptr<o_main_menu> menu = Create_Module_Comp_Menu(id_, module_, prefix_, "");
  Set_Active_Main_Menu(menu.get());
  O_User& user = Current_User();
  user.Security_Groups().clear_data();
  user.SetId(ann_);
  user.SetComp_Id(prefix_);
  auto group = std::make_unique<O_Group>();
  group->SetId(grp_);
  group->SetComp_Id(prefix_);
  user.Security_Groups().Add(std::move(group));
  Apply_Current_User_Menu_Perms(id_, utNORMAL_USER);
  std::map<std::string, bool> seen;
  // Only F12 was permitted. F and F1 are visible because the path to F12 leads through them, while
  // F11, F2 and the G branch stay hidden.
  for (const char* id : {"F", "F1", "F11", "F12", "F2", "G", "G1"}) seen[id] = menu->Get_Menu_Item(id)->Visible();
  EXPECT_EQ(seen, (std::map<std::string, bool>{{"F", true},
                                               {"F1", true},
                                               {"F11", false},
                                               {"F12", true},
                                               {"F2", false},
                                               {"G", false},
                                               {"G1", false}}));
  EXPECT_EQ(menu->Get_Menu_Item("F12")->Perm().astext(), "IA");
  // The current user and the active menu outlive the test. The groups and the id are emptied, and
  // the pointer is taken back before the menu is destroyed at the end of the scope.
  user.Security_Groups().clear_data();
  user.SetId("");
  Set_Active_Main_Menu(nullptr);
}

TEST_P(Modules_Perm_Test, BothScreensAreGrabbedWithALoadedTree) {
  QDir().mkpath(VDO_SHELL_GRAB_DIR);
  user_row("U", ann_);
  user_row("G", grp_);
  stored("U", ann_, prefix_, "F11", "IUA");
  stored("G", grp_, prefix_, "F2", "VPA");
  const std::string engine = GetParam() == testing_session::Engine::sqlite ? "sqlite" : "mariadb";
  for (const char* obj_type : {"U", "G"})
    for (T_Language language : {LATIN, ARABIC}) {
      TSec_Modules_Perm& form = screen(obj_type, language);
      choose(form, std::string(obj_type) == "G" ? grp_ : ann_);
      form.load_perm_BtnClick(nullptr);
      form.Menu_Tree()->FullExpand();
      // F11 has a stored row for the user only. For the group it is simply a node without flags,
      // so the two grabs show different boxes.
      go(form, "F11");
      form.show();
      const std::string file = std::string(VDO_SHELL_GRAB_DIR) + "/" +
                               (std::string(obj_type) == "G" ? "TGroup_Modules_Perm_" : "TUser_Modules_Perm_") +
                               engine + (language == ARABIC ? "_arabic.png" : "_latin.png");
      EXPECT_TRUE(form.grab().save(QString::fromStdString(file)));
      QWidget* tree = form.Menu_Tree();
      // The tree stands 12 from the left in Latin and 12 from the right in Arabic. On a form 800
      // wide with a tree of 300, x would be 12 and then 488.
      EXPECT_EQ(tree->x(), language == ARABIC ? form.width() - 12 - tree->width() : 12) << "the tree is mirrored";
      form.hide();
    }
}

}  // namespace
}  // namespace vdo
