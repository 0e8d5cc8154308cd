// The distribution module's main menu as the menus layer builds it from the
// definition, on both engines: the shell's menu of an administrator, and
// items that open their dictionary's entry screen.
#include <gtest/gtest.h>

#include <string>

#include "distribution/core/ds_system.h"
#include "modules/menu_db_fixture.h"
#include "modules/module_menus.h"
#include "modules/module_config.h"

namespace vdo {
namespace {

class DS_System_Menu_Test : public testing_modules::Menu_Db_Test {
 protected:
  void SetUp() override {
    Menu_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    std::string error;
    ASSERT_EQ(Register_DS_SYSTEM(false, error), 0) << error;
  }
  void TearDown() override {
    for (int i = Modules_List().count() - 1; i >= 0; --i)
      if (Modules_List().get_obj(i)->Module_Id() == kDS_Module_Id) Modules_List().Remove(Modules_List().get_obj(i));
    Menu_Db_Test::TearDown();
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, DS_System_Menu_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(DS_System_Menu_Test, AdministratorsShellMenu) {
  ASSERT_EQ(Load_Module_Comp_Menu(id_, kDS_Module_Id, prefix_, ""), 0);
  const o_main_menu* listed = Main_Menus().Get_Module_Comp_Menu(kDS_Module_Id, prefix_, "");
  ASSERT_NE(listed, nullptr);

  Add_Init_Module_Id(kDS_Module_Id);
  o_main_menu shell;
  Set_Active_Main_Menu(&shell);
  Add_Module_Menu_To_Active(*listed);
  Remove_Empty_Top_Menus(shell);
  Apply_Current_User_Menu_Perms(id_, utADMIN_USER);

  std::string top;
  for (int i = 0; i < shell.Count(); ++i) top += (i ? " " : "") + shell.Get_item(i)->Id();
  EXPECT_EQ(top, "DS_FILES TRANSACTIONS REPORTS");
  const O_Menu_Item* files = shell.Get_item(0);
  std::string sons;
  for (int i = 0; i < files->Count(); ++i) sons += (i ? " " : "") + files->Get_Item(i)->Id();
  EXPECT_EQ(sons,
            "DS_DISTR DS_BONUS DS_QUALIFICATION DS_OFFERS DS_SHIPMENT_DATA DS_PACKAGE DS_ASSIST DS_ITEM_ASSIST "
            "DS_PARAM");
  // Every item, submenu or screen, is named in both languages (the Arabic
  // window shows the first-language captions).
  shell.for_each([](O_Menu_Item& item) {
    EXPECT_FALSE(item.GetACaption().empty()) << item.Id();
    EXPECT_FALSE(item.GetLCaption().empty()) << item.Id();
  });
  // Hidden in the definition: not in the menu.
  EXPECT_EQ(shell.Get_Menu_Item("DS_BONUS_TYPE"), nullptr);
  EXPECT_EQ(shell.Get_Menu_Item("DS_SHIPMENT_CANCEL"), nullptr);
  ASSERT_NE(shell.Get_Menu_Item("DS_DISTRIBUTERS"), nullptr);
  EXPECT_EQ(shell.Get_Menu_Item("DS_DISTRIBUTERS")->Form_id(), "B_DS_DISTR");

  // An item with a dictionary and no form id opens the dictionary's entry
  // screen, under the dictionary's name.
  struct Case {
    const char* item;
    const char* form;
    const char* caption;
  };
  for (const Case& c : {Case{"DS_CHANGE_SPONSOR_REQUEST", "T_DS_CHANGE_SPONSOR_REQUEST", "Change spomsor request"},
                        Case{"DS_SHIPMENT", "T_DS_SHIPMENT", "Shipment"},
                        Case{"DS_OFFER_BP", "B_DS_OFFER_BP", "Offer Points"},
                        Case{"T_DS_SHIPMENT_DLV", "T_DS_SHIPMENT_DLV", "Shipment Dlv."}}) {
    O_Menu_Item* item = shell.Get_Menu_Item(c.item);
    ASSERT_NE(item, nullptr) << c.item;
    EXPECT_EQ(item->Stored_Form_id(), "") << c.item;
    ASSERT_NE(item->Dict(), nullptr) << c.item;
    EXPECT_EQ(item->Form_id(), c.form) << c.item;
    EXPECT_EQ(item->GetLCaption(), c.caption) << c.item;
  }
  Set_Active_Main_Menu(nullptr);
}

}  // namespace
}  // namespace vdo
