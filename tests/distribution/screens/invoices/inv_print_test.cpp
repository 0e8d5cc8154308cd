// The invoice screen's printing, its invoice log and its filling from a
// sales order, on both engines, offscreen, with a recording print sink in
// place of the output services: what prints on which printer, the printer
// selected before selected again; only a new cash invoice writes its log
// line; open orders of this centre only, of the invoice's type, their gift
// and reserve lines left out, the reference rules of order-driven
// invoicing; every filter value bound.
#include "distribution/screens/invoices/inv_form.h"

#include "distribution/screens/invoices/inv_form_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "forms/base/report_services.h"

namespace vdo {
namespace {

using testing_inv::Engine;
using testing_inv::Inv_Form_Test;

// Printers "P1", "P2", "P3" installed; every print and selection recorded.
class Recording_Output : public O_Output_Services {
 public:
  std::vector<std::string> Printer_Names() override { return {"P1", "P2", "P3"}; }
  std::string Current_Printer() override { return current; }
  bool Select_Printer(const std::string& name) override {
    for (const std::string& p : Printer_Names())
      if (p == name) {
        current = name;
        return true;
      }
    return false;
  }
  T_Logic Print_Form_Preprint(U_Abs_form&, int) override {
    printed.push_back("form@" + current);
    return kLogicTrue;
  }
  T_Logic Print_Preprint_Layout(U_Abs_form&, const std::string& layout, int) override {
    printed.push_back(layout + "@" + current);
    return kLogicTrue;
  }
  std::string current = "P2";
  std::vector<std::string> printed;
};

class Inv_Print_Test : public Inv_Form_Test {
 protected:
  void SetUp() override {
    Inv_Form_Test::SetUp();
    previous_ = Register_Output_Services(&output_);
  }
  void TearDown() override {
    Register_Output_Services(previous_);
    Inv_Form_Test::TearDown();
  }
  TD_E_ABS_INV& invoice(const std::string& type, const std::string& shipment = "") {
    TD_E_ABS_INV& form = open(LATIN, type, shipment);
    EXPECT_EQ(type_in(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
    EXPECT_EQ(enter(form, 1, "A", "2"), kLogicTrue) << last_box();
    form.F_Change_Flag = kLogicFalse;  // as the offers run leaves it
    return form;
  }
  static T_Logic type_in(TD_E_ABS_INV& form, const char* name, const std::string& value) {
    return type(form, name, value);
  }
  static void params(TD_E_ABS_INV& form, std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const auto& [name, value] : values) form.Get_Ds_Params()->Set_Param_Text(name, value);
  }
  std::vector<std::string> log_lines() {
    std::vector<std::string> lines;
    std::ifstream in(session_.path + kInvoice_Log);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
  static constexpr const char* kInvoice_Log = "DS_INVOICES.log";
  Recording_Output output_;
  O_Output_Services* previous_ = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Engines, Inv_Print_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// Only a new cash invoice writes one whole line, "not printed" without a
// printer; a change and a credit invoice write none.
TEST_P(Inv_Print_Test, OnlyANewCashInvoiceIsLogged) {
  make_company(comp(31));
  TD_E_ABS_INV& cash = invoice("CA");
  params(cash, {{"SA_PRINT_INV", "1"}, {"SA_INV_PRINTER", ""}});
  ASSERT_EQ(cash.do_Save_Form_Data(), 0) << last_box();
  const std::string id = Trim_Text(control(cash, "DOC_ID")->AsText());
  std::vector<std::string> lines = log_lines();
  ASSERT_EQ(lines.size(), 1u);
  const std::string head = "not printed -- inv no " + id + "- inv date 2024-05-10- distr 120001 amount ";
  EXPECT_EQ(lines[0].substr(0, head.size()), head) << lines[0];
  EXPECT_NE(lines[0].find("- User Id : <"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(">  Date :<2024-05-10>  Time :<"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[0].substr(lines[0].size() - 2), "> ");
  EXPECT_TRUE(output_.printed.empty());

  // Printed on its printer: "is  printed".
  TD_E_ABS_INV& second = invoice("CA");
  params(second, {{"SA_PRINT_INV", "1"}, {"SA_INV_PRINTER", "P3"}});
  ASSERT_EQ(second.do_Save_Form_Data(), 0) << last_box();
  lines = log_lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].substr(0, 15), "is  printed -- ");
  EXPECT_EQ(output_.printed, std::vector<std::string>{"form@P3"});
  EXPECT_EQ(output_.current, "P2") << "the printer selected before";

  // A change of a saved invoice and a credit invoice: no line.
  second.Do_Clear_Form(&second);
  ASSERT_EQ(type_in(second, "DOC_ID", id), kLogicTrue) << last_box();
  ASSERT_EQ(second.do_Save_Form_Data(), 0) << last_box();
  TD_E_ABS_INV& credit = invoice("CR", "SH1");
  ASSERT_EQ(credit.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(log_lines().size(), 2u);
}

// Which copy prints where, for the types and their printers.
TEST_P(Inv_Print_Test, EachTypePrintsOnItsPrinter) {
  make_company(comp(32));
  struct Case {
    const char* name;
    const char* type;
    const char* shipment;
    bool force;
    const char* inv_printer;  // SA_INV_PRINTER, or SA_CR_INV_PRINTER for "CR"
    const char* stk_printer;
    std::vector<std::string> printed;
  };
  const Case cases[] = {
      {"cash on its printer, the note on the store's", "CA", "", false, "P3", "P1", {"form@P3", "CA_STK_INV@P1"}},
      {"cash whose printer is missing", "CA", "", false, "PX", "", {}},
      {"credit in a shipment", "CR", "SH1", false, "P3", "P1", {}},
      {"credit in a shipment, forced", "CR", "SH1", true, "P3", "P1", {"form@P3", "CR_STK_INV@P1"}},
      {"credit whose printer is missing: the first", "CR", "SH1", true, "PX", "", {"form@P1"}},
      {"return of a cash invoice", "RC", "", false, "P3", "P2", {"form@P3", "RET_CA_STK_INV@P2"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The invoice as stored; the screen showing it.
    const std::string id = "120000001" + std::to_string(++n);
    stored_invoice(c.type, id, "1", "SA", c.shipment);
    TD_E_ABS_INV& form = open(LATIN, c.type, c.shipment);
    control(form, "DOC_ID")->SetAsText(id);
    control(form, "DISTR_ID")->SetAsText("120001");
    params(form, {{"SA_PRINT_INV", "1"},
                  {"SA_PRINT_STK", "1"},
                  {std::string(c.type) == "CR" ? "SA_CR_INV_PRINTER" : "SA_INV_PRINTER", c.inv_printer},
                  {"SA_STK_PRINTER", c.stk_printer}});
    form.force_print = c.force;
    output_.printed.clear();
    output_.current = "P2";
    EXPECT_EQ(form.Print_Invoice(), c.printed.empty() ? kLogicFalse : kLogicTrue);
    EXPECT_EQ(output_.printed, c.printed);
    EXPECT_EQ(output_.current, "P2");
  }
  // A return of a credit invoice never prints here.
  stored_invoice("RD", "1200000099", "1", "SA", "SH1");
  TD_E_ABS_INV& form = open(LATIN, "RD", "SH1");
  control(form, "DOC_ID")->SetAsText("1200000099");
  control(form, "DISTR_ID")->SetAsText("120001");
  params(form, {{"SA_PRINT_INV", "1"}, {"SA_INV_PRINTER", "P1"}});
  form.force_print = true;
  output_.printed.clear();
  EXPECT_EQ(form.Print_Invoice(), kLogicFalse);
  EXPECT_TRUE(output_.printed.empty());
  // Nor does an invoice the table does not hold.
  TD_E_ABS_INV& unsaved = invoice("CA");
  params(unsaved, {{"SA_PRINT_INV", "1"}, {"SA_INV_PRINTER", "P1"}});
  EXPECT_EQ(unsaved.Print_Invoice(), kLogicFalse);
  EXPECT_TRUE(output_.printed.empty());
}

// Open orders of this centre and type; their own lines only; the
// reference rules of order-driven invoicing.
TEST_P(Inv_Print_Test, AnOpenOrderOfThisCentreFillsTheInvoice) {
  make_company(comp(33));
  const auto order = [&](const char* id, const char* centre, const char* closed, const char* type,
                         const char* reference) {
    run_setup("INSERT INTO " + physical("SA_SALES_ORDER_HEADER_TBL") +
              " (DOC_ID, DOC_DATE, DISTR_ID, SL_LOC_ID, CLOSEDFLAG, SO_INV_TYPE, ADELIVERY, AREMARKS, LREMARKS) "
              "VALUES ('" + id + "', '2024-05-01', '120002', '" + centre + "', '" + closed + "', '" + type + "', '" +
              reference + "', 'ar', 'Deliver fast')");
  };
  order("12000001", "1", "0", "CA", "R1");
  order("12000002", "2", "0", "CA", "R2");
  order("12000003", "1", "1", "CA", "R3");
  order("12000004", "1", "0", "CR", "R4");
  order("12000005", "1", "0", "CA", "ABCDEF");
  const auto line = [&](const char* order_id, const char* counter, const char* item, const char* gift,
                        const char* qty, const char* unit) {
    run_setup("INSERT INTO " + physical("SA_SALES_ORDER_TRANS_TBL") +
              " (DOC_ID, COUNTER, ITEM_ID, GIFT_TYPE, QTY_REQ, UNIT_PRICE, ITEM_BP, ITEM_BV, UNIT, SO_INV_TYPE) "
              "VALUES ('" + order_id + "', '" + counter + "', '" + item + "', '" + gift + "', " + qty +
              ", 9, 25, 15, " + unit + ", 'CA')");
  };
  line("12000001", "0001", "A", "0", "2", "NULL");
  line("12000001", "0002", "B", "7", "1", "NULL");
  line("12000001", "0003", "B", "0", "4", "'00000000000000000000'");
  line("12000001", "0004", "B", "0", "3", "NULL");
  line("12000005", "0001", "A", "0", "1", "NULL");

  struct Case {
    const char* name;
    const char* order_id;
    const char* cash_credit;  // DS_SO_CASH_CREDIT
    const char* category;     // "SHIPMENT_CATEGORY"
    const char* max_order;    // "MAX_ORDER"
    bool valid;
  };
  const Case cases[] = {
      {"another centre's order", "12000002", "0", "", "0", false},
      {"a closed order", "12000003", "0", "", "0", false},
      {"a credit order on a cash invoice", "12000004", "1", "", "0", false},
      {"a credit order when types are not kept apart", "12000004", "0", "", "0", true},
      {"a bulk reference without a batch", "12000005", "0", "O", "0", false},
      {"a bulk reference in a batch", "12000005", "0", "O", "3", true},
      {"an open order of this centre", "12000001", "1", "", "0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TD_E_ABS_INV& form = open();
    params(form, {{"DS_SO_CASH_CREDIT", c.cash_credit}});
    form.set_extra_value("SHIPMENT_CATEGORY", c.category);
    form.set_extra_value("MAX_ORDER", c.max_order);
    form.set_extra_value("ORDER_STAMP", "ABC");
    EXPECT_EQ(type_in(form, "SO_ID", c.order_id), c.valid ? kLogicTrue : kLogicFalse) << last_box();
  }
  // The filled invoice: the distributor, remarks, the order's own sold lines.
  TD_E_ABS_INV& form = forms_.back().operator*();
  EXPECT_EQ(control(form, "DISTR_ID")->AsText(), "120002");
  EXPECT_EQ(control(form, "REMARKS")->GetLText(), "Deliver fast");
  O_Grid& grid = *form.Voucher_Grid();
  std::vector<std::string> filled;
  for (int row = 1; row <= grid.Row_Count(); ++row)
    if (grid.Empty_Row(row) != kLogicTrue)
      filled.push_back(Trim_Text(grid.Get_astext("ITEM_ID", row)) + " " + cell(form, "ST_QTY", row) + " " +
                       cell(form, "QTY", row) + " " + Trim_Text(grid.Get_astext("SEARCH_FILTER", row)));
  EXPECT_EQ(filled, (std::vector<std::string>{"A 2 2 IS_ORDER", "B 3 3 IS_ORDER"}));

  // The search filter binds its values: a centre id with a quote stays a value.
  O_Control* so = control(form, "SO_ID");
  control(form, "LOC_ID")->SetAsText("1'--");
  O_Flds bound;
  form.SO_IDSearch_Query_Filter_Event(so, bound);
  EXPECT_EQ(so->SQL_Where().find("1'--"), std::string::npos) << so->SQL_Where();
  ASSERT_NE(bound.Fld_Is_Exist("SO_LOC_ID"), nullptr);
  EXPECT_EQ(bound.Name_AsText("SO_LOC_ID"), "1'--");
  EXPECT_NE(so->SQL_Where().find("A.SO_INV_TYPE = ##SO_INV_TYPE"), std::string::npos);
  EXPECT_NE(form.SO_Valid_Filter().find("(SL_LOC_ID=\"1'--\")"), std::string::npos) << form.SO_Valid_Filter();
}

}  // namespace
}  // namespace vdo
