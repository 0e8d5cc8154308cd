// The cashier hand-over's figures and amounts on each engine: the day's
// figures of every cashier from one grouped statement (returns lower them,
// void, other centres and other days ignored, tax added, earlier
// hand-overs subtracted) and the same for one cashier; denominations moved
// and rewritten in order; counted amounts to the cent against an
// independent integer oracle after a save and a read back; two stations
// saving one cashier's day at once. Read back with plain SQL.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/decimal.h"
#include "core/status.h"
#include "data/auto_number.h"
#include "data/schema.h"
#include "data/table_names.h"
#include "distribution/network/cash_handover.h"
#include "pay_db_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Pay_Db_Test;
using testing_distr::Signal;

class Cash_Handover_Test : public Pay_Db_Test {
 protected:
  void make_company(const std::string& comp) {
    make_pay_company(comp);
    // The users' table is the system's: made here when missing and never
    // dropped (other tests on the server use it too).
    const Table_Schema* schema = Find_Table_Schema("S_USER_TBL");
    ASSERT_NE(schema, nullptr);
    ASSERT_EQ(Apply_Table_Schema(*setup_, physical("S_USER_TBL"), Table_Schema_Columns(*schema), schema->key), 0);
    db_->force_Read_Db_Tables();
    // Users of this test only: their ids begin with the company's number.
    run_setup("DELETE FROM " + physical("S_USER_TBL") + " WHERE USER_ID LIKE '" + comp + "%'");
    comp_ = comp;
  }
  std::string comp_;
  // A user id of this test.
  std::string u(const std::string& id) const { return comp_ + id; }
  void add_user(const std::string& id, const std::string& lname, const std::string& obj_type = "U") {
    O_Flds rec;
    rec.Add_Text_Fld("OBJ_TYPE", obj_type);
    rec.Add_Text_Fld("USER_ID", u(id));
    rec.Add_Text_Fld("ANAME", lname);
    rec.Add_Text_Fld("LNAME", lname);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "S_USER_TBL", rec), 0) << id;
  }
  void add_inv(const std::string& doc, const std::string& flag, const std::string& user, const std::string& centre,
               const std::string& date, const std::string& net, const std::string& tax, int sign,
               const std::string& void_flag = "0") {
    O_Flds rec;
    rec.Add_Text_Fld("FLAG_TYPE", flag);
    rec.Add_Text_Fld("DOC_ID", doc);
    rec.Add_Text_Fld("USER_ID", u(user));
    rec.Add_Text_Fld("SL_LOC_ID", centre);
    rec.Add_Date_Fld("DOC_DATE", date);
    rec.Add_Text_Fld("NET_VAL", net);
    rec.Add_Text_Fld("INV_ADD_TAX", tax);
    rec.Add_Num_Fld("VOU_SIGN", sign);
    rec.Add_Text_Fld("VOID", void_flag);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "AR_INV_TBL", rec), 0) << doc;
  }
  void add_handover_row(const std::string& doc, const std::string& user, const std::string& centre,
                        const std::string& date, const std::string& inv_amount, const std::string& amount) {
    O_Flds rec;
    rec.Add_Text_Fld("TRANS_TYPE", kCashier_Dlv_Type);
    rec.Add_Text_Fld("DS_TRANS_NO", doc);
    rec.Add_Text_Fld("USER_NO", u(user));
    rec.Add_Text_Fld("SL_LOC_ID", centre);
    rec.Add_Date_Fld("TRANS_DATE", date);
    rec.Add_Text_Fld("INV_AMOUNT", inv_amount);
    rec.Add_Text_Fld("AMOUNT", amount);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_TRANS_DETAIL_TBL", rec), 0) << doc;
  }
  // "user|net|tax|prev inv|prev cash|to hand over"
  std::string line(const T_Cashier_Day& d) const {
    const std::string user = d.user_id.rfind(comp_, 0) == 0 ? d.user_id.substr(comp_.size()) : d.user_id;
    return user + "|" + Dec2Text(d.inv_amount) + "|" + Dec2Text(d.inv_add_tax) + "|" +
           Dec2Text(d.prev_inv_amount) + "|" + Dec2Text(d.prev_amount) + "|" + Dec2Text(d.to_hand_over);
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Cash_Handover_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Cash_Handover_Test, TheDaysFiguresOfEveryCashierAndOfOneTypedByHand) {
  make_company("951");
  for (const char* id : {"U1", "U2", "U3", "U4"}) add_user(id, std::string("Cashier ") + id);
  // A group of the same id is no cashier.
  add_user("U1", "Group U1", "G");
  const std::string day = "2024-06-03";
  // Columns: document, kind, cashier, centre, day, net, tax, sign, void.
  add_inv("1", "CA", "U1", "C1", day, "100.10", "14.014", 1);
  add_inv("2", "CR", "U1", "C1", day, "0.2", "0.028", 1);
  add_inv("3", "RC", "U1", "C1", day, "20.05", "2.807", -1);  // a cash return
  add_inv("4", "CA", "U1", "C1", day, "999", "99", 1, "1");   // void
  add_inv("5", "CA", "U1", "C2", day, "500", "50", 1);        // another centre
  add_inv("6", "CA", "U1", "C1", "2024-06-02", "700", "70", 1);  // another day
  add_inv("7", "SO", "U1", "C1", day, "800", "80", 1);        // no invoice kind of the hand-over
  add_inv("8", "CA", "U2", "C1", day, "0.1", "0", 1);
  add_inv("9", "CA", "U2", "C1", day, "0.1", "0", 1);
  add_inv("10", "CA", "U2", "C1", day, "0.1", "0", 1);
  add_inv("11", "RD", "U2", "C1", day, "0.3", "0", -1);       // a credit return
  add_inv("12", "CA", "U3", "C1", day, "50", "7", 1);
  add_inv("13", "CA", "U3", "C1", day, "50", "7", 1, "");    // VOID null is live
  // U3 handed 60 over already (57 of it counted); the other day's and the
  // other centre's hand-overs do not count.
  add_handover_row("H1", "U3", "C1", day, "60", "57");
  add_handover_row("H2", "U3", "C1", "2024-06-02", "5", "5");
  add_handover_row("H3", "U3", "C2", day, "7", "7");

  std::vector<T_Cashier_Day> days;
  ASSERT_EQ(Read_Cashier_Days(kSession, "C1", day, "", days), 0);
  std::vector<std::string> lines;
  for (const T_Cashier_Day& d : days) lines.push_back(line(d));
  EXPECT_EQ(lines, (std::vector<std::string>{"U1|80.25|11.235|0|0|91.485", "U2|0|0|0|0|0",
                                             "U3|100|14|60|57|54"}));
  EXPECT_EQ(days[0].lname, "Cashier U1");
  EXPECT_EQ(days[0].user_id, u("U1"));
  // Typed by hand: the same figures; a cashier without invoices zeros.
  for (const T_Cashier_Day& d : days) {
    T_Cashier_Day one;
    ASSERT_EQ(Read_Cashier_Day(kSession, "C1", day, d.user_id, one), 0) << d.user_id;
    EXPECT_EQ(line(one), line(d));
  }
  T_Cashier_Day none;
  ASSERT_EQ(Read_Cashier_Day(kSession, "C1", day, u("U4"), none), 0);
  EXPECT_EQ(line(none), "U4|0|0|0|0|0");
  // Hostile values are bound.
  ASSERT_EQ(Read_Cashier_Days(kSession, "C1' OR '1'='1", day, "", days), 0);
  EXPECT_TRUE(days.empty());
}

TEST_P(Cash_Handover_Test, DenominationsMoveAndAreRewrittenInOrder) {
  make_pay_company("952");
  std::vector<T_Money_Set> sets;
  for (const auto& [aname, value, held] :
       std::vector<std::tuple<const char*, const char*, bool>>{{"A", "200", false}, {"B", "0.5", true},
                                                                 {"C", "0.25", false}}) {
    T_Money_Set set;
    set.number = static_cast<int>(sets.size()) + 1;
    set.aname = set.lname = aname;
    ASSERT_EQ(Text2Dec(value, set.set_amount), 0);
    set.held = held;
    sets.push_back(set);
  }
  const auto order = [](const std::vector<T_Money_Set>& s) {
    std::string text;
    for (const T_Money_Set& set : s) text += std::to_string(set.number) + set.aname + " ";
    return text;
  };
  // Columns: index, step, moved, order after.
  const struct {
    int index, step;
    bool moved;
    const char* after;
  } moves[] = {{0, -1, false, "1A 2B 3C "}, {2, 1, false, "1A 2B 3C "}, {3, -1, false, "1A 2B 3C "},
               {2, -1, true, "1A 2C 3B "},  {0, 1, true, "1C 2A 3B "},   {1, 1, true, "1C 2B 3A "}};
  for (const auto& m : moves) {
    EXPECT_EQ(Move_Money_Set(sets, m.index, m.step), m.moved) << m.index << m.step;
    EXPECT_EQ(order(sets), m.after) << m.index << m.step;
  }
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  ASSERT_EQ(Rewrite_Money_Sets(kSession, "SA", sets), 0);
  ASSERT_EQ(End_Session_Trans(kSession), 0);
  std::string stored;
  Db_Result r = select("SELECT DS_MONEY_SET, ANAME, SET_AMOUNT, HELD FROM " + physical("DS_MONEY_SET_TBL") +
                       " ORDER BY DS_MONEY_SET");
  for (r.first(); !r.eof(); r.next()) {
    Decimal value;
    Text2Dec(r.value(2).text, value);
    stored += r.value(1).text + "=" + Dec2Text(value) + (r.value(3).text == "1" ? "(held) " : " ");
  }
  EXPECT_EQ(stored, "C=0.25 B=0.5(held) A=200 ");
  // Rewriting replaces: no row twice.
  ASSERT_EQ(Rewrite_Money_Sets(kSession, "SA", sets), 0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_MONEY_SET_TBL")), 3);
  // The dialog is offered the ones not held, in number order.
  std::vector<T_Money_Set> offered;
  ASSERT_EQ(Read_Money_Sets(kSession, true, offered), 0);
  EXPECT_EQ(order(offered), "1C 3A ");
}

// ---- To the cent

// The oracle: thousandths as integers, the product rounded half up once.
std::int64_t oracle_total(std::int64_t count_milli, std::int64_t amount_milli) {
  const __int128 micro = static_cast<__int128>(count_milli) * amount_milli;  // millionths
  return static_cast<std::int64_t>((micro + 500) / 1000);
}
std::string milli_text(std::int64_t milli) {
  const bool negative = milli < 0;
  const std::int64_t a = negative ? -milli : milli;
  std::string frac = std::to_string(a % 1000);
  frac.insert(0, 3 - frac.size(), '0');
  return (negative ? "-" : "") + std::to_string(a / 1000) + "." + frac;
}

TEST_P(Cash_Handover_Test, CountedCashToTheCent) {
  make_pay_company("953");
  // Columns: count, value, total.
  const struct {
    const char *count, *value, *total;
  } cases[] = {{"3", "0.1", "0.3"},        {"1000", "0.005", "5"},   {"7", "0.145", "1.015"},
               {"0.5", "0.005", "0.003"},  {"2.5", "0.001", "0.003"}, {"0", "200", "0"},
               {"999999", "0.999", "998999.001"}};
  Dec_Sum sum;
  for (const auto& c : cases) {
    Decimal count, value, total;
    ASSERT_EQ(Read_Cash_Cell(c.count, count), 0);
    ASSERT_EQ(Read_Cash_Cell(c.value, value), 0);
    ASSERT_EQ(Money_Set_Total(count, value, total), 0);
    EXPECT_EQ(Dec2Text(total), c.total) << c.count << " x " << c.value;
    sum.Add(total);
  }
  EXPECT_EQ(Dec2Text(sum.Total()), "999005.322");
  // Bad cells: no number or negative.
  Decimal ignored;
  for (const char* bad : {"-1", "1,5", "abc", "1.2.3", "-0.001"})
    EXPECT_EQ(Read_Cash_Cell(bad, ignored), kErr_Invalid_Data) << bad;
  EXPECT_EQ(Read_Cash_Cell(" ", ignored), 0);

  // 2,000 counted rows over 20 cashiers, stored as the screen stores them
  // and read back: each cashier's AMOUNT and DIFF equal the oracle's.
  std::mt19937 random(20240603);
  std::map<std::string, std::int64_t> cash, invoiced;
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  for (int i = 0; i < 2000; ++i) {
    const std::string user = "U" + std::to_string(1 + i % 20);
    const std::int64_t count_milli = static_cast<std::int64_t>(random() % 500) * 1000 + (i % 7 == 0 ? random() % 1000 : 0);
    const std::int64_t amount_milli = static_cast<std::int64_t>(random() % 200000) + 1;
    cash[user] += oracle_total(count_milli, amount_milli);
    O_Flds rec;
    rec.Add_Text_Fld("TRANS_TYPE", kCashier_Dlv_Type);
    rec.Add_Text_Fld("DS_TRANS_NO", "T1");
    rec.Add_Text_Fld("USER_NO", user);
    rec.Add_Text_Fld("DS_MONEY_SET", std::to_string(i));
    rec.Add_Text_Fld("SET_COUNT", milli_text(count_milli));
    rec.Add_Text_Fld("SET_AMOUNT", milli_text(amount_milli));
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_MONEY_SET_TRANS_TBL", rec), 0);
  }
  ASSERT_EQ(End_Session_Trans(kSession), 0);
  // Each cashier's AMOUNT summed in decimals from the stored rows, as the
  // screen sums the dialog's totals.
  std::map<std::string, Dec_Sum> sums;
  Db_Result rows = select("SELECT USER_NO, SET_COUNT, SET_AMOUNT FROM " + physical("DS_MONEY_SET_TRANS_TBL"));
  for (rows.first(); !rows.eof(); rows.next()) {
    Decimal count, value, total;
    ASSERT_EQ(Read_Cash_Cell(rows.value(1).text, count), 0);
    ASSERT_EQ(Read_Cash_Cell(rows.value(2).text, value), 0);
    ASSERT_EQ(Money_Set_Total(count, value, total), 0);
    sums[rows.value(0).text].Add(total);
  }
  ASSERT_EQ(sums.size(), 20u);
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  for (auto& [user, total] : sums) {
    invoiced[user] = cash[user] + (user.size() % 2 == 0 ? 1234 : -77);
    Decimal inv, diff;
    ASSERT_EQ(Text2Dec(milli_text(invoiced[user]), inv), 0);
    ASSERT_EQ(Dec_Sub(inv, total.Total(), diff), 0);
    O_Flds rec;
    rec.Add_Text_Fld("TRANS_TYPE", kCashier_Dlv_Type);
    rec.Add_Text_Fld("DS_TRANS_NO", "T1");
    rec.Add_Text_Fld("USER_NO", user);
    rec.Add_Text_Fld("AMOUNT", Dec2Text(total.Total()));
    rec.Add_Text_Fld("INV_AMOUNT", Dec2Text(inv));
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_TRANS_DETAIL_TBL", rec), 0);
    EXPECT_EQ(Dec2Text_Decimals(diff, 3), milli_text(invoiced[user] - cash[user])) << user;
  }
  ASSERT_EQ(End_Session_Trans(kSession), 0);
  Db_Result stored = select("SELECT USER_NO, AMOUNT, INV_AMOUNT FROM " + physical("DS_TRANS_DETAIL_TBL"));
  int seen = 0;
  for (stored.first(); !stored.eof(); stored.next(), ++seen) {
    Decimal amount, inv, diff;
    ASSERT_EQ(Read_Cash_Cell(stored.value(1).text, amount), 0);
    ASSERT_EQ(Read_Cash_Cell(stored.value(2).text, inv), 0);
    const std::string& user = stored.value(0).text;
    EXPECT_EQ(Dec2Text_Decimals(amount, 3), milli_text(cash[user])) << user << " " << stored.value(1).text;
    ASSERT_EQ(Dec_Sub(inv, amount, diff), 0);
    EXPECT_EQ(Dec2Text_Decimals(diff, 3), milli_text(invoiced[user] - cash[user])) << user;
  }
  EXPECT_EQ(seen, 20);
}

// ---- Two stations

TEST_P(Cash_Handover_Test, TwoStationsHandingOverOneCashierAtOnce) {
  make_company("954");
  add_user("U1", "Cashier U1");
  const std::string day = "2024-06-03";
  add_inv("1", "CA", "U1", "C1", day, "100", "14", 1);
  // Each station reads the day as the screen's "Fill Data" does, then
  // saves as the screen's save does: the turn, the check, the row.
  const auto station = [&](int n, Signal& read, Signal& go) {
    return start_station(n, [&, n](std::ostream& out) {
      T_Cashier_Day seen;
      Read_Cashier_Day(kSession, "C1", day, u("U1"), seen);
      read.send();
      go.receive();
      Start_Session_Trans(kSession);
      int rc = 0;
      std::string changed;
      {
        Auto_Number_Turn turn(kSession, Find_Table_Info_By_Name("DS_TRANS_HEADER_TBL"));
        rc = Check_Earlier_Handovers(kSession, "C1", day, {{u("U1"), seen.prev_inv_amount, seen.prev_amount}}, changed);
        if (rc == 0) {
          O_Flds rec;
          rec.Add_Text_Fld("TRANS_TYPE", kCashier_Dlv_Type);
          rec.Add_Text_Fld("DS_TRANS_NO", "S" + std::to_string(n));
          rec.Add_Text_Fld("USER_NO", u("U1"));
          rec.Add_Text_Fld("SL_LOC_ID", "C1");
          rec.Add_Date_Fld("TRANS_DATE", day);
          rec.Add_Text_Fld("INV_AMOUNT", Dec2Text(seen.to_hand_over));
          rec.Add_Text_Fld("AMOUNT", "114");
          rc = Insert_Table_Rec(kSession, "SA", "DS_TRANS_DETAIL_TBL", rec);
        }
        if (rc != 0) Set_Session_Error_No(kSession, rc);
        const int ended = End_Session_Trans(kSession);
        if (rc == 0) rc = ended;
      }
      out << rc << " " << changed << "\n";
    });
  };
  Signal read1, go1, read2, go2;
  const Station first = station(1, read1, go1);
  const Station second = station(2, read2, go2);
  read1.close_writer();
  read2.close_writer();
  ASSERT_TRUE(read1.receive());
  ASSERT_TRUE(read2.receive());
  go1.send();
  go2.send();
  const std::string told = finish_station(first) + finish_station(second);
  const std::string refused = "-1108 " + u("U1") + "\n";
  EXPECT_TRUE(told == "0 \n" + refused || told == refused + "0 \n") << told;
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_TRANS_DETAIL_TBL")), 1);
  // Filled again, only the rest is left: nothing.
  T_Cashier_Day again;
  ASSERT_EQ(Read_Cashier_Day(kSession, "C1", day, u("U1"), again), 0);
  EXPECT_EQ(line(again), "U1|100|14|114|114|0");
}

}  // namespace
}  // namespace vdo
