// The invoice road, in process: the distribution program on a fresh data
// folder (its own file, or a database of its own on the MariaDB test server
// named by the folder's connection file), offscreen, logged in from its
// command line to its main menu. A fixture puts items in store through a
// stock voucher, a distributor under a sponsor, an open shift, an item
// whose own offer gives a prize, a BP offer of the month and a shipment.
// Then with key strokes: the cash invoice opened from the module's menu,
// the distributor, two items and their quantities typed (the item offer's
// prize line appears), "Fill Items &Offers" pressed (the BP offer's gift
// line appears), F2; the shipment opened from the menu and its credit
// invoice entered the same way from "Invoice Form"; the cash return opened
// from the menu, the invoice's number typed, one sold line kept, the
// recheck pressed, F2. Each screen is grabbed at its save. The test's own
// SQL then reads the invoices, their lines, tax rows and stock vouchers,
// the log line, the return and what it wrote on the invoice. A second road
// saves the cash invoice while a trigger refuses its stock voucher: nothing
// of it stays.
//
// Each run is a child process (the program's start sets up process-wide
// state once) that says what went wrong on standard error and ends with 0
// when every step was taken. Once in English, once with the screens in
// Arabic, on each engine.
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
#include "data/db/connection.h"
#include "data/db/result.h"
#include "data/db/statement.h"
#include "data/statements.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/ds_system.h"
#include "distribution/core/stock_vouchers.h"
#include "distribution/invoices/inv_save.h"
#include "distribution/invoices/offer_bp.h"
#include "distribution/screens/invoices/inv_form.h"
#include "distribution/screens/invoices/ret_inv_form.h"
#include "distribution/screens/shipments/ship_form.h"
#include "distribution/shipments/ship_caches.h"
#include "forms/base/open_forms.h"
#include "forms/screens/de_form.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "kit/message_recorder.h"
#include "kit/server_data_folder.h"
#include "data/test_engines.h"
#include "kit/temp_dir.h"
#include "modules/detail_class.h"
#include "kit/program_child.h"
#include "program_hooks.h"
#include "session/basic_session.h"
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

// Where the walk writes what the test reads back, one line each.
enum Walk_Line {
  kHeaders,
  kLines,
  kStock_Headers,
  kStock_Lines,
  kTax_Headers,
  kShipments,
  kToday,
  kLog_File,
  kCash_Id,
  kCredit_Id
};
constexpr const char* kShipment = "100000000007";

// The user's hands in the child process. `refuse_stock` puts a trigger on
// the stock voucher headers first (through `db`, the test's own
// connection): the cash invoice's save must then be refused whole.
class Walk {
 public:
  Walk(bool arabic, std::string grabs, Connect_Params db, bool refuse_stock)
      : arabic_(arabic), grabs_(std::move(grabs)), db_(std::move(db)), refuse_stock_(refuse_stock) {}

  bool run(QWidget* window, const std::string& session, const std::string& out_file) {
    session_ = session;
    today_ = Main_Data().Today_Date;
    if (!fixture()) return false;
    std::ofstream out(out_file);
    for (const char* table :
         {"AR_INV_TBL", "SA_INVOICES_ITEMS_TBL", "ST_TRANS_HEADERS_TBL", "ST_TRANS_DETAILS_TBL", "DS_INV_HEADER_TAX_TBL",
          "DS_SHIPMENT_TBL"})
      out << Build_Absolute_Table_Name(session, Find_Table_Info_By_Name(table)) << "\n";
    out << today_ << "\n" << Get_Session_Path(session) + kInvoice_Log_File << "\n";
    out.flush();
    if (refuse_stock_) {
      if (!refuse_stock_vouchers(Build_Absolute_Table_Name(session, Find_Table_Info_By_Name("ST_TRANS_HEADERS_TBL"))))
        return false;
      return refused_cash_invoice(window);
    }
    std::string cash_id, credit_id;
    if (!cash_invoice(window, cash_id)) return false;
    out << cash_id << "\n";
    out.flush();
    if (!credit_invoice(window, credit_id)) return false;
    out << credit_id << "\n";
    out.flush();
    return cash_return(window, cash_id);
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
    for (const auto& [id, value] : {std::pair{"SA_DEF_SL_LOC", "1"}, std::pair{"SA_DEF_ST", "0001"},
                                    std::pair{"DS_INV_TAX_PERCENT", "14"}, std::pair{"DS_SHOW_ORDER_IN_INVOICE", "0"},
                                    std::pair{"DS_MAX_RET_DAYS", "3"},
                                    std::pair{"DS_SHIPMENT_PLACE_IN_INVOICE", "0"}})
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
              add("ST_STORES_TBL", {{"STORE_ID", "0001"}, {"ANAME", "المخزن"}, {"LNAME", "Store"}}) &&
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
              add("DS_OFFER_BP_PRIZE_TBL", {{"DS_OFFER_BP", "OB1"}, {"COUNTER", "1"}, {"ITEM_ID", "G"}, {"QTY", "1"}}) &&
              // The distributor's shipment, its type, place and carrier.
              add("DS_SHIPMENT_TYPE_TBL", {{"DS_SHIPMENT_TYPE", "00000001"}, {"ANAME", "عادية"}, {"LNAME", "Normal"},
                                           {"ID_LEVEL", "1"}, {"DETAILED", "1"}}) &&
              add("DS_SHIPMENT_PLACE_TBL", {{"DS_SHIPMENT_PLACE", "01"}, {"ANAME", "القاهرة"}, {"LNAME", "Cairo"},
                                            {"ID_LEVEL", "1"}, {"DETAILED", "0"}}) &&
              add("DS_SHIPMENT_PLACE_TBL", {{"DS_SHIPMENT_PLACE", "01000001"}, {"ANAME", "المعادي"}, {"LNAME", "Maadi"},
                                            {"ID_LEVEL", "2"}, {"DETAILED", "1"}, {"STORE_ID", "0001"}}) &&
              add("DS_SHIPMENT_COMP_TBL", {{"DS_SHIPMENT_COMP", "01000001"}, {"ANAME", "شركة الشحن"},
                                           {"LNAME", "Carrier"}, {"ID_LEVEL", "2"}, {"DETAILED", "1"}}) &&
              add("DS_SHIPMENT_TBL", {{"DS_SHIPMENT", kShipment}, {"DOC_DATE", today_}, {"DISTR_ID", "120001"},
                                      {"SL_LOC_ID", "1"}, {"DS_SHIPMENT_TYPE", "00000001"},
                                      {"DS_SHIPMENT_PLACE", "01000001"}, {"DS_SHIPMENT_COMP", "01000001"},
                                      {"STORE_ID", "0001"}, {"SHIPMENT_STATUS", "0"}, {"PREPARE_STATUS", "0"},
                                      {"VOID", "0"}, {"HELD", "0"}});
    if (!ok) return false;
    // What the start reads from the stored parameters and shifts.
    DS_Globals().Branch_Prefix = "1";
    DS_Globals().Sales_Location_Id = "1";
    DS_Globals().Open_Shift_Id = "01";
    DS_Globals().Open_Shift_Date = today_;
    // The shipment places and carriers as a start after them reads them.
    DS_Globals().Ship_Place_Cache.reset();
    DS_Globals().Ship_Comp_Cache.reset();
    Load_Ship_Place_Cache(session_);
    Load_Ship_Comp_Cache(session_);
    // The goods come into the store through a receipt voucher.
    TC_ST_ABS_Stock_Vou voucher;
    std::string error;
    if (voucher.create_session_class("SA", session_, error) != 0) return fail("no stock voucher: " + error);
    voucher.set_prop_astext("Transaction_Type", "ST_RC_STI_I");
    voucher.set_prop_astext("Voucher_Id", "R0000001");
    voucher.set_prop_astext("Voucher_Date", today_);
    voucher.set_prop_astext("Store_Id", "0001");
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

  // A and B typed with their quantities (the item offer's prize line
  // appears), the offers filled (the BP offer's gift line appears), the
  // screen grabbed.
  bool enter_lines(TD_E_ABS_INV& form, const std::string& grab_name) {
    for (const auto& [item_id, qty] : {std::pair{"A", "4"}, std::pair{"B", "2"}}) {
      const int row = free_row(form);
      if (!type_cell(form, "ITEM_ID", row, item_id) || !type_cell(form, "ST_QTY", row, qty)) return false;
    }
    const std::string typed = lines_of(form);
    if (typed.find("PZ/3/2") == std::string::npos) return fail("no prize line of the item offer:" + typed);
    if (!press_button(form, "Offer_BP_Btn")) return false;
    const std::string offered = lines_of(form);
    if (offered.find("G/7/1") == std::string::npos)
      return fail("no gift line of the BP offer:" + offered + " (before:" + typed + ") BP " +
                  line(form, "TOTAL_BP")->text().toStdString() + " date " + form.Offer_Date());
    grab(form, grab_name);
    return true;
  }
  // F2 from the header's date (the grid's own editor takes F2 to edit a
  // cell); the number the save gave, empty when it saved nothing.
  std::string save_with_f2(TD_E_ABS_INV& form, const char* type) {
    if (auto* date = dynamic_cast<O_PreEDIT*>(form.Get_Control("DOC_DATE"))) date->EDIT()->setFocus();
    press_key(Qt::Key_F2);
    QApplication::processEvents();
    return Trim_Text(saved_id(type));
  }

  bool cash_invoice(QWidget* window, std::string& id) {
    if (!from_menu(window, "CASH_INV")) return false;
    auto* form = wait_screen<TD_E_ABS_INV>("D_E_CA_INV");
    if (form == nullptr) return fail("the cash invoice did not show");
    if (!activate(*form)) return false;
    if (!type_control(*form, "DISTR_ID", "120001") || !enter_lines(*form, "invoice_road_cash")) return false;
    id = save_with_f2(*form, "CA");
    if (id.empty()) return fail("F2 saved nothing" + boxes_shown());
    form->close();
    return true;
  }

  // The shipment opened from the menu by its number; its credit invoice
  // from "Invoice Form", which lands in the shipment's invoices.
  bool credit_invoice(QWidget* window, std::string& id) {
    if (!from_menu(window, "DS_SHIPMENT")) return false;
    auto* shipment = wait_screen<TT_DS_Shipment>("T_DS_SHIPMENT");
    if (shipment == nullptr) return fail("the shipment screen did not show");
    if (!activate(*shipment) || !type_control(*shipment, "DS_SHIPMENT", kShipment)) return false;
    if (shipment->GetRecExist() != kLogicTrue) return fail("the shipment was not found" + boxes_shown());
    if (!press_button(*shipment, "Show_invoice_Btn")) return false;
    auto* form = wait_screen<TD_E_ABS_INV>("D_E_CR_INV");
    if (form == nullptr) return fail("\"Invoice Form\" showed no credit invoice" + boxes_shown());
    if (!activate(*form)) return false;
    if (Trim_Text(line(*form, "DS_SHIPMENT")->text().toStdString()) != kShipment ||
        Trim_Text(line(*form, "DISTR_ID")->text().toStdString()) != "120001")
      return fail("the credit invoice does not carry the shipment and its distributor");
    if (!enter_lines(*form, "invoice_road_credit")) return false;
    id = save_with_f2(*form, "CR");
    if (id.empty()) return fail("F2 saved no credit invoice" + boxes_shown());
    form->close();
    O_Grid* invoices = shipment->Grid("INV_GRID");
    bool listed = false;
    for (int row = 1; invoices != nullptr && row <= invoices->Row_Count(); ++row)
      listed = listed || Trim_Text(invoices->Get_astext("INV_DOC_ID", row)) == id;
    if (!listed) return fail("the shipment does not list its credit invoice " + id);
    grab(*shipment, "invoice_road_shipment");
    shipment->close();
    return true;
  }

  // A trigger of the test's own refuses every stock voucher header.
  bool refuse_stock_vouchers(const std::string& table) {
    auto db = make_db_connection(db_);
    if (!db->open()) return fail("the test's connection: " + db->last_error().message);
    const std::string sql =
        db_.driver == "SQLITE"
            ? "CREATE TRIGGER road_refuses_stock BEFORE INSERT ON " + table +
                  " BEGIN SELECT RAISE(ABORT, 'stock refused'); END"
            : "CREATE TRIGGER road_refuses_stock BEFORE INSERT ON " + table +
                  " FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'stock refused'";
    if (!db->execute(Sql_Statement(sql))) return fail("no trigger: " + db->last_error().message);
    return true;
  }
  // The cash invoice typed and saved as on the road: the save refused with
  // a message, nothing stored; the screen keeps what was typed.
  bool refused_cash_invoice(QWidget* window) {
    if (!from_menu(window, "CASH_INV")) return false;
    auto* form = wait_screen<TD_E_ABS_INV>("D_E_CA_INV");
    if (form == nullptr) return fail("the cash invoice did not show");
    if (!activate(*form)) return false;
    if (!type_control(*form, "DISTR_ID", "120001") || !enter_lines(*form, "invoice_road_refused")) return false;
    const std::size_t boxes = g_messages->boxes.size();
    if (const std::string id = save_with_f2(*form, "CA"); !id.empty())
      return fail("the refused save stored invoice " + id);
    if (g_messages->boxes.size() == boxes) return fail("the refused save said nothing");
    if (lines_of(*form).find("A/0/4") == std::string::npos) return fail("the screen lost its lines:" + lines_of(*form));
    // The typed invoice is given up.
    form->SetDataChanged(kLogicFalse);
    form->close();
    return true;
  }

  std::string saved_id(const char* type) {
    O_Flds bind, row;
    bind.Add_Text_Fld("FLAG_TYPE", type);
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
  Connect_Params db_;
  bool refuse_stock_;
  std::string session_;
  std::string today_;
};

// The program's run in this (child) process: the walk on its main window
// once shown. The exit status of the child.
int run_child(const std::string& folder, const std::function<bool(QWidget*, const std::string&)>& walk) {
  return testing_distr::Run_Program_Child({"offscreen", kPassword, "road", g_argc, g_argv, &g_messages}, folder, walk);
}

struct Road {
  const char* name;
  bool arabic;
  test_engines::Engine engine;
};
void PrintTo(const Road& road, std::ostream* os) { *os << road.name; }

// The test's own reading of the program's database.
class Reader {
 public:
  explicit Reader(const Connect_Params& params) : db_(make_db_connection(params)) { db_->open(); }
  bool open() const { return db_->is_open(); }
  std::string error() const { return db_->last_error().message; }
  // Every row of the statement, the values bound: columns joined by "|",
  // rows by " / ". A number shows without trailing zeros, as either engine
  // stores it ("49.0000", "49.0" and "49" all read "49").
  std::string rows(const std::string& sql, const std::vector<std::pair<std::string, std::string>>& binds = {}) {
    Sql_Statement statement(sql);
    for (const auto& [name, text] : binds) statement.bind_text(name, text);
    Db_Result result;
    if (!db_->select(statement, result)) return "<error " + db_->last_error().message + ">";
    std::string out;
    for (; !result.eof(); result.next()) {
      std::string line;
      for (int c = 0; c < static_cast<int>(result.columns().size()); ++c)
        line += (c == 0 ? "" : "|") + (result.value(c).is_null ? std::string("<null>") : plain(result.value(c).text));
      out += (out.empty() ? "" : " / ") + line;
    }
    return out.empty() ? "<none>" : out;
  }

 private:
  static std::string plain(std::string text) {
    if (text.find('.') == std::string::npos ||
        text.find_first_not_of("-0123456789.") != std::string::npos)
      return text;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
  }
  std::unique_ptr<Db_Connection> db_;
};

class Invoice_Road : public ::testing::TestWithParam<Road> {
 protected:
  // The walk run in a child process on a fresh folder of the road's
  // engine; the lines it wrote (table names, today, the log file, the
  // saved numbers).
  void walk(bool refuse_stock) {
    const Road road = GetParam();
    if (road.engine == test_engines::Engine::mariadb) VDO_SKIP_WITHOUT_MARIADB();
    ASSERT_TRUE(temp_.ok());
    const std::string folder = temp_.file("data");
    if (road.engine == test_engines::Engine::mariadb) {
      std::string error;
      std::string database = "vdo_start_invoice_road_" + std::to_string(::getpid());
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
        return Walk(road.arabic, VDO_INVOICE_ROAD_GRAB_DIR, params_, refuse_stock).run(window, session, out_file);
      }));
    int raw = 0;
    ASSERT_EQ(waitpid(child, &raw, 0), child);
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0) << "the walk's steps (see its output above)";
    std::ifstream lines(out_file);
    for (std::string line; std::getline(lines, line);) out_.push_back(line);
    ASSERT_GE(out_.size(), static_cast<std::size_t>(kLog_File + 1)) << "the walk stopped before its fixture was made";
    reader_ = std::make_unique<Reader>(params_);
    ASSERT_TRUE(reader_->open()) << reader_->error();
  }
  const std::string& out(Walk_Line line) const {
    static const std::string none;
    return static_cast<std::size_t>(line) < out_.size() ? out_[line] : none;
  }
  std::string rows(const std::string& sql, const std::vector<std::pair<std::string, std::string>>& binds = {}) {
    return reader_->rows(sql, binds);
  }
  // The lines of the log file that name the invoice.
  int log_lines(const std::string& doc_id) const {
    std::ifstream log(out(kLog_File));
    int count = 0;
    for (std::string line; std::getline(log, line);)
      count += line.find("inv no " + doc_id + "-") != std::string::npos ? 1 : 0;
    return count;
  }

  Temp_Dir temp_{"invoice_road"};
  Server_Data_Folder server_;
  Connect_Params params_;
  std::vector<std::string> out_;
  std::unique_ptr<Reader> reader_;
};

INSTANTIATE_TEST_SUITE_P(Roads, Invoice_Road,
                         ::testing::Values(Road{"English_SQLite", false, test_engines::Engine::sqlite},
                                           Road{"Arabic_SQLite", true, test_engines::Engine::sqlite},
                                           Road{"English_MariaDB", false, test_engines::Engine::mariadb},
                                           Road{"Arabic_MariaDB", true, test_engines::Engine::mariadb}),
                         [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

TEST_P(Invoice_Road, ACashAndACreditInvoiceWithTheirOffersAndAReturn) {
  walk(false);
  if (HasFatalFailure() || IsSkipped()) return;
  const std::string cash_id = out(kCash_Id), credit_id = out(kCredit_Id);
  ASSERT_FALSE(cash_id.empty()) << "no cash invoice saved";
  const std::string& headers = out(kHeaders);
  const std::string& lines = out(kLines);
  const std::string& stock_headers = out(kStock_Headers);
  const std::string& stock_lines = out(kStock_Lines);
  // Each invoice: its header, its lines with the item offer's prize and the
  // BP offer's gift, its issue voucher.
  const std::string header = "SELECT VOU_SIGN, PERIOD_NO, TOTAL_VAL, INV_NET_AFTER_TAX, SUBSTR(VE_DATE, 1, 10), "
                             "TOTAL_BP, COALESCE(DS_SHIPMENT, '') FROM " + headers +
                             " WHERE FLAG_TYPE = :T AND DOC_ID = :D";
  EXPECT_EQ(rows(header, {{"T", "CA"}, {"D", cash_id}}), "1|012|49|55.86|" + out(kToday) + "|130|");
  EXPECT_EQ(rows("SELECT SUM(NET_TOTAL) FROM " + lines + " WHERE DOC_TYPE = 'CA' AND DOC_ID = :D", {{"D", cash_id}}),
            "49")
      << "TOTAL_VAL is the lines' sum";
  EXPECT_EQ(rows("SELECT ITEM_ID, GIFT_TYPE, QTY, PRICE, COALESCE(DS_PRIZE_ROW_ID, ''), COALESCE(RET_QTY, 0) FROM " +
                     lines + " WHERE DOC_TYPE = 'CA' AND DOC_ID = :D ORDER BY ITEM_ID",
                 {{"D", cash_id}}),
            "A|0|4|10||4 / B|0|2|4.5||0 / G|7|1|0|OB1|1 / PZ|3|2|0|A|2")
      << "the return's lines are written back on the invoice's";
  ASSERT_FALSE(credit_id.empty()) << "no credit invoice saved";
  EXPECT_EQ(rows(header, {{"T", "CR"}, {"D", credit_id}}), "1|012|49|55.86|" + out(kToday) + "|130|" + kShipment);
  EXPECT_EQ(rows("SELECT ITEM_ID, GIFT_TYPE, QTY, PRICE, COALESCE(DS_PRIZE_ROW_ID, '') FROM " + lines +
                     " WHERE DOC_TYPE = 'CR' AND DOC_ID = :D ORDER BY ITEM_ID",
                 {{"D", credit_id}}),
            "A|0|4|10| / B|0|2|4.5| / G|7|1|0|OB1 / PZ|3|2|0|A");
  // The shipment with its credit invoice counted, its place and carrier
  // kept.
  EXPECT_EQ(rows("SELECT DS_SHIPMENT_PLACE, DS_SHIPMENT_COMP, STORE_ID, INVOICES_TOTAL FROM " + out(kShipments) +
                     " WHERE DS_SHIPMENT = :S",
                 {{"S", kShipment}}),
            "01000001|01000001|0001|55.86");
  // The issue vouchers: one of each invoice, its lines counted in order,
  // the kind of line carried, the weight its quantities make; the return's
  // receipt voucher beside the cash invoice's.
  EXPECT_EQ(rows("SELECT TRANS_TYPE, TRNSF_TYPE, LABOR FROM " + stock_headers +
                     " WHERE ORG_VOU IN (:C, :R) ORDER BY TRNSF_TYPE",
                 {{"C", cash_id}, {"R", credit_id}}),
            "SL_IS_SLO_O|CA|9 / SL_IS_SLO_O|CR|9 / SL_RC_SLI_I|RC|7");
  const std::string voucher_lines =
      "SELECT D.COUNTER, D.ITEM_ID, D.RATIO, D.QTY * D.VOU_SIGN FROM " + stock_lines + " D, " + stock_headers +
      " H WHERE D.TRANS_TYPE = H.TRANS_TYPE AND D.VOU_ID = H.VOU_ID AND H.TRNSF_TYPE = :T AND H.ORG_VOU = :D "
      "ORDER BY D.COUNTER";
  EXPECT_EQ(rows(voucher_lines, {{"T", "CA"}, {"D", cash_id}}), "0001|A|0|-4 / 0002|PZ|3|-2 / 0003|B|0|-2 / 0004|G|7|-1");
  EXPECT_EQ(rows(voucher_lines, {{"T", "CR"}, {"D", credit_id}}), "0001|A|0|-4 / 0002|PZ|3|-2 / 0003|B|0|-2 / 0004|G|7|-1");
  // The log names the cash invoice once, the credit invoice never.
  EXPECT_EQ(log_lines(cash_id), 1);
  EXPECT_EQ(log_lines(credit_id), 0);
  // The return: its header naming the invoice, its lines with the gift
  // that went back, the invoice's returned value.
  EXPECT_EQ(rows("SELECT VOU_SIGN, ORG_INV_ID, TOTAL_BP, INV_NET_AFTER_TAX FROM " + headers + " WHERE FLAG_TYPE = 'RC'"),
            "-1|" + cash_id + "|120|45.6");
  EXPECT_EQ(rows("SELECT ITEM_ID, GIFT_TYPE, QTY FROM " + lines + " WHERE DOC_TYPE = 'RC' ORDER BY ITEM_ID"),
            "A|0|4 / G|7|1 / PZ|3|2");
  EXPECT_EQ(rows("SELECT RET_VAL FROM " + headers + " WHERE FLAG_TYPE = 'CA' AND DOC_ID = :D", {{"D", cash_id}}),
            "45.6");
}

// The same cash invoice while the database refuses its stock voucher:
// the save is refused whole.
class Refused_Road : public Invoice_Road {};

INSTANTIATE_TEST_SUITE_P(Roads, Refused_Road,
                         ::testing::Values(Road{"SQLite", false, test_engines::Engine::sqlite},
                                           Road{"MariaDB", false, test_engines::Engine::mariadb}),
                         [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

TEST_P(Refused_Road, ACashInvoiceWhoseStockVoucherIsRefusedLeavesNothing) {
  walk(true);
  if (HasFatalFailure() || IsSkipped()) return;
  EXPECT_EQ(rows("SELECT COUNT(*) FROM " + out(kHeaders) + " WHERE FLAG_TYPE = 'CA'"), "0");
  EXPECT_EQ(rows("SELECT COUNT(*) FROM " + out(kLines) + " WHERE DOC_TYPE = 'CA'"), "0");
  EXPECT_EQ(rows("SELECT COUNT(*) FROM " + out(kTax_Headers)), "0");
  EXPECT_EQ(rows("SELECT COUNT(*) FROM " + out(kStock_Headers) + " WHERE TRANS_TYPE <> 'ST_RC_STI_I'"), "0");
  EXPECT_EQ(rows("SELECT COUNT(*) FROM " + out(kStock_Lines) + " WHERE TRANS_TYPE <> 'ST_RC_STI_I'"), "0");
  std::ifstream log(out(kLog_File));
  EXPECT_FALSE(log.good()) << "no invoice logged";
}

}  // namespace
}  // namespace vdo

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
