// The spreadsheet family of net-bonus changes and the payment-codes process
// on both engines, offscreen: workbooks written by an independent writer
// (openpyxl for .xlsx, xlwt for .xls) loaded into the grid and applied by
// the process, applied at once with "Save with loading" (after which the
// process button changes nothing), refused when unreadable, rolled back
// when a row fails; the payment codes numbered for the month of FROM_DATE
// and rolled back on a failure. Read back with plain SQL; grabs in both
// languages.
#include <gtest/gtest.h>

#include <QDir>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/panels/buttons.h"
#include "controls/services/file_dialogs.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/status.h"
#include "data/db/faults.h"
#include "distribution/core/ds_system.h"
#include "distribution/network/pay_db_fixture.h"
#include "distribution/screens/bonus/bonus_sheet_forms.h"
#include "distribution/screens/bonus/otp_form.h"
#include "distribution/screens/distr_screens.h"
#include "distribution/screens/network_screens_fixture.h"
#include "forms/definitions/form_classes.h"
#include "forms/search/search_form.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/table_grid.h"
#include "kit/message_recorder.h"
#include "kit/python_oracle.h"
#include "kit/temp_dir.h"
#include "session/messages.h"
#include "session/perms.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Pay_Db_Test;
using testing_network::Distr_Screens_Kit;

// Writes the rows (a JSON list of lists, in a file) as the first sheet of the book,
// .xls through xlwt, anything else through openpyxl.
constexpr const char* kWrite_Book = R"PY(
import sys, json, xlwt, openpyxl
path = sys.argv[1]
rows = json.load(open(sys.argv[2], encoding="utf-8"))
if path.endswith(".xls"):
    book = xlwt.Workbook()
    sheet = book.add_sheet("First")
    for r, row in enumerate(rows):
        for c, v in enumerate(row):
            sheet.write(r, c, v)
    book.save(path)
else:
    book = openpyxl.Workbook()
    for row in rows:
        book.active.append(row)
    book.save(path)
)PY";

struct Scripted_Files : O_File_Dialogs {
  std::string answer;
  O_File_Dialogs* previous = Register_File_Dialogs(this);
  ~Scripted_Files() override { Register_File_Dialogs(previous); }
  std::string Open_File_Name(QWidget*, T_Language, const std::string&, const std::string&) override { return answer; }
};

class Bonus_Sheet_Forms_Test : public Distr_Screens_Kit<Pay_Db_Test> {
 protected:
  void SetUp() override {
    Distr_Screens_Kit<Pay_Db_Test>::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(folder_.ok());
    session_.path = folder_.path().string() + "/";
    saved_today_ = Main_Data().Today_Date;
    Main_Data().Today_Date = "2024-03-20";
    ready_ = true;
  }
  void TearDown() override {
    forms_.clear();
    if (ready_) Main_Data().Today_Date = saved_today_;
    Distr_Screens_Kit<Pay_Db_Test>::TearDown();
  }
  std::string comp(int n) const { return (GetParam() == Engine::sqlite ? "W" : "Y") + std::to_string(n); }

  // D1 and D2 with both types in March, D3 with the monthly one.
  void make_month(const std::string& company) {
    make_pay_company(company);
    add_net("000001", "2024-03-01", "1", 100);
    add_net("000001", "2024-03-01", "2", 10);
    add_net("000002", "2024-03-01", "1", 200);
    add_net("000002", "2024-03-01", "2", 20);
    add_net("000117", "2024-03-01", "1", 300);
    session_.error_no = 0;
  }

  std::string book(const std::string& name, const std::string& rows_json) {
    const std::string path = folder_.path().string() + "/" + name;
    Write_File_Bytes(path + ".json", rows_json);
    std::string out;
    EXPECT_TRUE(Run_Python(folder_.path().string(), "book.py", kWrite_Book, "'" + path + "' '" + path + ".json'", out))
        << out;
    return path;
  }
  // The header set, the book chosen and loaded through the screen's button.
  void load(TP_DS_Bonus_Sheet_Form& form, const std::string& path, const std::string& type, bool with_loading,
            const std::string& exp_date = "") {
    control(form, "BONUS_MONTH")->SetAsDate("2024-03-15");
    control(form, "BONUS_TYPE")->SetAsText(type);
    control(form, "SAVE_WITH_LOADING")->SetAsText(with_loading ? "1" : "0");
    if (!exp_date.empty()) control(form, "EXP_DATE")->SetAsDate(exp_date);
    files_.answer = path;
    o_button* button = Find_Form_Button(&form, "Load_Btn");
    ASSERT_NE(button, nullptr);
    button->Click_Button();
  }
  // "distributor|type|status|amount|aname" of March's rows.
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    Db_Result r = select("SELECT DISTR_ID, BONUS_TYPE, TRANS_STATUS, TRANS_AMOUNT, ANAME FROM " +
                         physical("DS_MONTH_DISTR_NET_BONUS_TBL") + " ORDER BY DISTR_ID, BONUS_TYPE, TRANS_AMOUNT");
    for (r.first(); !r.eof(); r.next()) {
      std::string amount = r.value(3).text;
      Decimal d;
      if (Text2Dec(amount, d) == 0) amount = Dec2Text(d);
      out.push_back(r.value(0).text + "|" + r.value(1).text + "|" + r.value(2).text + "|" + amount + "|" +
                    r.value(4).text);
    }
    return out;
  }
  bool told(int number) { return last_box().find(Get_Message_LText(number)) != std::string::npos; }

  Temp_Dir folder_{"vdo_bonus_sheet"};
  Scripted_Files files_;
  std::string saved_today_;
  bool ready_ = false;
};

INSTANTIATE_TEST_SUITE_P(Engines, Bonus_Sheet_Forms_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

struct Sheet_Case {
  const char* screen;
  const char* book;  // the file name: .xlsx or .xls
  const char* rows;  // JSON rows of the sheet, a heading row first
  const char* type;
  std::vector<std::string> expected;  // March's rows after the process
};

// Each member from a workbook of each format: the heading row dropped, the
// numeric id 117 written as "000117", the rows copied into the grid, then
// applied by the process.
TEST_P(Bonus_Sheet_Forms_Test, Sheets_Loaded_Into_The_Grid_Then_Applied) {
  const std::vector<Sheet_Case> cases = {
      {"TP_DS_DISTR_BONUS_STOP", "stop.xlsx", R"([["DISTR_ID","STOP_RESON"],[117,"no ID"],["000001","late"]])", "0",
       {"000001|1|1|100|late", "000001|2|1|10|late", "000002|1|0|200|", "000002|2|0|20|", "000117|1|1|300|no ID"}},
      {"TP_DS_DISTR_BONUS_STOP", "stop.xls", R"([["DISTR_ID","STOP_RESON"],["000002","r"]])", "2",
       {"000001|1|0|100|", "000001|2|0|10|", "000002|1|0|200|", "000002|2|1|20|r", "000117|1|0|300|"}},
      {"TP_DS_DISTR_BONUS_REMOVE", "remove.xls", R"([["DISTR_ID"],[117],["000002"]])", "0",
       {"000001|1|0|100|", "000001|2|0|10|"}},
      {"TP_DS_DISTR_BONUS_REMOVE", "remove.xlsx", R"([["DISTR_ID"],["000001"]])", "1",
       {"000001|2|0|10|", "000002|1|0|200|", "000002|2|0|20|", "000117|1|0|300|"}},
      {"TP_DS_DISTR_BONUS_MODIFY", "modify.xlsx", R"([["DISTR_ID","BONUS_AMOUNT"],[117,350.5]])", "1",
       {"000001|1|0|100|", "000001|2|0|10|", "000002|1|0|200|", "000002|2|0|20|", "000117|1|0|350.5|"}},
      {"TP_DS_DISTR_BONUS_ADD", "add.xls", R"([["DISTR_ID","BONUS_AMOUNT","NOTES"],[117,7,"gift"]])", "2",
       {"000001|1|0|100|", "000001|2|0|10|", "000002|1|0|200|", "000002|2|0|20|", "000117|1|0|300|",
        "000117|2|0|7|gift"}},
  };
  int n = 50;
  for (const Sheet_Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " " + c.book);
    make_month(comp(n++));
    auto& form = open<TP_DS_Bonus_Sheet_Form>(c.screen);
    messages_.clear();
    const bool add = std::string(c.screen) == "TP_DS_DISTR_BONUS_ADD";
    load(form, book(c.book, c.rows), c.type, false, add ? "2024-05-31" : "");
    EXPECT_EQ(last_box(), "Successfull Loading");
    ASSERT_GE(form.Grid()->Row_Count(), 1);
    EXPECT_EQ(form.Grid()->Get_astext("DISTR_ID", 1), form.Loaded().Get_Value_astext(0, 0));
    EXPECT_EQ(form.Grid()->non_empty_row_count(), form.Loaded().Rows_Count());
    if (std::string(c.rows).find("117") != std::string::npos)
      EXPECT_EQ(form.Loaded().Get_Value_astext(0, 0), "000117");
    form.Do_Process(&form);
    EXPECT_TRUE(told(kMsg_Operation_Done)) << last_box();
    EXPECT_EQ(rows(), c.expected);
    EXPECT_EQ(form.Loaded().Rows_Count(), 0);
    if (add)
      EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_MONTH_DISTR_NET_BONUS_TBL") +
                         " WHERE EXP_DATE = '2024-05-31' AND BONUS_TYPE = '2'"),
                1);
  }
}

// "Save with loading" commits the sheet on its own and empties the screen:
// the process button afterwards adds nothing a second time. A failing row
// rolls the whole sheet back; an unreadable book changes nothing.
TEST_P(Bonus_Sheet_Forms_Test, With_Loading_Applies_Once_Failures_Change_Nothing) {
  make_month(comp(60));
  const std::vector<std::string> start = rows();
  auto& form = open<TP_DS_Bonus_Sheet_Form>("TP_DS_DISTR_BONUS_ADD");

  messages_.clear();
  load(form, book("bad.xlsx", R"([["DISTR_ID","BONUS_AMOUNT","NOTES"],["000001",5,""],["000002","abc",""]])"), "1",
       true);
  EXPECT_TRUE(told(kMsg_Operation_Not_Done)) << last_box();
  EXPECT_EQ(rows(), start);

  messages_.clear();
  Write_File_Bytes(folder_.path().string() + "/text.xlsx", "000001,5\n");
  load(form, folder_.path().string() + "/text.xlsx", "1", true);
  EXPECT_EQ(last_box(), "Not Successfull Loading");
  EXPECT_EQ(form.Loaded().Rows_Count(), 0);
  EXPECT_EQ(rows(), start);

  // Ids with quotes, "%" and Arabic stored as they stand.
  messages_.clear();
  load(form, book("add.xlsx", R"([["DISTR_ID","BONUS_AMOUNT","NOTES"],["1'b",1,"q"],["%",2,"p"],["عضو",3,"ع"]])"), "1",
       true);
  EXPECT_TRUE(told(kMsg_Operation_Done)) << last_box();
  EXPECT_EQ(form.Loaded().Rows_Count(), 0);
  EXPECT_EQ(form.Grid()->non_empty_row_count(), 0);
  const int added = count_of("SELECT COUNT(*) FROM " + physical("DS_MONTH_DISTR_NET_BONUS_TBL"));
  EXPECT_EQ(added, static_cast<int>(start.size()) + 3);
  // Written in the id format (zeros in front), quotes and "%" kept.
  std::vector<std::string> ids;
  Db_Result r = select("SELECT DISTR_ID, ANAME FROM " + physical("DS_MONTH_DISTR_NET_BONUS_TBL") +
                       " WHERE ANAME <> '' ORDER BY TRANS_AMOUNT");
  for (r.first(); !r.eof(); r.next()) ids.push_back(r.value(0).text + "|" + r.value(1).text);
  EXPECT_EQ(ids, (std::vector<std::string>{"0001'b|q", "00000%|p", Utf8_To_Cp1256("000عضو|ع")}));
  // The process button with nothing loaded changes nothing.
  messages_.clear();
  form.Do_Process(&form);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_MONTH_DISTR_NET_BONUS_TBL")), added);
}

// The hold sheet in both languages, after loading three rows.
TEST_P(Bonus_Sheet_Forms_Test, Sheet_Screen_Grabbed_In_Both_Languages) {
  if (GetParam() != Engine::sqlite) GTEST_SKIP() << "grabbed once, on SQLite";
  make_month(comp(61));
  for (T_Language language : {LATIN, ARABIC}) {
    auto& form = open<TP_DS_Bonus_Sheet_Form>("TP_DS_DISTR_BONUS_STOP", language);
    load(form, book("grab.xlsx", R"([["DISTR_ID","STOP_RESON"],[117,"no ID"],["000001","late"],["000002","عنوان"]])"),
         "0", false);
    form.resize(640, 520);
    grab(form, language == LATIN ? "p_ds_distr_bonus_stop_en" : "p_ds_distr_bonus_stop_ar");
  }
}

// The payment codes of the month of FROM_DATE, both dates moved to the
// month's bounds; a failure rolls every code back and shows -2003.
TEST_P(Bonus_Sheet_Forms_Test, Payment_Codes_Process) {
  make_month(comp(62));
  add_net("000001", "2024-04-01", "1", 40);
  session_.error_no = 0;
  auto& form = open<Tp_ds_otp>("Tp_ds_otp");
  O_Control* from = control(form, "FROM_DATE");
  from->SetAsDate("2024-03-17");
  ASSERT_EQ(from->DoValidate(), kLogicTrue);
  EXPECT_EQ(control(form, "FROM_DATE")->GetAsDate(), "2024-03-01");
  EXPECT_EQ(control(form, "TO_DATE")->GetAsDate(), "2024-03-31");
  const auto codes = [&] {
    std::vector<std::string> out;
    Db_Result r = select("SELECT DISTR_ID, BONUS_TYPE, LNAME FROM " + physical("DS_MONTH_DISTR_NET_BONUS_TBL") +
                         " ORDER BY PERIOD_DATE, DISTR_ID, BONUS_TYPE");
    for (r.first(); !r.eof(); r.next()) out.push_back(r.value(0).text + "|" + r.value(1).text + "|" + r.value(2).text);
    return out;
  };
  // The month's codes written by one statement (the third prepared): when
  // it fails nothing is numbered.
  {
    Db_Fault_Plan plan(Db_Fault_Point::prepare, 3);
    messages_.clear();
    form.Do_Process(&form);
    EXPECT_TRUE(plan.hit());
  }
  EXPECT_TRUE(told(kMsg_Operation_Not_Done)) << last_box();
  EXPECT_EQ(codes(), (std::vector<std::string>{"000001|1|", "000001|2|", "000002|1|", "000002|2|", "000117|1|",
                                               "000001|1|"}));
  messages_.clear();
  form.Do_Process(&form);
  EXPECT_TRUE(told(kMsg_Operation_Done)) << last_box();
  // March numbered in the order the rows were written; April untouched.
  EXPECT_EQ(codes(), (std::vector<std::string>{"000001|1|001153", "000001|2|001154", "000002|1|001155",
                                               "000002|2|001156", "000117|1|001157", "000001|1|"}));
}

}  // namespace
}  // namespace vdo
