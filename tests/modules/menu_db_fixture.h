// What the tests of stored menus and module menus share: a started session
// on the engine under test whose company is the test's prefix, the menu,
// permission and configuration tables made from their declarations (rows
// of the test's company, ids and modules deleted afterwards), data modules
// with a design-time menu of the test's own, and the process-wide menu
// lists emptied before and after.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/globals.h"
#include "data/db/result.h"
#include "modules/dll_module.h"
#include "modules/menu_rows.h"
#include "modules/menu_store.h"
#include "modules/menus.h"
#include "modules/module_config.h"
#include "modules/startup.h"
#include "modules/suites.h"
#include "session/companies.h"
#include "session/session_db_fixture.h"
#include "session/users.h"

namespace vdo::testing_modules {

class Menu_Db_Test : public testing_session::Session_Db_Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Start_Modules_Subsystem(), 0);
    Register_Users_Schema();
    Session_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    session_->Setcomp_id(prefix_);
    menus_ = sys_table("S_MENU_TBL", "COMP_ID");
    perms_ = sys_table("S_USER_PERM_TBL", "USER_ID");
    sys_table("S_CONFIG_TBL", "MODULE_ID");
    forget_menus();
  }

  void TearDown() override {
    forget_menus();
    for (TDLLModule* module : made_) Free_DLL_Module(module);
    for (int i = Modules_List().count() - 1; i >= 0; --i) {
      O_Module* module = Modules_List().get_obj(i);
      if (module->Module_Id().rfind(prefix_, 0) == 0 || module->Module_Id() == "00") Modules_List().Remove(module);
    }
    Session_Db_Test::TearDown();
    Stop_Modules_Subsystem();
  }

  static void forget_menus() {
    Set_Active_Main_Menu(nullptr);
    Main_Menus().clear();
    Suite_List().clear_data();
    Clear_Init_Module_Ids();
  }

  void run(const std::string& sql, const std::vector<std::pair<const char*, std::string>>& values) {
    Sql_Statement statement(sql);
    for (const auto& [name, value] : values) statement.bind_text(name, value);
    ASSERT_TRUE(setup_->execute(statement)) << sql << ": " << setup_->last_error().message;
  }
  // One value of a select with bound values; "<none>" without a row.
  std::string value(const std::string& sql, const std::vector<std::pair<const char*, std::string>>& values) {
    Sql_Statement statement(sql);
    for (const auto& [name, v] : values) statement.bind_text(name, v);
    Db_Result result;
    EXPECT_TRUE(setup_->select(statement, result)) << sql << ": " << setup_->last_error().message;
    return result.is_empty() ? "<none>" : result.value(0).text;
  }

  // A menu row of the test's company.
  void menu_row(const std::string& menu_id, const std::string& father_id, const std::string& module_id,
                const std::string& main_menu, const std::string& visible = "1", const std::string& form_id = "") {
    run("INSERT INTO " + menus_ +
            " (COMP_ID, MENU_ID, MENU_ORDER, FATHER_ID, ACAPTION, LCAPTION, FORM_ID, MODULE_ID, MAIN_MENU, VISIBLE)"
            " VALUES (:C, :I, 0, :F, :A, :L, :FO, :M, :MM, :V)",
        {{"C", prefix_}, {"I", menu_id}, {"F", father_id}, {"A", "a" + menu_id}, {"L", menu_id}, {"FO", form_id},
         {"M", module_id}, {"MM", main_menu}, {"V", visible}});
  }
  // A permission row of the object in the company.
  void perm_row(const std::string& obj_type, const std::string& user_id, const std::string& comp_id,
                const std::string& menu_id, const std::string& permission) {
    run("INSERT INTO " + perms_ +
            " (MODULE_ID, COMP_ID, OBJ_TYPE, USER_ID, MENU_ID, ACCESSTYPE, PERMISSION) VALUES ('GL', :C, :O, :U, :M,"
            " 'READ_WRITE_ACCESS', :P)",
        {{"C", comp_id}, {"O", obj_type}, {"U", user_id}, {"M", menu_id}, {"P", permission}});
  }

  // A data module of the id with a design-time menu given as "father:son"
  // pairs in order ("" father for a top-level entry); a son named "name=form"
  // opens that screen.
  void data_module(const std::string& module_id, const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string error;
    TDLLModule* module = Create_DLL_Module(module_id + ".json",
                                           R"({"Module_Id": ")" + module_id + R"(", "Components": []})", error);
    ASSERT_NE(module, nullptr) << error;
    made_.push_back(module);
    auto menu = std::make_unique<O_OrvaneMenu>();
    menu->Id = "1";
    menu->module_id = module_id;
    for (const auto& [father, son] : entries) {
      auto item = std::make_unique<O_OrvaneMenuItem>();
      const std::string::size_type eq = son.find('=');
      item->Id = son.substr(0, eq);
      if (eq != std::string::npos) item->Form_id = son.substr(eq + 1);
      item->ACaption = "a" + item->Id;
      item->LCaption = item->Id;
      item->Access_Type = READ_WRITE_ACCESS;
      O_OrvaneMenuItem* at = father.empty() ? &menu->Items() : find(menu->Items(), father);
      ASSERT_NE(at, nullptr) << father;
      at->Add(std::move(item));
    }
    module->Add_Component(std::move(menu));
  }

  // The menu's tree as "ID(SON SON(...)) ID".
  static std::string outline(const o_main_menu& menu) {
    std::string text;
    for (int i = 0; i < menu.Count(); ++i) text += (i ? " " : "") + outline(*menu.Get_item(i));
    return text;
  }
  static std::string outline(const O_Menu_Item& item) {
    std::string text = item.Id();
    if (item.Count() == 0) return text;
    text += "(";
    for (int i = 0; i < item.Count(); ++i) text += (i ? " " : "") + outline(*item.Get_Item(i));
    return text + ")";
  }

  std::string menus_;
  std::string perms_;

 private:
  static O_OrvaneMenuItem* find(O_OrvaneMenuItem& root, const std::string& id) {
    for (int i = 0; i < root.Count(); ++i) {
      O_OrvaneMenuItem* item = root.GetItem(i);
      if (item->Id == id) return item;
      if (O_OrvaneMenuItem* below = find(*item, id)) return below;
    }
    return nullptr;
  }

  std::vector<TDLLModule*> made_;
};

}  // namespace vdo::testing_modules
