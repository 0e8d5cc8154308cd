// The shipment screen users work in: Save New numbers and stores an open
// header; the shipment kinds refuse what they must at save and before a
// new invoice; the credit invoice opens for a saved shipment with its
// values and hands its number back; an order stamp one station holds is
// refused to another until the first saves or closes; the deduction grids
// write, unlink and refuse as their rules say; earlier addresses fill only
// an empty address. Rows are read back with plain SQL, on both engines.
#include "ship_screens_fixture.h"

#include "core/date_text.h"
#include "data/dict_load.h"
#include "core/globals.h"
#include "distribution/core/doc_numbering.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/stock_schema.h"
#include "distribution/invoices/inv_schema.h"
#include "distribution/screens/invoices/inv_form.h"
#include "distribution/screens/payment/pay_late_form.h"
#include "distribution/screens/shipments/ship_form.h"
#include "distribution/shipments/shipments_schema.h"
#include "distribution/shipments/ship_bonus.h"
#include "distribution/shipments/ship_record.h"
#include "controls/panels/buttons.h"
#include "forms/base/open_forms.h"
#include "forms/engine/rec_in_use.h"
#include "grids/grid/table_grid.h"
#include "session/instance_marker.h"
#include "session/perms.h"
#include "session/users.h"

namespace vdo::testing_ship_screens {
namespace {

inline const char* const kForm_Tables[] = {
    "ST_TRANS_HEADERS_TBL",   "DS_PAY_FOR_DISTR_TBL",      "DS_DISTR_BONUS_DEDUCT_TBL",
    "DS_SHIPMENT_DEDUCT_TBL", "DS_SHIPMENT_RET_INV_TBL",   "DS_SHIPMENT_PAYMENT_TBL",
    "SA_INVOICES_ITEMS_TBL",  "DS_INV_HEADER_TAX_TBL",     "DS_INV_DETAIL_ITEM_TAX_TBL",
    "SA_SALES_ORDER_HEADER_TBL", "DS_MONTH_DISTR_NET_BONUS_TBL", "DS_MONTH_CALC_DISTR_TBL"};

class Ship_Form_Test : public Ship_Screens_Fixture {
 protected:
  void SetUp() override {
    Register_Invoice_Schema();
    Register_Shipment_Record_Schema();
    Register_Stock_Schema();
    Ship_Screens_Fixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    for (const char* name : kForm_Tables) {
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
    previous_instance_ = Instance_Id();
    previous_today_ = Main_Data().Today_Date;
    // The station's prefix as the screens' parameters read it.
    ASSERT_EQ(Save_Param(id_, "SA", prefix_, "NO", "DS_BRANCH_PREFIX", "B1"), 0);
    row("SA_SALES_LOCATIONS_TBL", {{"SL_LOC_ID", "01"}, {"ANAME", "loc"}, {"LNAME", "Centre 1"}});
    row("DS_DISTR_TBL", {{"DISTR_ID", "000001"}, {"ANAME", Utf8_To_Cp1256("سامي")}, {"LNAME", "Sami"}, {"ICODE", "1"},
                         {"ADDRESS", "Home 1"}});
    row("DS_DISTR_TBL", {{"DISTR_ID", "000002"}, {"ANAME", Utf8_To_Cp1256("هالة")}, {"LNAME", "Hala"}, {"ICODE", "2"}});
    // Types of each kind: normal, supplement, sales orders, fixed count.
    for (const auto& [type, kind] : {std::pair{"000000TN", "1"}, std::pair{"000000TE", "E"},
                                     std::pair{"000000TO", "O"}, std::pair{"000000TF", "F"}})
      row("DS_SHIPMENT_TYPE_TBL", {{"DS_SHIPMENT_TYPE", type}, {"ANAME", type}, {"LNAME", type}, {"ID_LEVEL", kind},
                                   {"DETAILED", "1"}, {"IS_SUPPLEMENT", "0"}, {"SHIPPING_AMOUNT", "0"}});
  }
  void TearDown() override {
    forms_.clear();
    // Screens the shipment opened by id belong to the application: gone
    // before the session's dictionaries go.
    for (const char* id : {"D_E_CR_INV", "D_E_RT_INV"})
      while (O_Form* open = Find_Open_O_Form(id)) delete open;
    DS_Globals().Branch_Prefix = previous_prefix_;
    Current_User().SetLocal_User_Type(previous_user_type_);
    Set_Instance_Id(previous_instance_);
    Main_Data().Today_Date = previous_today_;
    Ship_Screens_Fixture::TearDown();
  }

  void shipment(const std::string& id, const std::string& status, const std::string& type = "000000TN",
                const std::string& prepare = "10") {
    row("DS_SHIPMENT_TBL", {{"DS_SHIPMENT", id}, {"DOC_DATE", "2026-12-10"}, {"DISTR_ID", "000001"},
                            {"SL_LOC_ID", "01"}, {"SHIPMENT_STATUS", status}, {"PREPARE_STATUS", prepare}, {"VOID", "0"},
                            {"HELD", "0"}, {"DS_SHIPMENT_TYPE", type}, {"SHIPMENT_AMOUNT", "0"}});
  }
  void invoice(const std::string& id, const std::string& shipment, const std::string& so = "",
               const std::string& net = "10") {
    row("AR_INV_TBL", {{"FLAG_TYPE", "CR"}, {"DOC_ID", id}, {"DS_SHIPMENT", shipment}, {"DISTR_ID", "000001"},
                       {"INV_NET_AFTER_TAX", net}, {"INV_WEIGHT", "1"}, {"INST_AMOUNT", "1"}, {"VOU_SIGN", "1"},
                       {"DOC_DATE", "2026-12-09"}, {"VOID", "0"}, {"TOTAL_BP", "10"}, {"SO_ID", so}});
  }
  void order(const std::string& id, const std::string& stamp) {
    row("SA_SALES_ORDER_HEADER_TBL", {{"DOC_ID", id}, {"DOC_DATE", "2026-12-01"}, {"DISTR_ID", "000002"},
                                      {"SL_LOC_ID", "01"}, {"CLOSEDFLAG", "0"}, {"ADELIVERY", stamp}});
  }
  // A new screen (no shipment shown), as the menu opens it.
  TT_DS_Shipment& open_screen(T_Language language = LATIN) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TT_DS_Shipment", nullptr, id_);
    auto* form = dynamic_cast<TT_DS_Shipment*>(made.get());
    EXPECT_NE(form, nullptr);
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    EXPECT_EQ(Check_Screen_Names(*form), std::vector<std::string>{});
    form->SetOwner_Module_Id("SA");
    form->Perm().Set_Full_Permission();
    form->Start_Form(form);
    form->Set_Lang(language);
    DS_Globals().Branch_Prefix = "B1";
    return *form;
  }
  TT_DS_Shipment& load(const std::string& id, T_Language language = LATIN) {
    TT_DS_Shipment& form = open_screen(language);
    enter(form, "DS_SHIPMENT", id);
    return form;
  }
  std::string stored(const std::string& id, const char* column) {
    const auto found = rows("SELECT " + std::string(column) + " FROM " + table("DS_SHIPMENT_TBL") +
                                " WHERE DS_SHIPMENT = :S",
                            {{"S", id}});
    return found.empty() ? "<none>" : found.front();
  }
  std::string all_boxes() const {
    std::string text;
    for (const auto& box : messages_.boxes) text += box.text + "\n";
    return text;
  }
  bool box_has(const std::string& part) const { return all_boxes().find(part) != std::string::npos; }
  static T_Logic answer_of(void (TT_DS_Shipment::*handler)(O_PreControl*, T_Logic&), TT_DS_Shipment& form) {
    T_Logic ok = kLogicTrue;
    (form.*handler)(nullptr, ok);
    return ok;
  }
  static int count_rows(TT_DS_Shipment& form, const char* grid, const char* column) {
    int n = 0;
    O_Grid* g = form.Grid(grid);
    for (int r = 1; g != nullptr && r <= g->Row_Count(); ++r) n += !Trim_Text(g->Get_astext(column, r)).empty();
    return n;
  }

  static std::string text_dec_cents(const std::string& text) {
    Decimal d;
    if (Text2Dec(Trim_Text(text), d) != 0) return "<bad " + text + ">";
    return Dec2Text_Decimals(Dec_Round(d, 2), 2);
  }
  std::string table_of_registry() {
    return Build_Absolute_Table_Name(id_, Find_Table_Info_By_Name("S_CONCURENCY_TBL"));
  }
  // Amounts in cents for the test's duration.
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

  std::string previous_prefix_;
  std::string previous_instance_;
  std::string previous_today_;
  T_User_Type previous_user_type_ = utADMIN_USER;
};

// Save New: on a stored shipment nothing; on a new screen one header with
// the station's prefix, PREPARE_STATUS "10" and the status columns "0", a
// log row, and the screen showing the stored shipment.
TEST_P(Ship_Form_Test, SaveNewStoresAnOpenHeaderAndLoadsIt) {
  shipment("B1S1", "0");
  auto& stored_form = load("B1S1");
  const auto before = rows("SELECT COUNT(*) FROM " + table("DS_SHIPMENT_TBL"));
  EXPECT_EQ(stored_form.Save_New_Shipment(), 0);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM " + table("DS_SHIPMENT_TBL")), before);

  auto& form = open_screen();
  Setup_DS_Doc_Numbering(id_);
  ASSERT_NE(form.GetRecExist(), kLogicTrue);
  ASSERT_EQ(enter(form, "DISTR_ID", "000001"), kLogicTrue) << all_boxes();
  EXPECT_TRUE(Find_Form_Button(&form, "Save_new_Btn")->isEnabled());
  ASSERT_EQ(form.Save_New_Shipment(), 0) << all_boxes();
  EXPECT_FALSE(Find_Form_Button(&form, "Save_new_Btn")->isEnabled());
  const std::string number = form.ctrl_text("DS_SHIPMENT");
  EXPECT_EQ(number.substr(0, 2), "B1") << number;
  EXPECT_EQ(form.GetRecExist(), kLogicTrue);
  EXPECT_EQ(stored(number, "DISTR_ID"), "000001");
  EXPECT_EQ(stored(number, "PREPARE_STATUS") + "/" + stored(number, "SHIPMENT_STATUS") + "/" + stored(number, "VOID") +
                "/" + stored(number, "HELD"),
            "10/0/0/0");
  EXPECT_EQ(rows("SELECT COUNT(*) FROM " + log_ + " WHERE DICT_VAL = :D", {{"D", number}}), std::vector<std::string>{"1"})
      << "log";
  // The delivery search finds it: its VOID compares with "0".
  EXPECT_EQ(rows("SELECT COUNT(*) FROM " + table("DS_SHIPMENT_TBL") + " WHERE DS_SHIPMENT = :S AND VOID = '0'",
                 {{"S", number}}),
            std::vector<std::string>{"1"});
  // Once it exists, Save New does nothing more.
  EXPECT_EQ(form.Save_New_Shipment(), 0);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM " + table("DS_SHIPMENT_TBL") + " WHERE DISTR_ID = '000001'"),
            std::vector<std::string>{"2"});
}

// The kinds, case by case.
TEST_P(Ship_Form_Test, KindsRefuseWhatTheirRulesRefuse) {
  // "E": a supplement without its original shipment is refused at save;
  // its header fields are locked, the original shipment editable.
  shipment("B1E1", "0", "000000TE");
  invoice("B1IE", "B1E1");
  {
    auto& form = load("B1E1");
    EXPECT_EQ(form.Shipment_Kind(), "E");
    EXPECT_EQ(answer_of(&TT_DS_Shipment::DISTR_IDPreValidate, form), kLogicFalse);
    EXPECT_EQ(answer_of(&TT_DS_Shipment::DS_STATEPreValidate, form), kLogicFalse);
    EXPECT_EQ(answer_of(&TT_DS_Shipment::ORG_SHIPMENTPreValidate, form), kLogicTrue);
    messages_.clear();
    EXPECT_NE(form.do_Save_Form_Data(), 0);
    EXPECT_TRUE(box_has("Empty Org. Shipment")) << all_boxes();
    // With the original given, the save goes through.
    shipment("B1E0", "1");
    run("UPDATE " + table("DS_SHIPMENT_TBL") + " SET ADDRESS_NOTES = 'Street 9' WHERE DS_SHIPMENT = 'B1E0'", {});
    ASSERT_EQ(enter(form, "ORG_SHIPMENT", "B1E0"), kLogicTrue) << all_boxes();
    EXPECT_EQ(form.ctrl_text("ADDRESS_NOTES"), "Street 9");
    EXPECT_EQ(form.do_Save_Form_Data(), 0) << all_boxes();
    EXPECT_EQ(stored("B1E1", "ORG_SHIPMENT"), "B1E0");
  }
  // A type change away from "E" empties the original shipment; the type
  // is locked once an invoice is in.
  shipment("B1E2", "0", "000000TE");
  {
    auto& form = load("B1E2");
    EXPECT_EQ(answer_of(&TT_DS_Shipment::DS_SHIPMENT_TYPEPreValidate, form), kLogicTrue);
    control(form, "ORG_SHIPMENT")->SetAsText("B1E0");
    ASSERT_EQ(enter(form, "DS_SHIPMENT_TYPE", "000000TN"), kLogicTrue) << all_boxes();
    EXPECT_EQ(form.ctrl_text("ORG_SHIPMENT"), "");
    EXPECT_EQ(answer_of(&TT_DS_Shipment::ORG_SHIPMENTPreValidate, form), kLogicFalse);
    auto& with_invoice = load("B1E1");
    EXPECT_EQ(answer_of(&TT_DS_Shipment::DS_SHIPMENT_TYPEPreValidate, with_invoice), kLogicFalse);
  }
  // "O": a stamp of 3 orders with two invoiced refuses the save naming 2 of
  // 3; with three, a fourth invoice is asked for first.
  order("SO000001", "ST7-3/1");
  order("SO000002", "ST7-3/2");
  order("SO000003", "ST7-3/3");
  shipment("B1O1", "0", "000000TO");
  invoice("B1IO1", "B1O1", "SO000001");
  invoice("B1IO2", "B1O1", "SO000002");
  {
    auto& form = load("B1O1");
    EXPECT_EQ(form.Order_Stamp().max_order, 3)
        << form.Shipment_Kind() << " " << form.Grid("INV_GRID")->Get_astext("INV_SO_ID", 1) << " "
        << form.Grid("INV_GRID")->Get_astext("INV_SO_ORDER_REF", 1) << " SO[" << form.ctrl_text("SO_ID") << "]" << all_boxes();
    EXPECT_EQ(form.Order_Stamp().order_stamp, "ST7");
    EXPECT_EQ(form.Count_SO_Invoices(), 2);
    messages_.clear();
    EXPECT_NE(form.do_Save_Form_Data(), 0);
    EXPECT_TRUE(box_has("SO Invoices count are not completed")) << all_boxes();
    EXPECT_TRUE(box_has("Used Orders : 2 from 3")) << all_boxes();
    EXPECT_EQ(form.Check_Can_Add_Invoice(), 0);  // below the count: no question
  }
  invoice("B1IO3", "B1O1", "SO000003");
  {
    auto& form = load("B1O1");
    EXPECT_EQ(form.do_Save_Form_Data(), 0) << all_boxes();
    messages_.clear();
    messages_.answer(kLogicFalse);
    EXPECT_EQ(form.Check_Can_Add_Invoice(), -1);
    EXPECT_TRUE(box_has("SO Invoices count are completed - Want New Invoice ?")) << all_boxes();
    messages_.answer(kLogicTrue);
    EXPECT_EQ(form.Check_Can_Add_Invoice(), 0);
  }
  // "F" with the parameter at 5: five invoices and the expense invoice
  // save; a sixth is refused before the invoice screen and at save.
  testing_distr::Set_Pay_Param("DS_MAX_INV_IN_SHIPMENT", "5");
  Set_Session_Error_No(id_, 0);
  shipment("B1F1", "0", "000000TF");
  for (int i = 1; i <= 5; ++i) invoice("B1IF" + std::to_string(i), "B1F1");
  invoice("B1XF", "B1F1");
  run("UPDATE " + table("DS_SHIPMENT_TBL") + " SET SHIP_AMOUNT_INV_ID = 'B1XF' WHERE DS_SHIPMENT = 'B1F1'", {});
  {
    auto& form = load("B1F1");
    EXPECT_EQ(form.Count_Invoices(), 5);
    EXPECT_EQ(form.do_Save_Form_Data(), 0) << all_boxes();
    messages_.clear();
    EXPECT_EQ(form.Check_Can_Add_Invoice(), -1);
    EXPECT_TRUE(box_has("Max Invoices ")) << all_boxes();
    // Nothing opens when the check refuses.
    form.Show_invoice_BtnClick();
    EXPECT_EQ(Find_Open_O_Form("D_E_CR_INV"), nullptr);
  }
  invoice("B1IF6", "B1F1");
  {
    auto& form = load("B1F1");
    messages_.clear();
    EXPECT_NE(form.do_Save_Form_Data(), 0);
    EXPECT_TRUE(box_has("Max Invoices Exceeded")) << all_boxes();
  }
  testing_distr::Set_Pay_Param("DS_MAX_INV_IN_SHIPMENT", "0");
  Set_Session_Error_No(id_, 0);
}

// The credit invoice road: the button on a saved shipment opens the credit
// invoice screen with the shipment's values; the number handed back after
// its commit lands in INV_DOC_ID and the shipment saves itself once.
TEST_P(Ship_Form_Test, TheInvoiceButtonOpensTheCreditInvoiceAndTakesItsNumberBack) {
  testing_distr::Set_Pay_Param("DS_SHIPMENT_PLACE_IN_INVOICE", "1");
  Set_Session_Error_No(id_, 0);
  shipment("B1C1", "0");
  invoice("B1IC1", "B1C1");
  // Not saved yet: 20053 and nothing opens.
  auto& fresh = open_screen();
  messages_.clear();
  fresh.Show_invoice_BtnClick();
  EXPECT_TRUE(box_has("20053")) << all_boxes();
  EXPECT_EQ(Find_Open_O_Form("D_E_CR_INV"), nullptr);

  auto& form = load("B1C1");
  form.Show_invoice_BtnClick();
  O_Form* inv = Find_Open_O_Form("D_E_CR_INV");
  ASSERT_NE(inv, nullptr) << all_boxes();
  EXPECT_EQ(inv->get_extra_value("DS_SHIPMENT"), "B1C1");
  EXPECT_EQ(inv->get_extra_value("SHIPMENT_CATEGORY"), "1");
  const auto text_of = [&](const char* name) {
    auto* c = dynamic_cast<O_Control*>(inv->Get_Control(name));
    return c != nullptr ? Trim_Text(c->GetAsText()) : std::string("<none>");
  };
  EXPECT_EQ(text_of("DS_SHIPMENT"), "B1C1");
  EXPECT_EQ(text_of("DISTR_ID"), "000001");
  // The invoice committed: its number comes back to the shipment.
  invoice("B1IC2", "");
  auto* credit = dynamic_cast<TD_E_ABS_INV*>(inv);
  ASSERT_NE(credit, nullptr);
  dynamic_cast<O_Control*>(inv->Get_Control("DOC_ID"))->SetAsText("B1IC2");
  const auto logs_before = rows("SELECT COUNT(*) FROM " + log_ + " WHERE DICT_VAL = 'B1C1'");
  credit->Add_Inv_To_Shipment();
  EXPECT_EQ(count_rows(form, "INV_GRID", "INV_DOC_ID"), 2);
  EXPECT_EQ(rows("SELECT DS_SHIPMENT FROM " + table("AR_INV_TBL") + " WHERE DOC_ID = 'B1IC2'"),
            std::vector<std::string>{"B1C1"});
  EXPECT_EQ(std::stoi(rows("SELECT COUNT(*) FROM " + log_ + " WHERE DICT_VAL = 'B1C1'").front()),
            std::stoi(logs_before.front()) + 1);
  testing_distr::Set_Pay_Param("DS_SHIPMENT_PLACE_IN_INVOICE", "0");
  Set_Session_Error_No(id_, 0);
}

// Order stamps between two stations: a stamp the first holds is refused to
// the second until the first saves, or clears, or closes its screen.
TEST_P(Ship_Form_Test, AnOrderStampOneStationHoldsIsRefusedToAnother) {
  order("B1SO0011", "ST9-2/1");
  order("B1SO0012", "ST9-2/2");
  order("B1SO0013", "ST9-2/2");
  shipment("B1O5", "0", "000000TO");
  invoice("B1IO5", "B1O5", "B1SO0011");
  shipment("B1O6", "0", "000000TO");
  const auto station = [&](const char* name) {
    Set_Instance_Id(std::string("T$") + name);
    Set_Session_User_Id(id_, name);
  };
  const auto held = [&] {
    return rows("SELECT INSTANCEID FROM " + table_of_registry() + " WHERE DICT_VALUE = 'ST9' AND COMP_ID = :C",
                {{"C", prefix_}});
  };
  station("SA");
  auto& first = load("B1O5");
  ASSERT_EQ(first.Order_Stamp().order_stamp, "ST9");
  ASSERT_EQ(enter(first, "SO_ID", "B1SO0012"), kLogicTrue) << all_boxes();
  EXPECT_EQ(held(), std::vector<std::string>{"T$SA"});
  station("SB");
  auto& second = load("B1O6");
  messages_.clear();
  EXPECT_NE(enter(second, "SO_ID", "B1SO0013"), kLogicTrue);
  EXPECT_TRUE(box_has("Order serial ST9 is used now")) << all_boxes();
  EXPECT_EQ(second.Order_Stamp().order_stamp, "");
  // The first saves its two orders' invoices: the stamp is free.
  station("SA");
  invoice("B1IO6", "B1O5", "B1SO0012");
  first.Grid("INV_GRID")->Set_astext("INV_DOC_ID", first.Grid("INV_GRID")->Add_Empty_Row(), "B1IO6");
  first.Grid("INV_GRID")->Valid_Cell("INV_DOC_ID", first.Grid("INV_GRID")->Row_Count());
  ASSERT_EQ(first.do_Save_Form_Data(), 0) << all_boxes();
  EXPECT_EQ(held(), std::vector<std::string>{});
  station("SB");
  ASSERT_EQ(enter(second, "SO_ID", "B1SO0013"), kLogicTrue) << all_boxes();
  EXPECT_EQ(held(), std::vector<std::string>{"T$SB"});
  // The second's screen closes: free again.
  second.close();
  EXPECT_EQ(held(), std::vector<std::string>{});
  // A station that ends without closing (killed) leaves its row, which the
  // next start of an instance removes.
  auto& third = load("B1O6");
  ASSERT_EQ(enter(third, "SO_ID", "B1SO0013"), kLogicTrue) << all_boxes();
  EXPECT_EQ(held(), std::vector<std::string>{"T$SB"});
  station("SC");
  ASSERT_EQ(Remove_Stale_Recs(id_), 0);
  EXPECT_EQ(held(), std::vector<std::string>{});
  Set_Session_User_Id(id_, prefix_);
}

// Deductions: a calculated row written at the save through the deduction
// voucher; saved again unchanged it is left alone; set to 0 its link goes
// and the voucher stays; a deserved commission below last month's unpaid
// bonus is 20047; a payment row of a counted shipment is kept; deleting
// the shipment takes its calculated deductions and keeps its payments.
TEST_P(Ship_Form_Test, DeductionRowsFollowTheirRules) {
  Cents_Amounts in_cents(id_);
  shipment("B1D1", "0");
  invoice("B1ID1", "B1D1");
  row("DS_DISTR_BONUS_DEDUCT_TBL", {{"DS_DISTR_DEDUCTION", "B1X1"}, {"DISTR_ID", "000002"}, {"NET_VAL", "4"},
                                    {"DS_SHIPMENT", "B1D1"}, {"COUNTER", "1"}, {"VOID", "0"},
                                    {"BONUS_DATE", "2026-12"}});
  row("DS_SHIPMENT_DEDUCT_TBL", {{"DS_SHIPMENT", "B1D1"}, {"DS_DISTR_DEDUCTION", "B1X1"}});
  const auto voucher = [&](const std::string& id) {
    return rows("SELECT DISTR_ID, NET_VAL, DS_SHIPMENT, S_SERIAL FROM " + table("DS_DISTR_BONUS_DEDUCT_TBL") +
                    " WHERE DS_DISTR_DEDUCTION = :V",
                {{"V", id}});
  };
  const auto links = [&](const std::string& id) {
    return rows("SELECT COUNT(*) FROM " + table("DS_SHIPMENT_DEDUCT_TBL") + " WHERE DS_DISTR_DEDUCTION = :V",
                {{"V", id}});
  };
  const auto before = voucher("B1X1");
  {
    auto& form = load("B1D1");
    ASSERT_EQ(count_rows(form, "DISTR_DEDUCT_GRID", "DS_DISTR_DEDUCTION"), 1);
    ASSERT_EQ(form.do_Save_Form_Data(), 0) << all_boxes();
    EXPECT_EQ(voucher("B1X1"), before);
    EXPECT_EQ(links("B1X1"), std::vector<std::string>{"1"});
    // Set to 0: the link goes, the voucher stays.
    form.Grid("DISTR_DEDUCT_GRID")->Set_astext("DEDUCT_CALC_COMM", 1, "0");
    ASSERT_EQ(form.do_Save_Form_Data(), 0) << all_boxes();
    EXPECT_EQ(voucher("B1X1"), before);
    EXPECT_EQ(links("B1X1"), std::vector<std::string>{"0"});
  }
  // Last month (November) left 100 unpaid of the distributor's 130: a
  // deserved commission of 20 as loaded may grow by 100 or more, not less.
  row("DS_MONTH_DISTR_NET_BONUS_TBL", {{"DISTR_ID", "000001"}, {"PERIOD_DATE", "2026-11-01"}, {"BONUS_TYPE", "1"},
                                       {"TRANS_STATUS", "0"}, {"TRANS_AMOUNT", "130"}, {"BONUS_AMOUNT", "130"}});
  row("DS_PAY_FOR_DISTR_TBL", {{"DS_PAY_FOR_DISTR", "B1P0"}, {"DISTR_ID", "000001"}, {"PERIOD_DATE", "2026-11-01"},
                               {"BONUS_TYPE", "1"}, {"PAID_AMOUNT", "30"}, {"COUNTER", "1"}});
  row("DS_PAY_FOR_DISTR_TBL", {{"DS_PAY_FOR_DISTR", "B1P1"}, {"DISTR_ID", "000001"}, {"PERIOD_DATE", "2026-12-01"},
                               {"BONUS_TYPE", "1"}, {"PAID_AMOUNT", "20"}, {"DS_SHIPMENT", "B1D1"},
                               {"COUNTER", "1"}});
  {
    auto& form = load("B1D1");
    EXPECT_EQ(Dec2Text_Decimals(form.Get_Prev_Month_Unpaid_Bonus(), 2), "100.00");
    O_Grid* pay = form.Grid("DISTR_BONUS_DEDUCT_GRID");
    ASSERT_EQ(count_rows(form, "DISTR_BONUS_DEDUCT_GRID", "DS_PAY_FOR_DISTR"), 1);
    const std::vector<std::pair<const char*, int>> cases = {{"20", 20047}, {"60", 20047}, {"119.99", 20047},
                                                            {"120", 0}, {"150", 0}};
    for (const auto& [amount, expected] : cases) {
      pay->Set_astext("DEDUCT_DESERV_COMM", 1, amount);
      EXPECT_EQ(form.Check_Deserve_Deduct(1), expected) << amount;
    }
    pay->Set_astext("DEDUCT_DESERV_COMM", 1, "20");
  }
  // A counted shipment keeps its payment row; an open one deletes it.
  run("UPDATE " + table("DS_SHIPMENT_TBL") + " SET SHIPMENT_STATUS = '2' WHERE DS_SHIPMENT = 'B1D1'", {});
  {
    auto& form = load("B1D1");
    form.Grid("DISTR_BONUS_DEDUCT_GRID")->Delete_Row(1);
    EXPECT_EQ(count_rows(form, "DISTR_BONUS_DEDUCT_GRID", "DS_PAY_FOR_DISTR"), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM " + table("DS_PAY_FOR_DISTR_TBL") + " WHERE DS_PAY_FOR_DISTR = 'B1P1'"),
              std::vector<std::string>{"1"});
  }
  // Deleting a shipment: its calculated deduction's lines and links go,
  // its payments stay.
  shipment("B1D2", "0");
  invoice("B1ID2", "B1D2");
  run("UPDATE " + table("AR_INV_TBL") + " SET VOID = '1' WHERE DOC_ID = 'B1ID2'", {});
  row("DS_DISTR_BONUS_DEDUCT_TBL", {{"DS_DISTR_DEDUCTION", "B1X2"}, {"DISTR_ID", "000002"}, {"NET_VAL", "4"},
                                    {"DS_SHIPMENT", "B1D2"}, {"COUNTER", "1"}, {"VOID", "0"},
                                    {"PAID_PERIOD_NO", "012"}, {"FROM_DATE", "2026-12-01"},
                                    {"TO_DATE", "2026-12-31"}});
  // The distributor's December total of deductions holds it.
  row("DS_MONTH_CALC_DISTR_TBL", {{"DISTR_ID", "000002"}, {"PERIOD_NO", "012"}, {"DEDUCTIONS", "4"}});
  row("DS_SHIPMENT_DEDUCT_TBL", {{"DS_SHIPMENT", "B1D2"}, {"DS_DISTR_DEDUCTION", "B1X2"}});
  row("DS_PAY_FOR_DISTR_TBL", {{"DS_PAY_FOR_DISTR", "B1P2"}, {"DISTR_ID", "000001"}, {"PERIOD_DATE", "2026-10-01"},
                               {"BONUS_TYPE", "1"}, {"PAID_AMOUNT", "5"}, {"DS_SHIPMENT", "B1D2"},
                               {"COUNTER", "1"}});
  {
    auto& form = load("B1D2");
    messages_.answer(kLogicTrue);
    EXPECT_EQ(form.Delete_Form_Data(), kLogicTrue) << all_boxes();
    EXPECT_EQ(voucher("B1X2"), std::vector<std::string>{});
    EXPECT_EQ(links("B1X2"), std::vector<std::string>{"0"});
    const auto month = rows("SELECT DEDUCTIONS FROM " + table("DS_MONTH_CALC_DISTR_TBL") + " WHERE DISTR_ID = '000002'");
    ASSERT_EQ(month.size(), 1u);
    EXPECT_EQ(text_dec_cents(month.front()), "0.00");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM " + table("DS_PAY_FOR_DISTR_TBL") + " WHERE DS_PAY_FOR_DISTR = 'B1P2'"),
              std::vector<std::string>{"1"});
  }
  // An open shipment's payment row is deleted with its voucher.
  run("UPDATE " + table("DS_SHIPMENT_TBL") + " SET SHIPMENT_STATUS = '0' WHERE DS_SHIPMENT = 'B1D1'", {});
  {
    auto& form = load("B1D1");
    form.Grid("DISTR_BONUS_DEDUCT_GRID")->Delete_Row(1);
    EXPECT_EQ(count_rows(form, "DISTR_BONUS_DEDUCT_GRID", "DS_PAY_FOR_DISTR"), 0) << all_boxes();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM " + table("DS_PAY_FOR_DISTR_TBL") + " WHERE DS_PAY_FOR_DISTR = 'B1P1'"),
              std::vector<std::string>{"0"});
  }
}

// A calculated deduction typed into the grid is written at the save as a
// deduction voucher naming the shipment; saved again unchanged, the voucher
// is not written again.
TEST_P(Ship_Form_Test, ATypedCalculatedDeductionIsWrittenAsAVoucherAtTheSave) {
  Cents_Amounts in_cents(id_);
  Setup_DS_Doc_Numbering(id_);
  shipment("B1D3", "0");
  invoice("B1ID3", "B1D3", "", "50");
  auto& form = load("B1D3");
  O_Grid* calc = form.Grid("DISTR_DEDUCT_GRID");
  calc->Set_astext("DISTR_DEDUCT_ID", 1, "000002");
  calc->Set_astext("DEDUCT_CALC_COMM", 1, "7.25");
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << all_boxes();
  const std::string voucher = Trim_Text(calc->Get_astext("DS_DISTR_DEDUCTION", 1));
  ASSERT_FALSE(voucher.empty());
  const auto lines = [&] {
    return rows("SELECT DISTR_ID, NET_VAL, DS_SHIPMENT, S_SERIAL FROM " + table("DS_DISTR_BONUS_DEDUCT_TBL") +
                    " WHERE DS_DISTR_DEDUCTION = :V",
                {{"V", voucher}});
  };
  const auto written = lines();
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written.front().substr(0, 7), "000002|");
  EXPECT_NE(written.front().find("|B1D3|"), std::string::npos) << written.front();
  auto& again = load("B1D3");
  EXPECT_EQ(Trim_Text(again.Grid("DISTR_DEDUCT_GRID")->Get_astext("DS_DISTR_DEDUCTION", 1)), voucher);
  ASSERT_EQ(again.do_Save_Form_Data(), 0) << all_boxes();
  EXPECT_EQ(lines(), written);
  EXPECT_EQ(Dec2Text_Decimals(again.ctrl_dec("DEDUCT_TOTAL"), 2), "7.25");
}

// A deserved-commission row opens the late-bonus payment screen for its
// distributor: closed without a save nothing changes; saved, the row takes
// the payment's voucher and amount and the header stores the new total.
TEST_P(Ship_Form_Test, ADeservedCommissionRowIsPaidThroughThePaymentScreen) {
  Cents_Amounts in_cents(id_);
  Main_Data().Today_Date = "2026-12-10";
  shipment("B1P5", "0");
  invoice("B1IP5", "B1P5", "", "100");
  row("DS_MONTH_DISTR_NET_BONUS_TBL", {{"DISTR_ID", "000002"}, {"PERIOD_DATE", "2026-11-01"},
                                       {"EXP_DATE", "2027-02-01"}, {"BONUS_TYPE", "1"}, {"TRANS_STATUS", "0"},
                                       {"TRANS_AMOUNT", "40"}, {"BONUS_AMOUNT", "40"}});
  auto& form = load("B1P5");
  O_Grid* pay = form.Grid("DISTR_BONUS_DEDUCT_GRID");
  pay->Set_astext("DISTR_BONUS_DEDUCT_ID", 1, "000002");
  Modal_Driver driver;
  driver.then([](QDialog&) {});
  EXPECT_EQ(form.Edit_Bonus_Payment(1), 0);
  EXPECT_EQ(driver.runs, 1) << all_boxes();
  EXPECT_EQ(rows("SELECT COUNT(*) FROM " + table("DS_PAY_FOR_DISTR_TBL")), std::vector<std::string>{"0"});
  EXPECT_EQ(Trim_Text(pay->Get_astext("DS_PAY_FOR_DISTR", 1)), "");

  driver.then([&](QDialog& dialog) {
    auto* screen = dialog.findChild<TT_DS_PAY_FOR_DISTR_BY_MONTH*>();
    ASSERT_NE(screen, nullptr);
    O_Grid* months = screen->Distr_Grid();
    ASSERT_GE(months->Row_Count(), 1);
    months->Set_astext("PAID_AMOUNT", 1, "40");
    EXPECT_EQ(screen->do_Save_Form_Data(), 0) << all_boxes();
  });
  EXPECT_EQ(form.Edit_Bonus_Payment(1), 0);
  const std::string voucher = Trim_Text(pay->Get_astext("DS_PAY_FOR_DISTR", 1));
  EXPECT_FALSE(voucher.empty()) << all_boxes();
  EXPECT_EQ(rows("SELECT DS_SHIPMENT FROM " + table("DS_PAY_FOR_DISTR_TBL") + " WHERE DS_PAY_FOR_DISTR = :V",
                 {{"V", voucher}}),
            std::vector<std::string>{"B1P5"});
  EXPECT_EQ(Dec2Text_Decimals(form.ctrl_dec("DEDUCT_TOTAL"), 2), "40.00");
  EXPECT_EQ(stored("B1P5", "SHIPMENT_AMOUNT").substr(0, 2), "60");
}

// Earlier addresses fill only an empty address; a company changed on a
// delivered shipment is not saved at once.
TEST_P(Ship_Form_Test, PreviousAddressesAndTheCompanyOfADeliveredShipment) {
  shipment("B1A0", "4");
  run("UPDATE " + table("DS_SHIPMENT_TBL") + " SET ADDRESS_NOTES = 'Street 9' WHERE DS_SHIPMENT = 'B1A0'", {});
  shipment("B1A1", "0");
  auto& form = load("B1A1");
  auto* combo = dynamic_cast<O_PreComboBox*>(form.Get_Control("PREV_ADDRESS"));
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->Items_Count(), 2);
  EXPECT_EQ(combo->buffer_atext(0), "Home 1");
  EXPECT_EQ(combo->buffer_atext(1), "Street 9");
  T_Logic ok = kLogicTrue;
  combo->SetSelected_Item(1);
  form.PREV_ADDRESSValidate(combo, ok);
  EXPECT_EQ(form.ctrl_text("ADDRESS_NOTES"), "Street 9");
  combo->SetSelected_Item(0);
  form.PREV_ADDRESSValidate(combo, ok);
  EXPECT_EQ(form.ctrl_text("ADDRESS_NOTES"), "Street 9");

  for (const char* comp : {"01000001", "01000002"})
    row("DS_SHIPMENT_COMP_TBL", {{"DS_SHIPMENT_COMP", comp}, {"ANAME", comp}, {"LNAME", comp}, {"ID_LEVEL", "1"},
                                 {"DETAILED", "1"}});
  shipment("B1A3", "3");
  invoice("B1IA3", "B1A3");
  run("UPDATE " + table("DS_SHIPMENT_TBL") + " SET DS_SHIPMENT_COMP = '01000001' WHERE DS_SHIPMENT = 'B1A3'", {});
  auto& delivered = load("B1A3");
  enter(delivered, "DS_SHIPMENT_COMP", "01000002");
  EXPECT_EQ(stored("B1A3", "DS_SHIPMENT_COMP"), "01000001");
}

// The screen with the sales-order panel and the deduction page, in both
// languages.
TEST_P(Ship_Form_Test, GrabbedInEnglishAndArabic) {
  order("SO000021", "ST5-2/1");
  shipment("B1G1", "0", "000000TO");
  invoice("B1IG1", "B1G1", "SO000021", "100.10");
  row("DS_DISTR_BONUS_DEDUCT_TBL", {{"DS_DISTR_DEDUCTION", "B1XG"}, {"DISTR_ID", "000002"}, {"NET_VAL", "4.04"},
                                    {"DS_SHIPMENT", "B1G1"}, {"COUNTER", "1"}, {"VOID", "0"}});
  for (const auto& [language, tag] : {std::pair{LATIN, "en"}, std::pair{ARABIC, "ar"}}) {
    auto& form = load("B1G1", language);
    auto* pages = form.findChild<QTabWidget*>("O_Page_Form1");
    ASSERT_NE(pages, nullptr);
    pages->setCurrentIndex(2);
    // The document buttons, shown as the menu's permissions show them.
    for (const char* id : {"Show_invoice_Btn", "Show_Ret_invoice_Btn", "Show_Change_inv_Btn", "Show_Change_gift_Btn",
                           "stock_issue_Btn"})
      if (o_button* b = Find_Form_Button(&form, id)) b->show();
    grab(form, std::string("ship_form_") + tag);
    EXPECT_EQ(form.ctrl_text("SO_SERIAL_NO"), "ST5-2/1");
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, Ship_Form_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

}  // namespace
}  // namespace vdo::testing_ship_screens
