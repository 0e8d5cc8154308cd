// A distributor's invoices on each engine: BP in a period with open ends,
// activation BP with and without the sales location and an excluded
// document, and the free membership-fee invoice: made free when his first
// purchase in the window reaches the BP, left alone when he bought other
// items, outside the window, below the BP, with the switch off or with the
// fee item not on line 1; a refused line update rolls all three rows back.
// Read back with plain SQL.
#include "distribution/core/fee_queries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/codec.h"
#include "core/field_list.h"
#include "data/db/faults.h"
#include "data/session_trans.h"
#include "data/statements.h"
#include "data/transactions.h"
#include "distr_db_fixture.h"
#include "distribution/core/sa_params.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Distr_Trans_Db_Test;

class Fee_Queries_Test : public Distr_Trans_Db_Test {
 protected:
  void TearDown() override {
    Free_SA_Params();
    Distr_Trans_Db_Test::TearDown();
  }
  void make_company(const std::string& comp) {
    use_company(comp);
    ASSERT_EQ(make_schema(), 0) << setup_->last_error().message;
    for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>>{
             {"DS_NEW_DISTR_FREE_USE", "1"}, {"DS_NEW_DISTR_FREE_BP", "100"},
             {"DS_NEW_DISTR_FREE_FROM_DATE", "2024-01-01"}, {"DS_NEW_DISTR_FREE_TO_DATE", "2024-06-30"},
             {"DS_NEW_DISTR_FEES_ITEM", "FEE"}, {"DS_ACTIVATION_FOR_COMP", "0"}})
      Get_SA_Params()->Set_Param_Text(name, value);
  }
  void distr(const std::string& id) {
    O_Flds rec;
    rec.Add_Text_Fld("DISTR_ID", id);
    rec.Add_Num_Fld("REG_FEES", 50);
    rec.Add_Num_Fld("PAID_FEES", 50);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_DISTR_TBL", rec), 0);
  }
  void invoice(const std::string& distr_id, const std::string& type, const std::string& doc, const std::string& date,
               long double net, long double bp = 0, const std::string& loc = "L1", const char* void_flag = "0",
               long double sign = 1) {
    O_Flds rec;
    rec.Add_Text_Fld("DISTR_ID", distr_id);
    rec.Add_Text_Fld("FLAG_TYPE", type);
    rec.Add_Text_Fld("DOC_ID", doc);
    rec.Add_Date_Fld("DOC_DATE", date);
    rec.Add_Text_Fld("SL_LOC_ID", loc);
    rec.Add_Text_Fld("VOID", void_flag);
    for (const char* column : {"NET_VAL", "INV_NET_AFTER_TAX", "TOTAL_VAL"}) rec.Add_Num_Fld(column, net);
    rec.Add_Num_Fld("TOTAL_BP", bp);
    rec.Add_Num_Fld("VOU_SIGN", sign);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "AR_INV_TBL", rec), 0);
  }
  void line(const std::string& type, const std::string& doc, const std::string& counter, const std::string& item,
            long double price) {
    O_Flds rec;
    rec.Add_Text_Fld("DOC_TYPE", type);
    rec.Add_Text_Fld("DOC_ID", doc);
    rec.Add_Text_Fld("COUNTER", counter);
    rec.Add_Text_Fld("ITEM_ID", item);
    for (const char* column : {"PRICE", "NET_VALUE", "NET_TOTAL"}) rec.Add_Num_Fld(column, price);
    rec.Add_Num_Fld("QTY", 1);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "SA_INVOICES_ITEMS_TBL", rec), 0);
  }
  // "NET_VAL|PRICE|REG_FEES" of a distributor's invoice, line 0001 and row.
  std::string state(const std::string& distr_id, const std::string& doc) {
    const auto num = [&](const std::string& sql, const std::string& key) {
      Sql_Statement select(sql);
      select.bind_text("K", key);
      Db_Result r;
      EXPECT_TRUE(setup_->select(select, r)) << setup_->last_error().message;
      r.first();
      if (r.eof()) return std::string("-");
      std::string text = r.value(0).text;
      if (text.size() > 2 && text.substr(text.size() - 2) == ".0") text.resize(text.size() - 2);
      return text;
    };
    return num("SELECT NET_VAL FROM " + physical("AR_INV_TBL") + " WHERE DOC_ID = :K", doc) + "|" +
           num("SELECT PRICE FROM " + physical("SA_INVOICES_ITEMS_TBL") + " WHERE DOC_ID = :K AND COUNTER = '0001'", doc) +
           "|" + num("SELECT REG_FEES FROM " + physical("DS_DISTR_TBL") + " WHERE DISTR_ID = :K", distr_id);
  }

};

INSTANTIATE_TEST_SUITE_P(Engines, Fee_Queries_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Fee_Queries_Test, BpInAPeriodAndActivationBp) {
  make_company("816");
  invoice("D1", "CA", "I1", "2024-02-10", 10, 40, "L1");
  invoice("D1", "CR", "I2", "2024-03-10", 10, 30, "L2");
  invoice("D1", "RC", "I3", "2024-03-15", 10, 5, "L1", "0", -1);
  invoice("D1", "CA", "I4", "2024-03-20", 10, 100, "L1", "1");
  invoice("D1", "XX", "I5", "2024-03-21", 10, 7, "L1");
  invoice("D2", "CA", "I6", "2024-03-10", 10, 0, "L1");
  // distributor, from, to -> has BP (void invoices and every type count)
  const struct {
    const char* distr;
    const char* from;
    const char* to;
    T_Logic has;
  } bp[] = {{"D1", "", "", kLogicTrue},         {"D1", "0000-00-00", "0000-00-00", kLogicTrue},
            {"D1", "2024-04-01", "", kLogicFalse}, {"D1", "", "2024-01-31", kLogicFalse},
            {"D1", "2024-03-20", "2024-03-20", kLogicTrue}, {"D2", "", "", kLogicFalse}};
  for (const auto& c : bp)
    EXPECT_EQ(Distr_Has_BP(kSession, c.distr, c.from, c.to), c.has) << c.distr << " " << c.from << " " << c.to;

  // location, excluded document, for the company -> activation BP
  const struct {
    const char* loc;
    const char* excluded;
    const char* for_comp;
    int bp;
  } activation[] = {{"L1", "", "0", 35}, {"L1", "I1", "0", -5}, {"L2", "", "0", 30}, {"L1", "", "1", 65},
                    {"L9", "I2", "1", 35}};
  for (const auto& c : activation) {
    Get_SA_Params()->Set_Param_Text("DS_ACTIVATION_FOR_COMP", c.for_comp);
    EXPECT_EQ(Distr_Activation_BP(kSession, "OFFER", c.loc, "D1", c.excluded, "2024-01-01", "2024-12-31"), c.bp)
        << c.loc << " " << c.excluded << " " << c.for_comp;
  }
}

TEST_P(Fee_Queries_Test, TheFreeMembershipFeeInvoice) {
  make_company("817");
  // N1 holds a fee invoice only; N2 also bought another item.
  for (const char* id : {"N1", "N2", "N3"}) distr(id);
  invoice("N1", "CA", "F1", "2024-01-05", 50);
  line("CA", "F1", "0001", "FEE", 50);
  invoice("N2", "CA", "F2", "2024-01-05", 50);
  line("CA", "F2", "0001", "FEE", 50);
  invoice("N2", "CA", "G2", "2024-01-06", 80);
  line("CA", "G2", "0001", "SOAP", 80);

  // switch, date, BP -> done (nothing changed when not)
  const struct {
    const char* use;
    const char* date;
    long double bp;
  } refused[] = {{"1", "2024-07-01", 150}, {"1", "2023-12-31", 150}, {"1", "2024-03-01", 99}, {"0", "2024-03-01", 150}};
  for (const auto& c : refused) {
    Get_SA_Params()->Set_Param_Text("DS_NEW_DISTR_FREE_USE", c.use);
    bool done = true;
    EXPECT_EQ(Check_Free_Fees_Invoice(kSession, "N1", c.date, c.bp, done), 0);
    EXPECT_FALSE(done) << c.use << " " << c.date;
    EXPECT_EQ(state("N1", "F1"), "50|50|50");
  }
  Get_SA_Params()->Set_Param_Text("DS_NEW_DISTR_FREE_USE", "1");
  bool done = true;
  EXPECT_EQ(Check_Free_Fees_Invoice(kSession, "N2", "2024-03-01", 150, done), 0);
  EXPECT_FALSE(done);
  EXPECT_EQ(state("N2", "F2"), "50|50|50");

  EXPECT_TRUE(Distr_Has_Only_Fees_Invoices(kSession, "N1"));
  EXPECT_FALSE(Distr_Has_Only_Fees_Invoices(kSession, "N2"));
  O_Flds latest;
  ASSERT_EQ(Get_Distr_Fees_Invoice(kSession, "N1", latest), 0);
  EXPECT_EQ(latest.AsText("DOC_ID"), "F1");
  O_Flds none;
  EXPECT_EQ(Get_Distr_Fees_Invoice(kSession, "N3", none), kErr_No_Data);

  ASSERT_EQ(Check_Free_Fees_Invoice(kSession, "N1", "2024-03-01", 100, done), 0);
  EXPECT_TRUE(done);
  EXPECT_EQ(state("N1", "F1"), "0|0|0");
  Sql_Statement remarks("SELECT AREMARKS, LREMARKS FROM " + physical("AR_INV_TBL") + " WHERE DOC_ID = 'F1'");
  Db_Result r;
  ASSERT_TRUE(setup_->select(remarks, r));
  r.first();
  EXPECT_EQ(r.value(0).text, Utf8_To_Cp1256("فاتورة إشتراك موزع -- تعديل لتكون مجانية"));
  EXPECT_EQ(r.value(1).text, "Distr. Fees Invoice -- Update to be free");
}

TEST_P(Fee_Queries_Test, AMissingRowOrARefusedUpdateChangesNothing) {
  make_company("818");
  distr("N4");
  // The fee item on line 2: nothing changes, the save goes on.
  invoice("N4", "CA", "F4", "2024-01-05", 50);
  line("CA", "F4", "0001", "BAG", 0);
  line("CA", "F4", "0002", "FEE", 50);
  bool done = true;
  EXPECT_EQ(Make_Fees_Invoice_Free(kSession, "N4", "CA", "F4", done), 0);
  EXPECT_FALSE(done);
  EXPECT_EQ(state("N4", "F4"), "50|0|50");
  // A wrong number or distributor: nothing.
  EXPECT_EQ(Make_Fees_Invoice_Free(kSession, "N4", "CA", "NONE", done), 0);
  EXPECT_EQ(Make_Fees_Invoice_Free(kSession, "N9", "CA", "F4", done), 0);
  EXPECT_FALSE(done);

  // The line update refused inside the caller's transaction: after the
  // rollback all three rows stand as before.
  distr("N5");
  invoice("N5", "CA", "F5", "2024-01-05", 50);
  line("CA", "F5", "0001", "FEE", 50);
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  {
    // Three look-ups and the invoice's update, then the line's.
    Db_Fault_Plan plan(Db_Fault_Point::prepare, 5);
    EXPECT_NE(Make_Fees_Invoice_Free(kSession, "N5", "CA", "F5", done), 0);
    EXPECT_TRUE(plan.hit());
  }
  EXPECT_FALSE(done);
  EXPECT_NE(End_Session_Trans(kSession), 0);
  EXPECT_EQ(trans_.depth, 0);
  EXPECT_EQ(state("N5", "F5"), "50|50|50");
}

}  // namespace
}  // namespace vdo
