// The shipment master screens on both engines, offscreen, over a company of
// the test's own, read back with plain SQL: every master as one table of
// codes with the level and detailed flag saved and names hostile to SQL
// kept byte for byte; one classification code in two lists; a supplement
// shipment type that refuses a shipping amount and saves 0; the zone
// shown and saved by the place or the company screen as DS_ZONE_FOR_COMP
// says; the zone process that writes a place's zone and clears itself; the
// shipping companies' search with its minimum weight and its charge columns
// hidden when the company key opens it; the receiver's analytical-number
// search and check. The place and shipment-type screens grabbed in English
// and Arabic.
#include "distribution/screens/shipments/ship_master_forms.h"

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

namespace vdo {
namespace {

const char* const kTables[] = {"DS_SHIPMENT_RECEIVER_TBL", "DS_SHIPMENT_PLACE_TBL", "DS_SHIPMENT_COMP_TBL",
                               "DS_STATE_TBL",             "DS_SM_TBL",             "DS_SHIPMENT_ZONE_TBL",
                               "DS_SHIPMENT_TYPE_TBL",     "DS_ITEM_CLASSIFY_TBL",  "DS_SHIPMENT_PRICES_TBL",
                               "ACC_TABLE",                "WHEEL_NO_TBL",          "ST_STORES_TBL"};

constexpr std::string_view kAmount_Dict = R"({"Module_Id": "00", "sub_Module_Id": "", "Components": [
  {"Class": "O_Dict", "Name": "S_CURR_AMOUNT", "Id": "S_CURR_AMOUNT", "Obj_Name": {"AText": "", "LText": "Amount"},
   "Status": "dtBasic", "Use_System_Prefix": "0"}]})";

using Binds = std::vector<std::pair<const char*, std::string>>;

class Ship_Screens_Test : public testing_session::Session_Db_Test {
 protected:
  void SetUp() override {
    Register_Distr_Schema();
    Register_Params_Schema();
    Register_Trans_Log_Schema();
    Session_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    testing_distr::Register_Ledger_Modules();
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
      O_Table_Info* info = Find_Table_Info_By_Name(name);
      const Table_Schema* schema = Find_Table_Schema(name);
      ASSERT_TRUE(info != nullptr && schema != nullptr) << name;
      const std::string physical = Build_Absolute_Table_Name(id_, info);
      setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + physical));
      ASSERT_EQ(Apply_Table_Schema(*setup_, physical, Table_Schema_Columns(*schema), schema->key, nullptr,
                                   schema->unique_key, schema->indexes),
                0)
          << physical;
      info->SetTable_Is_Exist(ltNon);
      tables_.push_back(physical);
      made_.push_back(name);
    }
    if (session_->sys_db_info()->Connected()) session_->sys_db_info()->force_Read_Db_Tables();
    testing_distr::Fill_GL_Chart([this](const std::string& sql, const Binds& texts) { run(sql, texts); },
                                 table("ACC_TABLE"), table("WHEEL_NO_TBL"));
    for (const auto& [zone, aname, lname] : {std::tuple{"00000001", "الشمال", "North"},
                                            std::tuple{"00000002", "الجنوب", "South"}})
      row("DS_SHIPMENT_ZONE_TBL", {{"DS_SHIPMENT_ZONE", zone}, {"ANAME", Utf8_To_Cp1256(aname)}, {"LNAME", lname},
                                   {"ID_LEVEL", "1"}, {"DETAILED", "1"}});
    row("ST_STORES_TBL", {{"STORE_ID", "0001"}, {"ANAME", Utf8_To_Cp1256("المخزن الرئيسي")}, {"LNAME", "Main Store"}});
    row("DS_STATE_TBL", {{"DS_STATE", "00000001"}, {"ANAME", Utf8_To_Cp1256("القاهرة")}, {"LNAME", "Cairo"},
                         {"ID_LEVEL", "1"}, {"DETAILED", "1"}});
    ready_ = true;
  }

  void TearDown() override {
    forms_.clear();
    if (ready_) testing_distr::Free_Pay_Params();
    if (setup_)
      for (const std::string& physical : tables_) setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + physical));
    Session_Db_Test::TearDown();
  }

  std::string table(const char* name) { return Build_Absolute_Table_Name(id_, Find_Table_Info_By_Name(name)); }
  void run(const std::string& sql, const Binds& texts) {
    Sql_Statement statement(sql);
    for (const auto& [name, value] : texts) statement.bind_text(name, value);
    ASSERT_TRUE(setup_->execute(statement)) << sql << ": " << setup_->last_error().message;
  }
  // A row of the table, every column a bound text.
  void row(const char* name, const Binds& values) {
    std::string columns = "S_SERIAL", params = ":S_SERIAL";
    Binds texts = {{"S_SERIAL", "F" + std::to_string(++serial_)}};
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
    EXPECT_TRUE(setup_->select(statement, result)) << sql << ": " << setup_->last_error().message;
    std::vector<std::string> found;
    for (result.first(); !result.eof(); result.next()) {
      std::string line;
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
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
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
  std::vector<std::unique_ptr<U_Abs_form>> forms_;
  Message_Recorder messages_;
  std::string log_;
  int serial_ = 0;
  bool ready_ = false;
};

INSTANTIATE_TEST_SUITE_P(Engines, Ship_Screens_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

// Each master saved as a user saves it: the code typed (empty: numbered),
// the names, F2's save; the row read back. Levelled codes keep their level
// and a deepest-level code is detailed; flat codes are level 1, detailed.
TEST_P(Ship_Screens_Test, EveryMasterSavesItsLevelDetailedFlagAndNamesAsTyped) {
  zone_for_company("0");
  struct Case {
    const char* cls;
    const char* table;
    const char* key;     // the key control, and the table's key column
    const char* typed;   // "" lets the dictionary number it
    const char* stored;  // the code read back
    const char* aname;   // UTF-8
    const char* lname;
    const char* level;
    const char* detailed;
  };
  const Case cases[] = {
      {"TB_DS_SHIPMENT_RECEIVER", "DS_SHIPMENT_RECEIVER_TBL", "RECEIVER", "01", "010000", "أونيل", "O'Neil", "1",
       "0"},
      {"TB_DS_SHIPMENT_RECEIVER", "DS_SHIPMENT_RECEIVER_TBL", "RECEIVER", "010001", "010001", "علامة", "a\"b", "2",
       "1"},
      {"TB_DS_SHIPMENT_PLACE", "DS_SHIPMENT_PLACE_TBL", "DS_SHIPMENT_PLACE", "01", "01000000", "خصم", "50%_off", "1",
       "0"},
      {"TB_DS_SHIPMENT_PLACE", "DS_SHIPMENT_PLACE_TBL", "DS_SHIPMENT_PLACE", "01000001", "01000001", "الإسكندرية",
       "Alex -- ; :x", "2", "1"},
      {"TB_DS_SHIPMENT_COMP", "DS_SHIPMENT_COMP_TBL", "DS_SHIPMENT_COMP", "01", "01000000", "الشحن السريع", "O'Neil",
       "1", "0"},
      {"TB_DS_SHIPMENT_COMP", "DS_SHIPMENT_COMP_TBL", "DS_SHIPMENT_COMP", "01000001", "01000001", "أونيل", "a\"b",
       "2", "1"},
      {"TB_DS_STATE", "DS_STATE_TBL", "DS_STATE", "", "00000002", "الجيزة", "50%_off", "1", "1"},
      {"TB_DS_SM", "DS_SM_TBL", "DS_SM", "", "00000001", "مندوب", "O'Neil", "1", "1"},
      {"TB_DS_SHIPMENT_ZONE", "DS_SHIPMENT_ZONE_TBL", "DS_SHIPMENT_ZONE", "", "00000003", "الوسط", "a\"b", "1", "1"},
      {"TB_DS_ITEM_CLASSIFY1", "DS_ITEM_CLASSIFY_TBL", "DS_ITEM_CLASSIFY", "01", "001", "منظفات", "50%_off", "1",
       "1"},
      {"TB_DS_ITEM_CLASSIFY3", "DS_ITEM_CLASSIFY_TBL", "DS_ITEM_CLASSIFY", "01", "001", "عطور", "O'Neil", "1", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cls) + " " + c.typed);
    messages_.clear();
    auto& form = open<O_Form>(c.cls, LATIN);
    if (c.typed[0] != '\0') {
      ASSERT_EQ(enter(form, c.key, c.typed), kLogicTrue) << last_box();
    }
    name(form, Utf8_To_Cp1256(c.aname), c.lname);
    ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
    const std::string where = std::string(" WHERE ") + c.key + " = :K";
    EXPECT_EQ(rows("SELECT ID_LEVEL, DETAILED, ANAME, LNAME FROM " + table(c.table) + where +
                       (std::string(c.table) == "DS_ITEM_CLASSIFY_TBL" ? " AND ANAME = :A" : ""),
                   {{"K", c.stored}, {"A", Utf8_To_Cp1256(c.aname)}}),
              (std::vector<std::string>{std::string(c.level) + "|" + c.detailed + "|" + Utf8_To_Cp1256(c.aname) + "|" +
                                        c.lname}));
  }
  // One code in two classification lists: two rows told apart by the type.
  EXPECT_EQ(rows("SELECT ITEM_CLASSIFY_TYPE, LNAME FROM " + table("DS_ITEM_CLASSIFY_TBL") +
                 " WHERE DS_ITEM_CLASSIFY = '001' ORDER BY ITEM_CLASSIFY_TYPE"),
            (std::vector<std::string>{"1|50%_off", "3|O'Neil"}));
  // The level-1 classification shows its own row when its code is typed.
  auto& level1 = open<O_Form>("TB_DS_ITEM_CLASSIFY3", LATIN);
  ASSERT_EQ(enter(level1, "DS_ITEM_CLASSIFY", "1"), kLogicTrue) << last_box();
  EXPECT_EQ(control(level1, "NAME")->GetAsText(), "O'Neil");
  // A second-level code under a parent that does not exist is refused.
  messages_.clear();
  auto& orphan = open<O_Form>("TB_DS_SHIPMENT_RECEIVER", LATIN);
  EXPECT_EQ(enter(orphan, "RECEIVER", "020001"), kLogicFalse) << "02 is not there";
  EXPECT_NE(last_box(), "<none>");
}

TEST_P(Ship_Screens_Test, ASupplementTypeTakesNoShippingAmountAndSavesZero) {
  // supplement ticked, amount typed, category -> amount and category stored
  const struct {
    bool supplement;
    const char* category;
    const char* stored_amount;
  } cases[] = {{false, "O", "30"}, {true, "E", "0"}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.supplement);
    auto& form = open<TB_DS_SHIPMENT_TYPE>("TB_DS_SHIPMENT_TYPE", LATIN);
    name(form, Utf8_To_Cp1256("نوع"), "Type " + std::to_string(++n));
    control(form, "SHIPPING_AMOUNT")->SetAsNum(30);
    control(form, "IS_SUPPLEMENT")->SetAsLogic(c.supplement ? kLogicTrue : kLogicFalse);
    control(form, "SHIPMENT_CATEGORY")->SetAsText(c.category);
    T_Logic enterable = kLogicFalse;
    form.SHIPPING_AMOUNTPreValidate(control(form, "SHIPPING_AMOUNT"), enterable);
    EXPECT_EQ(enterable, c.supplement ? kLogicFalse : kLogicTrue);
    EXPECT_EQ(control(form, "SHIPPING_AMOUNT")->DoPreValidate(), enterable) << "bound to the amount's entry";
    messages_.clear();
    ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
    const std::vector<std::string> stored =
        rows("SELECT SHIPPING_AMOUNT, ID_LEVEL, IS_SUPPLEMENT, DETAILED FROM " + table("DS_SHIPMENT_TYPE_TBL") +
                 " WHERE LNAME = :L",
             {{"L", "Type " + std::to_string(n)}});
    ASSERT_EQ(stored.size(), 1u);
    const TStringList cells = Split_Delimited(stored[0], '|');
    EXPECT_EQ(Num2Text(Text2Num(cells[0])), c.stored_amount);
    EXPECT_EQ(cells[1], c.category);
    EXPECT_EQ(cells[2], c.supplement ? "1" : "0");
    EXPECT_EQ(cells[3], "1");
  }

  // Right to left: the type screen in both languages, the key and its
  // caption on the right in Arabic, the save button mirrored.
  int key_x[2] = {0, 0}, save_x[2] = {0, 0};
  for (T_Language language : {LATIN, ARABIC}) {
    auto& form = open<TB_DS_SHIPMENT_TYPE>("TB_DS_SHIPMENT_TYPE", language);
    name(form, Utf8_To_Cp1256("تكملة الطلب"), "Order supplement");
    control(form, "IS_SUPPLEMENT")->SetAsLogic(kLogicTrue);
    control(form, "SHIPMENT_CATEGORY")->SetAsText("E");
    form.resize(600, 300);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    grab(form, language == LATIN ? "shipment_type_en" : "shipment_type_ar");
    key_x[language == ARABIC] = form.Get_Control("DS_SHIPMENT_TYPE")->geometry().center().x();
    QWidget* save = form.Panel()->Button("SYS_BTN_SAVE");
    save_x[language == ARABIC] = save->mapTo(&form, save->rect().center()).x();
  }
  EXPECT_LT(key_x[0], 300);
  EXPECT_GT(key_x[1], 300);
  EXPECT_LT(save_x[0], 300) << "the save button at the reading start";
  EXPECT_GT(save_x[1], 300);
}

// DS_ZONE_FOR_COMP "1": the company owns the zone; "0": the place does.
TEST_P(Ship_Screens_Test, TheZoneIsShownAndSavedOnTheOwnersScreenOnly) {
  const struct {
    const char* owner;
    const char* place_zone;  // stored
    const char* comp_zone;
  } cases[] = {{"1", "<null>", "00000002"}, {"0", "00000002", "<null>"}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.owner);
    zone_for_company(c.owner);
    const std::string code = "0" + std::to_string(++n);
    auto& place = open<TB_DS_SHIPMENT_PLACE>("TB_DS_SHIPMENT_PLACE", LATIN);
    auto* zone = dynamic_cast<O_DB_ComboBox*>(place.Get_Control("DS_SHIPMENT_ZONE"));
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->GetCtrl_Mode() == CONTROL_IS_HIDDEN, std::string(c.owner) == "1");
    ASSERT_EQ(enter(place, "DS_SHIPMENT_PLACE", code), kLogicTrue) << last_box();
    name(place, Utf8_To_Cp1256("مكان"), "Place " + code);
    ASSERT_EQ(enter(place, "DS_STATE", "1"), kLogicTrue) << last_box();
    auto* state = dynamic_cast<o_id_edit*>(place.Get_Control("DS_STATE"));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->name_ltext(), "Cairo") << "the state shown with its name";
    zone->SetAsText("00000002");
    messages_.clear();
    ASSERT_EQ(place.do_Save_Form_Data(), 0) << last_box();
    EXPECT_EQ(rows("SELECT DS_SHIPMENT_ZONE, DS_STATE FROM " + table("DS_SHIPMENT_PLACE_TBL") +
                   " WHERE DS_SHIPMENT_PLACE = :K",
                   {{"K", code + "000000"}}),
              (std::vector<std::string>{std::string(c.place_zone) + "|00000001"}));

    auto& comp = open<TB_DS_SHIPMENT_COMP>("TB_DS_SHIPMENT_COMP", LATIN);
    EXPECT_EQ(control(comp, "DS_SHIPMENT_ZONE")->GetCtrl_Mode() == CONTROL_IS_HIDDEN, std::string(c.owner) == "0");
    ASSERT_EQ(enter(comp, "DS_SHIPMENT_COMP", code), kLogicTrue) << last_box();
    name(comp, Utf8_To_Cp1256("شركة"), "Company " + code);
    control(comp, "DS_SHIPMENT_ZONE")->SetAsText("00000002");
    ASSERT_EQ(comp.do_Save_Form_Data(), 0) << last_box();
    EXPECT_EQ(rows("SELECT DS_SHIPMENT_ZONE FROM " + table("DS_SHIPMENT_COMP_TBL") + " WHERE DS_SHIPMENT_COMP = :K",
                   {{"K", code + "000000"}}),
              std::vector<std::string>{c.comp_zone});
  }

  // Right to left: the place screen with its zone, in both languages.
  int key_x[2] = {0, 0}, caption_x[2] = {0, 0};
  for (T_Language language : {LATIN, ARABIC}) {
    auto& place = open<TB_DS_SHIPMENT_PLACE>("TB_DS_SHIPMENT_PLACE", language);
    ASSERT_EQ(enter(place, "DS_SHIPMENT_PLACE", "02"), kLogicTrue) << last_box();
    auto* state = dynamic_cast<o_id_edit*>(place.Get_Control("DS_STATE"));
    EXPECT_EQ(state->name_astext(), language == LATIN ? "Cairo" : Utf8_To_Cp1256("القاهرة"))
        << "the state's name, not the place's";
    EXPECT_EQ(control(place, "DS_SHIPMENT_ZONE")->GetAsText(), "00000002");
    EXPECT_EQ(place.Get_Control("DS_SHIPMENT_ZONE")->findChild<QComboBox*>()->currentText(),
              language == LATIN ? QString("South") : QString::fromUtf8("الجنوب"))
        << "the zone's name in view, not the blanks that pad it";
    ASSERT_EQ(enter(place, "STORE_ID", "1"), kLogicTrue) << last_box();
    place.resize(600, 320);
    place.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&place));
    grab(place, language == LATIN ? "shipment_place_en" : "shipment_place_ar");
    QWidget* key = place.Get_Control("DS_SHIPMENT_PLACE");
    key_x[language == ARABIC] = key->geometry().center().x();
    O_Control* key_control = control(place, "DS_SHIPMENT_PLACE");
    auto* captioned = dynamic_cast<O_Basic_caption_Control*>(key_control);
    ASSERT_NE(captioned, nullptr);
    caption_x[language == ARABIC] = key->mapTo(&place, captioned->Label()->geometry().center()).x();
  }
  EXPECT_LT(key_x[0], 300);
  EXPECT_GT(key_x[1], 300);
  EXPECT_LT(caption_x[0], key_x[0]) << "the caption leads on the left";
  EXPECT_GT(caption_x[1], key_x[1]) << "the caption leads on the right";
}

TEST_P(Ship_Screens_Test, TheZoneProcessWritesThePlacesZoneAndClearsForTheNext) {
  row("DS_SHIPMENT_PLACE_TBL", {{"DS_SHIPMENT_PLACE", "02000000"}, {"ANAME", Utf8_To_Cp1256("أونيل")},
                                {"LNAME", "O'Neil"}, {"ID_LEVEL", "1"}, {"DETAILED", "1"},
                                {"DS_SHIPMENT_ZONE", "00000001"}, {"DS_STATE", "00000001"}});
  auto& form = open<TP_DS_SHIPMENT_PLACE_ZONE>("TP_DS_SHIPMENT_PLACE_ZONE", LATIN);
  messages_.clear();
  EXPECT_EQ(enter(form, "DS_SHIPMENT_PLACE", "09"), kLogicFalse) << "no such place";
  EXPECT_NE(last_box().find("1106"), std::string::npos) << last_box();

  ASSERT_EQ(enter(form, "DS_SHIPMENT_PLACE", "02"), kLogicTrue) << last_box();
  EXPECT_EQ(control(form, "NAME")->GetAsText(), "O'Neil");
  auto* zone = dynamic_cast<O_DB_ComboBox*>(form.Get_Control("DS_SHIPMENT_ZONE"));
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->GetAsText(), "00000001") << "the place's zone shown";
  zone->SetAsText("00000002");
  messages_.clear();
  form.Do_Process(&form);
  EXPECT_TRUE(messages_.boxes.empty()) << last_box();
  EXPECT_EQ(rows("SELECT DS_SHIPMENT_ZONE, ANAME, LNAME, DS_STATE FROM " + table("DS_SHIPMENT_PLACE_TBL")),
            (std::vector<std::string>{"00000002|" + Utf8_To_Cp1256("أونيل") + "|O'Neil|00000001"}));
  EXPECT_EQ(control(form, "DS_SHIPMENT_PLACE")->Empty_Data(), kLogicTrue) << "cleared for the next place";
  EXPECT_EQ(control(form, "NAME")->GetAsText(), "");
  EXPECT_EQ(rows("SELECT COUNT(*) FROM " + log_ + " WHERE USER_ID = :U AND OP_TYPE = '16'", {{"U", prefix_}}),
            std::vector<std::string>{"1"});
}

TEST_P(Ship_Screens_Test, TheCompanySearchShowsTheMinimumWeightAndTheKeyHidesTheCharges) {
  for (const auto& [code, lname] : {std::pair{"01", "Fast"}, std::pair{"02", "O'Neil"}, std::pair{"03", "None"}})
    row("DS_SHIPMENT_COMP_TBL", {{"DS_SHIPMENT_COMP", code}, {"ANAME", Utf8_To_Cp1256("شركة")}, {"LNAME", lname},
                                 {"ID_LEVEL", "1"}, {"DETAILED", "1"}});
  // company, counter, fixed charge, per kilogram: the largest of each
  // counts, row by row or not.
  const char* const prices[][4] = {{"01", "0000", "50", "1.5"}, {"01", "0001", "10", "2"}, {"02", "0000", "30", "0"}};
  for (const auto& p : prices)
    row("DS_SHIPMENT_PRICES_TBL", {{"DS_SHIPMENT_COMP", p[0]}, {"DS_SHIPMENT_PLACE", "01"}, {"COUNTER", p[1]},
                                   {"MIN_CHARGE", p[2]}, {"SHIPMENT_VALUE", p[3]}});
  EXPECT_EQ(Min_Weight_Display(50, 2), 25);
  EXPECT_EQ(Min_Weight_Display(30, 0), 0);

  for (T_Language language : {LATIN, ARABIC}) {
    std::unique_ptr<O_Query_Search_Form> form = Create_Query_Search_Form(id_, "S_DS_SHIPMENT_COMP");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    form->Set_Lang(language);
    form->Start_Form(form.get());
    O_Query_Search_Grid& grid = *form->Search_grid();
    std::vector<std::string> shown;
    for (int r = 1; r <= grid.Last_Visible_Record(); ++r) {
      O_Value weight(IS_NUMBER);
      grid.get_column_by_id("MIN_WEIGHT")->Do_Display_Data(r, weight);
      shown.push_back(Trim_Text(grid.Get_astext("DS_SHIPMENT_COMP", r)) + "|" +
                      Trim_Text(grid.Get_astext("COMP_NAME", r)) + "|" +
                      Num2Text(grid.Get_asnum("FIX_CHARGE_COL", r)) + "|" +
                      Num2Text(grid.Get_asnum("KG_CHARGE_COL", r)) + "|" + Num2Text(weight.AsNum()));
    }
    if (language == LATIN)
      EXPECT_EQ(shown, (std::vector<std::string>{"01|Fast|50|2|25", "02|O'Neil|30|0|0", "03|None|0|0|0"}));
    form->resize(620, 460);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    grab(*form, language == LATIN ? "shipment_comp_search_en" : "shipment_comp_search_ar");
  }

  // Opened from the company screen's key, the charges are not shown.
  zone_for_company("0");
  auto& comp = open<TB_DS_SHIPMENT_COMP>("TB_DS_SHIPMENT_COMP", LATIN);
  Modal_Driver modal;
  std::vector<std::string> hidden;
  modal.then([&](QDialog& dialog) {
    for (QWidget* widget : dialog.findChildren<QWidget*>())
      if (auto* search = dynamic_cast<O_Query_Search_Form*>(widget)) {
        O_Query_Search_Grid& grid = *search->Search_grid();
        for (int i = 0; i < grid.columncount(); ++i)
          if (grid.get_column(i)->Start_Mode() == CONTROL_IS_HIDDEN) hidden.push_back(grid.get_column(i)->ID());
        grid.Move_Down();
        search->Choose_Element();
      }
  });
  control(comp, "DS_SHIPMENT_COMP")->Fire_Search_Form(spControl);
  EXPECT_EQ(modal.runs, 1);
  EXPECT_EQ(hidden, (std::vector<std::string>{"FIX_CHARGE_COL", "KG_CHARGE_COL"}));
  EXPECT_EQ(control(comp, "DS_SHIPMENT_COMP")->GetAsText(), "02");
}

// The receiver's analytical number suits its account: the search offers
// the account's numbers only, the check refuses another account's.
TEST_P(Ship_Screens_Test, TheReceiversNumberFollowsItsAccount) {
  auto& form = open<TB_DS_SHIPMENT_RECEIVER>("TB_DS_SHIPMENT_RECEIVER", LATIN);
  ASSERT_EQ(enter(form, "RECEIVER", "03"), kLogicTrue) << last_box();
  messages_.clear();
  EXPECT_EQ(enter(form, "GL_AC_ID", "11"), kLogicFalse) << "a summary account";
  ASSERT_EQ(enter(form, "GL_AC_ID", "2101"), kLogicTrue) << last_box();

  Modal_Driver modal;
  std::vector<std::string> offered;
  modal.then([&](QDialog& dialog) {
    for (QWidget* widget : dialog.findChildren<QWidget*>())
      if (auto* search = dynamic_cast<O_Query_Search_Form*>(widget)) {
        O_Query_Search_Grid& grid = *search->Search_grid();
        for (int r = 1; r <= grid.Last_Visible_Record(); ++r) offered.push_back(Trim_Text(grid.Get_astext("ID_COL", r)));
      }
  });
  control(form, "GL_ID_ID")->Fire_Search_Form(spControl);
  EXPECT_EQ(offered, (std::vector<std::string>{"W1", "W2"}));

  // number -> accepted
  const std::pair<const char*, T_Logic> numbers[] = {{"W3", kLogicFalse}, {"W9", kLogicFalse}, {"W2", kLogicTrue}};
  for (const auto& [number, accepted] : numbers) {
    messages_.clear();
    EXPECT_EQ(enter(form, "GL_ID_ID", number), accepted) << number << " " << last_box();
  }
  name(form, Utf8_To_Cp1256("سائق"), "Driver");
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(rows("SELECT GL_AC_ID, GL_ID_ID FROM " + table("DS_SHIPMENT_RECEIVER_TBL") + " WHERE RECEIVER = '030000'"),
            std::vector<std::string>{"2101|W2"});
}

}  // namespace
}  // namespace vdo
