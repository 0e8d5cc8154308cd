// The collection of delivered shipments on both engines, offscreen: the
// fill of a receiver's delivered shipments; a saved receipt that pays them
// ("4", PAID_AMOUNT = SHIPMENT_AMOUNT) with its rows, its collection
// document and its cash count, loaded again, modified and deleted back to
// "3"; the count compared to the cent; rows, amounts, numbers and empty
// grids refused; a delete refused when a shipment has moved on; a failure at the detail rows or the count rolling the
// whole receipt back; a posted collection closed; two screens collecting
// one shipment; the statements of a save not growing with its shipments;
// grabs in both languages.
#include "distribution/screens/shipments/ship_payment_form.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/globals.h"
#include "data/db/faults.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "distribution/documents/gl_doc_schema.h"
#include "distribution/documents/ship_payment.h"
#include "distribution/network/pay_voucher.h"
#include "distribution/shipments/shipment_moves.h"
#include "distribution/shipments/shipments_schema.h"
#include "forms/base/report_services.h"
#include "grids/grid/table_grid.h"
#include "session/messages.h"
#include "session/periods.h"
#include "ship_screens_fixture.h"

namespace vdo {
namespace {

// The screen's own layout printed after a commit, recorded.
class Print_Counter : public O_Output_Services {
 public:
  // Counts the call and reports success without printing, so a test can check how many times a
  // save asked for its layout.
  T_Logic Print_Form_Preprint(U_Abs_form&, int) override {
    ++printed;
    return kLogicTrue;
  }
  int printed = 0;
};

// The defaults describe a shipment that the screen's fill accepts for receiver 010001: status "3",
// nothing paid, neither held nor void, delivered inside the March dates that fill() types. A test
// overrides just the field that should make a difference.
struct Pay_Ship {
  std::string receiver = "010001";
  std::string amount = "100";
  std::string paid = "0";
  std::string status = "3";
  std::string dlv_date = "2024-03-10";
  std::string held = "0";
  std::string void_flag = "0";
};

// A number text with two decimals, as either engine returns it.
std::string two_dp(const std::string& text) {
  // Empty and "<null>" texts are handed back as they are, because std::stold throws on text that
  // holds no number. Other values are padded or rounded, so "45.2" and "45.20" both compare as
  // "45.20".
  if (text.empty() || text == "<null>") return text;
  char out[64];
  std::snprintf(out, sizeof out, "%.2Lf", std::stold(text));
  return out;
}

// Runs the payment screen against real tables of the engine under test. SetUp adds receivers, a
// salesman, the payment tables, a fixed working day and a recording print service; the helpers
// then type into the screen as a user would and read the stored rows back as text.
class Ship_Payment_Test : public testing_ship_screens::Ship_Screens_Fixture {
 protected:
  void SetUp() override {
    // The schemas are registered first, since make_tables() later looks up the payment tables by
    // name and asserts that both their info and their schema are found.
    Register_Shipment_Record_Schema();
    Register_GL_Doc_Schema();
    Register_Ship_Payment_Schema();
    Ship_Screens_Fixture::SetUp();
    // The base SetUp may have failed or skipped the test, and a return there does not stop this
    // function. Leaving here keeps installed_ false, so TearDown does not restore things that were
    // never replaced.
    if (HasFatalFailure() || IsSkipped()) return;
    // Four receivers are needed: the cent cases use 010001 to 010004, one per case, and the
    // statement count test uses 010003 and 010004.
    for (const char* r : {"010001", "010002", "010003", "010004"})
      row("DS_SHIPMENT_RECEIVER_TBL", {{"RECEIVER", r}, {"ANAME", Utf8_To_Cp1256("مستلم ") + r},
                                       {"LNAME", std::string("Receiver ") + r}, {"ID_LEVEL", "2"}, {"DETAILED", "1"}});
    row("DS_SM_TBL", {{"DS_SM", "00000001"}, {"ANAME", Utf8_To_Cp1256("مندوب")}, {"LNAME", "Salesman"},
                      {"ID_LEVEL", "1"}, {"DETAILED", "1"}});
    make_tables({"DS_SHIPMENT_PAYMENT_TBL", "DS_PAYMENT_MONEY_TBL", "DS_SHIPMENT_POST_TBL"});
    // The local currency's two decimals.
    auto amount = std::make_shared<O_Dict>();
    amount->SetId("S_LOCAL_AMOUNT");
    amount->Format().SetLength(12);
    amount->Format().SetDec(2);
    ASSERT_NE(Add_Session_Dict(id_, amount), nullptr);
    // A working day in the first year of monthly periods: August, "008".
    saved_today_ = Main_Data().Today_Date;
    // The global date is replaced for the whole process, so its old value is kept for TearDown.
    // With the year starting on 2024-01-01 this day falls in the eighth monthly period, which the
    // first test looks for as "|008|" in the saved receipt.
    Main_Data().Today_Date = "2024-08-05";
    TO_Periods* periods = Get_Session_Periods(id_, "SA");
    periods->SetYear_Start("2024-01-01");
    periods->SetStart_Open(1);
    periods->SetFirst_Open(1);
    periods->SetLast_Open(12);
    // The earlier service is kept to be put back in TearDown. installed_ is set last, once the
    // date, the periods and the print service have all been replaced.
    previous_output_ = Register_Output_Services(&output_);
    installed_ = true;
  }
  void TearDown() override {
    // These go back before the base TearDown. output_ is a member of the fixture, so leaving it
    // registered would keep a pointer to a destroyed object.
    if (installed_) {
      Register_Output_Services(previous_output_);
      Main_Data().Today_Date = saved_today_;
      Free_Session_Periods(id_);
    }
    Ship_Screens_Fixture::TearDown();
  }
  // Creates the named tables afresh from their registered schemas, on the setup connection and
  // under the physical names of this session. Columns, key, unique key and indexes come from the
  // schema, so the tests meet the same constraints as the schema declares.
  void make_tables(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      O_Table_Info* info = Find_Table_Info_By_Name(name);
      const Table_Schema* schema = Find_Table_Schema(name);
      ASSERT_TRUE(info != nullptr && schema != nullptr) << name;
      const std::string physical = Build_Absolute_Table_Name(id_, info);
      // Rows left by an earlier run would upset the tests that compare exact counts, so the table
      // is dropped before it is built.
      setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + physical));
      ASSERT_EQ(Apply_Table_Schema(*setup_, physical, Table_Schema_Columns(*schema), schema->key, nullptr,
                                   schema->unique_key, schema->indexes),
                0)
          << physical;
      // The table has just been dropped and rebuilt behind the session's back, so the existence
      // flag is reset here and the list of tables is read again after the loop.
      info->SetTable_Is_Exist(ltNon);
      tables_.push_back(physical);
    }
    if (session_->sys_db_info()->Connected()) session_->sys_db_info()->force_Read_Db_Tables();
  }
  void shipment(const std::string& id, const Pay_Ship& s = {}) {
    // Amounts are passed as text exactly as the test wrote them, so no binary floating value is
    // made on the way to the database.
    testing_ship_screens::Binds values = {{"DS_SHIPMENT", id},          {"SHIPMENT_STATUS", s.status},
                                          {"RECEIVER", s.receiver},     {"DS_SM", "00000001"},
                                          {"SHIPMENT_AMOUNT", s.amount}, {"PAID_AMOUNT", s.paid},
                                          {"DLV_DATE", s.dlv_date},     {"HELD", s.held},
                                          {"VOID", s.void_flag},        {"DOC_DATE", "2024-03-01"}};
    row("DS_SHIPMENT_TBL", values);
  }
  // SHIPMENT_STATUS and PAID_AMOUNT as stored.
  std::string state(const std::string& id) {
    const auto found = rows("SELECT SHIPMENT_STATUS, PAID_AMOUNT FROM " + table("DS_SHIPMENT_TBL") +
                                " WHERE DS_SHIPMENT = :S",
                            {{"S", id}});
    if (found.empty()) return "<none>";
    // The first bar ends the status. Only the amount behind it goes through two_dp(), because the
    // engines may return different numbers of decimals.
    const std::size_t bar = found[0].find('|');
    return found[0].substr(0, bar) + "|" + two_dp(found[0].substr(bar + 1));
  }
  std::size_t count_of(const char* name, const std::string& where = "") {
    // The condition is pasted into the statement as it stands, so it must be complete SQL with its
    // own quotes. COUNT(*) gives one row even for an empty table, which makes taking the first row
    // valid.
    return std::stoul(rows("SELECT COUNT(*) FROM " + table(name) + (where.empty() ? "" : " WHERE " + where))[0]);
  }
  // Everything a receipt writes, counted: receipts, payment rows, documents,
  // detail rows, counts.
  std::string written() {
    // One saved receipt of three shipments reads "1/3/1/3/1", and an empty database "0/0/0/0/0".
    // Receipts share AR_INV_TBL, and documents share their tables, with other types, hence the
    // type conditions on three of the five counts.
    return std::to_string(count_of("AR_INV_TBL", "FLAG_TYPE = 'PR'")) + "/" +
           std::to_string(count_of("DS_SHIPMENT_PAYMENT_TBL")) + "/" +
           std::to_string(count_of("DS_SHIPMENT_TRANS_TBL", "TRANS_TYPE = 'DS_SHIPMENT_PAYMENT'")) + "/" +
           std::to_string(count_of("DS_SHIPMENT_TRANS_DETAIL_TBL", "TRANS_TYPE = 'DS_SHIPMENT_PAYMENT'")) + "/" +
           std::to_string(count_of("DS_PAYMENT_MONEY_TBL"));
  }
  std::string saved_number() {
    // Takes the highest number as the latest receipt, which holds while numbers grow. Returns an
    // empty text when there is no receipt.
    const auto found = rows("SELECT DOC_ID FROM " + table("AR_INV_TBL") + " WHERE FLAG_TYPE = 'PR' ORDER BY DOC_ID DESC");
    return found.empty() ? "" : found[0];
  }
  TT_DS_SHIPMENT_PAYMENT& screen(T_Language language = LATIN) {
    return open<TT_DS_SHIPMENT_PAYMENT>("TT_DS_SHIPMENT_PAYMENT", language);
  }
  void header(TT_DS_SHIPMENT_PAYMENT& form, const std::string& receiver) {
    // The receiver goes through the control's validation, while the notes are written straight
    // into the Arabic and Latin values. Buffer2Screen then brings the value of the control's
    // current language to the screen.
    ASSERT_EQ(enter(form, "RECEIVER", receiver), kLogicTrue) << last_box();
    O_Control* notes = control(form, "DESCR");
    notes->GetAValue()->SetAsText("ar notes");
    notes->GetLValue()->SetAsText("en notes");
    notes->Buffer2Screen(notes->GetLanguage());
  }
  // The counts typed in (name, count), the rest 0, then counted.
  static void count(TT_DS_SHIPMENT_PAYMENT& form, const std::vector<std::pair<const char*, std::string>>& counts) {
    // Every denomination and the card amount are zeroed first, so nothing stays from an earlier
    // count on the same form. The last call works out NET_VAL and DIFFRENECE from the typed
    // counts; the tests read those two afterwards.
    for (const Payment_Denomination& d : Payment_Denomination_Table()) control(form, d.name)->SetAsText("0");
    control(form, "VISA_AMOUNT")->SetAsText("0");
    for (const auto& [name, value] : counts) control(form, name)->SetAsText(value);
    form.Calc_Cash_Count();
  }
  static T_Logic enter_row(TT_DS_SHIPMENT_PAYMENT& form, const std::string& code) {
    O_Grid& grid = *form.Grid();
    // Grid rows are numbered from 1, so the row count is also the last row. An empty last row is
    // used again and a new one is added only when it is taken, which lets several refused codes be
    // tried in one row.
    int row = grid.Row_Count();
    if (row == 0 || grid.Empty_Cell("DS_SHIPMENT", row) != kLogicTrue) row = grid.Add_Empty_Row();
    grid.Set_astext("DS_SHIPMENT", row, code);
    return grid.Valid_Cell("DS_SHIPMENT", row);
  }
  static std::vector<std::string> codes(TT_DS_SHIPMENT_PAYMENT& form) {
    std::vector<std::string> out;
    O_Grid& grid = *form.Grid();
    // Blank rows and the all-zero code are left out, so an entry row with no shipment does not
    // count as a collected one.
    for (int row = 1; row <= grid.Row_Count(); ++row)
      if (std::string c = Trim_Text(grid.Get_astext("DS_SHIPMENT", row)); !c.empty() && c != "000000000000")
        out.push_back(c);
    return out;
  }
  static std::string cell(TT_DS_SHIPMENT_PAYMENT& form, const char* column, int row) {
    return Trim_Text(form.Grid()->Get_astext(column, row));
  }
  static void fill(TT_DS_SHIPMENT_PAYMENT& form) {
    // The dates take in the default delivery date 2024-03-10 and leave out 2024-04-20, which the
    // first test uses for a shipment that must not be filled.
    control(form, "FROM_DLV_DATE")->SetAsDate("2024-03-01");
    control(form, "TO_DLV_DATE")->SetAsDate("2024-03-31");
    form.Fill_BtnClick(nullptr);
  }
  T_Logic load(TT_DS_SHIPMENT_PAYMENT& form, const std::string& number) {
    // The form is cleared before the number is typed, so what is seen later was read from the
    // database. Validating the DOC_ID control performs the load, and its result tells whether the
    // receipt was accepted.
    form.Clear_Form();
    O_Control* key = control(form, "DOC_ID");
    key->SetAsText(number);
    return key->DoValidate();
  }
  // What a box of the message number shows: its text, else the number.
  static std::string message(int number) {
    const std::string text = Get_Message_Lang_Text(LATIN, number);
    return text.empty() ? std::to_string(number) : text;
  }
  bool any_box(const std::string& text) const {
    // Searches the boxes recorded so far for a part of their text. Tests clear the list before the
    // step they check, otherwise a box from an earlier step could match.
    for (const auto& box : messages_.boxes)
      if (box.text.find(text) != std::string::npos) return true;
    return false;
  }
  // Three shipments of the receiver whose amounts add up to 155.60 only
  // when counted exactly: 110.10 + 45.20 + 0.30.
  void binary_three(const std::string& prefix, const std::string& receiver) {
    // The prefix must have ten digits so that the codes come out at twelve: "0000000010" gives
    // 000000001001 to 000000001003. None of the three amounts has an exact binary form.
    shipment(prefix + "01", {.receiver = receiver, .amount = "110.1"});
    shipment(prefix + "02", {.receiver = receiver, .amount = "45.2"});
    shipment(prefix + "03", {.receiver = receiver, .amount = "0.3"});
  }
  // A receipt of the receiver's filled shipments counted exactly.
  void ready_receipt(TT_DS_SHIPMENT_PAYMENT& form, const std::string& receiver) {
    form.Clear_Form();
    header(form, receiver);
    fill(form);
    // Adds up to 100 + 50 + 5 + 0.50 + 0.10 = 155.60, the sum of the three amounts of
    // binary_three(). The receipt therefore has no difference and can be saved at once.
    count(form, {{"POUNDS_100", "1"}, {"POUNDS_50", "1"}, {"POUNDS_5", "1"}, {"POUNDS_HALF", "1"}, {"CENTS", "10"}});
  }

  Print_Counter output_;
  O_Output_Services* previous_output_ = nullptr;
  // True only after SetUp has replaced the date, the periods and the print service; TearDown
  // undoes them on this condition.
  bool installed_ = false;
  std::string saved_today_;
};

// Runs each test once per engine, with the engine's name as part of the test name.
INSTANTIATE_TEST_SUITE_P(Engines, Ship_Payment_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Ship_Payment_Test, FilledReceiptPaysItsShipmentsAndDeleteTakesThemBack) {
  // The first three should be filled. The others each miss one condition: another receiver, held,
  // delivered after the dates, already paid, and a status before "3" is reached.
  shipment("000000000001", {.amount = "110.1"});
  shipment("000000000002", {.amount = "45.2", .paid = "10"});
  shipment("000000000003", {.amount = "-5"});
  shipment("000000000004", {.receiver = "010002"});
  shipment("000000000005", {.held = "1"});
  shipment("000000000006", {.dlv_date = "2024-04-20"});
  shipment("000000000007", {.paid = "100", .status = "4"});
  shipment("000000000008", {.status = "2"});
  auto& form = screen();
  header(form, "010001");
  fill(form);
  // Only the receiver's live "3" shipments delivered in the dates, in order.
  ASSERT_EQ(codes(form), (std::vector<std::string>{"000000000001", "000000000002", "000000000003"}));
  EXPECT_EQ(two_dp(cell(form, "AMOUNT", 2)), "45.20");  // the full amount, not the balance
  EXPECT_EQ(two_dp(cell(form, "CURR_BAL", 2)), "35.20");
  EXPECT_EQ(Trim_Text(control(form, "DS_SM")->GetAsText()), "00000001");
  // 150.30 collected: 100 + 50 + 30 cents.
  count(form, {{"POUNDS_100", "1"}, {"POUNDS_50", "1"}, {"CENTS", "30"}});
  EXPECT_EQ(two_dp(control(form, "NET_VAL")->GetAsText()), "150.30");
  EXPECT_EQ(two_dp(control(form, "DIFFRENECE")->GetAsText()), "0.00");

  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(output_.printed, 1);
  const std::string number = saved_number();
  ASSERT_FALSE(number.empty());
  EXPECT_EQ(state("000000000001"), "4|110.10");
  // The paid amount becomes the full 45.20, not the 35.20 balance added on its own or a figure
  // that keeps the earlier 10 apart.
  EXPECT_EQ(state("000000000002"), "4|45.20");
  EXPECT_EQ(state("000000000003"), "4|-5.00");  // a negative amount is paid as it stands
  for (const char* id : {"000000000004", "000000000005", "000000000006"}) EXPECT_EQ(state(id).substr(0, 2), "3|") << id;
  EXPECT_EQ(written(), "1/3/1/3/1");
  const auto head = rows("SELECT SM_ID, NET_VAL, PERIOD_NO, VOU_SIGN, ANAME, LNAME FROM " + table("AR_INV_TBL") +
                         " WHERE FLAG_TYPE = 'PR' AND DOC_ID = :D",
                         {{"D", number}});
  ASSERT_EQ(head.size(), 1u);
  // SM_ID of the receipt holds the receiver's code, not the salesman's. The seven characters
  // compared are the six of the code and the bar.
  EXPECT_EQ(head[0].substr(0, 7), "010001|");
  EXPECT_NE(head[0].find("|008|"), std::string::npos) << head[0];
  EXPECT_NE(head[0].find("|ar notes|en notes"), std::string::npos) << head[0];
  EXPECT_EQ(rows("SELECT RECEIVER, DS_SM, ANAME FROM " + table("DS_SHIPMENT_TRANS_TBL") +
                 " WHERE TRANS_TYPE = 'DS_SHIPMENT_PAYMENT' AND DS_SHIPMENT_TRANS = :D",
                 {{"D", number}}),
            (std::vector<std::string>{"010001|00000001|ar notes"}));
  std::vector<std::string> details;
  for (const std::string& line :
       rows("SELECT COUNTER, DS_SHIPMENT, NO_OF_PACKING, GUID_WEIGHT FROM " + table("DS_SHIPMENT_TRANS_DETAIL_TBL") +
                " WHERE TRANS_TYPE = 'DS_SHIPMENT_PAYMENT' AND DS_SHIPMENT_TRANS = :D ORDER BY COUNTER",
            {{"D", number}})) {
    std::vector<std::string> parts;
    // Splits the line at its bars. The loop also runs when at equals the length, so an empty last
    // field still gives a part; after the last part at passes the length and the loop ends.
    for (std::size_t at = 0, next; at <= line.size(); at = next + 1) {
      next = line.find('|', at);
      if (next == std::string::npos) next = line.size();
      parts.push_back(line.substr(at, next - at));
    }
    // The column names do not tell what a collection stores in them: NO_OF_PACKING holds the
    // balance and GUID_WEIGHT the full amount, as the part-paid second row shows with 35.20 and
    // 45.20.
    details.push_back(parts[0] + " " + parts[1] + " " + two_dp(parts[2]) + " " + two_dp(parts[3]));
  }
  EXPECT_EQ(details, (std::vector<std::string>{"0001 000000000001 110.10 110.10", "0002 000000000002 35.20 45.20",
                                               "0003 000000000003 -5.00 -5.00"}));
  EXPECT_EQ(rows("SELECT POUNDS_100, POUNDS_50, CENTS, POUNDS_200 FROM " + table("DS_PAYMENT_MONEY_TBL") +
                 " WHERE DS_SHIPMENT_TRANS = :D",
                 {{"D", number}}).size(),
            1u);

  // Loaded again: the rows, the count and no difference; Fill changes nothing.
  ASSERT_EQ(load(form, number), kLogicTrue) << last_box();
  EXPECT_EQ(codes(form), (std::vector<std::string>{"000000000001", "000000000002", "000000000003"}));
  EXPECT_EQ(Trim_Text(control(form, "CENTS")->GetAsText()), "30");
  EXPECT_EQ(two_dp(control(form, "DIFFRENECE")->GetAsText()), "0.00");
  // This shipment meets the fill's conditions, so an unchanged grid of three rows shows that Fill
  // leaves a saved receipt alone.
  shipment("000000000009", {.amount = "1"});
  form.Fill_BtnClick(nullptr);
  EXPECT_EQ(codes(form).size(), 3u);

  // Modified: the document and the count are written again, once.
  O_Control* notes = control(form, "DESCR");
  notes->GetLValue()->SetAsText("changed");
  notes->Buffer2Screen(notes->GetLanguage());
  // The note was changed through its value and not by typing, so the form is told by hand that it
  // has something to save.
  form.SetDataChanged(kLogicTrue);
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  // The same counts as after the first save show that document, detail rows and count were
  // replaced, not added a second time.
  EXPECT_EQ(written(), "1/3/1/3/1");
  EXPECT_EQ(state("000000000002"), "4|45.20");
  EXPECT_EQ(count_of("DS_SHIPMENT_TRANS_TBL", "LNAME = 'changed'"), 1u);

  ASSERT_EQ(load(form, number), kLogicTrue) << last_box();
  messages_.clear();
  // The delete asks for confirmation, so the answer has to be waiting before it is called.
  messages_.answer(kLogicTrue);
  ASSERT_EQ(form.Delete_Form_Data(), kLogicTrue) << last_box();
  // Back to "3" and nothing paid, the earlier part payment included.
  for (const char* id : {"000000000001", "000000000002", "000000000003"}) EXPECT_EQ(state(id), "3|0.00") << id;
  EXPECT_EQ(written(), "0/0/0/0/0");
}

// The count against the amounts 110.10 + 45.20 + 0.30, to the cent.
TEST_P(Ship_Payment_Test, CountComparedToTheCent) {
  // Each case gives the counts to type, the status that the save should return and the difference
  // shown before it. Against 155.60, the short case counts 155.59 and the one with a ten in place
  // of the five counts 160.60. A surplus is saved, a shortage is refused.
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, std::string>> counts;
    int status;
    const char* difference;
  } cases[] = {
      {"exact", {{"POUNDS_100", "1"}, {"POUNDS_50", "1"}, {"POUNDS_5", "1"}, {"POUNDS_HALF", "1"}, {"CENTS", "10"}},
       0, "0.00"},
      {"one cent short",
       {{"POUNDS_100", "1"}, {"POUNDS_50", "1"}, {"POUNDS_5", "1"}, {"POUNDS_HALF", "1"}, {"CENTS", "9"}},
       kDS_Cash_Below_Amounts, "-0.01"},
      {"five over",
       {{"POUNDS_100", "1"}, {"POUNDS_50", "1"}, {"POUNDS_10", "1"}, {"POUNDS_HALF", "1"}, {"CENTS", "10"}}, 0,
       "5.00"},
      {"card and cash", {{"POUNDS_100", "1"}, {"VISA_AMOUNT", "55.6"}}, 0, "0.00"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case has its own receiver and code prefix. The refused case leaves its shipments at
    // "3", and with a shared receiver the next fill would bring in more than three.
    const std::string receiver = "01000" + std::to_string(++n);
    const std::string prefix = "00000000" + std::to_string(n) + "0";
    binary_three(prefix, receiver);
    auto& form = screen();
    header(form, receiver);
    fill(form);
    ASSERT_EQ(codes(form).size(), 3u) << c.name;
    count(form, c.counts);
    EXPECT_EQ(two_dp(control(form, "DIFFRENECE")->GetAsText()), c.difference) << c.name;
    messages_.clear();
    // Receipts of earlier cases stay in the table, so the check is on the growth: one more after a
    // good save, none after a refusal.
    const int before = static_cast<int>(count_of("AR_INV_TBL", "FLAG_TYPE = 'PR'"));
    EXPECT_EQ(form.do_Save_Form_Data(), c.status) << c.name << ": " << last_box();
    EXPECT_EQ(static_cast<int>(count_of("AR_INV_TBL", "FLAG_TYPE = 'PR'")), before + (c.status == 0 ? 1 : 0)) << c.name;
    EXPECT_EQ(state(prefix + "01").substr(0, 1), c.status == 0 ? "4" : "3") << c.name;
  }
}

TEST_P(Ship_Payment_Test, RowsAmountsNumbersAndEmptyGridsRefused) {
  shipment("000000000001", {.amount = "110.1"});
  shipment("000000000002", {.receiver = "010002"});
  shipment("000000000003", {.paid = "100", .status = "4"});
  shipment("000000000004", {.void_flag = "1"});
  auto& form = screen();
  header(form, "010001");
  messages_.clear();
  // With a receiver but no shipment entered, the save stops with the empty grid error.
  EXPECT_EQ(form.do_Save_Form_Data(), kErr_Grid_Empty);
  struct Case {
    const char* code;
    int message;
  } refused[] = {{"000000000002", kDS_Other_Ship_Receiver},
                 {"000000000003", kDS_Shipment_Paid},
                 {"000000000004", kDS_Shipment_Void},
                 {"000000000099", kErr_No_Data}};
  // The codes stand for another receiver, a paid shipment, a void one and one that is not stored.
  // After each refusal the grid must hold no code, so the next try starts from an empty row.
  for (const Case& c : refused) {
    messages_.clear();
    EXPECT_EQ(enter_row(form, c.code), kLogicFalse) << c.code;
    EXPECT_TRUE(any_box(message(c.message))) << c.code << ": " << last_box();
    EXPECT_TRUE(codes(form).empty()) << c.code;
  }
  ASSERT_EQ(enter_row(form, "000000000001"), kLogicTrue) << last_box();
  // An amount above the balance after rounding; the balance itself passes.
  O_Grid& grid = *form.Grid();
  // 110.104 rounds to 110.10 and equals the balance, so it passes; 110.11 is one cent above it and
  // is refused.
  grid.Set_astext("AMOUNT", 1, "110.104");
  EXPECT_EQ(grid.Valid_Cell("AMOUNT", 1), kLogicTrue) << last_box();
  messages_.clear();
  grid.Set_astext("AMOUNT", 1, "110.11");
  EXPECT_EQ(grid.Valid_Cell("AMOUNT", 1), kLogicFalse);
  EXPECT_TRUE(any_box(message(kDS_Amount_Above_Balance))) << last_box();

  // Another service centre's receipt is not shown.
  row("AR_INV_TBL", {{"FLAG_TYPE", "PR"}, {"DOC_ID", "0000000099"}, {"SL_LOC_ID", "L9"}, {"SM_ID", "010001"}});
  messages_.clear();
  EXPECT_EQ(load(form, "0000000099"), kLogicFalse);
  EXPECT_TRUE(any_box(message(kDS_Wrong_Service_Center))) << last_box();
  EXPECT_EQ(written(), "1/0/0/0/0");  // the receipt put in by hand only
  EXPECT_EQ(state("000000000001"), "3|0.00");
}

// A failure at the collection's detail rows, or at its cash count, leaves
// nothing of the receipt and its shipments "3".
TEST_P(Ship_Payment_Test, FailureAtTheDetailRowsOrTheCountRollsTheReceiptBack) {
  binary_three("0000000010", "010001");
  auto& form = screen();
  for (const char* target : {"DS_SHIPMENT_TRANS_DETAIL_TBL", "DS_PAYMENT_MONEY_TBL"}) {
    // Both the table name and the traced statements are put in upper case, so the search does not
    // depend on how an engine or a statement writes the name.
    const std::string physical = Upper_Text(table(target));
    // A save and a delete first: the numbering and the kept statements are
    // then as they are at the probe and at the failing save.
    for (int probe = 0; probe < 2; ++probe) {
      // The first pass only warms up. The second measures where the insert falls and then, after
      // deleting that receipt, repeats the same save with a fault at that place. Preparing the
      // receipt before the trace or the plan starts keeps the statements of the fill out of the
      // count.
      ready_receipt(form, "010001");
      Db_Statement_Trace trace;
      ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
      int at = 0;
      for (std::size_t i = 0; i < trace.statements().size() && at == 0; ++i) {
        const std::string text = Upper_Text(trace.statements()[i]);
        // Finds the first insert into the target table and keeps its place counted from 1, so 0
        // can mean that none was found.
        if (text.find("INSERT") != std::string::npos && text.find(physical) != std::string::npos)
          at = static_cast<int>(i) + 1;
      }
      ASSERT_GT(at, 0) << target;
      ASSERT_EQ(load(form, saved_number()), kLogicTrue) << last_box();
      messages_.answer(kLogicTrue);
      ASSERT_EQ(form.Delete_Form_Data(), kLogicTrue) << last_box();
      if (probe == 0) continue;
      ready_receipt(form, "010001");
      // The place found by the trace is used as the number of the prepare that fails. This relies
      // on the failing save sending the same statements in the same order as the measured one.
      Db_Fault_Plan plan(Db_Fault_Point::prepare, at);
      messages_.clear();
      EXPECT_NE(form.do_Save_Form_Data(), 0) << target;
      // Without this check a save that failed for some other reason, before reaching the fault,
      // would pass as well.
      EXPECT_TRUE(plan.hit()) << target;
    }
    EXPECT_EQ(written(), "0/0/0/0/0") << target;
    for (const char* id : {"000000001001", "000000001002", "000000001003"})
      EXPECT_EQ(state(id), "3|0.00") << target << " " << id;
  }
}

TEST_P(Ship_Payment_Test, PostedCollectionIsClosedToModifyAndDelete) {
  binary_three("0000000001", "010001");
  auto& form = screen();
  ready_receipt(form, "010001");
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  const std::string number = saved_number();
  // A row in the post table for the document's type and number is what marks the collection as
  // posted. It is put in directly, after the save, so no posting has to be run here.
  row("DS_SHIPMENT_POST_TBL", {{"TRANS_TYPE", "DS_SHIPMENT_PAYMENT"}, {"DS_SHIPMENT_TRANS", number},
                               {"JVR_TYPE", "JV"}, {"TRANS_NO", "1"}, {"TRANS_DATE", "2024-08-05"}});
  ASSERT_EQ(load(form, number), kLogicTrue) << last_box();
  messages_.clear();
  messages_.answer(kLogicTrue);
  EXPECT_EQ(form.Delete_Form_Data(), kLogicFalse);
  EXPECT_TRUE(any_box(message(kErr_Record_Closed))) << last_box();
  // Loaded again after the refused delete, so the modify starts from the stored receipt. A posted
  // receipt can still be shown; the refusal comes at delete and at save.
  ASSERT_EQ(load(form, number), kLogicTrue) << last_box();
  O_Control* notes = control(form, "DESCR");
  notes->GetLValue()->SetAsText("changed");
  notes->Buffer2Screen(notes->GetLanguage());
  form.SetDataChanged(kLogicTrue);
  messages_.clear();
  EXPECT_EQ(form.do_Save_Form_Data(), kErr_Record_Closed);
  EXPECT_EQ(written(), "1/3/1/3/1");
  EXPECT_EQ(count_of("DS_SHIPMENT_TRANS_TBL", "LNAME = 'changed'"), 0u);
  EXPECT_EQ(state("000000000101"), "4|110.10");
}

// A shipment of the receipt that has moved on is not taken back: the whole
// delete is refused and nothing changes.
TEST_P(Ship_Payment_Test, DeleteRefusedWhenAShipmentHasMovedOn) {
  binary_three("0000000001", "010001");
  auto& form = screen();
  ready_receipt(form, "010001");
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  const std::string number = saved_number();
  // The status is changed directly in the table to one that is neither "3" nor "4", on the second
  // of the three shipments, so the receipt has others that could have been taken back.
  run("UPDATE " + table("DS_SHIPMENT_TBL") + " SET SHIPMENT_STATUS = '701' WHERE DS_SHIPMENT = :S",
      {{"S", "000000000102"}});
  ASSERT_EQ(load(form, number), kLogicTrue) << last_box();
  messages_.clear();
  messages_.answer(kLogicTrue);
  EXPECT_EQ(form.Delete_Form_Data(), kLogicFalse);
  // The box has to name the shipment that blocks the delete.
  EXPECT_TRUE(any_box("000000000102")) << last_box();
  EXPECT_EQ(written(), "1/3/1/3/1");
  // The first shipment is still "4" and paid, which shows that the delete did not stop halfway
  // with part of the receipt undone.
  EXPECT_EQ(state("000000000101"), "4|110.10");
  EXPECT_EQ(state("000000000102"), "701|45.20");
}

TEST_P(Ship_Payment_Test, TwoScreensCollectingOneShipmentOneWins) {
  shipment("000000000001", {.amount = "20"});
  auto& first = screen();
  auto& second = screen();
  // Both screens accept the shipment while it is still "3", before either saves. The second save
  // then works from a state that the first has changed, and has to find that out itself.
  for (auto* form : {&first, &second}) {
    header(*form, "010001");
    ASSERT_EQ(enter_row(*form, "000000000001"), kLogicTrue) << last_box();
    count(*form, {{"POUNDS_20", "1"}});
  }
  ASSERT_EQ(first.do_Save_Form_Data(), 0) << last_box();
  messages_.clear();
  EXPECT_EQ(second.do_Save_Form_Data(), kErr_Rec_Changed);
  EXPECT_TRUE(any_box("000000000001")) << last_box();
  EXPECT_EQ(state("000000000001"), "4|20.00");
  // One of everything: the losing save left no receipt, document or count behind.
  EXPECT_EQ(written(), "1/1/1/1/1");
}

TEST_P(Ship_Payment_Test, SavingTakesTheSameStatementsForTwentyOrTwoHundredShipments) {
  std::vector<std::size_t> counts;
  int r = 2;
  for (const int n : {20, 200}) {
    const std::string receiver = "01000" + std::to_string(++r);
    for (int i = 1; i <= n; ++i) {
      char id[16];
      // One digit for the receiver and eleven for the running number make the twelve-digit code,
      // such as 300000000001, and keep the codes of the two rounds apart.
      std::snprintf(id, sizeof id, "%d%011d", r, i);
      shipment(id, {.receiver = receiver, .amount = "1"});
    }
    auto& form = screen();
    header(form, receiver);
    fill(form);
    ASSERT_EQ(codes(form).size(), static_cast<std::size_t>(n));
    count(form, {{"POUNDS_1", std::to_string(n)}});
    // The trace starts after the fill and the count, so it holds the statements of the save alone.
    Db_Statement_Trace trace;
    ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
    counts.push_back(trace.statements().size());
    // Adds detail rows and paid shipments over both rounds: 20 + 20 = 40 after the first, 220 +
    // 220 = 440 after the second. This proves that the compared saves really wrote their
    // shipments.
    EXPECT_EQ(count_of("DS_SHIPMENT_TRANS_DETAIL_TBL", "TRANS_TYPE = 'DS_SHIPMENT_PAYMENT'") +
                  count_of("DS_SHIPMENT_TBL", "SHIPMENT_STATUS = '4'"),
              static_cast<std::size_t>(r == 3 ? 40 : 440));
  }
  // A single statement per shipment would make the second save 180 statements longer.
  EXPECT_EQ(counts[0], counts[1]);
}

// The screen with a count filled in, in both languages.
TEST_P(Ship_Payment_Test, GrabbedInEnglishAndArabic) {
  shipment("000000000001", {.amount = "110.1"});
  shipment("000000000002", {.amount = "45.2", .paid = "10"});
  // Nothing is saved here, so both languages can fill from the same two shipments.
  for (const auto& [language, tag] : {std::pair{LATIN, "en"}, std::pair{ARABIC, "ar"}}) {
    auto& form = screen(language);
    header(form, "010001");
    fill(form);
    // Counts 155.30, the sum of the full amounts 110.10 and 45.20, so the grabbed screen shows no
    // difference.
    count(form, {{"POUNDS_100", "1"}, {"POUNDS_50", "1"}, {"POUNDS_5", "1"}, {"CENTS", "30"}, {"VISA_AMOUNT", "0"}});
    form.Set_Lang(language);
    grab(form, std::string("ship_payment_") + tag);
    O_Control* number = control(form, "DOC_ID");
    // The centre is mapped into the form's own coordinates because the control may sit inside
    // nested widgets. In Arabic the layout is mirrored, so the number belongs in the right half,
    // and in English in the left.
    const int centre = number->mapTo(&form, number->rect().center()).x();
    if (language == ARABIC) EXPECT_GT(centre, form.width() / 2);
    else EXPECT_LT(centre, form.width() / 2);
  }
}

}  // namespace
}  // namespace vdo
