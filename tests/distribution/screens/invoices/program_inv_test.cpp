// The program invoices screen, on both engines, offscreen: one zero-priced
// program reservation invoice per distributor of the grid, only items of
// programs not held, an empty grid refused, and a run that fails part-way
// rolled back whole with no invoice number left on the screen.
#include "distribution/screens/invoices/program_inv_form.h"

#include "distribution/screens/invoices/inv_form_fixture.h"

#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "core/sql_text.h"
#include "session/messages.h"
#include "distribution/invoices/program_invoices.h"
#include "forms/screens/screen_class.h"
#include "forms/toolbars/tool_bars.h"
#include "grids/grid/table_grid.h"

namespace vdo {
namespace {

using testing_inv::Engine;
using testing_inv::Inv_Form_Test;

// Boxes recorded, and at each box what the distributors' INVOICE_ID cells
// held (the screen clears itself right after its success message).
class Snapshot_Recorder : public Message_Recorder {
 public:
  T_Logic Show_Message_Form(T_Language language, const std::string& text, const std::string& title,
                            int buttons) override {
    if (snapshot) invoice_ids.push_back(snapshot());
    return Message_Recorder::Show_Message_Form(language, text, title, buttons);
  }
  std::function<std::vector<std::string>()> snapshot;
  std::vector<std::vector<std::string>> invoice_ids;
};

class Program_Inv_Test : public Inv_Form_Test {
 protected:
  void TearDown() override {
    Set_Program_Invoice_Save_Seam(nullptr);
    screens_.clear();
    Inv_Form_Test::TearDown();
  }
  // The fixture's company with a third distributor; A and B belong to an
  // unheld program, N only to a held one.
  void make_program_company(int n, bool unheld = true) {
    make_company(comp(n));
    add_distr("120003", "", "1", 1, 3, "03");
    run_setup("UPDATE " + physical("DS_DISTR_TBL") + " SET ANAME = DISTR_ID, LNAME = DISTR_ID");
    program("P1", unheld ? "0" : "1", {"A", "B", "A", "MD"});
    program("P2", "1", {"N"});
    session_.error_no = 0;
  }
  void program(const std::string& code, const std::string& held, const std::vector<std::string>& items) {
    O_Flds rec;
    rec.Add_Text_Fld("DS_PROGRAM_OFFER", code);
    rec.Add_Text_Fld("HELD", held);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_PROGRAM_OFFER_TBL", rec), 0) << code;
    int counter = 0;
    for (const std::string& item : items) {
      O_Flds line;
      line.Add_Text_Fld("DS_PROGRAM_OFFER", code);
      line.Add_Text_Fld("PROGRAM_CHOICE", "C1" + std::to_string(++counter));
      line.Add_Text_Fld("COUNTER", std::to_string(counter));
      line.Add_Text_Fld("ITEM_ID", item);
      line.Add_Num_Fld("QTY", 1);
      ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_PROGRAM_OFFER_ITEM_TBL", line), 0) << code;
    }
  }
  TP_DS_PROGRAM_INV& open_program(T_Language language = LATIN) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TP_DS_PROGRAM_INV", nullptr, kSession);
    auto* form = dynamic_cast<TP_DS_PROGRAM_INV*>(made.get());
    EXPECT_NE(form, nullptr) << (log_.entries.empty() ? "" : log_.entries.back());
    if (form == nullptr) throw std::runtime_error("no program screen");
    made.release();
    screens_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    form->Params()->Set_Param_Text("DEF_SL_LOC", "1");
    session_.error_no = 0;
    form->SetOwner_Module_Id("SA");
    form->Perm().Set_Full_Permission();
    form->Start_Form(form);
    form->Set_Lang(language);
    return *form;
  }
  // The cell typed as a person types it, then left (validated).
  static T_Logic type_cell(O_Grid& grid, const char* column_id, int row, const std::string& keys) {
    while (grid.Row_Count() < row) grid.Add_Empty_Row();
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
  void distributors(TP_DS_PROGRAM_INV& form, const std::vector<std::string>& ids) {
    int row = 0;
    for (const std::string& id : ids) ASSERT_EQ(type_cell(*form.Distr_Grid(), "DISTR_ID", ++row, id), kLogicTrue) << id;
  }
  void items(TP_DS_PROGRAM_INV& form, const std::vector<std::pair<std::string, std::string>>& lines) {
    int row = 0;
    for (const auto& [item, qty] : lines) {
      ASSERT_EQ(type_cell(*form.Items_Grid(), "ITEM_ID", ++row, item), kLogicTrue) << item << " " << last_box();
      ASSERT_EQ(type_cell(*form.Items_Grid(), "QTY", row, qty), kLogicTrue) << item;
    }
  }
  void set_type(TP_DS_PROGRAM_INV& form, const std::string& type) {
    auto* c = dynamic_cast<O_Control*>(form.Get_Control("INV_TYPE"));
    ASSERT_NE(c, nullptr);
    c->SetAsText(type);
    ASSERT_EQ(Trim_Text(c->GetAsText()), type);
  }
  static std::vector<std::string> invoice_cells(TP_DS_PROGRAM_INV& form) {
    std::vector<std::string> ids;
    O_Grid& grid = *form.Distr_Grid();
    for (int row = 1; row <= grid.Row_Count(); ++row)
      if (!Is_Zero_Text(Trim_Text(grid.Get_astext("DISTR_ID", row))))
        ids.push_back(Trim_Text(grid.Get_astext("INVOICE_ID", row)));
    return ids;
  }
  void process(TP_DS_PROGRAM_INV& form) {
    recorder_.snapshot = [&form] { return invoice_cells(form); };
    form.Panel()->click_btn("SYS_BTN_PROCESS");
  }
  std::vector<std::string> rows(const std::string& sql) {
    std::vector<std::string> out;
    Db_Result result = select(sql);
    for (result.first(); !result.is_empty() && !result.eof(); result.next()) {
      std::string line;
      for (std::size_t c = 0; c < result.columns().size(); ++c) {
        const Column_Value& v = result.value(static_cast<int>(c));
        std::string text = v.is_null ? "<null>" : Trim_Text(v.text);
        Decimal d;
        if (text.find('.') != std::string::npos && Text2Dec(text, d) == 0) text = Dec2Text(d);
        line += (c == 0 ? "" : "|") + text;
      }
      out.push_back(line);
    }
    return out;
  }
  bool recorded(int number) {
    for (const auto& box : recorder_.boxes)
      if (box.text.find(Get_Message_LText(number)) != std::string::npos) return true;
    return false;
  }

  std::vector<std::unique_ptr<TP_DS_PROGRAM_INV>> screens_;
  Snapshot_Recorder recorder_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Program_Inv_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST(Program_Items_Filter, CodesAreLiteralsAndNoItemMatchesNothing) {
  EXPECT_EQ(Program_Items_Filter({}, "A.ITEM_ID"), "((A.ITEM_ID=" + Sql_Literal("XXXX") + "))");
  EXPECT_EQ(Program_Items_Filter({"A", " B ", "A"}, "ITEM_ID"),
            "((ITEM_ID=" + Sql_Literal("XXXX") + ")OR(ITEM_ID=" + Sql_Literal("A") + ")OR(ITEM_ID=" +
                Sql_Literal("B") + "))");
  // A code that holds quotes stays one value.
  const std::string odd = "X\") OR (1=1";
  EXPECT_NE(Program_Items_Filter({odd}, "ITEM_ID").find(Sql_Literal(odd)), std::string::npos);
}

// Three distributors and two items: three zero-priced invoices of two
// program lines each, nothing issued, each number shown on its row before
// the screen clears; "CR" makes credit invoices; a QTY of 0 leaves the row out.
TEST_P(Program_Inv_Test, EveryDistributorGetsOneReservationInvoiceOfTheItems) {
  for (const char* type : {"CA", "CR"}) {
    SCOPED_TRACE(type);
    make_program_company(std::string(type) == "CA" ? 41 : 42);
    TP_DS_PROGRAM_INV& form = open_program();
    EXPECT_EQ(form.f_program_item_list, (TStringList{"A", "A", "B", "MD"}));
    set_type(form, type);
    distributors(form, {"120001", "120002", "120003"});
    items(form, {{"A", "2"}, {"B", "3"}, {"MD", "0"}});
    // N is of a held program only: it cannot be entered at all.
    EXPECT_NE(type_cell(*form.Items_Grid(), "ITEM_ID", 4, "N"), kLogicTrue);
    form.Items_Grid()->Set_astext("ITEM_ID", 4, "");
    recorder_.clear();
    process(form);
    EXPECT_EQ(form.Last_Action_Error(), 0) << (recorder_.boxes.empty() ? "" : recorder_.boxes.back().text);
    const std::vector<std::string> headers =
        rows("SELECT DOC_ID, FLAG_TYPE, DISTR_ID, DISTR_REQUESTER, SL_LOC_ID, DOC_DATE, NET_VAL, TOTAL_VAL, TOTAL_BP, "
             "TOTAL_BV, INV_NET_AFTER_TAX, LREMARKS FROM " + physical("AR_INV_TBL") + " ORDER BY DISTR_ID");
    ASSERT_EQ(headers.size(), 3u);
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < headers.size(); ++i) {
      const std::string id = headers[i].substr(0, headers[i].find('|'));
      ids.push_back(id);
      const std::string distr = "12000" + std::to_string(i + 1);
      EXPECT_EQ(headers[i], id + "|" + type + "|" + distr + "|" + distr + "|1|2024-05-10|0|0|0|0|0|Program Reserve inv.");
      EXPECT_EQ(rows("SELECT ITEM_ID, GIFT_TYPE, QTY, ST_QTY, PRICE, NET_VALUE, NET_TOTAL, ITEM_BP FROM " +
                     physical("SA_INVOICES_ITEMS_TBL") + " WHERE DOC_TYPE = '" + type + "' AND DOC_ID = '" + id +
                     "' ORDER BY ITEM_ID"),
                (std::vector<std::string>{"A|8|2|0|0|0|0|0", "B|8|3|0|0|0|0|0"}));
    }
    // Each number was on its distributor's row when the success was shown.
    ASSERT_FALSE(recorder_.invoice_ids.empty());
    EXPECT_EQ(recorder_.invoice_ids.back(), ids);
    EXPECT_TRUE(recorded(kMsg_Operation_Done));
    // Cleared after the success.
    EXPECT_EQ(invoice_cells(form), std::vector<std::string>{});
    recorder_.snapshot = nullptr;
    screens_.clear();
  }
}

// No unheld program: no item can be entered and the run ends with -1188,
// saving nothing and showing no success.
TEST_P(Program_Inv_Test, WithoutAnUnheldProgramNothingCanBeReserved) {
  make_program_company(43, false);
  TP_DS_PROGRAM_INV& form = open_program();
  EXPECT_TRUE(form.f_program_item_list.empty());
  distributors(form, {"120001"});
  EXPECT_NE(type_cell(*form.Items_Grid(), "ITEM_ID", 1, "A"), kLogicTrue);
  form.Items_Grid()->Set_astext("ITEM_ID", 1, "");
  recorder_.clear();
  process(form);
  EXPECT_EQ(form.Last_Action_Error(), kErr_Grid_Empty);
  EXPECT_EQ(rows_of("AR_INV_TBL"), 0);
  EXPECT_FALSE(recorded(kMsg_Operation_Done));
}

// The second invoice's save refused: the first invoice goes with the
// rollback, and no INVOICE_ID cell keeps a number that names nothing.
TEST_P(Program_Inv_Test, ARunThatFailsPartWayLeavesNoInvoiceAndNoNumber) {
  make_program_company(44);
  TP_DS_PROGRAM_INV& form = open_program();
  distributors(form, {"120001", "120002", "120003"});
  items(form, {{"A", "1"}});
  int saves = 0;
  Set_Program_Invoice_Save_Seam([&saves](int n) {
    saves = n;
    return n == 2 ? kErr_Rollback : 0;
  });
  recorder_.clear();
  process(form);
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(form.Last_Action_Error(), kErr_Rollback);
  EXPECT_EQ(rows_of("AR_INV_TBL"), 0);
  EXPECT_EQ(rows_of("SA_INVOICES_ITEMS_TBL"), 0);
  EXPECT_EQ(invoice_cells(form), (std::vector<std::string>{"", "", ""}));
  EXPECT_FALSE(recorded(kMsg_Operation_Done));
  // Mended, the same grids save all three.
  Set_Program_Invoice_Save_Seam(nullptr);
  process(form);
  EXPECT_EQ(form.Last_Action_Error(), 0);
  EXPECT_EQ(rows_of("AR_INV_TBL"), 3);
}

TEST_P(Program_Inv_Test, TheScreenInBothLanguages) {
  make_program_company(45);
  for (T_Language language : {LATIN, ARABIC}) {
    TP_DS_PROGRAM_INV& form = open_program(language);
    distributors(form, {"120001", "120002"});
    items(form, {{"A", "2"}});
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    grab(form, std::string("program_inv_") + (language == LATIN ? "en" : "ar"));
    form.hide();
  }
}

}  // namespace
}  // namespace vdo
