// Records registered as menu items and dictionaries when the fixture
// base-data screen (TBASE_ITEM) saves or deletes them, on both engines,
// rows read back with plain SQL; and the pop-up of related screens with
// the items it builds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/popup_menu_view.h"
#include "controls/base/published.h"
#include "controls/edits/code_edit.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/dict_load.h"
#include "forms/forms_test_kit.h"
#include "forms/item_db_fixture.h"
#include "forms/item_screen.h"
#include "forms/menu_links/menu_links.h"
#include "forms/menu_links/related_forms.h"
#include "modules/main_menu.h"
#include "modules/menu_rows.h"
#include "modules/menu_store.h"
#include "modules/popup_menu.h"

namespace vdo {
namespace {

// Checks what saving and deleting a record does to the menu and dictionary tables and to the menu
// and dictionaries held in memory, then how a list of related screens becomes a pop-up. In the
// database tests screen() builds an item form with an O_Add_Menu and an O_Add_Dict on it, save()
// fills and stores a record, and menu_rows() and dict_rows() read the tables back. The running
// menu is active_, set as the global active menu between SetUp() and TearDown(). The pop-up tests
// at the end need no item table and use their own fixture with a registered menu.
class Menu_Links_Test : public Item_Db_Test {
 protected:
  void SetUp() override {
    Register_Menu_Store_Schema();
    Item_Db_Test::SetUp();
    // The base SetUp() can fail or skip and still return here; going on would use a connection and
    // tables that may not exist.
    if (HasFatalFailure() || IsSkipped()) return;
    item_class_ = std::make_unique<Item_Form_Class>();
    Register_Menu_Link_Classes();
    menus_ = sys_table("S_MENU_TBL", "MENU_ID");
    dicts_ = sys_table("S_DICT_TBL", "DICT_ID");
    // The returned name is dropped because no test here queries this table.
    sys_table("S_CONCURENCY_TBL", "COMP_ID");
    comp_ = Get_Session_Comp_Id(id_);
    // Both ids carry the prefix so that the tests can pick out their own rows. With the prefix T1_
    // the father is T1_F and the master is MT1_.
    father_ = Upper_Text(prefix_ + "F");
    master_ = Upper_Text("M" + prefix_);
    auto master = std::make_shared<O_Dict>();
    master->SetId(master_);
    master->session_id = id_;
    master->Comp_Id = comp_;
    master->SetFld_Names_Arab("CODE");
    master->Caption().Assign("Master", "Master");
    master->Format().Levels().SetCount(1);
    master->Format().Levels().Put(1, 10);
    // The master is built by hand and marked as loaded; the fixture stores no row for it, so a
    // test that expects an empty dictionary table can do so.
    master->loaded = kLogicTrue;
    ASSERT_NE(Add_Comp_Dict(id_, comp_, master), nullptr);
    active_.SetModule_Id("DS");
    O_Menu_Item* father = active_.add(active_.Create_Menu_Item());
    father->SetId(father_);
    // Group, bar flag and permissions are set to recognisable values because new items take them
    // over from the father: a saved row then ends in G7|1.
    father->SetGroup_Id("G7");
    father->SetIn_Bar(kLogicTrue);
    father->SetAccess_Type(READ_WRITE_ACCESS);
    father->Perm().Set_Full_Permission();
    Set_Active_Main_Menu(&active_);
  }
  void TearDown() override {
    // The global pointer refers to a member of this fixture, so it is cleared before the fixture
    // goes away. After an early return from SetUp() the steps here still run; resetting an empty
    // item_class_ does nothing.
    Set_Active_Main_Menu(nullptr);
    item_class_.reset();
    Item_Db_Test::TearDown();
  }

  // The item screen with both components: the item id from LNAME, the
  // captions from ANAME, the dictionary id from LNAME.
  std::unique_ptr<O_DEForm> screen(const std::string& father) {
    std::unique_ptr<O_DEForm> form = Item_Form_Class::Make(id_);
    // A null form is passed on, and the callers stop at their own ASSERT_TRUE.
    if (!form) return form;
    form->SetModule_Id("DS");
    // The form is the component's QObject parent: it deletes the component, and add_menu() finds
    // it among the form's children.
    auto* menu = new O_Add_Menu(form.get());
    menu->Father_Menu_Id = father;
    menu->Ctrl_Menu_Id = "LNAME";
    menu->Ctrl_Menu_Caption = "ANAME";
    menu->Menu_Form_ID = "B_ITEM_FORM";
    menu->Menu_Access_Type = "QUERYREPORT";
    auto* dict = new O_Add_Dict(form.get());
    dict->Main_Dict_Id = master_;
    // The menu component reads its id from LNAME as well, so one typed value yields both ids: x7
    // gives the father's id plus -X7 and the master's id plus -X7.
    dict->Ctrl_Dict_Id = "LNAME";
    dict->Ctrl_Dict_Name = "ANAME";
    form->Activate_Form();
    return form;
  }
  // Looks at direct children and returns the first match, or null when the form has no such
  // component.
  static O_Add_Menu* add_menu(O_DEForm& form) {
    for (QObject* child : form.children())
      if (auto* found = dynamic_cast<O_Add_Menu*>(child)) return found;
    return nullptr;
  }
  // A dictionary id as entries store it (its identifier form).
  static std::string stored_dict_id(const std::string& id) {
    // The id is passed through a throwaway dictionary and read back, so the expected value follows
    // whatever SetId() makes of it.
    O_Dict probe;
    probe.SetId(id);
    return probe.Id();
  }
  static void type(O_DEForm& form, const char* control, const std::string& text) {
    auto* edit = dynamic_cast<O_EDIT*>(form.Get_Control(control));
    edit->SetAsText(text);
    edit->DoBuffer2Screen(edit->GetLanguage());
  }
  // Enters a record as a user would and returns the result of the save, 0 on success. The code is
  // validated first because that step looks for an existing record; name and id are typed
  // afterwards, so they are the values that get saved.
  int save(O_DEForm& form, const std::string& code, const std::string& name, const std::string& id) {
    auto* key = dynamic_cast<O_EDIT*>(form.Get_Control("CODE"));
    key->SetAsText(code);
    form.Valid_Form_Id(key, "");
    type(form, "ANAME", name);
    type(form, "LNAME", id);
    return form.do_Save_Form_Data();
  }
  // "MENU_ID|FATHER_ID|ACAPTION|FORM_ID|ACCESSTYPE|MODULE_ID|MAIN_MENU|GROUP_ID|IN_BAR" per row.
  std::vector<std::string> menu_rows() {
    Sql_Statement select("SELECT MENU_ID, FATHER_ID, ACAPTION, FORM_ID, ACCESSTYPE, MODULE_ID, MAIN_MENU, GROUP_ID,"
                         " IN_BAR FROM " + menus_ + " WHERE MENU_ID LIKE :P ORDER BY MENU_ID");
    // The wildcard is needed on both sides: a father's id continues after the prefix, and a
    // master's id also has an M before it.
    select.bind_text("P", "%" + prefix_ + "%");
    return rows(select, 9);
  }
  std::vector<std::string> dict_rows() {
    Sql_Statement select("SELECT DICT_ID, COMP_ID FROM " + dicts_ + " WHERE DICT_ID LIKE :P ORDER BY DICT_ID");
    select.bind_text("P", "%" + prefix_ + "%");
    return rows(select, 2);
  }
  // Joins the columns of a row with bars, so that one string comparison checks the whole row. A
  // failed select is reported with the database's message, but the test goes on.
  std::vector<std::string> rows(Sql_Statement& select, int columns) {
    Db_Result result;
    EXPECT_TRUE(setup_->select(select, result)) << setup_->last_error().message;
    std::vector<std::string> all;
    for (result.first(); !result.is_empty() && !result.eof(); result.next()) {
      std::string row;
      for (int c = 0; c < columns; ++c) row += (c > 0 ? "|" : "") + result.value(c).text;
      all.push_back(row);
    }
    return all;
  }

  std::unique_ptr<Item_Form_Class> item_class_;
  o_main_menu active_;
  std::string menus_, dicts_, comp_, father_, master_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Menu_Links_Test,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

// The three cases share the tables and the running menu. For id x7 the row's key is the father's
// id, a dash and X7; for an empty id nothing is appended, so the row carries the father's own id
// both as key and as father.
TEST_P(Menu_Links_Test, ASavedRecordBecomesAMenuItemAndADictionaryEntry) {
  struct Case {
    const char* name;
    bool father_in_menu;
    const char* id;  // typed into the id control
    const char* menu_id_suffix;
    const char* dict_id_suffix;
  };
  const Case cases[] = {
      {"id joined to the father and the master", true, "x7", "-X7", "-X7"},
      {"an empty id gives the father's and the master's ids", true, "", "", ""},
      {"a father missing from the menu still gets the row", false, "y1", "-Y1", "-Y1"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++n;
    // This father is never added to active_, so there is nothing to copy from: the row is still
    // expected, with an empty group and 0 for the bar flag.
    const std::string father = c.father_in_menu ? father_ : Upper_Text(prefix_ + "NOFATHER");
    auto form = screen(father);
    ASSERT_TRUE(form);
    ASSERT_EQ(save(*form, "C" + std::to_string(n), "Caption " + std::to_string(n), c.id), 0);
    const std::string menu_id = father + c.menu_id_suffix;
    const std::string row = menu_id + "|" + father + "|Caption " + std::to_string(n) + "|B_ITEM_FORM|QUERYREPORT|DS|DS|" +
                            (c.father_in_menu ? "G7|1" : "|0");
    const std::vector<std::string> menus = menu_rows();
    // Rows of earlier cases remain in the table, so the expected row is searched for instead of
    // comparing the whole list.
    EXPECT_NE(std::find(menus.begin(), menus.end(), row), menus.end()) << ::testing::PrintToString(menus);
    O_Menu_Item* placed = active_.Get_Menu_Item(menu_id);
    // With an empty id the lookup would return the father itself, which is not a child of its own,
    // so that case is left out here.
    if (c.father_in_menu && menu_id != father_) {
      ASSERT_NE(placed, nullptr);
      EXPECT_EQ(placed->Father_Menu(), active_.Get_Menu_Item(father_));
      EXPECT_EQ(placed->Perm().Has_One_True(), kLogicTrue) << "the father's permissions";
    }
    if (!c.father_in_menu) {
      EXPECT_EQ(placed, nullptr);
    }
    const std::string dict_id = stored_dict_id(master_ + c.dict_id_suffix);
    const std::vector<std::string> dicts = dict_rows();
    EXPECT_NE(std::find(dicts.begin(), dicts.end(), dict_id + "|" + comp_), dicts.end())
        << ::testing::PrintToString(dicts);
    O_Dict* entry = Find_Comp_Dict(id_, comp_, dict_id);
    ASSERT_NE(entry, nullptr);
    // With an empty id the entry found is the master itself, so there is no link to a master to
    // check.
    if (*c.id != '\0') {
      EXPECT_EQ(entry->Master_Dict_Id, master_);
    }
    EXPECT_EQ(entry->Caption().LText(), "Caption " + std::to_string(n));
  }
}

// The same code and id are saved twice with a new caption. The tables must still hold one row
// each, and the change must show in the entry and menu already in memory.
TEST_P(Menu_Links_Test, SavingTwiceUpdatesOneRowAndReusesTheEntry) {
  auto form = screen(father_);
  ASSERT_TRUE(form);
  ASSERT_EQ(save(*form, "T1", "First", "k1"), 0);
  O_Dict* first = Find_Comp_Dict(id_, comp_, master_ + "-K1");
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(save(*form, "T1", "Second", "k1"), 0);
  EXPECT_EQ(menu_rows(), (std::vector<std::string>{father_ + "-K1|" + father_ + "|Second|B_ITEM_FORM|QUERYREPORT|DS|DS|G7|1"}));
  EXPECT_EQ(dict_rows(), (std::vector<std::string>{stored_dict_id(master_ + "-K1") + "|" + comp_}));
  // Compares addresses, not contents: code that kept a pointer to the entry from the first save
  // has to see the new caption through it.
  EXPECT_EQ(Find_Comp_Dict(id_, comp_, master_ + "-K1"), first) << "the loaded entry, not a second copy";
  EXPECT_EQ(first->Caption().LText(), "Second");
  EXPECT_EQ(active_.Get_Menu_Item(father_)->Count(), 1) << "the running item replaced, not doubled";
}

// An event that answers with an empty text differs from having no event: the first stores an empty
// form id, the second falls back to Menu_Form_ID.
TEST_P(Menu_Links_Test, AnAssignedFormIdEventWinsEvenWhenEmpty) {
  struct Case {
    const char* answer;  // null: no event
    const char* form_id;
  };
  const Case cases[] = {{nullptr, "B_ITEM_FORM"}, {"", ""}, {"EVENT_FORM", "EVENT_FORM"}};
  int n = 0;
  for (const Case& c : cases) {
    auto form = screen(father_);
    ASSERT_TRUE(form);
    if (c.answer != nullptr) {
      // The lambda takes its own copy of the text, because this local ends with the block while
      // the event is called later, during the save.
      const std::string answer = c.answer;
      add_menu(*form)->Menu_Form_Id_Event = [answer](std::string& text) { text = answer; };
    }
    // Each case gets its own id, E1 to E3, since the items of earlier cases stay under the same
    // father.
    const std::string id = "e" + std::to_string(++n);
    ASSERT_EQ(save(*form, "E" + std::to_string(n), "Event", id), 0);
    EXPECT_EQ(active_.Get_Menu_Item(father_ + "-" + Upper_Text(id))->Stored_Form_id(), c.form_id) << id;
  }
}

TEST_P(Menu_Links_Test, ARefusedSaveLeavesNoRowsAndADeleteRemovesThem) {
  auto form = screen(father_);
  ASSERT_TRUE(form);
  // The handler turns the save down through its argument. The save must then report a nonzero
  // result, and neither table may keep a row.
  form->After_Save = [](T_Logic& ok) { ok = kLogicFalse; };
  EXPECT_NE(save(*form, "R1", "Refused", "r1"), 0);
  EXPECT_TRUE(menu_rows().empty());
  EXPECT_TRUE(dict_rows().empty());

  form = screen(father_);
  ASSERT_EQ(save(*form, "D1", "Deleted", "d1"), 0);
  ASSERT_EQ(menu_rows().size(), 1u);
  ASSERT_EQ(dict_rows().size(), 1u);
  // A new screen replaces the one that saved, so the delete depends on the record found by its
  // code and not on values left over from typing.
  form = screen(father_);
  auto* key = dynamic_cast<O_EDIT*>(form->Get_Control("CODE"));
  key->SetAsText("D1");
  ASSERT_EQ(form->Valid_Form_Id(key, ""), 0);
  ASSERT_EQ(form->RecExist(), kLogicTrue);
  // The answer is queued before the delete, which asks for confirmation while it runs.
  messages_.answer(kLogicTrue);
  form->Do_Delete(form.get());
  EXPECT_EQ(items(), 0);
  EXPECT_TRUE(menu_rows().empty());
  EXPECT_TRUE(dict_rows().empty());
  EXPECT_EQ(active_.Get_Menu_Item(father_ + "-D1"), nullptr);
}

TEST_P(Menu_Links_Test, ComponentsAreReadFromADefinition) {
  const std::string json = R"({"Name": "ADD_MENU", "Father_Menu_Id": "F9",
      "Ctrl_Menu_Id": "CODE", "Menu_Active": false, "Menu_Access_Type": "READWRITE"})";
  // The component has no form as parent, so CODE is simply stored as a name; loading the
  // definition does not require such a control to exist.
  O_Add_Menu menu;
  std::string error;
  ASSERT_EQ(Load_Control_Definition(menu, "add_menu.json", json, nullptr, error), 0) << error;
  EXPECT_EQ(menu.Father_Menu_Id, "F9");
  EXPECT_EQ(menu.Ctrl_Menu_Id, "CODE");
  EXPECT_FALSE(menu.Menu_Active);
  EXPECT_EQ(menu.Menu_Access_Type, "READWRITE");
}

// ---------------------------------------------------------------------------
// Related screens

class Related_Forms_Test : public ::testing::Test {
 protected:
  // The body can already use the default session, because the member session_ is constructed
  // before it runs. The menu item's id ON_ITEM differs on purpose from its form id ON_FORM, which
  // shows which of the two a lookup used.
  Related_Forms_Test() {
    auto menu = std::make_unique<o_main_menu>();
    menu->SetId("DS");
    menu->SetModule_Id("DS");
    menu->SetComp_Id(Get_Session_Comp_Id(Default_Session_Id()));
    O_Menu_Item* top = menu->add(menu->Create_Menu_Item());
    top->SetId("TOP");
    O_Menu_Item* on = top->add(menu->Create_Menu_Item());
    on->SetId("ON_ITEM");
    on->SetForm_id("ON_FORM");
    on->SetACaption("On menu A");
    on->SetLCaption("On menu L");
    on->SetAccess_Type(REPORT_ACCESS);
    on->Perm().Set_Full_Permission();
    // The registry takes over the menu here, together with the items added above.
    Main_Menus().Add(std::move(menu));
  }
  // The registry outlives the fixture, so the menu is taken out again for the next test. This runs
  // before session_ is destroyed.
  ~Related_Forms_Test() override { Main_Menus().Delete("DS"); }

  Forms_Session session_;
};

TEST_F(Related_Forms_Test, EntriesTakeTheMenuItemOrTheUsersPermissions) {
  O_PopupMenu popup;
  popup.SetLanguage(LATIN);
  // An entry is a form id, optionally followed by an Arabic and a Latin caption, parted by
  // semicolons. ON_FORM is found on the menu and yields ON_ITEM with the menu's captions;
  // OFF_NAMED is not, so its captions come from the entry.
  const TStringList forms = {"ON_FORM", "OFF_FORM", "OFF_NAMED;Named A;Named L", ""};
  const auto items = Fill_Forms_Popup_Menu(Default_Session_Id(), "DS", forms, popup);
  ASSERT_EQ(items.size(), 3u) << "an entry without a name is skipped";
  ASSERT_EQ(popup.Count(), 3);

  struct Expect {
    const char* id;
    const char* acaption;
    const char* lcaption;
    T_Access_Type access;
    T_Logic any_permission;
  };
  // Off the menu: ALL_ACCESS with what the user holds for the screen (a
  // normal user without rows: nothing), never a full set.
  const Expect expected[] = {
      {"ON_ITEM", "On menu A", "On menu L", REPORT_ACCESS, kLogicTrue},
      {"OFF_FORM", "", "", ALL_ACCESS, kLogicFalse},
      {"OFF_NAMED", "Named A", "Named L", ALL_ACCESS, kLogicFalse},
  };
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(expected[i].id);
    EXPECT_EQ(items[i]->Id(), expected[i].id);
    EXPECT_EQ(items[i]->ACaption(), expected[i].acaption);
    EXPECT_EQ(items[i]->LCaption(), expected[i].lcaption);
    EXPECT_EQ(items[i]->Access_Type(), expected[i].access);
    EXPECT_EQ(items[i]->Perm().Has_One_True(), expected[i].any_permission);
    // The order counts from 1 while the pop-up's positions count from 0, so the item at position 0
    // has order 1.
    EXPECT_EQ(items[i]->Order(), static_cast<int>(i) + 1);
    EXPECT_EQ(popup.get_item(static_cast<int>(i))->lcaption(), expected[i].lcaption);
  }
  EXPECT_EQ(items[1]->Stored_Form_id(), "OFF_FORM");

  // Picking an item clicks its menu item.
  std::vector<std::string> clicked;
  for (const auto& item : items) item->SetOnClick([&clicked](O_Menu_Item* sender) { clicked.push_back(sender->Id()); });
  // Position 2 is the third entry, OFF_NAMED; exactly one recorded click shows that the other
  // items were not triggered.
  popup.get_item(2)->Click();
  EXPECT_EQ(clicked, (std::vector<std::string>{"OFF_NAMED"}));
}

TEST_F(Related_Forms_Test, ThePopupShowsUnderTheButtonOnlyWithItems) {
  QWidget window;
  window.resize(300, 200);
  auto* button = new QPushButton("Forms", &window);
  button->setGeometry(100, 20, 80, 30);
  window.show();
  for (const bool with_items : {false, true}) {
    SCOPED_TRACE(with_items ? "one entry" : "empty list");
    O_PopupMenu popup;
    popup.SetLanguage(LATIN);
    Show_Forms_Popup_Menu(Default_Session_Id(), "DS", with_items ? TStringList{"ON_FORM"} : TStringList{}, popup,
                          button);
    const auto views = button->findChildren<O_Popup_Menu_View*>();
    ASSERT_EQ(views.size(), with_items ? 1 : 0);
    if (!with_items) continue;
    // The middle of the button's lower edge: 100 + 80 / 2 = 140 across and 20 + 30 = 50 down,
    // turned into screen coordinates because the view's position is a global one.
    const QPoint below = window.mapToGlobal(QPoint(140, 50));
    EXPECT_EQ(views[0]->pos().y(), below.y());
    // The centre is a whole number, so halving the view's width can shift it by a pixel; the small
    // tolerance allows for that.
    EXPECT_NEAR(views[0]->geometry().center().x(), below.x(), 2);
    views[0]->close();
    // The view is a child of the button and would live as long as the button does, past the pop-up
    // menu of this pass, which ends with the loop body.
    delete views[0];
  }
}

}  // namespace
}  // namespace vdo
