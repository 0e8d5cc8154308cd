// The compensation screen on both engines, offscreen, driven as the
// missing-quantity check drives it (made hidden, rows filled in code, the
// engine's guarded save): the row rules (a document kind fixes which
// number the row takes, the item only after the document, a quantity above
// the issued one refused with 1029), the save (issued quantities lowered,
// the damage voucher naming the document, the shipment's weights
// recomputed), the delete (quantities back, the voucher gone, the weights
// left), one printed sheet per document with its own rows, and grabs in
// both languages.
#include "distribution/screens/documents/compensate_form.h"

#include <gtest/gtest.h>

#include <QDir>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/status.h"
#include "data/schema.h"
#include "distribution/core/doc_numbering.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/ds_system.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/stock_db_fixture.h"
#include "distribution/core/stock_vouchers.h"
#include "distribution/core/suite_module_defs.h"
#include "distribution/documents/compensation.h"
#include "distribution/documents/damage_vou.h"
#include "distribution/invoices/inv_schema.h"
#include "distribution/network/pay_db_fixture.h"
#include "distribution/screens/distr_screens.h"
#include "forms/base/report_services.h"
#include "forms/definitions/form_classes.h"
#include "forms/search/search_form.h"
#include "grids/columns/column.h"
#include "grids/columns/combo_column.h"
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

// Each printed sheet: its document and its rows ("item=qty").
class Sheet_Output : public O_Output_Services {
 public:
  std::vector<std::string> Printer_Names() override { return {"P"}; }
  std::string Current_Printer() override { return "P"; }
  bool Select_Printer(const std::string&) override { return true; }
  T_Logic Print_Preprint_Layout(U_Abs_form& form, const std::string&, int) override { return record(form); }
  T_Logic Print_Form_Preprint(U_Abs_form& form, int) override { return record(form); }
  T_Logic Print_Form_PrePrinted(U_Abs_form& form) override { return record(form); }
  // Each print call adds one text: "other" for a form that is not a per-document sheet, otherwise
  // the document and its filled rows, as in "C1 A=2 A=1". The three print entry points all end
  // here, so a test need not know which one the screen uses.
  T_Logic record(U_Abs_form& form) {
    std::string out = "other";
    if (auto* sheet = dynamic_cast<TDS_Compensate_inv_items*>(&form)) {
      auto* doc = dynamic_cast<O_Control*>(sheet->Get_Control("INV_ID"));
      // A sheet without an INV_ID control is recorded as "?", which fails the comparison instead
      // of crashing on a null pointer.
      out = doc != nullptr ? Trim_Text(doc->GetAsText()) : "?";
      O_Grid* grid = sheet->Items_Grid();
      // Grid rows count from 1, and rows without an item are left out, so an empty trailing row
      // does not change the text.
      for (int row = 1; row <= grid->Row_Count(); ++row)
        if (const std::string item = Trim_Text(grid->Get_astext("ITEM_ID", row)); !item.empty()) {
          Decimal qty;
          // Going through Decimal writes the quantity in the number's own text form, so the
          // expected text does not depend on how the cell formats it.
          Text2Dec(Trim_Text(grid->Get_astext("QTY", row)), qty);
          out += " " + item + "=" + Dec2Text(qty);
        }
    }
    printed.push_back(out);
    // Reporting success lets the calling print go on as if paper had come out.
    return kLogicTrue;
  }
  // Entries stay in call order and pile up until a test clears them, so a test clears the list
  // just before the print it measures.
  std::vector<std::string> printed;
};

// Holds what the tests share: one company with two shipments, the recorders for message boxes and
// printed sheets, and the open forms. The forms use the session, the periods and the output
// services, so they have to go before any of these is put back.
class Compensate_Form_Test : public Pay_Db_Test {
 protected:
  void SetUp() override {
    Register_Invoice_Schema();
    Register_Compensation_Schema();
    Pay_Db_Test::SetUp();
    // A fatal failure or a skip in the base SetUp only returns from that function, so it is
    // checked here. Leaving now keeps ready_ false, and TearDown then restores nothing that was
    // never saved.
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(folder_.ok());
    session_.path = folder_.path().string() + "/";
    Register_Edit_Columns();
    Register_Combo_Column_Kind();
    Register_Search_Forms();
    Register_Distr_Screens();
    Register_Stock_Classes();
    Register_Damage_Classes();
    testing_distr::Register_Stock_Module();
    // A function-local static runs its initialiser once per process, so the modules are registered
    // by the first test and later tests, on either engine, skip it. The checks inside are EXPECT
    // because ASSERT cannot be used in a lambda that returns a value.
    static const bool modules = [] {
      std::string error;
      EXPECT_NE(Create_Suite_Module("TAR_SYSTEM", "AR", "AR_Messages", 300, error), nullptr) << error;
      EXPECT_EQ(Register_Module_By_Id("AR", false), 0);
      EXPECT_EQ(Register_DS_SYSTEM(false, error), 0) << error;
      return true;
    }();
    (void)modules;
    saved_today_ = Main_Data().Today_Date;
    // The fixed working date lies in the year that make_company starts on 2024-01-01 with periods
    // 1 to 12 open, so the saves do not depend on the day the tests run.
    Main_Data().Today_Date = "2024-05-10";
    previous_output_ = Register_Output_Services(&output_);
    // Set once the date and the output services are both saved, and before the company is made, so
    // a failure in make_company still gets them restored.
    ready_ = true;
    make_company(comp());
  }
  void TearDown() override {
    // The forms are destroyed first, while the session periods and the base fixture's database
    // still exist.
    forms_.clear();
    if (ready_) {
      Register_Output_Services(previous_output_);
      Main_Data().Today_Date = saved_today_;
      Free_Session_Periods(kSession);
    }
    Pay_Db_Test::TearDown();
  }
  // Each engine has its own company number, so the two runs of a test do not work on the same
  // company.
  std::string comp() const { return GetParam() == Engine::sqlite ? "781" : "791"; }

  // Store 0001; items A (1.5 kg) and B; shipment SH1 (prepared, distributor
  // 120001) with credit invoices C1 (A 5, issued by V1) and C3 (A 2, issued
  // by V3) and the sales issue voucher V9 (B 4); shipment SH2 with invoice
  // C2 (A 1, issued).
  void make_company(const std::string& company) {
    make_pay_company(company);
    db_->force_Read_Db_Tables();
    TO_Periods* periods = Get_Session_Periods(kSession, "SA");
    periods->SetYear_Start("2024-01-01");
    periods->SetStart_Open(1);
    periods->SetFirst_Open(1);
    periods->SetLast_Open(12);
    add_centre("1", Utf8_To_Cp1256("المركز الأول"), "First centre");
    add_distr("120001", "", "1", 1, 1, "01");
    // There is no WHERE, so every row of the distributor table gets these names.
    run_setup("UPDATE " + physical("DS_DISTR_TBL") + " SET ANAME = 'distr-a', LNAME = 'Distr One'");
    // A weighs 1.5 and B weighs 0, so only quantities of A can move a weight: 4 of A are 6, any
    // number of B is 0.
    run_setup("INSERT INTO " + physical("ST_ITEM_TBL") +
              " (S_SERIAL, ITEM_ID, ASHORT, LSHORT, ANAME, LNAME, ITEM_WEIGHT, ITEM_TYPE) VALUES "
              "('A', 'A', '" + Utf8_To_Cp1256("صابون") + "', 'Soap', '" + Utf8_To_Cp1256("صابون") +
              "', 'Soap', 1.5, '0'), ('B', 'B', 'b', 'Gel', 'b', 'Gel', 0, '0')");
    // Both shipments have the same status and distributor, so when a document of SH2 is refused on
    // a form for SH1, the shipment is what differs.
    for (const char* ship : {"SH1", "SH2"})
      run_setup("INSERT INTO " + physical("DS_SHIPMENT_TBL") +
                " (S_SERIAL, DS_SHIPMENT, SHIPMENT_STATUS, DISTR_ID) VALUES ('" + std::string(ship) + "', '" + ship +
                "', '1', '120001')");
    invoice("C1", "SH1", "A", "5");
    issue("V1", "C1", "SH1", "A", "5");
    // V9 has an empty ORG_VOU: it belongs to no invoice, so a row reaches it by its voucher number
    // in ST_DOC_ID.
    issue("V9", "", "SH1", "B", "4");
    invoice("C2", "SH2", "A", "1");
    issue("V2", "C2", "SH2", "A", "1");
    invoice("C3", "SH1", "A", "2");
    issue("V3", "C3", "SH1", "A", "2");
    Setup_DS_Doc_Numbering(kSession);
    // Clears whatever error the setup left in the session, so that a test starts from zero.
    session_.error_no = 0;
  }
  // Writes an invoice header and its single line. QTY, ST_QTY and DLV_QTY start equal, so the
  // whole quantity counts as issued and delivered. INST_AMOUNT is not set here; the screen's save
  // is what fills it in.
  void invoice(const std::string& id, const std::string& ship, const std::string& item, const std::string& qty) {
    run_setup("INSERT INTO " + physical("AR_INV_TBL") +
              " (S_SERIAL, FLAG_TYPE, DOC_ID, DOC_DATE, DISTR_ID, SL_LOC_ID, VOID, VOU_SIGN, DS_SHIPMENT) VALUES "
              "('H" + id + "', 'CR', '" + id + "', '2024-05-02', '120001', '1', '0', 1, '" + ship + "')");
    run_setup("INSERT INTO " + physical("SA_INVOICES_ITEMS_TBL") +
              " (S_SERIAL, DOC_TYPE, DOC_ID, ITEM_ID, QTY, ST_QTY, DLV_QTY, PACK_UNITS, GIFT_TYPE) VALUES ('L" +
              id + "', 'CR', '" + id + "', '" + item + "', " + qty + ", " + qty + ", " + qty + ", 1, '0')");
  }
  // Writes a stock issue header and its single detail. The quantity is stored positive and
  // VOU_SIGN -1 marks it as going out; the receipt in the return test has 1.
  void issue(const std::string& vou, const std::string& inv, const std::string& ship, const std::string& item,
             const std::string& qty) {
    run_setup("INSERT INTO " + physical("ST_TRANS_HEADERS_TBL") +
              " (S_SERIAL, TRANS_TYPE, VOU_ID, TRNSF_TYPE, ORG_VOU, STORE_ID, DS_SHIPMENT) VALUES ('H" + vou +
              "', 'SL_IS_SLO_O', '" + vou + "', 'CR', '" + inv + "', '0001', '" + ship + "')");
    run_setup("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
              " (S_SERIAL, TRANS_TYPE, VOU_ID, COUNTER, ITEM_ID, STORE_ID, QTY, VOU_SIGN, RATIO) VALUES ('D" + vou +
              "', 'SL_IS_SLO_O', '" + vou + "', '0001', '" + item + "', '0001', " + qty + ", -1, 0)");
  }

  // Made as the missing-quantity check makes it: hidden, kept by its
  // creator, the shipment validated.
  TT_DS_COMPENSATE& open(T_Language language = LATIN, const std::string& shipment = "SH1") {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TT_DS_COMPENSATE", nullptr, kSession);
    auto* form = dynamic_cast<TT_DS_COMPENSATE*>(made.get());
    if (form == nullptr) {
      ADD_FAILURE() << (log_.entries.empty() ? "" : log_.entries.back());
      // The function returns a reference, so without a form there is nothing to return; the last
      // log entry has been reported just before.
      std::abort();
    }
    // Ownership moves from the local pointer to forms_, which keeps the reference returned below
    // valid until TearDown clears the list.
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    // The defaults match the company's data: location 1 is the SL_LOC_ID of the invoices and 0001
    // the store of the vouchers. They are set before Start_Form, so the screen starts with them.
    for (const auto& [name, value] :
         {std::pair<const char*, const char*>{"DEF_SL_LOC", "1"}, {"DEF_ST", "0001"}})
      form->Sa_Params()->Set_Param_Text(name, value);
    session_.error_no = 0;
    // Start as a form its creator keeps. With true, a committed save also prints the screen, which
    // would add entries to output_.
    form->F_release_On_Close = false;
    form->SetOwner_Module_Id("SA");
    form->Perm().Set_Full_Permission();
    form->Start_Form(form);
    form->Set_Lang(language);
    if (!shipment.empty()) {
      auto* ship = dynamic_cast<O_Control*>(form->Get_Control("DS_SHIPMENT"));
      // Setting the text does not validate by itself; DoValidate stands for leaving the field, and
      // it is what fills DISTR_ID from the shipment.
      ship->SetAsText(shipment);
      EXPECT_EQ(ship->DoValidate(), kLogicTrue);
    }
    return *form;
  }
  // A new row of the kind with its document and item, validated; the
  // quantity and compensation kind set.
  static int add_row(TT_DS_COMPENSATE& form, const std::string& kind, const std::string& doc, const std::string& item,
                     const std::string& qty, const std::string& issue_type) {
    O_Grid& grid = *form.Items_Grid();
    // An unused new row is taken if the grid has one, otherwise a row is added, so no blank row is
    // left between the filled ones.
    const int at = grid.Get_New_Row() > 0 ? grid.Get_New_Row() : grid.Add_Empty_Row();
    grid.Set_astext("ITEM_DOC_TYPE", at, kind);
    // Any kind other than CR is treated as a stock voucher and puts its number in ST_DOC_ID.
    const char* column = kind == "CR" ? "INV_ID" : "ST_DOC_ID";
    grid.Set_astext(column, at, doc);
    // The order matters: the kind decides which number cell is open, and the item is accepted only
    // after the document.
    EXPECT_EQ(grid.Valid_Cell(column, at), kLogicTrue) << doc;
    grid.Set_astext("ITEM_ID", at, item);
    EXPECT_EQ(grid.Valid_Cell("ITEM_ID", at), kLogicTrue) << item;
    // The quantity is set without Valid_Cell, so the check against the issued quantity does not
    // run here. Callers may pass an empty text and test the cell themselves with the returned row
    // number.
    grid.Set_astext("QTY", at, qty);
    grid.Set_astext("ITEM_ISSUE_TYPE", at, issue_type);
    return at;
  }
  // Gives the invoice line of C1, the detail of its issue V1 and the detail of V9 as one text,
  // "5/5/4" at the start. The first two should fall together, since an invoice row lowers both the
  // invoice line and its voucher. Each query relies on the document having a single line.
  std::string qtys() {
    return value_of("SELECT ST_QTY FROM " + physical("SA_INVOICES_ITEMS_TBL") + " WHERE DOC_ID = 'C1'") + "/" +
           value_of("SELECT QTY FROM " + physical("ST_TRANS_DETAILS_TBL") + " WHERE VOU_ID = 'V1'") + "/" +
           value_of("SELECT QTY FROM " + physical("ST_TRANS_DETAILS_TBL") + " WHERE VOU_ID = 'V9'");
  }
  // The two weights are compared as text, to see whether they changed; the exact figure is checked
  // in the second-save test.
  std::string weights() {
    return value_of("SELECT INST_AMOUNT FROM " + physical("AR_INV_TBL") + " WHERE DOC_ID = 'C1'") + "/" +
           value_of("SELECT ACTUAL_WEIGHT FROM " + physical("DS_SHIPMENT_TBL") + " WHERE DS_SHIPMENT = 'SH1'");
  }
  // Looks for the number's digits anywhere in the recorded boxes. Clear messages_ before the step
  // under test, or a box from an earlier step may answer.
  bool shown(int number) {
    for (const auto& box : messages_.boxes)
      if (box.text.find(std::to_string(number)) != std::string::npos) return true;
    return false;
  }
  // Renders the widget into an image without showing it. An existing picture of the same name is
  // overwritten.
  static void grab(QWidget& form, const std::string& name) {
    QDir().mkpath(VDO_DISTR_SCREENS_GRAB_DIR);
    form.grab().toImage().save(QString::fromStdString(std::string(VDO_DISTR_SCREENS_GRAB_DIR) + "/" + name + ".png"));
  }

  Temp_Dir folder_{"vdo_compensate"};
  Message_Recorder messages_;
  Sheet_Output output_;
  // Not owned: the services that were registered before, put back by TearDown.
  O_Output_Services* previous_output_ = nullptr;
  std::string saved_today_;
  // True once there is a saved date and output service for TearDown to restore.
  bool ready_ = false;
  // Owns the forms as plain widgets; QWidget's virtual destructor makes deleting them through this
  // type correct.
  std::vector<std::unique_ptr<QWidget>> forms_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Compensate_Form_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Compensate_Form_Test, TheRowsKindDecidesItsDocumentAndTheItemComesAfterIt) {
  TT_DS_COMPENSATE& form = open();
  O_Grid& grid = *form.Items_Grid();
  const int row = grid.Get_New_Row() > 0 ? grid.Get_New_Row() : grid.Add_Empty_Row();
  grid.Set_astext("ITEM_DOC_TYPE", row, "CR");
  // PreValid_Cell answers whether a cell may be entered, Valid_Cell whether its content is
  // accepted; this part tests the first.
  EXPECT_EQ(grid.PreValid_Cell("INV_ID", row), kLogicTrue);
  EXPECT_EQ(grid.PreValid_Cell("ST_DOC_ID", row), kLogicFalse) << "a CR row takes no voucher number";
  EXPECT_EQ(grid.PreValid_Cell("ITEM_ID", row), kLogicFalse) << "no item before the document";
  // The kind can still be changed here because neither number cell holds anything yet.
  grid.Set_astext("ITEM_DOC_TYPE", row, "SL_IS_SLO_O");
  EXPECT_EQ(grid.PreValid_Cell("INV_ID", row), kLogicFalse) << "a Stock row takes no invoice number";
  EXPECT_EQ(grid.PreValid_Cell("ST_DOC_ID", row), kLogicTrue);
  grid.Set_astext("ST_DOC_ID", row, "V9");
  EXPECT_EQ(grid.PreValid_Cell("ITEM_DOC_TYPE", row), kLogicFalse) << "the kind is fixed once a number is in";
  // V9 was set without Valid_Cell, and its presence alone opens the item cell.
  EXPECT_EQ(grid.PreValid_Cell("ITEM_ID", row), kLogicTrue);

  // The header shipment admits only its own documents.
  const int other = grid.Add_Empty_Row();
  grid.Set_astext("ITEM_DOC_TYPE", other, "CR");
  grid.Set_astext("INV_ID", other, "C2");
  EXPECT_EQ(grid.Valid_Cell("INV_ID", other), kLogicFalse) << "C2 is on SH2";
  grid.Set_astext("INV_ID", other, "C1");
  EXPECT_EQ(grid.Valid_Cell("INV_ID", other), kLogicTrue);
  EXPECT_EQ(Trim_Text(grid.Get_astext("INV_DS_SHIPMENT", other)), "SH1");
  grid.Set_astext("ITEM_ID", other, "A");
  // ASSERT, because the issued quantity read next is filled in by the validation of the item.
  ASSERT_EQ(grid.Valid_Cell("ITEM_ID", other), kLogicTrue);
  EXPECT_EQ(Text2Num(grid.Get_astext("ST_QTY", other)), 5);
  messages_.clear();
  grid.Set_astext("QTY", other, "6");
  EXPECT_EQ(grid.Valid_Cell("QTY", other), kLogicFalse);
  EXPECT_TRUE(shown(kST_Item_Qty_Above_Invoice));
  grid.Set_astext("QTY", other, "5");
  // The limit is inclusive: with 5 issued, 6 is refused and 5 passes.
  EXPECT_EQ(grid.Valid_Cell("QTY", other), kLogicTrue);
}

// A return of C1 whose receipt brought 2 of A back: 3 are still out, so
// the row takes at most 3 (4 refused with 1029) and the save takes back
// all 3 it accepted.
TEST_P(Compensate_Form_Test, AReceivedReturnBoundsTheQuantityToWhatIsStillOut) {
  // The return is tied to C1 by ORG_INV_ID and carries VOU_SIGN -1, opposite to an invoice.
  run_setup("INSERT INTO " + physical("AR_INV_TBL") +
            " (S_SERIAL, FLAG_TYPE, DOC_ID, DOC_DATE, DISTR_ID, SL_LOC_ID, VOID, VOU_SIGN, ORG_INV_ID) VALUES "
            "('HR1', 'RD', 'R1', '2024-05-03', '120001', '1', '0', -1, 'C1')");
  // The receipt names the return, not the invoice, in ORG_VOU. The screen has to follow VR1 to R1
  // to C1 to find the 2 that came back.
  run_setup("INSERT INTO " + physical("ST_TRANS_HEADERS_TBL") +
            " (S_SERIAL, TRANS_TYPE, VOU_ID, TRNSF_TYPE, ORG_VOU, STORE_ID) VALUES "
            "('HVR1', 'SL_RC_SLI_I', 'VR1', 'RD', 'R1', '0001')");
  run_setup("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
            " (S_SERIAL, TRANS_TYPE, VOU_ID, COUNTER, ITEM_ID, STORE_ID, QTY, VOU_SIGN, RATIO) VALUES "
            "('DVR1', 'SL_RC_SLI_I', 'VR1', '0001', 'A', '0001', 2, 1, 0)");
  TT_DS_COMPENSATE& form = open();
  O_Grid& grid = *form.Items_Grid();
  // The quantity is left empty so that both values below go through Valid_Cell.
  const int row = add_row(form, "CR", "C1", "A", "", "0");
  EXPECT_EQ(Text2Num(grid.Get_astext("ST_QTY", row)), 3) << "5 issued, 2 received back";
  messages_.clear();
  grid.Set_astext("QTY", row, "4");
  EXPECT_EQ(grid.Valid_Cell("QTY", row), kLogicFalse);
  EXPECT_TRUE(shown(kST_Item_Qty_Above_Invoice));
  grid.Set_astext("QTY", row, "3");
  EXPECT_EQ(grid.Valid_Cell("QTY", row), kLogicTrue);
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << (messages_.boxes.empty() ? "" : messages_.boxes.back().text);
  // The issued 5 less the 3 compensated leaves 2 on the invoice line and on V1; V9 has no row here
  // and stays at 4.
  EXPECT_EQ(qtys(), "2/2/4") << "all 3 taken back";
  // The delivered quantity counts the return as well: 5 - 2 - 3 = 0, while ST_QTY keeps the 2 that
  // the receipt brought back.
  EXPECT_EQ(value_of("SELECT DLV_QTY FROM " + physical("SA_INVOICES_ITEMS_TBL") + " WHERE DOC_ID = 'C1'"), "0")
      << "nothing of C1 out any more";
}

// Saved in code, then printed per document, then deleted.
TEST_P(Compensate_Form_Test, SaveCompensatesPrintsPerDocumentAndDeleteRestores) {
  const std::string weights_before = weights();
  TT_DS_COMPENSATE& form = open();
  EXPECT_EQ(form.ctrl_text("DISTR_ID"), "120001") << "filled from the shipment";
  // C1 stands in the first and the last row, with other documents between, so the print has to
  // gather rows by document and not just by neighbours. The first row has compensation kind 1,
  // which is the one that gives the damage voucher a detail row.
  add_row(form, "CR", "C1", "A", "2", "1");
  add_row(form, "SL_IS_SLO_O", "V9", "B", "1", "0");
  add_row(form, "CR", "C3", "A", "1", "0");
  add_row(form, "CR", "C1", "A", "1", "0");
  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << (messages_.boxes.empty() ? "" : messages_.boxes.back().text);
  const std::string number = Trim_Text(value_of("SELECT MAX(DS_COMPENSATE) FROM " + physical("DS_COMPENSATE_TBL")));
  ASSERT_FALSE(number.empty());
  // C1 and V1 lose 2 and 1 from two rows, 5 - 3 = 2; V9 loses 1, 4 - 1 = 3.
  EXPECT_EQ(qtys(), "2/2/3");
  const std::string damage = value_of("SELECT ST_DAMAGE_DOC FROM " + physical("DS_COMPENSATE_TBL"));
  ASSERT_FALSE(Trim_Text(damage).empty());
  // On the damage voucher the DS_SHIPMENT column holds the number of the compensation, not of a
  // shipment.
  EXPECT_EQ(value_of("SELECT DS_SHIPMENT FROM " + physical("ST_TRANS_HEADERS_TBL") +
                     " WHERE TRANS_TYPE = 'ST_DA_DMG_O'"),
            number)
      << "the damage voucher names the compensation";
  EXPECT_EQ(value_of("SELECT ST_QTY FROM " + physical("SA_INVOICES_ITEMS_TBL") + " WHERE DOC_ID = 'C3'"), "1");
  // The two rows of C1 with the same item are stored separately, not merged.
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_COMPENSATE_DETAIL_TBL")), 4);
  const std::string weights_saved = weights();
  EXPECT_NE(weights_saved, weights_before) << "the issued weight fell with the shortage";

  output_.printed.clear();
  // One yes is queued for each expected sheet, ahead of the call, because the print runs to its
  // end inside it.
  for (int sheet = 0; sheet < 3; ++sheet) messages_.answer(kLogicTrue);  // when the print asks first
  form.print_separate_invoices();
  // The order is invoices first and vouchers after them: V9 was entered second but prints last,
  // and the fourth row joins the first on C1's sheet.
  EXPECT_EQ(output_.printed, (std::vector<std::string>{"C1 A=2 A=1", "C3 A=1", "V9 B=1"}))
      << "two invoices and one voucher: three sheets, each with its own rows";

  // Loaded again and deleted: quantities back, voucher gone, weights left.
  form.Clear_Form();
  auto* key = dynamic_cast<O_Control*>(form.Get_Control("DS_COMPENSATE"));
  // Validating the key field with a stored number loads that document into the cleared form.
  key->SetAsText(number);
  ASSERT_EQ(key->DoValidate(), kLogicTrue);
  // The yes for the delete's question is queued before the call.
  messages_.answer(kLogicTrue);
  ASSERT_EQ(form.Delete_Form_Data(), kLogicTrue) << (messages_.boxes.empty() ? "" : messages_.boxes.back().text);
  // The delete adds back what the save took: 2 + 3 = 5 for C1 and V1, 3 + 1 = 4 for V9.
  EXPECT_EQ(qtys(), "5/5/4");
  EXPECT_EQ(value_of("SELECT ST_QTY FROM " + physical("SA_INVOICES_ITEMS_TBL") + " WHERE DOC_ID = 'C3'"), "2");
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_HEADERS_TBL") + " WHERE TRANS_TYPE = 'ST_DA_DMG_O'"),
            0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_COMPENSATE_TBL")), 0);
  EXPECT_EQ(weights(), weights_saved) << "the delete does not recompute the weights";
}

// A stored document saved again with a changed row ends as one save of
// its final rows; one of another service centre does not open (20020).
TEST_P(Compensate_Form_Test, ASecondSaveAppliesOnlyTheFinalRows) {
  TT_DS_COMPENSATE& form = open();
  add_row(form, "CR", "C1", "A", "3", "1");
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << (messages_.boxes.empty() ? "" : messages_.boxes.back().text);
  EXPECT_EQ(qtys(), "2/2/4");
  const std::string number = Trim_Text(value_of("SELECT DS_COMPENSATE FROM " + physical("DS_COMPENSATE_TBL")));
  const std::string damage = Trim_Text(value_of("SELECT ST_DAMAGE_DOC FROM " + physical("DS_COMPENSATE_TBL")));
  ASSERT_FALSE(damage.empty());
  // Returns the validation's answer instead of checking it, since the last load of this test is
  // expected to be refused.
  const auto load = [&] {
    form.Clear_Form();
    auto* key = dynamic_cast<O_Control*>(form.Get_Control("DS_COMPENSATE"));
    key->SetAsText(number);
    return key->DoValidate();
  };
  ASSERT_EQ(load(), kLogicTrue);
  O_Grid& grid = *form.Items_Grid();
  ASSERT_EQ(Trim_Text(grid.Get_astext("ITEM_ID", 1)), "A");
  EXPECT_EQ(Trim_Text(grid.Get_astext("INV_ID", 1)), "C1");
  EXPECT_EQ(Trim_Text(grid.Get_astext("INV_DS_SHIPMENT", 1)), "SH1") << "loaded rows name their shipment";
  // Both changes matter: the quantity falls from 3 to 1, and kind 0 instead of 1 takes the row off
  // the damage voucher.
  grid.Set_astext("QTY", 1, "1");
  grid.Set_astext("ITEM_ISSUE_TYPE", 1, "0");
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << (messages_.boxes.empty() ? "" : messages_.boxes.back().text);
  // 2 + 3 = 5 restored, then 5 - 1 = 4. Without the undo the second save would leave 2 - 1 = 1.
  EXPECT_EQ(qtys(), "4/4/4") << "the first save undone, then 1 applied";
  EXPECT_EQ(Text2Num(value_of("SELECT INST_AMOUNT FROM " + physical("AR_INV_TBL") + " WHERE DOC_ID = 'C1'")), 6)
      << "the issued weight of its shipment's invoice recomputed: 4 x 1.5";
  // The second save keeps the voucher number of the first instead of taking a new one.
  EXPECT_EQ(Trim_Text(value_of("SELECT ST_DAMAGE_DOC FROM " + physical("DS_COMPENSATE_TBL"))), damage);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_DETAILS_TBL") + " WHERE TRANS_TYPE = 'ST_DA_DMG_O'"),
            0)
      << "no damage row left: the voucher keeps its header only";

  // Moves the stored document to location 2 while the form's DEF_SL_LOC is still 1.
  run_setup("UPDATE " + physical("DS_COMPENSATE_TBL") + " SET SL_LOC_ID = '2'");
  messages_.clear();
  EXPECT_EQ(load(), kLogicFalse);
  EXPECT_TRUE(shown(20020));
}

// Opened from the menu (released on close) a committed save prints the
// screen; kept by a creator it prints nothing by itself.
TEST_P(Compensate_Form_Test, OnlyAScreenReleasedOnClosePrintsItsSave) {
  // Both passes run on the same company, each with a new form and a new document, so C1 goes from
  // 5 to 4 and then to 3, enough for both saves.
  for (const bool released : {false, true}) {
    SCOPED_TRACE(released ? "released on close" : "kept by its creator");
    TT_DS_COMPENSATE& form = open();
    // Set after open(), which sets it to false.
    form.F_release_On_Close = released;
    add_row(form, "CR", "C1", "A", "1", "0");
    output_.printed.clear();
    messages_.clear();
    messages_.answer(kLogicTrue);  // when the print asks first
    ASSERT_EQ(form.do_Save_Form_Data(), 0);
    // The entry is "other" because the screen itself is printed, not a per-document sheet, and it
    // is printed once.
    EXPECT_EQ(output_.printed, released ? std::vector<std::string>{"other"} : std::vector<std::string>{});
  }
}

TEST_P(Compensate_Form_Test, GrabsInBothLanguages) {
  // Nothing is saved here, so the second language finds the same quantities as the first.
  for (T_Language language : {LATIN, ARABIC}) {
    TT_DS_COMPENSATE& form = open(language);
    add_row(form, "CR", "C1", "A", "2", "1");
    add_row(form, "SL_IS_SLO_O", "V9", "B", "1", "0");
    auto* kind = dynamic_cast<O_Combo_Column*>(form.Items_Grid()->get_column_by_id("ITEM_DOC_TYPE"));
    ASSERT_NE(kind, nullptr);
    O_Value shown;
    shown.SetAsText("CR");
    // The value goes in as the stored code and is replaced by the caption the user sees in the
    // form's language.
    kind->Do_Display_Data(1, shown);
    EXPECT_EQ(shown.AsText(), language == LATIN ? "Invoice" : Utf8_To_Cp1256("فاتورة")) << kind->Items_Count();
    form.resize(1120, 600);
    // Language and engine are both in the name, as in "compensate_en_sqlite", so the four pictures
    // do not overwrite each other.
    grab(form, std::string("compensate_") + (language == LATIN ? "en" : "ar") + "_" +
                   (GetParam() == Engine::sqlite ? "sqlite" : "mariadb"));
  }
}

}  // namespace
}  // namespace vdo
