// The stock vouchers between branches on both engines, offscreen: an issue
// saved with its lines marked "B" and received at the other branch keeps
// every item's all-stores quantity; the issue's stock check (the lines of
// one item summed, the limit exact, a re-saved voucher not counted twice,
// the receipt unchecked); the invoice check; a number without the branch
// prefix leaving nothing; a voucher without the mark refused; the delete
// log and its rollback; the open shift and the printing after commit; two
// stations issuing the last units at once; grabs in both languages.
#include "distribution/screens/stock/branch_vouchers.h"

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
#include "data/schema.h"
#include "data/table_info.h"
#include "distribution/core/doc_numbering.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/ds_system.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/stock_db_fixture.h"
#include "distribution/core/stock_vouchers.h"
#include "distribution/core/suite_module_defs.h"
#include "distribution/documents/branch_stock.h"
#include "distribution/invoices/inv_schema.h"
#include "distribution/network/pay_db_fixture.h"
#include "distribution/screens/distr_screens.h"
#include "forms/base/report_services.h"
#include "forms/definitions/form_classes.h"
#include "forms/search/search_form.h"
#include "grids/columns/column.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/table_grid.h"
#include "kit/message_recorder.h"
#include "kit/temp_dir.h"
#include "modules/dll_module.h"
#include "session/periods.h"
#include "session/perms.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Pay_Db_Test;

// The printers the test installs and what was printed on which.
class Recording_Output : public O_Output_Services {
 public:
  // The complete list of installed printers for these tests; a name outside it, such as "Gone
  // Printer", counts as not installed.
  std::vector<std::string> Printer_Names() override { return {"Counter Printer", "Store Printer"}; }
  std::string Current_Printer() override { return current; }
  // Switches to a listed printer and returns true; an unknown name leaves the current one as it
  // was and returns false.
  bool Select_Printer(const std::string& name) override {
    for (const std::string& p : Printer_Names())
      if (p == name) return current = name, true;
    return false;
  }
  // Notes layout, current printer and the form's own default printer as one string, such as
  // "STK_ISSUE@Store Printer/Store Printer", so one comparison shows whether both were switched
  // while printing. For a form that is not a stock voucher the part after the slash is empty.
  T_Logic Print_Preprint_Layout(U_Abs_form& form, const std::string& layout, int copies) override {
    (void)copies;
    auto* screen = dynamic_cast<TT_DS_Stock_Voucher*>(&form);
    printed.push_back(layout + "@" + current + "/" + (screen ? screen->Default_Printer() : ""));
    return kLogicTrue;
  }
  std::string current = "Counter Printer";
  std::vector<std::string> printed;
};

// Sets up two stores, a fixed day and branch prefix 12, and offers helpers that fill and save
// vouchers through the screens and then read the tables directly. A test calls make_company()
// before opening a screen, since the form needs its tables, periods and numbering.
class Branch_Voucher_Test : public Pay_Db_Test {
 protected:
  void SetUp() override {
    // The schemas are registered before the base SetUp, ahead of any step that looks a table up by
    // name.
    Register_Invoice_Schema();
    Register_Branch_Stock_Schema();
    Pay_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(folder_.ok());
    session_.path = folder_.path().string() + "/";
    // The screens are later created by class name, so the forms, grid columns and stock classes
    // must be registered first.
    Register_Edit_Columns();
    Register_Search_Forms();
    Register_Distr_Screens();
    Register_Stock_Classes();
    testing_distr::Register_Stock_Module();
    // The modules are registered once per process: a function's static is initialised on the first
    // pass alone, and later tests skip the lambda. It uses EXPECT because ASSERT cannot stand in a
    // function that returns a value.
    static const bool modules = [] {
      std::string error;
      EXPECT_NE(Create_Suite_Module("TAR_SYSTEM", "AR", "AR_Messages", 300, error), nullptr) << error;
      EXPECT_EQ(Register_Module_By_Id("AR", false), 0);
      EXPECT_EQ(Register_DS_SYSTEM(false, error), 0) << error;
      return true;
    }();
    (void)modules;
    // Today is fixed at 10 May 2024, which makes the default voucher date and its period 5
    // predictable. The old value is kept because the setting is global and outlives the test.
    saved_today_ = Main_Data().Today_Date;
    Main_Data().Today_Date = "2024-05-10";
    saved_prefix_ = DS_Globals().Branch_Prefix;
    DS_Globals().Branch_Prefix = "12";
    previous_output_ = Register_Output_Services(&output_);
    // Set last, so TearDown restores the globals only after all of them were saved.
    ready_ = true;
  }
  void TearDown() override {
    // The forms are destroyed before the printers, globals and periods they work with are put
    // back.
    forms_.clear();
    // The hook is static and holds references to one test's local signals, so it is cleared even
    // when SetUp stopped early.
    TT_DS_ST_Issue_Other_branch::Set_After_Lock_Seam(nullptr);
    if (ready_) {
      Register_Output_Services(previous_output_);
      Main_Data().Today_Date = saved_today_;
      DS_Globals().Branch_Prefix = saved_prefix_;
      Free_Session_Periods(kSession);
    }
    Pay_Db_Test::TearDown();
  }
  // The two engines' number ranges lie 20 apart, so they do not meet for the tests' n of 1 to 8:
  // comp(1) is 641 on SQLite and 661 on MariaDB.
  std::string comp(int n) const { return std::to_string(GetParam() == Engine::sqlite ? 640 + n : 660 + n); }

  // Stores 0001 and 0002; items A (weight 1.5, cost 2) and B (cost 0.5); 0001
  // holds 5 of A and 30 of B, 0002 nothing; distributors 120001 and 120002;
  // a cash invoice of 120001 made in centre 2.
  void make_company(const std::string& company) {
    make_pay_company(company);
    const Table_Schema* in_use = Find_Table_Schema("S_CONCURENCY_TBL");
    ASSERT_NE(in_use, nullptr);
    // This table is not among those make_pay_company() leaves ready, so it is built here from its
    // registered schema.
    ASSERT_EQ(Apply_Table_Schema(*setup_, physical("S_CONCURENCY_TBL"), Table_Schema_Columns(*in_use), in_use->key), 0);
    // The table was made through setup_, so db_ has to read its list of tables again to know of
    // it.
    db_->force_Read_Db_Tables();
    // A January start with twelve open periods makes May period 5, the number expected on the
    // voucher lines.
    TO_Periods* periods = Get_Session_Periods(kSession, "SA");
    periods->SetYear_Start("2024-01-01");
    periods->SetStart_Open(1);
    periods->SetFirst_Open(1);
    periods->SetLast_Open(12);
    add_centre("1", Utf8_To_Cp1256("المركز الأول"), "First centre");
    add_centre("2", "c2", "Second centre");
    add_distr("120001", "", "1", 1, 1, "01");
    add_distr("120002", "", "1", 1, 2, "02");
    run_setup("UPDATE " + physical("DS_DISTR_TBL") + " SET ANAME = DISTR_ID, LNAME = DISTR_ID");
    run_setup("INSERT INTO " + physical("ST_STORES_TBL") +
              " (S_SERIAL, STORE_ID, ANAME, LNAME) VALUES ('1', '0001', 's1', 'Store 1'), ('2', '0002', 's2', 'Store 2')");
    run_setup("INSERT INTO " + physical("ST_ITEM_TBL") +
              " (S_SERIAL, ITEM_ID, ASHORT, LSHORT, ITEM_WEIGHT, COST) VALUES "
              "('A', 'A', '" + Utf8_To_Cp1256("صابون") + "', 'Soap', 1.5, 2), "
              "('B', 'B', '" + Utf8_To_Cp1256("شامبو") + "', 'Shampoo', 0, 0.5)");
    // The opening stock goes in as receipt lines with VOU_SIGN 1, because the quantities are
    // worked out from signed lines: 5 × 1 for A and 30 × 1 for B.
    run_setup("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
              " (S_SERIAL, TRANS_TYPE, VOU_ID, COUNTER, ITEM_ID, STORE_ID, QTY, VOU_SIGN) VALUES "
              "('R1', 'ST_RC_STI_I', 'R1', '0001', 'A', '0001', 5, 1), "
              "('R2', 'ST_RC_STI_I', 'R1', '0002', 'B', '0001', 30, 1)");
    // The invoice's centre is 2 while the screens run with DEF_SL_LOC 1, so a 2 shown later can
    // only have come from the invoice.
    O_Flds inv;
    inv.Add_Text_Fld("FLAG_TYPE", "CA");
    inv.Add_Text_Fld("DOC_ID", "INV-7");
    inv.Add_Date_Fld("DOC_DATE", "2024-05-02");
    inv.Add_Text_Fld("DISTR_ID", "120001");
    inv.Add_Text_Fld("SL_LOC_ID", "2");
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "AR_INV_TBL", inv), 0);
    Setup_DS_Doc_Numbering(kSession);
    session_.error_no = 0;
  }

  // Creates the screen by its registered name, hands it to forms_ and starts it with the
  // parameters of its side: the issue as branch B1 at store 0001, the receipt as B2 at 0002. The
  // returned reference stays valid until TearDown clears forms_.
  template <class Screen = TT_DS_ST_Issue_Other_branch>
  Screen& open(T_Language language = LATIN, const char* check_invoice = "0") {
    const std::string cls = std::is_same_v<Screen, TT_DS_ST_Issue_Other_branch> ? "TT_DS_ST_Issue_Other_branch"
                                                                                 : "TT_DS_ST_Rcv_Other_branch";
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form(cls, nullptr, kSession);
    auto* form = dynamic_cast<Screen*>(made.get());
    EXPECT_NE(form, nullptr) << (log_.entries.empty() ? "" : log_.entries.back());
    // Ownership passes from the base pointer to forms_, which holds the same object under its
    // voucher type.
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    TC_SA_Params& params = *form->Sa_Params();
    const bool issue = std::is_same_v<Screen, TT_DS_ST_Issue_Other_branch>;
    // The parameters are set before Start_Form(), so the form starts with its store and branch
    // already known.
    for (const auto& [name, value] : {std::pair<const char*, std::string>{"DEF_SL_LOC", "1"},
                                      {"DEF_ST", issue ? "0001" : "0002"},
                                      {"BRANCH_ID", issue ? "B1" : "B2"},
                                      {"DS_INV_IN_ISSUE_OTHER_BR", check_invoice},
                                      {"SA_PRINT_STK", "1"},
                                      {"SA_STK_PRINTER", "Store Printer"}})
      params.Set_Param_Text(name, value);
    session_.error_no = 0;
    form->SetOwner_Module_Id("SA");
    form->Perm().Set_Full_Permission();
    form->Start_Form(form);
    form->Set_Lang(language);
    return *form;
  }
  // A missing control is recorded as a failure with its name, and null is returned.
  static O_Control* control(TT_DS_Stock_Voucher& form, const char* name) {
    auto* found = dynamic_cast<O_Control*>(form.Get_Control(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // Types the text and validates, as leaving the field would; the result tells whether the control
  // accepted it.
  static T_Logic type(TT_DS_Stock_Voucher& form, const char* name, const std::string& value) {
    O_Control* c = control(form, name);
    c->SetAsText(value);
    return c->DoValidate();
  }
  // The item into the row, then its quantity; the first refusal.
  static T_Logic enter(TT_DS_Stock_Voucher& form, int row, const std::string& item, const std::string& qty) {
    O_Grid& grid = *form.Items_Grid();
    while (grid.Row_Count() < row) grid.Add_Empty_Row();
    // The item is validated before the quantity is set, since the limit for a quantity depends on
    // the item in the row.
    grid.Set_astext("ID_COL", row, item);
    T_Logic ok = grid.Valid_Cell("ID_COL", row);
    // A refused item ends the entry here, so its quantity is left unset.
    if (ok != kLogicTrue) return ok;
    grid.Set_astext("QTY_COL", row, qty);
    return grid.Valid_Cell("QTY_COL", row);
  }
  // A new voucher of the lines saved: the save's status; the number in `id`.
  int save_new(TT_DS_Stock_Voucher& form, const std::vector<std::pair<std::string, std::string>>& lines,
               std::string* id = nullptr) {
    // Clearing first makes this a new voucher, whatever was loaded or saved before.
    form.Clear_Form();
    int row = 0;
    for (const auto& [item, qty] : lines) {
      ++row;
      auto* issue = dynamic_cast<TT_DS_ST_Issue_Other_branch*>(&form);
      EXPECT_EQ(enter(form, row, item, qty), kLogicTrue)
          << item << last_box() << " store " << form.ctrl_text("STORE_ID") << " may take "
          << (issue != nullptr ? Dec2Text(issue->Get_Item_Qty(row)) : "");
    }
    // Boxes raised while the lines were typed are dropped, so those left afterwards belong to the
    // save.
    messages_.clear();
    const int rc = form.do_Save_Form_Data();
    // Read after the save, when the form holds the number the voucher was given. It is read
    // whatever the status, so callers check rc first.
    if (id != nullptr) *id = Trim_Text(control(form, "VOU_ID")->GetAsText());
    return rc;
  }
  // The form is cleared so that nothing of the previous voucher remains; validating the typed
  // number then brings the stored one in.
  T_Logic load(TT_DS_Stock_Voucher& form, const std::string& id) {
    form.Clear_Form();
    return type(form, "VOU_ID", id);
  }
  // Brings a decimal to one spelling, so that trailing zeros from an engine do not matter; text
  // that is no number comes back unchanged.
  static std::string money(const std::string& text) {
    Decimal d;
    return Text2Dec(text, d) == 0 ? Dec2Text(d) : text;
  }
  // "A=5 B=30": Σ QTY × VOU_SIGN per item, in one store or all.
  std::string balances(const std::string& store = "") {
    // An empty store name means all stores. The items are sorted to give a fixed string, and one
    // that has run down to nothing still appears, as "A=0".
    std::string out;
    Db_Result r = select("SELECT ITEM_ID, SUM(QTY * VOU_SIGN) FROM " + physical("ST_TRANS_DETAILS_TBL") +
                         (store.empty() ? "" : " WHERE STORE_ID = '" + store + "'") + " GROUP BY ITEM_ID ORDER BY ITEM_ID");
    for (r.first(); !r.eof(); r.next()) out += (out.empty() ? "" : " ") + r.value(0).text + "=" + money(r.value(1).text);
    return out;
  }
  // Counts the header and the lines together: a stored voucher of two lines gives 3, and one that
  // has left nothing gives 0.
  int voucher_rows(const std::string& id) {
    return count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_HEADERS_TBL") + " WHERE VOU_ID = '" + id + "'") +
           count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_DETAILS_TBL") + " WHERE VOU_ID = '" + id + "'");
  }
  // The last box plus up to four recent log entries, added to failure messages so that a refused
  // save can be explained.
  std::string last_box() {
    std::string out = messages_.boxes.empty() ? "<none>" : messages_.boxes.back().text;
    const std::size_t n = log_.entries.size();
    for (std::size_t i = n > 4 ? n - 4 : 0; i < n; ++i) out += "\n  log: " + log_.entries[i];
    return out;
  }
  // True when any recorded box contains the number's digits; the wording around it is not looked
  // at.
  bool shown(int number) {
    for (const auto& box : messages_.boxes)
      if (box.text.find(std::to_string(number)) != std::string::npos) return true;
    return false;
  }
  // Creates the folder when needed and saves the form's picture there as a PNG under the given
  // name.
  static void grab(QWidget& form, const std::string& name) {
    QDir().mkpath(VDO_DISTR_SCREENS_GRAB_DIR);
    form.grab().toImage().save(QString::fromStdString(std::string(VDO_DISTR_SCREENS_GRAB_DIR) + "/" + name + ".png"));
  }

  Temp_Dir folder_{"vdo_branch_vou"};
  std::vector<std::unique_ptr<TT_DS_Stock_Voucher>> forms_;
  Message_Recorder messages_;
  Recording_Output output_;
  O_Output_Services* previous_output_ = nullptr;
  std::string saved_today_, saved_prefix_;
  bool ready_ = false;
};

// Each test below runs on both engines, with the engine in its name.
INSTANTIATE_TEST_SUITE_P(Engines, Branch_Voucher_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// An issue from store 0001 and its receipt into 0002 move the goods: the one
// loses q, the other gains q, the all-stores quantity of each item stays.
TEST_P(Branch_Voucher_Test, AnIssueAndItsReceiptKeepEveryItemsQuantity) {
  make_company(comp(1));
  // The cases share one stock, so s1 and s2 are running balances after each case and the order
  // matters. Store 0001 holds A 3, 3, 1.5 and B 30, 20, 20 in turn.
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> lines;
    const char* s1;
    const char* s2;
  } const cases[] = {
      {"one line", {{"A", "2"}}, "A=3 B=30", "A=2"},
      {"two lines of one item", {{"B", "4"}, {"B", "6"}}, "A=3 B=20", "A=2 B=10"},
      {"a fractional quantity", {{"A", "1.5"}}, "A=1.5 B=20", "A=3.5 B=10"},
  };
  TT_DS_ST_Issue_Other_branch& issue = open();
  auto& receipt = open<TT_DS_ST_Rcv_Other_branch>();
  EXPECT_EQ(control(issue, "VOU_DATE")->GetAsDate(), "2024-05-10") << "no open shift: today";
  EXPECT_TRUE(messages_.boxes.empty()) << last_box();
  // Taken before the first voucher, "A=5 B=30", and compared after each pair.
  const std::string total = balances();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string issued, received;
    ASSERT_EQ(save_new(issue, c.lines, &issued), 0) << last_box();
    // rfind() at position 0 returning 0 means that the number begins with the branch prefix 12.
    EXPECT_EQ(issued.rfind("12", 0), 0u) << issued << " store " << issue.ctrl_text("STORE_ID") << " "
                                         << Dec2Text(issue.Get_Item_Qty(1));
    // The receipt is typed separately with the same lines; its quantities then cancel the issue's
    // in the sum over all stores.
    ASSERT_EQ(save_new(receipt, c.lines, &received), 0) << last_box();
    EXPECT_EQ(balances("0001"), c.s1);
    EXPECT_EQ(balances("0002"), c.s2);
    EXPECT_EQ(balances(), total);
    // The mark "B" on the header and every line, the sign and store of
    // each voucher on its lines.
    for (const auto& [id, type, sign, store] :
         {std::tuple<std::string, const char*, const char*, const char*>{issued, "ST_IS_STO_O", "-1", "0001"},
          {received, "ST_RC_STI_I", "1", "0002"}}) {
      EXPECT_EQ(value_of("SELECT SENT FROM " + physical("ST_TRANS_HEADERS_TBL") + " WHERE VOU_ID = '" + id +
                         "' AND TRANS_TYPE = '" + type + "'"),
                "B");
      // All conditions stand in one count, so a line with a wrong mark, sign, store or period
      // makes it fall short. Period 5 comes from the date in May.
      EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_DETAILS_TBL") + " WHERE VOU_ID = '" + id +
                         "' AND TRANS_TYPE = '" + type + "' AND SENT = 'B' AND VOU_SIGN = " + sign +
                         " AND STORE_ID = '" + store + "' AND PERIOD_NO = 5"),
                static_cast<int>(c.lines.size()));
    }
  }
  // The issue's header: weight, cost, store, branch.
  std::string id;
  ASSERT_EQ(save_new(issue, {{"A", "1"}, {"B", "2"}}, &id), 0) << last_box();
  Db_Result h = select("SELECT LABOR, TOTAL_COST, STORE_ID, BRANCH_ID, POSTED FROM " +
                       physical("ST_TRANS_HEADERS_TBL") + " WHERE VOU_ID = '" + id + "'");
  ASSERT_FALSE(h.is_empty());
  // The weight is stored in LABOR: 1 × 1.5 for A and 2 × 0 for B.
  EXPECT_EQ(money(h.value(0).text), "1.5");
  // 1 × 2 for A and 2 × 0.5 for B.
  EXPECT_EQ(money(h.value(1).text), "3");
  EXPECT_EQ(h.value(2).text, "0001");
  EXPECT_EQ(h.value(3).text, "B1");
  // Re-saved unchanged, with a SENT the statement helpers would reset.
  ASSERT_EQ(load(issue, id), kLogicTrue) << last_box();
  messages_.clear();
  ASSERT_EQ(issue.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(value_of("SELECT SENT FROM " + physical("ST_TRANS_HEADERS_TBL") + " WHERE VOU_ID = '" + id + "'"), "B");
  // Both lines carry the mark again, and the save has not left a second set beside them.
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_DETAILS_TBL") + " WHERE VOU_ID = '" + id +
                     "' AND SENT = 'B'"),
            2);
}

TEST_P(Branch_Voucher_Test, TheIssueMayNotTakeMoreThanTheStoreHolds) {
  make_company(comp(2));
  TT_DS_ST_Issue_Other_branch& issue = open();
  // The cell: 3 then 3 of A against 5 in store.
  issue.Clear_Form();
  ASSERT_EQ(enter(issue, 1, "A", "3"), kLogicTrue);
  messages_.clear();
  // The second cell is judged together with the first: 3 + 3 = 6 is more than the 5 in store.
  EXPECT_EQ(enter(issue, 2, "A", "3"), kLogicFalse);
  EXPECT_TRUE(shown(1001)) << last_box();
  // The save: the lines of one item summed, nothing written.
  issue.Clear_Form();
  O_Grid& grid = *issue.Items_Grid();
  // The quantities are put in without validating their cells, so the excess gets past the cell
  // check and the save has to find it.
  for (int row : {1, 2}) {
    grid.Add_Empty_Row();
    grid.Set_astext("ID_COL", row, "A");
    ASSERT_EQ(grid.Valid_Cell("ID_COL", row), kLogicTrue);
    grid.Set_astext("QTY_COL", row, "3");
  }
  messages_.clear();
  // The save returns the number of the message it shows, and Short_Item() then names the item that
  // ran short.
  EXPECT_EQ(issue.do_Save_Form_Data(), 1001);
  EXPECT_TRUE(shown(1001)) << last_box();
  EXPECT_EQ(issue.Short_Item(), "A");
  EXPECT_EQ(balances(), "A=5 B=30");
  // No header was left either, so the refusal came before anything was kept.
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_HEADERS_TBL")), 0);
  // The limit: 5.001 refused, 5 exactly taken.
  issue.Clear_Form();
  grid.Add_Empty_Row();
  grid.Set_astext("ID_COL", 1, "A");
  ASSERT_EQ(grid.Valid_Cell("ID_COL", 1), kLogicTrue);
  // Again not validated in the cell, so this limit is tested at the save.
  grid.Set_astext("QTY_COL", 1, "5.001");
  messages_.clear();
  EXPECT_EQ(issue.do_Save_Form_Data(), 1001);
  std::string id;
  ASSERT_EQ(save_new(issue, {{"A", "5"}}, &id), 0) << last_box();
  EXPECT_EQ(balances("0001"), "A=0 B=30");
  // The stored issue of 5 re-saved unchanged: its own lines are not
  // counted twice.
  ASSERT_EQ(load(issue, id), kLogicTrue) << last_box();
  // The store now holds 0 of A, yet 5 is accepted, because the 5 this voucher already took count
  // as available to it.
  EXPECT_EQ(grid.Valid_Cell("QTY_COL", 1), kLogicTrue) << last_box();
  messages_.clear();
  EXPECT_EQ(issue.do_Save_Form_Data(), 0) << last_box();
  // Unchanged, since the re-saved lines replace the stored ones; a second set would have brought A
  // to -5.
  EXPECT_EQ(balances("0001"), "A=0 B=30");
  // An empty grid.
  issue.Clear_Form();
  messages_.clear();
  EXPECT_EQ(issue.do_Save_Form_Data(), kST_Items_Grid_Empty);
  // The receipt takes any quantity.
  auto& receipt = open<TT_DS_ST_Rcv_Other_branch>();
  // Far more than any store holds; a receipt adds goods, so no limit applies to it.
  ASSERT_EQ(save_new(receipt, {{"A", "500"}}), 0) << last_box();
  EXPECT_EQ(balances("0002"), "A=500");
}

TEST_P(Branch_Voucher_Test, TheInvoiceIsCheckedOnlyWhenTheParameterSaysSo) {
  make_company(comp(3));
  {
    // The "1" turns on DS_INV_IN_ISSUE_OTHER_BR. The block ends the reference's scope, while the
    // form itself stays in forms_ until TearDown.
    TT_DS_ST_Issue_Other_branch& issue = open(LATIN, "1");
    issue.Clear_Form();
    // The type goes in before the number, matching the stored invoice's FLAG_TYPE of CA.
    type(issue, "INV_TYPE", "CA");
    messages_.clear();
    EXPECT_EQ(type(issue, "DOC_ID", "NO-SUCH"), kLogicFalse);
    EXPECT_TRUE(shown(1225)) << last_box();
    // Another distributor already entered: refused silently, the branch kept.
    issue.Clear_Form();
    type(issue, "INV_TYPE", "CA");
    // INV-7 belongs to 120001, so this distributor contradicts it.
    ASSERT_EQ(type(issue, "DISTR_ID", "120002"), kLogicTrue) << last_box();
    messages_.clear();
    EXPECT_EQ(type(issue, "DOC_ID", "INV-7"), kLogicFalse);
    EXPECT_TRUE(messages_.boxes.empty()) << last_box();
    EXPECT_EQ(issue.ctrl_text("INV_BRANCH_ID"), "");
    // No distributor yet: the invoice's, and its centre shown.
    issue.Clear_Form();
    type(issue, "INV_TYPE", "CA");
    EXPECT_EQ(type(issue, "DOC_ID", "INV-7"), kLogicTrue) << last_box();
    // With the field empty, the invoice supplies its own distributor instead of being refused.
    EXPECT_EQ(issue.ctrl_text("DISTR_ID"), "120001");
    EXPECT_EQ(issue.ctrl_text("INV_BRANCH_ID"), "2");
  }
  TT_DS_ST_Issue_Other_branch& issue = open(LATIN, "0");
  issue.Clear_Form();
  type(issue, "INV_TYPE", "CA");
  // With the check off a number that matches no invoice is accepted, quotes included, and neither
  // distributor nor branch is filled in.
  EXPECT_EQ(type(issue, "DOC_ID", "ANY 'THING'"), kLogicTrue) << last_box();
  EXPECT_EQ(issue.ctrl_text("DISTR_ID"), "");
  EXPECT_EQ(issue.ctrl_text("INV_BRANCH_ID"), "");
}

TEST_P(Branch_Voucher_Test, AWrongPrefixOrAnUnmarkedVoucherLeavesNothing) {
  make_company(comp(4));
  TT_DS_ST_Issue_Other_branch& issue = open();
  // Numbered with "12", checked against another branch's prefix.
  DS_Globals().Branch_Prefix = "99";
  messages_.clear();
  // The new number starts with 12, which does not fit prefix 99, so the save ends with 20057.
  EXPECT_EQ(save_new(issue, {{"A", "1"}}), 20057);
  EXPECT_TRUE(shown(20057)) << last_box();
  // Put back before the load below, so that its refusal is due to the missing mark and not the
  // prefix.
  DS_Globals().Branch_Prefix = "12";
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_HEADERS_TBL")), 0);
  EXPECT_EQ(balances(), "A=5 B=30");
  // A voucher of the dictionary without the mark cannot be opened.
  run_setup("INSERT INTO " + physical("ST_TRANS_HEADERS_TBL") +
            " (S_SERIAL, TRANS_TYPE, VOU_ID, STORE_ID, SENT) VALUES ('U1', 'ST_IS_STO_O', '12000077', '0001', '0')");
  messages_.clear();
  // The row inserted above has SENT '0' where these screens write 'B'; its number has the right
  // prefix.
  EXPECT_EQ(load(issue, "12000077"), kLogicFalse);
  EXPECT_TRUE(shown(1106)) << last_box();
}

TEST_P(Branch_Voucher_Test, ADeleteLogsItsLinesOrRollsBack) {
  make_company(comp(5));
  TT_DS_ST_Issue_Other_branch& issue = open();
  std::string id;
  ASSERT_EQ(save_new(issue, {{"A", "2"}, {"B", "3"}}, &id), 0) << last_box();
  // A failed log insert: the delete rolls back.
  ASSERT_EQ(load(issue, id), kLogicTrue) << last_box();
  // A blank row is added on purpose: it has no item, so it must not reach the delete log.
  issue.Items_Grid()->Add_Empty_Row();
  // Without its table the log insert fails in the middle of the delete, which forces the rollback.
  run_setup("DROP TABLE " + physical("DS_ISSUE_DEL_TBL"));
  db_->force_Read_Db_Tables();
  // The answer is given beforehand, because the confirmation is asked inside Delete_Form_Data().
  messages_.answer(kLogicTrue);
  EXPECT_EQ(issue.Delete_Form_Data(), kLogicFalse);
  // One header and two lines, all still there after the failed delete.
  EXPECT_EQ(voucher_rows(id), 3);
  // With the log: one row per line with an item, one TRANS_CODE.
  const Table_Schema* log = Find_Table_Schema("DS_ISSUE_DEL_TBL");
  ASSERT_EQ(Apply_Table_Schema(*setup_, physical("DS_ISSUE_DEL_TBL"), Table_Schema_Columns(*log), log->key), 0);
  // The table's own info keeps an existence flag apart from db_'s list, so both are renewed now
  // that the table is back.
  Find_Table_Info_By_Name("DS_ISSUE_DEL_TBL")->SetTable_Is_Exist(ltNon);
  db_->force_Read_Db_Tables();
  ASSERT_EQ(load(issue, id), kLogicTrue) << last_box();
  issue.Items_Grid()->Add_Empty_Row();
  messages_.answer(kLogicTrue);
  ASSERT_EQ(issue.Delete_Form_Data(), kLogicTrue) << last_box();
  EXPECT_EQ(voucher_rows(id), 0);
  // Two rows for the items A and B, although the grid held a third, blank row.
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_ISSUE_DEL_TBL") + " WHERE VOU_ID = '" + id +
                     "' AND REC_OWNER = '1' AND TRANS_TYPE = 'ST_IS_STO_O'"),
            2);
  // A shared TRANS_CODE ties the lines of one delete together.
  EXPECT_EQ(count_of("SELECT COUNT(DISTINCT TRANS_CODE) FROM " + physical("DS_ISSUE_DEL_TBL")), 1);
  EXPECT_EQ(value_of("SELECT QTY FROM " + physical("DS_ISSUE_DEL_TBL") + " WHERE ITEM_ID = 'B'"), "3");
  // The one print is from saving the new voucher at the start; the failed and the completed delete
  // added nothing.
  EXPECT_TRUE(output_.printed.size() == 1u) << "the delete prints nothing";
}

TEST_P(Branch_Voucher_Test, ANewIssuePrintsOnTheStockPrinterWhenInstalled) {
  make_company(comp(6));
  // The shift is stored before the screen opens, since the form already knows it when Shift_Id()
  // is read.
  O_Flds shift;
  shift.Add_Text_Fld("SHIFT_ID", "S7");
  shift.Add_Text_Fld("SHIFT_STATUS", "1");
  shift.Add_Date_Fld("LAST_OPEN_DATE", "2024-05-08");
  ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_SHIFT_TBL", shift), 0);
  TT_DS_ST_Issue_Other_branch& issue = open();
  EXPECT_EQ(issue.Shift_Id(), "S7");
  EXPECT_EQ(issue.print_on_change(), false);
  std::string id;
  ASSERT_EQ(save_new(issue, {{"B", "1"}}, &id), 0) << last_box();
  // The date is the open shift's 8 May and not today's 10 May.
  EXPECT_EQ(value_of("SELECT VOU_DATE FROM " + physical("ST_TRANS_HEADERS_TBL") + " WHERE VOU_ID = '" + id + "'"),
            "2024-05-08");
  // While printing, both the current printer and the form's default were the stock printer; the
  // next two checks show that both were restored.
  EXPECT_EQ(output_.printed, std::vector<std::string>{"STK_ISSUE@Store Printer/Store Printer"});
  EXPECT_EQ(output_.current, "Counter Printer") << "the printer put back";
  EXPECT_EQ(issue.Default_Printer(), "");
  // A stored voucher saved again prints nothing; a printer that is not
  // installed prints nothing and shows nothing.
  ASSERT_EQ(load(issue, id), kLogicTrue);
  ASSERT_EQ(issue.do_Save_Form_Data(), 0);
  // Changed on the open form, so this also shows that the printer's name is looked up after
  // opening.
  issue.Sa_Params()->Set_Param_Text("SA_STK_PRINTER", "Gone Printer");
  messages_.clear();
  ASSERT_EQ(save_new(issue, {{"B", "1"}}), 0) << last_box();
  // Still the first print alone, after the re-save and after the save with the missing printer.
  EXPECT_EQ(output_.printed.size(), 1u);
  // The usual message with the new number is the only box allowed, so a complaint about the
  // printer would fail here.
  for (const auto& box : messages_.boxes) EXPECT_EQ(box.text.rfind("Saved With No", 0), 0u) << box.text;
  EXPECT_EQ(output_.current, "Counter Printer");
}

// Two stations each issue 3 of the last 5 of A at once, the first held
// inside its save after taking its items: one saves, the other gets 1001,
// and the store never goes below 0.
TEST_P(Branch_Voucher_Test, TwoStationsCannotBothIssueTheLastUnits) {
  make_company(comp(7));
  // Each station reports ready and waits for its own go; locked and release hold the first one
  // inside its save, so the test and not chance decides the overlap.
  testing_distr::Signal ready[2], go[2], locked, release;
  // Starts a station that opens its own form, enters the line and waits before saving. The save's
  // status is written to out, which finish_station() returns as text.
  const auto station = [&](int n) {
    return start_station(n + 1, [&, n](std::ostream& out) {
      TT_DS_ST_Issue_Other_branch& issue = open();
      issue.Clear_Form();
      // Both stations pass this cell check, because neither has saved and each sees 5 in store;
      // the save alone has to keep them apart.
      EXPECT_EQ(enter(issue, 1, "A", "3"), kLogicTrue) << n << " " << last_box();
      // The first station alone installs the hook, which reports that the items are taken and then
      // waits there.
      if (n == 0)
        TT_DS_ST_Issue_Other_branch::Set_After_Lock_Seam([&] {
          locked.send();
          release.receive();
        });
      ready[n].send();
      go[n].receive();
      out << issue.do_Save_Form_Data() << "\n";
    });
  };
  const auto first = station(0);
  const auto second = station(1);
  // Neither save starts until both quantities are entered, so both stations have seen the full
  // stock.
  ASSERT_TRUE(ready[0].receive());
  ASSERT_TRUE(ready[1].receive());
  go[0].send();
  // The second station is let go only after the first has taken its items; released earlier, it
  // could simply save first and the overlap would not be tested.
  ASSERT_TRUE(locked.receive());
  go[1].send();
  release.send();
  const std::string a = finish_station(first);
  const std::string b = finish_station(second);
  std::vector<std::string> outcomes{a, b};
  // Sorted because the rule is that one succeeds and one is refused, not which of them.
  std::sort(outcomes.begin(), outcomes.end());
  EXPECT_EQ(outcomes, (std::vector<std::string>{"0\n", "1001\n"}));
  // One issue of 3 out of 5 leaves 2; two would have left -1.
  EXPECT_EQ(balances("0001"), "A=2 B=30");
}

TEST_P(Branch_Voucher_Test, GrabsInBothLanguages) {
  make_company(comp(8));
  // A new screen is opened for each language, so no layout or entry carries over between the
  // pictures.
  for (T_Language language : {LATIN, ARABIC}) {
    TT_DS_ST_Issue_Other_branch& issue = open(language);
    issue.Clear_Form();
    type(issue, "INV_TYPE", "CA");
    type(issue, "DOC_ID", "INV-7");
    type(issue, "DISTR_ID", "120001");
    ASSERT_EQ(enter(issue, 1, "A", "2"), kLogicTrue) << last_box();
    ASSERT_EQ(enter(issue, 2, "B", "4.5"), kLogicTrue) << last_box();
    // A fixed size keeps the pictures alike from run to run.
    issue.resize(900, 560);
    issue.show();
    // Waits until the window is really on display, so the grab and the geometry below see the
    // finished layout.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&issue));
    grab(issue, language == LATIN ? "branch_issue_en" : "branch_issue_ar");
    // The position of the key field shows the mirroring: left half of the form in English, right
    // half in Arabic.
    const int key_x = issue.Get_Control("VOU_ID")->geometry().center().x();
    if (language == LATIN) {
      EXPECT_LT(key_x, issue.width() / 2);
    } else {
      EXPECT_GT(key_x, issue.width() / 2);
    }
    issue.hide();
    // The receipt is shown after the issue is hidden, with the same size and a single line.
    auto& receipt = open<TT_DS_ST_Rcv_Other_branch>(language);
    receipt.Clear_Form();
    ASSERT_EQ(enter(receipt, 1, "A", "2"), kLogicTrue) << last_box();
    receipt.resize(900, 560);
    receipt.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&receipt));
    grab(receipt, language == LATIN ? "branch_receipt_en" : "branch_receipt_ar");
    receipt.hide();
  }
}

}  // namespace
}  // namespace vdo
