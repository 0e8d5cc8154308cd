// The candidates of the choose-program dialog and the gift rows of a
// choice on both engines: the tables' columns when there is nothing, the
// whole-invoice BP offers and the activation offers beside the program
// choices, a month-2 choice of both months giving both months' items, the
// period the programs of a date span, a distributor's program gift lines,
// and two companies in one database, each read in the session given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/query.h"
#include "distribution/invoices/offer_bp.h"
#include "distribution/invoices/program_db_fixture.h"
#include "distribution/invoices/program_gifts.h"
#include "distribution/invoices/two_company_fixture.h"

namespace vdo {
namespace {

using testing_invoices::Engine;
using testing_invoices::Offer_Extra;
using testing_invoices::Program_Db_Test;
using testing_invoices::Program_Def;

class Program_Gifts_Test : public testing_invoices::Two_Company_Test<Program_Db_Test> {
 protected:
  void SetUp() override {
    Two_Company_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    distributor("D1");
  }

  static std::vector<std::string> column_ids(const O_Data_Table& table) {
    std::vector<std::string> ids;
    for (int i = 0; i < table.Columns_Count(); ++i) ids.push_back(table.Get_Column_Item(i)->Id());
    return ids;
  }

  // Rows as "TYPE:PROG_ID:CHOICE:BPxTIMES".
  static std::string candidates(const O_Data_Table& table) {
    std::string out;
    for (int row = 0; row < table.Rows_Count(); ++row) {
      if (!out.empty()) out += " ";
      out += table.Get_Cell_AsText("OFFER_TYPE", row) + ":" + table.Get_Cell_AsText("PROG_ID", row) + ":" +
             table.Get_Cell_AsText("CHOICE", row) + ":" + Num2Text(table.Get_Cell_AsNum("BP", row)) + "x" +
             std::to_string(table.Get_Cell_AsInt("TIMES", row));
    }
    return out;
  }

  // Gift rows as "TYPE:PROG_ID:ITEM_CHOICE:ITEM:QTYxTIMES@BP".
  static std::string gift_items(const O_Data_Table& table) {
    std::string out;
    for (int row = 0; row < table.Rows_Count(); ++row) {
      if (!out.empty()) out += " ";
      out += table.Get_Cell_AsText("OFFER_TYPE", row) + ":" + table.Get_Cell_AsText("PROG_ID", row) + ":" +
             table.Get_Cell_AsText("ITEM_CHOICE", row) + ":" + table.Get_Cell_AsText("ITEM_ID", row) + ":" +
             Num2Text(table.Get_Cell_AsNum("QTY", row)) + "x" + std::to_string(table.Get_Cell_AsInt("TIMES", row)) +
             "@" + Num2Text(table.Get_Cell_AsNum("BP", row));
    }
    return out;
  }

  static void chosen_row(O_Data_Table& chosen, const std::string& type, const std::string& id,
                         const std::string& choice, int times, const std::string& bp, const std::string& item = "") {
    const int row = chosen.Add_Empty_Row() - 1;
    chosen.Set_Cell_AsText("OFFER_TYPE", row, type);
    chosen.Set_Cell_AsText("PROG_ID", row, id);
    chosen.Set_Cell_AsText("CHOICE", row, choice);
    chosen.Set_Cell_AsInt("TIMES", row, times);
    chosen.Set_Cell_AsNum("BP", row, Text2Num(bp));
    chosen.Set_Cell_AsText("ITEM_ID", row, item);
  }

  Program_Gift_Request request(const std::string& date, int invoice_bp) {
    Program_Gift_Request r;
    r.session_id = kSession;
    r.loc_id = "L1";
    r.distr_id = "D1";
    r.join_date = "2020-01-01";
    r.offer_date = date;
    r.invoice_bp = Decimal::Of_Int(invoice_bp);
    return r;
  }

  // A distributor's gift line of an invoice of the type on the date.
  void gift_line(const std::string& session, const std::string& type, const std::string& id,
                 const std::string& distr, const std::string& date, const std::string& item, const std::string& qty,
                 const std::string& gift_type, const std::string& tag, const std::string& void_flag = "0") {
    O_Flds head;
    head.Add_Text_Fld("FLAG_TYPE", type);
    head.Add_Text_Fld("DOC_ID", id);
    head.Add_Text_Fld("DISTR_ID", distr);
    head.Add_Date_Fld("DOC_DATE", date);
    head.Add_Num_Fld("VOU_SIGN", Inv_Vou_Sign(type));
    head.Add_Text_Fld("VOID", void_flag);
    head.Add_Date_Fld("ADD_DATE", date);
    ASSERT_EQ(Insert_Table_Rec(session, "SA", "AR_INV_TBL", head), 0) << id;
    O_Flds line;
    line.Add_Text_Fld("DOC_TYPE", type);
    line.Add_Text_Fld("DOC_ID", id);
    line.Add_Text_Fld("ITEM_ID", item);
    line.Add_Num_Fld("QTY", Text2Num(qty));
    line.Add_Num_Fld("ST_QTY", Text2Num(qty));
    line.Add_Text_Fld("GIFT_TYPE", gift_type);
    line.Add_Text_Fld("DS_PRIZE_ROW_ID", tag);
    ASSERT_EQ(Insert_Table_Rec(session, "SA", "SA_INVOICES_ITEMS_TBL", line), 0) << id;
  }

  void item_named(const std::string& session, const std::string& id, const std::string& name) {
    O_Flds rec;
    rec.Add_Text_Fld("ITEM_ID", id);
    rec.Add_Text_Fld("ANAME", "a-" + name);
    rec.Add_Text_Fld("LNAME", name);
    ASSERT_EQ(Insert_Table_Rec(session, "SA", "ST_ITEM_TBL", rec), 0) << id;
  }

  // The lines the read opens, as "DOC_ID:ITEM:QTY:TAG".
  std::string gift_lines(const std::string& session, const std::string& distr, const std::string& from,
                         const std::string& to) {
    O_Query query;
    EXPECT_EQ(Open_Distr_Program_Gift_Lines(query, session, distr, from, to), 0);
    std::string out;
    for (; !query.Eof(); query.Next()) {
      if (!out.empty()) out += " ";
      out += query.Stored_Text("DOC_ID") + ":" + query.Stored_Text("ITEM_LNAME") + ":" +
             Num2Text(query.AsNum("QTY")) + ":" + query.Stored_Text("DS_PRIZE_ROW_ID");
    }
    return out;
  }
};

TEST_P(Program_Gifts_Test, Nothing_To_Offer_Leaves_The_Tables_With_Their_Columns) {
  C_DS_Program_Offer_List programs;
  C_DS_Offer_BP_List offers;
  O_Data_Table table;
  Program_Candidates(programs, &offers, request("2024-02-10", 250), table);
  EXPECT_EQ(table.Rows_Count(), 0);
  EXPECT_EQ(column_ids(table),
            (std::vector<std::string>{"PROG_ID", "ANAME", "LNAME", "CHOICE", "BP", "PROG_PREV_BP", "TOTAL_DISTR_BP",
                                      "REST_DISTR_BP", "TIMES", "AVAILABLE_DISTR_BP", "MAX_TIMES", "OFFER_TYPE"}));
  O_Data_Table chosen, gifts;
  Init_Chosen_Table(chosen);
  EXPECT_EQ(column_ids(chosen), (std::vector<std::string>{"PROG_ID", "ANAME", "LNAME", "CHOICE", "TIMES", "BP",
                                                          "PROG_PREV_BP", "OFFER_TYPE", "ITEM_ID"}));
  Chosen_To_Gift_Items(programs, &offers, chosen, gifts);
  EXPECT_EQ(gifts.Rows_Count(), 0);
  EXPECT_EQ(column_ids(gifts), (std::vector<std::string>{"PROG_ID", "PROG_KIND", "CHOICE", "ITEM_CHOICE", "TIMES",
                                                         "ITEM_ID", "QTY", "BP", "OFFER_TYPE"}));
}

// Program choices first, then the offers in list order: whole-invoice
// kind-0 offers the invoice reaches, and kind-2 activation offers only
// when they are chosen here.
TEST_P(Program_Gifts_Test, Candidates_Of_Programs_And_Offers) {
  program(Program_Def());
  program_item("0001", "C11", "1", "I1", "1");
  program_item("0001", "C12", "1", "I2", "2");
  sale("D1", "2024-02-02", "150");
  Offer_Extra whole;
  whole.for_all_inv = "1";
  offer("W1", "2024-02-01", "2024-02-29", "100", "0", whole);
  prize("W1", "1", "P1", "", "1");
  offer("W2", "2024-02-01", "2024-02-29", "100", "0", whole);
  prize("W2", "1", "P2", "", "3");
  offer("W3", "2024-02-01", "2024-02-29", "300", "0", whole);
  prize("W3", "1", "P3", "", "1");
  offer("M1", "2024-02-01", "2024-02-29", "100", "0");
  prize("M1", "1", "P4", "", "1");
  offer("A1", "2024-02-01", "2024-02-29", "100", "2", whole);
  prize("A1", "1", "P5", "", "1");
  ASSERT_FALSE(HasFatalFailure());

  C_DS_Offer_BP_List offers;
  for (const char* code : {"W1", "W2", "W3", "M1", "A1"}) {
    std::string error;
    auto made = Create_DS_OFFER_BP(kSession, params_.get(), error);
    ASSERT_NE(made, nullptr) << error;
    made->set_prop_astext("DS_OFFER_BP", code);
    ASSERT_EQ(made->Disk2Class_By_Key(), kLogicTrue) << code;
    offers.Add(std::move(made));
  }
  const struct {
    bool activation;
    const char* expected;
  } cases[] = {
      {false, "TYPE_1:0001:C1221:100x2 TYPE_1:0001:C1222:200x2 TYPE_2:W1::100x2 TYPE_2:W2::100x2"},
      {true, "TYPE_1:0001:C1221:100x2 TYPE_1:0001:C1222:200x2 TYPE_2:W1::100x2 TYPE_2:W2::100x2 "
             "ACTIVATION:A1::100x2"},
  };
  // An earlier C111 twice lets C1221 be taken.
  gifts("D1", "0001", {{"2024-01-05", "C111", "I1", "2"}});
  for (const auto& c : cases) {
    C_DS_Program_Offer_List programs;
    Program_Gift_Request r = request("2024-02-10", 250);
    r.activation_choose_item = c.activation;
    O_Data_Table table;
    Program_Candidates(programs, &offers, r, table);
    EXPECT_EQ(candidates(table), c.expected) << c.activation;
  }
  // Without an offer list only the programs.
  C_DS_Program_Offer_List programs;
  O_Data_Table table;
  Program_Candidates(programs, nullptr, request("2024-02-10", 250), table);
  EXPECT_EQ(candidates(table), "TYPE_1:0001:C1221:100x2 TYPE_1:0001:C1222:200x2");

  // The chosen rows into gift rows: the offer's prize rows, the picked
  // activation item once per time, nothing for an offer no longer listed.
  O_Data_Table chosen, gifts;
  Init_Chosen_Table(chosen);
  chosen_row(chosen, kOffer_Type_BP, "W2", "", 2, "100");
  chosen_row(chosen, kOffer_Type_BP, "GONE", "", 1, "100");
  chosen_row(chosen, kOffer_Type_Activation, "A1", "", 1, "100", "P9");
  chosen_row(chosen, kOffer_Type_Activation, "A1", "", 1, "100");
  Chosen_To_Gift_Items(programs, &offers, chosen, gifts);
  EXPECT_EQ(gift_items(gifts), "TYPE_2:W2::P2:3x2@100 ACTIVATION:A1::P9:1x1@100 ACTIVATION:A1:::1x1@100");
}

// A month-2 choice of both months gives the month-2 items under its own
// code and the month-1 items under C1122, each as often as chosen, or as
// the program's cap leaves after the earlier gifts of that month's rows.
TEST_P(Program_Gifts_Test, A_Choice_Of_Both_Months_Gives_Both_Months_Items) {
  const struct {
    const char *max_times, *expected;
  } cases[] = {
      {"0", "TYPE_1:0001:C1222:I2:2x2@200 TYPE_1:0001:C1222:I3:1x2@200 TYPE_1:0001:C1122:I1:1x2@0"},
      // The cap counts the earlier gifts of the month-2 rows' own month:
      // the month-1 rows had none.
      {"3", "TYPE_1:0001:C1222:I2:2x1@200 TYPE_1:0001:C1222:I3:1x1@200 TYPE_1:0001:C1122:I1:1x2@0"},
  };
  int n = 0;
  for (const auto& c : cases) {
    Program_Def def;
    def.code = "000" + std::to_string(++n);
    def.max_times = c.max_times;
    program(def);
    program_item(def.code, "C11", "1", "I1", "1");
    program_item(def.code, "C12", "1", "I2", "2");
    program_item(def.code, "C12", "2", "I3", "1");
    ASSERT_FALSE(HasFatalFailure());
  }
  // Two earlier C1222 gifts of program 0002 this month leave one of its
  // three.
  gifts("D1", "0002", {{"2024-02-03", "C1222", "I2", "4"}});
  sale("D1", "2024-02-02", "600");
  for (int i = 0; i < 2; ++i) {
    const std::string code = "000" + std::to_string(i + 1);
    C_DS_Program_Offer_List programs;
    O_Data_Table table, chosen, gifts;
    Program_Candidates(programs, nullptr, request("2024-02-10", 0), table);
    Init_Chosen_Table(chosen);
    chosen_row(chosen, kOffer_Type_Program, code, "C1222", 2, "200");
    Chosen_To_Gift_Items(programs, nullptr, chosen, gifts);
    std::string expected = cases[i].expected;
    for (std::size_t at = expected.find("0001"); at != std::string::npos; at = expected.find("0001", at + 4))
      expected.replace(at, 4, code);
    EXPECT_EQ(gift_items(gifts), expected) << code;
    for (int row = 0; row < gifts.Rows_Count(); ++row) EXPECT_EQ(gifts.Get_Cell_AsText("PROG_KIND", row), "C1");
  }
}

TEST_P(Program_Gifts_Test, Period_Of_The_Programs_Of_A_Date) {
  Program_Def jan;  // January to March 2024
  program(jan);
  Program_Def feb;
  feb.code = "0002";
  feb.year_month = "2024-02";  // February to April
  program(feb);
  Program_Def held;
  held.code = "0003";
  held.year_month = "2023-11";  // held: never counts
  held.held = "1";
  program(held);
  Program_Def null_held;
  null_held.code = "0004";
  null_held.year_month = "2024-03";
  null_held.held = "";  // a null HELD is not below "1"
  program(null_held);
  ASSERT_FALSE(HasFatalFailure());
  const struct {
    const char *date, *from, *to;
  } cases[] = {
      {"2024-02-15", "2024-01-01", "2024-04-30"},
      {"2024-01-01", "2024-01-01", "2024-04-30"},
      {"2024-04-30", "2024-01-01", "2024-04-30"},
      {"2023-12-15", "", "2024-04-30"},
      {"2024-05-01", "2024-01-01", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Get_Programs_Min_From_Date(kSession, c.date), c.from) << c.date;
    EXPECT_EQ(Get_Programs_Max_To_Date(kSession, c.date), c.to) << c.date;
  }
}

// Only program gift lines (kind 8) of the distributor's invoices not
// voided in the period, newest first, returns negative.
TEST_P(Program_Gifts_Test, Program_Gift_Lines_Of_A_Distributor) {
  item_named(kSession, "I1", "One");
  item_named(kSession, "I2", "Two");
  distributor("D2");
  gift_line(kSession, "CA", "C1", "D1", "2024-01-10", "I1", "2", "8", "0001-C111");
  gift_line(kSession, "CA", "C2", "D1", "2024-02-10", "I2", "1", "8", "SLC;S1;100");
  gift_line(kSession, "RC", "R1", "D1", "2024-02-20", "I1", "1", "8", "0001-C111");
  gift_line(kSession, "CA", "C3", "D1", "2024-02-11", "I1", "5", "7", "W1");
  gift_line(kSession, "CA", "C4", "D1", "2024-02-12", "I1", "5", "8", "0001-C1221", "1");
  gift_line(kSession, "CA", "C5", "D2", "2024-02-12", "I1", "5", "8", "0001-C1221");
  gift_line(kSession, "CA", "C6", "D1", "2024-04-02", "I1", "5", "8", "0001-C1331");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(gift_lines(kSession, "D1", "2024-01-01", "2024-03-31"),
            "R1:One:-1:0001-C111 C2:Two:1:SLC;S1;100 C1:One:2:0001-C111");
  EXPECT_EQ(gift_lines(kSession, "D9", "2024-01-01", "2024-03-31"), "");
}

// Each read follows the session it is given: the other company's programs
// and gift lines are not the default session's.
TEST_P(Program_Gifts_Test, Each_Company_Reads_Its_Own) {
  open_other_company();
  ASSERT_FALSE(HasFatalFailure());
  program(Program_Def());
  Program_Def other;
  other.year_month = "2024-02";
  program(other, kOther);
  item_named(kSession, "I1", "Own");
  item_named(kOther, "I1", "Other");
  gift_line(kSession, "CA", "C1", "D1", "2024-02-10", "I1", "2", "8", "0001-C1221");
  gift_line(kOther, "CA", "C9", "D1", "2024-02-11", "I1", "3", "8", "0001-C1221");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(Default_Session_Id(), kSession);
  EXPECT_EQ(Get_Programs_Min_From_Date(kSession, "2024-02-10"), "2024-01-01");
  EXPECT_EQ(Get_Programs_Min_From_Date(kOther, "2024-02-10"), "2024-02-01");
  EXPECT_EQ(Get_Programs_Max_To_Date(kOther, "2024-02-10"), "2024-04-30");
  EXPECT_EQ(gift_lines(kSession, "D1", "2024-01-01", "2024-04-30"), "C1:Own:2:0001-C1221");
  EXPECT_EQ(gift_lines(kOther, "D1", "2024-01-01", "2024-04-30"), "C9:Other:3:0001-C1221");
}

INSTANTIATE_TEST_SUITE_P(Engines, Program_Gifts_Test, ::testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

}  // namespace
}  // namespace vdo
