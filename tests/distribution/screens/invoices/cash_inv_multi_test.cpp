// The multi cash-invoice screen, on both engines, offscreen: the shift's
// date (today without a shift), lists that take no typed, inserted or
// deleted row, the cash invoice and cash return screens it opens (reused
// when open, the distributor copied only into an empty field) adding their
// saved numbers to its lists, and the print-all through a recording print
// sink: every listed invoice, then every return, once and in grid order,
// then -2002 and the screen cleared.
#include "distribution/screens/invoices/cash_inv_multi_form.h"

#include "distribution/screens/invoices/inv_form_fixture.h"

#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "distribution/screens/invoices/cash_inv_form.h"
#include "distribution/screens/invoices/ret_inv_form.h"
#include "forms/base/open_forms.h"
#include "forms/base/report_services.h"
#include "forms/engine/data_form.h"
#include "forms/screens/screen_class.h"
#include "forms/toolbars/tool_bars.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "grids/grid/table_grid.h"
#include "session/messages.h"
#include "session/stored_params.h"

namespace vdo {
namespace {

using testing_inv::Engine;
using testing_inv::Inv_Form_Test;

// Printers "P1" and "P2"; each print recorded as the type and number the
// printed screen shows.
class Recording_Output : public O_Output_Services {
 public:
  std::vector<std::string> Printer_Names() override { return {"P1", "P2"}; }
  std::string Current_Printer() override { return current; }
  bool Select_Printer(const std::string& name) override {
    current = name;
    return true;
  }
  T_Logic Print_Form_Preprint(U_Abs_form& form, int) override {
    auto* invoice = dynamic_cast<TD_E_ABS_INV*>(&form);
    auto* doc = invoice != nullptr ? dynamic_cast<O_Control*>(invoice->Get_Control("DOC_ID")) : nullptr;
    printed.push_back((invoice != nullptr ? invoice->Inv_Type() : std::string("?")) + " " +
                      (doc != nullptr ? Trim_Text(doc->GetAsText()) : std::string()) + "@" + current);
    return kLogicTrue;
  }
  T_Logic Print_Preprint_Layout(U_Abs_form&, const std::string& layout, int) override {
    printed.push_back(layout);
    return kLogicTrue;
  }
  std::string current = "P2";
  std::vector<std::string> printed;
};

class Cash_Inv_Multi_Test : public Inv_Form_Test {
 protected:
  void SetUp() override {
    Inv_Form_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    previous_ = Register_Output_Services(&output_);
    // A parameter table of the test's own: the invoice screens this one
    // makes read their parameters from it.
    Register_Params_Schema();
    params_info_ = Find_Table_Info_By_Name("S_PARAM_TBL");
    ASSERT_NE(params_info_, nullptr);
    previous_params_id_ = params_info_->Table_Id();
    params_info_->SetTable_Id(prefix_);
    params_info_->SetTable_Is_Exist(ltNon);
    const std::string table = Build_Absolute_Table_Name(kSession, params_info_);
    drop_later(table);
    const Table_Schema* schema = Find_Table_Schema("S_PARAM_TBL");
    ASSERT_NE(schema, nullptr);
    ASSERT_EQ(Apply_Table_Schema(*setup_, table, Table_Schema_Columns(*schema), schema->key), 0)
        << setup_->last_error().message;
  }
  void TearDown() override {
    // The invoice screens it opened belong to the application: closed here.
    for (const char* id : {"D_E_CA_INV", "D_E_RC_INV"})
      while (O_Form* open = Find_Open_O_Form(id)) delete open;
    screens_.clear();
    Register_Output_Services(previous_);
    if (params_info_ != nullptr) {
      params_info_->SetTable_Id(previous_params_id_);
      params_info_->SetTable_Is_Exist(ltNon);
    }
    Inv_Form_Test::TearDown();
  }
  // The fixture's company, its centre and printing stored as parameters
  // (the hidden and opened invoice screens read their own).
  void make_multi_company(int n) {
    make_company(comp(n));
    for (const auto& [id, value] : {std::pair<const char*, const char*>{"SA_DEF_SL_LOC", "1"},
                                    {"SA_DEF_ST", "S001"},
                                    {"SA_PRINT_INV", "1"},
                                    {"SA_INV_PRINTER", "P1"}})
      ASSERT_EQ(Save_Param(kSession, "SA", comp(n), "NO", id, value), 0) << id;
    session_.error_no = 0;
  }
  // A stored invoice or return with its total.
  void stored(const std::string& type, const std::string& id, const std::string& distr, const char* total,
              const std::string& org = "") {
    stored_invoice(type, id, "1", "SA", "", org);
    run_setup("UPDATE " + physical("AR_INV_TBL") + " SET DISTR_ID = '" + distr + "', INV_NET_AFTER_TAX = " + total +
              " WHERE FLAG_TYPE = '" + type + "' AND DOC_ID = '" + id + "'");
  }
  TT_DS_Cash_Inv_multi& open_multi(T_Language language = LATIN) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TT_DS_Cash_Inv_multi", nullptr, kSession);
    auto* form = dynamic_cast<TT_DS_Cash_Inv_multi*>(made.get());
    EXPECT_NE(form, nullptr) << (log_.entries.empty() ? "" : log_.entries.back());
    if (form == nullptr) throw std::runtime_error("no multi screen");
    made.release();
    screens_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    session_.error_no = 0;
    form->SetOwner_Module_Id("SA");
    form->Perm().Set_Full_Permission();
    form->Start_Form(form);
    form->Set_Lang(language);
    return *form;
  }
  // A saved number as the invoice screens hand it over: a new row of the
  // column, validated.
  static void add_number(O_Grid& grid, const char* column, const std::string& id) {
    int row = grid.Row_Count();
    if (row == 0 || grid.Empty_Row(row) != kLogicTrue) row = grid.Add_Empty_Row();
    grid.Set_astext(column, row, id);
    EXPECT_EQ(grid.Valid_Cell(column, row), kLogicTrue) << id;
  }
  static std::vector<std::string> column(O_Grid& grid, const char* id) {
    std::vector<std::string> values;
    for (int row = 1; row <= grid.Row_Count(); ++row)
      if (const std::string v = Trim_Text(grid.Get_astext(id, row)); !v.empty()) values.push_back(v);
    return values;
  }
  static std::string text(U_Abs_form& form, const char* name) {
    auto* c = dynamic_cast<O_Control*>(dynamic_cast<o_preForm&>(form).Get_Control(name));
    return c != nullptr ? Trim_Text(c->GetAsText()) : std::string("<none>");
  }
  static std::string number(U_Abs_form& form, const char* name) {
    auto* c = dynamic_cast<O_Control*>(dynamic_cast<o_preForm&>(form).Get_Control(name));
    return c != nullptr ? Num2Text(c->GetAsNum()) : std::string("<none>");
  }
  static void set_text(U_Abs_form& form, const char* name, const std::string& value) {
    auto* c = dynamic_cast<O_Control*>(dynamic_cast<o_preForm&>(form).Get_Control(name));
    ASSERT_NE(c, nullptr) << name;
    c->SetAsText(value);
    c->DoValidate();
  }

  std::vector<std::string> rows_of_sql(const std::string& sql) {
    std::vector<std::string> out;
    Db_Result result = select(sql);
    for (result.first(); !result.is_empty() && !result.eof(); result.next()) {
      const Column_Value& v = result.value(0);
      Decimal d;
      out.push_back(Text2Dec(Trim_Text(v.text), d) == 0 ? Dec2Text(d) : Trim_Text(v.text));
    }
    return out;
  }
  bool shown_done() {
    for (const auto& box : messages_.boxes)
      if (box.text.find(Get_Message_LText(kMsg_Operation_Done)) != std::string::npos) return true;
    return false;
  }
  Recording_Output output_;
  O_Output_Services* previous_ = nullptr;
  O_Table_Info* params_info_ = nullptr;
  std::string previous_params_id_;
  std::vector<std::unique_ptr<TT_DS_Cash_Inv_multi>> screens_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Cash_Inv_Multi_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// Without an open shift the date is today's and the shift empty; with one
// it is the shift's opening day. Neither list takes a typed, inserted,
// appended or deleted row.
TEST_P(Cash_Inv_Multi_Test, TheShiftDateAndListsThatTakeOnlySavedDocuments) {
  make_multi_company(61);
  Main_Data().Today_Date = "2024-05-14";
  TT_DS_Cash_Inv_multi& form = open_multi();
  EXPECT_EQ(form.Shift_Id(), "");
  auto* date = dynamic_cast<O_Control*>(form.Get_Control("DOC_DATE"));
  ASSERT_NE(date, nullptr);
  EXPECT_EQ(Trim_Text(date->GetAsDate()), "2024-05-14");
  EXPECT_EQ(text(form, "LOC_ID"), "1");
  run_setup("INSERT INTO " + physical("DS_SHIFT_TBL") +
            " (S_SERIAL, SHIFT_ID, SHIFT_STATUS, LAST_OPEN_DATE) VALUES ('S7', '7', '1', '2024-05-09')");
  TT_DS_Cash_Inv_multi& shifted = open_multi();
  EXPECT_EQ(shifted.Shift_Id(), "7");
  EXPECT_EQ(Trim_Text(dynamic_cast<O_Control*>(shifted.Get_Control("DOC_DATE"))->GetAsDate()), "2024-05-09");

  stored("CA", "1200000001", "120001", "11");
  stored("RC", "1200000002", "120002", "4", "1200000001");
  add_number(*form.Inv_Grid(), "INV_DOC_ID", "1200000001");
  add_number(*form.Ret_Inv_Grid(), "RET_INV_ID", "1200000002");
  for (O_Grid* grid : {form.Inv_Grid(), form.Ret_Inv_Grid()}) {
    SCOPED_TRACE(grid == form.Inv_Grid() ? "invoices" : "returns");
    const int rows = grid->Row_Count();
    grid->Go_To_Row(1, 1);
    grid->Insert_Current_Row_By_Key();
    EXPECT_NE(grid->Can_Append_Row(), kLogicTrue);
    grid->Delete_Current_Row_By_Key();
    EXPECT_EQ(grid->Row_Count(), rows);
    // The number column is shown, never typed into.
    EXPECT_NE(grid->get_column(1)->Start_Mode(), CONTROL_IS_EDITED);
  }
  EXPECT_EQ(column(*form.Inv_Grid(), "INV_DISTR_ID"), std::vector<std::string>{"120001"});
  EXPECT_EQ(number(form, "INVOICES_TOTAL"), "11");
  EXPECT_EQ(column(*form.Ret_Inv_Grid(), "RET_ORG_INV_ID"), std::vector<std::string>{"1200000001"});
  EXPECT_EQ(number(form, "RETURN_TOTAL"), "4");
  EXPECT_TRUE(form.Ret_Inv_Grid()->isHidden());
  // A number that names no cash invoice is refused.
  const int before = form.Inv_Grid()->Row_Count();
  const int row = form.Inv_Grid()->Add_Empty_Row();
  form.Inv_Grid()->Set_astext("INV_DOC_ID", row, "1200000002");
  EXPECT_NE(form.Inv_Grid()->Valid_Cell("INV_DOC_ID", row), kLogicTrue);
  (void)before;
}

// The cash invoice screen opened from here: the distributor copied into its
// empty DISTR_ID, the open screen reused with its own distributor kept, and
// an invoice saved there listed here with its total; the return screen
// hands over its numbers the same way.
TEST_P(Cash_Inv_Multi_Test, TheOpenedScreensAddTheirSavedNumbers) {
  make_multi_company(62);
  TT_DS_Cash_Inv_multi& form = open_multi();
  set_text(form, "DISTR_ID", "120002");
  o_preForm* opened = form.Open_Invoice_Form();
  ASSERT_NE(opened, nullptr);
  auto* invoice = dynamic_cast<TD_E_CA_INV*>(opened);
  ASSERT_NE(invoice, nullptr);
  EXPECT_EQ(text(*invoice, "DISTR_ID"), "120002");
  EXPECT_EQ(invoice->cash_inv_id_col(), form.Inv_Grid()->get_column_by_id("INV_DOC_ID"));
  set_text(*invoice, "DISTR_ID", "120001");
  set_text(form, "DISTR_ID", "120002");
  EXPECT_EQ(form.Open_Invoice_Form(), opened);
  EXPECT_EQ(text(*invoice, "DISTR_ID"), "120001");

  // A cash invoice of A x 2 saved in the opened screen.
  for (const auto& [name, value] : {std::pair<const char*, const char*>{"DS_INV_TAX_PERCENT", "14"},
                                    {"DS_NO_INV_IF_RSRV", "1"},
                                    {"DS_SHOW_ORDER_IN_INVOICE", "0"},
                                    {"DS_USE_ITEM_CLASSIFY", "0"}})
    invoice->Get_Ds_Params()->Set_Param_Text(name, value);
  invoice->Perm().Set_Full_Permission();
  ASSERT_EQ(enter(*invoice, 1, "A", "2"), kLogicTrue) << last_box();
  invoice->F_Change_Flag = kLogicFalse;
  output_.printed.clear();
  invoice->do_Save_Form_Data();
  const std::vector<std::string> saved = column(*form.Inv_Grid(), "INV_DOC_ID");
  ASSERT_EQ(saved.size(), 1u) << last_box();
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("AR_INV_TBL") + " WHERE FLAG_TYPE = 'CA' AND DOC_ID = '" +
                     saved[0] + "'"),
            1);
  EXPECT_EQ(column(*form.Inv_Grid(), "INV_DISTR_ID"), std::vector<std::string>{"120001"});
  const std::vector<std::string> total = rows_of_sql("SELECT INV_NET_AFTER_TAX FROM " + physical("AR_INV_TBL") +
                                                    " WHERE FLAG_TYPE = 'CA' AND DOC_ID = '" + saved[0] + "'");
  ASSERT_EQ(total.size(), 1u);
  EXPECT_EQ(Num2Text(form.Inv_Grid()->Get_asnum("TOTAL_INVOICE", 1)), total[0]);
  EXPECT_NE(number(form, "INVOICES_TOTAL"), "0");
  // Listed here, not printed there.
  EXPECT_EQ(output_.printed, std::vector<std::string>{});

  // The cash return screen gets the empty-field rule and its column.
  o_preForm* ret = form.Open_Ret_Invoice_Form();
  ASSERT_NE(ret, nullptr);
  auto* ret_inv = dynamic_cast<TD_E_RC_INV*>(ret);
  ASSERT_NE(ret_inv, nullptr);
  EXPECT_EQ(text(*ret_inv, "DISTR_ID"), "120002");
  EXPECT_EQ(ret_inv->cash_inv_id_col(), form.Ret_Inv_Grid()->get_column_by_id("RET_INV_ID"));
  EXPECT_EQ(form.Open_Ret_Invoice_Form(), ret);
  stored("RC", "1200000009", "120002", "3", saved[0]);
  auto* doc = dynamic_cast<O_Control*>(ret_inv->Get_Control("DOC_ID"));
  ASSERT_NE(doc, nullptr);
  doc->SetAsText("1200000009");
  EXPECT_TRUE(ret_inv->Add_To_Cash_Inv_Column());
  EXPECT_EQ(column(*form.Ret_Inv_Grid(), "RET_INV_ID"), std::vector<std::string>{"1200000009"});
  EXPECT_EQ(number(form, "RETURN_TOTAL"), "3");
}

// Print-all: each listed invoice and then each return printed once, in
// grid order, through hidden screens; then -2002 and the screen cleared.
// With empty lists only -2002.
TEST_P(Cash_Inv_Multi_Test, PrintAllPrintsEveryListedDocumentOnceThenClears) {
  make_multi_company(63);
  stored("CA", "1200000003", "120001", "5");
  stored("CA", "1200000001", "120002", "7");
  stored("RC", "1200000002", "120001", "2", "1200000003");
  TT_DS_Cash_Inv_multi& form = open_multi();
  add_number(*form.Inv_Grid(), "INV_DOC_ID", "1200000003");
  add_number(*form.Inv_Grid(), "INV_DOC_ID", "1200000001");
  add_number(*form.Ret_Inv_Grid(), "RET_INV_ID", "1200000002");
  messages_.clear();
  output_.printed.clear();
  ASSERT_TRUE(form.Panel()->click_btn("SYS_BTN_PRINT"));
  EXPECT_EQ(output_.printed,
            (std::vector<std::string>{"CA 1200000003@P1", "CA 1200000001@P1", "RC 1200000002@P1"}));
  EXPECT_TRUE(shown_done()) << last_box();
  EXPECT_EQ(column(*form.Inv_Grid(), "INV_DOC_ID"), std::vector<std::string>{});
  EXPECT_EQ(column(*form.Ret_Inv_Grid(), "RET_INV_ID"), std::vector<std::string>{});
  // The printer chosen before is chosen again.
  EXPECT_EQ(output_.current, "P2");

  messages_.clear();
  output_.printed.clear();
  form.Print_All(nullptr);
  EXPECT_EQ(output_.printed, std::vector<std::string>{});
  EXPECT_EQ(messages_.boxes.size(), 1u);
  EXPECT_TRUE(shown_done());
}

TEST_P(Cash_Inv_Multi_Test, TheScreenInBothLanguages) {
  make_multi_company(64);
  stored("CA", "1200000001", "120001", "11.5");
  for (T_Language language : {LATIN, ARABIC}) {
    TT_DS_Cash_Inv_multi& form = open_multi(language);
    set_text(form, "DISTR_ID", "120001");
    add_number(*form.Inv_Grid(), "INV_DOC_ID", "1200000001");
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    grab(form, std::string("cash_inv_multi_") + (language == LATIN ? "en" : "ar"));
    form.hide();
  }
}

}  // namespace
}  // namespace vdo
