// The invoice road, in process: the distribution program on a fresh data
// folder, offscreen, logged in from its command line to its main menu. A
// fixture puts items in store through a stock voucher, a distributor under
// a sponsor, an open shift, an item whose own offer gives a prize and a BP
// offer of the month. Then with key strokes: the cash invoice opened from
// the module's menu, the distributor, two items and their quantities typed
// (the item offer's prize line appears), "Fill Items &Offers" pressed (the
// BP offer's gift line appears), F2; the cash return opened from the menu,
// the invoice's number typed, one sold line kept, the recheck pressed, F2.
// Each screen is grabbed at its save. The test's own SQL then reads the
// invoice, its lines and stock voucher, the log line, the return and what
// it wrote on the invoice.
//
// Each run is a child process (the program's start sets up process-wide
// state once) that says what went wrong on standard error and ends with 0
// when every step was taken. Once in English, once with the screens in
// Arabic.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/menu_bar_keys.h"
#include "controls/base/control.h"
#include "controls/base/event_guard.h"
#include "controls/edits/edit.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/date_text.h"
#include "core/globals.h"
#include "data/statements.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/ds_system.h"
#include "distribution/core/stock_vouchers.h"
#include "distribution/invoices/offer_bp.h"
#include "distribution/screens/invoices/inv_form.h"
#include "distribution/screens/invoices/ret_inv_form.h"
#include "forms/base/open_forms.h"
#include "forms/screens/de_form.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "kit/message_recorder.h"
#include "kit/temp_dir.h"
#include "modules/detail_class.h"
#include "program_hooks.h"
#include "session/periods.h"
#include "session/stored_params.h"
#include "shell/startup/o_main.h"
#include "shell/startup/program.h"

namespace vdo {
namespace {

int g_argc = 1;
char* g_argv[] = {const_cast<char*>("distr_invoice_road_tests"), nullptr};

constexpr int kMost_Turns = 50;

// The boxes the run showed so far (the child's recorder).
Message_Recorder* g_messages = nullptr;

std::string boxes_shown() {
  std::string out;
  if (g_messages != nullptr)
    for (const Message_Recorder::Box& box : g_messages->boxes) out += " [" + Cp1256_To_Utf8(box.text) + "]";
  return out;
}
constexpr const char* kPassword = "Road-123";

bool fail(const std::string& what) {
  std::cerr << "road: " << what << std::endl;
  return false;
}

// The first column of the statement's first row; "<none>" without a row.
std::string sqlite_value(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string value = "<error>";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
      const int step = sqlite3_step(statement);
      if (step == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        value = text != nullptr ? reinterpret_cast<const char*>(text) : "<null>";
      } else if (step == SQLITE_DONE) {
        value = "<none>";
      }
    } else {
      value = std::string("<error ") + sqlite3_errmsg(db) + ">";
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return value;
}

// Every row of the statement, columns joined by "|", rows by " / ".
std::string sqlite_rows(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
      while (sqlite3_step(statement) == SQLITE_ROW) {
        std::string line;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
          const unsigned char* text = sqlite3_column_text(statement, c);
          line += (c == 0 ? "" : "|") + std::string(text != nullptr ? reinterpret_cast<const char*>(text) : "<null>");
        }
        out += (out.empty() ? "" : " / ") + line;
      }
    } else {
      out = std::string("<error ") + sqlite3_errmsg(db) + ">";
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return out;
}

void press_key(Qt::Key key) {
  QWidget* focused = QApplication::focusWidget();
  if (focused != nullptr) QTest::keyClick(focused, key);
}

// The keys typed into the edit, then Tab.
void type_keys(QLineEdit* edit, const std::string& keys) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, QString::fromStdString(keys));
  QTest::keyClick(edit, Qt::Key_Tab);
}

template <class Screen>
Screen* wait_screen(const char* id) {
  for (int turn = 0; turn < kMost_Turns; ++turn) {
    QApplication::processEvents();
    auto* open = dynamic_cast<Screen*>(Find_Open_Form(id));
    if (open != nullptr && open->isVisible()) return open;
  }
  return nullptr;
}

bool from_menu(QWidget* window, const char* item_id) {
  auto* bar = window->findChild<QMenuBar*>();
  QAction* item = bar != nullptr ? bar->findChild<QAction*>(item_id) : nullptr;
  if (item == nullptr) return fail(std::string("the menu bar holds no ") + item_id);
  std::string failure;
  if (!testing_app::choose_from_menu_bar(*bar, item, failure)) return fail(failure);
  return true;
}

// The user's hands in the child process.
class Walk {
 public:
  Walk(bool arabic, std::string grabs) : arabic_(arabic), grabs_(std::move(grabs)) {}

  bool run(QWidget* window, const std::string& session, const std::string& out_file) {
    session_ = session;
    today_ = Main_Data().Today_Date;
    if (!fixture()) return false;
    std::ofstream out(out_file);
    for (const char* table : {"AR_INV_TBL", "SA_INVOICES_ITEMS_TBL", "ST_TRANS_HEADERS_TBL", "ST_TRANS_DETAILS_TBL"})
      out << Build_Absolute_Table_Name(session, Find_Table_Info_By_Name(table)) << "\n";
    out << today_ << "\n";
    out.flush();
    std::string cash_id;
    if (!cash_invoice(window, cash_id)) return false;
    out << cash_id << "\n";
    out.flush();
    if (!cash_return(window, cash_id)) return false;
    return true;
  }

 private:
  bool add(const char* table, const std::vector<std::pair<const char*, std::string>>& values) {
    O_Flds rec;
    for (const auto& [name, value] : values) rec.Add_Text_Fld(name, Utf8_To_Cp1256(value));
    const int rc = Insert_Table_Rec(session_, "SA", table, rec);
    if (rc != 0) fail(std::string(table) + " row not stored: " + std::to_string(rc));
    return rc == 0;
  }

  // Stored parameters, the centre, the store, the items in store through a
  // receipt voucher, the distributor under a sponsor, the open shift, an
  // item offer and the month's BP offer.
  bool fixture() {
    for (const auto& [id, value] : {std::pair{"SA_DEF_SL_LOC", "1"}, std::pair{"SA_DEF_ST", "S001"},
                                    std::pair{"DS_INV_TAX_PERCENT", "14"}, std::pair{"DS_SHOW_ORDER_IN_INVOICE", "0"},
                                    std::pair{"DS_MAX_RET_DAYS", "3"}})
      if (const int rc = Save_Param(session_, "SA", "01", "NO", id, value); rc != 0)
        return fail(std::string("parameter ") + id + " not stored: " + std::to_string(rc));
    const std::string first = Month_First_Date(today_), last = Month_Last_Date(today_);
    TO_Periods* periods = Get_Session_Periods(session_, "SA");
    if (periods == nullptr) return fail("no sales periods");
    if (periods->Initialized() != kLogicTrue) {
      periods->SetYear_Start(today_.substr(0, 4) + "-01-01");
      periods->SetStart_Open(1);
      periods->SetFirst_Open(1);
      periods->SetLast_Open(12);
    }
    bool ok = add("SA_SALES_LOCATIONS_TBL", {{"SL_LOC_ID", "1"}, {"ANAME", "المركز"}, {"LNAME", "Centre"}}) &&
              add("ST_STORES_TBL", {{"STORE_ID", "S001"}, {"ANAME", "المخزن"}, {"LNAME", "Store"}}) &&
              item("A", "10", "30") && item("B", "4.5", "5") && item("PZ", "3", "0") && item("G", "2", "0") &&
              add("DS_DISTR_TBL", {{"DISTR_ID", "120000"}, {"SERVICE_CENTER", "1"}, {"DISTR_LEVEL", "1"},
                                   {"DISTR_ORDER", "1"}, {"ICODE", "01"}, {"ANAME", "الراعي"}, {"LNAME", "Sponsor"}}) &&
              add("DS_DISTR_TBL", {{"DISTR_ID", "120001"}, {"SPONSOR_ID", "120000"}, {"SERVICE_CENTER", "1"},
                                   {"DISTR_LEVEL", "2"}, {"DISTR_ORDER", "1"}, {"ICODE", "0101"},
                                   {"ANAME", "سامي"}, {"LNAME", "Sami"}}) &&
              add("DS_SHIFT_TBL", {{"SHIFT_ID", "01"}, {"SHIFT_STATUS", "1"}, {"LAST_OPEN_DATE", today_}}) &&
              add("DS_ITEM_OFFER_TBL", {{"ITEM_ID", "A"}, {"FROM_DATE", first}, {"TO_DATE", last}, {"PRIZE_TYPE", "1"},
                                        {"PRIZE_ITEM_ID", "PZ"}, {"OFFER_ITEM_QTY", "2"}, {"PRIZE_ITEM_QTY", "1"}}) &&
              add("DS_OFFER_BP_TBL", {{"DS_OFFER_BP", "OB1"}, {"ANAME", "عرض"}, {"LNAME", "Offer"}, {"HELD", "0"},
                                      {"FROM_DATE", first}, {"TO_DATE", last}, {"OFFER_BP", "100"},
                                      {"FOR_PROGRAMS", "0"}, {"FOR_ALL_INV", "0"}, {"IS_CATEGORY", "0"},
                                      {"MAX_BP", "0"}}) &&
              add("DS_OFFER_BP_PRIZE_TBL", {{"DS_OFFER_BP", "OB1"}, {"COUNTER", "1"}, {"ITEM_ID", "G"}, {"QTY", "1"}});
    if (!ok) return false;
    // What the start reads from the stored parameters and shifts.
    DS_Globals().Branch_Prefix = "1";
    DS_Globals().Sales_Location_Id = "1";
    DS_Globals().Open_Shift_Id = "01";
    DS_Globals().Open_Shift_Date = today_;
    // The goods come into the store through a receipt voucher.
    TC_ST_ABS_Stock_Vou voucher;
    std::string error;
    if (voucher.create_session_class("SA", session_, error) != 0) return fail("no stock voucher: " + error);
    voucher.set_prop_astext("Transaction_Type", "ST_RC_STI_I");
    voucher.set_prop_astext("Voucher_Id", "R0000001");
    voucher.set_prop_astext("Voucher_Date", today_);
    voucher.set_prop_astext("Store_Id", "S001");
    for (const char* item_id : {"A", "B", "PZ", "G"}) {
      O_Abs_Detail_Class& rows = voucher.Details();
      const int at = rows.Add_Empty_Row() - 1;
      rows.Get_Col("Item_Id")->Set_AsText(at, item_id);
      rows.Get_Col("Quantity")->Set_AsText(at, "50");
      rows.Get_Col("Item_Cost")->Set_AsText(at, "1");
      rows.Get_Col("Packing_Units")->Set_AsText(at, "1");
    }
    if (const int rc = voucher.Save2Disk(); rc != 0) return fail("the receipt voucher not stored: " + std::to_string(rc));
    return true;
  }
  bool item(const char* id, const char* price, const char* bp) {
    return add("ST_ITEM_TBL", {{"ITEM_ID", id}, {"ITEM_TYPE", "0"}, {"ANAME", std::string("صنف ") + id},
                               {"LNAME", std::string("Item ") + id}, {"ASHORT", id}, {"LSHORT", id}, {"PRICE", price},
                               {"VOLUM", bp}, {"WEIGHT", bp}, {"MAX_DISC", "0"}, {"ITEM_WEIGHT", "1"}, {"UNITS", "1"},
                               {"ITEM_ACTV", "0"}});
  }

  bool activate(O_DEForm& form) {
    form.Set_Lang(arabic_ ? ARABIC : LATIN);
    form.window()->activateWindow();
    if (!QTest::qWaitForWindowActive(form.window())) return fail("the screen's window is not active");
    return true;
  }
  static QLineEdit* line(O_DEForm& form, const char* id) {
    QWidget* control = form.Get_Control(id);
    return control != nullptr ? control->findChild<QLineEdit*>() : nullptr;
  }
  bool type_control(O_DEForm& form, const char* id, const std::string& keys) {
    QLineEdit* edit = line(form, id);
    if (edit == nullptr) return fail(std::string("no entry ") + id);
    type_keys(edit, keys);
    return true;
  }
  // The keys typed into the grid's cell: the cell entered, its edit takes
  // the keys, Tab leaves it.
  bool type_cell(TD_E_ABS_INV& form, const char* column_id, int row, const std::string& keys) {
    O_Grid& grid = *form.Voucher_Grid();
    while (grid.Row_Count() < row) grid.Add_Empty_Row();
    grid.Go_To(column_id, row);
    O_Column* column = grid.get_column_by_id(column_id);
    if (column == nullptr) return fail(std::string("no column ") + column_id);
    column->Set_Col_Focused();
    auto* edit = dynamic_cast<O_PreEDIT*>(column->Edit_Control());
    if (edit == nullptr) return fail(std::string("no edit of ") + column_id);
    edit->EDIT()->setFocus();
    edit->EDIT()->selectAll();
    QTest::keyClick(edit->EDIT(), Qt::Key_Delete);
    QTest::keyClicks(edit->EDIT(), QString::fromStdString(keys));
    column->Copy_Value_From_Control2Cell();
    if (grid.Valid_Cell(column_id, row) != kLogicTrue)
      return fail(std::string("the cell ") + column_id + " refused " + keys);
    return true;
  }
  // The first row without an item (a new one at the end when none).
  static int free_row(TD_E_ABS_INV& form) {
    O_Grid& grid = *form.Voucher_Grid();
    for (int row = 1; row <= grid.Row_Count(); ++row)
      if (Trim_Text(grid.Get_astext("ITEM_ID", row)).empty()) return row;
    return grid.Row_Count() + 1;
  }
  static bool press_button(O_DEForm& form, const char* id) {
    for (QObject* child : form.findChildren<QObject*>())
      if (auto* button = dynamic_cast<O_UserBtn*>(child); button != nullptr && button->Btn_Id() == id) {
        auto* inner = button->findChild<QAbstractButton*>();
        if (inner != nullptr && inner->isVisible())
          QTest::mouseClick(inner, Qt::LeftButton);
        else
          button->Click_Button();
        return true;
      }
    return fail(std::string("no button ") + id);
  }
  static std::string lines_of(TD_E_ABS_INV& form) {
    std::string out;
    O_Grid& grid = *form.Voucher_Grid();
    for (int row = 1; row <= grid.Row_Count(); ++row) {
      if (grid.Empty_Row(row) == kLogicTrue) continue;
      out += " " + Trim_Text(grid.Get_astext("ITEM_ID", row)) + "/" + Trim_Text(grid.Get_astext("GIFT_TYPE", row)) +
             "/" + Trim_Text(grid.Get_astext("QTY", row));
    }
    return out;
  }
  void grab(QWidget& form, const std::string& name) {
    QDir().mkpath(QString::fromStdString(grabs_));
    form.grab().toImage().save(
        QString::fromStdString(grabs_ + "/" + name + (arabic_ ? "_ar" : "_en") + ".png"));
  }

  bool cash_invoice(QWidget* window, std::string& id) {
    if (!from_menu(window, "CASH_INV")) return false;
    auto* form = wait_screen<TD_E_ABS_INV>("D_E_CA_INV");
    if (form == nullptr) return fail("the cash invoice did not show");
    if (!activate(*form)) return false;
    if (!type_control(*form, "DISTR_ID", "120001")) return false;
    for (const auto& [item_id, qty] : {std::pair{"A", "4"}, std::pair{"B", "2"}}) {
      const int row = free_row(*form);
      if (!type_cell(*form, "ITEM_ID", row, item_id) || !type_cell(*form, "ST_QTY", row, qty)) return false;
    }
    const std::string typed = lines_of(*form);
    if (typed.find("PZ/3/2") == std::string::npos) return fail("no prize line of the item offer:" + typed);
    if (!press_button(*form, "Offer_BP_Btn")) return false;
    const std::string offered = lines_of(*form);
    if (offered.find("G/7/1") == std::string::npos)
      return fail("no gift line of the BP offer:" + offered + " (before:" + typed + ") BP " +
                  line(*form, "TOTAL_BP")->text().toStdString() + " load " + std::to_string(form->Load_Offers()) +
                  " offers " + std::to_string(form->F_DS_Offer_BP_List ? form->F_DS_Offer_BP_List->Count() : -1) +
                  " date " + form->Offer_Date());
    grab(*form, "invoice_road_cash");
    QWidget* focused = QApplication::focusWidget();
    press_key(Qt::Key_F2);
    QApplication::processEvents();
    id = Trim_Text(sqlite_id());
    if (id.empty()) {
      const int rc = form->do_Save_Form_Data();
      return fail("F2 saved nothing (focus on " +
                  std::string(focused == nullptr ? "nothing" : focused->metaObject()->className()) +
                  "); a direct save answers " + std::to_string(rc) + boxes_shown());
    }
    form->close();
    return true;
  }
  std::string sqlite_id() {
    O_Flds bind, row;
    bind.Add_Text_Fld("FLAG_TYPE", "CA");
    if (Get_Sql_First_Rec(session_, {"Select Max(DOC_ID) As DOC_ID From &AR_INV_TBL", "Where FLAG_TYPE = :FLAG_TYPE"},
                          &bind, &row) != 0)
      return "";
    return row.Name_AsText("DOC_ID");
  }

  bool cash_return(QWidget* window, const std::string& cash_id) {
    if (cash_id.empty()) return fail("the cash invoice was not saved");
    if (!from_menu(window, "RET_CASH_INV")) return false;
    auto* form = wait_screen<TD_E_RC_INV>("D_E_RC_INV");
    if (form == nullptr) return fail("the cash return did not show");
    if (!activate(*form)) return false;
    if (!type_control(*form, "ORG_INV_ID", cash_id)) return false;
    O_Grid& grid = *form->Voucher_Grid();
    int b = 0;
    for (int row = 1; row <= grid.Row_Count(); ++row)
      if (Trim_Text(grid.Get_astext("ITEM_ID", row)) == "B") b = row;
    if (b == 0) return fail("the return shows no line of B:" + lines_of(*form));
    // B stays with the distributor: its mark taken off with the space bar.
    grid.Go_To("RETURN_ROW", b);
    O_Column* mark = grid.get_column_by_id("RETURN_ROW");
    mark->assign_Old_Value_Cell(b);
    grid.Set_astext("RETURN_ROW", b, "0");
    if (grid.Valid_Cell("RETURN_ROW", b) != kLogicTrue) return fail("the mark of B stays");
    if (!press_button(*form, "Offer_BP_Btn")) return false;
    grab(*form, "invoice_road_return");
    // The rechecked grid is locked and gave up the keyboard: F2 goes to
    // the screen.
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused != nullptr && form->isAncestorOf(focused) ? focused : form, Qt::Key_F2);
    QApplication::processEvents();
    O_Flds bind, row;
    bind.Add_Text_Fld("FLAG_TYPE", "RC");
    if (Get_Sql_First_Rec(session_, {"Select Count(*) As RETURNS From &AR_INV_TBL", "Where FLAG_TYPE = :FLAG_TYPE"},
                          &bind, &row) != 0 ||
        row.Name_AsNum("RETURNS") != 1)
      return fail("the return was not saved:" + lines_of(*form) + boxes_shown());
    form->close();
    return true;
  }

  bool arabic_;
  std::string grabs_;
  std::string session_;
  std::string today_;
};

// The program's run in this (child) process: the walk on its main window
// once shown. The exit status of the child.
int run_child(const std::string& folder, const std::function<bool(QWidget*, const std::string&)>& walk) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  setenv("VDO_FIRST_ADMIN_PASSWORD", kPassword, 1);
  setenv("VDO_LOGIN_PASSWORD", kPassword, 1);
  O_Application application(g_argc, g_argv);
  std::optional<Message_Recorder> messages;
  std::vector<std::string> boxes;
  bool walked = false;
  T_Program_Hooks hooks = Direct_Sales_Hooks();
  const auto module_prepare = hooks.prepare;
  T_Main_Window_Factory made;
  hooks.prepare = [&](O_Main& app) {
    module_prepare(app);
    messages.emplace();
    g_messages = &*messages;
    made = Set_Main_Window_Factory({});
    Set_Main_Window_Factory([&](O_Main& started) {
      std::unique_ptr<QWidget> window = made(started);
      if (window != nullptr)
        QTimer::singleShot(0, window.get(), [&, shown = window.get(), session = started.session_id()] {
          walked = walk(shown, session);
          for (const Message_Recorder::Box& box : messages->boxes) boxes.push_back(box.text);
          if (Close_All_Open_Forms() != 0) {
            std::cerr << "road: a screen stayed open" << std::endl;
            walked = false;
            // Nobody is here to answer its question: the run ends now.
            std::fflush(nullptr);
            _exit(1);
          }
          shown->close();
        });
      return window;
    });
  };
  const auto module_end = hooks.module_end;
  hooks.module_end = [&] {
    module_end();
    messages.reset();
  };
  const int status = Run_Program(kDS_Module_Id, {folder, "01", "001"}, hooks);
  Set_Main_Window_Factory(made);
  for (const std::string& box : boxes) std::cerr << "road: a box said " << Cp1256_To_Utf8(box) << std::endl;
  if (status != 0) std::cerr << "road: the program ended with " << status << std::endl;
  return status == 0 && walked ? 0 : 1;
}

struct Road {
  const char* language;
  bool arabic;
};

class Invoice_Road : public ::testing::TestWithParam<Road> {};

INSTANTIATE_TEST_SUITE_P(Languages, Invoice_Road, ::testing::Values(Road{"English", false}, Road{"Arabic", true}),
                         [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.language); });

TEST_P(Invoice_Road, ACashInvoiceWithItsOffersAndItsReturn) {
  const Road road = GetParam();
  Temp_Dir temp("invoice_road");
  ASSERT_TRUE(temp.ok());
  const std::string folder = temp.file("data");
  const std::string out_file = folder + ".out";
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0)
    _exit(run_child(folder, [&](QWidget* window, const std::string& session) {
      return Walk(road.arabic, VDO_INVOICE_ROAD_GRAB_DIR).run(window, session, out_file);
    }));
  int raw = 0;
  ASSERT_EQ(waitpid(child, &raw, 0), child);
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0) << "the walk's steps (see its output above)";

  std::ifstream names(out_file);
  std::string headers, lines, stock_headers, stock_lines, today, cash_id;
  ASSERT_TRUE(std::getline(names, headers) && std::getline(names, lines) && std::getline(names, stock_headers) &&
              std::getline(names, stock_lines) && std::getline(names, today));
  std::getline(names, cash_id);
  ASSERT_FALSE(cash_id.empty()) << "no cash invoice saved";
  const std::string db = folder + "/vdo.db";
  const auto g = [](const char* column) { return std::string("printf('%g', ") + column + ")"; };
  // The cash invoice: its header, its lines with the item offer's prize and
  // the BP offer's gift, its issue voucher.
  EXPECT_EQ(sqlite_rows(db, "SELECT " + g("VOU_SIGN") + ", PERIOD_NO, " + g("TOTAL_VAL") + ", " + g("INV_NET_AFTER_TAX") +
                                ", substr(VE_DATE, 1, 10), " + g("TOTAL_BP") + " FROM " + headers +
                                " WHERE FLAG_TYPE = 'CA' AND DOC_ID = '" + cash_id + "'"),
            "1|012|49|55.86|" + today + "|130");
  EXPECT_EQ(sqlite_value(db, "SELECT " + g("SUM(NET_TOTAL)") + " FROM " + lines + " WHERE DOC_TYPE = 'CA' AND DOC_ID = '" +
                                 cash_id + "'"),
            "49")
      << "TOTAL_VAL is the lines' sum";
  EXPECT_EQ(sqlite_rows(db, "SELECT ITEM_ID, GIFT_TYPE, " + g("QTY") + ", " + g("PRICE") +
                                ", COALESCE(DS_PRIZE_ROW_ID, ''), " + g("COALESCE(RET_QTY, 0)") + " FROM " + lines +
                                " WHERE DOC_TYPE = 'CA' AND DOC_ID = '" + cash_id + "' ORDER BY ITEM_ID"),
            "A|0|4|10||4 / B|0|2|4.5||0 / G|7|1|0|OB1|1 / PZ|3|2|0|A|2")
      << "the return's lines are written back on the invoice's";
  EXPECT_EQ(sqlite_rows(db, "SELECT TRANS_TYPE, TRNSF_TYPE FROM " + stock_headers + " WHERE ORG_VOU = '" + cash_id +
                                "' ORDER BY TRANS_TYPE"),
            "SL_IS_SLO_O|CA / SL_RC_SLI_I|RC");
  EXPECT_EQ(sqlite_value(db, "SELECT " + g("SUM(D.QTY * D.VOU_SIGN)") + " FROM " + stock_lines + " D, " +
                                 stock_headers + " H WHERE D.TRANS_TYPE = H.TRANS_TYPE AND D.VOU_ID = H.VOU_ID AND "
                                 "H.TRNSF_TYPE = 'CA' AND H.ORG_VOU = '" + cash_id + "'"),
            "-9")
      << "the issue voucher takes the invoice's 9 units out";
  // The return: its header naming the invoice, its lines with the gift
  // that went back, the invoice's returned value.
  EXPECT_EQ(sqlite_rows(db, "SELECT " + g("VOU_SIGN") + ", ORG_INV_ID, " + g("TOTAL_BP") + ", " + g("INV_NET_AFTER_TAX") + " FROM " +
                                headers + " WHERE FLAG_TYPE = 'RC'"),
            "-1|" + cash_id + "|120|45.6");
  EXPECT_EQ(sqlite_rows(db, "SELECT ITEM_ID, GIFT_TYPE, " + g("QTY") + " FROM " + lines +
                                " WHERE DOC_TYPE = 'RC' ORDER BY ITEM_ID"),
            "A|0|4 / G|7|1 / PZ|3|2");
  EXPECT_EQ(sqlite_value(db, "SELECT " + g("RET_VAL") + " FROM " + headers + " WHERE FLAG_TYPE = 'CA' AND DOC_ID = '" +
                                 cash_id + "'"),
            "45.6");
}

}  // namespace
}  // namespace vdo

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
