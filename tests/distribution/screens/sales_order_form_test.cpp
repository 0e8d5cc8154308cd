// The sales order screen and the removal of open orders on both engines,
// offscreen: a saved order reserves its lines (sign 0, the distributor in
// V_DISTR_ID) and a re-save takes a new number while the order's own
// reservation never counts against its lines; another distributor sees the
// store less it; the handling-fees question; a save the re-check refuses
// leaves nothing and puts the company prefix and the order dictionary's
// flag back; "Del. Reserve." closes the order; the removal lists the open
// orders and deletes them with their reservations; grabs in both
// languages.
#include "distribution/screens/documents/sales_order_form.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/status.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/schema.h"
#include "distribution/core/doc_numbering.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/ds_system.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/stock_db_fixture.h"
#include "distribution/core/stock_vouchers.h"
#include "distribution/core/suite_module_defs.h"
#include "distribution/documents/reservation_vou.h"
#include "distribution/documents/sales_order.h"
#include "distribution/invoices/inv_save.h"
#include "distribution/invoices/inv_schema.h"
#include "distribution/network/pay_db_fixture.h"
#include "distribution/screens/distr_screens.h"
#include "distribution/screens/documents/sales_order_remove_form.h"
#include "forms/base/report_services.h"
#include "forms/definitions/form_classes.h"
#include "forms/search/search_form.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/table_grid.h"
#include "kit/message_recorder.h"
#include "kit/temp_dir.h"
#include "modules/detail_class.h"
#include "modules/dll_module.h"
#include "session/companies.h"
#include "session/periods.h"
#include "session/perms.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Pay_Db_Test;

// The printers the test installs and what was printed on which.
class Order_Output : public O_Output_Services {
 public:
  // The fixed list of installed printers. Select_Printer accepts nothing outside it, which is how
  // "Nowhere" and an empty name become printers that cannot be selected in the printing test.
  std::vector<std::string> Printer_Names() override { return {"Counter Printer", "Order Printer", "Store Printer"}; }
  std::string Current_Printer() override { return current; }
  // A known name becomes the current printer. An unknown one returns false and leaves `current` as
  // it was, so a failed selection does not move later output to another printer.
  bool Select_Printer(const std::string& name) override {
    for (const std::string& p : Printer_Names())
      if (p == name) return current = name, true;
    return false;
  }
  // Records the printer that is current at the moment of the call, so an entry such as
  // "ORDER@Order Printer" shows that the printer was switched before the printing began and not
  // after it.
  T_Logic Print_Form_Preprint(U_Abs_form& form, int copies) override {
    (void)form, (void)copies;
    printed.push_back("ORDER@" + current);
    return kLogicTrue;
  }
  T_Logic Print_Preprint_Layout(U_Abs_form& form, const std::string& layout, int copies) override {
    (void)copies;
    auto* order = dynamic_cast<TT_DS_Sales_Order*>(&form);
    // For a sales order the item of grid row 1 is added, as in "STK_ORDER@Store Printer/A". This
    // shows that the lines are still in the grid when the layout prints; a form cleared too early
    // would lose the "A".
    printed.push_back(layout + "@" + current + (order != nullptr ? "/" + order->Items_Grid()->Get_astext("ITEM_ID", 1) : ""));
    return kLogicTrue;
  }
  std::string current = "Counter Printer";
  std::vector<std::string> printed;
};

// The fixture behind both suites. A test first builds its own company with make_company, then
// opens screens with open() and drives them through control and cell validation, the way a user's
// typing would, and at last compares the message boxes and the stored rows. The forms, the
// recorder and the output service live as long as the test.
class Sales_Order_Form_Test : public Pay_Db_Test {
 protected:
  void SetUp() override {
    Register_Invoice_Schema();
    Register_Reservation_Schema();
    Pay_Db_Test::SetUp();
    // A fatal failure or a skip in the base set-up does not leave this function by itself.
    // Returning here keeps ready_ false, so TearDown does not write back values that were never
    // saved.
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(folder_.ok());
    session_.path = folder_.path().string() + "/";
    Register_Edit_Columns();
    Register_Search_Forms();
    Register_Distr_Screens();
    Register_Stock_Classes();
    Register_Reservation_Classes();
    testing_distr::Register_Stock_Module();
    // The initialiser of a local static runs once per process, so the modules are registered by
    // the first test that gets here and shared by the later ones, for both engines and also for
    // the derived fixture.
    static const bool modules = [] {
      std::string error;
      EXPECT_NE(Create_Suite_Module("TAR_SYSTEM", "AR", "AR_Messages", 300, error), nullptr) << error;
      EXPECT_EQ(Register_Module_By_Id("AR", false), 0);
      EXPECT_EQ(Register_DS_SYSTEM(false, error), 0) << error;
      return true;
    }();
    (void)modules;
    saved_today_ = Main_Data().Today_Date;
    // A fixed date on which several expectations rest: it falls in the open periods of 2024,
    // inside the May offer of item A, and exactly 7 days before shipment SH-NEAR. Moving it means
    // recalculating those tests.
    Main_Data().Today_Date = "2024-05-10";
    saved_prefix_ = DS_Globals().Branch_Prefix;
    // New order numbers are expected to begin with this prefix; the first save test checks it.
    DS_Globals().Branch_Prefix = "12";
    // The earlier service is kept because output_ is a member of the fixture and must not stay
    // registered once the test object is gone.
    previous_output_ = Register_Output_Services(&output_);
    ready_ = true;
  }
  void TearDown() override {
    // The forms go first, while the output service, the parameters, the periods and the database
    // they were opened on are still in place.
    forms_.clear();
    // A seam set by a test captures that test's locals by reference, so it has to be cleared
    // before another test saves an order.
    TT_DS_Sales_Order::Set_Before_Save_Seam(nullptr);
    // True only when SetUp reached its last line. Otherwise the saved date, prefix and output
    // service hold no real values to put back.
    if (ready_) {
      Register_Output_Services(previous_output_);
      Free_SA_Params();
      Main_Data().Today_Date = saved_today_;
      DS_Globals().Branch_Prefix = saved_prefix_;
      Free_Session_Periods(kSession);
    }
    Pay_Db_Test::TearDown();
  }
  // The company number of a test. SQLite takes 600 + n and MariaDB 620 + n, so comp(3) is 603 or
  // 623. The two ranges stay apart while n is between 1 and 20, and a new test needs an n that no
  // other test uses.
  std::string comp(int n) const { return std::to_string(GetParam() == Engine::sqlite ? 600 + n : 620 + n); }

  // Centre 1; store 0001 holding 10 of A; the non-stock fees item FEE;
  // distributors 120001 and 120002.
  void make_company(const std::string& company) {
    make_pay_company(company);
    // The table is created here from its registered schema, after the pay company exists, and the
    // database's tables are read again afterwards.
    const Table_Schema* in_use = Find_Table_Schema("S_CONCURENCY_TBL");
    ASSERT_NE(in_use, nullptr);
    ASSERT_EQ(Apply_Table_Schema(*setup_, physical("S_CONCURENCY_TBL"), Table_Schema_Columns(*in_use), in_use->key), 0);
    db_->force_Read_Db_Tables();
    // All twelve months of 2024 are opened for module "SA", the same module id that open() gives
    // to the forms. Today's date and the April date used in the removal test both lie in that
    // year.
    TO_Periods* periods = Get_Session_Periods(kSession, "SA");
    periods->SetYear_Start("2024-01-01");
    periods->SetStart_Open(1);
    periods->SetFirst_Open(1);
    periods->SetLast_Open(12);
    add_centre("1", Utf8_To_Cp1256("المركز الأول"), "First centre");
    add_distr("120001", "", "1", 1, 1, "01");
    add_distr("120002", "", "1", 1, 2, "02");
    // The names are set equal to the ids, so a distributor has a name to show without any further
    // test data.
    run_setup("UPDATE " + physical("DS_DISTR_TBL") + " SET ANAME = DISTR_ID, LNAME = DISTR_ID");
    run_setup("INSERT INTO " + physical("ST_STORES_TBL") + " (S_SERIAL, STORE_ID, ANAME, LNAME) VALUES ('1', '0001', 's1', 'Store 1')");
    run_setup("INSERT INTO " + physical("ST_ITEM_TBL") +
              " (S_SERIAL, ITEM_ID, ASHORT, LSHORT, ITEM_TYPE) VALUES "
              "('A', 'A', '" + Utf8_To_Cp1256("صابون") + "', 'Soap', '0'), "
              "('FEE', 'FEE', '" + Utf8_To_Cp1256("مصاريف") + "', 'Handling fees', '1')");
    // The stock of A is a receipt line with sign 1. Reservation lines carry sign 0, so they are
    // told apart from real movements and are taken off only when the available quantity is worked
    // out.
    run_setup("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
              " (S_SERIAL, TRANS_TYPE, VOU_ID, COUNTER, ITEM_ID, STORE_ID, QTY, VOU_SIGN) VALUES "
              "('R1', 'ST_RC_STI_I', 'R1', '0001', 'A', '0001', 10, 1)");
    Setup_DS_Doc_Numbering(kSession);
    session_.error_no = 0;
  }

  // Creates a screen through the form registry and starts it in the given language. Anything other
  // than the sales order is created as the removal screen, so a third screen type needs its own
  // branch in the class name below.
  template <class Screen = TT_DS_Sales_Order>
  Screen& open(T_Language language = LATIN) {
    const std::string cls = std::is_same_v<Screen, TT_DS_Sales_Order> ? "TT_DS_Sales_Order" : "TP_DS_Remove_orders";
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form(cls, nullptr, kSession);
    // The cast comes before the release, and the same object then moves into forms_, which owns it
    // until TearDown. The vector holds pointers, so a reference returned earlier stays valid when
    // further forms are opened.
    auto* form = dynamic_cast<Screen*>(made.get());
    EXPECT_NE(form, nullptr) << (log_.entries.empty() ? "" : log_.entries.back());
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    if constexpr (std::is_same_v<Screen, TT_DS_Sales_Order>) {
      // These values go into the form's own parameters before Start_Form: centre 1, store 0001, a
      // handling-fees limit of 100 and FEE as the fees item. Orders below 100 therefore raise the
      // fees question unless a test changes the limit.
      for (const auto& [name, value] : {std::pair<const char*, const char*>{"DEF_SL_LOC", "1"},
                                        {"DEF_ST", "0001"},
                                        {"DS_HANDEL_LIMIT", "100"},
                                        {"DS_HANDEL_FEES_ITEM", "FEE"}})
        form->Sa_Params()->Set_Param_Text(name, value);
    }
    session_.error_no = 0;
    form->SetOwner_Module_Id("SA");
    // Full permission keeps rights out of the picture, so a refusal in these tests comes from the
    // order's own rules.
    form->Perm().Set_Full_Permission();
    form->Start_Form(form);
    form->Set_Lang(language);
    return *form;
  }
  static O_Control* control(U_Abs_form& form, const char* name) {
    auto* found = dynamic_cast<O_Control*>(form.Get_Control(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // Sets the text and then runs the control's validation, returning its verdict. Tests that call
  // SetAsText directly, as they do for NET_AMOUNT, leave this validation out on purpose of the
  // entered value.
  static T_Logic type(U_Abs_form& form, const char* name, const std::string& value) {
    O_Control* c = control(form, name);
    c->SetAsText(value);
    return c->DoValidate();
  }
  // The item into the row, then its quantity; the first refusal.
  static T_Logic enter(TT_DS_Sales_Order& form, int row, const std::string& item, const std::string& qty) {
    // Rows count from 1, and missing rows are added up to the one asked for. A test must allow for
    // rows the form inserts itself: after A in row 1 has brought its gift into row 2, the next
    // free line is row 3.
    O_Grid& grid = *form.Items_Grid();
    while (grid.Row_Count() < row) grid.Add_Empty_Row();
    grid.Set_astext("ITEM_ID", row, item);
    // The item is checked before the quantity is written, because the quantity check needs an
    // accepted item. When the item is refused, the row's quantity is left untouched.
    T_Logic ok = grid.Valid_Cell("ITEM_ID", row);
    if (ok != kLogicTrue) return ok;
    grid.Set_astext("QTY_REQ", row, qty);
    return grid.Valid_Cell("QTY_REQ", row);
  }
  // A new order of the distributor with the lines, saved: the status; the
  // number in `id`.
  int save_new(TT_DS_Sales_Order& form, const std::string& distr,
               const std::vector<std::pair<std::string, std::string>>& lines, std::string* id = nullptr,
               const char* net = "500") {
    form.Clear_Form();
    EXPECT_EQ(type(form, "DISTR_ID", distr), kLogicTrue) << last_box();
    int row = 0;
    for (const auto& [item, qty] : lines) EXPECT_EQ(enter(form, ++row, item, qty), kLogicTrue) << item << last_box();
    // Written after the lines, so that validating them cannot replace it. The default of 500 lies
    // above the fees limit of 100, which keeps the fees question out of tests that are not about
    // it.
    control(form, "NET_AMOUNT")->SetAsText(net);
    // Boxes from filling the form are dropped here, so what a test finds afterwards was shown by
    // the save itself.
    messages_.clear();
    const int rc = form.do_Save_Form_Data();
    if (id != nullptr) *id = form.ctrl_text("DOC_ID");
    return rc;
  }
  // Typing an existing number into the cleared form opens that order. The verdict of DOC_ID is
  // also the verdict on opening it, and kLogicFalse means the order was refused.
  T_Logic load(TT_DS_Sales_Order& form, const std::string& id) {
    form.Clear_Form();
    return type(form, "DOC_ID", id);
  }
  std::string last_box() {
    std::string out = messages_.boxes.empty() ? "<none>" : messages_.boxes.back().text;
    const std::size_t n = log_.entries.size();
    for (std::size_t i = n > 4 ? n - 4 : 0; i < n; ++i) out += "\n  log: " + log_.entries[i];
    return out;
  }
  // Counts the boxes whose text contains the message number. The count covers everything since
  // messages_ was last cleared, so clear it just before the step under test.
  int shown(int number) {
    int n = 0;
    for (const auto& box : messages_.boxes)
      if (box.text.find(std::to_string(number)) != std::string::npos) ++n;
    return n;
  }
  // Reservation vouchers stored: headers / lines.
  std::string reservations() {
    // Counts across the whole company and not for one order, so reservations a test inserted by
    // hand are included. Two vouchers, one of them with two lines, read "2/3".
    return std::to_string(count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_HEADERS_TBL") +
                                   " WHERE TRANS_TYPE = 'ST_RS_RSO_O'")) +
           "/" +
           std::to_string(count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_DETAILS_TBL") +
                                   " WHERE TRANS_TYPE = 'ST_RS_RSO_O'"));
  }
  std::string order_value(const std::string& id, const std::string& column) {
    return value_of("SELECT " + column + " FROM " + physical("SA_SALES_ORDER_HEADER_TBL") + " WHERE DOC_ID = '" + id +
                    "'");
  }
  static void grab(QWidget& form, const std::string& name) {
    // The folder is created when missing. The file name does not carry the engine, so the picture
    // of the engine that runs later replaces the earlier one.
    QDir().mkpath(VDO_DISTR_SCREENS_GRAB_DIR);
    form.grab().toImage().save(QString::fromStdString(std::string(VDO_DISTR_SCREENS_GRAB_DIR) + "/" + name + ".png"));
  }

  Temp_Dir folder_{"vdo_sales_order"};
  // Owns every form that open() made; closing a screen within a test does not destroy it.
  std::vector<std::unique_ptr<U_Abs_form>> forms_;
  Message_Recorder messages_;
  Order_Output output_;
  O_Output_Services* previous_output_ = nullptr;
  std::string saved_today_, saved_prefix_;
  bool ready_ = false;
};

INSTANTIATE_TEST_SUITE_P(Engines, Sales_Order_Form_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// Follows one order through its first save with 4 of A, its reopening and a re-save with 6, then
// looks at the same stock as a different distributor.
TEST_P(Sales_Order_Form_Test, ASaveReservesTheLinesAndAReSaveTakesANewNumber) {
  make_company(comp(1));
  TT_DS_Sales_Order& form = open();
  EXPECT_EQ(form.Shift_Date(), "2024-05-10") << "no open shift: today";
  std::string id;
  ASSERT_EQ(save_new(form, "120001", {{"A", "4"}}, &id), 0) << last_box();
  // rfind with start position 0 can match only at the beginning, so this tests that the number
  // starts with the branch prefix.
  EXPECT_EQ(id.rfind("12", 0), 0u) << id;
  const std::string first = form.ctrl_text("RSRV_ID");
  ASSERT_FALSE(first.empty());
  // The header's QUOT_ID holds the number of the reservation voucher. It is the link by which the
  // order later finds, replaces or deletes its reservation.
  EXPECT_EQ(order_value(id, "QUOT_ID"), first);
  EXPECT_EQ(order_value(id, "CLOSEDFLAG"), "0");
  EXPECT_EQ(order_value(id, "SL_LOC_ID"), "1");
  EXPECT_EQ(value_of("SELECT STORE_ID FROM " + physical("SA_SALES_ORDER_TRANS_TBL") + " WHERE DOC_ID = '" + id + "'"),
            "0001");
  EXPECT_EQ(value_of("SELECT V_DISTR_ID FROM " + physical("ST_TRANS_HEADERS_TBL") + " WHERE VOU_ID = '" + first + "'"),
            "120001");
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_DETAILS_TBL") + " WHERE VOU_ID = '" + first +
                     "' AND VOU_SIGN = 0 AND ITEM_ID = 'A' AND STORE_ID = '0001'"),
            1);

  // Opened again: its own 4 do not count against it, so 6 more fit.
  ASSERT_EQ(load(form, id), kLogicTrue) << last_box();
  // The store has 10 and this order holds 4 of them, yet the form shows 10, not 6. Comparing
  // millionths keeps the check exact.
  EXPECT_EQ(form.Get_Item_Available_Qty("A").Millionths(), 10 * Decimal::kOne);
  O_Grid& grid = *form.Items_Grid();
  // The full 10 is checked first without saving, to show that the order's own 4 are not
  // subtracted. The 6 entered next is what gets saved.
  grid.Set_astext("QTY_REQ", 1, "10");
  ASSERT_EQ(grid.Valid_Cell("QTY_REQ", 1), kLogicTrue) << last_box();
  grid.Set_astext("QTY_REQ", 1, "6");
  ASSERT_EQ(grid.Valid_Cell("QTY_REQ", 1), kLogicTrue) << last_box();
  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  const std::string second = order_value(id, "QUOT_ID");
  // A re-save writes a new voucher and moves the order's link to it. The count of "1/1" below
  // proves that the old voucher went with its line; otherwise the stock would be held twice.
  EXPECT_NE(second, first);
  EXPECT_EQ(form.ctrl_text("RSRV_ID"), second);
  EXPECT_EQ(reservations(), "1/1");

  // Another distributor sees the store less the 6.
  form.Clear_Form();
  ASSERT_EQ(type(form, "DISTR_ID", "120002"), kLogicTrue);
  messages_.clear();
  // 10 in store less the 6 reserved leaves 4, so 5 is refused with message 1001 and 4, the exact
  // remainder, is accepted.
  EXPECT_EQ(enter(form, 1, "A", "5"), kLogicFalse);
  EXPECT_EQ(shown(1001), 1) << last_box();
  EXPECT_EQ(enter(form, 1, "A", "4"), kLogicTrue) << last_box();
}

// The limit is 100 and itself counts as enough: 99 brings the question and 100 does not. Answering
// yes adds one FEE line to the order before it is stored.
TEST_P(Sales_Order_Form_Test, TheHandlingFeesQuestionBelowTheLimitOnly) {
  make_company(comp(2));
  TT_DS_Sales_Order& form = open();
  struct Case {
    const char* name;
    const char* net;
    bool with_fee;
    int asked;
  } const cases[] = {
      {"one unit below the limit", "99", false, 1},
      {"at the limit", "100", false, 0},
      {"the fees item already in the order", "99", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each save here reserves 1 of A. The three cases and the cancelled question after them use 4
    // of the 10, so stock never decides the outcome.
    std::vector<std::pair<std::string, std::string>> lines{{"A", "1"}};
    if (c.with_fee) lines.push_back({"FEE", "1"});
    form.Clear_Form();
    ASSERT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue);
    int row = 0;
    for (const auto& [item, qty] : lines) ASSERT_EQ(enter(form, ++row, item, qty), kLogicTrue) << last_box();
    control(form, "NET_AMOUNT")->SetAsText(c.net);
    messages_.clear();
    // The answer has to be set before the save, because the question comes up inside it.
    messages_.answer(kLogicTrue);
    ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
    EXPECT_EQ(shown(20012), c.asked);
    const std::string id = form.ctrl_text("DOC_ID");
    // One FEE line is expected when the question added it or when it was typed in. For the order
    // that already had it, a count of 1 also shows that no second one was added.
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("SA_SALES_ORDER_TRANS_TBL") + " WHERE DOC_ID = '" + id +
                       "' AND ITEM_ID = 'FEE' AND QTY_REQ = 1"),
              c.asked == 1 || c.with_fee ? 1 : 0);
  }
  // Cancel adds nothing and the save goes on.
  form.Clear_Form();
  ASSERT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue);
  ASSERT_EQ(enter(form, 1, "A", "1"), kLogicTrue);
  control(form, "NET_AMOUNT")->SetAsText("5");
  messages_.clear();
  // With the question cancelled, the order is still saved and holds the line of A alone, hence the
  // count of 1 below.
  messages_.answer(kLogicFalse);
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(shown(20012), 1);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("SA_SALES_ORDER_TRANS_TBL") + " WHERE DOC_ID = '" +
                     form.ctrl_text("DOC_ID") + "'"),
            1);
}

// Another station reserved 8 of A between the row's check and the save: the
// re-check refuses, names A, leaves nothing and puts the prefixes back.
TEST_P(Sales_Order_Form_Test, ARefusedSaveLeavesNothingAndPutsThePrefixBack) {
  make_company(comp(3));
  TT_DS_Sales_Order& form = open();
  O_Dict* dict = Get_Dict_By_Id(kSession, "SA_SA_ORDER");
  ASSERT_NE(dict, nullptr);
  // Starts from false so that the value set during the save can be told from the one put back. Had
  // it been true already, the checks below would pass without any restoring.
  dict->Use_System_Prefix = kLogicFalse;
  // There may be no active company object, so its prefix is compared only when there is one.
  O_Company* company = Get_Active_Company(kSession);
  const std::string company_prefix = company != nullptr ? company->System_Prefix() : "";
  form.Clear_Form();
  ASSERT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue);
  ASSERT_EQ(enter(form, 1, "A", "4"), kLogicTrue) << last_box();
  control(form, "NET_AMOUNT")->SetAsText("500");
  // Written straight to the tables after the row check has passed with 4. The voucher belongs to
  // 120002 and takes 8 of the 10, leaving 2, so only the check made during the save can notice the
  // shortage.
  run_setup("INSERT INTO " + physical("ST_TRANS_HEADERS_TBL") +
            " (S_SERIAL, TRANS_TYPE, VOU_ID, STORE_ID, CUS_VEN_ID, V_DISTR_ID) VALUES "
            "('OH', 'ST_RS_RSO_O', 'OTHER', '0001', '120002', '120002')");
  run_setup("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
            " (S_SERIAL, TRANS_TYPE, VOU_ID, COUNTER, ITEM_ID, STORE_ID, QTY, VOU_SIGN) VALUES "
            "('OD', 'ST_RS_RSO_O', 'OTHER', '0001', 'A', '0001', 8, 0)");
  bool prefix_set = false;
  // Called inside the save and notes whether the dictionary's flag was on at that point. It must
  // not fire in the refused save, and must find the flag on in the one that passes.
  TT_DS_Sales_Order::Set_Before_Save_Seam([&] { prefix_set = dict->Use_System_Prefix == kLogicTrue; });
  messages_.clear();
  EXPECT_EQ(form.do_Save_Form_Data(), kStock_Not_Available);
  EXPECT_EQ(shown(1001), 1) << last_box();
  ASSERT_FALSE(messages_.boxes.empty());
  // The leading space looks for the item id as a word of its own and not for a capital A inside
  // another word.
  EXPECT_NE(messages_.boxes.back().text.find(" A"), std::string::npos) << last_box();
  EXPECT_FALSE(prefix_set) << "the seam runs only after a passed re-check";
  EXPECT_EQ(dict->Use_System_Prefix, kLogicFalse);
  if (company != nullptr) EXPECT_EQ(company->System_Prefix(), company_prefix);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("SA_SALES_ORDER_HEADER_TBL")), 0);
  EXPECT_EQ(reservations(), "1/1") << "only the other station's";

  // Within what is left the save passes; the prefix was in force inside it
  // and is back after it.
  form.Items_Grid()->Set_astext("QTY_REQ", 1, "2");
  messages_.clear();
  // 2 is exactly what the other reservation leaves of the 10. The quantity was written without
  // Valid_Cell, so the save works from what the grid holds now.
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_TRUE(prefix_set);
  EXPECT_EQ(dict->Use_System_Prefix, kLogicFalse);
  if (company != nullptr) EXPECT_EQ(company->System_Prefix(), company_prefix);
}

// The order itself stays stored: it loses its reservation and its link to the voucher, is marked
// closed and remains on the screen.
TEST_P(Sales_Order_Form_Test, DelReserveClosesTheOrderAndDeletesItsReservation) {
  make_company(comp(4));
  TT_DS_Sales_Order& form = open();
  std::string id;
  ASSERT_EQ(save_new(form, "120001", {{"A", "3"}}, &id), 0) << last_box();
  ASSERT_EQ(reservations(), "1/1");
  ASSERT_EQ(load(form, id), kLogicTrue) << last_box();
  messages_.clear();
  // Calls the button's handler directly. No box may appear, so the deletion neither asks nor
  // reports anything on this path.
  form.del_res_btnClick();
  EXPECT_TRUE(messages_.boxes.empty()) << last_box();
  EXPECT_EQ(reservations(), "0/0");
  EXPECT_EQ(order_value(id, "CLOSEDFLAG"), "1");
  EXPECT_EQ(order_value(id, "QUOT_ID"), "");
  EXPECT_EQ(form.ctrl_text("DOC_ID"), id) << "shown again";
  EXPECT_EQ(form.ctrl_text("RSRV_ID"), "");
  // The 3 units are free again, which brings the available quantity back from 7 to the full 10 for
  // any distributor.
  EXPECT_EQ(form.Get_Item_Available_Qty("A").Millionths(), 10 * Decimal::kOne);
  // A closed order takes no hold flag.
  T_Logic hold = kLogicTrue;
  // The handler answers through its second argument. `hold` starts as true, so finding it false
  // proves that the handler refused the flag.
  form.Hold_FlagPreValidate(nullptr, hold);
  EXPECT_EQ(hold, kLogicFalse);
}

// Builds four orders, of which one is closed and one lies outside the date range, then removes the
// other two: one taken from the list and one typed in by hand.
TEST_P(Sales_Order_Form_Test, TheRemovalListsOpenOrdersAndDeletesThemWithTheirReservations) {
  make_company(comp(5));
  TT_DS_Sales_Order& form = open();
  std::string kept, fees, plain, closed;
  ASSERT_EQ(save_new(form, "120001", {{"A", "1"}}, &plain), 0) << last_box();
  ASSERT_EQ(save_new(form, "120002", {{"A", "1"}, {"FEE", "1"}}, &fees), 0) << last_box();
  ASSERT_EQ(save_new(form, "120001", {{"A", "1"}}, &closed), 0) << last_box();
  ASSERT_EQ(save_new(form, "120002", {{"A", "2"}}, &kept), 0) << last_box();
  // Changed directly in the table, so the closed order keeps its reservation. That voucher is
  // still counted in the totals after the removal.
  run_setup("UPDATE " + physical("SA_SALES_ORDER_HEADER_TBL") + " SET CLOSEDFLAG = '1' WHERE DOC_ID = '" + closed + "'");
  run_setup("UPDATE " + physical("SA_SALES_ORDER_HEADER_TBL") + " SET DOC_DATE = '2024-04-01' WHERE DOC_ID = '" +
            kept + "'");
  // Four vouchers and five lines, because the order with FEE has two lines and the other three
  // have one each.
  ASSERT_EQ(reservations(), "4/5");
  TC_SA_Params* params = Get_SA_Params();
  ASSERT_NE(params, nullptr);
  // An order that contains this item counts as a new distributor's order. It is set in the shared
  // parameters and not in those of the open sales order form.
  params->Set_Param_Text("DS_NEW_DISTR_FEES_ITEM", "FEE");

  auto& removal = open<TP_DS_Remove_orders>();
  control(removal, "From_Date")->SetAsDate("2024-05-01");
  control(removal, "To_Date")->SetAsDate("2024-05-31");
  // The list as text, "order/distributor/R", with "-" in place of R when the row has no
  // reservation. Blank rows are skipped, so an empty last row of the grid does not matter.
  const auto listed = [&] {
    std::string out;
    O_Grid& grid = *removal.Orders_Grid();
    for (int row = 1; row <= grid.Row_Count(); ++row)
      if (!Trim_Text(grid.Get_astext("ORDER_ID", row)).empty())
        out += (out.empty() ? "" : " ") + Trim_Text(grid.Get_astext("ORDER_ID", row)) + "/" +
               Trim_Text(grid.Get_astext("DISTR_ID", row)) + "/" +
               (Trim_Text(grid.Get_astext("RESERVE_ID", row)).empty() ? "-" : "R");
    return out;
  };
  control(removal, "NEW_DISTR")->SetAsText("1");
  ASSERT_EQ(removal.Fill_Orders_Grid(), 0);
  // With NEW_DISTR at 1 only the order holding FEE is listed; at 0 the list is refilled with the
  // orders that lack it. The old rows do not remain.
  EXPECT_EQ(listed(), fees + "/120002/R");
  control(removal, "NEW_DISTR")->SetAsText("0");
  ASSERT_EQ(removal.Fill_Orders_Grid(), 0);
  EXPECT_EQ(listed(), plain + "/120001/R") << "closed and April orders left out";

  // A closed order cannot be typed in.
  O_Grid& grid = *removal.Orders_Grid();
  const int row = grid.Add_Empty_Row();
  grid.Set_astext("ORDER_ID", row, closed);
  messages_.clear();
  EXPECT_EQ(grid.Valid_Cell("ORDER_ID", row), kLogicFalse);
  // The same row now takes the order with FEE, although the filter is at 0. A typed order has to
  // be open, but need not match the filter, so the run below covers two orders.
  grid.Set_astext("ORDER_ID", row, fees);
  ASSERT_EQ(grid.Valid_Cell("ORDER_ID", row), kLogicTrue) << last_box();

  messages_.clear();
  removal.Do_Process(&removal);
  // Of the 4 vouchers and 5 lines, the plain order takes 1 and 1 with it and the fees order 1 and
  // 2. This leaves "2/2", the vouchers of the closed and the April order.
  EXPECT_EQ(reservations(), "2/2") << last_box();
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("SA_SALES_ORDER_HEADER_TBL")), 2);
  EXPECT_EQ(order_value(kept, "CLOSEDFLAG"), "0");
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("SA_SALES_ORDER_TRANS_TBL") + " WHERE DOC_ID = '" + plain +
                     "' OR DOC_ID = '" + fees + "'"),
            0);
}

TEST_P(Sales_Order_Form_Test, AnOrderOfAnotherCentreIsRefusedAndAClosedOneOnlyShown) {
  make_company(comp(7));
  TT_DS_Sales_Order& form = open();
  std::string id;
  ASSERT_EQ(save_new(form, "120001", {{"A", "1"}}, &id), 0) << last_box();
  // The form works for centre 1 through its DEF_SL_LOC parameter, so moving the stored order to
  // centre 2 makes it another centre's order.
  run_setup("UPDATE " + physical("SA_SALES_ORDER_HEADER_TBL") + " SET SL_LOC_ID = '2' WHERE DOC_ID = '" + id + "'");
  messages_.clear();
  EXPECT_EQ(load(form, id), kLogicFalse);
  EXPECT_EQ(shown(20020), 1) << last_box();
  auto* del_res = form.findChild<QWidget*>("del_res_btn");
  ASSERT_NE(del_res, nullptr);
  // The refused order was not opened, so there is nothing whose reservation could be deleted.
  EXPECT_FALSE(del_res->isEnabled());

  // Back in centre 1, but closed and with an invoice number in LDELIVERY. A closed order may be
  // opened, unlike one of another centre.
  run_setup("UPDATE " + physical("SA_SALES_ORDER_HEADER_TBL") + " SET SL_LOC_ID = '1', CLOSEDFLAG = '1', "
            "LDELIVERY = 'INV-1' WHERE DOC_ID = '" + id + "'");
  run_setup("INSERT INTO " + physical("AR_INV_TBL") + " (S_SERIAL, FLAG_TYPE, DOC_ID, DOC_DATE, SO_ID) VALUES "
            "('I1', 'CA', 'INV-1', '2024-05-11', '" + id + "')");
  messages_.clear();
  ASSERT_EQ(load(form, id), kLogicTrue) << last_box();
  EXPECT_EQ(form.ctrl_text("AR_INV"), "INV-1");
  // The order is dated 2024-05-10, so the 11th can only have come from the invoice row.
  EXPECT_EQ(control(form, "INV_DATE")->GetAsDate(), "2024-05-11");
  EXPECT_TRUE(del_res->isEnabled());
  T_Logic hold = kLogicTrue;
  form.Hold_FlagPreValidate(nullptr, hold);
  EXPECT_EQ(hold, kLogicFalse) << "a closed order takes no hold flag";
}

// The order date is today's 2024-05-10. Adding 7 days gives the 17th, which is still accepted,
// while a shipment of the 18th is refused. An empty shipment passes, so the field is optional.
TEST_P(Sales_Order_Form_Test, AShipmentMustExistAndNotBeAWeekNewerThanTheOrder) {
  make_company(comp(8));
  run_setup("INSERT INTO " + physical("DS_SHIPMENT_TBL") + " (S_SERIAL, DS_SHIPMENT, DOC_DATE) VALUES "
            "('S1', 'SH-NEAR', '2024-05-17'), ('S2', 'SH-FAR', '2024-05-18')");
  TT_DS_Sales_Order& form = open();
  struct Case {
    const char* name;
    const char* shipment;
    T_Logic accepted;
  } const cases[] = {
      {"none", "", kLogicTrue},
      {"the order date plus 7 days is the shipment's", "SH-NEAR", kLogicTrue},
      {"a day newer still", "SH-FAR", kLogicFalse},
      {"unknown", "SH-NONE", kLogicFalse},
  };
  for (const Case& c : cases) {
    form.Clear_Form();
    messages_.clear();
    EXPECT_EQ(type(form, "DS_SHIPMENT", c.shipment), c.accepted) << c.name;
    // Ties the verdict to the message: a refused shipment must show a box and an accepted one must
    // show none.
    EXPECT_EQ(messages_.boxes.empty(), c.accepted == kLogicTrue) << c.name << last_box();
  }
}

TEST_P(Sales_Order_Form_Test, TheOrderKindIsSavedOnlyWhenTheParameterShowsIt) {
  make_company(comp(9));
  for (const char* shown_kind : {"0", "1"}) {
    SCOPED_TRACE(shown_kind);
    // Set before the form is opened, because the screen decides at its start whether to show the
    // control. Each round therefore opens a new form.
    Get_SA_Params()->Set_Param_Text("DS_SO_CASH_CREDIT", shown_kind);
    TT_DS_Sales_Order& form = open();
    form.Clear_Form();
    ASSERT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue);
    control(form, "SO_INV_TYPE")->SetAsText("CR");
    ASSERT_EQ(enter(form, 1, "A", "1"), kLogicTrue) << last_box();
    control(form, "NET_AMOUNT")->SetAsText("500");
    ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
    const std::string id = form.ctrl_text("DOC_ID");
    const std::string stored = order_value(id, "SO_INV_TYPE");
    if (std::string(shown_kind) == "1") {
      EXPECT_EQ(stored, "CR");
    } else {
      // A column without a value may read back as an empty text or as "<null>", and both count as
      // not saved.
      EXPECT_TRUE(stored.empty() || stored == "<null>") << stored;
    }
    // isHidden looks at the control's own flag. isVisible would be false in both rounds, since the
    // form itself is never shown in this test.
    EXPECT_EQ(control(form, "SO_INV_TYPE")->isHidden(), std::string(shown_kind) == "0");
    // The lines and the voucher take whatever the control holds.
    EXPECT_EQ(value_of("SELECT SO_INV_TYPE FROM " + physical("SA_SALES_ORDER_TRANS_TBL") + " WHERE DOC_ID = '" + id + "'"),
              "CR");
    EXPECT_EQ(value_of("SELECT TRNSF_TYPE FROM " + physical("ST_TRANS_HEADERS_TBL") + " WHERE VOU_ID = '" +
                       form.ctrl_text("RSRV_ID") + "'"),
              "CR");
  }
}

// The cases cover both printers found, one not found and none set. The save succeeds in each of
// them, so a missing printer costs the printout and not the order.
TEST_P(Sales_Order_Form_Test, ANewOrderPrintsOnTheOrderAndStockPrintersWhenInstalled) {
  make_company(comp(10));
  struct Case {
    const char* name;
    const char* order_printer;
    const char* stock_printer;
    std::vector<std::string> printed;
  } const cases[] = {
      {"both installed", "Order Printer", "Store Printer", {"ORDER@Order Printer", "STK_ORDER@Store Printer/A"}},
      {"the stock printer unknown", "Order Printer", "Nowhere", {"ORDER@Order Printer"}},
      {"none set", "", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TT_DS_Sales_Order& form = open();
    // The values go into the form's, the user's and the general parameters alike, so the outcome
    // does not depend on which of them the printing reads.
    for (TC_SA_Params* params : {form.Sa_Params(), Get_SA_User_Params(), Get_SA_Gen_Params()}) {
      params->Set_Param_Text("SA_PRINT_ORDER", "1");
      params->Set_Param_Text("SA_PRINT_STK", "1");
      params->Set_Param_Text("SA_ORDER_PRINTER", c.order_printer);
      params->Set_Param_Text("SA_STK_PRINTER", c.stock_printer);
    }
    output_.printed.clear();
    // A known starting printer, needed for the check below that the save returns to it after
    // switching to the order and stock printers.
    output_.current = "Counter Printer";
    ASSERT_EQ(save_new(form, "120001", {{"A", "1"}}), 0) << last_box();
    // Compares the whole list, so the sequence counts as well: the order first, then the stock
    // copy.
    EXPECT_EQ(output_.printed, c.printed);
    EXPECT_EQ(output_.current, "Counter Printer") << "the printer put back";
  }
  // A refused save prints nothing.
  TT_DS_Sales_Order& form = open();
  output_.printed.clear();
  form.Clear_Form();
  ASSERT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue);
  form.Items_Grid()->Add_Empty_Row();
  form.Items_Grid()->Set_astext("ITEM_ID", 1, "A");
  ASSERT_EQ(form.Items_Grid()->Valid_Cell("ITEM_ID", 1), kLogicTrue);
  form.Items_Grid()->Set_astext("QTY_REQ", 1, "50");
  control(form, "NET_AMOUNT")->SetAsText("500");
  // The 50 was put in without Valid_Cell, so it reaches the save unchecked. The three orders above
  // reserved 3 of A and 7 are left, so the save's own stock check refuses it before any printing.
  EXPECT_EQ(form.do_Save_Form_Data(), kStock_Not_Available);
  EXPECT_TRUE(output_.printed.empty());
}

TEST_P(Sales_Order_Form_Test, GrabsInBothLanguages) {
  make_company(comp(6));
  for (T_Language language : {LATIN, ARABIC}) {
    TT_DS_Sales_Order& form = open(language);
    form.Clear_Form();
    ASSERT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
    ASSERT_EQ(enter(form, 1, "A", "2"), kLogicTrue) << last_box();
    ASSERT_EQ(enter(form, 2, "FEE", "1"), kLogicTrue) << last_box();
    form.resize(960, 664);
    form.show();
    // The geometry read below is settled only after the window has been laid out and exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    grab(form, language == LATIN ? "sales_order_en" : "sales_order_ar");
    // The middle of the order number field is compared with the middle of the 960 wide form: left
    // of 480 in Latin and right of it in Arabic, where the layout is mirrored.
    const int key_x = form.Get_Control("DOC_ID")->geometry().center().x();
    if (language == LATIN) {
      EXPECT_LT(key_x, form.width() / 2);
    } else {
      EXPECT_GT(key_x, form.width() / 2);
    }
    form.hide();
    auto& removal = open<TP_DS_Remove_orders>(language);
    removal.resize(900, 500);
    removal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&removal));
    grab(removal, language == LATIN ? "remove_orders_en" : "remove_orders_ar");
    removal.hide();
  }
}


// ---------------------------------------------------------------------------
// The lines: prices, offer gifts, item sets and default rows on the grid

class Sales_Order_Lines_Form_Test : public Sales_Order_Form_Test {
 protected:
  // The company of make_company, with priced items: A 12.5 (BP 4) whose
  // offer gives 1 G for every 3 in May 2024; G 3 (BP 5); the set K of P1,
  // P2 and P3 (one of each; 5, 5 and 1 in store); D 2, 1 in store.
  void make_lines_company(const std::string& company) {
    make_company(company);
    // The VOLUM column carries an item's BP. The offer runs from 1 to 31 May and today is the
    // 10th, so it is in force in every test that uses this company.
    run_setup("UPDATE " + physical("ST_ITEM_TBL") +
              " SET PRICE = 12.5, VOLUM = 4, WEIGHT = 2, PRIZE_ITEM_ID = 'G', OFFER_ITEM_QTY = 3, PRIZE_ITEM_QTY = 1,"
              " OFFER_FROM_DATE = '2024-05-01', OFFER_TO_DATE = '2024-05-31' WHERE ITEM_ID = 'A'");
    const struct {
      const char *id, *type, *price, *bp, *stock, *name;
    } items[] = {{"G", "0", "3", "5", "10", "Gift soap"}, {"K", "2", "100", "20", "", "Bath set"},
                 {"P1", "0", "0", "0", "5", "Towel"},     {"P2", "0", "0", "0", "5", "Sponge"},
                 {"P3", "0", "0", "0", "1", "Brush"},     {"D", "0", "2", "1", "1", "Catalogue"}};
    for (const auto& i : items) {
      run_setup(std::string("INSERT INTO ") + physical("ST_ITEM_TBL") +
                " (S_SERIAL, ITEM_ID, ASHORT, LSHORT, ITEM_TYPE, PRICE, VOLUM, WEIGHT) VALUES ('" + i.id + "', '" +
                i.id + "', '" + Utf8_To_Cp1256("صنف ") + i.id + "', '" + i.name + "', '" + i.type + "', " + i.price +
                ", " + i.bp + ", 0)");
      // The set K has no stock of its own. Whether it can be sold depends on its components, of
      // which P3 with a single unit is the scarcest.
      if (std::string(i.stock).empty()) continue;
      run_setup("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
                " (S_SERIAL, TRANS_TYPE, VOU_ID, COUNTER, ITEM_ID, STORE_ID, QTY, VOU_SIGN) VALUES ('R" + i.id +
                "', 'ST_RC_STI_I', 'R" + i.id + "', '0001', '" + i.id + "', '0001', " + i.stock + ", 1)");
    }
    for (const char* part : {"P1", "P2", "P3"})
      run_setup("INSERT INTO " + physical("ST_ITEM_SET_TBL") +
                " (S_SERIAL, ITEM_ID, REL_IT_ID, ITEM_QTY, PACK_UNITS) VALUES ('" + part + "', 'K', '" + part +
                "', 1, 1)");
  }
  TT_DS_Sales_Order& open_lines(T_Language language = LATIN) {
    TT_DS_Sales_Order& form = open(language);
    // A limit of 0 switches the fees question off, since these tests save and total orders well
    // below 100, such as one of 24.
    form.Sa_Params()->Set_Param_Text("DS_HANDEL_LIMIT", "0");
    return form;
  }
  // The parameters' default items: item and quantity.
  static void set_defaults(TT_DS_Sales_Order& form, const std::vector<std::pair<std::string, std::string>>& items) {
    O_Abs_Detail_Class* rows = form.Sa_Params()->Detail_By_Id("DS_DEF_INV_ITEM_DETAIL");
    ASSERT_NE(rows, nullptr);
    for (const auto& [item, qty] : items) {
      // Add_Empty_Row gives the row's number counted from 1, while the columns are addressed from
      // 0, hence the minus one.
      const int at = rows->Add_Empty_Row() - 1;
      rows->Get_Col("ID")->Set_AsText(at, item);
      rows->Get_Col("QTY")->Set_AsText(at, qty);
      rows->Get_Col("DS_INV_ITEM_TYPE")->Set_AsText(at, "0");
    }
  }
  // The grid's rows with an item: "item:kind", one after the other.
  static std::string shape(TT_DS_Sales_Order& form) {
    // Kinds met in these tests are 0 for a line typed in, 3 for an offer's gift, 20 for a
    // component of a set and 50 for a default row. After 3 of A the result reads "A:0 G:3".
    O_Grid& grid = *form.Items_Grid();
    std::string out;
    for (int r = 1; r <= grid.Row_Count(); ++r) {
      const std::string item = Trim_Text(grid.Get_astext("ITEM_ID", r));
      if (item.empty()) continue;
      Decimal kind;
      (void)Text2Dec(grid.Get_astext("GIFT_TYPE", r), kind);
      out += (out.empty() ? "" : " ") + item + ":" + Dec2Text(kind);
    }
    return out;
  }
  static std::string cell(TT_DS_Sales_Order& form, const char* column, int row) {
    Decimal d;
    const std::string text = Trim_Text(form.Items_Grid()->Get_astext(column, row));
    // Numbers are brought to one form, so "12.50" and "12.5" compare equal. Text that is not a
    // number, such as the item id in DS_PRIZE_ROW_ID, comes back trimmed but otherwise unchanged.
    return Text2Dec(text, d) == 0 ? Dec2Text(d) : text;
  }
  static std::string total(TT_DS_Sales_Order& form, const char* name) {
    Decimal d;
    const std::string text = form.ctrl_text(name);
    return Text2Dec(text, d) == 0 ? Dec2Text(d) : text;
  }
  // The items of the order's stored reservation lines, in line order.
  std::string reserved_items(const std::string& voucher) {
    std::string out;
    Db_Result result = select("SELECT ITEM_ID, QTY FROM " + physical("ST_TRANS_DETAILS_TBL") +
                              " WHERE TRANS_TYPE = 'ST_RS_RSO_O' AND VOU_ID = '" + voucher + "' ORDER BY COUNTER");
    // Quantities are normalised before they are joined, because the two engines may return the
    // same decimal with different trailing zeros.
    for (result.first(); !result.eof(); result.next())
      out += (out.empty() ? "" : " ") + result.value(0).text + "|" + Num2Text_Of_Text(result.value(1).text);
    return out;
  }
};

// The derived suite needs its own instantiation: the one above covers only tests declared for the
// base fixture. Those tests are not run a second time here.
INSTANTIATE_TEST_SUITE_P(Engines, Sales_Order_Lines_Form_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Sales_Order_Lines_Form_Test, AnOfferGiftRowIsAddedPricedZeroAndLeftOutOfBP) {
  make_lines_company(comp(11));
  TT_DS_Sales_Order& form = open_lines();
  form.Clear_Form();
  ASSERT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
  ASSERT_EQ(enter(form, 1, "A", "6"), kLogicTrue) << last_box();
  EXPECT_EQ(shape(form), "A:0 G:3");
  EXPECT_EQ(cell(form, "QTY_REQ", 2), "2") << "6 units of a 3-gives-1 offer";
  EXPECT_EQ(cell(form, "UNIT_PRICE", 1), "12.5");
  EXPECT_EQ(cell(form, "NET_PRICE", 1), "75");
  EXPECT_EQ(cell(form, "UNIT_PRICE", 2), "0");
  EXPECT_EQ(cell(form, "DS_PRIZE_ROW_ID", 2), "A");
  EXPECT_EQ(form.Items_Grid()->Get_Active_Row(2), kLogicFalse) << "a gift row is locked";
  EXPECT_EQ(total(form, "NET_AMOUNT"), "75");
  // 6 of A at 4 BP make 24. The two gifts of G at 5 BP would have brought it to 34.
  EXPECT_EQ(total(form, "TOTAL_BP"), "24") << "the gift's BP is left out";

  // Fewer units: the gift follows.
  ASSERT_EQ(enter(form, 1, "A", "5"), kLogicTrue) << last_box();
  // 5 units hold one whole group of 3, so one gift remains; the other 2 units earn nothing. The
  // net falls to 5 x 12.5 = 62.5.
  EXPECT_EQ(cell(form, "QTY_REQ", 2), "1");
  EXPECT_EQ(total(form, "NET_AMOUNT"), "62.5");
  // G bought beside its gift row; A a second time refused.
  ASSERT_EQ(enter(form, 3, "G", "1"), kLogicTrue) << last_box();
  EXPECT_EQ(shape(form), "A:0 G:3 G:0");
  // The bought G adds its price of 3 to the 62.5, while the gift G stays at zero. The same item
  // may therefore stand in the grid twice when one of its rows is a gift.
  EXPECT_EQ(total(form, "NET_AMOUNT"), "65.5");
  messages_.clear();
  // A is already a typed line in row 1, so its second entry is refused with message 1130. Row 4 is
  // used because the gift and the bought G fill rows 2 and 3.
  EXPECT_EQ(enter(form, 4, "A", "1"), kLogicFalse);
  EXPECT_EQ(shown(1130), 1) << last_box();
}

TEST_P(Sales_Order_Lines_Form_Test, DeletingASetTakesItsRowsAndManagedRowsCannotBeDeleted) {
  make_lines_company(comp(12));
  TT_DS_Sales_Order& form = open_lines();
  form.Clear_Form();
  ASSERT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
  ASSERT_EQ(enter(form, 1, "A", "3"), kLogicTrue) << last_box();
  ASSERT_EQ(enter(form, 3, "K", "1"), kLogicTrue) << last_box();
  // A and its gift take rows 1 and 2, so K is typed into row 3 and its components follow in rows 4
  // to 6.
  EXPECT_EQ(shape(form), "A:0 G:3 K:0 P1:20 P2:20 P3:20");
  EXPECT_EQ(cell(form, "QTY_REQ", 6), "1");
  O_Grid& grid = *form.Items_Grid();
  // The gift, the first component and the last one. Deleting them alone would break the offer or
  // the set, so the grid has to look the same after each attempt.
  for (int managed : {2, 4, 6}) {
    grid.Delete_Row(managed);
    EXPECT_EQ(shape(form), "A:0 G:3 K:0 P1:20 P2:20 P3:20") << managed;
  }
  grid.Delete_Row(3);
  EXPECT_EQ(shape(form), "A:0 G:3") << "the set and its components, nothing else";
  // With the set gone, its 100 leaves the net and its 20 BP leave the total. What remains is A: 3
  // x 12.5 = 37.5 and 3 x 4 = 12.
  EXPECT_EQ(total(form, "NET_AMOUNT"), "37.5");
  EXPECT_EQ(total(form, "TOTAL_BP"), "12");
  // Deleting the line that earned the gift removes the gift too, although the gift row could not
  // be deleted by itself.
  grid.Delete_Row(1);
  EXPECT_EQ(shape(form), "") << "A and its gift";
  EXPECT_EQ(total(form, "NET_AMOUNT"), "0");
}

TEST_P(Sales_Order_Lines_Form_Test, ASetTheStoreCannotCoverIsRefusedAndTheComponentKeepsItsQuantity) {
  make_lines_company(comp(13));
  TT_DS_Sales_Order& form = open_lines();
  form.Clear_Form();
  ASSERT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
  ASSERT_EQ(enter(form, 1, "K", "1"), kLogicTrue) << last_box();
  messages_.clear();
  // Two sets need 2 of each component. P1 and P2 have 5, but P3 has 1, so the first box names P3
  // and the second refuses the quantity of K.
  EXPECT_EQ(enter(form, 1, "K", "2"), kLogicFalse);
  ASSERT_EQ(messages_.boxes.size(), 2u) << last_box();
  EXPECT_EQ(messages_.boxes[0].text, "Item P3  has only qty = 1");
  EXPECT_EQ(shown(1001), 1) << last_box();
  // The refusal comes before any component row is changed; a partly raised set would no longer
  // match its parent line.
  for (int r = 2; r <= 4; ++r) EXPECT_EQ(cell(form, "QTY_REQ", r), "1") << r;
}

TEST_P(Sales_Order_Lines_Form_Test, DefaultRowsAreFilledOnClearAndTheirStockIsCheckedAtTheSave) {
  make_lines_company(comp(14));
  TT_DS_Sales_Order& form = open_lines();
  // D is asked for twice with a single unit in store. Filling the row must not complain, so the
  // shortage stays open until the save.
  set_defaults(form, {{"D", "2"}, {"G", "1"}});
  messages_.clear();
  messages_.answer(kLogicTrue);
  form.Do_Clear_Form(&form);
  EXPECT_EQ(shape(form), "D:50 G:50") << "in the parameters' order, D though the store has only 1";
  EXPECT_EQ(shown(1001), 0);
  EXPECT_EQ(cell(form, "QTY_REQ", 1), "2");
  EXPECT_EQ(cell(form, "UNIT_PRICE", 1), "2") << "the catalogue price";
  EXPECT_EQ(form.Items_Grid()->Get_Active_Row(1), kLogicFalse);
  // 2 of D at 2 and 1 of G at 3 make 7, so default rows are charged, unlike offer gifts.
  EXPECT_EQ(total(form, "NET_AMOUNT"), "7");
  ASSERT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
  ASSERT_EQ(enter(form, 3, "A", "3"), kLogicTrue) << last_box();
  ASSERT_EQ(enter(form, 5, "K", "1"), kLogicTrue) << last_box();
  EXPECT_EQ(shape(form), "D:50 G:50 A:0 G:3 K:0 P1:20 P2:20 P3:20");

  // The save's re-check counts the default row: 2 of D, 1 in store.
  messages_.clear();
  // No typed line is short here; the default row of D alone makes the save fail, and nothing may
  // be reserved for the other lines either.
  EXPECT_EQ(form.do_Save_Form_Data(), kStock_Not_Available);
  EXPECT_EQ(reservations(), "0/0");
  run_setup("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
            " (S_SERIAL, TRANS_TYPE, VOU_ID, COUNTER, ITEM_ID, STORE_ID, QTY, VOU_SIGN) VALUES "
            "('RD2', 'ST_RC_STI_I', 'RD2', '0001', 'D', '0001', 1, 1)");
  messages_.clear();
  // One more D brings the store to 2. The same form is saved again without being refilled, so the
  // refused save has left its lines usable.
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  const std::string id = form.ctrl_text("DOC_ID");
  EXPECT_EQ(reserved_items(form.ctrl_text("RSRV_ID")), "D|2 G|1 A|3 G|1 K|1 P1|1 P2|1 P3|1")
      << "gift, component and default rows are reserved";
  // 7 for the default rows, 37.5 for 3 of A and 100 for the set make 144.5. The gift and the
  // components add nothing.
  EXPECT_EQ(order_value(id, "NET_TOTAL"), "144.5");
  // The stored components name their set in DS_PRIZE_ROW_ID and carry no price, since the price
  // stands on the line of K.
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("SA_SALES_ORDER_TRANS_TBL") + " WHERE DOC_ID = '" + id +
                     "' AND DS_PRIZE_ROW_ID = 'K' AND GIFT_TYPE = '20' AND NET_PRICE = 0"),
            3);
}

TEST_P(Sales_Order_Lines_Form_Test, GrabsTheLinesInBothLanguages) {
  make_lines_company(comp(15));
  for (T_Language language : {LATIN, ARABIC}) {
    TT_DS_Sales_Order& form = open_lines(language);
    set_defaults(form, {{"D", "1"}});
    messages_.answer(kLogicTrue);
    form.Do_Clear_Form(&form);
    ASSERT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
    // The default row D fills row 1, so A goes into row 2, its gift into row 3 and the set into
    // row 4. Nothing is saved, so the single P3 serves both languages.
    ASSERT_EQ(enter(form, 2, "A", "3"), kLogicTrue) << last_box();
    ASSERT_EQ(enter(form, 4, "K", "1"), kLogicTrue) << last_box();
    EXPECT_EQ(shape(form), "D:50 A:0 G:3 K:0 P1:20 P2:20 P3:20");
    form.resize(960, 664);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    grab(form, language == LATIN ? "sales_order_lines_en" : "sales_order_lines_ar");
    form.hide();
  }
}


TEST_P(Sales_Order_Lines_Form_Test, DiscountsFollowTheirEditsAndAnOpenedOrderShowsItsRowsAgain) {
  make_lines_company(comp(16));
  TT_DS_Sales_Order& form = open_lines();
  form.Clear_Form();
  ASSERT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
  ASSERT_EQ(enter(form, 1, "A", "3"), kLogicTrue) << last_box();
  O_Grid& grid = *form.Items_Grid();
  // A line's percent, then its discount amount.
  grid.Set_astext("DISC_RATIO", 1, "10");
  grid.Valid_Cell("DISC_RATIO", 1);
  // The line is worth 3 x 12.5 = 37.5, and 10 percent of that is 3.75, leaving 33.75.
  EXPECT_EQ(cell(form, "DISC_VALUE", 1), "3.75");
  EXPECT_EQ(cell(form, "NET_PRICE", 1), "33.75");
  grid.Set_astext("DISC_VALUE", 1, "7.5");
  grid.Valid_Cell("DISC_VALUE", 1);
  // Now the amount leads and the percent follows: 7.5 of 37.5 is 20 percent. Whichever of the two
  // cells was validated last decides the other.
  EXPECT_EQ(cell(form, "DISC_RATIO", 1), "20");
  EXPECT_EQ(cell(form, "NET_PRICE", 1), "30");
  // The order's percent, then its discount amount.
  ASSERT_EQ(type(form, "GROSS_DISC_RATIO", "10"), kLogicTrue);
  // The order's discount is taken from the net of the lines, after their own discounts: 10 percent
  // of 30 is 3, leaving 27.
  EXPECT_EQ(total(form, "GROSS_DISCOUNT_VALUE"), "3");
  EXPECT_EQ(total(form, "NET_AMOUNT"), "27");
  ASSERT_EQ(type(form, "GROSS_DISCOUNT_VALUE", "6"), kLogicTrue);
  // The reverse way again: 6 of 30 is 20 percent, and the net becomes 24.
  EXPECT_EQ(total(form, "GROSS_DISC_RATIO"), "20");
  EXPECT_EQ(total(form, "NET_AMOUNT"), "24");
  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  const std::string id = form.ctrl_text("DOC_ID");
  EXPECT_EQ(order_value(id, "NET_TOTAL"), "24");

  // Opened again: the gift row locked, the item columns filled, the totals
  // as saved.
  ASSERT_EQ(load(form, id), kLogicTrue) << last_box();
  EXPECT_EQ(shape(form), "A:0 G:3");
  EXPECT_EQ(grid.Get_Active_Row(1), kLogicTrue);
  // The lock is not typed by anyone, so opening a stored order has to set it again from the row's
  // kind. Without it the gift could be edited apart from its offer.
  EXPECT_EQ(grid.Get_Active_Row(2), kLogicFalse);
  EXPECT_EQ(cell(form, "ITEM_UNIT_PRICE", 1), "12.5");
  EXPECT_EQ(cell(form, "NET_PRICE", 1), "30");
  EXPECT_EQ(total(form, "NET_AMOUNT"), "24");
  // 3 of A at 4 BP. Neither the line's discount nor the order's reduces the BP, and the gift is
  // still left out after opening.
  EXPECT_EQ(total(form, "TOTAL_BP"), "12");
}

}  // namespace
}  // namespace vdo
