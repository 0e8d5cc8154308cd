// The clean-up of a service centre's old invoices: how a line is judged,
// and whole runs over a small history on both engines, checked against the
// rows the test expects and against its own sums of sold less returned.
#include "distribution/documents/branch_clean_up.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "distribution/invoices/inv_schema.h"
#include "distribution/shipments/ship_db_fixture.h"

namespace vdo {
namespace {

using testing_ship::Engine;

Decimal cu_dec(const char* text) {
  Decimal d;
  EXPECT_EQ(Text2Dec(text, d), 0) << text;
  return d;
}

TEST(Branch_Clean_Up_Rules, ALineIsSettledWhenNothingIsLeftToDeliver) {
  struct Case {
    const char *qty, *ret, *st, *ret_st, *stock;
    bool settled;
    const char *new_qty, *new_st;
  };
  const Case cases[] = {
      {"5", "2", "3", "0", "0", true, "", ""},      // 3 − 3 − 0
      {"5", "0", "0", "0", "2", false, "5", "0"},   // 5 − 0 − 2
      {"4", "1", "0", "0", "0", false, "3", "0"},   // kept with what was not returned
      {"4", "0", "0", "0", "4", true, "", ""},      // all issued
      {"0.3", "0.1", "0", "0", "0.2", true, "", ""},  // exact in decimals
      {"2", "0", "2", "1", "0", false, "2", "1"},   // ST_QTY less what came back to stock
  };
  for (const Case& c : cases) {
    T_Clean_Up_Line line;
    line.item_serial = "S";
    line.qty = cu_dec(c.qty);
    line.ret_qty = cu_dec(c.ret);
    line.st_qty = cu_dec(c.st);
    line.ret_st_qty = cu_dec(c.ret_st);
    line.stock_qty = cu_dec(c.stock);
    line.net_value = cu_dec("2.5");
    T_Kept_Line kept;
    EXPECT_EQ(Classify_Item_Line(line, &kept), c.settled) << c.qty << "/" << c.ret << "/" << c.stock;
    if (c.settled) continue;
    EXPECT_EQ(Dec2Text(kept.qty), c.new_qty);
    EXPECT_EQ(Dec2Text(kept.st_qty), c.new_st);
    EXPECT_EQ(kept.item_price, cu_dec("2.5"));
  }
  EXPECT_EQ(Default_To_Date("2026-12-15"), "2026-09-30");
  EXPECT_EQ(Default_To_Date("2026-03-31"), "2025-12-31");
  EXPECT_EQ(Default_To_Date("2024-05-01"), "2024-02-29");
  EXPECT_EQ(Clean_Up_Gift_Key(""), "0");
  EXPECT_EQ(Clean_Up_Gift_Key(" 7.0"), "7");
}

class Branch_Clean_Up_Test : public testing_ship::Ship_Db_Test {
 protected:
  void SetUp() override {
    Register_Invoice_Schema();
    Ship_Db_Test::SetUp();
  }

  void inv(const std::string& type, const std::string& id, const std::string& date, const std::string& loc = "L1",
           const std::string& org = "", const std::string& void_flag = "0") {
    O_Flds rec;
    rec.Add_Text_Fld("FLAG_TYPE", type);
    rec.Add_Text_Fld("DOC_ID", id);
    rec.Add_Date_Fld("DOC_DATE", date);
    rec.Add_Text_Fld("SL_LOC_ID", loc);
    rec.Add_Text_Fld("ORG_INV_ID", org);
    rec.Add_Text_Fld("VOID", void_flag);
    rec.Add_Text_Fld("DISTR_ID", "D1");
    insert("AR_INV_TBL", rec);
  }
  void line(const std::string& type, const std::string& id, const std::string& item, long double qty,
            long double st_qty, long double net_value = 10, const std::string& gift = "0") {
    O_Flds rec;
    rec.Add_Text_Fld("DOC_TYPE", type);
    rec.Add_Text_Fld("DOC_ID", id);
    rec.Add_Text_Fld("ITEM_ID", item);
    rec.Add_Num_Fld("QTY", qty);
    rec.Add_Num_Fld("ST_QTY", st_qty);
    rec.Add_Num_Fld("NET_VALUE", net_value);
    rec.Add_Num_Fld("NET_TOTAL", qty * net_value);
    rec.Add_Text_Fld("GIFT_TYPE", gift);
    insert("SA_INVOICES_ITEMS_TBL", rec);
  }
  // An issue voucher of the invoice with one line.
  void issued(const std::string& type, const std::string& inv_id, const std::string& item, long double qty) {
    static int n = 0;
    const std::string vou = "V" + std::to_string(++n);
    O_Flds head;
    head.Add_Text_Fld("TRANS_TYPE", "SL_IS_SLO_O");
    head.Add_Text_Fld("VOU_ID", vou);
    head.Add_Text_Fld("TRNSF_TYPE", type);
    head.Add_Text_Fld("ORG_VOU", inv_id);
    head.Add_Text_Fld("NO_MODIFY", "0");
    insert("ST_TRANS_HEADERS_TBL", head);
    O_Flds rec;
    rec.Add_Text_Fld("TRANS_TYPE", "SL_IS_SLO_O");
    rec.Add_Text_Fld("VOU_ID", vou);
    rec.Add_Text_Fld("ITEM_ID", item);
    rec.Add_Num_Fld("QTY", qty);
    rec.Add_Num_Fld("VOU_SIGN", -1);
    rec.Add_Num_Fld("RATIO", 0);
    insert("ST_TRANS_DETAILS_TBL", rec);
  }

  // Every row of the select, each column's text trimmed.
  std::vector<std::vector<std::string>> rows_of(const std::string& sql) {
    Db_Result r = select(sql);
    std::vector<std::vector<std::string>> out;
    for (r.first(); !r.is_empty() && !r.eof(); r.next()) {
      std::vector<std::string> row;
      for (std::size_t c = 0; c < r.columns().size(); ++c) row.push_back(Trim_Text(r.value(static_cast<int>(c)).text));
      out.push_back(std::move(row));
    }
    return out;
  }
  // "TYPE/ID" of every invoice left, in order.
  std::string invoices() {
    std::string out;
    for (const auto& r : rows_of("SELECT FLAG_TYPE, DOC_ID FROM " + physical("AR_INV_TBL") + " ORDER BY FLAG_TYPE, DOC_ID"))
      out += (out.empty() ? "" : " ") + r[0] + "/" + r[1];
    return out;
  }
  // "TYPE/ID/ITEM=QTY:ST:TOTAL" of every line left, in order.
  std::string lines() {
    std::string out;
    for (const auto& r : rows_of("SELECT DOC_TYPE, DOC_ID, ITEM_ID, QTY, ST_QTY, NET_TOTAL FROM " +
                                 physical("SA_INVOICES_ITEMS_TBL") + " ORDER BY DOC_TYPE, DOC_ID, ITEM_ID"))
      out += (out.empty() ? "" : " ") + r[0] + "/" + r[1] + "/" + r[2] + "=" + number(r[3]) + ":" + number(r[4]) + ":" +
             number(r[5]);
    return out;
  }
  static std::string number(const std::string& text) {
    Decimal d;
    return Text2Dec(Trim_Text(text), d) == 0 ? Dec2Text(d) : text;
  }
  // Sold less returned per original line ("TYPE/ID/ITEM" → quantity), by
  // the test's own query over originals and their returns.
  std::map<std::string, std::string> net_sold() {
    std::map<std::string, std::string> out;
    const std::string inv = physical("AR_INV_TBL"), items = physical("SA_INVOICES_ITEMS_TBL");
    for (const auto& r : rows_of(
             "SELECT O.FLAG_TYPE, O.DOC_ID, L.ITEM_ID, L.QTY - COALESCE((SELECT SUM(RL.QTY) FROM " + inv + " R, " + items +
            " RL WHERE R.ORG_INV_ID = O.DOC_ID AND R.FLAG_TYPE = CASE O.FLAG_TYPE WHEN 'CA' THEN 'RC' ELSE 'RD' END"
            " AND RL.DOC_TYPE = R.FLAG_TYPE AND RL.DOC_ID = R.DOC_ID AND RL.ITEM_ID = L.ITEM_ID), 0) FROM " +
            inv + " O, " + items + " L WHERE O.FLAG_TYPE IN ('CA', 'CR') AND L.DOC_TYPE = O.FLAG_TYPE AND L.DOC_ID = O.DOC_ID"))
      out[r[0] + "/" + r[1] + "/" + r[2]] = number(r[3]);
    return out;
  }

  T_DS_Branch_Clean_Up cleaner(const std::string& to_date, int days = 60, bool other_branches = true) {
    return T_DS_Branch_Clean_Up(kSession, {"L1", to_date, days, other_branches});
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Branch_Clean_Up_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// One window over a small history: settled lines and invoices go, open
// ones are rewritten, the returns folded into them go, and what was sold
// less returned stays as it was for every line kept.
TEST_P(Branch_Clean_Up_Test, SettledLinesGoOpenOnesKeepWhatWasSoldLessReturned) {
  // C1: one settled line (A, all issued) and one open (B, 5 sold, 2 issued).
  inv("CA", "C1", "2020-01-10");
  line("CA", "C1", "A", 2, 0);
  line("CA", "C1", "B", 5, 0, 4);
  issued("CA", "C1", "A", 2);
  issued("CA", "C1", "B", 2);
  // C2: 5 sold, 2 returned (a voided return counts too), 3 issued: settled.
  inv("CA", "C2", "2020-01-11");
  line("CA", "C2", "A", 5, 3);
  inv("RC", "R2", "2020-01-12", "L1", "C2", "1");
  line("RC", "R2", "A", 2, 0);
  // K1: 4 sold, 1 returned, nothing issued: kept as 3.
  inv("CR", "K1", "2020-01-15");
  line("CR", "K1", "A", 4, 0, 2.5);
  inv("RD", "RK", "2020-04-20", "L1", "K1");
  line("RD", "RK", "A", 1, 0, 2.5);
  // Another centre's original: its return stays; an original of this
  // centre after the cut-off: its return stays.
  inv("CA", "X1", "2020-01-10", "L2");
  line("CA", "X1", "A", 1, 0);
  inv("RC", "RX", "2020-01-12", "L1", "X1");
  line("RC", "RX", "A", 1, 0);
  inv("CA", "LATE", "2020-06-01");
  line("CA", "LATE", "A", 3, 0);
  inv("RC", "RL", "2020-01-20", "L1", "LATE");
  line("RC", "RL", "A", 1, 0);
  const std::map<std::string, std::string> before = net_sold();

  T_DS_Branch_Clean_Up run = cleaner("2020-03-31", 90, false);
  const T_Clean_Up_Result result = run.Run();
  EXPECT_TRUE(result.ran);
  EXPECT_EQ(result.windows, 1);
  EXPECT_EQ(result.first_failure, 0);

  EXPECT_EQ(invoices(), "CA/C1 CA/LATE CA/X1 CR/K1 RC/RL RC/RX");
  EXPECT_EQ(lines(), "CA/C1/B=5:0:20 CA/LATE/A=3:0:30 CA/X1/A=1:0:10 CR/K1/A=3:0:7.5 RC/RL/A=1:0:10 RC/RX/A=1:0:10");
  const std::map<std::string, std::string> after = net_sold();
  for (const auto& [key, qty] : after) {
    ASSERT_TRUE(before.contains(key)) << key;
    EXPECT_EQ(before.at(key), qty) << key;
  }
}

// Two lines of one item share what came back of it, each up to its own
// quantity: 2 + 3 sold, 3 returned leaves 2, whatever order they load in.
TEST_P(Branch_Clean_Up_Test, LinesOfOneItemShareItsReturn) {
  inv("CA", "D1", "2020-01-10");
  line("CA", "D1", "A", 2, 0);
  line("CA", "D1", "A", 3, 0);
  inv("RC", "RD1", "2020-01-11", "L1", "D1");
  line("RC", "RD1", "A", 3, 0);
  EXPECT_EQ(cleaner("2020-03-31", 90).Run().first_failure, 0);
  EXPECT_EQ(value_of("SELECT SUM(QTY) FROM " + physical("SA_INVOICES_ITEMS_TBL")).substr(0, 1), "2");
  EXPECT_EQ(invoices(), "CA/D1");
}

TEST_P(Branch_Clean_Up_Test, WindowsSkipDateGapsAndStopAtTheCutOff) {
  // A Gregorian company: windows of Gregorian days.
  const T_Date_Type shown = Main_Data().Date_Type;
  Main_Data().Date_Type = GREGORIAN;
  EXPECT_EQ(Default_To_Date("2026-12-15"), "2026-09-30");
  inv("CA", "A1", "2020-01-01");
  inv("CA", "A2", "2020-03-01");
  inv("CA", "A3", "2020-05-10");
  inv("CA", "A4", "2020-09-01");
  T_DS_Branch_Clean_Up run = cleaner("2020-06-30", 60);
  ASSERT_EQ(run.Next_Run_Window("0000-00-00"), 0);
  EXPECT_EQ(run.From() + ".." + run.To(), "2020-01-01..2020-03-01");
  ASSERT_EQ(run.Next_Run_Window(run.To()), 0);
  EXPECT_EQ(run.From() + ".." + run.To(), "2020-05-10..2020-06-30");  // lowered to the cut-off
  EXPECT_EQ(run.Next_Run_Window(run.To()), -1);
  EXPECT_EQ(cleaner("2021-12-31").Next_Run_Window("2020-09-01"), kErr_No_Data);

  // The whole run goes through the same two windows.
  std::vector<std::string> shown_windows;
  run.On_Window = [&](int n, const std::string& from, const std::string& to) {
    shown_windows.push_back(std::to_string(n) + ":" + from + ".." + to);
  };
  EXPECT_EQ(run.Run().windows, 2);
  EXPECT_EQ(shown_windows, (std::vector<std::string>{"1:2020-01-01..2020-03-01", "2:2020-05-10..2020-06-30"}));
  Main_Data().Date_Type = shown;
}

// A Hijri company stores Hijri dates: its windows count Hijri days
// (Jumada I 1441 has 30, Jumada II 29), where Gregorian counting of the
// same texts would end the second window on 07-09.
TEST_P(Branch_Clean_Up_Test, AHijriCompanysWindowsCountHijriDays) {
  const T_Date_Type shown = Main_Data().Date_Type;
  Main_Data().Date_Type = HEJRY;
  inv("CA", "A1", "1441-01-01");
  inv("CA", "A2", "1441-03-01");
  inv("CA", "A3", "1441-05-10");
  inv("CA", "A4", "1441-09-01");
  T_DS_Branch_Clean_Up run = cleaner("1441-08-29", 60);
  std::vector<std::string> windows;
  run.On_Window = [&](int n, const std::string& from, const std::string& to) {
    windows.push_back(std::to_string(n) + ":" + from + ".." + to);
  };
  EXPECT_EQ(run.Run().windows, 2);
  EXPECT_EQ(windows, (std::vector<std::string>{"1:1441-01-01..1441-03-02", "2:1441-05-10..1441-07-11"}));
  Main_Data().Date_Type = shown;
}

TEST_P(Branch_Clean_Up_Test, OtherCentresInvoicesGoOnlyWhenAsked) {
  inv("CA", "O1", "2020-01-05", "L2");
  line("CA", "O1", "A", 1, 0);
  inv("CR", "O2", "2020-01-06", "L3", "", "1");  // voided: its header goes, its lines stay
  line("CR", "O2", "A", 1, 0);
  inv("CA", "M1", "2020-01-07");
  line("CA", "M1", "A", 2, 0);
  inv("CA", "O3", "2020-05-01", "L2");  // after the cut-off
  line("CA", "O3", "A", 1, 0);

  EXPECT_EQ(cleaner("2020-02-28", 60, false).Run().first_failure, 0);
  EXPECT_EQ(invoices(), "CA/M1 CA/O1 CA/O3 CR/O2");

  EXPECT_EQ(cleaner("2020-02-28").Run().first_failure, 0);
  EXPECT_EQ(invoices(), "CA/M1 CA/O3");
  EXPECT_EQ(lines(), "CA/M1/A=2:0:20 CA/O3/A=1:0:10 CR/O2/A=1:0:10");
}

TEST_P(Branch_Clean_Up_Test, SerialsAreDeletedInStatementsOfFiveHundred) {
  inv("CA", "BIG", "2020-01-05");
  for (int i = 0; i < 1200; ++i) line("CA", "BIG", "I" + std::to_string(1000 + i), 1, 0);
  TStringList serials;
  for (const auto& r : rows_of("SELECT S_SERIAL FROM " + physical("SA_INVOICES_ITEMS_TBL"))) serials.push_back(r[0]);
  ASSERT_EQ(serials.size(), 1200u);
  T_DS_Branch_Clean_Up run = cleaner("2020-12-31");
  ASSERT_EQ(run.Delete_By_Serials("SA_Invoices_Items_Tbl", serials), 0);
  EXPECT_EQ(run.Delete_Statements(), 3);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("SA_INVOICES_ITEMS_TBL")), 0);
}

// A window whose clean-up fails is rolled back alone and named; the run
// goes on, so the windows before and after it are done.
TEST_P(Branch_Clean_Up_Test, AFailingWindowIsNamedAndLeftAsItWas) {
  for (const auto& [id, date] : std::vector<std::pair<std::string, std::string>>{
           {"W1", "2020-01-05"}, {"W2", "2020-03-05"}, {"W3", "2020-05-05"}}) {
    inv("CA", id, date);
    line("CA", id, "A", 1, 0);
    issued("CA", id, "A", 1);
  }
  inv("CA", "W2B", "2020-03-06", "L2");  // another centre's, in the failing window
  const std::string trigger = "T" + prefix_;
  const std::string table = physical("SA_INVOICES_ITEMS_TBL");
  if (mariadb())
    run_setup("CREATE TRIGGER " + trigger + " BEFORE DELETE ON " + table +
              " FOR EACH ROW BEGIN IF OLD.DOC_ID = 'W2' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; "
              "END IF; END");
  else
    run_setup("CREATE TRIGGER " + trigger + " BEFORE DELETE ON " + table +
              " WHEN OLD.DOC_ID = 'W2' BEGIN SELECT RAISE(ABORT, 'refused'); END");

  const T_Clean_Up_Result result = cleaner("2020-12-31", 30).Run();
  EXPECT_EQ(result.windows, 3);
  EXPECT_NE(result.first_failure, 0);
  EXPECT_EQ(result.failed_from + ".." + result.failed_to, "2020-03-05..2020-04-04");
  // W2 kept whole; the other centre's invoice of that window went in its
  // own transaction, before the clean-up failed.
  EXPECT_EQ(invoices(), "CA/W2");
  EXPECT_EQ(lines(), "CA/W2/A=1:0:10");
  run_setup("DROP TRIGGER " + trigger);
}

}  // namespace
}  // namespace vdo
