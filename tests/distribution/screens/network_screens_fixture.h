// What the tests of the network screens share (the maintenance runs, the
// change-sponsor run, the sponsor-tree view): the payment session with the
// company's distribution tables, the screens registered, screens opened
// with full permission in a language, their controls and own buttons,
// the message recorder's boxes, the distributors' tree columns read back
// with plain SQL, sponsor-change requests and a small named sponsor tree,
// keys typed into grid cells, and grabs.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/edit.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/status.h"
#include "distribution/core/ds_system.h"
#include "distribution/network/pay_db_fixture.h"
#include "distribution/screens/distr_screens.h"
#include "distribution/screens/network/change_sponsor_form.h"
#include "distribution/screens/network/icode_correct_form.h"
#include "forms/definitions/form_classes.h"
#include "forms/search/search_form.h"
#include "forms/toolbars/tool_bars.h"
#include "grids/columns/column.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/table_grid.h"
#include "kit/message_recorder.h"
#include "session/messages.h"
#include "session/perms.h"
#include "session/periods.h"

namespace vdo::testing_network {

using testing_distr::Engine;
using testing_distr::Pay_Db_Test;

// What every screens fixture over a database test shares, whatever company
// `Base` makes: the screens and the DS system registered, screens opened
// with full permission in a language, their controls, keys typed into grid
// cells, the message recorder's last box, and grabs.
template <class Base>
class Distr_Screens_Kit : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    if (this->HasFatalFailure() || this->IsSkipped()) return;
    Register_Edit_Columns();
    Register_Search_Forms();
    Register_Distr_Screens();
    std::string error;
    ASSERT_EQ(Register_DS_SYSTEM(false, error), 0) << error;
  }
  void TearDown() override {
    forms_.clear();
    Base::TearDown();
  }

  template <class F>
  F& open(const char* cls, T_Language language = LATIN) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form(cls, nullptr, Base::kSession);
    auto* form = dynamic_cast<F*>(made.get());
    EXPECT_NE(form, nullptr) << cls;
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    form->SetOwner_Module_Id("SA");
    form->Perm().Set_Full_Permission();
    form->Start_Form(form);
    form->Set_Lang(language);
    return *form;
  }
  static O_Control* control(U_Abs_form& form, const char* name) {
    auto* found = dynamic_cast<O_Control*>(form.Get_Control(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // Keys typed into a cell of the grid, then the cell's check.
  static T_Logic type_cell(O_Grid& grid, const char* column_id, int row, const std::string& keys) {
    grid.Go_To(column_id, row);
    O_Column* column = grid.get_column_by_id(column_id);
    column->Set_Col_Focused();
    auto* edit = dynamic_cast<O_PreEDIT*>(column->Edit_Control());
    EXPECT_NE(edit, nullptr) << column_id;
    if (edit == nullptr) return kLogicFalse;
    edit->EDIT()->selectAll();
    QTest::keyClick(edit->EDIT(), Qt::Key_Delete);
    QTest::keyClicks(edit->EDIT(), QString::fromStdString(keys));
    column->Copy_Value_From_Control2Cell();
    return grid.Valid_Cell(column_id, row);
  }
  std::string last_box() { return messages_.boxes.empty() ? "<none>" : messages_.boxes.back().text; }
  static void grab(QWidget& form, const std::string& name) {
    QDir().mkpath(VDO_DISTR_SCREENS_GRAB_DIR);
    form.grab().toImage().save(QString::fromStdString(std::string(VDO_DISTR_SCREENS_GRAB_DIR) + "/" + name + ".png"));
  }

  std::vector<std::unique_ptr<U_Abs_form>> forms_;
  Message_Recorder messages_;
};

class Network_Screens_Test : public Distr_Screens_Kit<Pay_Db_Test> {
 protected:
  void TearDown() override {
    forms_.clear();
    Free_Session_Periods(kSession);
    Distr_Screens_Kit<Pay_Db_Test>::TearDown();
  }
  std::string comp(int n) const { return std::to_string(GetParam() == Engine::sqlite ? 850 + n : 870 + n); }

  // Root R 300001; A 300002 and B 300003 sound under it; C 300004 clashing
  // with A; A1 300005 a wrong level; B1 300006 outside B's code.
  void make_company(const std::string& company) {
    make_pay_company(company);
    add_distr("300001", "", "1", 1, 1, "01001");
    add_distr("300002", "300001", "1", 2, 1, "0100101001");
    add_distr("300003", "300001", "1", 2, 2, "0100101002");
    add_distr("300004", "300001", "1", 2, 1, "0100101009");
    add_distr("300005", "300002", "1", 7, 1, "010010100101001");
    add_distr("300006", "300003", "1", 3, 1, "020010100101001");
    session_.error_no = 0;
  }

  static std::string text(U_Abs_form& form, const char* name) {
    auto* found = dynamic_cast<O_Control*>(form.Get_Control(name));
    EXPECT_NE(found, nullptr) << name;
    return found == nullptr ? "" : found->GetAsText();
  }
  static std::vector<std::string> counters(U_Abs_form& form) {
    std::vector<std::string> out;
    for (const char* name : {"LOADED_COUNT", "WRONG_FATHER_ICODE", "WRONG_DUPLICATE_ICODE", "WRONG_LEVEL", "WRONG_ORDER",
                             "WRONG_COUNT", "SAVED_COUNT"})
      out.push_back(text(form, name));
    return out;
  }
  static void click_own(O_Form& form) {
    o_button* button = Find_Form_Button(&form, "O_UserBtn1");
    ASSERT_NE(button, nullptr);
    button->Click_Button();
  }
  std::vector<std::string> box_texts() {
    std::vector<std::string> out;
    for (const auto& box : messages_.boxes) out.push_back(box.text);
    return out;
  }
  static void fill(TP_DS_Remove_Icode_Duplicate& form) {
    o_button* button = Find_Form_Button(&form, "O_UserBtn1");
    ASSERT_NE(button, nullptr);
    button->Click_Button();
  }
  bool told(int number) {
    const std::string box = last_box();
    return box.find(Get_Message_LText(number)) != std::string::npos;
  }
  // Every distributor's tree columns and audit columns, by id.
  std::map<std::string, std::string> rows() {
    std::map<std::string, std::string> out;
    Db_Result r = select("SELECT DISTR_ID, ICODE, DISTR_LEVEL, DISTR_ORDER, LAST_DATE, LAST_USER, SENT FROM " +
                         physical("DS_DISTR_TBL"));
    for (r.first(); !r.eof(); r.next()) {
      std::string row;
      for (int c = 1; c < 7; ++c) row += r.value(c).text + "|";
      out[r.value(0).text] = row;
    }
    return out;
  }
  int temp_count() { return count_of("SELECT COUNT(*) FROM " + physical("DS_DISTR_TEMP_TBL")); }

  // A stored sponsor-change request.
  void add_request(const std::string& id, const std::string& distr, const std::string& sponsor,
                   const std::string& status = "10", const std::string& void_flag = "0") {
    O_Flds rec;
    rec.Add_Text_Fld("DS_CHANGE_SPONSOR_REQUEST", id);
    rec.Add_Text_Fld("DISTR_ID", distr);
    rec.Add_Text_Fld("NEW_SPONSOR_ID", sponsor);
    rec.Add_Text_Fld("STATUS", status);
    rec.Add_Text_Fld("VOID", void_flag);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_CHANGE_SPONSOR_REQUEST_TBL", rec), 0) << id;
  }
  std::string request_status(const std::string& id) {
    Db_Result r = select_bound("SELECT STATUS FROM " + physical("DS_CHANGE_SPONSOR_REQUEST_TBL") +
                                   " WHERE DS_CHANGE_SPONSOR_REQUEST = :V",
                               id);
    return r.is_empty() ? "<none>" : r.value(0).text;
  }
  void name_distr(const std::string& id, const std::string& aname, const std::string& lname) {
    Sql_Statement update("UPDATE " + physical("DS_DISTR_TBL") + " SET ANAME = :A, LNAME = :L WHERE DISTR_ID = :V");
    update.bind_text("A", Utf8_To_Cp1256(aname));
    update.bind_text("L", lname);
    update.bind_text("V", id);
    EXPECT_TRUE(setup_->execute(update)) << setup_->last_error().message;
  }
  // The sponsor tree of the change-sponsor tests: R 400001 on top; A 400002,
  // B 400003 and C 400004 under it; A1 400005 under A, A11 400006 under A1;
  // B1 400007 under B.
  void make_sponsor_tree(const std::string& company) {
    make_pay_company(company);
    add_distr("400001", "", "1", 1, 1, "01001");
    add_distr("400002", "400001", "1", 2, 1, "0100101001");
    add_distr("400003", "400001", "1", 2, 2, "0100101002");
    add_distr("400004", "400001", "1", 2, 3, "0100101003");
    add_distr("400005", "400002", "1", 3, 1, "010010100101001");
    add_distr("400006", "400005", "1", 4, 1, "01001010010100101001");
    add_distr("400007", "400003", "1", 3, 1, "010010100201001");
    name_distr("400001", "رامي", "Rami");
    name_distr("400002", "عادل", "Adel");
    name_distr("400003", "بدر", "Badr");
    name_distr("400004", "كريم", "Karim");
    name_distr("400005", "أحمد", "Ahmed");
    session_.error_no = 0;
  }
  static void fill_requests(TP_DS_CHANGE_SPONSOR& form) {
    o_button* button = Find_Form_Button(&form, "Fill_Btn");
    ASSERT_NE(button, nullptr);
    button->Click_Button();
  }
  // The grid's distributors in row order.
  static std::vector<std::string> grid_distrs(TP_DS_CHANGE_SPONSOR& form) {
    std::vector<std::string> out;
    for (int row = 1; row <= form.Grid()->Row_Count(); ++row)
      if (form.Grid()->Empty_Cell("DISTR_ID_COL", row) != kLogicTrue)
        out.push_back(form.Grid()->Get_astext("DISTR_ID_COL", row));
    return out;
  }
};

}  // namespace vdo::testing_network
