// The distribution search screens on both engines, offscreen, over a small
// company of the test's own: every screen opens from a control (its
// dictionary's search id, or the screen's id) with its columns, rows and
// search boxes, and puts the chosen row's key into the control; the
// invoices still to issue are one row per invoice type and number; an
// invoice whose distributor is gone is not listed; filters on the invoice
// number and distributor, and hostile texts in the item and invoice
// searches, find exactly their rows; the account search hides its reference
// column unless GL_USE_AC_REF_NO is set; the gift-item search lists items
// with alternatives once each and names the item type in both languages.
// Every screen grabbed in English and Arabic.
#include "distribution/screens/search/search_screens.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/edits/code_edit.h"
#include "core/codec.h"
#include "core/number.h"
#include "core/status.h"
#include "core/text.h"
#include "data/db/result.h"
#include "data/schema.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "distribution/core/ds_schema.h"
#include "distribution/core/suite_module_defs.h"
#include "distribution/screens/distr_screens.h"
#include "distribution/screens/search/item_type_text.h"
#include "forms/definitions/definition_check.h"
#include "forms/engine/data_form.h"
#include "forms/search/default_search.h"
#include "grids/columns/column.h"
#include "grids/columns/combo_column.h"
#include "grids/columns/edit_columns.h"
#include "grids/columns/small_column_kinds.h"
#include "kit/message_recorder.h"
#include "kit/modal_driver.h"
#include "modules/dll_module.h"
#include "session/session_db_fixture.h"
#include "session/stored_params.h"

namespace vdo {
namespace {

// SetUp drops and builds each of these tables for every test, and fill() inserts into no others. A
// name added here must be known to both Find_Table_Info_By_Name and Find_Table_Schema, or SetUp
// stops at its ASSERT before any data is written.
const char* const kTables[] = {"ST_ITEM_TBL",    "ST_ALT_ITEM_TBL",      "ST_GROUP_TBL",         "ST_STORES_TBL",
                               "ST_TRANS_HEADERS_TBL", "ACC_TABLE",      "WHEEL_NO_TBL",         "DS_DISTR_TBL",
                               "AR_INV_TBL",     "SA_INVOICES_ITEMS_TBL", "DS_SHIPMENT_TBL"};

using Rows = std::vector<std::vector<std::string>>;

// Runs once per engine through GetParam(). Each test gets a new fixture, so tables, rows, forms
// and recorded messages start afresh: SetUp builds the company, open() starts screens on it, and
// TearDown removes both.
class Search_Screens_Test : public testing_session::Session_Db_Test {
 protected:
  void SetUp() override {
    Register_Distr_Schema();
    Register_Params_Schema();
    Session_Db_Test::SetUp();
    // A fatal failure or a skip in the base SetUp returns only from that function. Without this
    // check the code below would go on with no usable session.
    if (HasFatalFailure() || IsSkipped()) return;
    // The stock and general-ledger definitions (their dictionaries), as
    // the program makes them, once per test program.
    static const bool modules = [] {
      struct Module {
        const char* class_name;
        const char* id;
        const char* messages;
        int offset;
      };
      for (const Module& m : {Module{"TST_System", "ST", "St_Message", 1000}, Module{"TGL_System", "GL", "GL_Messages", 0},
                              Module{"TAR_SYSTEM", "AR", "AR_Messages", 300}}) {
        std::string error;
        // EXPECT is needed here, because an ASSERT returns without a value and this lambda returns
        // a bool. The lambda is the initializer of a static, so it runs once and a failure is
        // reported only in the first test that gets here.
        EXPECT_NE(Create_Suite_Module(m.class_name, m.id, m.messages, m.offset, error), nullptr) << error;
        EXPECT_EQ(Register_Module_By_Id(m.id, false), 0) << m.id;
      }
      return true;
    }();
    (void)modules;
    Register_Edit_Columns();
    Register_Combo_Column_Kind();
    Register_Small_Column_Kinds();
    Register_Search_Forms();
    Register_Default_Search_Form();
    Register_Distr_Screens();
    sys_table("S_PARAM_TBL", "COMP_NO");
    // A company of the test's own: its tables are the test's alone.
    session_->Setcomp_id(prefix_);
    for (const char* name : kTables) {
      O_Table_Info* info = Find_Table_Info_By_Name(name);
      const Table_Schema* schema = Find_Table_Schema(name);
      ASSERT_TRUE(info != nullptr && schema != nullptr) << name;
      const std::string physical = Build_Absolute_Table_Name(id_, info);
      // Clears a table left by a run that ended before its TearDown. IF EXISTS keeps the usual
      // case, where there is nothing to drop, from being an error.
      setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + physical));
      ASSERT_EQ(Apply_Table_Schema(*setup_, physical, Table_Schema_Columns(*schema), schema->key, nullptr,
                                   schema->unique_key, schema->indexes),
                0)
          << physical;
      info->SetTable_Is_Exist(ltNon);
      // Recorded only once the table is made. If a later table fails, the ASSERT leaves SetUp, but
      // GoogleTest still calls TearDown, which then drops the ones made so far.
      tables_.push_back(physical);
      made_.push_back(name);
    }
    if (session_->sys_db_info()->Connected()) session_->sys_db_info()->force_Read_Db_Tables();
    // Comes last because its inserts need every table of kTables in place. The ASSERT inside run()
    // leaves only run(), so after a failed insert fill() goes on with the next row and the test is
    // marked as failed.
    fill();
  }

  void TearDown() override {
    // The forms go before their tables are dropped and before the base class ends the session they
    // were opened with.
    forms_.clear();
    // setup_ is null when the base SetUp did not get as far as making the connection. TearDown
    // runs in that case too, so the pointer is tested before use.
    if (setup_)
      for (const std::string& table : tables_) setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + table));
    Session_Db_Test::TearDown();
  }

  std::string table(const char* name) { return Build_Absolute_Table_Name(id_, Find_Table_Info_By_Name(name)); }
  // Values are bound and never written into the SQL text, so names such as O'Neil and a"b reach
  // the table unchanged and need no quoting. A failure prints the statement together with the
  // engine's own message.
  void run(const std::string& sql, const std::vector<std::pair<const char*, std::string>>& texts) {
    Sql_Statement statement(sql);
    for (const auto& [name, value] : texts) statement.bind_text(name, value);
    ASSERT_TRUE(setup_->execute(statement)) << sql << ": " << setup_->last_error().message;
  }
  // A row of the table: every column a bound text (Arabic in UTF-8 where
  // marked by a leading "ar:").
  void row(const char* name, const std::vector<std::pair<const char*, std::string>>& values) {
    // The column list and the parameter list grow side by side, and each parameter carries its
    // column's name. For {"ITEM_ID", "I1"} as the first row of a test they become "S_SERIAL,
    // ITEM_ID" and ":S_SERIAL, :ITEM_ID", with S_SERIAL bound to "1". A column may therefore
    // appear only once in values, and S_SERIAL must not be among them.
    std::string columns = "S_SERIAL", params = ":S_SERIAL";
    std::vector<std::pair<const char*, std::string>> texts = {{"S_SERIAL", std::to_string(++serial_)}};
    for (const auto& [column, value] : values) {
      columns += std::string(", ") + column;
      params += std::string(", :") + column;
      // rfind with position 0 matches only at the start of the text, so "ar:" further in is left
      // alone. The three marker bytes are cut off and the rest goes to code page 1256; unmarked
      // values are bound as they stand.
      texts.emplace_back(column, value.rfind("ar:", 0) == 0 ? Utf8_To_Cp1256(value.substr(3)) : value);
    }
    run("INSERT INTO " + table(name) + " (" + columns + ") VALUES (" + params + ")", texts);
  }

  // The company's data: items (hostile names among them) with their
  // alternatives, groups, stores, a stock voucher, the chart of accounts,
  // distributors and invoices with their lines.
  void fill() {
    struct Item {
      const char* id;
      const char* aname;
      const char* lname;
      const char* type;
      const char* costing;
    };
    // I4 and I5 are a pair: read as a LIKE pattern, 50%_off also matches 500Xoff, with % taking
    // the second 0 and _ taking the X. A search that fails to escape its text would find both. The
    // empty type of I4 and the 7 of I5 are stored values with no name of their own, and the tests
    // expect them to read as Stock.
    for (const Item& i : {Item{"I1", "ar:صابون", "Soap", "0", "0"}, Item{"I2", "ar:أونيل", "O'Neil", "1", "1"},
                          Item{"I3", "ar:علامة", "a\"b", "2", "2"}, Item{"I4", "ar:خصم", "50%_off", "", "0"},
                          Item{"I5", "ar:خصم آخر", "500Xoff", "7", "0"},
                          Item{"I6", "ar:شامبو الأعشاب", "Herbal Shampoo", "0", "0"}})
      row("ST_ITEM_TBL", {{"ITEM_ID", i.id}, {"ANAME", i.aname}, {"LNAME", i.lname}, {"ITEM_TYPE", i.type},
                          {"COSTING", i.costing}, {"P_P_NO", std::string("PP-") + i.id}, {"IT_GRP_ID", "G1"}});
    // I1 has two alternatives, I5 one: the gift search lists I1 and I5 once.
    for (const auto& [item, alt] : {std::pair{"I1", "I2"}, std::pair{"I1", "I3"}, std::pair{"I5", "I1"}})
      row("ST_ALT_ITEM_TBL", {{"ITEM_ID", item}, {"ALT_ID", alt}});
    row("ST_GROUP_TBL", {{"IT_GRP_ID", "G1"}, {"ANAME", "ar:منظفات"}, {"LNAME", "Detergents"}});
    row("ST_GROUP_TBL", {{"IT_GRP_ID", "G2"}, {"ANAME", "ar:عطور"}, {"LNAME", "Perfumes"}});
    row("ST_STORES_TBL", {{"STORE_ID", "S1"}, {"ANAME", "ar:المخزن الرئيسي"}, {"LNAME", "Main Store"}});
    row("ST_STORES_TBL", {{"STORE_ID", "S2"}, {"ANAME", "ar:مخزن الفرع"}, {"LNAME", "Branch Store"}});
    row("DS_SHIPMENT_TBL", {{"DS_SHIPMENT", "SH1"}, {"DISTR_ID", "D1"}, {"DOC_DATE", "2024-03-01"}});
    // The only voucher. In the first test Move_Down therefore finds no second row, and V1 is still
    // the key expected in the control.
    row("ST_TRANS_HEADERS_TBL", {{"TRANS_TYPE", "SL_IS"}, {"VOU_ID", "V1"}, {"VOU_DATE", "2024-03-02"},
                                 {"ADESCR", "ar:صرف مبيعات"}, {"LDESCR", "Sales issue"}, {"STORE_ID", "S1"},
                                 {"ORG_VOU", "1"}, {"REFERENCE_NO", "R-1"}, {"POSTED", "1"}, {"DS_SHIPMENT", "SH1"}});
    // Accounts: code, names, group, detailed, linked to numbers.
    struct Account {
      const char* code;
      const char* aname;
      const char* lname;
      const char* group;
      const char* detailed;
      const char* linked;
    };
    // Accounts 1 and 11 are not detailed and 1101 is, which is why the account search test expects
    // Summary on row 1 and Detailed on row 3. The changing lengths of the codes also fix the order
    // as text: 1, 11, 1101, 1102, 2101.
    for (const Account& a : {Account{"1", "ar:الأصول", "Assets", "0", "0", "0"},
                             Account{"11", "ar:الأصول المتداولة", "Current Assets", "0", "0", "0"},
                             Account{"1101", "ar:الصندوق", "Cash", "0", "1", "0"},
                             Account{"1102", "ar:البنوك", "Banks", "", "1", "0"},
                             Account{"2101", "ar:العملاء", "Customers", "1", "1", "1"}})
      row("ACC_TABLE", {{"GL_AC_ID", a.code}, {"ANAME", a.aname}, {"LNAME", a.lname}, {"AC_GRP", a.group},
                        {"DETAILED", a.detailed}, {"LNK2WHL_NO", a.linked}, {"CURR_ID", "EGP"},
                        {"GL_AC_REF_NO", std::string("R") + a.code}, {"HELD", "0"}});
    // W9 has an empty account while the others point to 2101. The number search must still list
    // it, so the account may not be a condition for a row to appear.
    for (const char* number : {"W1", "W2", "W3", "W9"})
      row("WHEEL_NO_TBL", {{"ID_ID", number}, {"ASHORT", "ar:رقم"}, {"LSHORT", std::string("Number ") + number},
                           {"GL_AC_ID", std::string(number) == "W9" ? "" : "2101"}, {"DETAILED", "1"},
                           {"HELD", "0"}});
    struct Distr {
      const char* id;
      const char* aname;
      const char* lname;
    };
    // The names repeat the hostile ones of the items, so the invoice searches meet the same quotes
    // and wildcards through the distributor's name. There is deliberately no D9, which one of the
    // invoices below refers to.
    for (const Distr& d : {Distr{"D1", "ar:أحمد علي", "Ahmed Ali"}, Distr{"D2", "ar:أونيل", "O'Neil"},
                           Distr{"D3", "ar:علامة", "a\"b"}, Distr{"D4", "ar:خصم", "50%_off"},
                           Distr{"D5", "ar:خمسمائة", "500Xoff"}})
      row("DS_DISTR_TBL", {{"DISTR_ID", d.id}, {"ANAME", d.aname}, {"LNAME", d.lname}, {"SPONSOR_ID", "D1"},
                           {"TELEPHONE", "0100"}, {"BALANCE", "12.5"}, {"DISTR_LEVEL", "2"}, {"HELD", "0"}});
    // Invoices: type, number, distributor, net amount; then their lines
    // (sold, issued).
    struct Invoice {
      const char* type;
      const char* id;
      const char* distr;
      const char* net;
      std::vector<std::pair<int, int>> lines;
    };
    // Each pair of a line is quantity sold and quantity issued. The first invoice has 10 sold and
    // 4 issued over two lines, so 6 are left, and a list that did not group its lines could show
    // it twice. The numbers 000001 and 000005 exist in both types, so the number alone does not
    // identify an invoice.
    const Invoice invoices[] = {
        {"CA", "000001", "D1", "100", {{6, 4}, {4, 0}}},  // 10 sold, 4 issued
        {"CR", "000001", "D2", "50.5", {{3, 0}}},         // same number, the other type
        {"CR", "000002", "D9", "70", {{1, 0}}},           // its distributor is gone
        {"CA", "000005", "D3", "20", {{2, 2}}},           // fully issued
        {"CR", "000005", "D4", "30", {{3, 1}}},
        {"CA", "000007", "D5", "40", {{5, 5}}},           // fully issued
    };
    for (const Invoice& inv : invoices) {
      row("AR_INV_TBL", {{"FLAG_TYPE", inv.type}, {"DOC_ID", inv.id}, {"DISTR_ID", inv.distr},
                         {"DOC_DATE", "2024-03-05"}, {"INV_NET_AFTER_TAX", inv.net}, {"NET_VAL", inv.net},
                         {"TOTAL_BP", "10"}, {"TOTAL_BV", "20"}, {"DS_SHIPMENT", "SH1"}});
      // A line belongs to its invoice by type and number together. With the number alone, the
      // lines of CA 000005 and CR 000005 would be added up as one invoice: 5 sold and 3 issued.
      for (const auto& [qty, issued] : inv.lines)
        row("SA_INVOICES_ITEMS_TBL", {{"DOC_TYPE", inv.type}, {"DOC_ID", inv.id}, {"QTY", std::to_string(qty)},
                                      {"ST_QTY", std::to_string(issued)}});
    }
  }

  // The screen of the id, started as a free search in the language.
  // Null, with a failure, for an unknown id.
  O_Query_Search_Form* open(const std::string& form_id, T_Language language) {
    std::unique_ptr<O_Query_Search_Form> form = Create_Query_Search_Form(id_, form_id);
    EXPECT_NE(form, nullptr) << form_id;
    if (form == nullptr) return nullptr;
    form->Set_Lang(language);
    form->Start_Form(form.get());
    // forms_ owns the form, and the caller gets a borrowed pointer that stays good until TearDown.
    // Opening more screens may move the unique_ptrs inside the vector but not the forms they point
    // to.
    forms_.push_back(std::move(form));
    return forms_.back().get();
  }
  // The rows in order, for lists whose order leaves ties.
  static Rows sorted(Rows rows) {
    // Rows compare as text, first column first and then the next. Expected lists must be written
    // in that same order, for example {"000001", "D1"} before {"000001", "D2"}.
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  // The grid's filled rows: the texts of the columns.
  static Rows rows_of(O_Query_Search_Grid& grid, const std::vector<const char*>& ids) {
    Rows rows;
    // Grid rows count from 1 and the last visible one is included; an empty grid gives 0 and so no
    // rows. The texts are the stored ones, trimmed, so a combo column gives its code, such as "0",
    // where shown() gives "Stock".
    for (int r = 1; r <= grid.Last_Visible_Record(); ++r) {
      std::vector<std::string> texts;
      for (const char* id : ids) texts.push_back(Trim_Text(grid.Get_astext(id, r)));
      rows.push_back(texts);
    }
    return rows;
  }
  static std::vector<std::string> column_ids(O_Query_Search_Grid& grid) {
    std::vector<std::string> ids;
    // Columns count from 0, unlike the rows. Hidden columns are listed too: the account screen is
    // expected to return REF_NO.
    for (int i = 0; i < grid.columncount(); ++i) ids.push_back(grid.get_column(i)->ID());
    return ids;
  }
  // What the column shows on the row.
  static std::string shown(O_Query_Search_Grid& grid, const char* id, int row) {
    // A combo column names its code itself. Any other column gets a local copy of the cell's text
    // to turn into its display form, so the value handed over is not the grid's own.
    if (auto* combo = dynamic_cast<O_Combo_Column*>(grid.get_column_by_id(id))) return combo->Cell_caption_text(row);
    O_Value value(IS_TEXT);
    value.SetAsText(grid.Get_astext(id, row));
    grid.get_column_by_id(id)->Do_Display_Data(row, value);
    return value.AsText();
  }
  // The search edit's text as the filter (the filter goes first when one
  // is on).
  static void filter(O_Query_Search_Form& form, const char* column, const std::string& text) {
    O_Query_Search_Grid& grid = *form.Search_grid();
    // Filter_Search works as a switch: with a condition present in Extra_Obj_SQL it takes the
    // filter off. Without this first call, the call at the end would only clear the old filter and
    // the new text would never be applied.
    if (!grid.Extra_Obj_SQL().empty()) form.Filter_Search();
    // The screen has one search edit for all columns, so the column must be chosen before the
    // filter runs. Screens with a box per column are filled through Search_Ctrls() instead.
    grid.SetSearch_Col(grid.get_column_by_id(column));
    form.Edit_Search()->SetAsText(text);
    form.Filter_Search();
  }
  // The pictures are for people to look at and no check reads them. The names must differ by
  // screen, engine and language, or one run would overwrite the picture of another.
  static void grab(QWidget& form, const std::string& name) {
    QDir().mkpath(VDO_DISTR_SCREENS_GRAB_DIR);
    form.grab().toImage().save(QString::fromStdString(std::string(VDO_DISTR_SCREENS_GRAB_DIR) + "/" + name + ".png"));
  }
  std::string engine() const { return GetParam() == testing_session::Engine::sqlite ? "sqlite" : "mariadb"; }

  std::vector<std::string> tables_;
  std::vector<std::unique_ptr<O_Query_Search_Form>> forms_;
  // Collects the message boxes that the screens raise. Most tests end by expecting boxes to be
  // empty, so a search that failed with a message is caught even where its rows happen to look
  // right.
  Message_Recorder messages_;
  int serial_ = 0;
};

INSTANTIATE_TEST_SUITE_P(Engines, Search_Screens_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

// Each screen opened by a control: its search id (the dictionary's, or the
// control's own), the screen's class and id, its columns, its first rows'
// keys, whether it has search boxes, and what choosing the second row puts
// into the control.
TEST_P(Search_Screens_Test, EachScreenOpensFromAControlAndTakesTheKeyBack) {
  struct Case {
    const char* dict;       // the control's dictionary ("" none)
    const char* search_id;  // the control's own search id ("" the dictionary's)
    const char* screen_id;  // the form property's id
    std::vector<std::string> columns;
    const char* key_column;
    std::vector<std::string> first_keys;
    bool boxes;
    const char* chosen;
  };
  // A search id and the id of the screen it opens may differ: S_SA_AR_INV opens S_AR_INV, and
  // S_DS_GIFT_ITEM_INV opens S_ST_ITEM_INV. The invoice lists repeat a number because the key
  // column does not show the type, so the second row gives 000001 again.
  const Case cases[] = {
      {"", "S_DS_DISTR", "S_DS_DISTR",
       {"DISTR_ID", "ACCOUNT_NAME", "SPONSOR_ID", "DISTR_IDENT", "TELEPHONE", "BALANCE", "DISTR_LEVEL", "HOLDED_COL"},
       "DISTR_ID", {"D1", "D2", "D3", "D4", "D5"}, false, "D2"},
      {"ST_ITEM", "", "ITEM_SEARCH",
       {"ID_COL", "NAME_COL", "ITEM_TYPE_COMBO", "P_P_NO", "COSTING_COMBO", "VENDOR_PART_NO", "IT_GRP_ID"},
       "ID_COL", {"I1", "I2", "I3", "I4", "I5", "I6"}, true, "I2"},
      {"", "S_DS_GIFT_ITEM_INV", "S_ST_ITEM_INV", {"ITEM_ID", "NAME_COL", "ITEM_TYPE", "GIFT_TYPE"}, "ITEM_ID",
       {"I1", "I5"}, false, "I5"},
      {"ACC", "", "", {"AC_COL", "NAME_COL", "AC_GROUP", "AC_TYPE", "LNK2WHL_NO", "CURR_ID", "REF_NO"}, "AC_COL",
       {"1", "11", "1101", "1102"}, true, "11"},
      {"ID", "", "ID_QUERY_SEARCH", {"ID_COL", "ID_NAME", "GL_AC_ID"}, "ID_COL", {"W1", "W2", "W3", "W9"}, true, "W2"},
      {"ST_GROUP", "", "GROUP_SEARCH", {"ID_COL", "NAME_COL"}, "ID_COL", {"G1", "G2"}, true, "G2"},
      {"ST_STORE", "", "STORE_SEARCH", {"ID_COL", "NAME_COL"}, "ID_COL", {"S1", "S2"}, false, "S2"},
      {"", "S_ST_VOUCH", "ST_VOU_SEARCH",
       {"VOU_ID", "VOU_DATE", "VOU_DESC", "STORE_ID", "PRJ_COL", "ORG_VOU", "REFERENCE_NO", "POSTED"}, "VOU_ID",
       {"V1"}, false, "V1"},
      {"", "S_AR_INV", "S_AR_INV",
       {"INV_ID", "INV_DATE", "ACC_ID", "ACC_NAME", "DS_SHIPMENT", "NET_VAL", "TOTAL_BP", "TOTAL_BV"}, "INV_ID",
       {"000001", "000001", "000005", "000005", "000007"}, false, "000001"},
      {"", "S_SA_AR_INV", "S_AR_INV",
       {"INV_ID", "INV_DATE", "ACC_ID", "ACC_NAME", "DS_SHIPMENT", "NET_VAL", "TOTAL_BP", "TOTAL_BV"}, "INV_ID",
       {"000001", "000001", "000005", "000005", "000007"}, false, "000001"},
      {"", "S_DS_INV", "S_DS_INV",
       {"INV_ID", "INV_DATE", "ACC_ID", "ACC_NAME", "DS_SHIPMENT", "NET_VAL", "TOTAL_BP", "TOTAL_BV"}, "INV_ID",
       {"000001", "000001", "000005"}, false, "000001"},
  };
  for (const Case& c : cases) {
    const std::string name = c.search_id[0] != '\0' ? c.search_id : c.dict;
    SCOPED_TRACE(name);
    auto host = Create_Form<O_Form>(nullptr);
    host->form_data().Setlanguage(LATIN);
    // The edit is made as a child of the host form, which deletes it at the end of the round. Each
    // case gets its own host and edit, so no dictionary or text carries over.
    auto* code = new O_EDIT(host.get());
    code->setObjectName("CODE");
    if (c.dict[0] != '\0') code->SetDict_ID(c.dict);
    code->F_Search_ID = c.search_id;
    host->Register_Control(code, 1);
    host->Set_Lang(LATIN);
    code->Load_From_Dict();

    Modal_Driver modal;
    std::vector<std::string> columns, keys;
    std::string screen_id;
    std::size_t boxes = 0;
    // The answer has to be queued before Fire_Search_Form, which does not return while the dialog
    // is open. What the later checks need is copied into the locals outside, because the screen is
    // not to be used once its dialog has closed.
    modal.then([&](QDialog& dialog) {
      O_Query_Search_Form* form = nullptr;
      for (QWidget* widget : dialog.findChildren<QWidget*>())
        if (auto* found = dynamic_cast<O_Query_Search_Form*>(widget)) form = found;
      // An ASSERT here leaves only the callback. The locals outside then keep their empty values,
      // so the comparisons after the dialog fail as well.
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
      EXPECT_EQ(Check_Screen_Names(*form), std::vector<std::string>{});
      screen_id = form->Id();
      O_Query_Search_Grid& grid = *form->Search_grid();
      EXPECT_EQ(grid.objectName().toStdString(), "QUERY_SEARCH_GRID");
      columns = column_ids(grid);
      for (int r = 1; r <= grid.Last_Visible_Record(); ++r) keys.push_back(grid.Get_astext(c.key_column, r));
      boxes = form->Search_Ctrls().size();
      // The screen starts on row 1, so one step down makes Choose_Element take the second row: for
      // the items that is I2.
      grid.Move_Down();
      form->Choose_Element();
    });
    code->Fire_Search_Form(spControl);
    EXPECT_EQ(modal.runs, 1);
    EXPECT_EQ(screen_id, c.screen_id);
    EXPECT_EQ(columns, c.columns);
    // Only the start of the list is compared, so a longer list passes: five accounts are stored
    // and four are named in the case. Taking the smaller size keeps a short list from being padded
    // with empty keys, so it still fails and prints what was really found.
    keys.resize(std::min(keys.size(), c.first_keys.size()));
    EXPECT_EQ(keys, c.first_keys);
    if (c.boxes) {
      EXPECT_GE(boxes, 2u) << "a search box per shown column";
    } else {
      EXPECT_EQ(boxes, 0u);
    }
    EXPECT_EQ(code->GetAsText(), c.chosen);
    EXPECT_TRUE(messages_.boxes.empty()) << (messages_.boxes.empty() ? "" : messages_.boxes[0].text);
    // The EXPECT above lets the loop go on, so without this a message from one case would be
    // reported again in every later one.
    messages_.boxes.clear();
  }
}

TEST_P(Search_Screens_Test, InvoicesStillToIssueAreOneRowPerTypeAndNumber) {
  const std::vector<const char*> ids = {"INV_ID", "ACC_ID", "NET_VAL"};
  O_Query_Search_Form* form_form = open("S_DS_INV", LATIN);
  ASSERT_NE(form_form, nullptr);
  O_Query_Search_Form& form = *form_form;
  // 000001: the cash invoice (10 sold, 4 issued) and the credit invoice of
  // the same number, each with its own amount; 000005: only the credit
  // invoice (the cash one is issued); 000007 issued; 000002 has no
  // distributor.
  EXPECT_EQ(sorted(rows_of(*form.Search_grid(), ids)),
            (Rows{{"000001", "D1", "100"}, {"000001", "D2", "50.5"}, {"000005", "D4", "30"}}));
  // Fully issued, the cash invoice drops out.
  run("UPDATE " + table("SA_INVOICES_ITEMS_TBL") + " SET ST_QTY = QTY WHERE DOC_TYPE = 'CA'", {});
  // A new form is opened so that its statement runs on the changed lines. CA 000001 now has 6 of 6
  // and 4 of 4 issued and nothing left, while CR 000001 (3 sold, none issued) and CR 000005 (3
  // sold, 1 issued) keep their rows.
  O_Query_Search_Form* again_form = open("S_DS_INV", LATIN);
  ASSERT_NE(again_form, nullptr);
  O_Query_Search_Form& again = *again_form;
  EXPECT_EQ(sorted(rows_of(*again.Search_grid(), ids)), (Rows{{"000001", "D2", "50.5"}, {"000005", "D4", "30"}}));
  EXPECT_TRUE(messages_.boxes.empty());
}

TEST_P(Search_Screens_Test, InvoiceSearchesNeedTheDistributorAndFilterByNumberAndDistributor) {
  const std::vector<const char*> ids = {"INV_ID", "ACC_ID", "ACC_NAME", "NET_VAL"};
  for (const char* screen : {"S_AR_INV", "S_SA_AR_INV"}) {
    SCOPED_TRACE(screen);
    O_Query_Search_Form* form_form = open(screen, LATIN);
    ASSERT_NE(form_form, nullptr);
    O_Query_Search_Form& form = *form_form;
    O_Query_Search_Grid& grid = *form.Search_grid();
    // 000002's distributor is gone.
    EXPECT_EQ(sorted(rows_of(grid, {"INV_ID", "ACC_ID"})),
              (Rows{{"000001", "D1"}, {"000001", "D2"}, {"000005", "D3"}, {"000005", "D4"}, {"000007", "D5"}}));
    // 100 + 50.5 + 20 + 30 + 40 = 240.5. The 70 of invoice 000002 must not be in the sum, as its
    // row is not listed. The check comes before the first filter, while all five rows are loaded.
    EXPECT_EQ(Num2Text(grid.get_column_by_id("NET_VAL")->Summed_Value()), "240.5");
    // Columns the shipment table holds too name the invoice's table.
    struct Case {
      const char* column;
      const char* typed;
      Rows rows;
    };
    // A typed text matches a part of the value: 0005 finds 000005, and 2024-03 finds all five
    // invoices dated 2024-03-05. 50%_off must find D4 without D5. SH9 finds nothing, and the case
    // after it shows that the screen recovers from an empty list.
    const Case cases[] = {
        {"INV_ID", "0005", {{"000005", "D3", "a\"b", "20"}, {"000005", "D4", "50%_off", "30"}}},
        {"ACC_ID", "D2", {{"000001", "D2", "O'Neil", "50.5"}}},
        {"INV_DATE", "2024-03", {{"000001", "D1", "Ahmed Ali", "100"}, {"000001", "D2", "O'Neil", "50.5"},
                                 {"000005", "D3", "a\"b", "20"}, {"000005", "D4", "50%_off", "30"},
                                 {"000007", "D5", "500Xoff", "40"}}},
        {"DS_SHIPMENT", "SH9", {}},
        {"ACC_NAME", "O'Neil", {{"000001", "D2", "O'Neil", "50.5"}}},
        {"ACC_NAME", "a\"b", {{"000005", "D3", "a\"b", "20"}}},
        {"ACC_NAME", "50%_off", {{"000005", "D4", "50%_off", "30"}}},
    };
    for (const Case& c : cases) {
      filter(form, c.column, c.typed);
      EXPECT_EQ(sorted(rows_of(grid, ids)), c.rows) << c.column << " " << c.typed;
    }
    EXPECT_TRUE(messages_.boxes.empty()) << (messages_.boxes.empty() ? "" : messages_.boxes[0].text);
  }
  // The same filters over the grouped statement.
  O_Query_Search_Form* issue_form = open("S_DS_INV", ARABIC);
  ASSERT_NE(issue_form, nullptr);
  O_Query_Search_Form& issue = *issue_form;
  // The stored Arabic names are in code page 1256, so the typed text is converted to the same
  // bytes. The screen was opened in Arabic, and the name is looked for in that language.
  filter(issue, "ACC_NAME", Utf8_To_Cp1256("أونيل"));
  EXPECT_EQ(rows_of(*issue.Search_grid(), {"INV_ID", "ACC_ID"}), (Rows{{"000001", "D2"}}));
  filter(issue, "INV_ID", "0001");
  EXPECT_EQ(sorted(rows_of(*issue.Search_grid(), {"INV_ID", "ACC_ID"})), (Rows{{"000001", "D1"}, {"000001", "D2"}}));
  filter(issue, "ACC_ID", "D4");
  EXPECT_EQ(rows_of(*issue.Search_grid(), {"INV_ID", "ACC_ID"}), (Rows{{"000005", "D4"}}));
  EXPECT_TRUE(messages_.boxes.empty()) << (messages_.boxes.empty() ? "" : messages_.boxes[0].text);
}

TEST_P(Search_Screens_Test, HostileTextsInTheItemSearchFindExactlyTheirRows) {
  O_Query_Search_Form* form_form = open("S_ST_ITEM", LATIN);
  ASSERT_NE(form_form, nullptr);
  O_Query_Search_Form& form = *form_form;
  O_Query_Search_Grid& grid = *form.Search_grid();
  // One box for each of the seven columns of the item screen. This test types into the box of the
  // name column, not into the single search edit that filter() uses.
  ASSERT_EQ(form.Search_Ctrls().size(), 7u);
  O_Control* name_box = nullptr;
  for (O_Control* box : form.Search_Ctrls())
    if (box->ID() == "NAME_COL") name_box = box;
  ASSERT_NE(name_box, nullptr);
  struct Case {
    T_Language language;
    const char* typed;  // UTF-8
    std::vector<std::string> items;
  };
  // The text "off" finds both I4 and I5, which shows that the two names are within reach of the
  // search; "50%_off" finding I4 alone then proves that % and _ are taken as plain characters.
  const Case cases[] = {
      {LATIN, "O'Neil", {"I2"}},          {LATIN, "a\"b", {"I3"}},          {LATIN, "50%_off", {"I4"}},
      {LATIN, "off", {"I4", "I5"}},       {ARABIC, "الأعشاب", {"I6"}},      {ARABIC, "خصم", {"I4", "I5"}},
  };
  for (const Case& c : cases) {
    // The language decides which name is searched: the Arabic texts occur only in ANAME and the
    // English ones only in LNAME. One form is switched back and forth, so a filter left from the
    // other language has to be taken off first.
    form.Set_Lang(c.language);
    if (!grid.Extra_Obj_SQL().empty()) form.Filter_Search();
    name_box->SetAsText(Utf8_To_Cp1256(c.typed));
    form.Filter_Search();
    std::vector<std::string> items;
    for (const std::vector<std::string>& r : rows_of(grid, {"ID_COL"})) items.push_back(r[0]);
    EXPECT_EQ(items, c.items) << c.typed;
    // Emptied while its filter is still on, so the call that takes the filter off in the next
    // round runs with no text in the box.
    name_box->SetAsText("");
  }
  EXPECT_TRUE(messages_.boxes.empty()) << (messages_.boxes.empty() ? "" : messages_.boxes[0].text);
}

TEST_P(Search_Screens_Test, TheAccountSearchShowsTheReferenceOnlyWhenTheParameterSaysSo) {
  // The empty string stands for a parameter that was never saved, so it must come first: once "0"
  // or "1" is stored, it stays for the rounds that follow.
  for (const char* stored : {"", "0", "1"}) {
    SCOPED_TRACE(std::string("GL_USE_AC_REF_NO '") + stored + "'");
    if (stored[0] != '\0') ASSERT_EQ(Save_Param(id_, "GL", prefix_, "NO", "GL_USE_AC_REF_NO", stored), 0);
    O_Query_Search_Form* form_form = open("S_GL_AC", LATIN);
    ASSERT_NE(form_form, nullptr);
    O_Query_Search_Form& form = *form_form;
    O_Query_Search_Grid& grid = *form.Search_grid();
    const bool shown_ref = std::string(stored) == "1";
    EXPECT_EQ(grid.get_column_by_id("REF_NO")->Is_Hidden(), shown_ref ? kLogicFalse : kLogicTrue);
    // A search box for every shown column, over its column.
    ASSERT_EQ(form.Search_Ctrls().size(), shown_ref ? 7u : 6u);
    for (O_Control* box : form.Search_Ctrls()) {
      // A box carries the id of its column. The column's x counts from the grid's left edge and
      // the box's x from the form's, so the grid's own x is added before they are compared.
      QWidget* column = grid.get_column_by_id(box->ID());
      EXPECT_EQ(box->x(), grid.x() + column->x()) << box->ID();
      EXPECT_EQ(box->width(), column->width()) << box->ID();
    }
    // The group and type combos name the stored codes.
    EXPECT_EQ(shown(grid, "AC_TYPE", 1), "Summary");
    EXPECT_EQ(shown(grid, "AC_TYPE", 3), "Detailed");
  }
}

TEST_P(Search_Screens_Test, TheGiftItemSearchListsItemsWithAlternativesOnceAndNamesTheirType) {
  O_Query_Search_Form* form_form = open("S_DS_GIFT_ITEM_INV", LATIN);
  ASSERT_NE(form_form, nullptr);
  O_Query_Search_Form& form = *form_form;
  O_Query_Search_Grid& grid = *form.Search_grid();
  // I1 has two alternatives and must still give one row. The gift type is empty on both rows,
  // while the item type appears as its stored code.
  EXPECT_EQ(rows_of(grid, {"ITEM_ID", "NAME_COL", "ITEM_TYPE", "GIFT_TYPE"}),
            (Rows{{"I1", "Soap", "0", ""}, {"I5", "500Xoff", "7", ""}}));
  EXPECT_EQ(shown(grid, "ITEM_TYPE", 1), "Stock");
  EXPECT_EQ(shown(grid, "ITEM_TYPE", 2), "Stock");
  EXPECT_EQ(grid.get_column_by_id("ITEM_ID")->F_Table_Letter, "A");
  EXPECT_EQ(grid.get_column_by_id("GIFT_TYPE")->F_Table_Letter, "B");
  // The gift type is neither ordered by nor filtered: the rows stay.
  grid.Choose_Column(grid.get_column_by_id("GIFT_TYPE"));
  // No row holds an x as its gift type, so a filter that was really applied would empty the list.
  // Both rows staying is the proof that the column is skipped.
  filter(form, "GIFT_TYPE", "x");
  EXPECT_EQ(rows_of(grid, {"ITEM_ID"}), (Rows{{"I1"}, {"I5"}}));
  // The type and the name filter on the item table's columns.
  filter(form, "NAME_COL", "Soap");
  EXPECT_EQ(rows_of(grid, {"ITEM_ID"}), (Rows{{"I1"}}));
  filter(form, "ITEM_TYPE", "7");
  EXPECT_EQ(rows_of(grid, {"ITEM_ID"}), (Rows{{"I5"}}));
  // Sorting by the item type loads the rows again, and the filter on 7 must survive it: I1 may not
  // come back.
  grid.Choose_Column(grid.get_column_by_id("ITEM_TYPE"));
  EXPECT_EQ(rows_of(grid, {"ITEM_ID"}), (Rows{{"I5"}}));
  EXPECT_TRUE(messages_.boxes.empty()) << (messages_.boxes.empty() ? "" : messages_.boxes[0].text);
}

// Every screen in both languages, for people to look at: the columns read
// from the right in Arabic, the key column at the right.
TEST_P(Search_Screens_Test, EveryScreenInEnglishAndArabic) {
  const std::vector<std::pair<const char*, const char*>> screens = {
      {"S_DS_DISTR", "DISTR_ID"},        {"S_ST_ITEM", "ID_COL"},     {"S_DS_GIFT_ITEM_INV", "ITEM_ID"},
      {"S_GL_AC", "AC_COL"},             {"S_GL_ID", "ID_COL"},       {"S_ST_ITEM_GROUP", "ID_COL"},
      {"S_ST_STORE", "ID_COL"},          {"S_ST_VOUCH", "VOU_ID"},    {"S_AR_INV", "INV_ID"},
      {"S_SA_AR_INV", "INV_ID"},         {"S_DS_INV", "INV_ID"}};
  for (const auto& [id, key] : screens) {
    // Holds the key column's place in English for the Arabic round to compare with, so LATIN has
    // to stay first in the inner loop.
    int latin_left = -1;
    for (T_Language language : {LATIN, ARABIC}) {
      SCOPED_TRACE(std::string(id) + (language == LATIN ? " English" : " Arabic"));
      O_Query_Search_Form* form_form = open(id, language);
      ASSERT_NE(form_form, nullptr);
      O_Query_Search_Form& form = *form_form;
      form.show();
      // The picture and the column positions are taken only after the window is exposed, when the
      // widgets have their final places.
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
      O_Query_Search_Grid& grid = *form.Search_grid();
      EXPECT_GT(grid.Last_Visible_Record(), 0);
      grab(form, std::string("T") + id + "_" + engine() + (language == ARABIC ? "_ar" : "_en"));
      const int left = grid.get_column_by_id(key)->mapTo(&grid, QPoint(0, 0)).x();
      if (language == LATIN) {
        latin_left = left;
      } else {
        EXPECT_GT(left, latin_left) << "the key column moves to the right";
        // Being further right than in English could still be a small shift. The column must also
        // start in the right half of the grid.
        EXPECT_GT(left, grid.width() / 2);
      }
    }
  }
  // Combo texts in Arabic.
  O_Query_Search_Form* items_form = open("S_ST_ITEM", ARABIC);
  ASSERT_NE(items_form, nullptr);
  O_Query_Search_Form& items = *items_form;
  // Row 2 is I2, whose type 1 is the non-stock one. The screen's text is in code page 1256 and is
  // converted to UTF-8 to match the literal in this source.
  EXPECT_EQ(Cp1256_To_Utf8(shown(*items.Search_grid(), "ITEM_TYPE_COMBO", 2)), "غير مخزني");
  EXPECT_TRUE(messages_.boxes.empty()) << (messages_.boxes.empty() ? "" : messages_.boxes[0].text);
}

TEST_P(Search_Screens_Test, ARefusedFilterIsANumberedMessageAndTheRowsStay) {
  O_Query_Search_Form* form = open("S_AR_INV", LATIN);
  ASSERT_NE(form, nullptr);
  O_Query_Search_Grid& grid = *form->Search_grid();
  const Rows before = rows_of(grid, {"INV_ID", "ACC_ID"});
  ASSERT_EQ(before.size(), 5u);
  // A condition on a column no table holds.
  grid.Extra_Obj_SQL() = {"(A.NO_SUCH_COLUMN = 1)"};
  // Loads directly, without Filter_Search, so that a condition the screen would not build itself
  // reaches the engine and is refused.
  grid.Load_Data();
  ASSERT_EQ(messages_.boxes.size(), 1u);
  EXPECT_NE(messages_.boxes[0].text.find(std::to_string(kErr_Sql_Exec)), std::string::npos) << messages_.boxes[0].text;
  EXPECT_EQ(rows_of(grid, {"INV_ID", "ACC_ID"}), before);
  EXPECT_TRUE(grid.Extra_Obj_SQL().empty()) << "the filter that ran comes back";
  // A filter that matches nothing: an empty first page, no message.
  filter(*form, "INV_ID", "999");
  EXPECT_EQ(grid.Last_Visible_Record(), 0);
  // Still the one box of the refused condition. An empty result is a normal answer and must not
  // add a second.
  EXPECT_EQ(messages_.boxes.size(), 1u);
}

TEST(Item_Type_Text, NamesEveryStoredValueInBothLanguages) {
  struct Case {
    const char* stored;
    const char* latin;
    const char* arabic;  // UTF-8
  };
  // The empty value and 7 have no name of their own and fall back to Stock, the same as 0. The
  // gift search test relies on this for item I5.
  const Case cases[] = {{"0", "Stock", "مخزني"},        {"", "Stock", "مخزني"},
                        {"1", "NonStock", "غير مخزني"}, {"2", "Item Set", "مجموعة أصناف"},
                        {"7", "Stock", "مخزني"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Item_Type_Text(c.stored, Get_Second_Language()), c.latin) << "'" << c.stored << "'";
    EXPECT_EQ(Cp1256_To_Utf8(Item_Type_Text(c.stored, Get_First_Language())), c.arabic) << "'" << c.stored << "'";
  }
}

}  // namespace
}  // namespace vdo
