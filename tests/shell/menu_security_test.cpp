// The screen-menu permission editor and the menu-tree permission editor on
// both engines: the check boxes by access type as one table, a user or
// group's row loaded, edited and saved (read back with plain SQL), the
// refusals (a user who is not a normal one, an id with a control
// character, a screen without menu item shown no editor), a saved
// permission reaching the
// menu of the next log-in, the tree's grants, save and push-down, and the
// tree grabbed in both languages.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include "controls/edits/check_box.h"
#include "forms/base/open_forms.h"
#include "kit/modal_driver.h"
#include "modules/module_menus.h"
#include "modules/menu_rows.h"
#include "security_db_fixture.h"
#include "session/perms.h"
#include "shell/main_window/menu_tree.h"
#include "shell/security/form_menu_security.h"
#include "shell/security/menu_perm_tree.h"
#include "shell/security/perm_check_boxes.h"
#include "shell/security/permission_form.h"
#include "shell/security/security_rows.h"

namespace vdo {
namespace {

// ---------------------------------------------------------------------------
// The boxes by access type

TEST(Perm_Check_Boxes, EachAccessTypeOffersItsBoxes) {
  // Columns: access type, then the state of ADD MOD DEL DISP PRN ACCESS
  // CUSTOM: "S" shown, "-" off, "=" unchanged.
  const std::pair<T_Access_Type, const char*> cases[] = {
      {NO_ACCESS, "-------"},       {READ_WRITE_ACCESS, "SSS-SS-"}, {REPORT_ACCESS, "---SSSS"},
      {PROCESS_ACCESS, "-----S-"},  {SECURITY_ACCESS, "======="},   {ALL_ACCESS, "SSSSSSS"},
  };
  // Each letter belongs to the box at the same position in Perm_Boxes(), so the strings depend on
  // that order. For READ_WRITE_ACCESS, "SSS-SS-" has '-' at positions 3 and 6: DISP and CUSTOM are
  // off and the other five are shown.
  for (const auto& [type, states] : cases)
    for (int i = 0; i < 7; ++i) {
      const T_Perm_Box_State want = states[i] == 'S' ? pbShown : states[i] == '-' ? pbOff : pbUnchanged;
      EXPECT_EQ(Perm_Box_State(type, Perm_Boxes()[i].kind), want) << Access_Type2Text(type) << " " << Perm_Boxes()[i].name;
    }
  // A box name is matched in any case, and an unknown name gives ptVOID_PERM instead of a failure.
  EXPECT_EQ(Perm_Box_Kind("custom_chk"), ptCustomize_Report_Perm);
  EXPECT_EQ(Perm_Box_Kind("OTHER"), ptVOID_PERM);
}

// The module's menu has F with F1 (opened as SCR_A) and F2 (SCR_B), F11 and F12 below F1, and G
// with G1. The tests choose a screen to reach its item: SCR_A leads to F1.
class Menu_Security_Test : public Security_Db_Test {
 protected:
  void SetUp() override {
    Security_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    ann_ = prefix_ + "ANN";
    grp_ = prefix_ + "CASHIERS";
    boss_ = prefix_ + "BOSS";
    data_module(module_, {{"", "F"}, {"F", "F1=SCR_A"}, {"F", "F2=SCR_B"}, {"F1", "F11"}, {"F1", "F12"},
                          {"", "G"}, {"G", "G1"}});
  }

  // Gives null when the control is not a check box. The callers use the result unchecked, so the
  // name must be one of the form's boxes.
  static O_CHECKBOX* box(o_preForm& form, const char* name) {
    return dynamic_cast<O_CHECKBOX*>(form.Get_Control(name));
  }
  // The seven boxes as "ADD MOD ..." letters: "x" checked and enabled, "o"
  // unchecked and enabled, "-" unchecked and disabled, "!" checked and
  // disabled.
  static std::string boxes(o_preForm& form) {
    std::string text;
    for (const O_Perm_Box& b : Perm_Boxes()) {
      O_CHECKBOX* check = box(form, b.name);
      const bool on = check->Checked();
      const bool enabled = check->Check()->isEnabled();
      text += enabled ? (on ? 'x' : 'o') : (on ? '!' : '-');
    }
    return text;
  }
  // Stands in for a user's click: the new state is set and taken over by the control first, and
  // only then is the change handler called, so that it works with the new value. A box without a
  // handler is just set.
  static void click(o_preForm& form, const char* name, bool on) {
    O_CHECKBOX* check = box(form, name);
    check->SetAsText(on ? "1" : "0");
    check->Screen2Buffer();
    if (check->GetOnChangeValue()) check->GetOnChangeValue()(check);
  }
  std::string perm_cell(const std::string& column, const std::string& obj_type, const std::string& user,
                        const std::string& menu) {
    return value("SELECT " + column + " FROM " + perms_ +
                     " WHERE COMP_ID = :C AND OBJ_TYPE = :O AND USER_ID = :U AND MENU_ID = :M",
                 {{"C", prefix_}, {"O", obj_type}, {"U", user}, {"M", menu}});
  }
  // The host screen passed as the third argument decides which menu item the editor works on.
  TForm_Menu_Security& editor(const std::string& screen_id, T_Language language = LATIN) {
    return open<TForm_Menu_Security>("TForm_Menu_Security", language, &host(screen_id));
  }
  // The type is set before the id, because the id is looked up under that type. Both handlers are
  // called by hand. The verdict in ok is dropped, so the tests see a refusal through the messages
  // and Process_Enabled().
  static void choose(TForm_Menu_Security& form, const std::string& obj_type, const std::string& id) {
    form.Select_Value("OBJ_TYPE", obj_type);
    form.OBJ_TYPEChangeValue(nullptr);
    form.Put("USER_NO", id);
    T_Logic ok = kLogicTrue;
    form.USER_NOValidate(form.Ctrl("USER_NO"), ok);
  }

  // Ids holding the prefix, so that the rows go with the test.
  std::string ann_, grp_, boss_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Menu_Security_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Menu_Security_Test, AUsersRowIsLoadedEditedAndSavedAsLetters) {
  user_row("U", ann_);
  TForm_Menu_Security& form = editor("SCR_A");
  ASSERT_NE(form.f_menu_item, nullptr);
  EXPECT_EQ(form.f_menu_item->Id(), "F1");
  EXPECT_TRUE(form.Process_Enabled());

  choose(form, "U", ann_);
  EXPECT_EQ(boxes(form), "ooo-oo-") << "no stored row: every box empty, enabled by READ_WRITE";
  EXPECT_EQ(form.Text("USER_NAME_CTRL"), "L" + ann_);
  click(form, "ADD_CHK", true);
  EXPECT_EQ(boxes(form), "xoo-ox-") << "Add brings Access";
  click(form, "ADD_CHK", false);
  EXPECT_EQ(boxes(form), "ooo-ox-") << "Access stays";
  click(form, "PRN_CHK", true);
  process(form);
  EXPECT_EQ(perm_cell("PERMISSION", "U", ann_, "F1"), "PA");
  EXPECT_EQ(perm_cell("ACCESSTYPE", "U", ann_, "F1"), "READWRITE");
  EXPECT_EQ(perm_cell("MODULE_ID", "U", ann_, "F1"), module_);

  // Chosen again, the stored set comes back; saved with no box, the row
  // stays with an empty PERMISSION.
  choose(form, "U", "");
  // Going through the empty id first makes this a new choice of the same user, so the boxes show
  // what was stored and not what was left on the screen.
  choose(form, "U", ann_);
  EXPECT_EQ(boxes(form), "ooo-xx-");
  click(form, "PRN_CHK", false);
  click(form, "ACCESS_CHK", false);
  process(form);
  EXPECT_EQ(perm_cell("PERMISSION", "U", ann_, "F1"), "");
  // The second save changed the row of the first one instead of adding another.
  EXPECT_EQ(value("SELECT COUNT(*) FROM " + perms_ + " WHERE USER_ID = :U", {{"U", ann_}}), "1");
}

TEST_P(Menu_Security_Test, AGroupIsStoredUnderItsTypeAndReportItemsOfferTheirBoxes) {
  user_row("G", grp_, "");
  TForm_Menu_Security& form = editor("SCR_B");
  ASSERT_NE(form.f_menu_item, nullptr);
  // Set before an id is chosen, because the choice is what enables the boxes by the item's access
  // type.
  form.f_menu_item->SetAccess_Type(REPORT_ACCESS);
  choose(form, "G", grp_);
  EXPECT_EQ(boxes(form), "---oooo") << "only Print, Access, Display and Customise";
  click(form, "DISP_CHK", true);
  process(form);
  // Only Display was clicked; the A comes along with it, as it does with Add.
  EXPECT_EQ(perm_cell("PERMISSION", "G", grp_, "F2"), "VA");
  EXPECT_EQ(perm_cell("ACCESSTYPE", "G", grp_, "F2"), "QUERYREPORT");
  // The object type is part of the key: the same id read as a user has no row.
  EXPECT_EQ(perm_cell("PERMISSION", "U", grp_, "F2"), "<none>");
}

TEST_P(Menu_Security_Test, RefusalsWriteNothing) {
  user_row("U", boss_, "A");
  user_row("U", ann_);
  TForm_Menu_Security& form = editor("SCR_A");
  choose(form, "U", boss_);
  EXPECT_TRUE(shown(-1250));
  EXPECT_FALSE(form.Process_Enabled());

  // An id with a control character is refused and no row is written.
  messages_.clear();
  choose(form, "U", ann_ + "\x01");
  EXPECT_TRUE(shown(kErr_Invalid_Data));
  // The two row functions are called directly with a tab in the id, without the form in between,
  // so they must refuse it themselves, on saving as well as on loading.
  const O_Menu_Perm_Key key{prefix_, ann_ + "\t", "U", "F1"};
  O_Perms perms;
  EXPECT_EQ(Save_Menu_Perm_Row(id_, module_, "", key, perms), kErr_Invalid_Data);
  EXPECT_EQ(Load_Menu_Perm_Row(id_, key, perms), kErr_Invalid_Data);
  // Counted over the whole company, so a row written for the refused boss would show up too.
  EXPECT_EQ(value("SELECT COUNT(*) FROM " + perms_ + " WHERE COMP_ID = :C", {{"C", prefix_}}), "0");

  // A screen its module's menu does not open: the process stays off and
  // the editor opened from it shows nothing; opened from a screen the menu
  // opens, it is shown on that screen's item.
  TForm_Menu_Security& none = editor("SCR_NOWHERE");
  EXPECT_EQ(none.f_menu_item, nullptr);
  EXPECT_FALSE(none.Process_Enabled());
  Modal_Driver driver;
  Show_Screen_Dialog(&host("SCR_NOWHERE"), "TForm_Menu_Security");
  EXPECT_EQ(driver.runs, 0);
  O_PForm& listed = host("SCR_A");
  // The callback is handed over before the dialog opens, because Show_Screen_Dialog returns only
  // once the dialog is closed. A failed assertion inside it leaves the callback alone, not the
  // test.
  driver.then([&](QDialog& dialog) {
    auto* shown = dialog.findChild<TForm_Menu_Security*>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Frm, &listed);
    ASSERT_NE(shown->f_menu_item, nullptr);
    EXPECT_EQ(shown->f_menu_item->Id(), "F1");
  });
  Show_Screen_Dialog(&listed, "TForm_Menu_Security");
  // The driver counts over both calls, so this one run belongs to SCR_A and the earlier call added
  // none.
  EXPECT_EQ(driver.runs, 1);
}

TEST_P(Menu_Security_Test, ASavedPermissionReachesTheMenuOfTheNextLogIn) {
  user_row("U", ann_);
  TForm_Menu_Security& a = editor("SCR_A");
  choose(a, "U", ann_);
  process(a);  // F1 refused: a row without permission
  TForm_Menu_Security& b = editor("SCR_B");
  choose(b, "U", ann_);
  click(b, "ADD_CHK", true);
  process(b);

  // The log-in applies the rows to a fresh menu and hides what is refused.
  std::unique_ptr<o_main_menu> menu = Create_Module_Comp_Menu(id_, module_, prefix_, "");
  // Three cases follow: F1 has a row with an empty permission and is hidden, F2 has Add and Access
  // and shows, and F has no row of its own but stays visible above F2.
  Assign_Menu_User_Perms(true, "U", ann_, utNORMAL_USER, *menu, nullptr);
  EXPECT_FALSE(menu->Get_Menu_Item("F1")->Visible());
  EXPECT_TRUE(menu->Get_Menu_Item("F2")->Visible());
  EXPECT_EQ(menu->Get_Menu_Item("F2")->Perm().astext(), "IA");
  EXPECT_TRUE(menu->Get_Menu_Item("F")->Visible());
}

// ---------------------------------------------------------------------------
// The menu tree

class Permission_Tree_Test : public Menu_Security_Test {
 protected:
  // Builds the tree editor for ann_ over the caller's perms. Load_Tree comes last, when user,
  // module and language are set, so stored permissions and hidden ids must be in place before this
  // call. The form goes into forms_, which owns it from then on, while perms stays with the
  // caller.
  TPermission_Form& tree_form(O_main_Menu_Perm& perms, T_Language language = LATIN) {
    perms.SetModule_Id(module_);
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TPermission_Form", nullptr, id_);
    auto* form = dynamic_cast<TPermission_Form*>(made.release());
    forms_.emplace_back(form);
    form->SetOwner_Module_Id(module_);
    form->Start_Form(form);
    form->Put("USER_ID_CTRL", ann_);
    form->main_menu_perm = &perms;
    form->menu_id = module_;
    form->Set_Lang(language);
    EXPECT_EQ(form->Load_Tree(kLogicFalse), 0);
    return *form;
  }
  // The parents are expanded first so that the node can become the current one, and the boxes are
  // then refreshed explicitly. An unknown id fails here but ends only this helper.
  static void go(TPermission_Form& form, const std::string& id) {
    O_TreeNode* node = form.Menu_Tree()->Find_Node(id);
    ASSERT_NE(node, nullptr) << id;
    node->Expand_Parents();
    form.Menu_Tree()->SetCurrent_Node(node);
    ASSERT_EQ(form.Menu_Tree()->Current_Node(), node);
    form.Show_Current_Perms();
  }
  // Goes through the form's validation, the step that also spreads a change to the items below,
  // whereas click() calls the change handler of the box.
  static void validate(TPermission_Form& form, const char* name, bool on) {
    O_CHECKBOX* check = box(form, name);
    check->SetAsText(on ? "1" : "0");
    T_Logic ok = kLogicTrue;
    form.Perm_CHKValidate(check, ok);
  }
  // Reads the form's working menu. The caller's perms take over these values only at
  // Save_User_Perm, so both are checked separately.
  static std::string perm_of(TPermission_Form& form, const std::string& id) {
    return form.Menu()->Get_Menu_Item(id)->Perm().astext();
  }
};

// The derived fixture needs its own instantiation; the tests written for Menu_Security_Test are
// not run again under it.
INSTANTIATE_TEST_SUITE_P(Engines, Permission_Tree_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Permission_Tree_Test, GrantsGoDownAndTheSaveGivesParentsAccess) {
  O_main_Menu_Perm perms;
  TPermission_Form& form = tree_form(perms);
  O_Menu_Tree* tree = form.Menu_Tree();
  EXPECT_EQ(tree->Main_Menu()->Menu_Show_Mode(), msmSecurity);
  // Levels count from zero at the top: F is 0, F1 is 1 and F12 is 2.
  EXPECT_EQ(tree->Node_Level_Text(tree->Find_Node("F12")), "2");
  EXPECT_EQ(Node_Menu_Item(tree->Current_Node())->Id(), "F") << "the first node is current";

  go(form, "F1");
  validate(form, "ADD_CHK", true);
  EXPECT_EQ(perm_of(form, "F1"), "IA");
  EXPECT_EQ(perm_of(form, "F11"), "I") << "Add reaches every item below, Access only the parent";
  EXPECT_EQ(perm_of(form, "F12"), "I");
  // Granting works downwards only; F stays empty until the save fills it in.
  EXPECT_EQ(perm_of(form, "F"), "");
  EXPECT_TRUE(box(form, "ACCESS_CHK")->Checked());

  form.Save_User_Perm(nullptr);
  ASSERT_NE(perms.Get("F"), nullptr);
  EXPECT_EQ(perms.Get("F")->Perm().astext(), "A") << "a parent of permitted children gets Access";
  EXPECT_EQ(perms.Get("F11")->Perm().astext(), "I");
  // The save also makes an entry for an item without any permission, so the lookup of G1 finds one
  // that is empty.
  EXPECT_EQ(perms.Get("G1")->Perm().astext(), "");
}

TEST_P(Permission_Tree_Test, FullAndNoPermissionAndHiddenItems) {
  O_main_Menu_Perm perms;
  // G1 gets a stored set before the tree is built, and its parent G is then hidden. The set must
  // come through the full grant, the removal and the save untouched.
  auto stored = std::make_unique<O_Menu_Item_Perm>(READ_WRITE_ACCESS);
  stored->Setmenu_Id("G1");
  stored->Perm().Setastext("UDA");
  perms.Add(std::move(stored));
  Add_Hidden_Menu_Id("G");
  TPermission_Form& form = tree_form(perms);
  EXPECT_EQ(form.Menu_Tree()->Find_Node("G"), nullptr) << "a hidden item is left out";
  EXPECT_EQ(form.Menu_Tree()->Find_Node("G1"), nullptr) << "with everything below it";

  form.Set_Full_Permissin();
  go(form, "F11");
  // A full grant also turns the item's access type into ALL_ACCESS, which is why all seven boxes
  // are enabled. Taking the permissions away unchecks them but leaves them enabled.
  EXPECT_EQ(form.Menu()->Get_Menu_Item("F11")->Access_Type(), ALL_ACCESS);
  EXPECT_EQ(boxes(form), "xxxxxxx");
  form.Set_no_Permissin();
  EXPECT_EQ(boxes(form), "ooooooo");
  form.Save_User_Perm(nullptr);
  EXPECT_EQ(perms.Get("G1")->Perm().astext(), "UDA") << "a hidden item keeps its permissions";
  EXPECT_EQ(perms.Get("F11")->Perm().astext(), "");
  // The hidden ids are kept outside the form, so they are cleared here to keep G in the menus of
  // later tests.
  Clear_Hidden_Menu_Ids();
}

TEST_P(Permission_Tree_Test, ARightClickCopiesTheSetDownItsBranchUnlessShiftOrCtrl) {
  O_main_Menu_Perm perms;
  TPermission_Form& form = tree_form(perms);
  form.resize(640, 470);
  form.show();
  go(form, "F1");
  // The Print grant reaches F11 as "P", which serves as the mark of an uncopied set in the checks
  // below.
  validate(form, "PRN_CHK", true);
  validate(form, "ADD_CHK", false);
  ASSERT_EQ(perm_of(form, "F11"), "P");
  QWidget* viewport = form.Menu_Tree()->viewport();
  for (Qt::KeyboardModifier held : {Qt::ShiftModifier, Qt::ControlModifier}) {
    // Written straight to the item, past the validation, so F1 now differs from the items below it
    // and only a copy can bring "UA" to F11.
    form.Menu()->Get_Menu_Item("F1")->Perm().Setastext("UA");
    QTest::mousePress(viewport, Qt::RightButton, held, QPoint(5, 5));
    QTest::mouseRelease(viewport, Qt::RightButton, held, QPoint(5, 5));
    EXPECT_EQ(perm_of(form, "F11"), "P") << "held: " << held;
  }
  // The click lands near the viewport's corner, but what is copied is the set of the current node
  // F1, to F11 and F12 below it.
  QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
  QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(perm_of(form, "F11"), "UA");
  EXPECT_EQ(perm_of(form, "F12"), "UA");
  EXPECT_EQ(perm_of(form, "F2"), "") << "a sibling is left alone";
  form.hide();
}

TEST_P(Permission_Tree_Test, TheTreeIsMirroredInArabic) {
  QDir().mkpath(VDO_SHELL_GRAB_DIR);
  int latin_left = 0;
  // Latin must come first, since the Arabic pass compares against the left edge recorded there.
  for (T_Language language : {LATIN, ARABIC}) {
    O_main_Menu_Perm perms;
    TPermission_Form& form = tree_form(perms, language);
    form.Menu_Tree()->FullExpand();
    go(form, "F1");
    form.show();
    // The engine goes into the file name so that the runs on the two engines do not overwrite each
    // other's pictures.
    const std::string engine = GetParam() == testing_session::Engine::sqlite ? "sqlite" : "mariadb";
    const std::string file = std::string(VDO_SHELL_GRAB_DIR) + "/TPermission_Form_" + engine +
                             (language == ARABIC ? "_arabic.png" : "_latin.png");
    EXPECT_TRUE(form.grab().save(QString::fromStdString(file)));
    QWidget* tree = form.Menu_Tree();
    if (language == LATIN) {
      latin_left = tree->x();
    } else {
      // The gap on the left in Latin must turn up on the right in Arabic. For example, in a form
      // 640 wide, a tree 300 wide at x = 10 moves to 640 - 10 - 300 = 330.
      EXPECT_EQ(tree->x(), form.width() - latin_left - tree->width());
      EXPECT_TRUE(form.isRightToLeft());
    }
    form.hide();
  }
}

}  // namespace
}  // namespace vdo
