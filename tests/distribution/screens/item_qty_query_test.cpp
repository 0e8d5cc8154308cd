// The item balance screen on both engines, offscreen: an item's quantity
// per store and batch with its costing method deciding the batch column,
// an item without movements, an unknown item refused with -1106, the
// screen shown modally and freed, its registration through the stock
// area, and grabs in both languages for people to look at.
#include "distribution/screens/stock/item_qty_query.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "core/codec.h"
#include "core/number.h"
#include "core/text.h"
#include "data/db/result.h"
#include "data/schema.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "distribution/core/ds_schema.h"
#include "distribution/core/suite_module_defs.h"
#include "distribution/screens/distr_screens.h"
#include "forms/definitions/form_classes.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "kit/message_recorder.h"
#include "kit/modal_driver.h"
#include "modules/dll_module.h"
#include "session/session_db_fixture.h"

namespace vdo {
namespace {

// These tables are rebuilt from nothing for each test. SetUp looks each name up both as table info
// and as schema, and stops if either is missing.
const char* const kTables[] = {"ST_ITEM_TBL", "ST_STORES_TBL", "ST_TRANS_HEADERS_TBL", "ST_TRANS_DETAILS_TBL"};

// SetUp builds the tables and a small stock history, and the tests open screens through open() and
// read them back through rows_of() and batch_mode(). The expected quantities come from the six
// move() calls in SetUp, so changing one of those changes the results asked for in several tests.
class Item_Qty_Test : public testing_session::Session_Db_Test {
 protected:
  void SetUp() override {
    Register_Distr_Schema();
    Session_Db_Test::SetUp();
    // A failed ASSERT or a skip in the base SetUp returns only from that function, so it has to be
    // asked for here before the connection is used.
    if (HasFatalFailure() || IsSkipped()) return;
    // SetUp runs for each test on each engine, but the static initialiser creates and registers
    // the module once in the process. EXPECT is used because ASSERT cannot return from a lambda
    // that yields a value.
    static const bool stock_module = [] {
      std::string error;
      EXPECT_NE(Create_Suite_Module("TST_System", "ST", "St_Message", 1000, error), nullptr) << error;
      EXPECT_EQ(Register_Module_By_Id("ST", false), 0);
      return true;
    }();
    (void)stock_module;
    Register_Distr_Screens();
    // A company of the test's own: its stock tables are the test's alone.
    session_->Setcomp_id(prefix_);
    for (const char* name : kTables) {
      O_Table_Info* info = Find_Table_Info_By_Name(name);
      const Table_Schema* schema = Find_Table_Schema(name);
      ASSERT_TRUE(info != nullptr && schema != nullptr) << name;
      const std::string physical = Build_Absolute_Table_Name(id_, info);
      // Rows left by a run that ended before its TearDown would add to the quantities, so an old
      // table is dropped first.
      setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + physical));
      ASSERT_EQ(Apply_Table_Schema(*setup_, physical, Table_Schema_Columns(*schema), schema->key, nullptr,
                                   schema->unique_key, schema->indexes),
                0)
          << physical;
      // The mark is reset once the table has been rebuilt, so a mark set before that is not
      // carried over.
      info->SetTable_Is_Exist(ltNon);
      tables_.push_back(physical);
      made_.push_back(name);
    }
    // Comes after the loop, when all the new tables exist.
    if (session_->sys_db_info()->Connected()) session_->sys_db_info()->force_Read_Db_Tables();

    // The last argument is COSTING: "1" lets the screen show batches and "0" hides them. I3 has
    // "1" but gets no movements, which separates the two reasons for a hidden batch column.
    item("I1", "صابون", "Soap", "1");
    item("I2", "شامبو", "Shampoo", "0");
    item("I3", "معجون", "Toothpaste", "1");
    store("S1", "المخزن الرئيسي", "Main Store");
    store("S2", "مخزن الفرع", "Branch Store");
    // I1: received, issued and reserved in two stores, two batches.
    move("V1", "ST_RC_STI_I", "S1", "I1", "B1", 10, 1, 1);
    // Two packs of six: 2 x 6 x 1 = 12 for batch B2, which would read 2 if the pack units were
    // ignored.
    move("V1", "ST_RC_STI_I", "S1", "I1", "B2", 2, 6, 1);
    // Same store, item and batch as the first receipt, with sign -1: 10 - 3 = 7.
    move("V2", "ST_IS_STO_O", "S1", "I1", "B1", 3, 1, -1);
    move("V3", "ST_RC_STI_I", "S2", "I1", "B1", 5, 1, 1);
    // A reservation has sign 0, so 4 x 1 x 0 adds nothing and S2 stays at 5.
    move("V4", "ST_RS_RSO_O", "S2", "I1", "B1", 4, 1, 0);
    move("V5", "ST_RC_STI_I", "S1", "I2", "", 4, 1, 1);
  }

  void TearDown() override {
    // The screens go while the session, the tables and the message recorder still exist.
    forms_.clear();
    // TearDown also runs after a SetUp that stopped early. Then setup_ may be null, and tables_
    // names only the tables that were really made.
    if (setup_)
      for (const std::string& table : tables_) setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + table));
    Session_Db_Test::TearDown();
  }

  std::string table(const char* name) { return Build_Absolute_Table_Name(id_, Find_Table_Info_By_Name(name)); }
  // Values are bound as text. The ASSERT leaves only this helper, so a failed insert is recorded
  // but the caller goes on.
  void run(const std::string& sql, const std::vector<std::pair<const char*, std::string>>& texts) {
    Sql_Statement statement(sql);
    for (const auto& [name, value] : texts) statement.bind_text(name, value);
    ASSERT_TRUE(setup_->execute(statement)) << sql << ": " << setup_->last_error().message;
  }
  // The Arabic name is stored in code page 1256, which is why the tests convert it before
  // comparing.
  void item(const std::string& id, const char* arabic, const std::string& latin, const std::string& costing) {
    run("INSERT INTO " + table("ST_ITEM_TBL") + " (S_SERIAL, ITEM_ID, ASHORT, LSHORT, COSTING) VALUES (:S, :I, :A, :L, :C)",
        {{"S", "I-" + id}, {"I", id}, {"A", Utf8_To_Cp1256(arabic)}, {"L", latin}, {"C", costing}});
  }
  void store(const std::string& id, const char* arabic, const std::string& latin) {
    run("INSERT INTO " + table("ST_STORES_TBL") + " (S_SERIAL, STORE_ID, ANAME, LNAME) VALUES (:S, :I, :A, :L)",
        {{"S", "S-" + id}, {"I", id}, {"A", Utf8_To_Cp1256(arabic)}, {"L", latin}});
  }
  // One voucher row, and its header the first time.
  void move(const std::string& vou, const std::string& type, const std::string& store_id, const std::string& item_id,
            const std::string& batch, int qty, int packs, int sign) {
    // Voucher, item and batch make the serial, such as "V1-I1-B2", so one voucher can hold an item
    // and batch once.
    const std::string serial = vou + "-" + item_id + "-" + batch;
    // V1 is moved twice: the second call finds its header and writes only the detail row. The
    // header keeps the type and store of the first call.
    if (std::find(headers_.begin(), headers_.end(), vou) == headers_.end()) {
      headers_.push_back(vou);
      run("INSERT INTO " + table("ST_TRANS_HEADERS_TBL") +
              " (S_SERIAL, TRANS_TYPE, VOU_ID, STORE_ID) VALUES (:S, :T, :V, :ST)",
          {{"S", vou}, {"T", type}, {"V", vou}, {"ST", store_id}});
    }
    run("INSERT INTO " + table("ST_TRANS_DETAILS_TBL") +
            " (S_SERIAL, TRANS_TYPE, VOU_ID, STORE_ID, ITEM_ID, BATCH_ID, QTY, PACK_UNITS, VOU_SIGN)"
            " VALUES (:S, :T, :V, :ST, :I, :B, " +
            std::to_string(qty) + ", " + std::to_string(packs) + ", " + std::to_string(sign) + ")",
        {{"S", serial}, {"T", type}, {"V", vou}, {"ST", store_id}, {"I", item_id}, {"B", batch}});
  }

  // forms_ owns the screen. The reference stays good when a later open() grows the vector, because
  // only the pointers move.
  TP_ST_ITEM_Qty_Query& open(const std::string& item_id, T_Language language) {
    std::unique_ptr<TP_ST_ITEM_Qty_Query> form = Open_Item_Qty_Form("SA", item_id, language);
    EXPECT_NE(form, nullptr);
    forms_.push_back(std::move(form));
    return *forms_.back();
  }
  // The grid's rows: store id, store name, batch, quantity.
  static std::vector<std::vector<std::string>> rows_of(TP_ST_ITEM_Qty_Query& form) {
    std::vector<std::vector<std::string>> rows;
    O_Grid& grid = *form.Balance_Grid();
    for (int row = 1; row <= grid.Row_Count(); ++row) {
      // Grid rows count from 1, and rows without a store id are left out, so a blank row is not
      // taken for a balance.
      if (Trim_Text(grid.Get_astext("Store_Id_Col", row)).empty()) continue;
      // The quantity is read as a number and turned back into text, so the column's own formatting
      // does not matter to the comparison.
      rows.push_back({grid.Get_astext("Store_Id_Col", row), grid.Get_astext("Store_Col", row),
                      grid.Get_astext("Batch_Col", row), Num2Text(grid.Get_asnum("Valid_Qty_Col", row))});
    }
    return rows;
  }
  static O_Control* control(TP_ST_ITEM_Qty_Query& form, const char* name) {
    auto* found = dynamic_cast<O_Control*>(form.Get_Control(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  static T_Control_Mode batch_mode(TP_ST_ITEM_Qty_Query& form) {
    return form.Balance_Grid()->get_column_by_id("Batch_Col")->GetCtrl_Mode();
  }
  static void grab(QWidget& form, const std::string& name) {
    QDir().mkpath(VDO_DISTR_SCREENS_GRAB_DIR);
    form.grab().toImage().save(QString::fromStdString(std::string(VDO_DISTR_SCREENS_GRAB_DIR) + "/" + name + ".png"));
  }

  std::vector<std::string> tables_;
  std::vector<std::string> headers_;
  std::vector<std::unique_ptr<TP_ST_ITEM_Qty_Query>> forms_;
  Message_Recorder messages_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Item_Qty_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Item_Qty_Test, StoresAndBatchesInTheScreensLanguage) {
  struct Case {
    T_Language language;
    std::vector<std::vector<std::string>> rows;
  };
  const Case cases[] = {
      {LATIN, {{"S1", "Main Store", "B1", "7"}, {"S1", "Main Store", "B2", "12"}, {"S2", "Branch Store", "B1", "5"}}},
      {ARABIC,
       {{"S1", Utf8_To_Cp1256("المخزن الرئيسي"), "B1", "7"},
        {"S1", Utf8_To_Cp1256("المخزن الرئيسي"), "B2", "12"},
        {"S2", Utf8_To_Cp1256("مخزن الفرع"), "B1", "5"}}},
  };
  for (const Case& c : cases) {
    TP_ST_ITEM_Qty_Query& form = open("I1", c.language);
    EXPECT_EQ(rows_of(form), c.rows) << "reservations count nothing; packs multiply";
    EXPECT_EQ(batch_mode(form), CONTROL_IS_DISPLAYED) << "costing by batches shows the batch, read-only";
    const std::string name = Cp1256_To_Utf8(control(form, "ITEM_NAME")->GetAsText());
    EXPECT_EQ(name, c.language == LATIN ? "Soap" : "صابون");
    EXPECT_TRUE(messages_.boxes.empty());
    form.resize(600, 420);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    grab(form, c.language == LATIN ? "item_balance_en" : "item_balance_ar");
    if (c.language == ARABIC) {
      // Mirrored: the key control stands at the right.
      EXPECT_GT(form.Get_Control("ITEM_ID")->geometry().center().x(), form.width() / 2);
    }
  }
}

TEST_P(Item_Qty_Test, AverageCostingAndNoMovementsHideTheBatch) {
  TP_ST_ITEM_Qty_Query& average = open("I2", LATIN);
  // I2 was received without a batch: one row of 4 x 1 = 4 with the batch empty.
  EXPECT_EQ(rows_of(average), (std::vector<std::vector<std::string>>{{"S1", "Main Store", "", "4"}}));
  EXPECT_EQ(batch_mode(average), CONTROL_IS_HIDDEN);
  average.resize(600, 420);
  average.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&average));
  grab(average, "item_balance_average_en");

  TP_ST_ITEM_Qty_Query& none = open("I3", LATIN);
  EXPECT_TRUE(rows_of(none).empty());
  // I3 is costed by batches like I1, so here it is the lack of movements that hides the column.
  EXPECT_EQ(batch_mode(none), CONTROL_IS_HIDDEN);
  EXPECT_TRUE(messages_.boxes.empty());
}

TEST_P(Item_Qty_Test, AnUnknownItemIsRefused) {
  TP_ST_ITEM_Qty_Query& form = open("I9", LATIN);
  EXPECT_TRUE(rows_of(form).empty());
  // ASSERT, because the next line reads the first box.
  ASSERT_EQ(messages_.boxes.size(), 1u);
  EXPECT_NE(messages_.boxes[0].text.find("1106"), std::string::npos) << messages_.boxes[0].text;
  // A known item afterwards fills the grid.
  control(form, "ITEM_ID")->SetAsText("I2");
  // Setting the text alone is not enough for the test: validating the key is the step after which
  // the grid is read.
  EXPECT_EQ(form.Validate_Control("ITEM_ID"), kLogicTrue);
  EXPECT_EQ(rows_of(form).size(), 1u);
}

TEST_P(Item_Qty_Test, ShownModallyAndFreedWhenClosed) {
  Modal_Driver modal;
  std::vector<std::vector<std::string>> seen;
  // Runs while the modal window is open. The rows are copied out because the screen is gone once
  // the call below returns.
  modal.then([&](QDialog& host) {
    for (QWidget* widget : host.findChildren<QWidget*>())
      if (auto* form = dynamic_cast<TP_ST_ITEM_Qty_Query*>(widget)) seen = rows_of(*form);
  });
  Show_Item_Qty_Form("SA", "I2", LATIN);
  EXPECT_EQ(modal.runs, 1);
  // If no screen was found in the window, seen is still empty and this fails.
  EXPECT_EQ(seen, (std::vector<std::vector<std::string>>{{"S1", "Main Store", "", "4"}}));
}

TEST(Distr_Screens_Registry, TheStockAreaRegistersTheItemBalanceScreen) {
  Register_Distr_Screens();
  // The class name is asked for in capitals here and in mixed case below, so both spellings must
  // be found.
  EXPECT_TRUE(Form_Class_Exists("TP_ST_ITEM_QTY_QUERY"));
  EXPECT_EQ(Form_Class_Kind("TP_ST_ITEM_Qty_Query"), fkProcess);
}

}  // namespace
}  // namespace vdo
