// The document numbering as one table over the document dictionaries; the
// prefix filter of a record list with a prefix and a user id that would
// widen or break it; and on each engine the shipment look-ups (addresses,
// last weighing and review, the preparer, the reference number's owner),
// an item's most per store, the packing weight and the programmes' dates.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/decimal.h"
#include "core/field_list.h"
#include "core/status.h"
#include "data/auto_number.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/query.h"
#include "data/statements.h"
#include "distribution/core/doc_numbering.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/program_dates.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/ship_lookups.h"
#include "distribution/core/stock_qty.h"
#include "distr_db_fixture.h"

namespace vdo {
namespace {

using testing_distr::Distr_Db_Test;
using testing_distr::Engine;

// Adds to the database fixture what these tests share: a company with its tables, rows given as
// texts, and dictionaries in the session. Each test takes a company number of its own, as the
// tables of parallel runs lie in one MariaDB database.
class Doc_Lookups_Test : public Distr_Db_Test {
 protected:
  // The branch prefix and the parameters live outside the fixture, so they would carry over into
  // the next test of the same process; they are reset before the base class closes the connection.
  void TearDown() override {
    DS_Globals().Branch_Prefix.clear();
    Free_SA_Params();
    Distr_Db_Test::TearDown();
  }
  void make_company(const std::string& comp) {
    use_company(comp);
    ASSERT_EQ(make_schema(), 0) << setup_->last_error().message;
  }
  // Takes the logical table name and sends each value as a text field, dates included. A table
  // with a numeric column to fill builds its record by hand instead, as the item maxima do.
  void add(const char* table, const std::vector<std::pair<const char*, std::string>>& values) {
    O_Flds rec;
    for (const auto& [name, value] : values) rec.Add_Text_Fld(name, value);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", table, rec), 0) << table;
  }
  // The length of 8 is what the numbering test expects of dictionaries whose length the setup
  // leaves alone. The column is needed just where a filter is built from the dictionary. The
  // session takes the shared pointer; callers work with the plain one.
  static O_Dict* add_dict(const std::string& id, const std::string& column = "") {
    auto dict = std::make_shared<O_Dict>();
    dict->SetId(id);
    dict->Format().SetLength(8);
    if (!column.empty()) dict->AFld_Name_List().push_back(column);
    return Add_Session_Dict(kSession, dict);
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Doc_Lookups_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Doc_Lookups_Test, TheDocumentDictionariesAsOneTable) {
  // The company is named but no tables are made: the numbering works on the session's
  // dictionaries.
  use_company("811");
  session_.user = "U7";
  // dictionary -> user prefix, navigation filter, code length (8 unchanged),
  // prefix dictionary; DS_COMPENSATE is not in the session.
  struct Row {
    const char* id;
    bool user_prefix;
    bool filter;
    int length;
    const char* prefix_dict;
  };
  const Row rows[] = {
      {"AR_CASH_INV", true, false, 10, ""},        {"AR_RET_CASH", true, false, 10, ""},
      {"ST_IN_SAL_VOU_ID", false, false, 12, ""},  {"ST_IN_ST_VOU_ID", false, false, 8, ""},
      {"DS_SHIPMENT", true, false, 12, ""},        {"ST_OUT_SAL_VOU_ID", true, false, 12, ""},
      {"DS_SHIP_WEIGHT", true, true, 12, ""},      {"AR_PAYMENT_RECEIPT", true, true, 12, ""},
      {"DS_PAYMENT_ORDER", false, false, 14, "DS_DISTR"}, {"DS_CASHIER_DLV", false, false, 8, ""},
      {"SA_SA_ORDER", false, false, 8, ""},        {"DS_CHANGE_SPONSOR_REQUEST", true, false, 8, ""},
  };
  for (const Row& r : rows) ASSERT_NE(add_dict(r.id), nullptr) << r.id;
  Get_SA_Params()->Set_Param_Text("DS_USER_IN_CASH_INV", "1");
  Get_SA_Params()->Set_Param_Text("DS_USER_IN_INVOICE_ID", "0");

  // The empty prefix comes first, so the second round also shows that the switch for the system
  // prefix can go from off to on with the same dictionaries.
  for (const char* prefix : {"", "01"}) {
    DS_Globals().Branch_Prefix = prefix;
    // Setting up three times must give the same as once: a filter or form name that was appended
    // on each run would show up doubled in the comparisons below.
    for (int run = 0; run < 3; ++run) Setup_DS_Doc_Numbering(kSession);
    for (const Row& r : rows) {
      const O_Dict* d = Get_Dict_By_Id(kSession, r.id);
      SCOPED_TRACE(std::string(r.id) + " prefix " + prefix);
      EXPECT_EQ(d->Use_System_Prefix, *prefix ? kLogicTrue : kLogicFalse);
      if (*prefix) EXPECT_EQ(d->System_Prefix, prefix);
      EXPECT_EQ(d->user_prefix, r.user_prefix ? dupUser : dupNone);
      if (r.user_prefix) EXPECT_EQ(d->user_prefix_width, 4);
      EXPECT_EQ(d->navigation_filter, r.filter ? "(USER_ID=\"U7\")" : "");
      EXPECT_EQ(d->Format().Length(), r.length);
      EXPECT_EQ(d->Prefix_Dict_Id, r.prefix_dict);
    }
  }
  // A dictionary the session lacks is passed over, not created.
  EXPECT_EQ(Get_Dict_By_Id(kSession, "DS_COMPENSATE"), nullptr);
  EXPECT_EQ(Get_Dict_By_Id(kSession, "ST_OUT_SAL_VOU_ID")->Modules_Forms(), TStringList{"SA,T_DS_SALES_ISSUE"});
  EXPECT_EQ(Get_Dict_By_Id(kSession, "SA_SA_ORDER")->prefix_for_auto_num, kLogicFalse);
  // A new shipment's number begins with the branch prefix and the user.
  O_Dict* shipments = Get_Dict_By_Id(kSession, "DS_SHIPMENT");
  shipments->session_id = kSession;
  // The loop left the branch prefix at "01", and the user U7 is filled with zeros on the left to
  // the width of 4, giving "01" + "00U7". Comparing rfind at position 0 with 0 tests that the
  // number begins so.
  EXPECT_EQ(Auto_Number_Prefix(kSession, "SA", shipments, "2024-05-01", Get_Dict_Auto_Num_Prefix(shipments)).rfind("0100U7", 0), 0u)
      << Auto_Number_Prefix(kSession, "SA", shipments, "2024-05-01", Get_Dict_Auto_Num_Prefix(shipments));
  // A later switch at "0" undoes nothing.
  Setup_Doc_Dict(kSession, "DS_SHIP_WEIGHT", "", kLogicFalse, kLogicFalse, 0);
  EXPECT_EQ(Get_Dict_By_Id(kSession, "DS_SHIP_WEIGHT")->user_prefix, dupUser);
  EXPECT_EQ(Get_Dict_By_Id(kSession, "DS_SHIP_WEIGHT")->Format().Length(), 12);
}

TEST_P(Doc_Lookups_Test, ThePrefixFilterKeepsTheStationsAndTheUsersDocuments) {
  make_company("812");
  // User and branch prefix hold the characters that matter to a filter: the quote could end the
  // literal early, and the underscore stands for any one character in a Like.
  session_.user = "O'N";
  O_Dict* dict = add_dict("DS_SHIPMENT_T", "DS_SHIPMENT");
  ASSERT_NE(dict, nullptr);
  dict->session_id = kSession;
  // The numbering setup is not run here, so the dictionary gets its user prefix by hand.
  dict->user_prefix = dupUser;
  dict->user_prefix_width = 4;
  DS_Globals().Branch_Prefix = "0_";
  // The wanted beginning is "0_" + "0O'N". The second id would match if the underscore worked as a
  // wildcard, the third belongs to another user and the fifth to another branch, which leaves the
  // first and the fourth.
  for (const char* id : {"0_0O'N001", "0X0O'N002", "0_0ABC003", "0_0O'N004", "1_0O'N005"})
    add("DS_SHIPMENT_TBL", {{"DS_SHIPMENT", id}});
  O_Query query;
  // The ampersand marks a logical table name, which the query turns into the company's physical
  // one; the filter takes the alias as its first argument.
  query.SQL() = {"select A.DS_SHIPMENT from &DS_SHIPMENT_TBL A", "where " + Dict_Prefix_Filter("A.", *dict),
                 "order by A.DS_SHIPMENT"};
  ASSERT_EQ(query.Open_Query(kSession), 0);
  std::vector<std::string> found;
  for (; !query.Eof(); query.Next()) found.push_back(query.Stored_Text("DS_SHIPMENT"));
  EXPECT_EQ(found, (std::vector<std::string>{"0_0O'N001", "0_0O'N004"}));
  // The plain form has no alias and begins with the bare column name.
  EXPECT_EQ(Dict_Prefix_Filter_Plain(*dict).rfind("DS_SHIPMENT Like ", 0), 0u);
}

TEST_P(Doc_Lookups_Test, ShipmentLookUps) {
  make_company("813");
  // Addresses: trimmed, grouped, blank and not above eleven blanks and 0
  // left out, other distributors' left out.
  int n = 0;
  for (const auto& [distr, address] : std::vector<std::pair<const char*, const char*>>{
           {"D1", " 5 Nile St. "}, {"D1", "9 Pyramids Rd"}, {"D1", "9 Pyramids Rd"}, {"D1", "   "},
           {"D1", "           0"}, {"D1", ""}, {"D2", "Elsewhere"}})
    add("DS_SHIPMENT_TBL", {{"DS_SHIPMENT", "S" + std::to_string(++n)}, {"DISTR_ID", distr}, {"ADDRESS_NOTES", address}});
  // The call replaces the list, so the old entry must vanish and not stand before the addresses
  // found.
  TStringList addresses = {"stale"};
  ASSERT_EQ(Get_Distr_Ship_Addresses(kSession, "D1", "", addresses), 0);
  EXPECT_EQ(addresses, (TStringList{"5 Nile St.", "9 Pyramids Rd"}));
  // The extra condition narrows the look-up further. It is written with the alias A. and
  // double-quoted literals, as the query's own text is.
  ASSERT_EQ(Get_Distr_Ship_Addresses(kSession, "D1", "A.ADDRESS_NOTES Like \"9%\"", addresses), 0);
  EXPECT_EQ(addresses, TStringList{"9 Pyramids Rd"});

  // The last weighing and item review, by date and time of adding.
  const struct {
    const char* trans;
    const char* type;
    const char* shipment;
    const char* date;
    const char* time;
  } details[] = {{"W1", "DS_SHIP_WEIGHT", "SH1", "2024-05-01", "10:00:00"},
                 {"W2", "DS_SHIP_WEIGHT", "SH1", "2024-05-02", "09:00:00"},
                 {"W3", "DS_SHIP_WEIGHT", "SH1", "2024-05-02", "11:00:00"},
                 {"W4", "DS_SHIP_WEIGHT", "SH2", "2024-06-01", "11:00:00"},
                 {"R1", "DS_SHIP_ITEM_REV", "SH1", "2024-04-30", "08:00:00"}};
  for (const auto& d : details)
    add("DS_SHIPMENT_TRANS_DETAIL_TBL", {{"DS_SHIPMENT_TRANS", d.trans}, {"TRANS_TYPE", d.type},
                                         {"DS_SHIPMENT", d.shipment}, {"TRANS_DATE", d.date}, {"ADD_TIME", d.time}});
  O_Flds weight;
  ASSERT_EQ(Get_Ship_Weight_Trans(kSession, "SH1", weight), 0);
  EXPECT_EQ(weight.AsText("DS_SHIPMENT_TRANS"), "W3");
  O_Flds review;
  ASSERT_EQ(Get_Ship_Item_Review(kSession, "SH1", review), 0);
  EXPECT_EQ(review.AsText("DS_SHIPMENT_TRANS"), "R1");
  O_Flds none;
  EXPECT_EQ(Get_Ship_Item_Review(kSession, "SH2", none), kErr_No_Data);

  // The preparer saved twice is one row.
  std::string receiver = "stale";
  EXPECT_EQ(Get_Ship_Prepare_Receiver(kSession, "T1", receiver), kErr_No_Data);
  EXPECT_EQ(receiver, "");
  // The quote in the first name must reach the table as a plain character; the second save then
  // overwrites that row.
  ASSERT_EQ(Save_Ship_Prepare_Receiver(kSession, "T1", "P'1"), 0);
  ASSERT_EQ(Save_Ship_Prepare_Receiver(kSession, "T1", "P2"), 0);
  ASSERT_EQ(Get_Ship_Prepare_Receiver(kSession, "T1", receiver), 0);
  EXPECT_EQ(receiver, "P2");
  // This statement goes to the engine as it stands, so it needs the physical table name and
  // single-quoted literals.
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_SHIPMENT_TRANS_TBL") +
                     " WHERE TRANS_TYPE = 'PREPARE_STATUS_30'"),
            1);

  // The reference number's owner: number, current shipment -> answer, owner.
  add("DS_SHIPMENT_TBL", {{"DS_SHIPMENT", "OWN1"}, {"REF_NO", "R-100"}});
  const struct {
    const char* ref;
    const char* current;
    int answer;
    // An empty number, "0" and " / " count as no reference number. R-100 belongs to OWN1: another
    // current shipment is refused, while OWN1 itself or an empty current one gets answer 0 and the
    // owner's id.
    const char* owner;
  } refs[] = {{"", "X", 0, "-"},          {"0", "X", 0, "-"},          {" / ", "X", 0, "-"},
              {"R-100", "OTHER", kDS_Ref_No_Used, "-"}, {"R-100", "OWN1", 0, "OWN1"},
              {"R-100", "", 0, "OWN1"},   {"R-999", "X", 0, "-"}};
  for (const auto& r : refs) {
    // The dash tells whether the call wrote an owner: it must still be there after a refusal and
    // when the number is free.
    std::string owner = "-";
    EXPECT_EQ(Check_Ship_Ref_No(kSession, r.ref, r.current, owner), r.answer) << r.ref << " " << r.current;
    EXPECT_EQ(owner, r.owner) << r.ref << " " << r.current;
  }

  // The packing weight.
  Get_SA_Params()->Set_Param_Text("DS_PACKING_WEIGHT", "0");
  EXPECT_EQ(Packing_Weight(), 0.5L);
  Get_SA_Params()->Set_Param_Text("DS_PACKING_WEIGHT", "1.2");
  EXPECT_EQ(Packing_Weight(), 1.2L);
}

TEST_P(Doc_Lookups_Test, ItemMaximaAndProgrammeDates) {
  make_company("814");
  // The store's own row wins over the general one (empty or zeros).
  const struct {
    const char* item;
    const char* store;
    // Item I1 has its general row under the empty store and I2 under "0000", so that both
    // spellings are tried.
    long double max;
  } rows[] = {{"I1", "", 10}, {"I1", "0007", 6}, {"I2", "0000", 4}, {"I2", "0009", 9}};
  for (const auto& r : rows) {
    O_Flds rec;
    rec.Add_Text_Fld("ITEM_ID", r.item);
    rec.Add_Text_Fld("STORE_ID", r.store);
    rec.Add_Num_Fld("MAX_QTY", r.max);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_STORE_ITEM_TBL", rec), 0);
  }
  // store, item -> answer, maximum
  const struct {
    const char* store;
    const char* item;
    int answer;
    // Store 0008 has no row for I1 and falls back to the general 10. Store 0009 gets its own 9
    // although the general 4 is lower: the own row wins, not the smaller number. An item without
    // rows answers no data and a maximum of 0.
    const char* maximum;
  } maxima[] = {{"0007", "I1", 0, "6"}, {"0008", "I1", 0, "10"}, {"0007", "I2", 0, "4"},
                {"0009", "I2", 0, "9"}, {"0007", "I3", kErr_No_Data, "0"}};
  for (const auto& m : maxima) {
    Decimal maximum;
    EXPECT_EQ(Get_Item_Max_Qty(kSession, m.store, m.item, maximum), m.answer) << m.store << " " << m.item;
    EXPECT_EQ(Dec2Text(maximum), m.maximum) << m.store << " " << m.item;
  }

  // Programmes: the earliest start and the latest end of those not held.
  const struct {
    const char* id;
    const char* held;
    const char* from;
    // P3 has both the earliest start and the latest end, so either answer would show at once if a
    // held programme were counted.
    const char* to;
  } programmes[] = {{"P1", "0", "2024-01-01", "2024-03-31"}, {"P2", "0", "2024-02-01", "2024-06-30"},
                    {"P3", "1", "2023-06-01", "2024-12-31"}, {"P4", "0", "2024-08-01", "2024-10-31"}};
  for (const auto& p : programmes)
    add("DS_PROGRAM_OFFER_TBL",
        {{"DS_PROGRAM_OFFER", p.id}, {"HELD", p.held}, {"PROGRAM_FROM_DATE", p.from}, {"PROGRAM_TO_DATE", p.to}});
  // The programmes need not be running on the day: P1 ended in March and still gives the earliest
  // start, and P4 begins in August and still gives the latest end.
  EXPECT_EQ(Programs_Min_Start(kSession, "2024-05-15"), "2024-01-01");
  EXPECT_EQ(Programs_Max_End(kSession, "2024-05-15"), "2024-10-31");
  // Before the first start among those not held, and after the last end, the answer is empty. P3
  // had started by then, but is held.
  EXPECT_EQ(Programs_Min_Start(kSession, "2023-12-31"), "");
  EXPECT_EQ(Programs_Max_End(kSession, "2025-01-01"), "");
}

}  // namespace
}  // namespace vdo
