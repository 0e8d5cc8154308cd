// The shipment screen base: a shipment loads with its documents and the
// totals `Update_Shipment_Totals` would store; stale stored totals are
// rewritten at load; the save never writes the status (it raises "0" to
// "1" through the prepare step only) and is refused with -1176 when
// another station moved the shipment meanwhile; the delete is refused
// while a live invoice or return names the shipment; the returns fill
// offers only returns no shipment holds and the save links them.
#include "ship_screens_fixture.h"

#include "core/err_log.h"
#include "data/db/faults.h"
#include "data/dict_load.h"
#include "distribution/core/doc_numbering.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/saved_values.h"
#include "distribution/core/ship_lookups.h"
#include "distribution/core/stock_schema.h"
#include "distribution/invoices/inv_schema.h"
#include "distribution/shipments/shipments_schema.h"
#include "distribution/screens/shipments/ship_abs_form.h"
#include "distribution/shipments/ship_record.h"
#include "forms/toolbars/tool_bars.h"
#include "session/perms.h"
#include "session/users.h"
#include "grids/grid/table_grid.h"

namespace vdo::testing_ship_screens {
namespace {

inline const char* const kMore_Tables[] = {"ST_TRANS_HEADERS_TBL", "DS_PAY_FOR_DISTR_TBL", "DS_DISTR_BONUS_DEDUCT_TBL",
                                           "DS_SHIPMENT_DEDUCT_TBL", "DS_SHIPMENT_RET_INV_TBL",
                                           "DS_SHIPMENT_PAYMENT_TBL", "SA_INVOICES_ITEMS_TBL",
                                           "DS_INV_HEADER_TAX_TBL", "DS_INV_DETAIL_ITEM_TAX_TBL"};

class Ship_Abs_Form_Test : public Ship_Screens_Fixture {
 protected:
  void SetUp() override {
    Register_Invoice_Schema();
    Register_Shipment_Record_Schema();
    Register_Stock_Schema();
    Ship_Screens_Fixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    for (const char* name : kMore_Tables) {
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
    }
    if (session_->sys_db_info()->Connected()) session_->sys_db_info()->force_Read_Db_Tables();
    previous_prefix_ = DS_Globals().Branch_Prefix;
    DS_Globals().Branch_Prefix = "B1";
    previous_user_type_ = Current_User().Local_User_Type();
    Current_User().SetLocal_User_Type(utADMIN_USER);
    row("DS_DISTR_TBL", {{"DISTR_ID", "000001"}, {"ANAME", Utf8_To_Cp1256("سامي")}, {"LNAME", "Sami"}, {"ICODE", "1"}});
    row("DS_DISTR_TBL", {{"DISTR_ID", "000002"}, {"ANAME", Utf8_To_Cp1256("هالة")}, {"LNAME", "Hala"}, {"ICODE", "2"}});
  }
  void TearDown() override {
    DS_Globals().Branch_Prefix = previous_prefix_;
    Current_User().SetLocal_User_Type(previous_user_type_);
    Ship_Screens_Fixture::TearDown();
  }

  void shipment(const std::string& id, const std::string& status, const std::string& amount = "0",
                const std::string& prepare = "10") {
    row("DS_SHIPMENT_TBL", {{"DS_SHIPMENT", id}, {"DOC_DATE", "2026-12-10"}, {"DISTR_ID", "000001"},
                            {"SHIPMENT_STATUS", status}, {"PREPARE_STATUS", prepare}, {"VOID", "0"},
                            {"SHIPMENT_AMOUNT", amount}, {"INVOICES_TOTAL", amount}});
  }
  void doc(const char* type, const std::string& id, const std::string& shipment, const std::string& distr,
           const std::string& net, const std::string& weight, const std::string& actual,
           const std::string& org = "", const std::string& date = "2026-12-09", const std::string& is_void = "0") {
    row("AR_INV_TBL", {{"FLAG_TYPE", type}, {"DOC_ID", id}, {"DS_SHIPMENT", shipment}, {"DISTR_ID", distr},
                       {"INV_NET_AFTER_TAX", net}, {"INV_WEIGHT", weight}, {"INST_AMOUNT", actual},
                       {"VOU_SIGN", std::string(type) == "CR" ? "1" : "-1"}, {"ORG_INV_ID", org},
                       {"DOC_DATE", date}, {"VOID", is_void}, {"TOTAL_BP", "10"}});
  }
  TT_DS_Abs_Shipment& load(const std::string& id, T_Language language = LATIN) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TT_DS_Abs_Shipment", nullptr, id_);
    auto* form = dynamic_cast<TT_DS_Abs_Shipment*>(made.get());
    EXPECT_NE(form, nullptr);
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(Check_Screen_Names(*form), std::vector<std::string>{});
    form->SetOwner_Module_Id("SA");
    form->Perm().Set_Full_Permission();
    form->Start_Form(form);
    form->Set_Lang(language);
    // The screen's parameters set the station's prefix from the stored
    // ones, which these tests do not keep.
    DS_Globals().Branch_Prefix = "B1";
    enter(*form, "DS_SHIPMENT", id);
    return *form;
  }
  std::string stored(const std::string& id, const char* column) {
    const auto found = rows("SELECT " + std::string(column) + " FROM " + table("DS_SHIPMENT_TBL") +
                                " WHERE DS_SHIPMENT = :S",
                            {{"S", id}});
    return found.empty() ? "<none>" : found.front();
  }
  // The non-empty cells of a grid column, in row order.
  static std::vector<std::string> ids(TT_DS_Abs_Shipment& form, const char* grid, const char* column) {
    std::vector<std::string> found;
    O_Grid* g = form.Grid(grid);
    for (int r = 1; g != nullptr && r <= g->Row_Count(); ++r)
      if (const std::string id = Trim_Text(g->Get_astext(column, r)); !id.empty()) found.push_back(id);
    return found;
  }
  std::string box_with(int number) const {
    for (const auto& box : messages_.boxes)
      if (box.text.find(std::to_string(number)) != std::string::npos) return box.text;
    return "<none>";
  }
  std::string all_boxes() const {
    std::string text;
    for (const auto& box : messages_.boxes) text += box.text + "\n";
    return text;
  }
  bool shown(int number) const {
    for (const auto& box : messages_.boxes)
      if (box.text.find(std::to_string(number)) != std::string::npos) return true;
    return false;
  }
  static std::string cents(const std::string& text) {
    Decimal d;
    if (Text2Dec(Trim_Text(text), d) != 0) return "<bad " + text + ">";
    return Dec2Text_Decimals(Dec_Round(d, 2), 2);
  }

  // Amounts in cents for the test's duration, as a company keeps them:
  // the header's amount controls round to their dictionary's decimals.
  struct Cents_Amounts {
    O_Dict* dict;
    int dec;
    explicit Cents_Amounts(const std::string& session) : dict(Get_Dict_By_Id(session, "S_CURR_AMOUNT")) {
      dec = dict != nullptr ? dict->Format().Dec() : 0;
      if (dict != nullptr) dict->Format().SetDec(2);
    }
    ~Cents_Amounts() {
      if (dict != nullptr) dict->Format().SetDec(dec);
    }
  };
  // The shipping fee's item, so that a charge saves an expense invoice.
  void fee_item() {
    testing_distr::Set_Pay_Param("DS_SHIPMENT_FEES_ITEM", "FEE");
    Set_Session_Error_No(id_, 0);
    row("ST_ITEM_TBL", {{"ITEM_ID", "FEE"}, {"ITEM_TYPE", "1"}, {"ANAME", "a-FEE"}, {"LNAME", "l-FEE"}});
  }

  std::string previous_prefix_;
  T_User_Type previous_user_type_ = utADMIN_USER;
};

// A shipment with invoices, a return of one of them and a return of an
// invoice elsewhere, a voucher and both kinds of deduction: what the
// screen shows is what the totals routine stores, and the stale stored
// amount was rewritten by the load alone.
TEST_P(Ship_Abs_Form_Test, LoadShowsTheTotalsTheRecordRoutineStores) {
  shipment("B1S1", "0", "999");
  doc("CR", "B1I1", "B1S1", "000001", "100.10", "2.5", "2.4");
  doc("CR", "B1I2", "B1S1", "000002", "50.05", "1.25", "1.2");
  doc("RD", "B1R1", "B1S1", "000001", "20.02", "0.5", "0.4", "B1I1");
  doc("RD", "B1R2", "B1S1", "000002", "5.01", "0.25", "0.3", "B1XX");
  doc("CR", "B1I9", "B1S1", "000001", "70", "1", "1", "", "2026-12-09", "1");  // void: not counted
  row("ST_TRANS_HEADERS_TBL", {{"TRANS_TYPE", "SL_IS_SLO_O"}, {"VOU_ID", "V1"}, {"DS_SHIPMENT", "B1S1"},
                               {"LABOR", "0.75"}, {"ORG_VOU", "B1I1"}, {"CUS_VEN_ID", "000001"}});
  row("DS_PAY_FOR_DISTR_TBL", {{"DS_PAY_FOR_DISTR", "P1"}, {"DISTR_ID", "000001"}, {"PAID_AMOUNT", "3.03"},
                               {"DS_SHIPMENT", "B1S1"}, {"COUNTER", "1"}});
  row("DS_DISTR_BONUS_DEDUCT_TBL", {{"DS_DISTR_DEDUCTION", "X1"}, {"DISTR_ID", "000001"}, {"NET_VAL", "4.04"},
                                    {"DS_SHIPMENT", "B1S1"}, {"COUNTER", "1"}, {"VOID", "0"}});
  auto& form = load("B1S1");
  EXPECT_EQ(ids(form, "INV_GRID", "INV_DOC_ID"), (std::vector<std::string>{"B1I1", "B1I2"}));
  EXPECT_EQ(ids(form, "RET_INV_GRID", "RET_INV_ID"), (std::vector<std::string>{"B1R1", "B1R2"}));
  EXPECT_EQ(ids(form, "ST_DOC_GRID", "ST_DOC_ID"), std::vector<std::string>{"V1"});
  // The load stored the corrected amount without a save.
  EXPECT_EQ(cents(stored("B1S1", "SHIPMENT_AMOUNT")), "118.05");
  // The return of an invoice of another shipment adds no actual weight.
  EXPECT_EQ(cents(form.ctrl_text("ACTUAL_WEIGHT")), "3.95");
  ASSERT_EQ(Update_Shipment_Totals(id_, "B1S1"), 0);
  for (const char* column : {"SHIP_TOTAL_WEIGHT", "INVOICES_TOTAL", "RETURN_TOTAL", "DEDUCT_TOTAL", "SHIPMENT_AMOUNT"})
    EXPECT_EQ(cents(form.ctrl_text(column)), cents(stored("B1S1", column))) << column;
  const std::string once = stored("B1S1", "SHIPMENT_AMOUNT");
  // Typed again unchanged: nothing reloads.
  form.Grid("INV_GRID")->Set_astext("TOTAL_INVOICE", 1, "0");
  enter(form, "DS_SHIPMENT", "B1S1");
  EXPECT_EQ(form.Grid("INV_GRID")->Get_astext("TOTAL_INVOICE", 1), "0");
  EXPECT_EQ(stored("B1S1", "SHIPMENT_AMOUNT"), once);
}

// Statuses the screen may not change come with data entry off; 20039 is
// shown for status "1" only.
TEST_P(Ship_Abs_Form_Test, DeliveredPaidAndBranchStatusesComeWithDataEntryOff) {
  const std::vector<std::pair<std::string, bool>> cases = {{"0", true},   {"1", true},   {"2", true},  {"6", true},
                                                           {"704", true}, {"3", false},  {"4", false}, {"9", false},
                                                           {"701", false}, {"702", false}, {"703", false},
                                                           {"705", false}};
  int n = 0;
  for (const auto& [status, entry] : cases) {
    const std::string id = "B1T" + std::to_string(++n);
    shipment(id, status);
    doc("CR", "B1J" + std::to_string(n), id, "000001", "10", "1", "1");
    auto& form = load(id);
    EXPECT_EQ(form.GetRecExist(), kLogicTrue) << status;
    EXPECT_EQ(form.ctrl_text("VOID") + "/" + form.ctrl_text("SHIPMENT_STATUS"), "0/" + status) << last_box();
    EXPECT_EQ(form.Panel()->btn_enable("SYS_BTN_MODIFY"), entry) << status;
    EXPECT_EQ(form.Panel()->btn_enable("SYS_BTN_DELETE"), entry) << status;
  }
}

// The save: the refusals in order, and the status raised "0" to "1" only
// through the prepare step.
TEST_P(Ship_Abs_Form_Test, SaveRefusalsAndThePrepareStep) {
  shipment("B1S2", "0", "0", "10");
  auto& empty = load("B1S2");
  row("DS_PAY_FOR_DISTR_TBL", {{"DS_PAY_FOR_DISTR", "P2"}, {"DISTR_ID", "000001"}, {"PAID_AMOUNT", "1"},
                               {"DS_SHIPMENT", "B1S2"}, {"COUNTER", "1"}});
  EXPECT_NE(empty.do_Save_Form_Data(), 0);
  EXPECT_TRUE(shown(kErr_Data_Empty)) << last_box();

  doc("CR", "B1I3", "B1S2", "000001", "10", "1", "1");
  auto& form = load("B1S2");
  control(form, "PREPARE_STATUS")->SetAsText("30");
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(stored("B1S2", "SHIPMENT_STATUS"), "1");
  EXPECT_EQ(stored("B1S2", "PREPARE_STATUS"), "30");

  shipment("X9S3", "0");
  doc("CR", "B1I4", "X9S3", "000001", "10", "1", "1");
  auto& other = load("X9S3");
  messages_.boxes.clear();
  EXPECT_NE(other.do_Save_Form_Data(), 0);
  EXPECT_TRUE(shown(20057)) << all_boxes();
  EXPECT_EQ(rows("SELECT DS_SHIPMENT_PLACE FROM " + table("AR_INV_TBL") + " WHERE DOC_ID = 'B1I4'"),
            std::vector<std::string>{"<null>"});
}

// Two stations: one delivers while the other's screen holds the shipment;
// the other's save is refused and the status stays "3".
TEST_P(Ship_Abs_Form_Test, ASaveAfterAnotherStationMovedTheShipmentIsRefused) {
  shipment("B1S4", "2");
  doc("CR", "B1I5", "B1S4", "000001", "10", "1", "1");
  auto& form = load("B1S4");
  run("UPDATE " + table("DS_SHIPMENT_TBL") + " SET SHIPMENT_STATUS = '3' WHERE DS_SHIPMENT = :S", {{"S", "B1S4"}});
  control(form, "ADDRESS_NOTES")->SetAsText("changed");
  EXPECT_NE(form.do_Save_Form_Data(), 0);
  EXPECT_TRUE(shown(kErr_Rec_Changed)) << last_box();
  EXPECT_EQ(stored("B1S4", "SHIPMENT_STATUS"), "3");
  EXPECT_EQ(stored("B1S4", "ADDRESS_NOTES"), "<null>");
}

// Delete: refused while a live invoice or return names the shipment; a
// shipment without them goes, its deductions free again.
TEST_P(Ship_Abs_Form_Test, DeleteIsRefusedWhileLiveDocumentsNameTheShipment) {
  shipment("B1S5", "0");
  doc("RD", "B1R5", "B1S5", "000001", "10", "1", "1");
  auto& held = load("B1S5");
  messages_.answer(kLogicTrue);
  EXPECT_EQ(held.Delete_Form_Data(), kLogicFalse);
  EXPECT_NE(box_with(1035).find("B1R5"), std::string::npos) << box_with(1035);
  EXPECT_EQ(stored("B1S5", "DS_SHIPMENT"), "B1S5");

  shipment("B1S6", "0");
  doc("CR", "B1I6", "B1S6", "000001", "10", "1", "1", "", "2026-12-09", "1");
  row("DS_DISTR_BONUS_DEDUCT_TBL", {{"DS_DISTR_DEDUCTION", "X6"}, {"DISTR_ID", "000001"}, {"NET_VAL", "1"},
                                    {"DS_SHIPMENT", "B1S6"}, {"COUNTER", "1"}, {"VOID", "0"}});
  auto& free = load("B1S6");
  messages_.answer(kLogicTrue);
  EXPECT_EQ(free.Delete_Form_Data(), kLogicTrue) << last_box();
  EXPECT_EQ(stored("B1S6", "DS_SHIPMENT"), "<none>");
  EXPECT_EQ(rows("SELECT DS_SHIPMENT FROM " + table("DS_DISTR_BONUS_DEDUCT_TBL") + " WHERE DS_DISTR_DEDUCTION = 'X6'"),
            std::vector<std::string>{""});
}

// The shipping charge is the shipment's expense invoice: the save creates
// it and shows its row, the stored totals agree with the totals routine,
// no charge deletes it, and a shipment holding only it deletes it whole.
TEST_P(Ship_Abs_Form_Test, TheShippingChargeIsAnExpenseInvoiceOfTheShipment) {
  testing_distr::Set_Pay_Param("DS_SHIPMENT_FEES_ITEM", "FEE");
  Set_Session_Error_No(id_, 0);
  // Amounts in cents, as a company keeps them: the header's amount
  // controls round to their dictionary's decimals when saved.
  O_Dict* amount = Get_Dict_By_Id(id_, "S_CURR_AMOUNT");
  ASSERT_NE(amount, nullptr);
  const int decimals = amount->Format().Dec();
  amount->Format().SetDec(2);
  struct Restore {
    O_Dict* dict;
    int dec;
    ~Restore() { dict->Format().SetDec(dec); }
  } restore{amount, decimals};
  row("ST_ITEM_TBL", {{"ITEM_ID", "FEE"}, {"ITEM_TYPE", "1"}, {"ANAME", "a-FEE"}, {"LNAME", "l-FEE"}});
  shipment("B1SC", "0");
  doc("CR", "B1IG", "B1SC", "000001", "20", "2", "2");
  auto& form = load("B1SC");
  // The expense invoice is numbered under the station's prefix.
  Setup_DS_Doc_Numbering(id_);
  control(form, "SHIPPING_AMOUNT")->SetAsText("15.50");
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << all_boxes();
  const std::string inv = form.ctrl_text("SHIP_AMOUNT_INV_ID");
  ASSERT_FALSE(inv.empty());
  EXPECT_EQ(stored("B1SC", "SHIP_AMOUNT_INV_ID"), inv);
  EXPECT_EQ(ids(form, "INV_GRID", "INV_DOC_ID"), (std::vector<std::string>{"B1IG", inv}));
  const std::string doc_of = " FROM " + table("AR_INV_TBL") + " WHERE DOC_ID = :D";
  EXPECT_EQ(rows("SELECT DS_SHIPMENT" + doc_of, {{"D", inv}}), std::vector<std::string>{"B1SC"});
  EXPECT_EQ(cents(rows("SELECT INV_NET_AFTER_TAX" + doc_of, {{"D", inv}}).at(0)), "15.50");
  EXPECT_EQ(cents(stored("B1SC", "SHIPMENT_AMOUNT")), "35.50");
  ASSERT_EQ(Update_Shipment_Totals(id_, "B1SC"), 0);
  for (const char* column : {"INVOICES_TOTAL", "SHIPMENT_AMOUNT"})
    EXPECT_EQ(cents(form.ctrl_text(column)), cents(stored("B1SC", column))) << column;

  // No charge: the invoice and its row go.
  control(form, "NO_SHIPPING_CHARGE")->SetAsText("1");
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << all_boxes();
  EXPECT_EQ(rows("SELECT COUNT(*)" + doc_of, {{"D", inv}}), std::vector<std::string>{"0"});
  EXPECT_EQ(ids(form, "INV_GRID", "INV_DOC_ID"), std::vector<std::string>{"B1IG"});

  // A shipment whose one live document is its expense invoice deletes
  // with it: header and lines.
  control(form, "NO_SHIPPING_CHARGE")->SetAsText("0");
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << all_boxes();
  const std::string again = form.ctrl_text("SHIP_AMOUNT_INV_ID");
  ASSERT_FALSE(again.empty());
  run("UPDATE " + table("AR_INV_TBL") + " SET VOID = '1' WHERE DOC_ID = 'B1IG'", {});
  auto& held = load("B1SC");
  messages_.answer(kLogicTrue);
  EXPECT_EQ(held.Delete_Form_Data(), kLogicTrue) << all_boxes();
  EXPECT_EQ(stored("B1SC", "DS_SHIPMENT"), "<none>");
  EXPECT_EQ(rows("SELECT COUNT(*)" + doc_of, {{"D", again}}), std::vector<std::string>{"0"});
  EXPECT_EQ(rows("SELECT COUNT(*) FROM " + table("SA_INVOICES_ITEMS_TBL") + " WHERE DOC_ID = :D", {{"D", again}}),
            std::vector<std::string>{"0"});
}

// A shipment holding only its expense invoice (and a voided invoice): a
// failure at any statement of its delete cascade, or at the commit, leaves
// the shipment, the expense invoice's header and lines and the links of
// its deductions and payments; past the last statement the delete goes
// whole.
TEST_P(Ship_Abs_Form_Test, AFailureInTheDeleteCascadeLeavesEverything) {
  fee_item();
  Cents_Amounts in_cents(id_);
  ASSERT_NE(in_cents.dict, nullptr);
  int made = 0;
  // A new shipment with its expense invoice saved; its number.
  auto make = [&](std::string& inv) {
    const std::string id = "B1F" + std::to_string(++made);
    shipment(id, "0");
    doc("CR", "B1V" + std::to_string(made), id, "000001", "20", "2", "2", "", "2026-12-09", "1");
    doc("CR", "B1W" + std::to_string(made), id, "000001", "20", "2", "2");
    row("DS_DISTR_BONUS_DEDUCT_TBL", {{"DS_DISTR_DEDUCTION", "X" + id}, {"DISTR_ID", "000001"}, {"NET_VAL", "1"},
                                      {"DS_SHIPMENT", id}, {"COUNTER", "1"}, {"VOID", "0"}});
    row("DS_PAY_FOR_DISTR_TBL", {{"DS_PAY_FOR_DISTR", "P" + id}, {"DISTR_ID", "000001"}, {"PAID_AMOUNT", "1"},
                                 {"DS_SHIPMENT", id}, {"COUNTER", "1"}});
    auto& form = load(id);
    Setup_DS_Doc_Numbering(id_);
    control(form, "SHIPPING_AMOUNT")->SetAsText("15.50");
    EXPECT_EQ(form.do_Save_Form_Data(), 0) << all_boxes();
    inv = form.ctrl_text("SHIP_AMOUNT_INV_ID");
    EXPECT_FALSE(inv.empty());
    run("UPDATE " + table("AR_INV_TBL") + " SET VOID = '1' WHERE DOC_ID = :D", {{"D", "B1W" + std::to_string(made)}});
    return id;
  };
  auto footprint = [&](const std::string& id, const std::string& inv) {
    std::string text = stored(id, "DS_SHIPMENT");
    const Binds bind = {{"S", id}, {"D", inv}, {"X", "X" + id}, {"P", "P" + id}};
    for (const std::string& sql :
         {"SELECT COUNT(*) FROM " + table("AR_INV_TBL") + " WHERE DOC_ID = :D",
          "SELECT COUNT(*) FROM " + table("SA_INVOICES_ITEMS_TBL") + " WHERE DOC_ID = :D",
          "SELECT COUNT(*) FROM " + table("AR_INV_TBL") + " WHERE DS_SHIPMENT = :S",
          "SELECT DS_SHIPMENT FROM " + table("DS_DISTR_BONUS_DEDUCT_TBL") + " WHERE DS_DISTR_DEDUCTION = :X",
          "SELECT DS_SHIPMENT FROM " + table("DS_PAY_FOR_DISTR_TBL") + " WHERE DS_PAY_FOR_DISTR = :P"})
      for (const std::string& value : rows(sql, bind)) text += "/" + value;
    return text;
  };
  std::string inv;
  std::string id = make(inv);
  ASSERT_EQ(footprint(id, inv), id + "/1/1/3/" + id + "/" + id);
  int failed = 0;
  for (const Db_Fault_Point point : {Db_Fault_Point::prepare, Db_Fault_Point::step, Db_Fault_Point::commit}) {
    for (int nth = 1;; ++nth) {
      ASSERT_LT(nth, 200);
      const std::string where = "point " + std::to_string(static_cast<int>(point)) + " call " + std::to_string(nth);
      const std::string before = footprint(id, inv);
      auto& form = load(id);
      messages_.answer(kLogicTrue);
      auto plan = std::make_unique<Db_Fault_Plan>(point, nth);
      const T_Logic deleted = form.Delete_Form_Data();
      const bool hit = plan->hit();
      plan.reset();
      Set_Session_Error_No(id_, 0);
      forms_.pop_back();
      if (deleted != kLogicTrue) {
        EXPECT_TRUE(hit) << where << all_boxes();
        EXPECT_EQ(footprint(id, inv), before) << where;
        ++failed;
        continue;
      }
      // The whole delete: the voided invoice stays, freed of nothing.
      EXPECT_EQ(footprint(id, inv), "<none>/0/0/2//") << where;
      id = make(inv);
      if (!hit) break;  // past the last statement
    }
  }
  EXPECT_GT(failed, 3);
}

// Totals and the shipping charge over a table of shipments: invoices,
// returns of an invoice inside and outside the shipment, a stock voucher,
// both kinds of deduction; a plain, a supplement and a fixed-charge type;
// no shipping charge on and off; a BP band discounted 7.5 %. After the
// save the controls agree with what the totals routine stores, and the
// expense invoice holds the weight price.
TEST_P(Ship_Abs_Form_Test, TotalsAndTheChargeAgreeWithTheTotalsRoutine) {
  fee_item();
  Cents_Amounts in_cents(id_);
  ASSERT_NE(in_cents.dict, nullptr);
  // BP up to 25 is discounted 7.5 %; each invoice carries 10 BP.
  sys_table("S_VALUES_TBL", "COMP_NO");
  {
    O_Data_Table ladder;
    O_Flds band;
    band.Add_Num_Fld("FROM_BP", 0);
    band.Add_Num_Fld("TO_BP", 25);
    band.Add_Text_Fld("DISC_RATIO", "7.5");
    ladder.Create_Struct_From_Flds(band);
    ladder.Add_Row_From_Flds(band);
    O_Flds key;
    key.Add_Text_Fld(kShip_Fees_Disc_Id, kShip_Fees_Disc_Id);
    ASSERT_EQ(Save_Values_Table(id_, kShip_Fees_Disc_Id, key, ladder, kLogicTrue), 0);
  }
  row("DS_SHIPMENT_PLACE_TBL", {{"DS_SHIPMENT_PLACE", "01000001"}, {"ANAME", Utf8_To_Cp1256("الإسكندرية")},
                                {"LNAME", "Alexandria"}, {"ID_LEVEL", "1"}, {"DETAILED", "1"}, {"DS_STATE", "00000001"}});
  row("DS_SHIPMENT_COMP_TBL", {{"DS_SHIPMENT_COMP", "01000001"}, {"ANAME", Utf8_To_Cp1256("شركة")},
                               {"LNAME", "Express"}, {"ID_LEVEL", "1"}, {"DETAILED", "1"}});
  // 50 fixed and 2 a kilogram.
  row("DS_SHIPMENT_PRICES_TBL", {{"DS_SHIPMENT_COMP", "01000001"}, {"DS_SHIPMENT_PLACE", "01000001"},
                                 {"COUNTER", "0000"}, {"MIN_CHARGE", "50"}, {"SHIPMENT_VALUE", "2"}});
  for (const auto& [type, supplement, fixed] :
       {std::tuple{"000000T1", "0", "0"}, std::tuple{"000000TS", "1", "0"}, std::tuple{"000000TF", "0", "30"}})
    row("DS_SHIPMENT_TYPE_TBL", {{"DS_SHIPMENT_TYPE", type}, {"ANAME", type}, {"LNAME", type}, {"ID_LEVEL", "1"},
                                 {"DETAILED", "1"}, {"IS_SUPPLEMENT", supplement}, {"SHIPPING_AMOUNT", fixed}});
  struct Case {
    const char* name;
    const char* type;
    bool no_charge;
    int invoices;        // of 40.00 and 1 kg each, and one of 100.10 and 2.5 kg when `documents`
    bool documents;      // returns inside and outside, a voucher, deductions
    const char* charge;  // the weight price
  };
  const Case cases[] = {
      // 1 + 2.5 - 0.5 - 0.25 = 2.75 kg bill 3: 56, less 7.5 % for 20 BP.
      {"documents", "000000T1", false, 1, true, "51.80"},
      // 3 kg, 30 BP: outside the band.
      {"three invoices", "000000T1", false, 3, false, "56.00"},
      // No fixed charge: 2 kg bill 2 * 2 = 4, less 7.5 %.
      {"supplement", "000000TS", false, 2, false, "3.70"},
      // The type's fixed charge whatever the weight, less 7.5 %.
      {"fixed charge", "000000TF", false, 1, false, "27.75"},
      {"no charge", "000000T1", true, 1, false, "0.00"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string id = "B1U" + std::to_string(++n), tag = std::to_string(n);
    shipment(id, "0");
    run("UPDATE " + table("DS_SHIPMENT_TBL") +
            " SET DS_SHIPMENT_PLACE = '01000001', DS_SHIPMENT_COMP = '01000001', DS_SHIPMENT_TYPE = :T"
            " WHERE DS_SHIPMENT = :S",
        {{"T", c.type}, {"S", id}});
    for (int i = 1; i <= c.invoices; ++i)
      doc("CR", "B1K" + tag + std::to_string(i), id, "000001", "40", "1", "1");
    if (c.documents) {
      doc("CR", "B1L" + tag, id, "000002", "100.10", "2.5", "2.4");
      doc("RD", "B1M" + tag, id, "000001", "20.02", "0.5", "0.4", "B1L" + tag);
      doc("RD", "B1N" + tag, id, "000002", "5.01", "0.25", "0.3", "B1XX");
      row("ST_TRANS_HEADERS_TBL", {{"TRANS_TYPE", "SL_IS_SLO_O"}, {"VOU_ID", "V" + tag}, {"DS_SHIPMENT", id},
                                   {"LABOR", "0.75"}, {"ORG_VOU", "B1L" + tag}, {"CUS_VEN_ID", "000002"}});
      row("DS_PAY_FOR_DISTR_TBL", {{"DS_PAY_FOR_DISTR", "P" + tag}, {"DISTR_ID", "000001"}, {"PAID_AMOUNT", "3.03"},
                                   {"DS_SHIPMENT", id}, {"COUNTER", "1"}});
      row("DS_DISTR_BONUS_DEDUCT_TBL", {{"DS_DISTR_DEDUCTION", "X" + tag}, {"DISTR_ID", "000001"},
                                        {"NET_VAL", "4.04"}, {"DS_SHIPMENT", id}, {"COUNTER", "1"}, {"VOID", "0"}});
    }
    auto& form = load(id);
    Setup_DS_Doc_Numbering(id_);
    if (c.no_charge) control(form, "NO_SHIPPING_CHARGE")->SetAsText("1");
    ASSERT_EQ(form.do_Save_Form_Data(), 0) << c.name << all_boxes();
    EXPECT_EQ(cents(form.ctrl_text("WEIGHT_PRICE")), c.charge) << c.name;
    const std::string inv = form.ctrl_text("SHIP_AMOUNT_INV_ID");
    const auto net = rows("SELECT INV_NET_AFTER_TAX FROM " + table("AR_INV_TBL") +
                              " WHERE DOC_ID = :D AND DS_SHIPMENT = :S",
                          {{"D", inv}, {"S", id}});
    if (c.no_charge) EXPECT_TRUE(inv.empty() && net.empty()) << c.name << " " << inv;
    else EXPECT_EQ(net.empty() ? "<none>" : cents(net.front()), c.charge) << c.name;
    ASSERT_EQ(Update_Shipment_Totals(id_, id), 0) << c.name;
    for (const char* column : {"SHIP_TOTAL_WEIGHT", "INVOICES_TOTAL", "RETURN_TOTAL", "DEDUCT_TOTAL", "SHIPMENT_AMOUNT"})
      EXPECT_EQ(cents(form.ctrl_text(column)), cents(stored(id, column))) << c.name << " " << column;
  }
}

// The returns fill: a return held by another shipment is not offered,
// twice adds nothing, and the save links what the fill added.
TEST_P(Ship_Abs_Form_Test, FillOffersFreeReturnsOnceAndTheSaveLinksThem) {
  shipment("B1S7", "0");
  shipment("B1S8", "0");
  doc("CR", "B1I7", "B1S7", "000001", "100", "1", "1");
  doc("RD", "B1R7", "", "000001", "10", "1", "1", "B1I7", "2026-12-01");
  doc("RD", "B1R8", "B1S8", "000001", "10", "1", "1", "B1I7", "2026-12-01");
  doc("RD", "B1R9", "", "000001", "7", "1", "1", "B1ZZ", "2026-12-02");
  doc("RD", "B1R0", "", "000001", "7", "1", "1", "B1ZZ", "2026-10-02");  // older than a month
  auto& form = load("B1S7");
  form.Fill_Returns();
  form.Fill_Returns();
  EXPECT_EQ(form.Doc_Date(), "2026-12-10");
  EXPECT_EQ(ids(form, "RET_INV_GRID", "RET_INV_ID"), (std::vector<std::string>{"B1R7", "B1R9"}));
  EXPECT_EQ(cents(form.ctrl_text("SHIPMENT_AMOUNT")), "83.00");
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(rows("SELECT DOC_ID, DS_SHIPMENT FROM " + table("AR_INV_TBL") +
                 " WHERE FLAG_TYPE = 'RD' ORDER BY DOC_ID"),
            (std::vector<std::string>{"B1R0|", "B1R7|B1S7", "B1R8|B1S8", "B1R9|B1S7"}));
  ASSERT_EQ(Update_Shipment_Totals(id_, "B1S7"), 0);
  EXPECT_EQ(cents(stored("B1S7", "SHIPMENT_AMOUNT")), "83.00");
}

// An invoice appended the way the invoice screen appends it: its row
// loads, the totals follow, and the save gives it the shipment.
TEST_P(Ship_Abs_Form_Test, AnAppendedInvoiceLoadsItsRowAndTheSaveLinksIt) {
  shipment("B1SA", "0");
  doc("CR", "B1IC", "B1SA", "000001", "10", "1", "1");
  doc("CR", "B1ID", "", "000002", "25.25", "2", "2");
  auto& form = load("B1SA");
  O_Grid* grid = form.Grid("INV_GRID");
  int row = grid->Row_Count();
  if (!Trim_Text(grid->Get_astext("INV_DOC_ID", row)).empty()) row = grid->Add_Empty_Row();
  grid->Set_astext("INV_DOC_ID", row, "B1ID");
  grid->Valid_Cell("INV_DOC_ID", row);
  EXPECT_EQ(grid->Get_astext("INV_DISTR_ID", row), "000002");
  EXPECT_EQ(cents(form.ctrl_text("INVOICES_TOTAL")), "35.25");
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(rows("SELECT DS_SHIPMENT FROM " + table("AR_INV_TBL") + " WHERE DOC_ID = 'B1ID'"),
            std::vector<std::string>{"B1SA"});
  ASSERT_EQ(Update_Shipment_Totals(id_, "B1SA"), 0);
  EXPECT_EQ(cents(stored("B1SA", "INVOICES_TOTAL")), "35.25");
}

// Error-log entries, kept in memory.
struct Log_Lines : O_Err_Log_Writer {
  int Write_Err_Log_Entry(const std::string&, const TStringList& lines) override {
    for (const std::string& line : lines) this->lines.push_back(line);
    return 0;
  }
  std::vector<std::string> lines;
};

// A repeated invoice row: the lowest stays, one log line per removed row,
// the invoice stays in the table. A fixed charge prices the shipment
// whatever its weight; no shipping charge prices it 0.
TEST_P(Ship_Abs_Form_Test, DuplicateRowsGoAndTheChargeFollowsTheType) {
  shipment("B1SB", "0");
  doc("CR", "B1IE", "B1SB", "000001", "10", "3", "3");
  doc("CR", "B1IF", "B1SB", "000001", "20", "4", "4");
  auto& form = load("B1SB");
  O_Grid* grid = form.Grid("INV_GRID");
  for (const char* id : {"B1IE", "B1IE"}) {
    const int row = grid->Add_Empty_Row();
    grid->Set_astext("INV_DOC_ID", row, id);
  }
  Log_Lines log;
  O_Err_Log_Writer* before = Register_Err_Log_Writer(&log);
  form.Remove_Duplicate_Invoices();
  Register_Err_Log_Writer(before);
  EXPECT_EQ(ids(form, "INV_GRID", "INV_DOC_ID"), (std::vector<std::string>{"B1IF", "B1IE"}));
  int removed = 0;
  for (const std::string& line : log.lines)
    removed += line.find("Shipment B1SB - remove from grid duplicated inv B1IE") != std::string::npos;
  EXPECT_EQ(removed, 2);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM " + table("AR_INV_TBL") + " WHERE DOC_ID = 'B1IE'"),
            std::vector<std::string>{"1"});

  control(form, "SHIPPING_AMOUNT")->SetAsText("15.50");
  form.Recalc_Shipment();
  EXPECT_EQ(cents(form.ctrl_text("WEIGHT_PRICE")), "15.50");
  control(form, "NO_SHIPPING_CHARGE")->SetAsText("1");
  form.Recalc_Shipment();
  EXPECT_EQ(cents(form.ctrl_text("WEIGHT_PRICE")), "0.00");
}

// Loading reads the grids and weights of a shipment in a fixed number of
// statements, whatever the number of its invoices (the first load also
// fills the process's caches: it is not counted).
TEST_P(Ship_Abs_Form_Test, LoadingTakesTheSameStatementsForTwentyOrTwoHundredInvoices) {
  std::vector<std::size_t> counts;
  for (const int n : {1, 20, 200}) {
    const std::string id = "B1L" + std::to_string(n);
    shipment(id, "0");
    for (int i = 1; i <= n; ++i) doc("CR", id + "I" + std::to_string(i), id, "000001", "1", "0.5", "0.5");
    Db_Statement_Trace trace;
    auto& form = load(id);
    counts.push_back(trace.statements().size());
    EXPECT_EQ(ids(form, "INV_GRID", "INV_DOC_ID").size(), static_cast<std::size_t>(n));
    EXPECT_EQ(cents(form.ctrl_text("INVOICES_TOTAL")), std::to_string(n) + ".00");
  }
  EXPECT_EQ(counts[1], counts[2]);
}

// The screen with a shipment loaded, in both languages and on each page.
TEST_P(Ship_Abs_Form_Test, GrabbedInEnglishAndArabic) {
  shipment("B1S9", "2", "0", "20");
  doc("CR", "B1IA", "B1S9", "000001", "100.10", "2.5", "2.4");
  doc("CR", "B1IB", "B1S9", "000002", "50.05", "1.25", "1.2");
  doc("RD", "B1RA", "B1S9", "000001", "20.02", "0.5", "0.4", "B1IA");
  row("DS_DISTR_BONUS_DEDUCT_TBL", {{"DS_DISTR_DEDUCTION", "XA"}, {"DISTR_ID", "000001"}, {"NET_VAL", "4.04"},
                                    {"DS_SHIPMENT", "B1S9"}, {"COUNTER", "1"}, {"VOID", "0"}});
  for (const auto& [language, tag] : {std::pair{LATIN, "en"}, std::pair{ARABIC, "ar"}}) {
    auto& form = load("B1S9", language);
    form.resize(form.width(), form.height());
    auto* pages = form.findChild<QTabWidget*>("O_Page_Form1");
    ASSERT_NE(pages, nullptr);
    for (int page = 0; page < 3; ++page) {
      pages->setCurrentIndex(page);
      grab(form, std::string("ship_abs_") + tag + "_" + std::to_string(page + 1));
    }
    // Mirrored: in Arabic the shipment number stands on the right half.
    O_Control* number = control(form, "DS_SHIPMENT");
    const int centre = number->mapTo(&form, number->rect().center()).x();
    if (language == ARABIC) EXPECT_GT(centre, form.width() / 2);
    else EXPECT_LT(centre, form.width() / 2);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, Ship_Abs_Form_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

}  // namespace
}  // namespace vdo::testing_ship_screens
