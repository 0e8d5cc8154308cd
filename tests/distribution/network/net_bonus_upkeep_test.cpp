// Net-bonus upkeep on each engine: one row entered or corrected (its
// payment code kept), the bonus of listed distributors held and released,
// and the spreadsheet changes (hold, remove, modify, add) with their
// failures rolled back. Read back with plain SQL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/code_format.h"
#include "core/codec.h"
#include "core/data_table.h"
#include "core/status.h"
#include "distribution/network/net_bonus_upkeep.h"
#include "distribution/network/pay_rules.h"
#include "pay_db_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Pay_Db_Test;

class Net_Bonus_Upkeep_Test : public Pay_Db_Test {
 protected:
  std::string comp(int n) const {
    return (GetParam() == Engine::sqlite ? "W" : "Y") + std::string(n < 10 ? "0" : "") + std::to_string(n);
  }

  // "distributor|month|type|status|amount|bonus|aname|lname|exp" of the
  // rows, in order.
  std::vector<std::string> rows(const std::string& where = "") {
    std::vector<std::string> out;
    Db_Result r = select("SELECT DISTR_ID, PERIOD_DATE, BONUS_TYPE, TRANS_STATUS, TRANS_AMOUNT, BONUS_AMOUNT, ANAME, "
                         "LNAME, EXP_DATE FROM " +
                         physical("DS_MONTH_DISTR_NET_BONUS_TBL") + (where.empty() ? "" : " WHERE " + where) +
                         " ORDER BY DISTR_ID, PERIOD_DATE, BONUS_TYPE, ANAME, TRANS_AMOUNT");
    for (r.first(); !r.eof(); r.next()) {
      std::string row;
      for (int c = 0; c < 9; ++c) {
        std::string v = r.value(c).text;
        if (c == 1 || c == 8) v = v.substr(0, 10);
        if (c == 4 || c == 5) {
          Decimal d;
          if (Text2Dec(v, d) == 0) v = Dec2Text(d);
        }
        row += (c > 0 ? "|" : "") + v;
      }
      out.push_back(row);
    }
    return out;
  }
  // Runs the step in a session transaction of its own; its status, or the
  // end's.
  template <class F>
  int in_trans(F step) {
    EXPECT_EQ(Start_Session_Trans(kSession), 0);
    const int rc = step();
    if (rc != 0 && session_.error_no == 0) session_.error_no = rc;
    const int ended = End_Session_Trans(kSession);
    return rc != 0 ? rc : ended;
  }
  static void sheet(O_Data_Table& table, T_Bonus_Sheet kind, const std::vector<std::vector<std::string>>& cells) {
    Set_Bonus_Sheet_Columns(kind, table);
    for (const auto& line : cells) {
      const int row = table.Add_Empty_Row() - 1;
      for (std::size_t c = 0; c < line.size(); ++c) table.Set_Value_astext(row, static_cast<int>(c), line[c]);
    }
  }
  // D1 and D2 with both types in March, D3 with the monthly one, D1 in April.
  void make_month(const std::string& company) {
    make_pay_company(company);
    add_net("D1", "2024-03-01", "1", 100);
    add_net("D1", "2024-03-01", "2", 10);
    add_net("D2", "2024-03-01", "1", 200);
    add_net("D2", "2024-03-01", "2", 20);
    add_net("D3", "2024-03-01", "1", 300);
    add_net("D1", "2024-04-01", "1", 400);
    session_.error_no = 0;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Net_Bonus_Upkeep_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// A new entry is inserted with the header's month, type and expiry date; a
// stored one is corrected by its row id: amounts, status and description,
// its payment code kept in LNAME while the description goes to ANAME.
TEST_P(Net_Bonus_Upkeep_Test, Entries_Inserted_Or_Corrected_Keeping_The_Payment_Code) {
  make_pay_company(comp(1));
  add_net("D1", "2024-03-01", "1", 100, "0", "2024-06-30", "old", "001153");
  add_net("D2", "2024-03-01", "1", 50, "0", "", "old", "old text");
  session_.error_no = 0;

  T_Net_Bonus_Entry fresh{"D3", "2024-03-01", "2", "2024-05-31", "1", Utf8_To_Cp1256("جديد"), "new", {}, {}, ""};
  ASSERT_EQ(Text2Dec("12.5", fresh.trans_amount), 0);
  ASSERT_EQ(Text2Dec("10", fresh.bonus_amount), 0);
  ASSERT_EQ(in_trans([&] { return Save_Net_Bonus_Entry(kSession, fresh); }), 0);
  EXPECT_FALSE(fresh.serial.empty());

  T_Net_Bonus_Row stored;
  for (const char* distr : {"D1", "D2"}) {
    ASSERT_EQ(Read_Net_Bonus_Row(kSession, distr, "2024-03-17", "1", stored), 0) << distr;
    T_Net_Bonus_Entry fix{distr, "2024-03-01", "1", "2024-07-31", "1", "held now", "held now", {}, {}, stored.serial};
    ASSERT_EQ(Text2Dec("75.25", fix.trans_amount), 0);
    ASSERT_EQ(Text2Dec("70", fix.bonus_amount), 0);
    ASSERT_EQ(in_trans([&] { return Save_Net_Bonus_Entry(kSession, fix); }), 0) << distr;
  }
  const std::vector<std::string> expected = {
      "D1|2024-03-01|1|1|75.25|70|held now|001153|2024-07-31",
      "D2|2024-03-01|1|1|75.25|70|held now|held now|2024-07-31",
      "D3|2024-03-01|2|1|12.5|10|" + Utf8_To_Cp1256("جديد") + "|new|2024-05-31",
  };
  EXPECT_EQ(rows(), expected);
  EXPECT_EQ(Read_Net_Bonus_Row(kSession, "D9", "2024-03-01", "1", stored), kErr_No_Data);

  // A stored row gone meanwhile: nothing written, the save rolls back.
  T_Net_Bonus_Entry gone{"D1", "2024-03-01", "1", "", "0", "x", "x", {}, {}, "NO-SUCH-ROW"};
  EXPECT_EQ(in_trans([&] { return Save_Net_Bonus_Entry(kSession, gone); }), kErr_No_Data);
  EXPECT_EQ(rows(), expected);
}

// Holding sets "1" on the listed distributors' rows of the month and type
// only; releasing sets "0"; an empty list changes nothing; a list longer
// than one batch and hostile ids are bound, never pasted.
TEST_P(Net_Bonus_Upkeep_Test, Holding_Listed_Distributors_Of_The_Month_And_Type) {
  make_month(comp(2));
  const std::string hostile = "x' OR '1'='1";
  add_net(hostile, "2024-03-01", "1", 5);
  add_net("%", "2024-03-01", "1", 6);
  session_.error_no = 0;
  long long changed = 0;
  ASSERT_EQ(in_trans([&] {
              return Set_Net_Bonus_Status(kSession, "2024-03-20", "1", {"D1", "D2", hostile, "D9"}, "1", &changed);
            }),
            0);
  EXPECT_EQ(changed, 3);
  const auto held = [&] {
    std::vector<std::string> out;
    Db_Result r = select("SELECT DISTR_ID, PERIOD_DATE, BONUS_TYPE FROM " + physical("DS_MONTH_DISTR_NET_BONUS_TBL") +
                         " WHERE TRANS_STATUS = '1' ORDER BY DISTR_ID, PERIOD_DATE, BONUS_TYPE");
    for (r.first(); !r.eof(); r.next())
      out.push_back(r.value(0).text + "|" + r.value(1).text.substr(0, 7) + "|" + r.value(2).text);
    return out;
  };
  EXPECT_EQ(held(), (std::vector<std::string>{"D1|2024-03|1", "D2|2024-03|1", hostile + "|2024-03|1"}));

  ASSERT_EQ(in_trans([&] { return Set_Net_Bonus_Status(kSession, "2024-03-01", "1", {"D2"}, "0"); }), 0);
  EXPECT_EQ(held(), (std::vector<std::string>{"D1|2024-03|1", hostile + "|2024-03|1"}));
  ASSERT_EQ(in_trans([&] { return Set_Net_Bonus_Status(kSession, "2024-03-01", "1", {}, "0"); }), 0);
  EXPECT_EQ(held().size(), 2u);

  // 1,203 ids: three statements, every listed row held.
  std::vector<std::string> many;
  for (int i = 0; i < 1203; ++i) many.push_back("D" + std::to_string(i));
  ASSERT_EQ(in_trans([&] { return Set_Net_Bonus_Status(kSession, "2024-03-01", "2", many, "1", &changed); }), 0);
  EXPECT_EQ(changed, 2);  // D1 and D2's named bonus
  EXPECT_EQ(held().size(), 4u);
}

struct Sheet_Case {
  const char* name;
  T_Bonus_Sheet kind;
  const char* type;
  std::vector<std::vector<std::string>> cells;
  int status;
  std::vector<std::string> expected;  // the March rows after the change
};

// The spreadsheet family over one month: each case starts from the same
// rows (D1, D2 both types, D3 monthly, D1 in April untouched).
TEST_P(Net_Bonus_Upkeep_Test, Sheet_Changes_Table_Of_Cases) {
  const std::string m = "2024-03-01";
  const std::string untouched_d3 = "D3|" + m + "|1|0|300|300|||";
  const std::vector<Sheet_Case> cases = {
      {"stop both types", T_Bonus_Sheet::stop, "0", {{"D1", "no ID"}},
       0,
       {"D1|" + m + "|1|1|100|100|no ID||", "D1|" + m + "|2|1|10|10|no ID||", "D2|" + m + "|1|0|200|200|||",
        "D2|" + m + "|2|0|20|20|||", untouched_d3}},
      {"stop monthly", T_Bonus_Sheet::stop, "1", {{"D1", "r1"}, {"D2", "r2"}},
       0,
       {"D1|" + m + "|1|1|100|100|r1||", "D1|" + m + "|2|0|10|10|||", "D2|" + m + "|1|1|200|200|r2||",
        "D2|" + m + "|2|0|20|20|||", untouched_d3}},
      {"stop named", T_Bonus_Sheet::stop, "2", {{"D2", "r"}},
       0,
       {"D1|" + m + "|1|0|100|100|||", "D1|" + m + "|2|0|10|10|||", "D2|" + m + "|1|0|200|200|||",
        "D2|" + m + "|2|1|20|20|r||", untouched_d3}},
      {"remove both types", T_Bonus_Sheet::remove, "0", {{"D1"}, {"D3"}, {"D9"}},
       0,
       {"D2|" + m + "|1|0|200|200|||", "D2|" + m + "|2|0|20|20|||"}},
      {"remove named", T_Bonus_Sheet::remove, "2", {{"D1"}, {"D2"}, {"D3"}},
       0,
       {"D1|" + m + "|1|0|100|100|||", "D2|" + m + "|1|0|200|200|||", untouched_d3}},
      {"modify", T_Bonus_Sheet::modify, "1", {{"D2", "250.5"}},
       0,
       {"D1|" + m + "|1|0|100|100|||", "D1|" + m + "|2|0|10|10|||", "D2|" + m + "|1|0|250.5|250.5|||",
        "D2|" + m + "|2|0|20|20|||", untouched_d3}},
      {"add beside an existing row", T_Bonus_Sheet::add, "2", {{"D3", "7", "gift"}, {"D1", "1.25", ""}},
       0,
       {"D1|" + m + "|1|0|100|100|||", "D1|" + m + "|2|0|1.25|1.25|||2024-05-31", "D1|" + m + "|2|0|10|10|||",
        "D2|" + m + "|1|0|200|200|||", "D2|" + m + "|2|0|20|20|||", "D3|" + m + "|1|0|300|300|||",
        "D3|" + m + "|2|0|7|7|gift||2024-05-31"}},
      // Failures roll every row of the sheet back.
      {"an amount that is no number", T_Bonus_Sheet::add, "1", {{"D3", "5", ""}, {"D1", "abc", ""}},
       kErr_Invalid_Number, {}},
      {"modify a distributor without a row", T_Bonus_Sheet::modify, "2", {{"D1", "5"}, {"D3", "5"}},
       kDS_No_Month_Bonus, {}},
      {"stop a distributor without a row", T_Bonus_Sheet::stop, "1", {{"D1", "r"}, {"D9", "r"}},
       kDS_No_Month_Bonus, {}},
      {"modify both types", T_Bonus_Sheet::modify, "0", {{"D1", "5"}}, kErr_Invalid_Data, {}},
  };
  const std::vector<std::string> start = {"D1|" + m + "|1|0|100|100|||", "D1|" + m + "|2|0|10|10|||",
                                          "D2|" + m + "|1|0|200|200|||", "D2|" + m + "|2|0|20|20|||",
                                          untouched_d3};
  int n = 10;
  for (const Sheet_Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_month(comp(n++));
    O_Data_Table table;
    sheet(table, c.kind, c.cells);
    int failed = -2;
    const int rc = in_trans(
        [&] { return Apply_Bonus_Sheet(kSession, c.kind, {"2024-03-15", c.type, "2024-05-31"}, table, &failed); });
    EXPECT_EQ(rc, c.status);
    EXPECT_EQ(rows("PERIOD_DATE < '2024-04-01'"), c.status == 0 ? c.expected : start);
    EXPECT_EQ(rows("PERIOD_DATE >= '2024-04-01'"), (std::vector<std::string>{"D1|2024-04-01|1|0|400|400|||"}));
    if (c.status != 0) {
      EXPECT_GE(failed, c.status == kErr_Invalid_Data ? -1 : 1);
    }
  }
}

// Heading rows go (any id between "A" and "Z" or "a" and "z", so also
// "abc"; "Zed", after "Z", stays), numeric ids take the dictionary's format; ids with
// quotes, "%" and Arabic are added and removed as they stand.
TEST_P(Net_Bonus_Upkeep_Test, Sheet_Ids_Cleaned_And_Hostile_Ids_Round_Trip) {
  make_pay_company(comp(3));
  O_Format format;
  format.SetLength(6);
  format.SetPad_Zero(kLogicTrue);
  O_Data_Table padded;
  sheet(padded, T_Bonus_Sheet::remove, {{"DISTR_ID"}, {"117"}, {"abc"}, {" 2 "}, {"Zed"}});
  Clean_Bonus_Sheet(padded, &format);
  ASSERT_EQ(padded.Rows_Count(), 3);
  EXPECT_EQ(padded.Get_Value_astext(0, 0), "000117");
  EXPECT_EQ(padded.Get_Value_astext(1, 0), "000002");

  const std::string arabic = Utf8_To_Cp1256("عضو");
  const std::vector<std::string> hostile = {"1'b", "2\" OR 1=1 --", "%", "1_%", arabic};
  O_Data_Table table;
  std::vector<std::vector<std::string>> cells = {{"DISTR_ID", "BONUS_AMOUNT", "NOTES"}};
  for (const std::string& id : hostile) cells.push_back({id, "1", id});
  sheet(table, T_Bonus_Sheet::add, cells);
  Clean_Bonus_Sheet(table, nullptr);
  ASSERT_EQ(table.Rows_Count(), 5);
  ASSERT_EQ(in_trans([&] { return Apply_Bonus_Sheet(kSession, T_Bonus_Sheet::add, {"2024-03-01", "1", ""}, table); }),
            0);
  for (const std::string& id : hostile) {
    T_Net_Bonus_Row row;
    ASSERT_EQ(Read_Net_Bonus_Row(kSession, id, "2024-03-01", "1", row), 0) << id;
    EXPECT_EQ(row.distr_id, id);
    EXPECT_EQ(row.aname, id);
  }
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_MONTH_DISTR_NET_BONUS_TBL")), 5);

  // Removing "%" removes that id only.
  O_Data_Table remove;
  sheet(remove, T_Bonus_Sheet::remove, {{"%"}, {"1'b"}, {arabic}});
  ASSERT_EQ(in_trans([&] {
              return Apply_Bonus_Sheet(kSession, T_Bonus_Sheet::remove, {"2024-03-01", "0", ""}, remove);
            }),
            0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_MONTH_DISTR_NET_BONUS_TBL")), 2);
}

// 20,000 rows added in one transaction, then removed in bounded batches:
// every row is checked, never the time.
TEST_P(Net_Bonus_Upkeep_Test, Large_Sheets_Add_And_Remove_Every_Row) {
  make_pay_company(comp(4));
  constexpr int kRows = 20000;
  O_Data_Table add;
  Set_Bonus_Sheet_Columns(T_Bonus_Sheet::add, add);
  O_Data_Table remove;
  Set_Bonus_Sheet_Columns(T_Bonus_Sheet::remove, remove);
  for (int i = 0; i < kRows; ++i) {
    const std::string id = "L" + std::to_string(100000 + i);
    int row = add.Add_Empty_Row() - 1;
    add.Set_Value_astext(row, 0, id);
    add.Set_Value_astext(row, 1, std::to_string(i % 7) + ".5");
    row = remove.Add_Empty_Row() - 1;
    remove.Set_Value_astext(row, 0, id);
  }
  ASSERT_EQ(in_trans([&] { return Apply_Bonus_Sheet(kSession, T_Bonus_Sheet::add, {"2024-03-01", "1", ""}, add); }),
            0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_MONTH_DISTR_NET_BONUS_TBL")), kRows);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_MONTH_DISTR_NET_BONUS_TBL") +
                     " WHERE TRANS_AMOUNT = 3.5 AND BONUS_AMOUNT = 3.5"),
            (kRows + 6 - 3) / 7);
  ASSERT_EQ(in_trans([&] {
              return Apply_Bonus_Sheet(kSession, T_Bonus_Sheet::remove, {"2024-03-01", "1", ""}, remove);
            }),
            0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_MONTH_DISTR_NET_BONUS_TBL")), 0);
}

}  // namespace
}  // namespace vdo
