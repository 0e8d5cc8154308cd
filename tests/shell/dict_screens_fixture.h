// What the tests of the dictionary definition screens share (the code-format
// and voucher numbering screens, the properties and extra-data screens): the
// shell's database session with the dictionary table made, the grid column
// kinds registered and a module "DS" of the session; master tables of codes
// and visible dictionaries of the module in the session's company, each of
// the test's own; screens opened by class and kept until the test ends; the
// process button clicked as the user clicks it.
//
// A test's own SetUp registers its screens, then calls this SetUp; its
// TearDown does its own clearing, then calls this TearDown.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/panels/buttons.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/schema.h"
#include "data/table_info.h"
#include "forms/definitions/form_classes.h"
#include "forms/screens/p_form.h"
#include "grids/columns/combo_column.h"
#include "grids/columns/edit_columns.h"
#include "grids/columns/small_column_kinds.h"
#include "session/companies.h"
#include "shell_db_fixture.h"

namespace vdo {

class Dict_Screens_Test : public Shell_Db_Test {
 protected:
  static constexpr const char* kModule = "DS";

  void SetUp() override {
    Register_Edit_Columns();
    Register_Combo_Column_Kind();
    Register_Small_Column_Kinds();
    Shell_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    dicts_ = sys_table("S_DICT_TBL", "COMP_ID");
    Modules_List().Add(std::make_unique<O_Module>(id_, kModule));
  }
  void TearDown() override {
    forms_.clear();
    for (const auto& [entry, physical] : tables_) {
      if (setup_) setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + physical));
      Free_Table_Info(entry);
    }
    if (const int index = Modules_List().Get_Index(id_, kModule); index >= 0) Modules_List().delete_free(index);
    Shell_Db_Test::TearDown();
  }

  // A master table of codes (column CODE) for a dictionary.
  O_Table_Info* code_table(const std::string& stem) {
    const std::string name = stem + prefix_;
    O_Table_Info* entry = Create_Table_Info(name);
    entry->SetModule_Id(kModule);
    entry->SetTable_Id(name);
    entry->SetDB_Type(DATA_DB_TYPE);
    const std::string physical = Build_Absolute_Table_Name(id_, entry);
    setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + physical));
    const Table_Schema schema{name, {Text_Col("CODE", 30)}, {"CODE"}};
    EXPECT_EQ(Apply_Table_Schema(*setup_, physical, Table_Schema_Columns(schema), {"CODE"}, nullptr, true), 0);
    tables_.emplace_back(entry, physical);
    return entry;
  }
  std::string physical(const O_Table_Info* entry) const {
    for (const auto& [e, p] : tables_)
      if (e == entry) return p;
    return "";
  }

  // A visible dictionary of the module in the session's company list: key
  // CODE in both languages, one level of 4, a maximum width of 12.
  O_Dict* dictionary(const std::string& stem, T_Dict_Status status = dtBasic, O_Table_Info* table = nullptr,
                     T_Data_Type type = IS_TEXT) {
    auto dict = std::make_shared<O_Dict>();
    dict->SetId(stem + prefix_);
    dict->session_id = id_;
    dict->Comp_Id = prefix_;
    dict->Module_Id = kModule;
    dict->Status = status;
    dict->Dict_Visible = kLogicTrue;
    dict->Obj_Name().Assign(stem, stem);
    dict->Caption().Assign(stem, stem);
    dict->SetFld_Names_Arab("CODE");
    dict->SetFld_Names_Latin("CODE");
    dict->SetData_Type(type);
    dict->Format().Levels().SetCount(1);
    dict->Format().Levels().Put(1, 4);
    dict->Max_Width = 12;
    dict->loaded = kLogicTrue;
    if (table != nullptr) dict->SetMaster_Table_Info(table);
    return Add_Comp_Dict(id_, prefix_, dict);
  }
  // A basic-data dictionary over the table.
  O_Dict* dictionary(const std::string& stem, O_Table_Info* table, T_Data_Type type = IS_TEXT) {
    return dictionary(stem, dtBasic, table, type);
  }

  // The registered screen of the class, with every permission, in the
  // language, started; kept until the test ends.
  template <class Screen>
  Screen& open(const char* class_name, T_Language language = LATIN) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form(class_name, nullptr, id_);
    auto* screen = dynamic_cast<Screen*>(made.get());
    EXPECT_NE(screen, nullptr) << class_name;
    made.release();
    forms_.emplace_back(screen);
    screen->set_full_permission();
    screen->Set_Lang(language);
    screen->Start_Form(screen);
    return *screen;
  }
  // The process button as the user clicks it.
  static void process(O_PForm& form) {
    T_Btn_Click_Event click = form.OnDoIt();
    ASSERT_TRUE(click);
    click(&form);
  }
  bool saved_shown() const {
    for (const Message_Recorder::Box& box : messages_.boxes)
      if (box.text.find("Data is saved .") != std::string::npos) return true;
    return false;
  }

  std::string dicts_;
  std::vector<std::pair<O_Table_Info*, std::string>> tables_;
  std::vector<std::unique_ptr<U_Abs_form>> forms_;
};

}  // namespace vdo
