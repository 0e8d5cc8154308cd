// Printing shipments, offscreen, on both engines, against a recording
// output service that keeps (layout or "own", document, copies, printer):
// the print form's packet of a prepared shipment in order, each document
// once, the shipment marked and gone from its search; a refused marking
// prints nothing and gives the button back; the information screen's
// search, weight difference and short print through the print choice; the
// batch print's limit, colours, failures, filters and its dropping of
// shipments printed before, reading their marks in one statement.
#include "distribution/screens/ship_screens_fixture.h"

#include <QTabWidget>

#include "controls/edits/list_box.h"
#include "controls/panels/buttons.h"
#include "core/err_log.h"
#include "core/globals.h"
#include "data/db/faults.h"
#include "data/transactions.h"
#include "distribution/core/doc_numbering.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/stock_schema.h"
#include "distribution/invoices/inv_schema.h"
#include "distribution/screens/shipments/selected_codes_form.h"
#include "distribution/screens/shipments/ship_info_form.h"
#include "distribution/screens/shipments/ship_print_form.h"
#include "distribution/screens/shipments/ship_print_multi_form.h"
#include "distribution/shipments/shipments_schema.h"
#include "forms/base/form_prop.h"
#include "forms/base/report_services.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "modules/menu_rows.h"
#include "session/perms.h"
#include "session/users.h"

namespace vdo::testing_ship_screens {
namespace {

// Drives the shipment print screens from outside and checks what they print, store and say. The
// fixture swaps the program's output services for a recorder, adds the tables below to the ones
// the base fixture brings, and fills them through small row helpers. A test first writes its
// shipments, then opens a screen through screen(), types or clicks, and compares the recorded
// prints, the shipment's DETAILED mark, its print records and the message boxes. The recorder,
// branch prefix, user type and error log are process-wide, so whatever a test replaces is put back
// afterwards.
inline const char* const kPrint_Tables[] = {
    "ST_TRANS_HEADERS_TBL",    "ST_TRANS_DETAILS_TBL",         "DS_PAY_FOR_DISTR_TBL",    "DS_DISTR_BONUS_DEDUCT_TBL",
    "DS_SHIPMENT_DEDUCT_TBL",  "SA_INVOICES_ITEMS_TBL",        "DS_INV_HEADER_TAX_TBL",   "DS_INV_DETAIL_ITEM_TAX_TBL",
    "DS_MONTH_CALC_DISTR_TBL", "DS_MONTH_DISTR_NET_BONUS_TBL", "DS_SHIPMENT_RET_INV_TBL", "DS_SHIPMENT_PAYMENT_TBL",
    "SA_SALES_ORDER_HEADER_TBL"};

// Printers "P1" and "P2"; each print kept as "layout document xcopies @printer",
// the document the key of the screen that printed ("own" for a screen's own
// layout).
class Recording_Output : public O_Output_Services {
 public:
  std::vector<std::string> Printer_Names() override { return {"P1", "P2"}; }
  std::string Current_Printer() override { return current; }
  // The comma expression stores the name and then returns true. An unknown name leaves the current
  // printer as it was, so a print after a failed selection is still recorded on the old one.
  bool Select_Printer(const std::string& name) override {
    for (const std::string& p : Printer_Names())
      if (p == name) return current = name, true;
    return false;
  }
  // The copies are recorded just as the screen passed them, without a default, so a print asked
  // for with 0 copies reads "x0".
  T_Logic Print_Form_Preprint(U_Abs_form& form, int copies) override {
    printed.push_back("own " + key_of(form) + " x" + std::to_string(copies) + " @" + current);
    return kLogicTrue;
  }
  T_Logic Print_Preprint_Layout(U_Abs_form& form, const std::string& layout, int copies) override {
    printed.push_back(layout + " " + key_of(form) + " x" + std::to_string(copies) + " @" + current);
    return kLogicTrue;
  }
  // The order of the names decides the result: the first control that exists and has text wins.
  // DS_SHIPMENT comes last, so a document screen that also carries its shipment's number is still
  // named by its own key. A form with none of them filled gives "?".
  static std::string key_of(U_Abs_form& form) {
    for (const char* name : {"DS_STOCK_ISSUE_MULTI", "VOU_ID", "DOC_ID", "DS_SHIPMENT"})
      if (auto* c = dynamic_cast<O_Control*>(form.Get_Control(name)))
        if (const std::string text = Trim_Text(c->GetAsText()); !text.empty()) return text;
    return "?";
  }
  // Starts on the second printer, so that "@P1" in a record can only come from a selection made
  // during the test.
  std::string current = "P2";
  std::vector<std::string> printed;
};

// The error log's lines (why a screen did not load).
struct Log_Lines : O_Err_Log_Writer {
  // The parameter hides the member of the same name, hence this->lines for the member.
  int Write_Err_Log_Entry(const std::string&, const TStringList& lines) override {
    for (const std::string& line : lines) this->lines.push_back(line);
    return 0;
  }
  std::vector<std::string> lines;
};

class Ship_Print_Test : public Ship_Screens_Fixture {
 protected:
  // The schemas are registered before the base set-up and before make_table asks for the tables by
  // name. The process-wide values are saved just before they are overwritten, for TearDown to
  // restore.
  void SetUp() override {
    Register_Invoice_Schema();
    Register_Shipment_Record_Schema();
    Register_Stock_Schema();
    Main_Menus().clear();
    Ship_Screens_Fixture::SetUp();
    // A fatal googletest failure or a skip inside the base SetUp only leaves that function, so it
    // has to be asked for here or the rest would run without a session. The same holds after
    // make_table in the loop.
    if (HasFatalFailure() || IsSkipped()) return;
    for (const char* name : kPrint_Tables) {
      make_table(name);
      if (HasFatalFailure()) return;
    }
    values_ = sys_table("S_VALUES_TBL", "COMP_NO");
    if (session_->sys_db_info()->Connected()) session_->sys_db_info()->force_Read_Db_Tables();
    // The recorder is a member of the fixture and is registered by its address, so it must be
    // unregistered before the fixture goes away.
    previous_output_ = Register_Output_Services(&output_);
    previous_prefix_ = DS_Globals().Branch_Prefix;
    DS_Globals().Branch_Prefix = "B1";
    previous_user_type_ = Current_User().Local_User_Type();
    Current_User().SetLocal_User_Type(utADMIN_USER);
    // The documents' numbering, as the program's start sets it.
    Setup_DS_Doc_Numbering(id_);
    // The Arabic names are stored as Windows-1256 bytes, so the UTF-8 literals are converted
    // first.
    row("DS_DISTR_TBL", {{"DISTR_ID", "000001"}, {"ANAME", Utf8_To_Cp1256("سامي")}, {"LNAME", "Sami"}, {"ICODE", "1"}});
    row("DS_DISTR_TBL", {{"DISTR_ID", "000002"}, {"ANAME", Utf8_To_Cp1256("هالة")}, {"LNAME", "Hala"}, {"ICODE", "2"}});
    for (const auto& [item, shelf] : {std::pair{"IT1", "S1"}, std::pair{"IT2", "S2"}})
      row("ST_ITEM_TBL", {{"ITEM_ID", item}, {"ITEM_TYPE", "0"}, {"ANAME", std::string("a-") + item},
                          {"LNAME", std::string("l-") + item}, {"SHELF_NO", shelf}});
  }
  void TearDown() override {
    // The screens go first, while the session, the recorder and the tables they may use are still
    // there.
    forms_.clear();
    if (ready_) Register_Output_Services(previous_output_);
    DS_Globals().Branch_Prefix = previous_prefix_;
    Current_User().SetLocal_User_Type(previous_user_type_);
    Main_Menus().clear();
    Ship_Screens_Fixture::TearDown();
  }

  // An aggregate whose order of fields matters: tests name the leading ones and leave the rest to
  // the defaults. {"B1N1", "1", "20"} changes only the prepare status, and {"B1P2", "1", "30",
  // "P"} adds a printed mark. The defaults describe a shipment that both the print form and the
  // batch accept.
  struct Ship {
    std::string id, status = "1", prepare = "30", detailed = "", amount = "100", comp = "", zone = "",
                date = "2026-12-10";
  };
  // One amount fills both SHIPMENT_AMOUNT and INVOICES_TOTAL, and the distributor is fixed to
  // "000001". An empty company or zone is written as empty text, while an empty mark leaves
  // DETAILED out, so it reads back as "<null>".
  void shipment(const Ship& s) {
    Binds values = {{"DS_SHIPMENT", s.id},        {"DOC_DATE", s.date},         {"DISTR_ID", "000001"},
                    {"SHIPMENT_STATUS", s.status}, {"PREPARE_STATUS", s.prepare}, {"VOID", "0"},
                    {"HELD", "0"},                 {"SHIPMENT_AMOUNT", s.amount}, {"INVOICES_TOTAL", s.amount},
                    {"DS_SHIPMENT_COMP", s.comp},  {"DS_SHIPMENT_ZONE", s.zone}};
    // A shipment never printed has no mark at all.
    if (!s.detailed.empty()) values.emplace_back("DETAILED", s.detailed);
    row("DS_SHIPMENT_TBL", values);
  }
  // The type is turned into a std::string for the comparison because two const char pointers would
  // compare addresses. "CR" gets sign 1 and another type, such as the return "RD", gets -1.
  void doc(const char* type, const std::string& id, const std::string& shipment, const std::string& distr) {
    row("AR_INV_TBL", {{"FLAG_TYPE", type}, {"DOC_ID", id}, {"DS_SHIPMENT", shipment}, {"DISTR_ID", distr},
                       {"INV_NET_AFTER_TAX", "50"}, {"INV_WEIGHT", "1"}, {"INST_AMOUNT", "1"},
                       {"VOU_SIGN", std::string(type) == "CR" ? "1" : "-1"}, {"DOC_DATE", "2026-12-10"},
                       {"VOID", "0"}, {"TOTAL_BP", "10"}, {"MODULE_ID", "SA"}});
  }
  void line(const std::string& doc_id, const std::string& item, const std::string& qty) {
    row("SA_INVOICES_ITEMS_TBL", {{"DOC_TYPE", "CR"}, {"DOC_ID", doc_id}, {"ITEM_ID", item}, {"QTY", qty},
                                  {"ST_QTY", qty}, {"GIFT_TYPE", "0"}});
  }
  // The multi-invoice issue goes into TO_PRJ_ID and the invoice into ORG_VOU. Vouchers sharing a
  // non-empty issue are expected to print as that one issue, while a voucher with an empty one
  // prints by its own number.
  void voucher(const std::string& vou, const std::string& shipment, const std::string& multi,
               const std::string& org) {
    row("ST_TRANS_HEADERS_TBL", {{"TRANS_TYPE", "SL_IS_SLO_O"}, {"VOU_ID", vou}, {"DS_SHIPMENT", shipment},
                                 {"TO_PRJ_ID", multi}, {"ORG_VOU", org}, {"CUS_VEN_ID", "000001"},
                                 {"VOU_DATE", "2026-12-10"}, {"LABOR", "1"}, {"NO_MODIFY", "0"}});
  }
  // Writes the second trace of a printed shipment, the record in the values table, without
  // touching DETAILED. This lets a test build a shipment where the two disagree.
  void print_record(const std::string& shipment) {
    run("INSERT INTO " + values_ + " (COMP_NO, DICT_ID, DICT_VAL, FLD_NAME, FLD_VAL) VALUES (:C, :D, :V, :N, :V)",
        {{"C", prefix_}, {"D", "DS_SHIPMENT_PRINT"}, {"V", shipment}, {"N", "U-" + shipment}});
  }
  std::string stored(const std::string& id, const char* column) {
    const auto found =
        rows("SELECT " + std::string(column) + " FROM " + table("DS_SHIPMENT_TBL") + " WHERE DS_SHIPMENT = :S",
             {{"S", id}});
    return found.empty() ? "<none>" : found.front();
  }
  // Counts the print records as text. Taking front() relies on COUNT(*) giving one row even when
  // nothing matches.
  std::string marks(const std::string& id) {
    return rows("SELECT COUNT(*) FROM " + values_ + " WHERE DICT_ID = 'DS_SHIPMENT_PRINT' AND DICT_VAL = :S",
                {{"S", id}})
        .front();
  }
  std::string all_boxes() const {
    std::string text;
    for (const auto& box : messages_.boxes) text += box.text + "\n";
    return text;
  }
  // Looks through the boxes since the last messages_.clear(), so clear first when an earlier
  // message could hold the same number.
  bool box_has(const std::string& part) const { return all_boxes().find(part) != std::string::npos; }
  // The shipments a key control's search offers: its where condition with
  // the bound values of the filter event, run over the shipments.
  std::vector<std::string> search_list(U_Abs_form& form) {
    auto* key = dynamic_cast<O_CustomControl*>(control(form, "DS_SHIPMENT"));
    O_Flds flds;
    // The filter event runs before the condition is read, so that the condition and its values
    // belong to the same criteria.
    key->DoSearch_Query_Filter_Event(flds);
    std::string where = key->SQL_Where();
    for (int i = 0; i < flds.count(); ++i) {
      const std::string token = "##" + flds.Get(i)->Name();
      // "##NAME" becomes ":NAME", the form bind_text expects. The loop ends because the new text
      // no longer holds the token. A name that begins another one does no harm: replacing "##A"
      // inside "##AB" still leaves ":AB".
      for (std::size_t at; (at = where.find(token)) != std::string::npos;)
        where.replace(at, token.size(), ":" + flds.Get(i)->Name());
    }
    Sql_Statement statement("SELECT A.DS_SHIPMENT FROM " + table("DS_SHIPMENT_TBL") + " A WHERE " + where +
                            " ORDER BY A.DS_SHIPMENT");
    for (int i = 0; i < flds.count(); ++i) statement.bind_text(flds.Get(i)->Name(), flds.Get(i)->AsText());
    Db_Result result;
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(setup_->select(statement, result)) << where << ": " << setup_->last_error().message;
    std::vector<std::string> found;
    for (result.first(); !result.eof(); result.next()) found.push_back(Trim_Text(result.value(0).text));
    return found;
  }

  // Creates the screen through the registry by its class name, then prepares it in a fixed order:
  // owner module, full permission, start, language. It throws when the class is unknown or of
  // another type, because a fatal assertion cannot leave a function returning a reference;
  // googletest reports the exception as a failure. The reference stays good until TearDown clears
  // forms_.
  template <class Form>
  Form& screen(const char* cls, T_Language language = LATIN) {
    Log_Lines log;
    O_Err_Log_Writer* before = Register_Err_Log_Writer(&log);
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form(cls, nullptr, id_);
    // The old writer comes back at once, since the log is a local that ends with this function.
    Register_Err_Log_Writer(before);
    auto* form = dynamic_cast<Form*>(made.get());
    EXPECT_NE(form, nullptr) << cls << ": " << (log.lines.empty() ? "" : log.lines.back());
    if (form == nullptr) throw std::runtime_error(cls);
    // Released only after the null check, so a form of the wrong type is still destroyed by its
    // unique_ptr. From the next line on forms_ holds it.
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    EXPECT_EQ(Check_Screen_Names(*form), std::vector<std::string>{}) << cls;
    form->SetOwner_Module_Id("SA");
    form->Perm().Set_Full_Permission();
    form->Start_Form(form);
    form->Set_Lang(language);
    // Set again after the start, so the screen works with the prefix of the test's numbers
    // whatever the start left there.
    DS_Globals().Branch_Prefix = "B1";
    return *form;
  }

  // A prepared shipment with two credit invoices, two vouchers of one
  // multi-invoice issue, one single voucher and one return.
  void packet_shipment(const std::string& id) {
    // The numbers are built from the shipment's: for "B1S1" the invoices are B1S1IA and B1S1IB,
    // the return B1S1RA, the vouchers B1S1V1 to B1S1V3, and the issue shared by the first two
    // MB1S1. The return has no item lines.
    shipment({id});
    doc("CR", id + "IA", id, "000001");
    doc("CR", id + "IB", id, "000002");
    doc("RD", id + "RA", id, "000001");
    line(id + "IA", "IT1", "2");
    line(id + "IB", "IT2", "3");
    voucher(id + "V1", id, "M" + id, id + "IA");
    voucher(id + "V2", id, "M" + id, id + "IB");
    voucher(id + "V3", id, "", id + "IA");
  }

  Recording_Output output_;
  O_Output_Services* previous_output_ = nullptr;
  std::string values_;
  std::string previous_prefix_;
  T_User_Type previous_user_type_ = utADMIN_USER;
};

// The packet in its order, each document once; the shipment marked "P"
// with one print record, out of the search, and the form cleared.
TEST_P(Ship_Print_Test, ThePacketOfAPreparedShipmentPrintsInOrderOnce) {
  packet_shipment("B1S1");
  shipment({"B1S2"});
  auto& form = screen<TT_DS_Shipment_print>("TT_DS_Shipment_print");
  EXPECT_EQ(search_list(form), (std::vector<std::string>{"B1S1", "B1S2"}));
  ASSERT_EQ(enter(form, "DS_SHIPMENT", "B1S1"), kLogicTrue) << all_boxes();
  // The invoice listed twice prints once.
  O_Grid* invoices = form.Grid("INV_GRID");
  // Written straight into a new grid row, without entry validation, so the list holds B1S1IA twice
  // when the print starts.
  invoices->Set_astext("INV_DOC_ID", invoices->Add_Empty_Row(), "B1S1IA");
  EXPECT_EQ(form.Grid("ITEMS_GRID")->Get_astext("ITEM_ID", 1), "IT1");
  output_.printed.clear();
  form.Do_Print_Form(&form);
  EXPECT_EQ(form.printing_error, 0) << all_boxes();
  // Eight prints: short print, waybill, two invoices, the single voucher V3, the issue MB1S1
  // standing for V1 and V2 together, the return and the item list. The repeated invoice row adds
  // none.
  EXPECT_EQ(output_.printed,
            (std::vector<std::string>{"DS_SHIPMENT_SHORT B1S1 x0 @P2", "T_DS_SHIPMENT_PRINT B1S1 x0 @P2",
                                      "CR_STK_INV B1S1IA x0 @P2", "CR_STK_INV B1S1IB x0 @P2", "own B1S1V3 x0 @P2",
                                      "own MB1S1 x0 @P2", "RET_CR_STK_INV B1S1RA x0 @P2",
                                      "DS_SHIPMENT_ITEMS B1S1 x0 @P2"}));
  EXPECT_EQ(stored("B1S1", "DETAILED"), "P");
  EXPECT_EQ(marks("B1S1"), "1");
  EXPECT_EQ(form.ctrl_text("DS_SHIPMENT"), "") << "cleared for the next one";
  EXPECT_EQ(search_list(form), (std::vector<std::string>{"B1S2"}));
  // An unknown number is refused.
  EXPECT_EQ(enter(form, "DS_SHIPMENT", "B1S9"), kLogicFalse);
  EXPECT_TRUE(box_has("1106")) << all_boxes();
}

// A refused marking: its message, then 63; nothing printed; the button
// and the key controls on again.
TEST_P(Ship_Print_Test, ARefusedMarkingPrintsNothingAndGivesTheButtonBack) {
  packet_shipment("B1S1");
  auto& form = screen<TT_DS_Shipment_print>("TT_DS_Shipment_print");
  ASSERT_EQ(enter(form, "DS_SHIPMENT", "B1S1"), kLogicTrue) << all_boxes();
  output_.printed.clear();
  messages_.clear();
  {
    // The plan makes the first commit fail, and its block ends before the stored values are read
    // back and the print is tried again. hit() proves that the refusal came from this fault and
    // not from some earlier error.
    Db_Fault_Plan refuse(Db_Fault_Point::commit, 1);
    EXPECT_NE(form.print_shipment(), 0);
    EXPECT_TRUE(refuse.hit());
  }
  EXPECT_EQ(output_.printed, std::vector<std::string>{});
  EXPECT_TRUE(box_has(":63")) << all_boxes();
  EXPECT_GE(messages_.boxes.size(), 2u) << all_boxes();
  EXPECT_NE(stored("B1S1", "DETAILED"), "P");
  EXPECT_EQ(marks("B1S1"), "0");
  EXPECT_TRUE(form.Panel()->Button("SYS_BTN_PRINT")->isEnabled());
  EXPECT_TRUE(control(form, "DS_SHIPMENT")->isEnabled());
  EXPECT_TRUE(control(form, "SHIPMENT_STATUS")->isEnabled());
  // Clears the session's error number left by the refused commit, so the second try starts from a
  // clean state.
  Set_Session_Error_No(id_, 0);
  // Tried again, it prints.
  EXPECT_EQ(form.print_shipment(), 0) << all_boxes();
  EXPECT_EQ(output_.printed.size(), 8u);
}

// The information screen: no criterion lists nothing; each criterion
// narrows; status "1" shows no weight difference, "2" the computed one
// with ten packages of the 0.5 default (DS_PACKING_WEIGHT 0) counting 5.
TEST_P(Ship_Print_Test, TheInformationSearchAndTheWeightDifference) {
  ASSERT_EQ(Save_Param(id_, "SA", prefix_, "NO", "DS_PACKING_WEIGHT", "0"), 0);
  // Both shipments get the same weights and packages, so the status alone explains why one shows 0
  // and the other 3.
  for (const auto& [id, status] : {std::pair{"B1S1", "1"}, std::pair{"B1S2", "2"}}) {
    shipment({id, status});
    run("UPDATE " + table("DS_SHIPMENT_TBL") +
            " SET GUID_WEIGHT = 20, ACTUAL_WEIGHT = 12, NO_OF_PACKING = 10 WHERE DS_SHIPMENT = :S",
        {{"S", id}});
  }
  doc("CR", "B1IA", "B1S2", "000001");
  line("B1IA", "IT1", "4");
  auto& info = screen<TP_DS_SHIPMENT_INFO>("TP_DS_SHIPMENT_INFO");
  EXPECT_EQ(Dec2Text(info.Packing_Weight()), "0.5");
  EXPECT_EQ(search_list(info), std::vector<std::string>{}) << "no criterion, no shipment";
  control(info, "SEARCH_DISTR_ID")->SetAsText("000001");
  EXPECT_EQ(search_list(info), (std::vector<std::string>{"B1S1", "B1S2"}))
      << dynamic_cast<O_CustomControl*>(control(info, "DS_SHIPMENT"))->SQL_Where() << " ["
      << control(info, "SEARCH_DISTR_ID")->GetAsText() << "] [" << control(info, "SEARCH_STATUS")->GetAsText() << "]";
  control(info, "SEARCH_STATUS")->SetAsText("2");
  EXPECT_EQ(search_list(info), (std::vector<std::string>{"B1S2"}));

  ASSERT_EQ(enter(info, "DS_SHIPMENT", "B1S1"), kLogicTrue) << all_boxes();
  Decimal diff;
  // Read as a number and written out again, so the decimals shown by the field do not matter to
  // the comparison.
  ASSERT_EQ(Text2Dec(info.ctrl_text("WEIGHT_DIFF"), diff), 0);
  EXPECT_EQ(Dec2Text(diff), "0");
  ASSERT_EQ(enter(info, "DS_SHIPMENT", "B1S2"), kLogicTrue) << all_boxes();
  ASSERT_EQ(Text2Dec(info.ctrl_text("WEIGHT_DIFF"), diff), 0);
  EXPECT_EQ(Dec2Text(diff), "3") << "20 - 12 - 10 x 0.5";
  EXPECT_EQ(info.Grid("INV_GRID")->Get_astext("INV_DOC_ID", 1), "B1IA");
  EXPECT_EQ(info.Grid("ITEMS_GRID")->Get_astext("ITEM_ID", 1), "IT1");
  EXPECT_EQ(enter(info, "DS_SHIPMENT", "B1S9"), kLogicFalse);
}

// The short print through the print choice: the ticks, the copies, the
// items printer selected when installed and the one in use put back; the
// choice stored for all users.
TEST_P(Ship_Print_Test, TheShortPrintFollowsThePrintChoice) {
  shipment({"B1S1", "2"});
  auto& info = screen<TP_DS_SHIPMENT_INFO>("TP_DS_SHIPMENT_INFO");
  ASSERT_EQ(enter(info, "DS_SHIPMENT", "B1S1"), kLogicTrue) << all_boxes();
  Modal_Driver modal;
  // Queues the answers for the next dialog. It has to be called before the click, which does not
  // return until the dialog is closed. The pointers are captured by value because the handler runs
  // after this call has ended.
  const auto choose = [&](const char* short_tick, const char* items_tick, const char* times, const char* printer) {
    modal.then([=](QDialog& shown) {
      for (QWidget* widget : shown.findChildren<QWidget*>())
        if (auto* dialog = dynamic_cast<TP_DS_SHIPMENT_CHOOSE_PRINT*>(widget)) {
          control(*dialog, "PRINT_SHORT")->SetAsText(short_tick);
          control(*dialog, "PRINT_ITEMS")->SetAsText(items_tick);
          control(*dialog, "PRINTING_TIMES")->SetAsText(times);
          if (printer != nullptr) control(*dialog, "DS_ITEMS_PRINTER")->SetAsText(printer);
        }
    });
  };
  struct Case {
    const char* name;
    const char* short_tick;
    const char* items_tick;
    const char* stored;   // DS_ITEMS_PRINTER before the click
    const char* chosen;   // chosen in the dialog (null: left as offered)
    std::vector<std::string> printed;
  };
  // With P1 stored, the short print goes to P2 and the items to P1, two copies each. PX is not
  // among the printers, so the items stay on P2. With both ticks off nothing prints.
  const std::vector<Case> cases = {
      {"both unticked", "0", "0", "P1", nullptr, {}},
      {"installed items printer", "1", "1", "P1", nullptr,
       {"own B1S1 x2 @P2", "DS_SHIPMENT_INFO_ITEMS B1S1 x2 @P1"}},
      {"not installed: the one in use", "0", "1", "PX", nullptr, {"DS_SHIPMENT_INFO_ITEMS B1S1 x2 @P2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Save_Param(id_, "SA", prefix_, "NO", "DS_ITEMS_PRINTER", c.stored), 0);
    output_.printed.clear();
    // Set back for each case, so a case that leaves another printer selected cannot spoil the
    // next.
    output_.current = "P2";
    choose(c.short_tick, c.items_tick, "2", c.chosen);
    info.Short_Print_Click(nullptr);
    EXPECT_EQ(output_.printed, c.printed);
    EXPECT_EQ(output_.current, "P2") << "the printer in use put back";
  }
  // A different choice is stored for all users.
  ASSERT_EQ(Save_Param(id_, "SA", prefix_, "NO", "DS_ITEMS_PRINTER", "P1"), 0);
  // Both ticks are off here, so the choice of printer is stored even when nothing prints. The
  // session's value and the table row are checked separately.
  choose("0", "0", "1", "P2");
  info.Short_Print_Click(nullptr);
  EXPECT_EQ(Get_Session_Param_Text(id_, "DS_ITEMS_PRINTER"), "P2");
  EXPECT_EQ(rows("SELECT PARAM_VAL FROM " + table("S_PARAM_TBL") +
                     " WHERE PARAM_ID = 'DS_ITEMS_PRINTER' AND USER_NO = 'NO' AND COMP_NO = :C",
                 {{"C", prefix_}}),
            std::vector<std::string>{"P2"});
}

// The batch: MAX_PRINT 0 refused; 5 of 12 rows printed and green, the
// rest untouched; a shipment with only its print record dropped at the
// fill and marked; a failing print stays yellow with the summary message.
TEST_P(Ship_Print_Test, TheBatchPrintsUpToItsLimitAndReportsFailures) {
  // The numbers are padded to two digits, B1M01 to B1M12, so their text order is also their
  // numeric order.
  for (int i = 1; i <= 12; ++i) shipment({"B1M" + std::string(i < 10 ? "0" : "") + std::to_string(i)});
  // Four shipments the fill has to leave out, each for one reason: a print record without a mark,
  // a mark without a record, prepare status 20, and shipment status 2. Of sixteen shipments twelve
  // remain.
  shipment({"B1P1"});
  print_record("B1P1");
  shipment({"B1P2", "1", "30", "P"});
  shipment({"B1N1", "1", "20"});
  shipment({"B1N2", "2"});
  auto& batch = screen<TP_DS_SHIPMENT_PRINT_MULTI>("TP_DS_SHIPMENT_PRINT_MULTI");
  ASSERT_NE(batch.f_shipment_form, nullptr);
  EXPECT_EQ(Trim_Text(control(batch, "SHIPMENT_STATUS")->GetAsText()), "1");
  ASSERT_EQ(batch.Fill_Shipment_Rows(), 0) << all_boxes();
  O_Grid* grid = batch.Grid();
  ASSERT_EQ(grid->Row_Count(), 12) << "printed ones, unprepared ones and other statuses stay out";
  EXPECT_EQ(stored("B1P1", "DETAILED"), "P") << "its print record marks it again";

  control(batch, "MAX_PRINT")->SetAsText("0");
  messages_.clear();
  EXPECT_EQ(batch.Print_Shipment_Rows(), kErr_Invalid_Number);
  EXPECT_TRUE(box_has("1116")) << all_boxes();

  control(batch, "MAX_PRINT")->SetAsText("5");
  output_.printed.clear();
  messages_.clear();
  EXPECT_EQ(batch.Print_Shipment_Rows(), 0) << all_boxes();
  const auto colour = [&](int row) {
    return grid->get_column_by_id("DS_SHIPMENT")->Get_Cell_Info(row)->Color();
  };
  for (int row = 1; row <= 12; ++row) {
    // The number is read from the grid, so the check follows the rows as listed and needs no
    // assumption about their order.
    const std::string id = Trim_Text(grid->Get_astext("DS_SHIPMENT", row));
    EXPECT_EQ(stored(id, "DETAILED"), row <= 5 ? "P" : "<null>") << id;
    if (row <= 5) EXPECT_EQ(colour(row), TP_DS_SHIPMENT_PRINT_MULTI::kPrinted_Color) << id;
  }
  // These shipments have no invoices, vouchers or returns, so a packet is three prints and five of
  // them make 15.
  EXPECT_EQ(output_.printed.size(), 5u * 3u) << "short, waybill and items of each";
  EXPECT_FALSE(box_has("Not printing")) << all_boxes();

  // The next fill finds the other seven; the first one's marking fails.
  ASSERT_EQ(batch.Fill_Shipment_Rows(), 0);
  ASSERT_EQ(grid->Row_Count(), 7);
  messages_.clear();
  {
    // Only the first commit fails. The second row still turns green, which shows that the
    // shipments are committed one by one here, and the call returns 0 although one was not
    // printed.
    Db_Fault_Plan refuse(Db_Fault_Point::commit, 1);
    control(batch, "MAX_PRINT")->SetAsText("2");
    EXPECT_EQ(batch.Print_Shipment_Rows(), 0);
  }
  EXPECT_EQ(colour(1), TP_DS_SHIPMENT_PRINT_MULTI::kPrinting_Color);
  EXPECT_EQ(colour(2), TP_DS_SHIPMENT_PRINT_MULTI::kPrinted_Color);
  EXPECT_EQ(stored(Trim_Text(grid->Get_astext("DS_SHIPMENT", 1)), "DETAILED"), "<null>");
  EXPECT_TRUE(box_has("Not printing some shipments")) << all_boxes();
}

// The filters: no amount limit for 0 / 0; a lower limit; the company; the
// zones chosen through the code list; and the printed marks of a long
// list read in one statement.
TEST_P(Ship_Print_Test, TheBatchFiltersAndReadsTheMarksOnce) {
  // Amounts 50, 150 and 250, two zones and one later date, so that each filter below drops a
  // different set.
  shipment({"B1A1", "1", "30", "", "50", "C1", "00000001"});
  shipment({"B1A2", "1", "30", "", "150", "C1", "00000002"});
  shipment({"B1A3", "1", "30", "", "250", "C2", "00000001", "2026-12-20"});
  auto& batch = screen<TP_DS_SHIPMENT_PRINT_MULTI>("TP_DS_SHIPMENT_PRINT_MULTI");
  const auto listed = [&] {
    EXPECT_EQ(batch.Fill_Shipment_Rows(), 0) << all_boxes();
    std::vector<std::string> ids;
    for (int row = 1; row <= batch.Grid()->Row_Count(); ++row)
      ids.push_back(Trim_Text(batch.Grid()->Get_astext("DS_SHIPMENT", row)));
    return ids;
  };
  control(batch, "FROM_AMOUNT")->SetAsText("0");
  control(batch, "TO_AMOUNT")->SetAsText("0");
  EXPECT_EQ(listed(), (std::vector<std::string>{"B1A1", "B1A2", "B1A3"}));
  // With the upper limit still 0 there is only a lower bound: 150 and 250 pass. Setting the upper
  // limit to 200 then leaves 150 alone.
  control(batch, "FROM_AMOUNT")->SetAsText("100");
  EXPECT_EQ(listed(), (std::vector<std::string>{"B1A2", "B1A3"}));
  control(batch, "TO_AMOUNT")->SetAsText("200");
  EXPECT_EQ(listed(), (std::vector<std::string>{"B1A2"}));
  control(batch, "FROM_AMOUNT")->SetAsText("0");
  control(batch, "TO_AMOUNT")->SetAsText("0");
  // The amounts are back to 0 / 0, so the date works alone: B1A3 of 20 December falls out and the
  // two of 10 December stay.
  control(batch, "TO_DATE")->SetAsDate("2026-12-15");
  EXPECT_EQ(listed(), (std::vector<std::string>{"B1A1", "B1A2"}));
  control(batch, "TO_DATE")->SetAsText("");

  Modal_Driver modal;
  // Queued before the button is clicked, since the click waits for the dialog. Zone "00000001"
  // then leaves B1A1 and B1A3.
  modal.then([&](QDialog& shown) {
    for (QWidget* widget : shown.findChildren<QWidget*>())
      if (auto* codes = dynamic_cast<To_selected_codes*>(widget)) codes->fill_codes_from_text_list({"00000001"});
  });
  batch.Select_codes_btnClick(nullptr);
  EXPECT_EQ(modal.runs, 1);
  EXPECT_EQ(dynamic_cast<O_PreListBox*>(control(batch, "SELECTED_CODES_LIST"))->Items_Count(), 1);
  EXPECT_EQ(listed(), (std::vector<std::string>{"B1A1", "B1A3"}));

  // Thirty candidates: their print records in one statement.
  for (int i = 10; i < 40; ++i) shipment({"B1Z" + std::to_string(i), "1", "30", "", "10", "", "00000001"});
  // Started after the inserts, so the trace covers the fill. The list has 30 new shipments plus
  // B1A1 and B1A3, 32 in all, and reading the records row by row would show up as many statements
  // instead of one.
  Db_Statement_Trace trace;
  EXPECT_EQ(listed().size(), 32u);
  int reads = 0;
  for (const std::string& text : trace.statements())
    if (text.find("S_VALUES_TBL") != std::string::npos || text.find(values_) != std::string::npos) ++reads;
  EXPECT_EQ(reads, 1);
}

// Marking inside the batch's own transaction (its process) does not end
// that transaction: a refused commit of the process takes the marks back.
TEST_P(Ship_Print_Test, TheBatchProcessKeepsTheMarksInItsTransaction) {
  shipment({"B1M1"});
  shipment({"B1M2"});
  auto& batch = screen<TP_DS_SHIPMENT_PRINT_MULTI>("TP_DS_SHIPMENT_PRINT_MULTI");
  ASSERT_EQ(batch.Fill_Shipment_Rows(), 0);
  control(batch, "MAX_PRINT")->SetAsText("5");
  {
    Db_Fault_Plan refuse(Db_Fault_Point::commit, 1);
    // Goes through the process rather than calling Print_Shipment_Rows directly, so the refused
    // commit is the one that closes the whole batch. Both shipments must lose their records, not
    // just the first.
    batch.Do_Process(&batch);
    EXPECT_TRUE(refuse.hit());
  }
  EXPECT_EQ(stored("B1M1", "DETAILED"), "<null>");
  EXPECT_EQ(marks("B1M1"), "0");
  EXPECT_EQ(marks("B1M2"), "0");
}

// The print form and the information screen with a shipment, in both
// languages, for people to look at.
TEST_P(Ship_Print_Test, GrabbedInEnglishAndArabic) {
  packet_shipment("B1S1");
  // Status 2 lets the information screen compute a weight difference. The status controls of the
  // print form and the batch are therefore set to "2" below before the shipment is looked up.
  run("UPDATE " + table("DS_SHIPMENT_TBL") +
          " SET GUID_WEIGHT = 20, ACTUAL_WEIGHT = 12, NO_OF_PACKING = 4, SHIPMENT_STATUS = '2' WHERE DS_SHIPMENT = :S",
      {{"S", "B1S1"}});
  for (const auto& [language, tag] : {std::pair{LATIN, "en"}, std::pair{ARABIC, "ar"}}) {
    auto& form = screen<TT_DS_Shipment_print>("TT_DS_Shipment_print", language);
    control(form, "SHIPMENT_STATUS")->SetAsText("2");
    ASSERT_EQ(enter(form, "DS_SHIPMENT", "B1S1"), kLogicTrue) << all_boxes();
    auto* pages = form.findChild<QTabWidget*>("O_Page_Form1");
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->count(), 4);
    // The first and the last of the four pages; the picture names count from one, so they end in 1
    // and 4.
    for (int page : {0, 3}) {
      pages->setCurrentIndex(page);
      grab(form, std::string("ship_print_") + tag + "_" + std::to_string(page + 1));
    }
    auto& info = screen<TP_DS_SHIPMENT_INFO>("TP_DS_SHIPMENT_INFO", language);
    ASSERT_EQ(enter(info, "DS_SHIPMENT", "B1S1"), kLogicTrue) << all_boxes();
    grab(info, std::string("ship_info_") + tag);
    auto& batch = screen<TP_DS_SHIPMENT_PRINT_MULTI>("TP_DS_SHIPMENT_PRINT_MULTI", language);
    control(batch, "SHIPMENT_STATUS")->SetAsText("2");
    ASSERT_EQ(batch.Fill_Shipment_Rows(), 0);
    grab(batch, std::string("ship_print_multi_") + tag);
    // Mirrored: in Arabic the search distributor stands on the right half.
    O_Control* number = control(info, "SEARCH_DISTR_ID");
    // The field's centre is mapped into the screen's own coordinates, because its position alone
    // is relative to its direct parent and could not be compared with the screen's width.
    const int centre = number->mapTo(&info, number->rect().center()).x();
    if (language == ARABIC) EXPECT_GT(centre, info.width() / 2);
    else EXPECT_LT(centre, info.width() / 2);
  }
}

// Runs each test above once per engine, with the engine's name added to the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, Ship_Print_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

}  // namespace
}  // namespace vdo::testing_ship_screens
