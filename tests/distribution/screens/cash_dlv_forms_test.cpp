// The denominations, the counting dialog and the hand-over screen on both
// engines, offscreen: Up and Down and the process rewriting the table in
// grid order; "Fill Data" and a cashier typed by hand; counting through the
// dialog (held denominations not offered, a negative count refused in its
// cell, a cancelled dialog changing nothing, a second count updating the
// same rows); a deleted cashier taking his counts along; the save read back
// with plain SQL; a stale screen refused naming the cashier; a stored
// hand-over not saved over; a day that is no date. Grabs of both pages and
// of the dialog in both languages.
#include "distribution/screens/cash/cash_dlv_forms.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/panels/page_control.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/status.h"
#include "data/schema.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/ds_system.h"
#include "distribution/network/pay_db_fixture.h"
#include "distribution/screens/distr_screens.h"
#include "forms/definitions/definition_check.h"
#include "forms/definitions/form_classes.h"
#include "forms/search/search_form.h"
#include "grids/columns/column.h"
#include "grids/columns/edit_columns.h"
#include "grids/columns/small_column_kinds.h"
#include "grids/grid/table_grid.h"
#include "kit/message_recorder.h"
#include "kit/modal_driver.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Pay_Db_Test;

class Cash_Dlv_Forms_Test : public Pay_Db_Test {
 protected:
  void SetUp() override {
    Pay_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    Register_Edit_Columns();
    Register_Small_Column_Kinds();
    Register_Search_Forms();
    Register_Distr_Screens();
    std::string error;
    ASSERT_EQ(Register_DS_SYSTEM(false, error), 0) << error;
    saved_today_ = Main_Data().Today_Date;
    saved_centre_ = DS_Globals().Sales_Location_Id;
    // The day of the clock the fixture pins.
    Main_Data().Today_Date = "2024-05-01";
    DS_Globals().Sales_Location_Id = "C1";
    ready_ = true;
  }
  void TearDown() override {
    forms_.clear();
    if (ready_) {
      Main_Data().Today_Date = saved_today_;
      DS_Globals().Sales_Location_Id = saved_centre_;
    }
    Pay_Db_Test::TearDown();
  }
  std::string comp(int n) const { return std::to_string(GetParam() == Engine::sqlite ? 960 + n : 965 + n); }
  std::string u(const std::string& id) const { return comp_ + id; }

  void make_company(const std::string& company) {
    make_pay_company(company);
    comp_ = company;
    // System tables the screens use, made here when missing and never
    // dropped (other tests on the server use them too).
    for (const char* table : {"S_USER_TBL", "S_CONCURENCY_TBL"}) {
      const Table_Schema* schema = Find_Table_Schema(table);
      ASSERT_NE(schema, nullptr);
      ASSERT_EQ(Apply_Table_Schema(*setup_, physical(table), Table_Schema_Columns(*schema), schema->key), 0);
    }
    db_->force_Read_Db_Tables();
    run_setup("DELETE FROM " + physical("S_USER_TBL") + " WHERE USER_ID LIKE '" + company + "%'");
    add_user("U1", "سعيد", "Saeed");
    add_user("U2", "ليلى", "Laila");
    add_user("U3", "عمر", "Omar");
    add_inv("1", "CA", "U1", "125.5", "17.57", 1);
    add_inv("2", "RC", "U1", "25.5", "3.57", -1);
    add_inv("3", "CR", "U2", "40", "5.6", 1);
    add_set(1, "مائة", "Hundred", "100", false);
    add_set(2, "خمسون قرشا", "Half", "0.5", false);
    add_set(3, "ربع", "Quarter", "0.25", true);
    add_set(4, "عشرة قروش", "Ten Piasters", "0.1", false);
  }
  void add_user(const std::string& id, const char* aname, const std::string& lname) {
    O_Flds rec;
    rec.Add_Text_Fld("OBJ_TYPE", "U");
    rec.Add_Text_Fld("USER_ID", u(id));
    rec.Add_Text_Fld("ANAME", Utf8_To_Cp1256(aname));
    rec.Add_Text_Fld("LNAME", lname);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "S_USER_TBL", rec), 0) << id;
  }
  void add_inv(const std::string& doc, const std::string& flag, const std::string& user, const std::string& net,
               const std::string& tax, int sign) {
    O_Flds rec;
    rec.Add_Text_Fld("FLAG_TYPE", flag);
    rec.Add_Text_Fld("DOC_ID", doc);
    rec.Add_Text_Fld("USER_ID", u(user));
    rec.Add_Text_Fld("SL_LOC_ID", "C1");
    rec.Add_Date_Fld("DOC_DATE", "2024-05-01");
    rec.Add_Text_Fld("NET_VAL", net);
    rec.Add_Text_Fld("INV_ADD_TAX", tax);
    rec.Add_Num_Fld("VOU_SIGN", sign);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "AR_INV_TBL", rec), 0) << doc;
  }
  void add_set(int number, const char* aname, const std::string& lname, const std::string& value, bool held) {
    O_Flds rec;
    rec.Add_Text_Fld("DS_MONEY_SET", std::to_string(number));
    rec.Add_Text_Fld("ANAME", Utf8_To_Cp1256(aname));
    rec.Add_Text_Fld("LNAME", lname);
    rec.Add_Text_Fld("SET_AMOUNT", value);
    rec.Add_Text_Fld("HELD", held ? "1" : "0");
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_MONEY_SET_TBL", rec), 0) << number;
  }

  template <class Form>
  Form& open(const char* cls, T_Language language) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form(cls, nullptr, kSession);
    auto* form = dynamic_cast<Form*>(made.get());
    EXPECT_NE(form, nullptr) << cls;
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    form->SetOwner_Module_Id("SA");
    form->Start_Form(form);
    form->Set_Lang(language);
    return *form;
  }
  static void grab(QWidget& form, const std::string& name) {
    QDir().mkpath(VDO_DISTR_SCREENS_GRAB_DIR);
    form.grab().toImage().save(QString::fromStdString(std::string(VDO_DISTR_SCREENS_GRAB_DIR) + "/" + name + ".png"));
  }
  std::string last_box() { return messages_.boxes.empty() ? "<none>" : messages_.boxes.back().text; }
  // "user:cash/invoices/diff/prev invoices/prev cash" of every cashier row.
  static std::vector<std::string> cashiers(O_Grid& grid, const std::string& prefix) {
    std::vector<std::string> rows;
    for (int row = 1; row <= grid.Row_Count(); ++row) {
      const std::string user = grid.Get_astext("USER_NO", row);
      if (user.empty()) continue;
      rows.push_back(user.substr(prefix.size()) + ":" + grid.Get_astext("AMOUNT", row) + "/" +
                     grid.Get_astext("INV_AMOUNT", row) + "/" + grid.Get_astext("DIFF_AMOUNT", row) + "/" +
                     grid.Get_astext("PREV_INV_AMOUNT", row) + "/" + grid.Get_astext("PREV_AMOUNT", row));
    }
    return rows;
  }
  // "user set value x count = total" of every counted row.
  static std::vector<std::string> counted(O_Grid& grid, const std::string& prefix) {
    std::vector<std::string> rows;
    for (int row = 1; row <= grid.Row_Count(); ++row) {
      const std::string user = grid.Get_astext("MONEY_SETS_USER_NO", row);
      if (user.empty()) continue;
      rows.push_back(user.substr(prefix.size()) + " " + grid.Get_astext("DS_MONEY_SET", row) + " " +
                     grid.Get_astext("SET_AMOUNT", row) + "x" + grid.Get_astext("SET_COUNT", row) + "=" +
                     grid.Get_astext("TOTAL_AMOUNT", row));
    }
    return rows;
  }
  // A dialog step: the counts typed into the rows, each validated; OK
  // pressed when `press`. The dialog's offered sets into `offered`.
  Modal_Driver::Step count_step(std::vector<std::string> counts, bool press, std::vector<std::string>* offered,
                                const std::string& grab_name = "") {
    return [this, counts, press, offered, grab_name](QDialog& dialog) {
      auto* form = dialog.findChild<TP_DS_MONEY_SETS*>();
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(Check_Screen_Names(*form), std::vector<std::string>{});
      O_Grid& grid = *form->Grid();
      if (offered != nullptr) {
        offered->clear();
        for (int row = 1; row <= grid.Row_Count(); ++row)
          if (!grid.Get_astext("DS_MONEY_SET", row).empty())
            offered->push_back(grid.Get_astext("DS_MONEY_SET", row) + "=" + grid.Get_astext("SET_COUNT", row));
      }
      for (std::size_t i = 0; i < counts.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        grid.Set_astext("SET_COUNT", row, counts[i]);
        T_Logic ok = kLogicTrue;
        form->SET_COUNT_Valid(grid.get_column_by_id("SET_COUNT"), row, ok);
      }
      if (!grab_name.empty()) {
        dialog.resize(560, 420);
        grab(dialog, grab_name);
      }
      if (press) form->O_PFrmProp1DoIt(form);
    };
  }

  std::vector<std::unique_ptr<U_Abs_form>> forms_;
  Message_Recorder messages_;
  std::string saved_today_, saved_centre_, comp_;
  bool ready_ = false;
};

INSTANTIATE_TEST_SUITE_P(Engines, Cash_Dlv_Forms_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Cash_Dlv_Forms_Test, DenominationsUpDownAndTheProcess) {
  make_company(comp(1));
  auto& form = open<TB_DS_MONEY_SETS>("TB_DS_MONEY_SETS", LATIN);
  EXPECT_EQ(Check_Screen_Names(form), std::vector<std::string>{});
  O_Grid& grid = *form.Grid();
  const auto names = [&] {
    std::string text;
    for (int row = 1; row <= grid.Row_Count(); ++row)
      if (!grid.Get_astext("SET_AMOUNT", row).empty())
        text += grid.Get_astext("DS_MONEY_SET", row) + grid.Get_ltext("SET_NAME", row) + " ";
    return text;
  };
  EXPECT_EQ(names(), "1Hundred 2Half 3Quarter 4Ten Piasters ");
  // Columns: current row, button, order after.
  const struct {
    int row;
    bool up;
    const char* after;
  } moves[] = {{1, true, "1Hundred 2Half 3Quarter 4Ten Piasters "},
               {4, false, "1Hundred 2Half 3Quarter 4Ten Piasters "},
               {4, true, "1Hundred 2Half 3Ten Piasters 4Quarter "},
               {1, false, "1Half 2Hundred 3Ten Piasters 4Quarter "}};
  for (const auto& m : moves) {
    grid.Go_To_Row(grid.Col_Index_By_Id("SET_NAME"), m.row);
    if (m.up) form.Up_BtnClick(nullptr);
    else form.Down_BtnClick(nullptr);
    EXPECT_EQ(names(), m.after) << m.row << m.up;
  }
  // A value that is no number is refused in its cell.
  grid.Set_astext("SET_AMOUNT", 1, "-2");
  T_Logic ok = kLogicTrue;
  messages_.clear();
  form.SET_AMOUNT_Valid(grid.get_column_by_id("SET_AMOUNT"), 1, ok);
  EXPECT_EQ(ok, kLogicFalse);
  EXPECT_NE(last_box().find("1108"), std::string::npos) << last_box();
  grid.Set_astext("SET_AMOUNT", 1, "0.5");
  form.resize(620, 460);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  grab(form, "money_sets_en");
  messages_.clear();
  form.Do_Process(&form);
  EXPECT_TRUE(messages_.boxes.empty()) << last_box();
  std::string stored;
  Db_Result r = select("SELECT DS_MONEY_SET, LNAME, HELD FROM " + physical("DS_MONEY_SET_TBL") + " ORDER BY DS_MONEY_SET");
  for (r.first(); !r.eof(); r.next())
    stored += Dec2Text(Decimal::From_Millionths(std::atoll(r.value(0).text.c_str()) * Decimal::kOne)) +
              r.value(1).text + (r.value(2).text == "1" ? "(held) " : " ");
  EXPECT_EQ(stored, "1Half 2Hundred 3Ten Piasters 4Quarter(held) ");
  auto& arabic = open<TB_DS_MONEY_SETS>("TB_DS_MONEY_SETS", ARABIC);
  arabic.resize(620, 460);
  arabic.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&arabic));
  grab(arabic, "money_sets_ar");
}

TEST_P(Cash_Dlv_Forms_Test, HandOverFilledCountedAndSaved) {
  make_company(comp(2));
  for (T_Language language : {ARABIC, LATIN}) {
    const bool en = language == LATIN;
    auto& form = open<TT_DS_CASHIER_DLV>("TT_DS_CASHIER_DLV", language);
    O_Grid& data = *form.Data_Grid();
    O_Grid& money = *form.Money_Sets_User_Grid();
    EXPECT_EQ(Check_Screen_Names(form), std::vector<std::string>{});
    EXPECT_FALSE(form.Pages()->isTabVisible(1)) << "the counted page starts hidden";
    form.Fill_BtnClick(nullptr);
    // U1: 125.5 - 25.5 net, 17.57 - 3.57 tax.
    EXPECT_EQ(cashiers(data, comp_), (std::vector<std::string>{"U1:0/114/114/0/0", "U2:0/45.6/45.6/0/0"}));
    // Typed by hand: the same figures as Fill Data; without invoices zeros.
    data.Add_Empty_Row();
    data.Set_astext("USER_NO", 3, u("U3"));
    T_Logic ok = kLogicTrue;
    form.USER_NO_Valid(data.get_column_by_id("USER_NO"), 3, ok);
    EXPECT_EQ(ok, kLogicTrue) << last_box();
    EXPECT_EQ(cashiers(data, comp_).back(), "U3:0/0/0/0/0");
    // Filling again adds nobody twice.
    form.Fill_BtnClick(nullptr);
    EXPECT_EQ(cashiers(data, comp_).size(), 3u);

    Modal_Driver driver;
    std::vector<std::string> offered;
    // The held quarter is not offered; a negative count is refused in its
    // cell and keeps the dialog open.
    messages_.clear();
    driver.then(count_step({"1", "-3"}, true, &offered));
    form.Process_btn_colClick(nullptr, 1);
    EXPECT_EQ(offered, (std::vector<std::string>{"1=0", "2=0", "4=0"}));
    EXPECT_NE(last_box().find("1108"), std::string::npos) << last_box();
    EXPECT_TRUE(counted(money, comp_).empty()) << "a refused dialog changes nothing";
    // Counted short: 1 x 100 + 3 x 0.5 + 7 x 0.1.
    driver.then(count_step({"1", "3", "7"}, true, nullptr, en ? "cash_count_en" : "cash_count_ar"));
    form.Process_btn_colClick(nullptr, 1);
    EXPECT_EQ(cashiers(data, comp_)[0], "U1:102.2/114/11.8/0/0");
    EXPECT_TRUE(form.Pages()->isTabVisible(1));
    // Counted again: the earlier counts shown, the same rows updated.
    driver.then(count_step({"1", "27", "7"}, true, &offered));
    form.Process_btn_colClick(nullptr, 1);
    EXPECT_EQ(offered, (std::vector<std::string>{"1=1", "2=3", "4=7"}));
    EXPECT_EQ(counted(money, comp_),
              (std::vector<std::string>{"U1 1 100x1=100", "U1 2 0.5x27=13.5", "U1 4 0.1x7=0.7"}));
    EXPECT_EQ(cashiers(data, comp_)[0], "U1:114.2/114/-0.2/0/0");
    // Cancelled: nothing changes.
    driver.then(count_step({"9", "9", "9"}, false, nullptr));
    form.Process_btn_colClick(nullptr, 1);
    EXPECT_EQ(cashiers(data, comp_)[0], "U1:114.2/114/-0.2/0/0");
    // U3 counted, then his row deleted: his counts go with it.
    driver.then(count_step({"0", "1", "0"}, true, nullptr));
    form.Process_btn_colClick(nullptr, 3);
    EXPECT_EQ(counted(money, comp_).size(), 6u);
    T_Logic deleted = kLogicTrue;
    form.data_Grid_Delete_Row(3, &data, deleted);
    data.Force_Delete_Row(3);
    EXPECT_EQ(counted(money, comp_).size(), 3u);
    EXPECT_EQ(cashiers(data, comp_).size(), 2u);

    form.resize(900, 560);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    grab(form, en ? "cashier_dlv_en" : "cashier_dlv_ar");
    form.Pages()->setCurrentIndex(1);
    grab(form, en ? "cashier_dlv_sets_en" : "cashier_dlv_sets_ar");
    form.Pages()->setCurrentIndex(0);
    if (!en) {
      // Right to left: the key on the right half.
      EXPECT_GT(form.Get_Control("DS_TRANS")->geometry().center().x(), form.width() / 2);
      form.hide();
      continue;
    }

    messages_.clear();
    ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
    const std::string detail = physical("DS_TRANS_DETAIL_TBL");
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_TRANS_HEADER_TBL") + " WHERE TRANS_TYPE = 'DS_CASHIER_DLV'"),
              1);
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + detail + " WHERE SL_LOC_ID = 'C1' AND TRANS_DATE = '2024-05-01'"), 2);
    // The counted rows add up, to the cent, to the cashier's AMOUNT.
    Db_Result rows = select("SELECT SET_COUNT, SET_AMOUNT FROM " + physical("DS_MONEY_SET_TRANS_TBL") +
                            " WHERE USER_NO = '" + u("U1") + "' AND SL_LOC_ID = 'C1'");
    Dec_Sum sum;
    for (rows.first(); !rows.eof(); rows.next()) {
      Decimal count, value, total;
      ASSERT_EQ(Read_Cash_Cell(rows.value(0).text, count), 0);
      ASSERT_EQ(Read_Cash_Cell(rows.value(1).text, value), 0);
      ASSERT_EQ(Money_Set_Total(count, value, total), 0);
      sum.Add(total);
    }
    Decimal amount;
    ASSERT_EQ(Read_Cash_Cell(value_of("SELECT AMOUNT FROM " + detail + " WHERE USER_NO = '" + u("U1") + "'"), amount),
              0);
    EXPECT_EQ(Dec2Text(sum.Total()), "114.2");
    EXPECT_EQ(Dec2Text(amount), "114.2");

    // The stored hand-over shown again cannot be saved over.
    const std::string number = value_of("SELECT DS_TRANS_NO FROM " + physical("DS_TRANS_HEADER_TBL"));
    auto& stored = open<TT_DS_CASHIER_DLV>("TT_DS_CASHIER_DLV", LATIN);
    auto* key = dynamic_cast<O_Control*>(stored.Get_Control("DS_TRANS"));
    ASSERT_NE(key, nullptr);
    key->SetAsText(number);
    messages_.clear();
    ASSERT_EQ(key->DoValidate(), kLogicTrue) << last_box();
    EXPECT_EQ(cashiers(*stored.Data_Grid(), comp_)[0], "U1:114.2/114/-0.2/0/0");
    EXPECT_EQ(counted(*stored.Money_Sets_User_Grid(), comp_).size(), 3u);
    EXPECT_EQ(stored.do_Save_Form_Data(), kErr_Invalid_Data);
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_MONEY_SET_TRANS_TBL")), 3);

    // A day that is no date: -1115, nothing filled.
    auto& undated = open<TT_DS_CASHIER_DLV>("TT_DS_CASHIER_DLV", LATIN);
    dynamic_cast<O_Control*>(undated.Get_Control("TRANS_DATE"))->SetAsDate("0000-00-00");
    messages_.clear();
    undated.Fill_BtnClick(nullptr);
    EXPECT_NE(last_box().find("1115"), std::string::npos) << last_box();
    EXPECT_TRUE(cashiers(*undated.Data_Grid(), comp_).empty());
    // No cashier: nothing to hand over.
    auto& empty = open<TT_DS_CASHIER_DLV>("TT_DS_CASHIER_DLV", LATIN);
    EXPECT_EQ(empty.do_Save_Form_Data(), kErr_Data_Empty);
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_TRANS_HEADER_TBL")), 1);

    // A second hand-over of the day: only the rest is left.
    auto& later = open<TT_DS_CASHIER_DLV>("TT_DS_CASHIER_DLV", LATIN);
    later.Fill_BtnClick(nullptr);
    EXPECT_EQ(cashiers(*later.Data_Grid(), comp_),
              (std::vector<std::string>{"U1:0/0/0/114/114.2", "U2:0/0/0/45.6/0"}));
    // A screen filled before that save is refused, naming the cashier, and
    // keeps its rows.
    auto& stale = open<TT_DS_CASHIER_DLV>("TT_DS_CASHIER_DLV", LATIN);
    stale.Data_Grid()->Set_astext("USER_NO", 1, u("U2"));
    stale.Data_Grid()->Set_astext("INV_AMOUNT", 1, "45.6");
    stale.Data_Grid()->Set_astext("PREV_INV_AMOUNT", 1, "0");
    stale.Data_Grid()->Set_astext("PREV_AMOUNT", 1, "0");
    messages_.clear();
    EXPECT_EQ(stale.do_Save_Form_Data(), kErr_Invalid_Data);
    EXPECT_NE(last_box().find("cashier " + u("U2")), std::string::npos) << last_box();
    EXPECT_EQ(stale.Data_Grid()->Get_astext("USER_NO", 1), u("U2"));
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + detail), 2);
  }
}

}  // namespace
}  // namespace vdo
