// The invoice tools' screens on both engines, offscreen: the move of an
// invoice chain shows the invoice, moves it with its return and clears,
// and refuses the same distributor with its message, writing nothing; the
// program removal lists the invoice's program lines and vouchers, removes
// them, and switches its button off for a counted shipment; the invoice
// information view fills its four pages and sums the vouchers per line;
// grabs of the three in both languages.
#include "distribution/screens/documents/inv_tools_forms.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "core/codec.h"
#include "core/number.h"
#include "core/status.h"
#include "distribution/core/doc_numbering.h"
#include "distribution/documents/change_inv.h"
#include "distribution/documents/inv_distr_move.h"
#include "forms/definitions/form_classes.h"
#include "forms/toolbars/tool_bars.h"
#include "grids/grid/table_grid.h"
#include "kit/message_recorder.h"
#include "stock_issue_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;

// No printing here: every output request is refused.
class Inv_Tools_No_Output : public O_Output_Services {};

// Each test fills its own company with invoices, lines and vouchers through inv, line and stock,
// opens a screen on it with open, types into it with type, and then compares the screen's fields
// and grids, or the tables themselves, with what was filled in.
class Inv_Tools_Forms_Test : public testing_distr::Stock_Issue_Screen_Test {
 protected:
  // output_ is a member and is not yet constructed when the base constructor runs, so the base may
  // keep a reference to it there but not call it.
  Inv_Tools_Forms_Test() : Stock_Issue_Screen_Test("vdo_inv_tools", "T_DS_SALES_ISSUE", output_) {}
  void SetUp() override {
    Register_Change_Inv_Schema();
    Stock_Issue_Screen_Test::SetUp();
  }
  void TearDown() override {
    // The forms run on the session, so they are destroyed before the base takes it down.
    forms_.clear();
    Stock_Issue_Screen_Test::TearDown();
  }
  // Gives each test and engine a company of its own: n = 1 is 881 on SQLite and 891 on MariaDB.
  // With n below 10 the two ranges stay apart.
  std::string comp(int n) const { return std::to_string(GetParam() == Engine::sqlite ? 880 + n : 890 + n); }

  // Store 0001; items A, P and BAG; distributors 120001 and 120002;
  // shipments SH1 (prepared) and SH2 (counted).
  void make_company(const std::string& company) {
    make_stock_company(company);
    add_distr("120002", "", "1", 1, 2, "02");
    // Gives every distributor a name that can be told from its id: 120002 becomes "Distr 120002"
    // in LNAME, which is what the tests expect in the name fields of a LATIN screen.
    run_setup("UPDATE " + physical("DS_DISTR_TBL") + " SET ANAME = DISTR_ID, LNAME = 'Distr ' || DISTR_ID");
    run_setup("INSERT INTO " + physical("ST_ITEM_TBL") +
              " (S_SERIAL, ITEM_ID, ANAME, LNAME, ITEM_TYPE) VALUES ('A', 'A', '" + Utf8_To_Cp1256("صابون") +
              "', 'Soap', '0'), ('P', 'P', 'p', 'Program bag', '0')");
    // The two shipments differ only in status, "1" against "2", and this status decides whether
    // the removal screen lets its button work.
    for (const auto& [id, status] : {std::pair<const char*, const char*>{"SH1", "1"}, {"SH2", "2"}}) {
      O_Flds ship;
      ship.Add_Text_Fld("DS_SHIPMENT", id);
      ship.Add_Text_Fld("SHIPMENT_STATUS", status);
      ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_SHIPMENT_TBL", ship), 0);
    }
    Setup_DS_Doc_Numbering(kSession);
    // Whatever error number the setup left is cleared, so that it is not taken for one raised by a
    // screen.
    session_.error_no = 0;
  }
  // Writes one invoice header. A return is an ordinary header of type RC whose org names the
  // invoice it belongs to; the move and the information view find returns through this link.
  void inv(const std::string& type, const std::string& id, const std::string& org = "",
           const std::string& shipment = "") {
    O_Flds rec;
    rec.Add_Text_Fld("FLAG_TYPE", type);
    rec.Add_Text_Fld("DOC_ID", id);
    rec.Add_Date_Fld("DOC_DATE", "2024-05-02");
    rec.Add_Text_Fld("DISTR_ID", "120001");
    rec.Add_Text_Fld("SL_LOC_ID", "1");
    rec.Add_Text_Fld("STORE_ID", "0001");
    rec.Add_Text_Fld("VOID", "0");
    // Invoices (CA, CR) count as plus and every other type, such as the return RC, as minus.
    rec.Add_Num_Fld("VOU_SIGN", type == "CA" || type == "CR" ? 1 : -1);
    rec.Add_Num_Fld("TOTAL_BP", 12.5L);
    rec.Add_Num_Fld("OTHER_PAYMENT", 4);
    rec.Add_Text_Fld("ORG_INV_ID", org);
    // Without a shipment the field is left out of the record altogether rather than written as an
    // empty text.
    if (!shipment.empty()) rec.Add_Text_Fld("DS_SHIPMENT", shipment);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "AR_INV_TBL", rec), 0);
  }
  // Writes one invoice line. The gift type separates ordinary lines ("0") from the others: the
  // removal screen lists "8" under program kind 1 and "11" under kind 2.
  void line(const std::string& type, const std::string& id, const std::string& counter, const std::string& item,
            const std::string& qty, const std::string& gift = "0") {
    O_Flds rec;
    rec.Add_Text_Fld("DOC_TYPE", type);
    rec.Add_Text_Fld("DOC_ID", id);
    rec.Add_Text_Fld("COUNTER", counter);
    rec.Add_Text_Fld("ITEM_ID", item);
    rec.Add_Num_Fld("QTY", Text2Num(qty));
    rec.Add_Num_Fld("ST_QTY", Text2Num(qty));
    rec.Add_Text_Fld("GIFT_TYPE", gift);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "SA_INVOICES_ITEMS_TBL", rec), 0);
  }
  // Writes one voucher line, and its header first if the voucher is new. Repeated calls with the
  // same vou therefore build one voucher with several lines, and the header keeps the type and
  // invoice given in the first call.
  void stock(const std::string& trans, const std::string& vou, const std::string& org_type, const std::string& org,
             const std::string& item, const std::string& qty, const std::string& ratio = "0") {
    if (count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_HEADERS_TBL") + " WHERE VOU_ID = '" + vou + "'") == 0) {
      O_Flds head;
      head.Add_Text_Fld("TRANS_TYPE", trans);
      head.Add_Text_Fld("VOU_ID", vou);
      head.Add_Text_Fld("TRNSF_TYPE", org_type);
      head.Add_Text_Fld("ORG_VOU", org);
      head.Add_Text_Fld("CUS_VEN_ID", "120001");
      head.Add_Text_Fld("STORE_ID", "0001");
      ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "ST_TRANS_HEADERS_TBL", head), 0);
    }
    O_Flds rec;
    rec.Add_Text_Fld("TRANS_TYPE", trans);
    rec.Add_Text_Fld("VOU_ID", vou);
    rec.Add_Text_Fld("ITEM_ID", item);
    rec.Add_Text_Fld("STORE_ID", "0001");
    rec.Add_Num_Fld("QTY", Text2Num(qty));
    // An issue takes stock out and is negative; the return voucher SL_RC_SLI_I brings it in and is
    // positive.
    rec.Add_Num_Fld("VOU_SIGN", trans == "SL_IS_SLO_O" ? -1 : 1);
    // RATIO carries the gift type of a voucher line: a line written here with "1" appears in the
    // information view with ST_Gift_Type 1.
    rec.Add_Num_Fld("RATIO", Text2Num(ratio));
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "ST_TRANS_DETAILS_TBL", rec), 0);
  }

  // Creates a screen by its registered class name and starts it with full permission. The form
  // stays in forms_ until TearDown, so the returned reference remains valid when more screens are
  // opened: the vector may move its pointers, but not the forms.
  template <class Screen>
  Screen& open(const char* cls, T_Language language = LATIN) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form(cls, nullptr, kSession);
    auto* form = dynamic_cast<Screen*>(made.get());
    // EXPECT and not ASSERT, because the function returns a reference; the last log entry is
    // printed to show why the creation failed.
    EXPECT_NE(form, nullptr) << (log_.entries.empty() ? "" : log_.entries.back());
    // Ownership passes from the base class pointer to the typed one in forms_. Without the release
    // both would delete the same form.
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    session_.error_no = 0;
    form->SetOwner_Module_Id("SA");
    form->Perm().Set_Full_Permission();
    // Permission and owner module are set before the start, and the language is applied to the
    // started form.
    form->Start_Form(form);
    form->Set_Lang(language);
    return *form;
  }
  // Does what a user does on leaving a field: sets the text, then validates. The validation loads
  // the dependent fields and grids, so its answer must be checked before they are read.
  static T_Logic type(TP_DS_Inv_Tool& form, const char* name, const std::string& value) {
    O_Control* c = form.ctrl(name);
    EXPECT_NE(c, nullptr) << name;
    if (c == nullptr) return kLogicFalse;
    c->SetAsText(value);
    return c->DoValidate();
  }
  // Each row's cells of the columns joined by "/", rows by " ".
  static std::string rows(O_Grid* grid, const std::vector<const char*>& cols) {
    std::string out;
    // Grid rows count from 1. A null grid skips the loop and gives an empty string.
    for (int row = 1; grid != nullptr && row <= grid->Row_Count(); ++row) {
      std::string r;
      for (const char* col : cols) {
        std::string cell = Trim_Text(grid->Get_astext(col, row));
        Decimal d;
        // Only numbers with a decimal point are rewritten, so 5.000 and 5 compare equal whatever
        // scale the engine returns. Codes such as 0001 have no point and keep their leading zeros.
        if (!cell.empty() && Text2Dec(cell, d) == 0 && cell.find('.') != std::string::npos) cell = Dec2Text(d);
        r += (r.empty() ? "" : "/") + cell;
      }
      // A row whose requested cells are all blank is left out, so a grid with nothing but blank
      // rows compares as "".
      if (r.find_first_not_of('/') != std::string::npos) out += (out.empty() ? "" : " ") + r;
    }
    return out;
  }
  std::string last_box() {
    std::string out = messages_.boxes.empty() ? "<none>" : messages_.boxes.back().text;
    const std::size_t n = log_.entries.size();
    // At most the last four log entries: with six it starts at index 2. The test for n > 4 keeps
    // the unsigned subtraction from wrapping round on a short log.
    for (std::size_t i = n > 4 ? n - 4 : 0; i < n; ++i) out += "\n  log: " + log_.entries[i];
    return out;
  }
  // Looks through all boxes since the last clear, so messages_ has to be cleared before the action
  // under test.
  bool shown(int number) {
    for (const auto& box : messages_.boxes)
      if (box.text.find(std::to_string(number)) != std::string::npos) return true;
    return false;
  }
  // Reads the table and not the screen, so it tells what was really written.
  std::string distr_of(const std::string& type, const std::string& id) {
    return value_of("SELECT DISTR_ID FROM " + physical("AR_INV_TBL") + " WHERE FLAG_TYPE = '" + type +
                    "' AND DOC_ID = '" + id + "'");
  }
  static void grab(QWidget& form, const std::string& name) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QDir().mkpath(VDO_DISTR_SCREENS_GRAB_DIR);
    form.grab().toImage().save(QString::fromStdString(std::string(VDO_DISTR_SCREENS_GRAB_DIR) + "/" + name + ".png"));
    // Hidden again so that the next grab does not share the display with this form; the form
    // itself lives on in forms_.
    form.hide();
  }

  // Members are destroyed in reverse order, so output_ would go before the forms; TearDown empties
  // this list while output_ still exists.
  std::vector<std::unique_ptr<TP_DS_Inv_Tool>> forms_;
  Message_Recorder messages_;
  Inv_Tools_No_Output output_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Inv_Tools_Forms_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// The chain is cash invoice 1200000001, its return 1200000002 and one stock voucher for each. The
// move is tried with the same distributor, an unknown one and a valid one, and last without an
// invoice number.
TEST_P(Inv_Tools_Forms_Test, TheShownInvoiceMovesWithItsReturnAndTheScreenClears) {
  make_company(comp(1));
  inv("CA", "1200000001", "", "SH1");
  inv("RC", "1200000002", "1200000001");
  stock("SL_IS_SLO_O", "12000011", "CA", "1200000001", "A", "2");
  stock("SL_RC_SLI_I", "12000012", "RC", "1200000002", "A", "1");
  auto& form = open<TP_DS_CHANGE_DISTR>("TP_DS_CHANGE_DISTR");
  // A new screen already stands on type CA, so the number can be typed without choosing a type.
  EXPECT_EQ(form.ctrl_text("INV_TYPE"), "CA");
  ASSERT_EQ(type(form, "DOC_ID", "1200000001"), kLogicTrue) << last_box();
  EXPECT_EQ(form.ctrl_text("DISTR_ID"), "120001");
  EXPECT_EQ(form.ctrl_text("DISTR_NAME"), "Distr 120001");
  EXPECT_EQ(form.ctrl_text("DS_SHIPMENT"), "SH1");
  EXPECT_EQ(form.ctrl_text("LOC_ID"), "1");
  EXPECT_EQ(form.ctrl_text("STOCK_VOUCHER_ID"), "12000011");
  EXPECT_EQ(form.ctrl("DOC_DATE")->GetAsDate(), "2024-05-02");

  // The same distributor: refused with its message, nothing written.
  ASSERT_EQ(type(form, "NEW_DISTR_ID", "120001"), kLogicTrue) << last_box();
  messages_.clear();
  // The process action is called directly, without the button; its result is read from
  // Last_Action_Error.
  form.Do_Process(&form);
  EXPECT_EQ(form.Last_Action_Error(), kDS_Same_Distr);
  EXPECT_TRUE(shown(kDS_Same_Distr)) << last_box();
  EXPECT_EQ(distr_of("CA", "1200000001"), "120001");
  // An unknown new distributor is refused by its dictionary.
  EXPECT_EQ(type(form, "NEW_DISTR_ID", "129999"), kLogicFalse);

  ASSERT_EQ(type(form, "NEW_DISTR_ID", "120002"), kLogicTrue) << last_box();
  EXPECT_EQ(form.ctrl_text("NEW_DISTR_NAME"), "Distr 120002");
  messages_.clear();
  form.Do_Process(&form);
  ASSERT_EQ(form.Last_Action_Error(), 0) << last_box();
  EXPECT_EQ(distr_of("CA", "1200000001"), "120002");
  EXPECT_EQ(distr_of("RC", "1200000002"), "120002");
  // Two headers: the issue 12000011 and the return voucher 12000012 both follow the invoice to the
  // new distributor.
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_HEADERS_TBL") + " WHERE CUS_VEN_ID = '120002'"), 2);
  // The move leaves one record with REC_OWNER 3 that keeps the former distributor 120001.
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_ISSUE_DEL_TBL") +
                     " WHERE REC_OWNER = '3' AND INV_ID = '1200000001' AND DISTR_ID = '120001'"),
            1);
  EXPECT_EQ(form.ctrl_text("DOC_ID"), "") << "cleared for the next move";
  EXPECT_EQ(form.ctrl_text("NEW_DISTR_ID"), "");

  // An empty number is refused before anything is written.
  messages_.clear();
  // DOC_ID is still empty from the clearing after the move, so a valid new distributor alone has
  // to be refused, and the invoice stays with 120002.
  ASSERT_EQ(type(form, "NEW_DISTR_ID", "120001"), kLogicTrue);
  form.Do_Process(&form);
  EXPECT_EQ(form.Last_Action_Error(), kErr_Empty_Key_Control);
  EXPECT_EQ(distr_of("CA", "1200000001"), "120002");
}

// Invoice 1200000003 has an ordinary line, a line of gift type 8 and one of type 11, on shipment
// SH1. Invoice 1200000004 has one line of type 8 on SH2, so the two differ in whether the removal
// is allowed.
TEST_P(Inv_Tools_Forms_Test, ProgramLinesAreListedAndRemovedUnlessTheShipmentIsCounted) {
  make_company(comp(2));
  inv("CR", "1200000003", "", "SH1");
  line("CR", "1200000003", "0001", "A", "3");
  line("CR", "1200000003", "0002", "P", "2", "8");
  line("CR", "1200000003", "0003", "A", "1", "11");
  stock("SL_IS_SLO_O", "12000021", "CR", "1200000003", "A", "3");
  stock("SL_IS_SLO_O", "12000021", "CR", "1200000003", "P", "2", "8");
  inv("CR", "1200000004", "", "SH2");
  line("CR", "1200000004", "0001", "P", "1", "8");

  auto& form = open<TP_DS_Remove_Programs>("TP_DS_Remove_Programs");
  ASSERT_EQ(type(form, "INV_TYPE", "CR"), kLogicTrue);
  ASSERT_EQ(type(form, "DOC_ID", "1200000003"), kLogicTrue) << last_box();
  EXPECT_EQ(form.ctrl_text("DISTR_ID"), "120001");
  EXPECT_EQ(form.ctrl_text("STORE_ID"), "0001");
  EXPECT_EQ(form.ctrl_text("ST_VOU_ID"), "12000021");
  EXPECT_EQ(form.ctrl_text("SHIPMENT_STATUS"), "1");
  // Of the three lines only counter 0002 has gift type 8, the kind the screen starts with.
  EXPECT_EQ(rows(form.Items_Grid(), {"COUNTER_COL", "ITEM_ID", "ITEM_NAME", "QTY", "GIFT_Type"}),
            "0002/P/Program bag/2/8");
  EXPECT_EQ(rows(form.St_Grid(), {"TRANS_TYPE", "VOU_ID"}), "SL_IS_SLO_O/12000021");
  EXPECT_TRUE(form.Panel()->btn_enable("SYS_BTN_PROCESS"));
  // The activation kind lists its own lines.
  ASSERT_EQ(type(form, "PROGRAM_FOR", "2"), kLogicTrue);
  EXPECT_EQ(rows(form.Items_Grid(), {"ITEM_ID", "GIFT_Type"}), "A/11");
  // Back to the first kind before processing, because the removal works on the kind chosen here:
  // line P goes and the line of type 11 stays.
  ASSERT_EQ(type(form, "PROGRAM_FOR", "1"), kLogicTrue);

  messages_.clear();
  form.Do_Process(&form);
  ASSERT_EQ(form.Last_Action_Error(), 0) << last_box();
  // Three invoice lines become two, and below the voucher's two lines become one: just the P line
  // is taken from each.
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("SA_INVOICES_ITEMS_TBL") + " WHERE DOC_ID = '1200000003'"), 2);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_DETAILS_TBL") + " WHERE VOU_ID = '12000021'"), 1);
  // The record of the removal has a counter of its own: 0001, although the removed invoice line
  // was 0002.
  EXPECT_EQ(value_of("SELECT ITEM_ID || '/' || COUNTER || '/' || VOU_ID FROM " + physical("DS_ISSUE_DEL_TBL") +
                     " WHERE REC_OWNER = '2'"),
            "P/0001/12000021");
  EXPECT_EQ(form.ctrl_text("DOC_ID"), "");

  // A counted shipment: the process button is off.
  ASSERT_EQ(type(form, "INV_TYPE", "CR"), kLogicTrue);
  // The type was chosen again first, since processing has cleared the screen and this number is a
  // credit invoice.
  ASSERT_EQ(type(form, "DOC_ID", "1200000004"), kLogicTrue) << last_box();
  EXPECT_EQ(form.ctrl_text("SHIPMENT_STATUS"), "2");
  EXPECT_FALSE(form.Panel()->btn_enable("SYS_BTN_PROCESS"));
  // Another invoice turns it on again.
  ASSERT_EQ(type(form, "DOC_ID", "1200000003"), kLogicTrue) << last_box();
  EXPECT_TRUE(form.Panel()->btn_enable("SYS_BTN_PROCESS"));
}

// The stock is spread over two vouchers and the returns over two invoices, so the sums per line
// can be right only if all of them are added up.
TEST_P(Inv_Tools_Forms_Test, TheInformationViewFillsItsPagesAndSumsTheVouchers) {
  make_company(comp(3));
  inv("CA", "1200000005");
  line("CA", "1200000005", "0001", "A", "5");
  line("CA", "1200000005", "0002", "A", "2", "1");
  line("CA", "1200000005", "0003", "P", "1");
  stock("SL_IS_SLO_O", "12000031", "CA", "1200000005", "A", "3");
  stock("SL_IS_SLO_O", "12000031", "CA", "1200000005", "A", "2", "1");
  stock("SL_IS_SLO_O", "12000032", "CA", "1200000005", "A", "2");
  inv("RC", "1200000006", "1200000005");
  inv("RC", "1200000007", "1200000005");
  line("RC", "1200000006", "0001", "A", "1");
  line("RC", "1200000007", "0001", "A", "1");
  stock("SL_RC_SLI_I", "12000033", "RC", "1200000006", "A", "1");
  stock("SL_RC_SLI_I", "12000034", "RC", "1200000007", "A", "1");

  auto& form = open<TP_DS_INV_INFO>("TP_DS_INV_INFO");
  // The screen only shows data, so its process button is hidden, not just switched off.
  EXPECT_FALSE(form.Panel()->btn_visible("SYS_BTN_PROCESS"));
  ASSERT_EQ(type(form, "Doc_Id", "1200000005"), kLogicTrue) << last_box();
  EXPECT_EQ(form.ctrl_text("DISTR_ID"), "120001");
  // Sums go by item and gift type. A of type 0 has 3 + 2 = 5 issued and 1 + 1 = 2 returned; A of
  // type 1 has 2 issued and none returned; P has no voucher and shows 0.
  EXPECT_EQ(rows(form.Grid(0), {"ITEM_ID", "GIFT_Type", "QTY", "ACT_ST_QTY", "ACT_ST_RET_QTY"}),
            "A/0/5/5/2 A/1/2/2/0 P/0/1/0/0");
  EXPECT_EQ(rows(form.Grid(1), {"RET_ITEM_ID", "RET_QTY", "RET_INV_ID"}), "A/1/1200000006 A/1/1200000007");
  // The second voucher line, written with ratio "1", keeps its own row here: the voucher page
  // lists single lines and does not add them up.
  EXPECT_EQ(rows(form.Grid(2), {"ST_ITEM_ID", "QTY_COL", "ST_Gift_Type", "ST_DOC_ID"}),
            "A/3/0/12000031 A/2/1/12000031 A/2/0/12000032");
  EXPECT_EQ(rows(form.Grid(3), {"RET_ST_ITEM_ID", "RET_QTY_COL", "RET_ST_DOC_ID"}), "A/1/12000033 A/1/12000034");

  // A credit invoice is a number of the credit dictionary: refused as a
  // cash invoice, shown once the type is "CR"; without returns page 4 is
  // empty.
  inv("CR", "1200000009");
  line("CR", "1200000009", "0001", "P", "4");
  messages_.clear();
  EXPECT_EQ(type(form, "Doc_Id", "1200000009"), kLogicFalse);
  // Changing the type also changes the dictionary behind Doc_Id, so the type has to be set before
  // the number. The same number that was refused a moment ago is now accepted.
  ASSERT_EQ(type(form, "FLAG_TYPE", "CR"), kLogicTrue);
  EXPECT_EQ(form.ctrl("Doc_Id")->GetDict_ID(), "AR_CREDIT_INV");
  ASSERT_EQ(type(form, "Doc_Id", "1200000009"), kLogicTrue) << last_box();
  EXPECT_EQ(rows(form.Grid(0), {"ITEM_ID", "QTY", "ACT_ST_QTY"}), "P/4/0");
  // The two return vouchers of the invoice shown before must be gone from the page.
  EXPECT_EQ(rows(form.Grid(3), {"RET_ST_ITEM_ID"}), "");
}

TEST_P(Inv_Tools_Forms_Test, TheThreeScreensAreGrabbedInBothLanguages) {
  make_company(comp(4));
  inv("CA", "1200000008", "", "SH1");
  line("CA", "1200000008", "0001", "A", "2");
  line("CA", "1200000008", "0002", "P", "1", "8");
  stock("SL_IS_SLO_O", "12000041", "CA", "1200000008", "A", "2");
  stock("SL_IS_SLO_O", "12000041", "CA", "1200000008", "P", "1", "8");
  // Both passes use the same data, which works because nothing is processed here: the screens only
  // load the invoice.
  for (T_Language language : {LATIN, ARABIC}) {
    const std::string suffix = language == LATIN ? "_en" : "_ar";
    auto& move = open<TP_DS_CHANGE_DISTR>("TP_DS_CHANGE_DISTR", language);
    ASSERT_EQ(type(move, "DOC_ID", "1200000008"), kLogicTrue) << last_box();
    grab(move, "change_distr" + suffix);
    // Read after the grab, when the form has been shown and laid out. The key field lies right of
    // the middle in LATIN and left of it in ARABIC, so the layout must be mirrored and not merely
    // translated.
    const int key_x = move.Get_Control("DOC_ID")->geometry().center().x();
    if (language == LATIN) {
      EXPECT_GT(key_x, move.width() / 2);
    } else {
      EXPECT_LT(key_x, move.width() / 2);
    }
    auto& removal = open<TP_DS_Remove_Programs>("TP_DS_Remove_Programs", language);
    // No type is typed here either: the invoice is a CA one, the type this screen starts with.
    ASSERT_EQ(type(removal, "DOC_ID", "1200000008"), kLogicTrue) << last_box();
    grab(removal, "remove_programs" + suffix);
    auto& info = open<TP_DS_INV_INFO>("TP_DS_INV_INFO", language);
    ASSERT_EQ(type(info, "Doc_Id", "1200000008"), kLogicTrue) << last_box();
    grab(info, "inv_info" + suffix);
  }
}

}  // namespace
}  // namespace vdo
