// The shared stock voucher rules on both engines: the store balance check
// after the lines are written (two lines of one item summed, the limit
// exact to the millionth, the short item named), what a line may take with
// its voucher's stored lines and the other lines of its item counted, the
// line costs and document weight in decimals, the deleted-lines log (empty
// lines skipped, one TRANS_CODE, counters of the line numbers), and whose
// printer settings a screen saves.
#include "distribution/documents/branch_stock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/decimal.h"
#include "core/status.h"
#include "data/schema.h"
#include "distribution/core/stock_db_fixture.h"
#include "distribution/invoices/inv_save.h"

namespace vdo {
namespace {

using testing_distr::Engine;

Decimal dec(const std::string& text) {
  Decimal d;
  EXPECT_EQ(Text2Dec(text, d), 0) << text;
  return d;
}

class Branch_Stock_Test : public testing_distr::Stock_Db_Test {
 protected:
  void SetUp() override {
    Register_Branch_Stock_Schema();
    Stock_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    for (const Physical_Table_Schema& t : distr_tables())
      if (t.name == physical("DS_ISSUE_DEL_TBL"))
        ASSERT_EQ(Apply_Table_Schema(*setup_, t.name, t.columns, t.key, nullptr, t.unique_key, t.indexes), 0)
            << setup_->last_error().message;
    db_->force_Read_Db_Tables();
    // Item I1: 5 in store S1 (10 received, 5 issued), 7 in S2.
    line("R1", "ST_RC_STI_I", "S1", "I1", "10", 1);
    line("X1", "ST_IS_STO_O", "S1", "I1", "5", -1);
    line("R2", "ST_RC_STI_I", "S2", "I1", "7", 1);
    line("R3", "ST_RC_STI_I", "S1", "I2", "2", 1);
  }
  void line(const std::string& vou, const std::string& type, const std::string& store, const std::string& item,
            const std::string& qty, int sign) {
    static int serial = 0;
    Sql_Statement s("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
                    " (S_SERIAL, TRANS_TYPE, VOU_ID, STORE_ID, ITEM_ID, QTY, VOU_SIGN) VALUES (:S, :T, :V, :ST, :I, " +
                    qty + ", " + std::to_string(sign) + ")");
    s.bind_text("S", "L" + std::to_string(++serial));
    s.bind_text("T", type);
    s.bind_text("V", vou);
    s.bind_text("ST", store);
    s.bind_text("I", item);
    ASSERT_TRUE(setup_->execute(s)) << setup_->last_error().message;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Branch_Stock_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// The issue's lines as written before the check: lines of the new voucher
// -> status and the item named.
TEST_P(Branch_Stock_Test, TheBalanceAfterTheLinesAreWrittenDecides) {
  struct Case {
    const char* name;
    std::vector<const char*> quantities;  // lines of I1 in S1
    int status;
  } const cases[] = {
      {"two lines of one item summed", {"3", "3"}, kStock_Not_Available},
      {"exactly the store", {"5"}, 0},
      {"a millionth above", {"5.001"}, kStock_Not_Available},
      {"two lines within it", {"1.5", "3.5"}, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string vou = "N" + std::to_string(++n);
    for (const char* qty : c.quantities) line(vou, "ST_IS_STO_O", "S1", "I1", qty, -1);
    ASSERT_EQ(Lock_Stock_Items(kSession, {"I2", "I1", "I1", ""}), 0);
    std::string item;
    EXPECT_EQ(Check_Voucher_Stock(kSession, "S1", {"I1", "I2"}, item), c.status);
    EXPECT_EQ(item, c.status == 0 ? "" : "I1");
    run_setup("DELETE FROM " + physical("ST_TRANS_DETAILS_TBL") + " WHERE VOU_ID = '" + vou + "'");
  }
  // Another store's balance is its own.
  std::string item;
  EXPECT_EQ(Check_Voucher_Stock(kSession, "S2", {"I1"}, item), 0);
}

TEST_P(Branch_Stock_Test, ALineMayTakeTheStoreWithItsVouchersOwnLinesBack) {
  // The store holds 5 after the stored issue X1 of 5: re-saving X1 may take
  // its 5 back, a new voucher the 5 left.
  EXPECT_EQ(Issue_Item_Available(kSession, "S1", "I1", "ST_IS_STO_O", "X1", Decimal()), dec("10"));
  EXPECT_EQ(Issue_Item_Available(kSession, "S1", "I1", "ST_IS_STO_O", "", Decimal()), dec("5"));
  // A new voucher: the other lines of the item come off.
  run_setup("DELETE FROM " + physical("ST_TRANS_DETAILS_TBL") + " WHERE VOU_ID = 'X1'");
  EXPECT_EQ(Issue_Item_Available(kSession, "S1", "I1", "ST_IS_STO_O", "", dec("3")), dec("7"));
}

TEST_P(Branch_Stock_Test, DeletedLinesAreLoggedUnderOneTransCode) {
  Deleted_Voucher v{"ST_IS_STO_O", "1200000007", "2024-05-10", "S1", "D1", "CA", "INV'9"};
  std::vector<O_Flds> lines(4);
  lines[0].Add_Text_Fld("ITEM_ID", "I1");
  lines[0].Add_Text_Fld("QTY", "2.5");
  lines[2].Add_Text_Fld("ITEM_ID", "I2");
  lines[2].Add_Text_Fld("QTY", "1");
  lines[2].Add_Text_Fld("COUNTER", "0009");
  ASSERT_EQ(Log_Deleted_Rows(kSession, v, lines), 0);
  Db_Result r = select("SELECT ITEM_ID, QTY, COUNTER, TRANS_TYPE, VOU_ID, VOU_DATE, STORE_ID, DISTR_ID, INV_TYPE, "
                       "INV_ID, REC_OWNER, TRANS_CODE FROM " +
                       physical("DS_ISSUE_DEL_TBL") + " ORDER BY ITEM_ID");
  std::vector<std::string> rows;
  std::string code;
  for (r.first(); !r.eof(); r.next()) {
    std::string row;
    for (int i = 0; i < 11; ++i) row += (i ? "|" : "") + (i == 1 ? Dec2Text(dec(r.value(i).text)) : r.value(i).text);
    rows.push_back(row);
    if (code.empty()) code = r.value(11).text;
    EXPECT_EQ(r.value(11).text, code);
  }
  EXPECT_FALSE(code.empty());
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "I1|2.5|0001|ST_IS_STO_O|1200000007|2024-05-10|S1|D1|CA|INV'9|1",
                      "I2|1|0009|ST_IS_STO_O|1200000007|2024-05-10|S1|D1|CA|INV'9|1"}));
}

TEST(Branch_Stock_Rules, CostsAndWeightInDecimals) {
  const Line_Costs c = Calc_Line_Costs(dec("0.1235"), dec("3"), 3, 2);
  EXPECT_EQ(c.item_cost, dec("0.124"));
  EXPECT_EQ(c.new_cost, dec("0.124"));
  EXPECT_EQ(c.total_cost, dec("0.37")) << "0.3705 rounded half away from zero";
  std::vector<Stock_Voucher_Line> lines(3);
  for (auto& l : lines) l.qty = dec("0.1"), l.weight = dec("0.2");
  EXPECT_EQ(Calc_Doc_Weight(lines), dec("0.06")) << "exact, no binary residue";
}

TEST(Branch_Stock_Rules, WhoseSettingsAScreenSaves) {
  struct Case {
    const char* name;
    bool admin, by_machine;
    const char* typed;
    const char* owner;
  } const cases[] = {
      {"user, own settings whatever USER_ID shows", false, false, "OTHER", "U7"},
      {"user, by machine", false, true, "PC-12", "PC-12"},
      {"administrator for a user", true, false, "U3", "U3"},
      {"administrator, empty: all users", true, false, "  ", "NO"},
      {"administrator by machine", true, true, "PC-12", "PC-12"},
  };
  for (const Case& c : cases) EXPECT_EQ(Form_Printer_Owner_Id(c.admin, c.by_machine, c.typed, "U7"), c.owner) << c.name;
}

}  // namespace
}  // namespace vdo
