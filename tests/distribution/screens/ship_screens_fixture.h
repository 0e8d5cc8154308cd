// What the tests of the shipment screens share: a company of the test's
// own whose shipment tables (masters, prices, shipments and their
// transaction documents, distributors, sales locations, receivables
// documents, old items, items, the chart of accounts) are made
// afresh on both engines, with two zones, a store and a state; the
// distribution screens registered; screens opened by class in a language;
// values typed into controls and validated; rows written and read back with
// plain SQL (every value bound); the message recorder's boxes; grabs.
#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QTest>
#include <memory>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "controls/base/caption_control.h"
#include "controls/base/control.h"
#include "controls/edits/code_edit.h"
#include "controls/edits/db_combo.h"
#include "core/codec.h"
#include "core/lines.h"
#include "core/number.h"
#include "core/status.h"
#include "core/text.h"
#include "core/value.h"
#include "data/db/result.h"
#include "data/schema.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "distribution/core/ds_schema.h"
#include "distribution/core/ds_system.h"
#include "distribution/core/gl_chart.h"
#include "distribution/screens/distr_screens.h"
#include "distribution/screens/shipments/item_classify_forms.h"
#include "distribution/screens/shipments/ship_comp_search.h"
#include "forms/definitions/definition_check.h"
#include "forms/definitions/form_classes.h"
#include "forms/search/default_search.h"
#include "forms/toolbars/tool_bars.h"
#include "forms/search/search_form.h"
#include "grids/columns/column.h"
#include "grids/columns/combo_column.h"
#include "grids/columns/edit_columns.h"
#include "grids/columns/small_column_kinds.h"
#include "grids/search/search_grid.h"
#include "kit/message_recorder.h"
#include "kit/modal_driver.h"
#include "modules/dll_module.h"
#include "pay_params.h"
#include "session/basic_session.h"
#include "session/session_db_fixture.h"
#include "session/stored_params.h"
#include "session/trans_log.h"

namespace vdo::testing_ship_screens {

// Builds a private company for each test, opens screens in it and cleans up afterwards. SetUp
// registers schemas, modules, column kinds and screens, makes every table listed here through
// make_table, and stores the few master rows that the screens look up. Tests then use row and rows
// for the database side, and open, enter and control for the screen side, with messages_ recording
// the boxes. make_table notes each physical name in tables_, and TearDown drops exactly those. A
// derived SetUp must call this one first and stop if it failed or skipped.
inline const char* const kTables[] = {
    "DS_SHIPMENT_RECEIVER_TBL", "DS_SHIPMENT_PLACE_TBL", "DS_SHIPMENT_COMP_TBL",         "DS_STATE_TBL",
    "DS_SM_TBL",                "DS_SHIPMENT_ZONE_TBL",  "DS_SHIPMENT_TYPE_TBL",         "DS_ITEM_CLASSIFY_TBL",
    "DS_SHIPMENT_PRICES_TBL",   "ACC_TABLE",             "WHEEL_NO_TBL",                 "ST_STORES_TBL",
    "DS_SHIPMENT_TBL",          "DS_DISTR_TBL",          "DS_SHIPMENT_TRANS_DETAIL_TBL", "SA_SALES_LOCATIONS_TBL",
    "DS_SHIPMENT_TRANS_TBL",    "AR_INV_TBL",            "DS_PREV_DISTR_ITEM_TBL",       "ST_ITEM_TBL"};

// One dictionary entry, registered by SetUp under the same module id, 00, that the text names.
inline constexpr std::string_view kAmount_Dict = R"({"Module_Id": "00", "sub_Module_Id": "", "Components": [
  {"Class": "O_Dict", "Name": "S_CURR_AMOUNT", "Id": "S_CURR_AMOUNT", "Obj_Name": {"AText": "", "LText": "Amount"},
   "Status": "dtBasic", "Use_System_Prefix": "0"}]})";

using Binds = std::vector<std::pair<const char*, std::string>>;

class Ship_Screens_Fixture : public testing_session::Session_Db_Test {
 protected:
  void SetUp() override {
    // The schemas have to be registered before any table is made, because make_table finds the
    // columns and keys of a table by its name.
    Register_Distr_Schema();
    Register_Params_Schema();
    Register_Trans_Log_Schema();
    Session_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    testing_distr::Register_Ledger_Modules();
    // The static runs its initialiser once per process, while SetUp runs for every test, so the
    // module is not created again. EXPECT is used inside because a fatal assertion returns without
    // a value, which a lambda returning bool does not allow.
    static const bool stock = [] {
      std::string error;
      EXPECT_NE(Create_Suite_Module("TST_System", "ST", "St_Message", 1000, error), nullptr) << error;
      EXPECT_EQ(Register_Module_By_Id("ST", false), 0);
      return true;
    }();
    (void)stock;
    std::string error;
    ASSERT_EQ(Register_DS_SYSTEM(false, error), 0) << error;
    // The system module's amount entry, which the program's shell gives.
    static TDLLModule* amounts = Create_DLL_Module("amounts.json", kAmount_Dict, error);
    // The module is also created once and its pointer kept, so on later tests this check looks at
    // the same object.
    ASSERT_NE(amounts, nullptr) << error;
    ASSERT_EQ(Register_DLL_Module_Once("00", "", *amounts, false), 0);
    Register_Edit_Columns();
    Register_Combo_Column_Kind();
    Register_Small_Column_Kinds();
    Register_Search_Forms();
    Register_Default_Search_Form();
    Register_Distr_Screens();
    sys_table("S_PARAM_TBL", "COMP_NO");
    sys_table("S_CONCURENCY_TBL", "COMP_ID");
    log_ = sys_table("S_TRANS_LOG_TBL", "USER_ID");
    Set_Session_User_Id(id_, prefix_);
    // A company of the test's own: its tables are the test's alone.
    session_->Setcomp_id(prefix_);
    for (const char* name : kTables) {
      make_table(name);
      // The assertions in make_table return only from make_table, so the loop has to stop itself
      // after a failure.
      if (HasFatalFailure()) return;
    }
    // The tables were made through setup_, so an open system connection is told to read its list
    // of tables again.
    if (session_->sys_db_info()->Connected()) session_->sys_db_info()->force_Read_Db_Tables();
    // The chart is filled through run, so its rows use the same connection and the same bound
    // texts as the rest.
    testing_distr::Fill_GL_Chart([this](const std::string& sql, const Binds& texts) { run(sql, texts); },
                                 table("ACC_TABLE"), table("WHEEL_NO_TBL"));
    for (const auto& [zone, aname, lname] : {std::tuple{"00000001", "الشمال", "North"},
                                            std::tuple{"00000002", "الجنوب", "South"}})
      row("DS_SHIPMENT_ZONE_TBL", {{"DS_SHIPMENT_ZONE", zone}, {"ANAME", Utf8_To_Cp1256(aname)}, {"LNAME", lname},
                                   {"ID_LEVEL", "1"}, {"DETAILED", "1"}});
    row("ST_STORES_TBL", {{"STORE_ID", "0001"}, {"ANAME", Utf8_To_Cp1256("المخزن الرئيسي")}, {"LNAME", "Main Store"}});
    row("DS_STATE_TBL", {{"DS_STATE", "00000001"}, {"ANAME", Utf8_To_Cp1256("القاهرة")}, {"LNAME", "Cairo"},
                         {"ID_LEVEL", "1"}, {"DETAILED", "1"}});
    // Set only when everything above has succeeded. TearDown frees the pay parameters only in that
    // case.
    ready_ = true;
  }

  void TearDown() override {
    // Screens go first, while the tables and the session they were opened on still exist.
    forms_.clear();
    if (ready_) testing_distr::Free_Pay_Params();
    // The connection may be missing when the base SetUp failed or skipped. The drops come before
    // the base TearDown because setup_ belongs to the base class.
    if (setup_)
      for (const std::string& physical : tables_) setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + physical));
    Session_Db_Test::TearDown();
  }

  // The physical name is worked out from the session on each call, so it is right only after SetUp
  // has set the company.
  std::string table(const char* name) { return Build_Absolute_Table_Name(id_, Find_Table_Info_By_Name(name)); }
  // The company's table of that name made afresh (dropped when the test ends).
  void make_table(const char* name) {
    O_Table_Info* info = Find_Table_Info_By_Name(name);
    const Table_Schema* schema = Find_Table_Schema(name);
    ASSERT_TRUE(info != nullptr && schema != nullptr) << name;
    const std::string physical = Build_Absolute_Table_Name(id_, info);
    // Removes a table left by a run that ended early, so each test starts with an empty one.
    setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + physical));
    // The keys and indexes are applied as well as the columns, so duplicates are refused as the
    // schema defines.
    ASSERT_EQ(Apply_Table_Schema(*setup_, physical, Table_Schema_Columns(*schema), schema->key, nullptr,
                                 schema->unique_key, schema->indexes),
              0)
        << physical;
    // The table info is looked up by name and may still remember whether the table existed before,
    // so that knowledge is reset after the table is made anew.
    info->SetTable_Is_Exist(ltNon);
    tables_.push_back(physical);
    made_.push_back(name);
  }
  void run(const std::string& sql, const Binds& texts) {
    Sql_Statement statement(sql);
    // Values are bound and not pasted into the statement, so a name such as O'Neil Express needs
    // no escaping.
    for (const auto& [name, value] : texts) statement.bind_text(name, value);
    ASSERT_TRUE(setup_->execute(statement)) << sql << ": " << setup_->last_error().message;
  }
  // A row of the table, every column a bound text.
  void row(const char* name, const Binds& values) {
    std::string columns = "S_SERIAL", params = ":S_SERIAL";
    // The counter gives each row of a test its own serial: F1, F2 and so on. Callers must not pass
    // S_SERIAL themselves, or the column would be named twice.
    Binds texts = {{"S_SERIAL", "F" + std::to_string(++serial_)}};
    // The column name also serves as the parameter name: a value for LNAME gives the columns
    // S_SERIAL, LNAME and the parameters :S_SERIAL, :LNAME.
    for (const auto& [column, value] : values) {
      columns += std::string(", ") + column;
      params += std::string(", :") + column;
      texts.emplace_back(column, value);
    }
    run("INSERT INTO " + table(name) + " (" + columns + ") VALUES (" + params + ")", texts);
  }
  // The statement's rows, each its columns' texts joined by "|".
  std::vector<std::string> rows(const std::string& sql, const Binds& texts = {}) {
    Sql_Statement statement(sql);
    for (const auto& [name, value] : texts) statement.bind_text(name, value);
    Db_Result result;
    // A function that returns a value cannot use a fatal assertion, so a failed query is recorded
    // here and the function carries on to its return.
    EXPECT_TRUE(setup_->select(statement, result)) << sql << ": " << setup_->last_error().message;
    std::vector<std::string> found;
    for (result.first(); !result.eof(); result.next()) {
      std::string line;
      // NULL becomes <null>, so it can be told from an empty text. Values are not escaped, so one
      // containing a bar would look like two columns.
      for (std::size_t i = 0; i < result.columns().size(); ++i)
        line += (i > 0 ? "|" : "") + (result.value(static_cast<int>(i)).is_null ? std::string("<null>") : result.value(static_cast<int>(i)).text);
      found.push_back(line);
    }
    return found;
  }

  template <class Form>
  Form& open(const char* cls, T_Language language) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form(cls, nullptr, id_);
    auto* form = dynamic_cast<Form*>(made.get());
    EXPECT_NE(form, nullptr) << cls;
    // forms_ takes over the object through the cast pointer. The returned reference is good until
    // TearDown clears the list, even when more screens are opened.
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    // An empty list means that the check of the screen's names found nothing to report. Otherwise
    // the failure output lists what it found.
    EXPECT_EQ(Check_Screen_Names(*form), std::vector<std::string>{}) << cls;
    form->SetOwner_Module_Id("SA");
    form->Start_Form(form);
    form->Set_Lang(language);
    return *form;
  }
  static O_Control* control(U_Abs_form& form, const char* name) {
    auto* found = dynamic_cast<O_Control*>(form.Get_Control(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // The text typed into the control, which is then validated; the answer.
  static T_Logic enter(U_Abs_form& form, const char* name, const std::string& text) {
    O_Control* c = control(form, name);
    c->SetAsText(text);
    return c->DoValidate();
  }
  static void name(U_Abs_form& form, const std::string& aname, const std::string& lname) {
    O_Control* c = control(form, "NAME");
    // Both language values are written straight into the control's buffers, so the screen has to
    // be refreshed from them for the current language.
    c->GetAValue()->SetAsText(aname);
    c->GetLValue()->SetAsText(lname);
    c->Buffer2Screen(c->GetLanguage());
  }
  std::string last_box() const { return messages_.boxes.empty() ? "<none>" : messages_.boxes.back().text; }
  static void grab(QWidget& form, const std::string& file) {
    QDir().mkpath(VDO_DISTR_SCREENS_GRAB_DIR);
    form.grab().toImage().save(QString::fromStdString(std::string(VDO_DISTR_SCREENS_GRAB_DIR) + "/" + file + ".png"));
  }
  // The zone owner for the screens opened next.
  void zone_for_company(const char* value) {
    testing_distr::Set_Pay_Param("DS_ZONE_FOR_COMP", value);
    // The parameter object's first load may find no parameter rows: not
    // this test's failure.
    Set_Session_Error_No(id_, 0);
  }

  std::vector<std::string> tables_;
  // Holds every screen opened by the test, so several can be open together, such as one that saved
  // a record and another that reads it back.
  std::vector<std::unique_ptr<U_Abs_form>> forms_;
  Message_Recorder messages_;
  std::string log_;
  // Starts at 0 for every test, since the framework builds a new fixture object each time and the
  // tables are new as well.
  int serial_ = 0;
  bool ready_ = false;
};

}  // namespace vdo::testing_ship_screens
