// The distributor's payment receipt screen on both engines, offscreen: a
// receipt saved, changed, moved to another invoice and deleted, each
// invoice's TOT_PAID checked after every step against the test's own sum
// of the receipts naming it; a receipt without invoice; the distributor's
// credit type (365), another distributor's invoice (323), the distributor
// filled from the invoice and completed from a short code; the remainder;
// a receipt named by a credit invoice read-only; another service centre's
// receipt refused both ways (20020); a receipt changed by another screen
// since it was loaded (-1176); the searches binding their values; grabs
// in both languages.
#include "distribution/screens/documents/payment_receipt_form.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/globals.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/sa_params.h"
#include "distribution/documents/payment_receipt.h"
#include "distribution/network/pay_voucher.h"
#include "forms/toolbars/tool_bars.h"
#include "session/messages.h"
#include "session/periods.h"
#include "ship_screens_fixture.h"

namespace vdo {
namespace {

// Text that Text2Dec rejects gives a default Decimal and no failure, so a caller that must notice
// unreadable text has to check it separately. Comparing through Decimal makes two spellings of one
// number equal.
Decimal receipt_amount(const std::string& text) {
  Decimal d;
  return Text2Dec(text, d) == 0 ? d : Decimal();
}

// Adds to the shared screen fixture the session values a receipt needs, three credit invoices with
// known opening totals, and helpers that read the tables back by plain queries. The expected
// values therefore don't depend on the screen's own arithmetic.
class Payment_Receipt_Form_Test : public testing_ship_screens::Ship_Screens_Fixture {
 protected:
  // The receipt schema is registered before the base set-up runs. If the base fails or skips, the
  // method returns with installed_ still false, and TearDown then leaves the globals and the
  // session periods alone.
  void SetUp() override {
    Register_Payment_Receipt_Schema();
    Ship_Screens_Fixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    make_table("AR_PAID_INV_TBL");
    saved_prefix_ = DS_Globals().Branch_Prefix;
    DS_Globals().Branch_Prefix = "12";
    // Today is fixed in August with periods 1 to 12 open, so a receipt saved by the test falls in
    // a known open period: the first test reads back DOC_DATE 2024-08-05 and PERIOD_NO 008.
    saved_today_ = Main_Data().Today_Date;
    Main_Data().Today_Date = "2024-08-05";
    TO_Periods* periods = Get_Session_Periods(id_, "SA");
    periods->SetYear_Start("2024-01-01");
    periods->SetStart_Open(1);
    periods->SetFirst_Open(1);
    periods->SetLast_Open(12);
    // Set as soon as the globals are changed and before any row is inserted, so that a failing
    // insert further down still gets the old values restored.
    installed_ = true;
    // Distributors: two on credit, one for cash only.
    for (const auto& [id, type] : {std::pair{"120001", "1"}, std::pair{"120002", "2"}, std::pair{"120003", "0"},
                                   std::pair{"120005", "1"}})
      row("DS_DISTR_TBL", {{"DISTR_ID", id}, {"ANAME", Utf8_To_Cp1256("موزع ") + id},
                           {"LNAME", std::string("Distributor ") + id}, {"CR_LMT_TYP", type}});
    // The first invoice opens with 10 already paid and the other two with 0. The 10 shows whether
    // a save adds to the earlier total or overwrites it. The first two belong to one distributor,
    // so a receipt can be moved between them.
    invoice("1200000001", "120001", "10");
    invoice("1200000002", "120001", "0");
    invoice("1200000003", "120002", "0");
  }
  // Restores the prefix and the date for later tests in the same process and frees this session's
  // periods, all before the base fixture takes down what it set up.
  void TearDown() override {
    if (installed_) {
      DS_Globals().Branch_Prefix = saved_prefix_;
      Main_Data().Today_Date = saved_today_;
      Free_Session_Periods(id_);
    }
    Ship_Screens_Fixture::TearDown();
  }
  // Builds a table the base fixture doesn't make, from its registered schema. It drops a leftover
  // of the same physical name first, so an earlier run can't change the result, and adds the name
  // to tables_. A failed ASSERT leaves this helper only; SetUp goes on after it.
  void make_table(const char* name) {
    O_Table_Info* info = Find_Table_Info_By_Name(name);
    const Table_Schema* schema = Find_Table_Schema(name);
    ASSERT_TRUE(info != nullptr && schema != nullptr) << name;
    const std::string physical = Build_Absolute_Table_Name(id_, info);
    setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + physical));
    ASSERT_EQ(Apply_Table_Schema(*setup_, physical, Table_Schema_Columns(*schema), schema->key, nullptr,
                                 schema->unique_key, schema->indexes),
              0)
        << physical;
    // The table has just been recreated, so the existence mark in its table info is set back, and
    // a connected system connection reads its table list again.
    info->SetTable_Is_Exist(ltNon);
    tables_.push_back(physical);
    if (session_->sys_db_info()->Connected()) session_->sys_db_info()->force_Read_Db_Tables();
  }
  // A credit invoice of the distributor: net 500, returns 20, its opening
  // TOT_PAID.
  void invoice(const std::string& id, const std::string& distr, const std::string& paid,
               const std::string& shipment = "") {
    row("AR_INV_TBL", {{"FLAG_TYPE", "CR"}, {"DOC_ID", id}, {"DISTR_ID", distr}, {"DOC_DATE", "2024-07-01"},
                       {"INV_NET_AFTER_TAX", "500"}, {"RET_VAL", "20"}, {"TOT_PAID", paid}, {"SL_LOC_ID", "1"},
                       {"DS_SHIPMENT", shipment}, {"VOID", "0"}});
    // drift() checks the invoices remembered here. An invoice inserted directly with row(), such
    // as 1200000009 in the read-only test, is not watched.
    opening_[id] = paid;
  }
  // TOT_PAID to the cent (a binary column).
  std::string paid(const std::string& id) {
    const auto found =
        rows("SELECT COALESCE(TOT_PAID, 0) FROM " + table("AR_INV_TBL") + " WHERE FLAG_TYPE = 'CR' AND DOC_ID = :D",
             {{"D", id}});
    return found.empty() ? "<none>" : Dec2Text(Dec_Round(receipt_amount(found[0]), 2));
  }
  // Credit invoices whose TOT_PAID is not their opening amount plus the
  // receipts naming them, by the test's own query.
  std::string drift() {
    std::string out;
    for (const auto& [id, opening] : opening_) {
      // A SUM over no receipts is null but still one row, and COALESCE makes it 0, so sum[0]
      // exists for an invoice without receipts. With opening 10 and one receipt of 100 the
      // expected total is 110; if the table held 10, the result would contain "1200000001:10 ".
      const auto sum = rows("SELECT COALESCE(SUM(NET_VAL), 0) FROM " + table("AR_INV_TBL") +
                                " WHERE FLAG_TYPE = 'PR' AND ORG_INV_ID = :D",
                            {{"D", id}});
      Decimal expected;
      Dec_Add(receipt_amount(opening), receipt_amount(sum[0]), expected);
      if (Dec2Text(Dec_Round(expected, 2)) != paid(id)) out += id + ":" + paid(id) + " ";
    }
    return out;
  }
  // Gives the highest receipt number in text order, or an empty text when no receipt is stored. It
  // names the receipt just saved as long as that is the sole or the highest one in the table.
  std::string saved_number() {
    const auto found = rows("SELECT DOC_ID FROM " + table("AR_INV_TBL") + " WHERE FLAG_TYPE = 'PR' ORDER BY DOC_ID DESC");
    return found.empty() ? "" : found[0];
  }

  // Makes the screen through the class registry, as the program would by name, and gives it the
  // parameters of the wanted service centre. The form is owned by forms_, so the returned
  // reference holds until that list is cleared.
  TDS_PAYMENT_RECEIPT& screen(T_Language language = LATIN, const char* centre = "1") {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TDS_PAYMENT_RECEIPT", nullptr, id_);
    auto* form = dynamic_cast<TDS_PAYMENT_RECEIPT*>(made.get());
    if (form == nullptr) {
      ADD_FAILURE() << "TDS_PAYMENT_RECEIPT";
      // The function returns a reference, so without a form of the right class there is nothing to
      // return and the run stops here.
      std::abort();
    }
    // made and form point to the same object. The first owner lets go before forms_ takes it,
    // otherwise the screen would be deleted twice.
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    EXPECT_EQ(Check_Screen_Names(*form), std::vector<std::string>{});
    // The screen's parameters are its own, made with it.
    form->Sa_Params()->Set_Param_Text("DEF_SL_LOC", centre);
    // These two values come back in the saved receipt: the first test finds AR1 in AR_AC_ID and
    // PRD in V_DISTR_ID.
    form->Sa_Params()->Set_Param_Text("DS_AR_AC_ID", "AR1");
    form->Sa_Params()->Set_Param_Text("DEF_AR_PR_DOC", "PRD");
    // Clears an error number left by earlier work in the session, so that the screen starts
    // without one.
    Set_Session_Error_No(id_, 0);
    form->SetOwner_Module_Id("SA");
    form->Perm().Set_Full_Permission();
    form->Start_Form(form);
    form->Set_Lang(language);
    return *form;
  }
  // Entering the number in a cleared form is what loads the receipt, so the result of the entry
  // tells whether it was accepted; a receipt of another centre gives kLogicFalse.
  T_Logic load(TDS_PAYMENT_RECEIPT& form, const std::string& number) {
    form.Clear_Form();
    return enter(form, "DOC_ID", number);
  }
  // A new receipt: distributor, invoice and amount typed; the save's status.
  int save_new(TDS_PAYMENT_RECEIPT& form, const std::string& distr, const std::string& inv, const std::string& amount) {
    // An empty distributor or invoice is skipped, not entered as empty. The distributor goes in
    // before the invoice, so the invoice is checked against it. The messages are cleared last, so
    // the boxes seen afterwards come from the save and not from the entries.
    form.Clear_Form();
    if (!distr.empty()) EXPECT_EQ(enter(form, "DISTR_ID", distr), kLogicTrue) << last_box();
    if (!inv.empty()) EXPECT_EQ(enter(form, "ORG_Inv_ID", inv), kLogicTrue) << last_box();
    EXPECT_EQ(enter(form, "NET_VAL", amount), kLogicTrue) << last_box();
    messages_.clear();
    return form.do_Save_Form_Data();
  }
  static std::string message(int number) {
    // Falls back to the number as text when the message has no Latin text. An empty text would be
    // found inside any box, and any_box would then prove nothing.
    const std::string text = Get_Message_Lang_Text(LATIN, number);
    return text.empty() ? std::to_string(number) : text;
  }
  bool any_box(const std::string& text) const {
    for (const auto& box : messages_.boxes)
      if (box.text.find(text) != std::string::npos) return true;
    return false;
  }

  // Invoice number to the TOT_PAID it was inserted with; drift() adds the stored receipts to it.
  std::map<std::string, std::string> opening_;
  std::string saved_prefix_, saved_today_;
  bool installed_ = false;
};

INSTANTIATE_TEST_SUITE_P(Engines, Payment_Receipt_Form_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Payment_Receipt_Form_Test, SavedChangedMovedAndDeletedReceiptKeepsEachInvoicesPaidTotal) {
  auto& form = screen();
  ASSERT_EQ(save_new(form, "120001", "1200000001", "100"), 0) << last_box();
  const std::string number = saved_number();
  ASSERT_FALSE(number.empty());
  EXPECT_EQ(number.substr(0, 2), "12");
  // Opening 10 plus the new receipt of 100.
  EXPECT_EQ(paid("1200000001"), "110");
  EXPECT_EQ(drift(), "");
  const auto head = rows("SELECT FLAG_TYPE, DISTR_ID, PERIOD_NO, VOU_SIGN, SL_LOC_ID, DOC_DATE, AR_AC_ID, V_DISTR_ID FROM " +
                             table("AR_INV_TBL") + " WHERE FLAG_TYPE = 'PR' AND DOC_ID = :D",
                         {{"D", number}});
  ASSERT_EQ(head.size(), 1u);
  // The first 14 characters cover type, distributor and period. VOU_SIGN comes next and is not
  // compared; the following check picks up again at the service centre.
  EXPECT_EQ(head[0].substr(0, 14), "PR|120001|008|") << head[0];
  EXPECT_NE(head[0].find("|1|2024-08-05|AR1|PRD"), std::string::npos) << head[0];

  // One change to the same receipt, with the totals expected on the first and second invoice after
  // it. The steps build on each other: 10 + 80 = 90 on the first; after the move the first is back
  // at 10 and the second has 0 + 80; after the delete they are 10 and 0.
  struct Step {
    const char* name;
    const char* control;  // changed control ("" none: delete)
    const char* value;
    const char* first;
    const char* second;
  } steps[] = {
      {"100 changed to 80", "NET_VAL", "80", "90", "0"},
      {"moved to the second invoice", "ORG_Inv_ID", "1200000002", "10", "80"},
      {"deleted", "", "", "10", "0"},
  };
  for (const Step& s : steps) {
    // The receipt is loaded afresh for each step, so a step starts from what the previous one
    // stored and not from values still standing on the screen.
    ASSERT_EQ(load(form, number), kLogicTrue) << s.name << ": " << last_box();
    messages_.clear();
    if (*s.control == '\0') {
      // The answer has to be waiting before the delete is called, as the recorder gives it in
      // place of a user.
      messages_.answer(kLogicTrue);
      ASSERT_EQ(form.Delete_Form_Data(), kLogicTrue) << s.name << ": " << last_box();
    } else {
      ASSERT_EQ(enter(form, s.control, s.value), kLogicTrue) << s.name << ": " << last_box();
      form.SetDataChanged(kLogicTrue);
      ASSERT_EQ(form.do_Save_Form_Data(), 0) << s.name << ": " << last_box();
    }
    EXPECT_EQ(paid("1200000001"), s.first) << s.name;
    EXPECT_EQ(paid("1200000002"), s.second) << s.name;
    EXPECT_EQ(drift(), "") << s.name;
  }
  EXPECT_EQ(saved_number(), "");

  // Without invoice: no invoice changes.
  ASSERT_EQ(save_new(form, "120001", "", "25"), 0) << last_box();
  // The 25 names no invoice, so the totals stay at their openings. drift() alone would not notice
  // a change made to both a total and a receipt's invoice number, hence the fixed amounts.
  EXPECT_EQ(paid("1200000001"), "10");
  EXPECT_EQ(paid("1200000002"), "0");
  EXPECT_EQ(paid("1200000003"), "0");
  EXPECT_EQ(drift(), "");
}

TEST_P(Payment_Receipt_Form_Test, DistributorAndInvoiceRulesAndTheRemainder) {
  // The receivables module's two messages, in both languages.
  EXPECT_EQ(Get_Message_Lang_Text(LATIN, kAR_Cash_Account_Only), "This Account Marked As Cash Account Only");
  EXPECT_EQ(Get_Message_Lang_Text(LATIN, kAR_Receipt_Account_Mismatch),
            "Account of Original Voucher Not match Payment Receipt Account");
  EXPECT_EQ(Get_Message_Lang_Text(ARABIC, kAR_Cash_Account_Only),
            Utf8_To_Cp1256("هـذا الحساب تم تسجليه على أنه حسـاب للتعاملات النقـدية فقـــط"));
  auto& form = screen();
  // A distributor for cash only.
  messages_.clear();
  // 120003 was inserted with CR_LMT_TYP "0", the cash-only kind; the other three distributors have
  // "1" or "2".
  EXPECT_EQ(enter(form, "DISTR_ID", "120003"), kLogicFalse);
  EXPECT_TRUE(any_box(message(kAR_Cash_Account_Only))) << last_box();
  // Another distributor's invoice.
  form.Clear_Form();
  ASSERT_EQ(enter(form, "DISTR_ID", "120002"), kLogicTrue) << last_box();
  messages_.clear();
  // The invoice belongs to 120001 while 120002 stands on the form, so the entry is refused.
  EXPECT_EQ(enter(form, "ORG_Inv_ID", "1200000001"), kLogicFalse);
  EXPECT_TRUE(any_box(message(kAR_Receipt_Account_Mismatch))) << last_box();
  // No distributor yet: the invoice's, with its values and the remainder
  // 500 − 20 − 10.
  form.Clear_Form();
  ASSERT_EQ(enter(form, "ORG_Inv_ID", "1200000001"), kLogicTrue) << last_box();
  EXPECT_EQ(Trim_Text(control(form, "DISTR_ID")->GetAsText()), "120001");
  EXPECT_EQ(control(form, "DISTR_NAME")->GetLText(), "Distributor 120001");
  EXPECT_EQ(receipt_amount(control(form, "ORG_INV_Remainder")->GetAsText()), receipt_amount("470"));
  EXPECT_EQ(receipt_amount(control(form, "ORG_INV_NET_VAL")->GetAsText()), receipt_amount("500"));
  // A missing invoice.
  messages_.clear();
  EXPECT_EQ(enter(form, "ORG_Inv_ID", "1200000099"), kLogicFalse);
  // A short code completed to the full id: the centre's two characters,
  // then the rest padded to the distributor id's width.
  O_Dict* loc = Get_Dict_By_Id(id_, "SA_SA_LOC");
  ASSERT_NE(loc, nullptr);
  // The dictionary is shared by the session. Its length is put back right after the entry and
  // before the result is checked, so the changed value doesn't reach anything that follows.
  const int saved_length = loc->Format().Length();
  loc->Format().SetLength(2);
  form.Clear_Form();
  // With a centre length of 2, "125" splits into "12" and "5". The rest is padded to the four
  // places left of the six-place id, "0005", which gives 120005.
  const T_Logic padded = enter(form, "DISTR_ID", "125");
  loc->Format().SetLength(saved_length);
  EXPECT_EQ(padded, kLogicTrue) << last_box();
  EXPECT_EQ(Trim_Text(control(form, "DISTR_ID")->GetAsText()), "120005");
}

TEST_P(Payment_Receipt_Form_Test, UsedReceiptsReadOnlyAndOtherCentresRefusedBothWays) {
  // The three receipts differ in one point each: 101 is named by a credit invoice, 102 has its
  // invoice in AR_PAID_INV_TBL, and 103 belongs to centre 9.
  row("AR_INV_TBL", {{"FLAG_TYPE", "PR"}, {"DOC_ID", "1200000101"}, {"SL_LOC_ID", "1"}, {"DISTR_ID", "120001"},
                     {"NET_VAL", "5"}});
  row("AR_INV_TBL", {{"FLAG_TYPE", "PR"}, {"DOC_ID", "1200000102"}, {"SL_LOC_ID", "1"}, {"DISTR_ID", "120001"},
                     {"NET_VAL", "6"}});
  row("AR_INV_TBL", {{"FLAG_TYPE", "PR"}, {"DOC_ID", "1200000103"}, {"SL_LOC_ID", "9"}, {"DISTR_ID", "120001"},
                     {"NET_VAL", "7"}});
  // A credit invoice paid by the first receipt; the second's invoice kept
  // only in AR_PAID_INV_TBL.
  row("AR_INV_TBL", {{"FLAG_TYPE", "CR"}, {"DOC_ID", "1200000009"}, {"DISTR_ID", "120001"},
                     {"RELATED_DOC_ID", "1200000101"}});
  row("AR_PAID_INV_TBL", {{"FLAG_TYPE", "PR"}, {"DOC_ID", "1200000102"}, {"DOC_FLAG", "CR"},
                          {"VOUCHER_ID", "1200000002"}});
  auto& form = screen();
  ASSERT_EQ(load(form, "1200000101"), kLogicTrue) << last_box();
  for (const char* button : {"SYS_BTN_SAVE", "SYS_BTN_MODIFY", "SYS_BTN_DELETE"})
    EXPECT_FALSE(form.Panel()->btn_enable(button)) << button;
  ASSERT_EQ(load(form, "1200000102"), kLogicTrue) << last_box();
  // A row in AR_PAID_INV_TBL does not make the receipt read-only; the delete button stays enabled,
  // unlike for 101.
  EXPECT_TRUE(form.Panel()->btn_enable("SYS_BTN_DELETE"));
  // The receipt's own row was inserted without an invoice number, so the number shown can only
  // come from AR_PAID_INV_TBL.
  EXPECT_EQ(Trim_Text(control(form, "ORG_Inv_ID")->GetAsText()), "1200000002");
  // Another centre's receipt here, and this centre's receipt there.
  messages_.clear();
  EXPECT_EQ(load(form, "1200000103"), kLogicFalse);
  EXPECT_TRUE(any_box(message(kDS_Wrong_Service_Center))) << last_box();
  auto& there = screen(LATIN, "9");
  messages_.clear();
  EXPECT_EQ(load(there, "1200000101"), kLogicFalse);
  EXPECT_TRUE(any_box(message(kDS_Wrong_Service_Center))) << last_box();
  // The receipt refused at centre 1 loads at centre 9, so the refusal depends on the screen's
  // centre and not on the receipt itself.
  EXPECT_EQ(load(there, "1200000103"), kLogicTrue) << last_box();
}

// Two screens loaded one receipt; the first saves 80, the second's delete
// of the 100 it loaded is refused and TOT_PAID stays with the 80.
TEST_P(Payment_Receipt_Form_Test, ReceiptChangedOnAnotherScreenIsRefused) {
  auto& first = screen();
  ASSERT_EQ(save_new(first, "120001", "1200000002", "100"), 0) << last_box();
  const std::string number = saved_number();
  auto& second = screen();
  // Both screens hold the stored 100 before either writes. Loading them after the first save would
  // give the second one the current record, and there would be nothing to refuse.
  ASSERT_EQ(load(first, number), kLogicTrue) << last_box();
  ASSERT_EQ(load(second, number), kLogicTrue) << last_box();
  ASSERT_EQ(enter(first, "NET_VAL", "80"), kLogicTrue);
  first.SetDataChanged(kLogicTrue);
  ASSERT_EQ(first.do_Save_Form_Data(), 0) << last_box();
  messages_.clear();
  // The delete is confirmed, so the refusal comes from the changed record and not from a declined
  // question.
  messages_.answer(kLogicTrue);
  EXPECT_EQ(second.Delete_Form_Data(), kLogicFalse);
  EXPECT_TRUE(any_box(message(kErr_Rec_Changed))) << last_box();
  EXPECT_EQ(saved_number(), number);
  EXPECT_EQ(paid("1200000002"), "80");
  EXPECT_EQ(drift(), "");
}

TEST_P(Payment_Receipt_Form_Test, SearchesBindTheirValues) {
  // The centre contains quotes and an Or. Pasted into the condition it would change the
  // statement's meaning; bound, it must come back unchanged as the parameter's value.
  auto& form = screen(LATIN, "1' Or '1'='1");
  // For each search: the control, a field to fill first, the condition expected with its ##PR_
  // name, and the value expected behind that name.
  const struct {
    const char* control;
    const char* filled;  // control filled first ("" none)
    const char* value;
    const char* where;
    const char* bound;
  } cases[] = {
      {"DOC_ID", "", "", "A.SL_LOC_ID = ##PR_SL_LOC", "1' Or '1'='1"},
      {"ORG_Inv_ID", "DS_Shipment", "SH\"1' --0001", "A.DS_SHIPMENT = ##PR_SHIPMENT", "SH\"1' --0001"},
  };
  for (const auto& c : cases) {
    if (*c.filled != '\0') control(form, c.filled)->SetAsText(c.value);
    O_Flds binds;
    auto* target = control(form, c.control);
    if (std::string(c.control) == "DOC_ID") form.DOC_IDSearch_Query_Filter_Event(target, binds);
    else form.ORG_Inv_IDSearch_Query_Filter_Event(target, binds);
    EXPECT_EQ(target->SQL_Where(), c.where) << c.control;
    // Has to stop the test on a wrong count, because the next line reads the first bind.
    ASSERT_EQ(binds.count(), 1) << c.control;
    EXPECT_EQ(binds.Get(0)->AsText(), c.bound) << c.control;
  }
  // No shipment: the distributor's invoices; neither: no condition.
  control(form, "DS_Shipment")->SetAsText("");
  control(form, "DISTR_ID")->SetAsText("120001");
  O_Flds binds;
  form.ORG_Inv_IDSearch_Query_Filter_Event(control(form, "ORG_Inv_ID"), binds);
  EXPECT_EQ(control(form, "ORG_Inv_ID")->SQL_Where(), "A.DISTR_ID = ##PR_DISTR_ID");
  // The handler replaces the condition left by the previous call: with both fields empty the
  // distributor condition is gone and nothing is bound.
  control(form, "DISTR_ID")->SetAsText("");
  O_Flds none;
  form.ORG_Inv_IDSearch_Query_Filter_Event(control(form, "ORG_Inv_ID"), none);
  EXPECT_EQ(control(form, "ORG_Inv_ID")->SQL_Where(), "");
  EXPECT_EQ(none.count(), 0);
}

TEST_P(Payment_Receipt_Form_Test, GrabbedInEnglishAndArabic) {
  for (const auto& [language, tag] : {std::pair{LATIN, "en"}, std::pair{ARABIC, "ar"}}) {
    auto& form = screen(language);
    ASSERT_EQ(enter(form, "ORG_Inv_ID", "1200000001"), kLogicTrue) << last_box();
    ASSERT_EQ(enter(form, "NET_VAL", "150"), kLogicTrue) << last_box();
    form.Set_Lang(language);
    grab(form, std::string("payment_receipt_") + tag);
    O_Control* number = control(form, "DOC_ID");
    // The middle of the number field in the form's own coordinates. An Arabic screen is mirrored,
    // so the field lies in the right half there and in the left half in English.
    const int centre = number->mapTo(&form, number->rect().center()).x();
    if (language == ARABIC) EXPECT_GT(centre, form.width() / 2);
    else EXPECT_LT(centre, form.width() / 2);
  }
}

}  // namespace
}  // namespace vdo
