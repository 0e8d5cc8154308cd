// The distributor screen on both engines, offscreen, its rows read back
// with plain SQL: registrations as a table (order, code, level, id, branch
// prefix, year status, paid fee); the name, identity and telephone checks;
// one transaction for the distributor, its extra data, its kit voucher and
// its fee invoice, with nothing printed when any of it is refused; an
// existing distributor's save leaves the tree's columns alone and its
// delete sees sons saved since the load; two stations registering under
// one sponsor at once; both pages grabbed in both languages; and the
// network road through the real screens: registrations, the tree view, a
// sponsor-change request carried out, the whole rebuild changing nothing.
#include "distribution/screens/distributors/distr_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/edit.h"
#include "controls/panels/buttons.h"
#include "controls/panels/page_control.h"
#include "controls/panels/panels.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/status.h"
#include "data/db/faults.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/ds_system.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/stock_vouchers.h"
#include "distribution/core/stock_db_fixture.h"
#include "distribution/invoices/fee_invoice_voucher.h"
#include "distribution/invoices/inv_schema.h"
#include "distribution/network/distr_extra.h"
#include "distribution/network/distr_register.h"
#include "distribution/network/icode.h"
#include "distribution/network/pay_db_fixture.h"
#include "distribution/network/pay_voucher.h"
#include "distribution/network/starter_kit.h"
#include "distribution/screens/distr_screens.h"
#include "distribution/screens/distributors/distr_extra_form.h"
#include "distribution/screens/network/change_sponsor_form.h"
#include "distribution/screens/network/distr_tree_form.h"
#include "distribution/screens/network/network_maint_forms.h"
#include "distribution/screens/network/sponsor_request_form.h"
#include "controls/trees/id_tree_control.h"
#include "controls/edits/check_box.h"
#include "controls/panels/buttons.h"
#include "forms/base/report_services.h"
#include "forms/definitions/form_classes.h"
#include "forms/search/search_form.h"
#include "forms/toolbars/tool_bars.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/table_grid.h"
#include "kit/message_recorder.h"
#include "kit/temp_dir.h"
#include "session/defaults.h"
#include "session/perms.h"
#include "session/users.h"
#include "session/periods.h"
#include "session/stored_params.h"
#include "data/table_info.h"
#include "data/table_names.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Pay_Db_Test;
using testing_distr::Signal;
using Rows = std::vector<std::string>;

// What the after-commit work printed.
class Print_Recorder : public O_Output_Services {
 public:
  T_Logic Print_Form_PrePrinted(U_Abs_form&) override {
    printed.push_back("screen");
    return kLogicTrue;
  }
  T_Logic Print_Layout_PrePrinted(const std::string&, const std::string& layout, const O_Flds& fields,
                                  int argument) override {
    printed.push_back(layout + ":" + fields.AsText("DOC_TYPE") + ":" + fields.AsText("DOC_ID") + ":" +
                      std::to_string(argument));
    return kLogicTrue;
  }
  std::vector<std::string> printed;
};

// The real fee invoice, then a refusal when asked: its rows must go with
// the rest.
class Refusing_After_Invoice : public Voucher_Fee_Invoice_Service {
 public:
  int Save_Fee_Invoice(const T_Fee_Invoice_Request& request, std::string& type, std::string& id) override {
    const int rc = Voucher_Fee_Invoice_Service::Save_Fee_Invoice(request, type, id);
    return rc != 0 ? rc : kErr_Rollback;
  }
};

class Distr_Form_Test : public Pay_Db_Test {
 protected:
  void SetUp() override {
    Register_Invoice_Schema();
    Pay_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(folder_.ok());
    session_.path = folder_.path().string() + "/";
    Register_Edit_Columns();
    Register_Search_Forms();
    Register_Distr_Screens();
    Register_Stock_Classes();
    testing_distr::Register_Stock_Module();
    Register_Invoice_Services();
    previous_fee_ = Register_Fee_Invoice_Service(&fee_);
    Register_Starter_Kit_Service();
    previous_output_ = Register_Output_Services(&printer_);
    saved_today_ = Main_Data().Today_Date;
    Main_Data().Today_Date = "2024-05-10";
    saved_prefix_ = DS_Globals().Branch_Prefix;
    saved_country_ = DS_Globals().Country_Code;
    Forget_Distr_Extra_Table(kSession);
    saved_user_type_ = Current_User().Local_User_Type();
    ready_ = true;
  }
  void TearDown() override {
    forms_.clear();
    TB_DS_DISTR::Set_Before_Save_Seam(nullptr);
    if (params_info_ != nullptr) {
      params_info_->SetTable_Id(previous_params_id_);
      params_info_->SetTable_Is_Exist(ltNon);
    }
    if (ready_) {
      Register_Fee_Invoice_Service(previous_fee_);
      Register_Starter_Kit_Service(nullptr);
      Register_Output_Services(previous_output_);
      Main_Data().Today_Date = saved_today_;
      DS_Globals().Branch_Prefix = saved_prefix_;
      DS_Globals().Country_Code = saved_country_;
      Forget_Distr_Extra_Table(kSession);
      Free_Session_Periods(kSession);
      Current_User().SetLocal_User_Type(saved_user_type_);
    }
    Pay_Db_Test::TearDown();
  }
  std::string comp(int n) const { return std::to_string(GetParam() == Engine::sqlite ? 940 + n : 960 + n); }

  // The company: centre "1", sponsor 120001 (level 1, order 1) with sons
  // at centre "1" holding orders 1, 2 and 4, a fee item and a kit item
  // with stock in store S1, the starter-kit package.
  void make_company(const std::string& company) {
    make_pay_company(company);
    // The engine marks a typed key in use in a system table, made here when
    // missing and never dropped (other tests on the server use it too).
    const Table_Schema* in_use = Find_Table_Schema("S_CONCURENCY_TBL");
    ASSERT_NE(in_use, nullptr);
    ASSERT_EQ(Apply_Table_Schema(*setup_, physical("S_CONCURENCY_TBL"), Table_Schema_Columns(*in_use), in_use->key), 0);
    db_->force_Read_Db_Tables();
    Get_Session_Periods(kSession, "SA")->SetYear_Start("2024-01-01");
    add_centre("1", "c1", "Centre 1");
    const std::string root = Make_ICode("", 1, "1");
    add_distr("120001", "", "1", 1, 1, root);
    const int orders[] = {1, 2, 4};
    for (int i = 0; i < 3; ++i)
      add_distr("12000" + std::to_string(i + 2), "120001", "1", 2, orders[i], Make_ICode(root, orders[i], "1"));
    run_setup("UPDATE " + physical("DS_DISTR_TBL") + " SET ANAME = DISTR_ID, LNAME = DISTR_ID");
    run_setup("INSERT INTO " + physical("ST_ITEM_TBL") +
              " (S_SERIAL, ITEM_ID, ITEM_TYPE, COST) VALUES ('1', 'FEE', '1', 0), ('2', 'KIT1', '2', 7.5)");
    run_setup("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
              " (S_SERIAL, TRANS_TYPE, VOU_ID, COUNTER, ITEM_ID, STORE_ID, QTY, VOU_SIGN) VALUES "
              "('R1', 'ST_RC_STI_I', 'R1', '0001', 'KIT1', 'S1', 10, 1)");
    run_setup("INSERT INTO " + physical("DS_PACKAGE_UNIT_TBL") +
              " (S_SERIAL, PACKAGE_UNIT_ID, ANAME, LNAME) VALUES ('1', 'PK', 'a', 'Starter')");
    run_setup("INSERT INTO " + physical("DS_PACKAGE_UNIT_ITEMS_TBL") +
              " (S_SERIAL, PACKAGE_UNIT_ID, ITEM_ID, COUNTER, QTY) VALUES ('1', 'PK', 'KIT1', '1', 2)");
    session_.error_no = 0;
  }

  // A parameter table of the test's own, which the screens then read and
  // the parameters' rows are written to.
  void own_params_table() {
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
    db_->force_Read_Db_Tables();
  }

  TB_DS_DISTR& open(T_Language language = LATIN) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TB_DS_DISTR", nullptr, kSession);
    auto* form = dynamic_cast<TB_DS_DISTR*>(made.get());
    EXPECT_NE(form, nullptr);
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    // The parameters this company runs with.
    TC_SA_Params& params = *form->Sa_Params();
    for (const auto& [name, value] : {std::pair<const char*, const char*>{"DEF_SL_LOC", "1"},
                                      {"DEF_ST", "S1"},
                                      {"DS_REG_FEES", "50"},
                                      {"DS_INV_TAX_PERCENT", "14"},
                                      {"DS_NEW_DISTR_FEES_ITEM", "FEE"},
                                      {"DS_STARTER_KIT_PACKAGE", "PK"},
                                      {"DS_ALLOW_STARTER_KIT", "0"},
                                      {"DS_NON_STOCK_NO_TAX", "0"},
                                      {"DS_GENERATE_TAX_INV", "1"},
                                      {"ST_Z_QTY", "0"}})
      params.Set_Param_Text(name, value);
    fee_.Params = &params;
    session_.error_no = 0;
    DS_Globals().Branch_Prefix = "12";
    DS_Globals().Country_Code = "MOR";
    form->SetOwner_Module_Id("SA");
    form->Perm().Set_Full_Permission();
    form->Start_Form(form);
    form->Set_Lang(language);
    return *form;
  }
  static O_Control* control(TB_DS_DISTR& form, const char* name) {
    auto* found = dynamic_cast<O_Control*>(form.Get_Control(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // Typed as a clerk does: the text, then the control's validation.
  static T_Logic type(TB_DS_DISTR& form, const char* name, const std::string& value) {
    O_Control* c = control(form, name);
    c->SetAsText(value);
    return c->DoValidate();
  }
  // A new distributor typed under the sponsor with the name.
  void type_new(TB_DS_DISTR& form, const std::string& sponsor, const std::string& name, const std::string& id = "") {
    if (!id.empty()) { EXPECT_EQ(type(form, "DISTR_ID", id), kLogicTrue) << last_box(); }
    EXPECT_EQ(type(form, "SPONSOR_ID", sponsor), kLogicTrue);
    EXPECT_EQ(type(form, "LONG_NAME", name), kLogicTrue);
  }
  std::string last_box() { return messages_.boxes.empty() ? "<none>" : messages_.boxes.back().text; }
  std::string all_boxes() {
    std::string text;
    for (const Message_Recorder::Box& box : messages_.boxes) text += box.text + "\n";
    return text;
  }
  int rows_of(const std::string& table, const std::string& where = "") {
    return count_of("SELECT COUNT(*) FROM " + physical(table) + (where.empty() ? "" : " WHERE " + where));
  }
  // The distributor's tree, "order|code|level|sponsor".
  std::string place_of(const std::string& id) {
    Db_Result r = select_bound("SELECT DISTR_ORDER, ICODE, DISTR_LEVEL, SPONSOR_ID FROM " + physical("DS_DISTR_TBL") +
                                   " WHERE DISTR_ID = :V",
                               id);
    if (r.is_empty()) return "<none>";
    std::string out;
    for (int c = 0; c < 4; ++c) {
      std::string v = r.value(c).is_null ? "" : r.value(c).text;
      if (c != 1 && c != 3 && !v.empty()) v = std::to_string(static_cast<int>(std::stod(v)));
      out += (c > 0 ? "|" : "") + v;
    }
    return out;
  }

  static void grab(QWidget& form, const std::string& name) {
    QDir().mkpath(VDO_DISTR_SCREENS_GRAB_DIR);
    form.grab().toImage().save(QString::fromStdString(std::string(VDO_DISTR_SCREENS_GRAB_DIR) + "/" + name + ".png"));
  }

  Temp_Dir folder_{"vdo_distr_form"};
  std::vector<std::unique_ptr<TB_DS_DISTR>> forms_;
  Message_Recorder messages_;
  Print_Recorder printer_;
  Voucher_Fee_Invoice_Service fee_;
  O_Fee_Invoice_Service* previous_fee_ = nullptr;
  O_Output_Services* previous_output_ = nullptr;
  std::string saved_today_, saved_prefix_, saved_country_;
  T_User_Type saved_user_type_ = utNORMAL_USER;
  bool ready_ = false;
  O_Table_Info* params_info_ = nullptr;
  std::string previous_params_id_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Distr_Form_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Distr_Form_Test, RegistrationsTakeTheirPlaceIdAndFee) {
  make_company(comp(1));
  const std::string root = Make_ICode("", 1, "1");
  struct Case {
    const char* sponsor;
    const char* typed_id;
    const char* prefix;
    const char* fees_type;  // "0" cash, "1" credit
    int status;
    const char* id;     // the stored id
    const char* place;  // order|code|level|sponsor
    const char* paid;
  };
  const std::string son = root + "01003";
  const Case cases[] = {
      // Sons at the centre hold 1, 2, 4: order 3; the next id of the prefix.
      {"120001", "", "12", "0", 0, "120005", nullptr, "50"},
      // No sponsor (the zeros a padded empty code shows count as none):
      // level 1, one block, the root's next free order; zeros for an id draw.
      {"000000", "000000", "12", "0", 0, "120006", "2|01002|1|", "50"},
      // A credit fee is not paid at the counter.
      {"120001", "", "12", "1", 0, "120007", "5|0100101005|2|120001", "0"},
      // Without a branch prefix, or with an id outside it, nothing is kept.
      {"120001", "777777", "", "0", kErr_Empty_System_Prefix, "777777", "<none>", ""},
      {"120001", "990001", "12", "0", kErr_Doc_Prefix_Wrong, "990001", "<none>", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id));
    TB_DS_DISTR& form = open();
    type_new(form, c.sponsor, "Nour Adel", c.typed_id);
    control(form, "FEES_TYPE")->SetAsText(c.fees_type);
    DS_Globals().Branch_Prefix = c.prefix;
    messages_.clear();
    printer_.printed.clear();
    EXPECT_EQ(form.do_Save_Form_Data(), c.status) << last_box();
    const std::string place = c.place != nullptr ? c.place : "3|" + son + "|2|120001";
    EXPECT_EQ(place_of(c.id), place);
    if (c.status != 0) {
      EXPECT_TRUE(printer_.printed.empty());
      continue;
    }
    EXPECT_EQ(distr_value(c.id, "YEAR_STATUS"), "999N99999999") << "month 5 of the join date, less one";
    EXPECT_EQ(distr_value(c.id, "DISTR_STATUS"), "N");
    EXPECT_EQ(distr_value(c.id, "JOIN_DATE").substr(0, 10), "2024-05-10");
    EXPECT_EQ(distr_value(c.id, "LAST_RENEWAL_DATE").substr(0, 10), "2024-05-10");
    EXPECT_EQ(std::stod(distr_value(c.id, "REG_FEES")), 50);
    const std::string paid = distr_value(c.id, "PAID_FEES");
    EXPECT_EQ(paid.empty() || paid == "<null>" ? 0.0 : std::stod(paid), std::stod(c.paid));
    // The fee invoice of its type with the fee's row and tax; printed after
    // the commit.
    const std::string inv_type = std::string(c.fees_type) == "1" ? "CR" : "CA";
    EXPECT_EQ(form.Last_Fee_Inv_Type(), inv_type);
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("AR_INV_TBL") + " WHERE DISTR_ID = '" + c.id +
                       "' AND FLAG_TYPE = '" + inv_type + "' AND TOTAL_VAL = 50 AND INV_ADD_TAX = 7 AND "
                       "INV_NET_AFTER_TAX = 57"),
              1);
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("SA_INVOICES_ITEMS_TBL") + " WHERE DOC_ID = '" +
                       form.Last_Fee_Inv_Id() + "' AND DOC_TYPE = '" + inv_type +
                       "' AND ITEM_ID = 'FEE' AND NET_TOTAL = 50"),
              1);
    EXPECT_EQ(printer_.printed, Rows{"DISTR_INVOICE:" + inv_type + ":" + form.Last_Fee_Inv_Id() + ":2"});
  }
  // Codes stay unique.
  EXPECT_EQ(count_of("SELECT COUNT(DISTINCT ICODE) FROM " + physical("DS_DISTR_TBL")),
            rows_of("DS_DISTR_TBL"));
}

TEST_P(Distr_Form_Test, NamesIdentitiesAndTelephones) {
  make_company(comp(2));
  run_setup("UPDATE " + physical("DS_DISTR_TBL") +
            " SET DISTR_IDENT = 'ID-9', TELEPHONE = '0100', LNAME = 'Sara Ali' WHERE DISTR_ID = '120002'");
  TB_DS_DISTR& form = open();
  struct Case {
    const char* control;
    std::string value;
    T_Logic accepted;
    const char* box;  // a part of the box shown; "" none
  };
  const Case cases[] = {
      {"LONG_NAME", "Sami 2", kLogicFalse, "Invalid Data"},
      {"LONG_NAME", "Sami!", kLogicFalse, "Invalid Data"},
      {"LONG_NAME", Utf8_To_Cp1256("سامي فؤاد") + " O'Hara", kLogicFalse, "Invalid Data"},  // "'" is 39
      {"LONG_NAME", Utf8_To_Cp1256("سامي فؤاد"), kLogicTrue, ""},
      {"LONG_NAME", "Sami Fouad", kLogicTrue, ""},
      {"LONG_NAME", "Sara Ali", kLogicTrue, "Name is exist"},
      {"FAMILY_NAME", "Fouad 3", kLogicFalse, "Invalid Data"},
      {"DISTR_IDENT", "ID-9", kLogicFalse, "Ident. is exist"},
      {"TAX_NO", "ID-9", kLogicFalse, "Ident. is exist"},
      {"DISTR_IDENT", "ID-10", kLogicTrue, ""},
      {"TELEPHONE", "0100", kLogicTrue, "Telephone is exist"},
      {"SPONSOR_ID", "NOBODY", kLogicFalse, "1106"},
      {"SPONSOR_ID", "", kLogicTrue, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.control) + " " + c.value);
    messages_.clear();
    EXPECT_EQ(type(form, c.control, c.value), c.accepted);
    if (*c.box == '\0') EXPECT_TRUE(messages_.boxes.empty()) << last_box();
    else EXPECT_NE(last_box().find(c.box), std::string::npos) << last_box();
  }
  // A credit limit other than an amount empties and disables the amount.
  O_Control* amount = control(form, "CREDIT_AMOUNT");
  amount->SetAsText("500");
  control(form, "CREDIT_LIMIT")->SetAsText("1");
  form.Credit_LimitChangeValue(control(form, "CREDIT_LIMIT"));
  EXPECT_EQ(amount->Empty_Data(), kLogicTrue) << amount->GetAsText();
  EXPECT_NE(amount->GetCtrl_Mode(), CONTROL_IS_EDITED);
  // A duplicate telephone and name still save; quotes and "%" round-trip.
  type_new(form, "120001", "Sara Ali");
  EXPECT_EQ(type(form, "TELEPHONE", "0100"), kLogicTrue);
  EXPECT_EQ(type(form, "ADDRESS", "5% O'Hara \"St\""), kLogicTrue);
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(distr_value("120005", "ADDRESS"), "5% O'Hara \"St\"");
  EXPECT_EQ(distr_value("120005", "TELEPHONE"), "0100");
}

TEST_P(Distr_Form_Test, ARefusalKeepsNothingAndTheScreenKeepsItsContents) {
  make_company(comp(3));
  TB_DS_DISTR& form = open();
  form.Sa_Params()->Set_Param_Text("DS_ALLOW_STARTER_KIT", "1");
  struct Case {
    const char* what;
    bool refuse_invoice;
    bool refuse_extra;
  };
  const Case cases[] = {{"fee invoice refused", true, false}, {"extra data refused", false, true}};
  Refusing_After_Invoice refusing;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    refusing.Params = form.Sa_Params();
    Register_Fee_Invoice_Service(c.refuse_invoice ? static_cast<O_Fee_Invoice_Service*>(&refusing) : &fee_);
    type_new(form, "120001", "Hala Mahmoud");
    EXPECT_EQ(type(form, "BANK_AC", "BANK-77"), kLogicTrue);
    std::unique_ptr<Db_Fault_Plan> fault;
    // The extra data's insert is the first statement on its table.
    if (c.refuse_extra)
      TB_DS_DISTR::Set_Before_Save_Seam([&] { fault = std::make_unique<Db_Fault_Plan>(Db_Fault_Point::prepare, 2); });
    printer_.printed.clear();
    EXPECT_NE(form.do_Save_Form_Data(), 0);
    TB_DS_DISTR::Set_Before_Save_Seam(nullptr);
    fault.reset();
    EXPECT_EQ(rows_of("DS_DISTR_TBL"), 4);
    EXPECT_EQ(rows_of("DS_DISTR_EXTRA_TBL"), 0);
    EXPECT_EQ(rows_of("AR_INV_TBL"), 0);
    EXPECT_EQ(rows_of("SA_INVOICES_ITEMS_TBL"), 0);
    EXPECT_EQ(rows_of("ST_TRANS_HEADERS_TBL"), 0);
    EXPECT_EQ(rows_of("ST_TRANS_DETAILS_TBL"), 1) << "the stock receipt only";
    EXPECT_TRUE(printer_.printed.empty());
    EXPECT_EQ(control(form, "LONG_NAME")->GetAsText(), "Hala Mahmoud");
    EXPECT_EQ(control(form, "SPONSOR_ID")->GetAsText(), "120001");
    // What the refused save took is given back.
    EXPECT_EQ(control(form, "DISTR_ID")->GetAsText(), "");
    EXPECT_EQ(control(form, "DISTR_ORDER")->Empty_Data(), kLogicTrue);
  }
  // Once nothing refuses, the same contents save whole: the kit leaves the
  // store at the item's cost in the same transaction.
  Register_Fee_Invoice_Service(&fee_);
  session_.error_no = 0;
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  const std::string id = "120005";
  const std::string voucher = distr_value(id, "KIT_ST_VOU_ID");
  EXPECT_EQ(voucher, "00000001");
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_DETAILS_TBL") +
                     " WHERE TRANS_TYPE = 'ST_IS_STO_O' AND VOU_ID = '" + voucher +
                     "' AND ITEM_ID = 'KIT1' AND QTY = 2 AND VOU_SIGN = -1 AND STORE_ID = 'S1' AND TOTAL_COST = 15"),
            1);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_DISTR_EXTRA_TBL") + " WHERE DISTR_ID = '" + id +
                     "' AND BANK_AC = 'BANK-77'"),
            1);
  EXPECT_EQ(rows_of("AR_INV_TBL", "DISTR_ID = '" + id + "'"), 1);

  // Without the stock for the package (and issuing without stock off) the
  // kit is empty: no voucher, and the distributor is still registered.
  run_setup("UPDATE " + physical("DS_PACKAGE_UNIT_ITEMS_TBL") + " SET QTY = 100");
  form.Do_Clear_Form(&form);
  type_new(form, "120001", "Mona Hassan");
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(distr_value("120006", "KIT_ST_VOU_ID"), "");
  EXPECT_EQ(rows_of("ST_TRANS_HEADERS_TBL"), 1);
}

TEST_P(Distr_Form_Test, AnExistingDistributorKeepsItsPlaceAndItsSons) {
  make_company(comp(4));
  // Only an administrator modifies and deletes.
  Current_User().SetLocal_User_Type(utNORMAL_USER);
  TB_DS_DISTR& clerk = open();
  ASSERT_EQ(type(clerk, "DISTR_ID", "120003"), kLogicTrue);
  EXPECT_FALSE(clerk.Panel()->btn_enable("SYS_BTN_DELETE"));
  EXPECT_FALSE(clerk.Panel()->btn_enable("SYS_BTN_MODIFY"));
  Current_User().SetLocal_User_Type(utADMIN_USER);

  // A stale sponsor code: the son's own code must not follow it; and a
  // maintenance run that moves the son while the screen shows him keeps
  // its move.
  run_setup("UPDATE " + physical("DS_DISTR_TBL") + " SET ICODE = 'ZZZZZ', DISTR_LEVEL = 7 WHERE DISTR_ID = '120001'");
  TB_DS_DISTR& form = open();
  ASSERT_EQ(type(form, "DISTR_ID", "120002"), kLogicTrue) << last_box();
  ASSERT_EQ(form.RecExist(), kLogicTrue);
  EXPECT_NE(control(form, "SPONSOR_ID")->GetCtrl_Mode(), CONTROL_IS_EDITED);
  EXPECT_TRUE(form.Panel()->btn_enable("SYS_BTN_DELETE"));
  add_distr("120008", "", "1", 1, 2, "01002");
  run_setup("UPDATE " + physical("DS_DISTR_TBL") +
            " SET ICODE = 'MOVED', DISTR_LEVEL = 5, DISTR_ORDER = 9, SPONSOR_ID = '120008' WHERE DISTR_ID = '120002'");
  EXPECT_EQ(type(form, "TELEPHONE", "0123"), kLogicTrue);
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(distr_value("120002", "TELEPHONE"), "0123");
  EXPECT_EQ(place_of("120002"), "9|MOVED|5|120008");

  // With a son the delete is off; a son saved by another station after
  // the load refuses the delete.
  TB_DS_DISTR& sponsor = open();
  ASSERT_EQ(type(sponsor, "DISTR_ID", "120001"), kLogicTrue);
  EXPECT_FALSE(sponsor.Panel()->btn_enable("SYS_BTN_DELETE"));
  TB_DS_DISTR& leaf = open();
  ASSERT_EQ(type(leaf, "DISTR_ID", "120003"), kLogicTrue);
  EXPECT_TRUE(leaf.Panel()->btn_enable("SYS_BTN_DELETE"));
  add_distr("120009", "120003", "1", 3, 1, "X");
  messages_.clear();
  messages_.answer(kLogicTrue);
  EXPECT_EQ(leaf.Delete_Form_Data(), kLogicFalse);
  EXPECT_NE(all_boxes().find("20087"), std::string::npos) << all_boxes();
  EXPECT_NE(place_of("120003"), "<none>");
  // Without sons it goes, with its extra data.
  ASSERT_EQ(Save_Distr_Extra_Flds(kSession, "120004", nullptr), 0);
  TB_DS_DISTR& lone = open();
  ASSERT_EQ(type(lone, "DISTR_ID", "120004"), kLogicTrue);
  messages_.clear();
  messages_.answer(kLogicTrue);
  ASSERT_NE(lone.Extra_Data_Form(), nullptr);
  ASSERT_NE(lone.Extra_Data_Form()->distr_ctrl, nullptr);
  EXPECT_EQ(lone.Extra_Data_Form()->distr_ctrl->GetAsText(), "120004");
  EXPECT_EQ(lone.Delete_Form_Data(), kLogicTrue) << all_boxes();
  EXPECT_EQ(place_of("120004"), "<none>");
  EXPECT_EQ(rows_of("DS_DISTR_EXTRA_TBL", "DISTR_ID = '120004'"), 0);
}

// A distributor opened by its number and passed with Tab is not a change:
// closing asks nothing; a typed change still asks.
TEST_P(Distr_Form_Test, AnOpenedDistributorIsNoChangeUntilTyped) {
  make_company(comp(8));
  TB_DS_DISTR& form = open();
  form.show();
  QApplication::setActiveWindow(&form);
  auto* id = dynamic_cast<O_PreEDIT*>(control(form, "DISTR_ID"));
  ASSERT_NE(id, nullptr);
  id->EDIT()->setFocus();
  QTest::keyClicks(id->EDIT(), "120002");
  QTest::keyClick(id->EDIT(), Qt::Key_Tab);
  ASSERT_EQ(form.RecExist(), kLogicTrue) << last_box();
  EXPECT_EQ(form.DataChanged(), kLogicFalse);
  messages_.clear();
  bool can_close = true;
  form.Form_Close_Query(&form, can_close);
  EXPECT_TRUE(can_close);
  EXPECT_TRUE(messages_.boxes.empty()) << all_boxes();

  QWidget* typing = QApplication::focusWidget();
  ASSERT_NE(typing, nullptr);
  QTest::keyClicks(typing, "x");
  QTest::keyClick(typing, Qt::Key_Tab);
  messages_.clear();
  messages_.answer(kLogicFalse);
  can_close = true;
  form.Form_Close_Query(&form, can_close);
  EXPECT_FALSE(can_close);
  EXPECT_FALSE(messages_.boxes.empty());
  form.hide();
}

// Two stations register under one sponsor at the same moment: the second
// waits for the first one's sponsor row, then takes the next order and id.
TEST_P(Distr_Form_Test, TwoStationsUnderOneSponsor) {
  make_company(comp(5));
  Signal held, go, second_waits;
  const auto station = [&](int n, bool hold) {
    return start_station(n, [&, n, hold](std::ostream& out) {
      TB_DS_DISTR& form = open();
      type_new(form, "120001", "Station " + std::string(n == 1 ? "One" : "Two"));
      std::unique_ptr<Db_Lock_Wait_Watch> watch;
      if (hold) {
        TB_DS_DISTR::Set_Before_Save_Seam([&] {
          held.send();
          go.receive();
        });
      } else {
        watch = std::make_unique<Db_Lock_Wait_Watch>([&] { second_waits.send(); });
        if (mariadb()) second_waits.send();
      }
      out << form.do_Save_Form_Data() << "\n";
    });
  };
  const testing_distr::Pay_Db_Test::Station first = station(1, true);
  held.close_writer();
  ASSERT_TRUE(held.receive());
  const testing_distr::Pay_Db_Test::Station second = station(2, false);
  second_waits.close_writer();
  ASSERT_TRUE(second_waits.receive());
  if (mariadb()) {
    bool seen = false;
    for (int i = 0; i < 20000 && !seen; ++i)
      seen = count_of("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID <> CONNECTION_ID() AND INFO "
                      "LIKE '%SPONSOR_ID = SPONSOR_ID%'") > 0;
    EXPECT_TRUE(seen) << "the second station never waited";
  }
  go.send();
  EXPECT_EQ(finish_station(first), "0\n");
  EXPECT_EQ(finish_station(second), "0\n");
  const std::string root = Make_ICode("", 1, "1");
  EXPECT_EQ(place_of("120005"), "3|" + root + "01003|2|120001");
  EXPECT_EQ(place_of("120006"), "5|" + root + "01005|2|120001");
  EXPECT_EQ(count_of("SELECT COUNT(DISTINCT ICODE) FROM " + physical("DS_DISTR_TBL")), 6);
  EXPECT_EQ(rows_of("AR_INV_TBL"), 2);
}

TEST_P(Distr_Form_Test, BothPagesInBothLanguages) {
  make_company(comp(6));
  {
    // Saved and cleared for the next one as a clerk does it: the shown
    // fields stay shown, and look it.
    TB_DS_DISTR& form = open();
    form.show();
    type_new(form, "120001", "Nour Adel");
    form.Do_Save(&form);
    EXPECT_EQ(form.Op_error(), 0) << last_box();
    EXPECT_NE(place_of("120005"), "<none>");
    EXPECT_EQ(control(form, "LONG_NAME")->GetAsText(), "");
    for (const char* name : {"SERVICE_CENTER", "JOIN_DATE", "REG_FEES", "PAID_FEES", "KIT_ST_VOU_ID"}) {
      EXPECT_EQ(control(form, name)->GetCtrl_Mode(), CONTROL_IS_DISPLAYED) << name;
      auto* edit = dynamic_cast<O_PreEDIT*>(control(form, name));
      ASSERT_NE(edit, nullptr) << name;
      EXPECT_EQ(edit->GetEdit_Color(), Get_Global_Defaults().Disable_Edit_Color()) << name;
    }
    form.hide();
  }
  for (T_Language language : {LATIN, ARABIC}) {
    TB_DS_DISTR& form = open(language);
    type_new(form, "120001", language == ARABIC ? Utf8_To_Cp1256("نور عادل") : "Nour Adel");
    form.resize(860, 560);
    // The pages end above the status text, and "Extra Data" is a framed
    // button, not bare text.
    ASSERT_NE(form.footer_panel(), nullptr);
    EXPECT_LE(form.Pages()->geometry().bottom(), form.footer_panel()->y());
    auto* extra = form.findChild<O_UserBtn*>("EXTRA_DATA_BTN");
    ASSERT_NE(extra, nullptr);
    EXPECT_FALSE(extra->Flat());
    const std::string suffix = language == ARABIC ? "_ar" : "_en";
    form.Pages()->setCurrentIndex(0);
    grab(form, "b_ds_distr_basic" + suffix);
    form.Pages()->setCurrentIndex(1);
    grab(form, "b_ds_distr_accounts" + suffix);
    EXPECT_EQ(form.Pages()->count(), 2);
  }
}

// A fresh company's first registration. Without a codes prefix the
// refusal says where the prefix is set, in the screen's language; without a
// default service centre the new distributor is refused, never stored with
// none. The parameters saved meanwhile (their rows written and the save
// noted, as their screen does) take effect on the screen left open: its
// service centre and the prefix a new number starts with, shown on it.
TEST_P(Distr_Form_Test, TheFirstRegistrationAfterTheSettingItsRefusalNames) {
  make_company(comp(9));
  own_params_table();
  for (T_Language language : {LATIN, ARABIC}) {
    SCOPED_TRACE(language == ARABIC ? "ar" : "en");
    TB_DS_DISTR& form = open(language);
    type_new(form, "120001", "Nour Adel");
    DS_Globals().Branch_Prefix = "";
    messages_.clear();
    form.Do_Save(&form);
    EXPECT_EQ(form.Op_error(), kErr_Empty_System_Prefix);
    const std::string where = language == ARABIC
                                  ? Utf8_To_Cp1256("الملفات > ثوابت النظام، حقل بادئة الأكواد")
                                  : "Files > System Parameters, field Codes Start Prefix";
    EXPECT_NE(all_boxes().find(where), std::string::npos) << all_boxes();
    EXPECT_NE(all_boxes().find("20056"), std::string::npos) << all_boxes();
  }
  EXPECT_EQ(place_of("120005"), "<none>");

  // The screen opened before the parameters held a default centre.
  TB_DS_DISTR& form = open();
  form.Sa_Params()->Set_Param_Text("DEF_SL_LOC", "");
  control(form, "SERVICE_CENTER")->SetAsText("");
  DS_Globals().Branch_Prefix = "12";
  type_new(form, "120001", "Nour Adel");
  messages_.clear();
  form.Do_Save(&form);
  EXPECT_EQ(form.Op_error(), kDS_Wrong_Service_Center);
  EXPECT_NE(all_boxes().find("Files > System Parameters, field Default Service Center"), std::string::npos)
      << all_boxes();
  EXPECT_EQ(place_of("120005"), "<none>");

  DS_Globals().Branch_Prefix = "";
  for (const auto& [id, value] : {std::pair<const char*, const char*>{"DS_BRANCH_PREFIX", "12"},
                                  {"SA_DEF_SL_LOC", "1"},
                                  {"SA_DEF_ST", "S1"},
                                  {"DS_REG_FEES", "50"},
                                  {"DS_INV_TAX_PERCENT", "14"},
                                  {"DS_NEW_DISTR_FEES_ITEM", "FEE"},
                                  {"DS_ALLOW_STARTER_KIT", "0"},
                                  {"ST_Z_QTY", "0"},
                                  {"DS_NON_STOCK_NO_TAX", "0"}})
    ASSERT_EQ(Save_Param(kSession, "SA", comp(9), "NO", id, value), 0) << id;
  session_.error_no = 0;
  form.Refresh_Params();
  EXPECT_EQ(Trim_Text(control(form, "SERVICE_CENTER")->GetAsText()), "") << "no save noted yet";
  Note_SA_Params_Saved();
  form.Refresh_Params();
  EXPECT_EQ(Trim_Text(control(form, "SERVICE_CENTER")->GetAsText()), "1");
  EXPECT_EQ(DS_Globals().Branch_Prefix, "12");
  EXPECT_NE(form.footer_panel_label2_ltext().find("starts with 12"), std::string::npos)
      << form.footer_panel_label2_ltext();
  messages_.clear();
  form.Do_Save(&form);
  EXPECT_EQ(form.Op_error(), 0) << all_boxes();
  EXPECT_EQ(distr_value("120005", "SERVICE_CENTER"), "1");
}

// Another screen of the road, started as the distributor screen is.
template <class Screen>
Screen& open_screen(std::vector<std::unique_ptr<U_Abs_form>>& kept, const char* session, const char* cls,
                    T_Language language) {
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form(cls, nullptr, session);
  auto* screen = dynamic_cast<Screen*>(made.get());
  EXPECT_NE(screen, nullptr) << cls;
  kept.push_back(std::move(made));
  EXPECT_EQ(screen->Load_Status(), 0) << screen->Load_Error();
  screen->SetOwner_Module_Id("SA");
  screen->Perm().Set_Full_Permission();
  screen->Start_Form(screen);
  screen->Set_Lang(language);
  return *screen;
}

std::vector<std::string> son_ids(O_TreeNode* node) {
  std::vector<std::string> out;
  for (int i = 0; i < node->Count(); ++i) out.push_back(node->sons().get_item(i)->ID());
  return out;
}

TEST_P(Distr_Form_Test, TheNetworkRoadThroughItsScreens) {
  make_company(comp(7));
  // The module's dictionaries: the request screen numbers its requests.
  std::string error;
  ASSERT_EQ(Register_DS_SYSTEM(false, error), 0) << error;
  std::vector<std::unique_ptr<U_Abs_form>> screens;
  const std::string root = Make_ICode("", 1, "1");
  // A under R, whose sons hold orders 1, 2 and 4: order 3, with its fee.
  TB_DS_DISTR& a_form = open();
  type_new(a_form, "120001", "Amal Nabil");
  messages_.clear();
  ASSERT_EQ(a_form.do_Save_Form_Data(), 0) << all_boxes();
  const std::string a = "120005";
  const std::string a_code = Make_ICode(root, 3, "1");
  EXPECT_EQ(place_of(a), "3|" + a_code + "|2|120001");
  EXPECT_EQ(rows_of("AR_INV_TBL", "DISTR_ID = '" + a + "' AND TOTAL_VAL = 50"), 1);
  grab(a_form, "network_road_distr_en");
  // B and C under A.
  for (const char* name : {"Badr Amal", "Chadi Amal"}) {
    TB_DS_DISTR& form = open();
    type_new(form, a, name);
    ASSERT_EQ(form.do_Save_Form_Data(), 0) << all_boxes();
  }
  EXPECT_EQ(place_of("120006"), "1|" + Make_ICode(a_code, 1, "1") + "|3|" + a);
  EXPECT_EQ(place_of("120007"), "2|" + Make_ICode(a_code, 2, "1") + "|3|" + a);

  // The tree on R: A third among R's sons, B and C under it once opened.
  auto& tree = open_screen<TDS_Distr_Tree>(screens, kSession, "TDS_Distr_Tree", LATIN);
  dynamic_cast<O_Control*>(tree.Get_Control("Distr_Id"))->SetAsText("120001");
  ASSERT_EQ(tree.Load_Distr_Tree(), 0) << all_boxes();
  O_CustomIDTree* view = tree.Tree()->Tree();
  O_TreeNode* r_node = view->Root()->sons().get_item(0);
  EXPECT_EQ(son_ids(r_node), (std::vector<std::string>{"120002", "120003", a, "120004"}));
  O_TreeNode* a_node = r_node->sons().get_by_id(a);
  EXPECT_EQ(a_node->GetLText(0), a + " -  :Amal Nabil - Level :<2> - Order :<3> - ICode :<" + a_code + ">");
  view->Expand_Node(a_node);
  EXPECT_EQ(son_ids(a_node), (std::vector<std::string>{"120006", "120007"}));
  grab(tree, "network_road_tree_en");

  // A request moving A under S (120002), entered on its screen.
  const std::string s = "120002";
  auto& request = open_screen<TT_DS_CHANGE_SPONSOR_REQUEST>(screens, kSession, "TT_DS_CHANGE_SPONSOR_REQUEST", LATIN);
  for (const auto& [name, value] : {std::pair<const char*, std::string>{"Distr_Id", a}, {"NEW_SPONSOR_ID", s}}) {
    auto* c = dynamic_cast<O_Control*>(request.Get_Control(name));
    ASSERT_NE(c, nullptr) << name;
    c->SetAsText(value);
    ASSERT_EQ(c->DoValidate(), kLogicTrue) << name << ": " << all_boxes();
  }
  messages_.clear();
  // The request's number is drawn by the save button without a branch prefix.
  DS_Globals().Branch_Prefix = "";
  request.Panel()->click_btn("SYS_BTN_SAVE");
  ASSERT_EQ(rows_of("DS_CHANGE_SPONSOR_REQUEST_TBL", "DISTR_ID = '" + a + "' AND STATUS = '10'"), 1) << all_boxes();

  // Carried out on the change-sponsor screen: A under S (no sons: order 1)
  // with B and C below it.
  auto& change = open_screen<TP_DS_CHANGE_SPONSOR>(screens, kSession, "TP_DS_CHANGE_SPONSOR", LATIN);
  o_button* fill = Find_Form_Button(&change, "Fill_Btn");
  ASSERT_NE(fill, nullptr);
  fill->Click_Button();
  EXPECT_EQ(change.Grid()->Get_astext("DISTR_ID_COL", 1), a);
  EXPECT_EQ(change.Grid()->Get_astext("DISTR_COUNT_COL", 1), "2");
  grab(change, "network_road_change_sponsor_en");
  messages_.clear();
  change.Panel()->click_btn("SYS_BTN_PROCESS");
  EXPECT_NE(all_boxes().find("Operation Done Successfully"), std::string::npos) << all_boxes();
  const std::string s_code = Make_ICode(root, 1, "1");
  const std::string moved = Make_ICode(s_code, 1, "1");
  EXPECT_EQ(place_of(a), "1|" + moved + "|3|" + s);
  EXPECT_EQ(place_of("120006"), "1|" + Make_ICode(moved, 1, "1") + "|4|" + a);
  EXPECT_EQ(place_of("120007"), "2|" + Make_ICode(moved, 2, "1") + "|4|" + a);
  EXPECT_EQ(rows_of("DS_CHANGE_SPONSOR_REQUEST_TBL", "DISTR_ID = '" + a + "' AND STATUS = '20'"), 1);

  // The whole rebuild from its screen finds every code as it would write it.
  const auto tree_columns = [&] {
    std::vector<std::string> out;
    Db_Result r = select("SELECT DISTR_ID, ICODE, DISTR_LEVEL, DISTR_ORDER, SPONSOR_ID FROM " +
                         physical("DS_DISTR_TBL") + " ORDER BY DISTR_ID");
    for (r.first(); !r.eof(); r.next()) out.push_back(r.value(0).text + "|" + r.value(1).text + "|" +
                                                     r.value(2).text + "|" + r.value(3).text + "|" + r.value(4).text);
    return out;
  };
  const std::vector<std::string> before_rebuild = tree_columns();
  auto& rebuild = open_screen<TP_ICODE_UPDATE>(screens, kSession, "TP_ICODE_UPDATE", LATIN);
  auto* all = dynamic_cast<O_CHECKBOX*>(rebuild.Get_Control("ALL_DISTR"));
  ASSERT_NE(all, nullptr);
  all->SetChecked(true);
  all->Do_Change();
  messages_.clear();
  messages_.answer(kLogicTrue);
  o_button* proceed = Find_Form_Button(&rebuild, "O_UserBtn1");
  ASSERT_NE(proceed, nullptr);
  proceed->Click_Button();
  EXPECT_NE(all_boxes().find("Operation Done Successfully"), std::string::npos) << all_boxes();
  EXPECT_EQ(tree_columns(), before_rebuild);

  // The tree on S: A with B and C; every screen of the road in Arabic too.
  for (const T_Language language : {LATIN, ARABIC}) {
    auto& on_s = open_screen<TDS_Distr_Tree>(screens, kSession, "TDS_Distr_Tree", language);
    dynamic_cast<O_Control*>(on_s.Get_Control("Distr_Id"))->SetAsText(s);
    ASSERT_EQ(on_s.Load_Distr_Tree(), 0) << all_boxes();
    O_TreeNode* s_node = on_s.Tree()->Tree()->Root()->sons().get_item(0);
    ASSERT_EQ(son_ids(s_node), (std::vector<std::string>{a}));
    on_s.Tree()->Tree()->Expand_Node(s_node->sons().get_item(0));
    EXPECT_EQ(son_ids(s_node->sons().get_item(0)), (std::vector<std::string>{"120006", "120007"}));
    if (language == ARABIC) {
      grab(on_s, "network_road_tree_ar");
      TB_DS_DISTR& shown = open(ARABIC);
      ASSERT_EQ(type(shown, "DISTR_ID", a), kLogicTrue) << all_boxes();
      grab(shown, "network_road_distr_ar");
    } else {
      grab(on_s, "network_road_tree_on_s_en");
    }
  }
  // A second request, shown on the change-sponsor screen in Arabic.
  auto& change_ar = open_screen<TP_DS_CHANGE_SPONSOR>(screens, kSession, "TP_DS_CHANGE_SPONSOR", ARABIC);
  O_Grid& grid = *change_ar.Grid();
  grid.Set_astext("DISTR_ID_COL", 1, "120007");
  grid.Fill_Columns_By_Master_Column(grid.get_column_by_id("DISTR_ID_COL"), 1);
  grab(change_ar, "network_road_change_sponsor_ar");
}

}  // namespace
}  // namespace vdo
