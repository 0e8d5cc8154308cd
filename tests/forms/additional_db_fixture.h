// What the tests of the additional data and the templates share on each
// engine: a started session with the extra-data, saved-values, field
// catalogue, record-in-use and log tables; an entity dictionary (its id
// carries the test's prefix) over a master table of the test's own that
// declares IS_TEMPLATE, POSTED, HELD and VOID; coded dictionaries over
// tables of their own; and a data-entry screen of the entity made from a
// definition written for the test (key CODE, two names, a second control
// CODE2 and the three record flags).
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/codec.h"
#include "data/db/result.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/field_map.h"
#include "data/schema.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/de_form.h"
#include "kit/message_recorder.h"
#include "session/session_db_fixture.h"
#include "session/trans_log.h"

namespace vdo {

using Row = std::map<std::string, std::string>;

class Additional_Db_Test : public testing_session::Session_Db_Test {
 protected:
  void SetUp() override {
    Register_Trans_Log_Schema();
    Session_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    comp_ = Get_Session_Comp_Id(id_);
    config_ = sys_table("S_EXTRA_DATA_CONFIG_TBL", "DICT_ID");
    values_ = sys_table("S_FORM_VALUES_TBL", "FORM_NAME");
    fields_ = sys_table("S_DICT_TABLE_FIELDS_TBL", "DICT_ID");
    sys_table("S_CONCURENCY_TBL", "DICT_ID");
    sys_table("S_TRANS_LOG_TBL", "FORM_ANAME");
    entity_ = prefix_ + "E";
    class_ = "TADD" + prefix_;
  }

  void TearDown() override {
    if (!class_.empty()) Unregister_Form_Class(class_);
    for (const std::string& table : tables_)
      if (setup_) setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + table));
    for (O_Table_Info* info : infos_) Free_Table_Info(info);
    Session_Db_Test::TearDown();
  }

  // A table of the test's own (standard columns added) declared in the
  // schema, so the engine knows its columns.
  O_Table_Info* make_table(const std::string& stem, const std::vector<Schema_Column>& columns,
                           const std::vector<std::string>& key) {
    const std::string name = stem + prefix_;
    O_Table_Info* info = Create_Table_Info(name);
    info->SetModule_Id("DS");
    info->SetTable_Id(name);
    info->SetDB_Type(DATA_DB_TYPE);
    infos_.push_back(info);
    const std::string physical = Build_Absolute_Table_Name(id_, info);
    setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + physical));
    Table_Schema schema{name, columns, key};
    EXPECT_EQ(Apply_Table_Schema(*setup_, physical, Table_Schema_Columns(schema), key, nullptr, true), 0);
    Register_Table_Schema(schema);
    tables_.push_back(physical);
    return info;
  }
  std::string physical(const O_Table_Info* info) { return Build_Absolute_Table_Name(id_, info); }

  // A dictionary of the session's company; a master table and name fields
  // when given.
  O_Dict* add_dict(const std::string& id, O_Table_Info* table, const std::string& code_field,
                   T_Data_Type type = IS_TEXT, const std::string& aname = "", const std::string& lname = "") {
    auto dict = std::make_shared<O_Dict>();
    dict->SetId(id);
    dict->session_id = id_;
    dict->Comp_Id = comp_;
    dict->SetData_Type(type);
    dict->Caption().Assign(Utf8_To_Cp1256("رمز ") + id, "Code " + id);
    if (!code_field.empty()) dict->SetFld_Names_Arab(code_field);
    if (table != nullptr) dict->SetMaster_Table_Info(table);
    dict->Name_AFld_Name = aname;
    dict->Name_LFld_Name = lname;
    dict->Format().Levels().SetCount(1);
    dict->Format().Levels().Put(1, 10);
    dict->loaded = kLogicTrue;
    return Add_Comp_Dict(id_, comp_, dict);
  }

  void insert(const std::string& table, const Row& row) {
    std::string names, params;
    for (const auto& [name, value] : row) {
      names += (names.empty() ? "" : ", ") + name;
      params += (params.empty() ? ":" : ", :") + name;
    }
    Sql_Statement statement("INSERT INTO " + table + " (" + names + ") VALUES (" + params + ")");
    for (const auto& [name, value] : row) statement.bind_text(name, value);
    ASSERT_TRUE(setup_->execute(statement)) << setup_->last_error().message;
  }

  // One extra field of the entity: the configuration row, and the entity
  // listed as having extra data.
  void configure(const std::string& related, const std::string& show_type, int counter,
                 const std::string& segment = "0") {
    insert(config_, {{"MODULE_ID", "DS"}, {"COMP_ID", comp_}, {"DICT_ID", entity_}, {"RELATED_DICT", related},
                     {"SHOW_TYPE", show_type}, {"OBJ_ADD", "1"}, {"OBJ_SEGMENT", segment},
                     {"COUNTER", std::to_string(counter)}});
    Add_Extra_Data_Obj(entity_);
  }

  // The first column of the first row with one bound value; "<none>".
  std::string value_of(const std::string& sql, const std::string& value) {
    Sql_Statement statement(sql);
    statement.bind_text("P", value);
    Db_Result result;
    EXPECT_TRUE(setup_->select(statement, result)) << sql << ": " << setup_->last_error().message;
    return result.is_empty() ? "<none>" : result.value(0).text;
  }

  // The entity's screen, made and started on the session.
  std::unique_ptr<O_DEForm> screen() {
    static std::map<std::string, std::string> texts;  // kept while registered
    std::string& json = texts[class_];
    json = R"({"Class": ")" + class_ + R"(", "Width": 520, "Height": 300,
      "Form_Prop": {"Class": "O_DEFrmProp", "Name": "O_DEFrmProp1", "Id": ")" + class_ + R"(",
        "Dict_ID": ")" + entity_ + R"(", "Caption": {"AText": "العناصر", "LText": "Entities"},
        "Default_Events": true},
      "Components": [
        {"Class": "O_EDIT", "Name": "CODE", "Left": 16, "Top": 48, "Width": 260, "Height": 24,
         "Caption": {"AText": "الرمز", "LText": "Code"}, "Caption_Width": 110, "Fld_Name": "CODE",
         "Dict_ID": ")" + entity_ + R"(", "Tbl_Key_Order": 1, "Validate_key": "1", "Saved2Disk": true},
        {"Class": "O_EDIT", "Name": "ANAME", "Left": 16, "Top": 80, "Width": 420, "Height": 24,
         "Caption": {"AText": "الاسم العربي", "LText": "Arabic name"}, "Caption_Width": 110, "Fld_Name": "ANAME",
         "Saved2Disk": true},
        {"Class": "O_EDIT", "Name": "LNAME", "Left": 16, "Top": 112, "Width": 420, "Height": 24,
         "Caption": {"AText": "الاسم اللاتيني", "LText": "Latin name"}, "Caption_Width": 110,
         "Fld_Name": "LNAME", "Saved2Disk": true},
        {"Class": "O_EDIT", "Name": "CODE2", "Left": 16, "Top": 144, "Width": 260, "Height": 24,
         "Caption": {"AText": "رمز آخر", "LText": "Other code"}, "Caption_Width": 110},
        {"Class": "O_CHECKBOX", "Name": "POSTED", "Left": 16, "Top": 176, "Width": 120, "Height": 24,
         "Caption": {"AText": "مرحل", "LText": "Posted"}, "Fld_Name": "POSTED", "Saved2Disk": true},
        {"Class": "O_CHECKBOX", "Name": "HELD", "Left": 150, "Top": 176, "Width": 120, "Height": 24,
         "Caption": {"AText": "موقوف", "LText": "Held"}, "Fld_Name": "HELD", "Saved2Disk": true},
        {"Class": "O_CHECKBOX", "Name": "VOID", "Left": 284, "Top": 176, "Width": 120, "Height": 24,
         "Caption": {"AText": "ملغى", "LText": "Void"}, "Fld_Name": "VOID", "Saved2Disk": true}
      ]})";
    Register_Forms_Control_Classes();
    Register_Screen_Definition(class_, class_ + ".json", json);
    Register_Form_Class(class_, fkData_Entry, [] { return std::make_unique<O_DEForm>(); });
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form(class_, nullptr, id_);
    std::unique_ptr<O_DEForm> form(dynamic_cast<O_DEForm*>(made.release()));
    if (!form) return form;
    form->SetName(class_);  // as the menu names the screens it opens
    form->SetOwner_Module_Id("DS");
    form->set_full_permission();
    form->form_data().Setlanguage(LATIN);
    form->Title().Assign(prefix_, prefix_);
    return form;
  }

  // The entity's master table: the screen's fields, the record flags and
  // the extra fields named.
  O_Table_Info* entity_table(const std::vector<std::string>& extra_fields) {
    std::vector<Schema_Column> columns = {Text_Col("CODE", 20),   Text_Col("ANAME", 40), Text_Col("LNAME", 40),
                                          Logic_Col("POSTED"),    Logic_Col("HELD"),     Logic_Col("VOID"),
                                          Logic_Col("IS_TEMPLATE")};
    for (const std::string& field : extra_fields) columns.push_back(Text_Col(field, 40));
    O_Table_Info* table = make_table("AE", columns, {"CODE"});
    add_dict(entity_, table, "CODE");
    return table;
  }

  Message_Recorder messages_;
  std::string comp_;
  std::string config_;
  std::string values_;
  std::string fields_;
  std::string entity_;
  std::string class_;
  std::vector<std::string> tables_;
  std::vector<O_Table_Info*> infos_;
};

}  // namespace vdo
