// The day walk through the program's own screens, in a child of this
// process, offscreen: the distribution program on a fresh data folder (its
// own file, or a database of its own on the MariaDB test server named by
// the folder's connection file), logged in from its command line. A
// fixture puts three items in store 0001 through a receipt voucher (and a
// fourth, W, that may be handed over later, in none), the distributors, an
// open shift, the small chart of accounts, voucher type "01", the shipment
// link parameters, two drivers, the day's credit invoices (the rows
// through the data layer's bound inserts) and their three shipments ready
// for delivery (a fourth still being made up). Then, chosen from the menu
// bar with the keys:
//  1. "Sales Orders": 2 of X for D (120001), F2 — X available to another
//     distributor drops by 2;
//  2. "Cash Invoice": D's invoice made from the order by its number, F2;
//     another distributor's cash invoice of 3 of Y — the order is closed,
//     its reservation gone, the store falls by what the counter handed over;
//     a third with 1 of Y handed over and 4 of W (none in store, which may
//     be handed over later) left open; "Credit Invoice": 3 of X in the
//     shipment still being made up, its own stock voucher taking them;
//  3. "Sales Stock issue": two credit invoices issued whole, one F2 each;
//     "Multi Issue Doc": a third distributor's two credit invoices filled
//     and issued in one document;
//  4. the shipments delivered by two drivers, one brought back, the others
//     collected (`write_shipment_step`, no screen of these moves here);
//  5. "Post Shipmemnts Dlv to GL": today for From and To, Process: -2002;
//     Process again: nothing more written.
// The order, invoice, issue and posting screens are grabbed at their
// steps. The child writes the figures it read with the test's own SQL at
// each step; the test then reads the end state with its own SQL and the
// ledger oracle's invariants. In English and in Arabic on SQLite, in
// Arabic on the MariaDB test server (a fresh server database is the slow
// part).
#include <gtest/gtest.h>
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
#include <map>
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
#include "core/decimal.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/db/connection.h"
#include "data/db/result.h"
#include "data/db/statement.h"
#include "data/statements.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "data/test_engines.h"
#include "data/transactions.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/ds_system.h"
#include "distribution/core/gl_chart.h"
#include "distribution/core/stock_vouchers.h"
#include "distribution/documents/gl_jvr_type.h"
#include "distribution/documents/sales_order.h"
#include "distribution/documents/ship_params.h"
#include "distribution/screens/documents/multi_issue_form.h"
#include "distribution/screens/documents/sales_issue_form.h"
#include "distribution/screens/documents/sales_order_form.h"
#include "distribution/screens/documents/ship_post_forms.h"
#include "distribution/screens/invoices/credit_inv_form.h"
#include "distribution/screens/invoices/inv_form.h"
#include "distribution/shipments/ship_trans.h"
#include "distribution/documents/ledger_oracle.h"
#include "forms/base/open_forms.h"
#include "forms/screens/de_form.h"
#include "forms/toolbars/tool_bars.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "kit/message_recorder.h"
#include "kit/server_data_folder.h"
#include "kit/temp_dir.h"
#include "modules/detail_class.h"
#include "kit/program_child.h"
#include "program_hooks.h"
#include "session/periods.h"
#include "session/stored_params.h"
#include "shell/startup/o_main.h"
#include "shell/startup/program.h"

namespace vdo {
namespace {

int g_argc = 1;
char* g_argv[] = {const_cast<char*>("distr_day_walk_screens_tests"), nullptr};

constexpr int kMost_Turns = 50;
constexpr const char* kPassword = "Walk-123";

// The boxes the run showed so far (the child's recorder).
Message_Recorder* g_messages = nullptr;

std::string boxes_shown() {
  std::string out;
  if (g_messages != nullptr)
    for (const Message_Recorder::Box& box : g_messages->boxes) out += " [" + Cp1256_To_Utf8(box.text) + "]";
  return out;
}

bool fail(const std::string& what) {
  std::cerr << "walk: " << what << std::endl;
  return false;
}

// The tables the walk and the oracle read, by name.
const char* const kTables[] = {"AR_INV_TBL",          "SA_INVOICES_ITEMS_TBL",        "ST_TRANS_HEADERS_TBL",
                               "ST_TRANS_DETAILS_TBL", "SA_SALES_ORDER_HEADER_TBL",    "SA_SALES_ORDER_TRANS_TBL",
                               "DS_SHIPMENT_TBL",      "DS_SHIPMENT_TRANS_TBL",        "DS_SHIPMENT_TRANS_DETAIL_TBL",
                               "DS_SHIPMENT_POST_TBL", "DS_SHIPMENT_RECEIVER_TBL",     "JVR_HEADER_TBL",
                               "TRANSACTION_TBL",      "ACC_TABLE",                    "WHEEL_NO_TBL"};

// The test's own reading of the program's database: every row of a
// select, every column as its text ("" for null), values bound.
class Reader {
 public:
  explicit Reader(const Connect_Params& params) : db_(make_db_connection(params)) { db_->open(); }
  bool open() const { return db_->is_open(); }
  std::string error() const { return db_->last_error().message; }
  std::vector<std::vector<std::string>> rows(const std::string& sql,
                                             const std::vector<std::pair<std::string, std::string>>& binds = {}) {
    Sql_Statement statement(sql);
    for (const auto& [name, text] : binds) statement.bind_text(name, text);
    Db_Result result;
    std::vector<std::vector<std::string>> out;
    if (!db_->select(statement, result)) {
      out.push_back({"<error " + db_->last_error().message + ">"});
      return out;
    }
    for (; !result.eof(); result.next()) {
      std::vector<std::string> row;
      for (int c = 0; c < static_cast<int>(result.columns().size()); ++c)
        row.push_back(result.value(c).is_null ? std::string() : result.value(c).text);
      out.push_back(std::move(row));
    }
    return out;
  }
  // The first column of the first row; "<none>" without a row.
  std::string value(const std::string& sql, const std::vector<std::pair<std::string, std::string>>& binds = {}) {
    const auto r = rows(sql, binds);
    return r.empty() || r[0].empty() ? "<none>" : r[0][0];
  }
  bool execute(const std::string& sql, const std::vector<std::pair<const char*, std::string>>& binds) {
    Sql_Statement statement(sql);
    for (const auto& [name, text] : binds) statement.bind_text(name, text);
    return db_->execute(statement);
  }

 private:
  std::unique_ptr<Db_Connection> db_;
};

// A stored number as decimal text ("2.000" and "2" alike); "" is 0.
std::string number(const std::string& text) { return Dec2Text(testing_ledger::Oracle_Dec(text)); }
// A stored amount to the cent ("1484.8" reads "1484.80").
std::string money(const std::string& text) { return testing_ledger::Cents_Text(testing_ledger::Oracle_Dec(text)); }

void press_key(Qt::Key key) {
  if (QWidget* focused = QApplication::focusWidget()) QTest::keyClick(focused, key);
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

// The user's hands in the child process; `out` receives "key=value" lines
// of what the test's own SQL read at each step.
class Walk {
 public:
  Walk(bool arabic, std::string grabs, Connect_Params db) : arabic_(arabic), grabs_(std::move(grabs)), db_(std::move(db)) {}

  bool run(QWidget* window, const std::string& session, const std::string& out_file) {
    session_ = session;
    today_ = Main_Data().Today_Date;
    out_.open(out_file);
    reader_ = std::make_unique<Reader>(db_);
    if (!reader_->open()) return fail("the test's connection: " + reader_->error());
    for (const char* table : kTables) {
      names_[table] = Build_Absolute_Table_Name(session, Find_Table_Info_By_Name(table));
      put(std::string("table.") + table, names_[table]);
    }
    put("today", today_);
    if (!fixture()) return false;
    put("available.start", available_x());
    if (!order(window)) return false;
    if (!cash_invoices(window)) return false;
    if (!issues(window)) return false;
    if (!shipments()) return false;
    return posting(window);
  }

 private:
  void put(const std::string& key, const std::string& value) { out_ << key << "=" << value << "\n" << std::flush; }
  const std::string& t(const char* table) { return names_[table]; }

  bool add(const char* table, const std::vector<std::pair<const char*, std::string>>& values) {
    O_Flds rec;
    for (const auto& [name, value] : values) rec.Add_Text_Fld(name, Utf8_To_Cp1256(value));
    const int rc = Insert_Table_Rec(session_, "SA", table, rec);
    if (rc != 0) fail(std::string(table) + " row not stored: " + std::to_string(rc));
    return rc == 0;
  }
  // `later`: an item the counter may invoice now and hand over later.
  bool item(const char* id, const char* price, const char* aname, bool later = false) {
    return add("ST_ITEM_TBL", {{"ITEM_ID", id}, {"ITEM_TYPE", "0"}, {"ANAME", aname},
                               {"LNAME", std::string("Item ") + id}, {"ASHORT", aname}, {"LSHORT", id}, {"PRICE", price},
                               {"VOLUM", "1"}, {"WEIGHT", "1"}, {"MAX_DISC", "0"}, {"ITEM_WEIGHT", "1"}, {"UNITS", "1"},
                               {"ITEM_ACTV", "0"}, {"CAN_DLV", later ? "1" : "0"}});
  }
  bool distributor(const char* id, const char* sponsor, const char* order, const char* code, const char* aname,
                   const char* lname) {
    std::vector<std::pair<const char*, std::string>> values = {
        {"DISTR_ID", id},    {"SERVICE_CENTER", "1"}, {"DISTR_LEVEL", sponsor[0] == '\0' ? "1" : "2"},
        {"DISTR_ORDER", order}, {"ICODE", code},      {"ANAME", aname},
        {"LNAME", lname}};
    if (sponsor[0] != '\0') values.push_back({"SPONSOR_ID", sponsor});
    return add("DS_DISTR_TBL", values);
  }
  // A credit invoice of the distributor in the shipment with its lines
  // (item, quantity), nothing handed over yet.
  bool credit_invoice(const std::string& id, const std::string& distr, const std::string& shipment,
                      const std::vector<std::pair<std::string, std::string>>& lines) {
    bool ok = add("AR_INV_TBL", {{"FLAG_TYPE", "CR"}, {"DOC_ID", id}, {"DOC_DATE", today_}, {"DISTR_ID", distr},
                                 {"SL_LOC_ID", "1"}, {"VOID", "0"}, {"VOID_PAY", "0"}, {"VOU_SIGN", "1"},
                                 {"DS_SHIPMENT", shipment}, {"STORE_ID", "0001"}});
    for (const auto& [item_id, qty] : lines)
      ok = ok && add("SA_INVOICES_ITEMS_TBL", {{"DOC_TYPE", "CR"}, {"DOC_ID", id}, {"ITEM_ID", item_id}, {"QTY", qty},
                                               {"ST_QTY", "0"}, {"PACK_UNITS", "1"}, {"GIFT_TYPE", "0"},
                                               {"PRICE", "10"}});
    return ok;
  }

  // Stored parameters, the centre, the store, the items in store through a
  // receipt voucher, the distributors, the open shift, the ledger's chart,
  // voucher type and link parameters, the drivers, the credit invoices and
  // their shipments.
  bool fixture() {
    for (const auto& [id, value] : {std::pair{"SA_DEF_SL_LOC", "1"}, std::pair{"SA_DEF_ST", "0001"},
                                    std::pair{"DS_INV_TAX_PERCENT", "0"}, std::pair{"DS_SHOW_ORDER_IN_INVOICE", "1"},
                                    std::pair{"DS_SHIPMENT_PLACE_IN_INVOICE", "0"}})
      if (const int rc = Save_Param(session_, "SA", "01", "NO", id, value); rc != 0)
        return fail(std::string("parameter ") + id + " not stored: " + std::to_string(rc));
    for (const char* module : {"SA", "GL"}) {
      TO_Periods* periods = Get_Session_Periods(session_, module);
      if (periods == nullptr) return fail(std::string("no periods of ") + module);
      if (periods->Initialized() != kLogicTrue) {
        periods->SetYear_Start(today_.substr(0, 4) + "-01-01");
        periods->SetStart_Open(1);
        periods->SetFirst_Open(1);
        periods->SetLast_Open(12);
      }
    }
    bool ok = add("SA_SALES_LOCATIONS_TBL", {{"SL_LOC_ID", "1"}, {"ANAME", "المركز"}, {"LNAME", "Centre"}}) &&
              add("ST_STORES_TBL", {{"STORE_ID", "0001"}, {"ANAME", "المخزن"}, {"LNAME", "Store"}}) &&
              item("X", "10", "صابون") && item("Y", "4.5", "شامبو") && item("Z", "7", "زيت") &&
              item("W", "3", "شمع", true) &&
              distributor("120000", "", "1", "01", "الراعي", "Sponsor") &&
              distributor("120001", "120000", "1", "0101", "سامي", "Sami") &&
              distributor("120002", "120000", "2", "0102", "منى", "Mona") &&
              distributor("120003", "120000", "3", "0103", "هالة", "Hala") &&
              add("DS_SHIFT_TBL", {{"SHIFT_ID", "01"}, {"SHIFT_STATUS", "1"}, {"LAST_OPEN_DATE", today_}});
    // Two drivers with their ledger numbers; three shipments ready for
    // delivery, each carrying the day's credit invoices of one distributor.
    for (const char* driver : {"R1", "R2"})
      ok = ok && add("DS_SHIPMENT_RECEIVER_TBL", {{"RECEIVER", driver}, {"ANAME", std::string("سائق ") + driver},
                                                  {"LNAME", std::string("Driver ") + driver}, {"GL_AC_ID", "2104"},
                                                  {"GL_ID_ID", std::string("I") + driver}});
    for (const auto& [id, distr, amount] : {std::tuple{"100000000001", "120002", "150.25"}, std::tuple{"100000000002", "120003", "99.99"},
                                            std::tuple{"100000000003", "120002", "1234.56"}})
      ok = ok && add("DS_SHIPMENT_TBL", {{"DS_SHIPMENT", id}, {"DOC_DATE", today_}, {"DISTR_ID", distr},
                                         {"SL_LOC_ID", "1"}, {"STORE_ID", "0001"}, {"SHIPMENT_STATUS", "2"},
                                         {"PREPARE_STATUS", "0"}, {"VOID", "0"}, {"HELD", "0"},
                                         {"SHIPMENT_AMOUNT", amount}, {"PAID_AMOUNT", "0"}});
    // A fourth, still being made up, takes the credit invoice entered on
    // its own screen.
    ok = ok && add("DS_SHIPMENT_TBL", {{"DS_SHIPMENT", "100000000004"}, {"DOC_DATE", today_}, {"DISTR_ID", "120002"},
                                       {"SL_LOC_ID", "1"}, {"STORE_ID", "0001"}, {"SHIPMENT_STATUS", "0"},
                                       {"PREPARE_STATUS", "0"}, {"VOID", "0"}, {"HELD", "0"},
                                       {"SHIPMENT_AMOUNT", "0"}, {"PAID_AMOUNT", "0"}});
    ok = ok && credit_invoice("100000000011", "120002", "100000000001", {{"Y", "4"}, {"Z", "3"}}) &&
         credit_invoice("100000000012", "120003", "100000000002", {{"Y", "2"}}) &&
         credit_invoice("100000000013", "120003", "100000000002", {{"Z", "5"}}) &&
         credit_invoice("100000000014", "120002", "100000000003", {{"Z", "1"}});
    if (!ok) return false;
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
    voucher.set_prop_astext("Store_Id", "0001");
    for (const auto& [item_id, qty] : {std::pair{"X", "10"}, std::pair{"Y", "20"}, std::pair{"Z", "15"}}) {
      O_Abs_Detail_Class& rows = voucher.Details();
      const int at = rows.Add_Empty_Row() - 1;
      rows.Get_Col("Item_Id")->Set_AsText(at, item_id);
      rows.Get_Col("Quantity")->Set_AsText(at, qty);
      rows.Get_Col("Item_Cost")->Set_AsText(at, "1");
      rows.Get_Col("Packing_Units")->Set_AsText(at, "1");
    }
    if (const int rc = voucher.Save2Disk(); rc != 0) return fail("the receipt voucher not stored: " + std::to_string(rc));
    // The ledger: the small chart, voucher type "01", the link parameters.
    bool charted = true;
    testing_distr::Fill_GL_Chart(
        [&](const std::string& sql, const std::vector<std::pair<const char*, std::string>>& texts) {
          if (!reader_->execute(sql, texts)) charted = fail("the chart: " + reader_->error());
        },
        t("ACC_TABLE"), t("WHEEL_NO_TBL"));
    if (!charted) return false;
    std::unique_ptr<TC_GL_JVR_Type> type = Create_GL_JVR_Type(session_, error);
    if (type == nullptr) return fail("no voucher type object: " + error);
    for (const auto& [name, value] :
         {std::pair{"JVR_TYPE_ID", "01"}, std::pair{"ANAME", "قيود المبيعات"}, std::pair{"LNAME", "Sales JV"},
          std::pair{"ASHORT", "مبيعات"}, std::pair{"LSHORT", "Sales"}, std::pair{"CURR_JVR", "0"},
          std::pair{"AUTO_NUM", "1"}, std::pair{"AUTO_TYPE", "C"}, std::pair{"PAD_ZERO", "1"}, std::pair{"NUM_WIDTH", "6"}})
      type->set_prop_astext(name, Utf8_To_Cp1256(value));
    int rc = Start_Session_Trans(session_);
    if (rc == 0) rc = type->Save2Disk();
    if (rc != 0) Set_Session_Error_No(session_, rc);
    const int ended = End_Session_Trans(session_);
    Set_Session_Error_No(session_, 0);
    if (rc != 0 || ended != 0) return fail("voucher type 01 not stored: " + std::to_string(rc) + "/" + std::to_string(ended));
    TC_DS_Ship_Params* params = Get_DS_Ship_Params(session_);
    if (params == nullptr) return fail("no shipment link parameters");
    for (const auto& [name, value] : {std::pair{"DS_SHIP_JVR_TYPE", "01"}, std::pair{"DS_SHIP_CASHBOX_GL_AC", "1101"},
                                      std::pair{"DS_SHIP_CASHBOX_GL_ID", "C1"}, std::pair{"DS_SHIP_CUSTODY_GL_AC", "1102"},
                                      std::pair{"DS_SHIP_CUSTODY_GL_ID", "K1"}})
      params->Set_Param_Text(name, value);
    return true;
  }

  // X available to distributor 120002 in store 0001, by the program's
  // rule and by the test's own SQL (the store less what other
  // distributors' reservations hold): "program/own".
  std::string available_x() {
    const Decimal program = Get_Item_Available_Qty(session_, "0001", "120002", "X");
    Decimal own;
    for (const auto& row : reader_->rows("SELECT D.QTY, D.VOU_SIGN, H.TRANS_TYPE, H.V_DISTR_ID FROM " +
                                         t("ST_TRANS_DETAILS_TBL") + " D JOIN " + t("ST_TRANS_HEADERS_TBL") +
                                         " H ON H.TRANS_TYPE = D.TRANS_TYPE AND H.VOU_ID = D.VOU_ID"
                                         " WHERE D.STORE_ID = '0001' AND D.ITEM_ID = 'X'")) {
      if (row.size() < 4) return "<error " + (row.empty() ? std::string() : row[0]) + ">";
      const Decimal qty = testing_ledger::Oracle_Dec(row[0]), sign = testing_ledger::Oracle_Dec(row[1]);
      if (row[2] == "ST_RS_RSO_O") {
        if (Trim_Text(row[3]) != "120002") Dec_Sub(own, qty, own);
      } else if (sign.Sign() > 0) {
        Dec_Add(own, qty, own);
      } else if (sign.Sign() < 0) {
        Dec_Sub(own, qty, own);
      }
    }
    return Dec2Text(program) + "/" + Dec2Text(own);
  }
  std::string reserved_x() {
    Decimal sum;
    for (const auto& row : reader_->rows("SELECT QTY FROM " + t("ST_TRANS_DETAILS_TBL") +
                                         " WHERE TRANS_TYPE = 'ST_RS_RSO_O' AND ITEM_ID = 'X'"))
      Dec_Add(sum, testing_ledger::Oracle_Dec(row[0]), sum);
    return Dec2Text(sum);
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
  // the keys, the cell validated as leaving it does.
  bool type_cell(O_Grid& grid, const char* column_id, int row, const std::string& keys) {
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
      return fail(std::string("the cell ") + column_id + " refused " + keys + boxes_shown());
    return true;
  }
  static std::string grid_lines(O_Grid& grid, const char* qty_column) {
    std::string out;
    for (int row = 1; row <= grid.Row_Count(); ++row) {
      const std::string item = Trim_Text(grid.Get_astext("ITEM_ID", row));
      if (item.empty()) continue;
      out += " " + item + "/" + number(Trim_Text(grid.Get_astext(qty_column, row)));
    }
    return out;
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
  // F2 from a header entry (a grid's own editor takes F2 to edit a cell).
  static void save_with_f2(O_DEForm& form, const char* from_control) {
    if (auto* edit = dynamic_cast<O_PreEDIT*>(form.Get_Control(from_control))) edit->EDIT()->setFocus();
    press_key(Qt::Key_F2);
    QApplication::processEvents();
  }
  void grab(QWidget& form, const std::string& name) {
    QDir().mkpath(QString::fromStdString(grabs_));
    form.window()->grab().toImage().save(
        QString::fromStdString(grabs_ + "/" + name + (arabic_ ? "_ar" : "_en") + ".png"));
  }

  // 1. "Sales Orders": 2 of X for 120001.
  bool order(QWidget* window) {
    if (!from_menu(window, "DS_SALES_ORDER")) return false;
    auto* form = wait_screen<TT_DS_Sales_Order>("T_DS_SALES_ORDER");
    if (form == nullptr) return fail("the sales order screen did not show");
    if (!activate(*form)) return false;
    if (!type_control(*form, "DISTR_ID", "120001")) return false;
    O_Grid& grid = *form->Items_Grid();
    if (!type_cell(grid, "ITEM_ID", 1, "X") || !type_cell(grid, "QTY_REQ", 1, "2")) return false;
    grab(*form, "day_walk_order");
    save_with_f2(*form, "DISTR_ID");
    order_id_ = reader_->value("SELECT MAX(DOC_ID) FROM " + t("SA_SALES_ORDER_HEADER_TBL"));
    if (order_id_ == "<none>" || order_id_.empty()) return fail("F2 saved no order" + boxes_shown());
    put("order", order_id_);
    put("available.ordered", available_x());
    put("reserved.ordered", reserved_x());
    form->close();
    return true;
  }

  // The newest invoice number of the type.
  std::string newest_invoice(const char* type) {
    return reader_->value("SELECT MAX(DOC_ID) FROM " + t("AR_INV_TBL") + " WHERE FLAG_TYPE = :T", {{"T", type}});
  }

  // 2. "Cash Invoice": 120001's from the order, then 3 of Y for 120002.
  bool cash_invoices(QWidget* window) {
    if (!from_menu(window, "CASH_INV")) return false;
    auto* form = wait_screen<TD_E_ABS_INV>("D_E_CA_INV");
    if (form == nullptr) return fail("the cash invoice did not show");
    if (!activate(*form)) return false;
    if (!type_control(*form, "DISTR_ID", "120001") || !type_control(*form, "SO_ID", order_id_)) return false;
    const std::string filled = grid_lines(*form->Voucher_Grid(), "ST_QTY");
    if (filled != " X/2") return fail("the order filled the invoice with" + filled + boxes_shown());
    // The offers are computed before a save, as "Fill Items & Offers" does.
    if (!press_button(*form, "Offer_BP_Btn")) return false;
    save_with_f2(*form, "DOC_DATE");
    const std::string from_order = newest_invoice("CA");
    if (from_order == "<none>" || from_order.empty()) return fail("F2 saved no invoice from the order" + boxes_shown());
    put("cash.order", from_order);
    put("available.invoiced", available_x());
    put("reserved.invoiced", reserved_x());

    // Another distributor's cash invoice, typed.
    form->Do_Clear_Form(form);
    if (!type_control(*form, "DISTR_ID", "120002")) return false;
    O_Grid& grid = *form->Voucher_Grid();
    if (!type_cell(grid, "ITEM_ID", 1, "Y") || !type_cell(grid, "ST_QTY", 1, "3")) return false;
    if (!press_button(*form, "Offer_BP_Btn")) return false;
    save_with_f2(*form, "DOC_DATE");
    const std::string typed = newest_invoice("CA");
    if (typed == from_order) return fail("F2 saved no second cash invoice" + boxes_shown());
    put("cash.typed", typed);

    // 120003 takes 1 of Y at the counter and buys 4 of W, which the store
    // has none of yet: W is invoiced now and stays open, to be handed
    // over later.
    form->Do_Clear_Form(form);
    if (!type_control(*form, "DISTR_ID", "120003")) return false;
    if (!type_cell(grid, "ITEM_ID", 1, "Y") || !type_cell(grid, "ST_QTY", 1, "1") ||
        !type_cell(grid, "ITEM_ID", 2, "W") || !type_cell(grid, "ST_QTY", 2, "4"))
      return false;
    put("cash.open.lines", grid_lines(grid, "QTY") + " |" + grid_lines(grid, "ST_QTY"));
    if (!press_button(*form, "Offer_BP_Btn")) return false;
    grab(*form, "day_walk_cash_open");
    save_with_f2(*form, "DOC_DATE");
    const std::string open = newest_invoice("CA");
    if (open == typed) return fail("F2 saved no cash invoice with an open line" + boxes_shown());
    put("cash.open", open);
    form->close();
    return credit_on_screen(window);
  }

  // The day's credit invoice of 120002 entered on its own screen, in the
  // shipment still being made up: 3 of X.
  bool credit_on_screen(QWidget* window) {
    if (!from_menu(window, "CRED_INV")) return false;
    auto* form = wait_screen<TD_E_CR_INV>("D_E_CR_INV");
    if (form == nullptr) return fail("the credit invoice did not show");
    if (!activate(*form)) return false;
    if (!type_control(*form, "DISTR_ID", "120002")) return false;
    // The shipment the invoice goes in (the shipment screen's "Invoice
    // Form" hands it over when the invoice is opened from there).
    auto* shipment = dynamic_cast<O_Control*>(form->Get_Control("DS_SHIPMENT"));
    if (shipment == nullptr) return fail("no shipment on the credit invoice");
    shipment->SetAsText("100000000004");
    O_Grid& grid = *form->Voucher_Grid();
    if (!type_cell(grid, "ITEM_ID", 1, "X") || !type_cell(grid, "ST_QTY", 1, "3")) return false;
    put("credit.lines", grid_lines(grid, "QTY") + " |" + grid_lines(grid, "ST_QTY"));
    if (!press_button(*form, "Offer_BP_Btn")) return false;
    grab(*form, "day_walk_credit");
    save_with_f2(*form, "DOC_DATE");
    const std::string id = reader_->value("SELECT MAX(DOC_ID) FROM " + t("AR_INV_TBL") +
                                          " WHERE FLAG_TYPE = 'CR' AND DS_SHIPMENT = '100000000004'");
    if (id == "<none>" || id.empty()) return fail("F2 saved no credit invoice" + boxes_shown());
    put("credit.screen", id);
    form->close();
    return true;
  }

  // 3. "Sales Stock issue" for two credit invoices, "Multi Issue Doc" for
  // 120003's two.
  bool issues(QWidget* window) {
    if (!from_menu(window, "DS_STOCK_ISSUE")) return false;
    auto* issue = wait_screen<TT_DS_Sales_Issue>("T_DS_SALES_ISSUE");
    if (issue == nullptr) return fail("the sales issue screen did not show");
    if (!activate(*issue)) return false;
    for (const char* invoice : {"100000000011", "100000000014"}) {
      // The invoice's kind chosen in its list, then its number typed.
      auto* kind = dynamic_cast<O_Control*>(issue->Get_Control("INV_TYPE"));
      if (kind == nullptr) return fail("no invoice kind on the issue screen");
      kind->SetAsText("CR");
      if (kind->DoValidate() != kLogicTrue) return fail("the issue screen refused the credit kind" + boxes_shown());
      issue->INV_TYPEChangeValue(kind);
      if (!type_control(*issue, "DOC_ID", invoice)) return false;
      std::string rows;
      for (const Issue_Row& r : issue->Grid_Rows()) rows += " " + r.item_id + "/" + Dec2Text(r.qty);
      put(std::string("issue.rows.") + invoice, rows);
      if (rows.empty()) return fail(std::string("the issue screen filled nothing of ") + invoice + boxes_shown());
      if (std::string(invoice) == "100000000011") grab(*issue, "day_walk_issue");
      const std::string before = reader_->value("SELECT COUNT(*) FROM " + t("ST_TRANS_HEADERS_TBL") +
                                                " WHERE TRANS_TYPE = 'SL_IS_SLO_O'");
      save_with_f2(*issue, "DOC_ID");
      if (reader_->value("SELECT COUNT(*) FROM " + t("ST_TRANS_HEADERS_TBL") + " WHERE TRANS_TYPE = 'SL_IS_SLO_O'") ==
          before)
        return fail(std::string("F2 issued nothing of ") + invoice + boxes_shown());
    }
    issue->close();

    if (!from_menu(window, "DS_STOCK_ISSUE_MULTI")) return false;
    auto* multi = wait_screen<TT_DS_Stock_issue_multi>("T_DS_STOCK_ISSUE_MULTI");
    if (multi == nullptr) return fail("the multi-invoice issue screen did not show");
    if (!activate(*multi)) return false;
    auto* kind = dynamic_cast<O_Control*>(multi->Get_Control("INV_TYPE"));
    if (kind == nullptr) return fail("no invoice kind on the multi-invoice screen");
    kind->SetAsText("CR");
    if (kind->DoValidate() != kLogicTrue) return fail("the multi-invoice screen refused the credit kind" + boxes_shown());
    multi->INV_TYPEChangeValue(kind);
    if (!type_control(*multi, "DISTR_ID", "120003")) return false;
    // The shipment the document goes with (the shipment screen hands it
    // over when the document is opened from there).
    multi->set_ctrl_text("DS_SHIPMENT", "100000000002");
    if (!press_button(*multi, "Fill_Invoices")) return false;
    std::string rows;
    O_Grid& items = *multi->Items_Grid();
    for (int row = 1; row <= items.Row_Count(); ++row)
      if (const std::string item = Trim_Text(items.Get_astext("ITEM_ID", row)); !item.empty())
        rows += " " + Trim_Text(items.Get_astext("ITEM_INV_ID", row)) + "/" + item + "/" +
                number(Trim_Text(items.Get_astext("QTY_COL", row)));
    put("multi.rows", rows);
    if (rows.empty()) return fail("the multi-invoice fill found nothing" + boxes_shown());
    grab(*multi, "day_walk_multi_issue");
    const std::string before = reader_->value("SELECT COUNT(*) FROM " + t("ST_TRANS_HEADERS_TBL") +
                                              " WHERE TRANS_TYPE = 'SL_IS_SLO_O'");
    save_with_f2(*multi, "DISTR_ID");
    if (reader_->value("SELECT COUNT(*) FROM " + t("ST_TRANS_HEADERS_TBL") + " WHERE TRANS_TYPE = 'SL_IS_SLO_O'") ==
        before)
      return fail("F2 issued nothing on the multi-invoice screen" + boxes_shown());
    multi->close();
    return true;
  }

  // 4. Two drivers take the shipments, R1 brings the second back, the others are
  // collected in full.
  bool step(Ship_Step s, const std::string& driver, const std::vector<std::pair<std::string, std::string>>& items,
            const std::string& key) {
    Ship_Step_Doc doc;
    doc.step = s;
    doc.date = today_;
    doc.receiver = driver;
    for (const auto& [ship, paid] : items) doc.items.push_back({ship, "", "", paid});
    Ship_Refusal refusal;
    if (const int rc = write_shipment_step(session_, doc, &refusal); rc != 0)
      return fail(std::string(Ship_Step_Of(s).name) + " refused (" + std::to_string(rc) + ") on " + refusal.shipment);
    put(key, doc.doc_no);
    return true;
  }
  bool shipments() {
    return step(Ship_Step::deliver, "R1", {{"100000000001", ""}, {"100000000002", ""}}, "doc.dlv1") &&
           step(Ship_Step::deliver, "R2", {{"100000000003", ""}}, "doc.dlv2") &&
           step(Ship_Step::return_delivery, "R1", {{"100000000002", ""}}, "doc.ret") &&
           step(Ship_Step::collect, "R1", {{"100000000001", "150.25"}}, "doc.pay1") &&
           step(Ship_Step::collect, "R2", {{"100000000003", "1234.56"}}, "doc.pay2");
  }

  std::string written() {
    return reader_->value("SELECT COUNT(*) FROM " + t("JVR_HEADER_TBL")) + "/" +
           reader_->value("SELECT COUNT(*) FROM " + t("TRANSACTION_TBL")) + "/" +
           reader_->value("SELECT COUNT(*) FROM " + t("DS_SHIPMENT_POST_TBL"));
  }

  // 5. "Post Shipmemnts Dlv to GL" over today, twice.
  bool posting(QWidget* window) {
    if (!from_menu(window, "P_DS_SHIP_DLV_POST2GL")) return false;
    auto* form = wait_screen<TP_DS_SHIP_DLV_POST2GL>("P_DS_SHIP_DLV_POST2GL");
    if (form == nullptr) return fail("the posting screen did not show");
    form->Set_Lang(arabic_ ? ARABIC : LATIN);
    // Both dates start on today, the day the walk posts.
    for (const char* id : {"FROM_DATE", "TO_DATE"}) {
      auto* date = dynamic_cast<O_Control*>(form->Get_Control(id));
      QLineEdit* shown = date != nullptr ? date->findChild<QLineEdit*>() : nullptr;
      if (date == nullptr || shown == nullptr) return fail(std::string("no ") + id + " on the posting screen");
      // The day shown is taken as it stands: typing it again is refused
      // with -1115 "Invalid Date" on this fresh data folder, whose company
      // calendar is Hijri while the entries start on the Gregorian today.
      put(std::string("post.") + id, date->AsDate() + " shown " + shown->text().toStdString());
    }
    grab(*form, "day_walk_post");
    for (const char* run : {"first", "again"}) {
      g_messages->clear();
      if (form->Panel() == nullptr || !form->Panel()->click_btn("SYS_BTN_PROCESS"))
        return fail("no Process button on the posting screen");
      QApplication::processEvents();
      const std::string last = g_messages->boxes.empty() ? "" : Cp1256_To_Utf8(g_messages->boxes.back().text);
      put(std::string("post.") + run, last + " | " + written());
    }
    form->close();
    return true;
  }

  bool arabic_;
  std::string grabs_;
  Connect_Params db_;
  std::string session_;
  std::string today_;
  std::ofstream out_;
  std::unique_ptr<Reader> reader_;
  std::map<std::string, std::string> names_;
  std::string order_id_;
};

// The program's run in this (child) process: the walk on its main window
// once shown. The exit status of the child.
int run_child(const std::string& folder, const std::function<bool(QWidget*, const std::string&)>& walk) {
  return testing_distr::Run_Program_Child(
      {testing_distr::Counter_Display_Platform(folder), kPassword, "walk", g_argc, g_argv, &g_messages}, folder, walk);
}

struct Road {
  const char* name;
  bool arabic;
  test_engines::Engine engine;
};
void PrintTo(const Road& road, std::ostream* os) { *os << road.name; }

class Day_Walk_Screens : public ::testing::TestWithParam<Road> {
 protected:
  // The walk run in a child process on a fresh folder of the road's
  // engine; what it wrote, by key.
  void walk() {
    const Road road = GetParam();
    if (road.engine == test_engines::Engine::mariadb) VDO_SKIP_WITHOUT_MARIADB();
    ASSERT_TRUE(temp_.ok());
    const std::string folder = temp_.file("data");
    if (road.engine == test_engines::Engine::mariadb) {
      std::string error;
      std::string database = "vdo_start_day_walk_" + std::to_string(::getpid());
      for (const char* c = road.name; *c != '\0'; ++c) database += static_cast<char>(std::tolower(*c));
      ASSERT_TRUE(server_.make(folder, database, error)) << error;
      params_ = server_.params();
    } else {
      params_ = Connect_Params{"SQLITE", "", 0, folder + "/vdo.db", "", ""};
    }
    const std::string out_file = folder + ".out";
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
      _exit(run_child(folder, [&](QWidget* window, const std::string& session) {
        return Walk(road.arabic, VDO_DAY_WALK_GRAB_DIR, params_).run(window, session, out_file);
      }));
    int raw = 0;
    ASSERT_EQ(waitpid(child, &raw, 0), child);
    ASSERT_TRUE(WIFEXITED(raw));
    std::ifstream lines(out_file);
    for (std::string line; std::getline(lines, line);)
      if (const auto eq = line.find('='); eq != std::string::npos) out_[line.substr(0, eq)] = line.substr(eq + 1);
    EXPECT_EQ(WEXITSTATUS(raw), 0) << "the walk's steps (see its output above)";
    ASSERT_FALSE(out_["table.AR_INV_TBL"].empty()) << "the walk stopped before its fixture was made";
    reader_ = std::make_unique<Reader>(params_);
    ASSERT_TRUE(reader_->open()) << reader_->error();
  }
  const std::string& t(const char* table) { return out_[std::string("table.") + table]; }
  std::vector<std::string> rows(const std::string& sql,
                                const std::vector<std::pair<std::string, std::string>>& binds = {}) {
    std::vector<std::string> out;
    for (const auto& row : reader_->rows(sql, binds)) {
      std::string text;
      for (std::size_t c = 0; c < row.size(); ++c) text += (c == 0 ? "" : "|") + row[c];
      out.push_back(text);
    }
    return out;
  }
  testing_ledger::Ledger_Oracle oracle() {
    return testing_ledger::Ledger_Oracle([this](const std::string& sql) { return reader_->rows(sql); },
                                         [this](const std::string& table) { return t(table.c_str()); });
  }
  static std::string faults_text(const std::vector<std::string>& faults) {
    std::string text;
    for (const std::string& f : faults) text += f + "\n";
    return text;
  }

  Temp_Dir temp_{"day_walk_screens"};
  Server_Data_Folder server_;
  Connect_Params params_;
  std::map<std::string, std::string> out_;
  std::unique_ptr<Reader> reader_;
};

INSTANTIATE_TEST_SUITE_P(Roads, Day_Walk_Screens,
                         ::testing::Values(Road{"English_SQLite", false, test_engines::Engine::sqlite},
                                           Road{"Arabic_SQLite", true, test_engines::Engine::sqlite},
                                           Road{"Arabic_MariaDB", true, test_engines::Engine::mariadb}),
                         [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

TEST_P(Day_Walk_Screens, FromTheOrderToTheLedger) {
  walk();
  if (HasFatalFailure() || IsSkipped()) return;
  const bool arabic = GetParam().arabic;
  const testing_ledger::Ledger_Oracle o = oracle();

  // 1. The order holds 2 of X back from another distributor.
  EXPECT_EQ(out_["available.start"], "10/10");
  EXPECT_EQ(out_["available.ordered"], "8/8") << "the program's figure / the test's own";
  EXPECT_EQ(out_["reserved.ordered"], "2");

  // 2. The invoice made from the order closes it: its reservation is gone
  // and the store fell by the 2 handed over at the counter.
  EXPECT_EQ(out_["reserved.invoiced"], "0");
  EXPECT_EQ(out_["available.invoiced"], "8/8");
  const std::string order = out_["order"], cash = out_["cash.order"];
  ASSERT_FALSE(cash.empty());
  EXPECT_EQ(rows("SELECT CLOSEDFLAG, LDELIVERY, COALESCE(QUOT_ID, '') FROM " + t("SA_SALES_ORDER_HEADER_TBL") +
                     " WHERE DOC_ID = :D",
                 {{"D", order}}),
            std::vector<std::string>{"1|" + cash + "|"});
  EXPECT_EQ(rows("SELECT DISTR_ID FROM " + t("AR_INV_TBL") + " WHERE FLAG_TYPE = 'CA' AND DOC_ID = :D", {{"D", cash}}),
            std::vector<std::string>{"120001"});
  EXPECT_EQ(faults_text(o.Reservation_Faults()), "");
  // The cash invoice with W left open: invoiced 4, none handed over,
  // nothing delivered; Y handed over at the counter. The credit invoice of
  // its own screen: its 3 of X left with it (its own stock voucher).
  EXPECT_EQ(out_["cash.open.lines"], " Y/1 W/4 | Y/1 W/0") << "QTY | ST_QTY as the grid showed them";
  EXPECT_EQ(out_["credit.lines"], " X/3 | X/3");
  std::vector<std::string> kept;
  for (const auto& row : reader_->rows("SELECT DOC_TYPE, ITEM_ID, QTY, ST_QTY, DLV_QTY FROM " +
                                           t("SA_INVOICES_ITEMS_TBL") +
                                           " WHERE DOC_ID IN (:A, :B) ORDER BY DOC_TYPE, ITEM_ID",
                                       {{"A", out_["cash.open"]}, {"B", out_["credit.screen"]}}))
    kept.push_back(row.size() < 5 ? "?" : row[0] + "|" + row[1] + "|" + number(row[2]) + "|" + number(row[3]) + "|" +
                                              number(row[4]));
  EXPECT_EQ(kept, (std::vector<std::string>{"CA|W|4|0|0", "CA|Y|1|1|1", "CR|X|3|3|3"}));

  // 3. What the issue screens filled and issued.
  EXPECT_EQ(out_["issue.rows.100000000011"], " Y/4 Z/3");
  EXPECT_EQ(out_["issue.rows.100000000014"], " Z/1");
  EXPECT_EQ(out_["multi.rows"], " 100000000012/Y/2 100000000013/Z/5");
  // DLV_QTY of every line is what the vouchers issued (the oracle's own
  // join) and here everything sold but the open W.
  EXPECT_EQ(faults_text(o.Stock_Faults()), "");
  for (const std::string& line : rows("SELECT DOC_TYPE, DOC_ID, ITEM_ID, QTY, DLV_QTY FROM " +
                                      t("SA_INVOICES_ITEMS_TBL") + " ORDER BY DOC_TYPE, DOC_ID, ITEM_ID")) {
    const std::vector<std::string> cols = [&] {
      std::vector<std::string> c;
      std::string::size_type at = 0;
      for (std::string::size_type bar; (bar = line.find('|', at)) != std::string::npos; at = bar + 1)
        c.push_back(line.substr(at, bar - at));
      c.push_back(line.substr(at));
      return c;
    }();
    EXPECT_EQ(number(cols[4]), cols[2] == "W" ? "0" : number(cols[3])) << line;
  }
  // The store: the opening quantities less everything issued, at the
  // counter (X 2, Y 3 + 1), with the credit invoice (X 3) and from the
  // issue screens (Y 4 + 2, Z 3 + 1 + 5).
  EXPECT_EQ(o.On_Hand(), (std::map<std::string, std::string>{{"0001|X", "5"}, {"0001|Y", "10"}, {"0001|Z", "6"}}));

  // 4 and 5. The posting: one voucher of each kind, balanced, each driver
  // line traced to its document, every document marked once; the second
  // run wrote nothing.
  const std::string done = arabic ? "تمت العملية بنجاح" : "Operation Done Successfully";
  EXPECT_EQ(out_["post.FROM_DATE"].substr(0, 10), out_["today"]);
  EXPECT_EQ(out_["post.TO_DATE"].substr(0, 10), out_["today"]);
  EXPECT_EQ(out_["post.first"], done + " | 3/8/5");
  EXPECT_EQ(out_["post.again"], done + " | 3/8/5");
  EXPECT_EQ(faults_text(o.Faults()), "");
  EXPECT_EQ(o.Written(), "3/8/5");
  std::vector<std::string> lines =
      rows("SELECT GL_AC_ID, ID_ID, DEBIT, CREDIT, COALESCE(DOC_TYPE, ''), COALESCE(DOC_NO, '') FROM " +
           t("TRANSACTION_TBL"));
  for (std::string& line : lines) {
    // Amounts as decimal text, however the engine stores them.
    std::vector<std::string> c;
    std::string::size_type at = 0;
    for (std::string::size_type bar; (bar = line.find('|', at)) != std::string::npos; at = bar + 1)
      c.push_back(line.substr(at, bar - at));
    c.push_back(line.substr(at));
    line = c[0] + "|" + c[1] + "|" + money(c[2]) + "|" + money(c[3]) + "|" + c[4] + "|" + c[5];
  }
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "1101|C1|1384.81|0.00||",                            // cashbox: 150.25 + 1234.56
                       "1102|K1|0.00|1484.80||",                            // custody: the deliveries
                       "1102|K1|99.99|0.00||",                              // custody: the return
                       "2104|IR1|0.00|150.25|DS_SHIPMENT_PAYMENT|" + out_["doc.pay1"],
                       "2104|IR1|0.00|99.99|RET_DLV|" + out_["doc.ret"],
                       "2104|IR1|250.24|0.00|DLV|" + out_["doc.dlv1"],
                       "2104|IR2|0.00|1234.56|DS_SHIPMENT_PAYMENT|" + out_["doc.pay2"],
                       "2104|IR2|1234.56|0.00|DLV|" + out_["doc.dlv2"],
                   }));
  EXPECT_EQ(o.Driver_Totals(), (std::map<std::string, std::string>{{"2104|IR1", "0.00"}, {"2104|IR2", "0.00"}}));
  for (const testing_ledger::Ledger_Oracle::Doc& d : o.Documents()) EXPECT_TRUE(d.marked) << d.type << " " << d.no;
  EXPECT_EQ(o.Documents().size(), 5u);
}

}  // namespace
}  // namespace vdo

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
