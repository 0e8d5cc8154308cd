// The road of a shipment from its screen to its collection, every step
// taken on its own screen, offscreen: the receiver, place, carrier and type
// written through their screens, the rest through library calls; shipment
// S1 made with Save New, its credit invoice entered from "Invoice Form"
// with two lines and saved (its number and the expense invoice land in the
// shipment), then marked ready; S1's items reviewed by scanned key
// strokes; S1 weighed with the serial scale on a pseudo-terminal and its
// labels recorded; S2 made and weighed the same way; both delivered to
// receiver R; S1 collected by an exact cash count; S2 returned. The
// history is then read back with the test's own SQL, and refusals on the
// way leave it unchanged.
//
// Each road runs in a child process of its own (one language, one engine):
// `Shipment_Road` starts this program again with the filter of one walk
// (its instantiation names the language), marked as the child by the
// environment, and reads what it says.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "controls/base/event_guard.h"
#include "controls/edits/edit.h"
#include "controls/panels/buttons.h"
#include "core/decimal.h"
#include "core/globals.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/statements.h"
#include "distribution/core/doc_numbering.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/stock_schema.h"
#include "distribution/core/stock_vouchers.h"
#include "distribution/core/suite_module_defs.h"
#include "distribution/documents/gl_doc_schema.h"
#include "distribution/documents/ship_payment.h"
#include "distribution/invoices/inv_schema.h"
#include "distribution/network/shifts.h"
#include "distribution/screens/invoices/credit_inv_form.h"
#include "distribution/screens/shipments/dlv_form.h"
#include "distribution/screens/shipments/ship_master_forms.h"
#include "distribution/screens/shipments/items_review_form.h"
#include "distribution/screens/shipments/ret_dlv_form.h"
#include "distribution/screens/shipments/ret_select_form.h"
#include "distribution/screens/shipments/ship_form.h"
#include "distribution/screens/shipments/ship_payment_form.h"
#include "distribution/screens/shipments/ship_weigh_form.h"
#include "distribution/shipments/shipments_schema.h"
#include "data/transactions.h"
#include "forms/base/open_forms.h"
#include "forms/base/report_services.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "kit/station_process.h"
#include "platform/scale_reader.h"
#include "session/periods.h"
#include "session/perms.h"
#include "session/users.h"
#include "../ship_screens_fixture.h"

namespace vdo {
namespace {

using testing_ship_screens::Binds;

// Set in a walk's child process only.
constexpr const char* kWalk_Variable = "VDO_SHIPMENT_ROAD_WALK";
constexpr const char* kReceiver = "010001";
constexpr const char* kDistr = "000001";
constexpr const char* kPlace = "01000001";
constexpr const char* kComp = "01000001";

// The labels asked for, each "PACKING_NO|SHIPMENT_BARCODE".
class Label_Recorder : public O_Output_Services {
 public:
  Label_Recorder() : previous_(Register_Output_Services(this)) {}
  ~Label_Recorder() override { Register_Output_Services(previous_); }
  T_Logic Print_Preprint_From_Flds(const std::string&, const O_Flds& fields, const std::string&, int) override {
    labels.push_back(Trim_Text(fields.Name_AsText("PACKING_NO")) + "|" + fields.Name_AsText("SHIPMENT_BARCODE"));
    return kLogicTrue;
  }
  // The screens' own layouts (a delivery, a receipt) are printed silently.
  T_Logic Print_Form_Preprint(U_Abs_form&, int) override { return kLogicTrue; }
  T_Logic Print_Preprint_Layout(U_Abs_form&, const std::string&, int) override { return kLogicTrue; }
  std::vector<std::string> labels;

 private:
  O_Output_Services* previous_;
};

// A scale on a pseudo-terminal named by VDO_SCALE_PORT, streaming its frame
// as fast as the line takes it, for its lifetime.
class Scale_Stand_In {
 public:
  explicit Scale_Stand_In(std::string frame) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    char name[128] = {};
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
        ::ptsname_r(master_, name, sizeof name) != 0)
      ADD_FAILURE() << "no pseudo-terminal";
    ::setenv(kScale_Port_Variable, name, 1);
    writer_ = std::thread([this, frame] {
      while (!done_) {
        pollfd line{master_, POLLOUT, 0};
        if (::poll(&line, 1, 10) == 1 && (line.revents & POLLOUT)) (void)::write(master_, frame.data(), frame.size());
      }
    });
  }
  ~Scale_Stand_In() {
    done_ = true;
    if (writer_.joinable()) writer_.join();
    if (master_ >= 0) ::close(master_);
    ::unsetenv(kScale_Port_Variable);
  }

 private:
  int master_ = -1;
  std::atomic<bool> done_{false};
  std::thread writer_;
};

// An amount text in cents, as either engine returns it ("<bad ...>" else).
std::string cents(const std::string& text) {
  Decimal d;
  if (Text2Dec(Trim_Text(text), d) != 0) return "<bad " + text + ">";
  return Dec2Text_Decimals(Dec_Round(d, 2), 2);
}

// ---------------------------------------------------------------------------
// The walk, in the child process

class Shipment_Road_Walk : public testing_ship_screens::Ship_Screens_Fixture {
 protected:
  void SetUp() override {
    if (std::getenv(kWalk_Variable) == nullptr) GTEST_SKIP() << "a road's child process only";
    // The language is the instantiation's ("English/...", "Arabic/...").
    const std::string suite = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
    arabic_ = suite.rfind("Arabic/", 0) == 0;
    tag_ = arabic_ ? "ar" : "en";
    Register_Invoice_Schema();
    Register_Shipment_Record_Schema();
    Register_Stock_Schema();
    Register_GL_Doc_Schema();
    Register_Ship_Payment_Schema();
    Ship_Screens_Fixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    Register_Stock_Classes();
    {
      std::string error;
      ASSERT_NE(Create_Suite_Module("TAR_SYSTEM", "AR", "AR_Messages", 300, error), nullptr) << error;
      ASSERT_EQ(Register_Module_By_Id("AR", false), 0);
    }
    make_company_tables();
    if (HasFatalFailure()) return;
    // Amounts in the currency's cents, as the company's settings give them.
    if (O_Dict* amounts = Get_Dict_By_Id(id_, "S_CURR_AMOUNT")) amounts->Format().SetDec(2);
    auto local = std::make_shared<O_Dict>();
    local->SetId("S_LOCAL_AMOUNT");
    local->Format().SetLength(12);
    local->Format().SetDec(2);
    ASSERT_NE(Add_Session_Dict(id_, local), nullptr);
    // A user id of digits, as the document numbers it leads are typed into
    // code edits that take digits; the test's log rows go with its company.
    char user[8];
    std::snprintf(user, sizeof user, "%04u", static_cast<unsigned>(std::hash<std::string>{}(prefix_) % 10000));
    Set_Session_User_Id(id_, user);
    cleanups_.emplace_back(log_, "COMP_ID");
    // The clock pinned; each step moves it on a minute.
    previous_clock_ = Set_Clock_Source([this] { return now_; });
    previous_today_ = Main_Data().Today_Date;
    Main_Data().Today_Date = "2026-12-15";
    previous_prefix_ = DS_Globals().Branch_Prefix;
    DS_Globals().Branch_Prefix = "24";
    previous_user_type_ = Current_User().Local_User_Type();
    Current_User().SetLocal_User_Type(utADMIN_USER);
    TO_Periods* periods = Get_Session_Periods(id_, "SA");
    periods->SetYear_Start("2026-01-01");
    periods->SetStart_Open(1);
    periods->SetFirst_Open(1);
    periods->SetLast_Open(12);
    clocked_ = true;
  }
  void TearDown() override {
    forms_.clear();
    for (const char* id : {"D_E_CR_INV", "D_E_RT_INV"})
      while (O_Form* open = Find_Open_O_Form(id)) delete open;
    if (clocked_) {
      Set_Clock_Source(previous_clock_);
      Main_Data().Today_Date = previous_today_;
      DS_Globals().Branch_Prefix = previous_prefix_;
      Current_User().SetLocal_User_Type(previous_user_type_);
      Free_Session_Periods(id_);
    }
    Ship_Screens_Fixture::TearDown();
  }

  // Every data table of the company the road's screens and libraries touch:
  // all of them, as the program's company has them.
  void make_company_tables() {
    std::vector<Table_Schema> data;
    for (const Table_Schema& schema : Table_Schemas()) {
      const O_Table_Info* info = Find_Table_Info_By_Name(schema.table);
      if (info != nullptr && info->DB_Type() == DATA_DB_TYPE) data.push_back(schema);
    }
    for (const Physical_Table_Schema& t : Group_Table_Schemas(id_, data)) {
      if (std::find(tables_.begin(), tables_.end(), t.name) != tables_.end()) continue;
      setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + t.name));
      ASSERT_EQ(Apply_Table_Schema(*setup_, t.name, t.columns, t.key, nullptr, t.unique_key, t.indexes), 0)
          << t.name << ": " << setup_->last_error().message;
      tables_.push_back(t.name);
    }
    const O_Tables_Info& catalogue = Tables_Info();
    for (int i = 0; i < catalogue.count(); ++i)
      if (const O_Table_Info* info = catalogue.Get_table(i)) info->SetTable_Is_Exist(ltNon);
    if (session_->sys_db_info()->Connected()) session_->sys_db_info()->force_Read_Db_Tables();
  }

  // ---- The fixture: library calls and the masters' screens

  void insert(const char* table, const std::vector<std::pair<const char*, std::string>>& texts,
              const std::vector<std::pair<const char*, const char*>>& numbers = {}) {
    O_Flds rec;
    for (const auto& [name, value] : texts) rec.Add_Text_Fld(name, value);
    for (const auto& [name, value] : numbers) rec.Add_Num_Fld(name, Text2Num(value));
    ASSERT_EQ(Insert_Table_Rec(id_, "SA", table, rec), 0) << table;
  }
  void param(const char* name, const std::string& value) {
    ASSERT_EQ(Save_Param(id_, "SA", prefix_, "NO", name, value), 0) << name;
    testing_distr::Set_Pay_Param(name, value);
    Set_Session_Error_No(id_, 0);
  }
  void make_fixture() {
    for (const auto& [name, value] :
         {std::pair<const char*, const char*>{"DS_BRANCH_PREFIX", "24"}, {"DEF_SL_LOC", "01"}, {"DEF_ST", "0001"},
          {"DS_INV_TAX_PERCENT", "14"}, {"DS_SHIP_INV_TAX_PERCENT", "14"}, {"DS_SHIPMENT_FEES_ITEM", "FEE"},
          {"DS_PACKING_WEIGHT", "0"}, {"DS_NO_INV_IF_RSRV", "1"}, {"DS_SHOW_ORDER_IN_INVOICE", "0"},
          {"DS_USE_ITEM_CLASSIFY", "0"}, {"DS_SHIPMENT_PLACE_IN_INVOICE", "0"}})
      param(name, value);
    insert("SA_SALES_LOCATIONS_TBL", {{"SL_LOC_ID", "01"}, {"ANAME", Utf8_To_Cp1256("المركز")}, {"LNAME", "Centre"}});
    insert("DS_DISTR_TBL", {{"DISTR_ID", kDistr}, {"ANAME", Utf8_To_Cp1256("سامي")}, {"LNAME", "Sami"},
                            {"ICODE", "1"}, {"SERVICE_CENTER", "01"}, {"ADDRESS", "12 Nile St."}});
    // Items: A and B with weights and barcodes, C a third; the fee item.
    for (const auto& [id, price, weight, barcode] :
         {std::tuple{"A", "10", "1.5", "111"}, std::tuple{"B", "4.5", "0.5", "222"}, std::tuple{"C", "7", "2", "333"}})
      insert("ST_ITEM_TBL",
             {{"ITEM_ID", id}, {"ANAME", Utf8_To_Cp1256("صنف ") + id}, {"LNAME", std::string("Item ") + id},
              {"ITEM_TYPE", "0"}, {"BAR_CODE_ID", barcode}},
             {{"PRICE", price}, {"VOLUM", "10"}, {"WEIGHT", "5"}, {"MAX_DISC", "0"}, {"ITEM_WEIGHT", weight},
              {"UNITS", "1"}});
    insert("ST_ITEM_TBL", {{"ITEM_ID", "FEE"}, {"ANAME", Utf8_To_Cp1256("مصاريف شحن")}, {"LNAME", "Shipping fee"},
                           {"ITEM_TYPE", "1"}},
           {{"PRICE", "0"}, {"UNITS", "1"}});
    // Stock received into the store.
    insert("ST_TRANS_HEADERS_TBL", {{"TRANS_TYPE", "ST_RC_STI_I"}, {"VOU_ID", "R1"}, {"STORE_ID", "0001"},
                                    {"VOU_DATE", "2026-12-01"}});
    int counter = 0;
    for (const char* item : {"A", "B", "C"})
      insert("ST_TRANS_DETAILS_TBL",
             {{"TRANS_TYPE", "ST_RC_STI_I"}, {"VOU_ID", "R1"}, {"COUNTER", "000" + std::to_string(++counter)},
              {"ITEM_ID", item}, {"STORE_ID", "0001"}},
             {{"QTY", "50"}, {"VOU_SIGN", "1"}});
    // An open shift.
    insert("DS_SHIFT_TBL", {{"SHIFT_ID", "01"}, {"ANAME", Utf8_To_Cp1256("الصباحية")}, {"LNAME", "Morning"},
                            {"SHIFT_STATUS", "0"}, {"HELD", "0"}});
    ASSERT_EQ(Start_Session_Trans(id_), 0);
    const int opened = Open_Shift(id_, "01", "2026-12-15");
    if (opened != 0) Set_Session_Error_No(id_, opened);
    ASSERT_EQ(End_Session_Trans(id_), 0);
    ASSERT_EQ(opened, 0);
    Set_Session_Error_No(id_, 0);
    DS_Globals().Open_Shift_Date = "2026-12-15";
    // Receiver R, the place, the shipping company and the type from their
    // screens, each code under its level-1 group.
    param("DS_ZONE_FOR_COMP", "0");
    for (const auto& [cls, key, code, aname, lname] :
         {std::tuple{"TB_DS_SHIPMENT_RECEIVER", "RECEIVER", "01", "المستلمون", "Receivers"},
          std::tuple{"TB_DS_SHIPMENT_RECEIVER", "RECEIVER", kReceiver, "المستلم ر", "Receiver R"},
          std::tuple{"TB_DS_SHIPMENT_PLACE", "DS_SHIPMENT_PLACE", "01", "القاهرة الكبرى", "Greater Cairo"},
          std::tuple{"TB_DS_SHIPMENT_PLACE", "DS_SHIPMENT_PLACE", kPlace, "المعادي", "Maadi"},
          std::tuple{"TB_DS_SHIPMENT_COMP", "DS_SHIPMENT_COMP", "01", "شركات الشحن", "Carriers"},
          std::tuple{"TB_DS_SHIPMENT_COMP", "DS_SHIPMENT_COMP", kComp, "شركة الشحن", "Carrier"},
          std::tuple{"TB_DS_SHIPMENT_TYPE", "DS_SHIPMENT_TYPE", "", "عادية", "Normal"}}) {
      SCOPED_TRACE(std::string(cls) + " " + code);
      auto& form = screen<O_Form>(cls);
      if (code[0] != '\0') {
        ASSERT_EQ(enter(form, key, code), kLogicTrue) << all_boxes();
      }
      name(form, Utf8_To_Cp1256(aname), lname);
      if (std::string(cls) == "TB_DS_SHIPMENT_PLACE" && std::string(code) == kPlace) {
        ASSERT_EQ(enter(form, "DS_STATE", "1"), kLogicTrue) << all_boxes();
        control(form, "DS_SHIPMENT_ZONE")->SetAsText("00000001");
        control(form, "STORE_ID")->SetAsText("0001");
      }
      messages_.clear();
      ASSERT_EQ(form.do_Save_Form_Data(), 0) << all_boxes();
      form.hide();
    }
    const auto types = rows("SELECT DS_SHIPMENT_TYPE FROM " + table("DS_SHIPMENT_TYPE_TBL") + " WHERE LNAME = 'Normal'");
    ASSERT_EQ(types.size(), 1u);
    type_ = types.front();
    ASSERT_EQ(rows("SELECT DS_SHIPMENT_ZONE, DS_STATE, STORE_ID FROM " + table("DS_SHIPMENT_PLACE_TBL") +
                       " WHERE DS_SHIPMENT_PLACE = :P",
                   {{"P", kPlace}}),
              std::vector<std::string>{"00000001|00000001|0001"});
    // The base row (a fixed 20) and a range of 2 a kilo up to 50 kilos.
    insert("DS_SHIPMENT_PRICES_TBL", {{"DS_SHIPMENT_PLACE", kPlace}, {"DS_SHIPMENT_COMP", kComp},
                                      {"SL_LOC_ID", "01"}, {"COUNTER", "0000"}},
           {{"FROM_WEIGHT", "0"}, {"TO_WEIGHT", "0"}, {"MIN_CHARGE", "20"}, {"SHIPMENT_VALUE", "0"}});
    insert("DS_SHIPMENT_PRICES_TBL", {{"DS_SHIPMENT_PLACE", kPlace}, {"DS_SHIPMENT_COMP", kComp},
                                      {"SL_LOC_ID", "01"}, {"COUNTER", "0002"}},
           {{"FROM_WEIGHT", "0"}, {"TO_WEIGHT", "50"}, {"MIN_CHARGE", "0"}, {"SHIPMENT_VALUE", "2"}});
    Setup_DS_Doc_Numbering(id_);
    Set_Session_Error_No(id_, 0);
  }

  // ---- Hands

  void next_minute() {
    if (++now_.Minute == 60) {
      now_.Minute = 0;
      ++now_.Hour;
    }
  }
  template <class Form>
  Form& screen(const char* cls) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form(cls, nullptr, id_);
    auto* form = dynamic_cast<Form*>(made.get());
    EXPECT_NE(form, nullptr) << cls;
    if (form == nullptr) throw std::runtime_error(cls);
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    form->SetOwner_Module_Id("SA");
    form->Perm().Set_Full_Permission();
    form->Start_Form(form);
    form->Set_Lang(arabic_ ? ARABIC : LATIN);
    form->resize(1100, 760);
    form->show();
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
    return *form;
  }
  // The keys typed into the control's edit, then Tab, which leaves and
  // validates it; a control without a line edit takes the text and is
  // validated.
  static void key_in(U_Abs_form& form, const char* name, const std::string& keys) {
    auto* edit = dynamic_cast<O_PreEDIT*>(form.Get_Control(name));
    if (edit == nullptr) {
      EXPECT_EQ(enter(form, name, keys), kLogicTrue) << name;
      return;
    }
    form.window()->activateWindow();
    edit->EDIT()->setFocus();
    edit->EDIT()->selectAll();
    QTest::keyClick(edit->EDIT(), Qt::Key_Delete);
    QTest::keyClicks(edit->EDIT(), QString::fromStdString(keys));
    QTest::keyClick(edit->EDIT(), Qt::Key_Tab);
  }
  // The drop-down's item of the code picked as a user picks it, then the
  // control validated as leaving it does; kLogicFalse without such an item.
  static T_Logic choose(U_Abs_form& form, const char* name, const std::string& code) {
    auto* combo = dynamic_cast<O_PreComboBox*>(form.Get_Control(name));
    QComboBox* list = combo != nullptr ? combo->findChild<QComboBox*>() : nullptr;
    if (list == nullptr) return kLogicFalse;
    for (int i = 0; i < combo->Items_Count(); ++i)
      if (Trim_Text(combo->buffer_ltext(i)) == code) {
        list->setFocus();
        list->setCurrentIndex(i);
        return combo->DoValidate();
      }
    return kLogicFalse;
  }
  static void press_key(QWidget& form, Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr && form.isAncestorOf(focus) ? focus : &form, key);
  }
  // The user button of the id clicked with the mouse.
  static void click(U_Abs_form& form, const std::string& id) {
    for (QObject* child : form.findChildren<QObject*>())
      if (auto* button = dynamic_cast<O_UserBtn*>(child); button != nullptr && button->Btn_Id() == id) {
        auto* inner = button->findChild<QAbstractButton*>();
        if (inner != nullptr) QTest::mouseClick(inner, Qt::LeftButton);
        else button->Click_Button();
        return;
      }
    ADD_FAILURE() << "no button " << id;
  }
  // The keys typed into the grid's cell, then the cell validated as leaving
  // it does.
  static T_Logic type_cell(O_Grid& grid, const char* column_id, int row, const std::string& keys) {
    while (grid.Row_Count() < row) grid.Add_Empty_Row();
    grid.Go_To(column_id, row);
    O_Column* column = grid.get_column_by_id(column_id);
    column->Set_Col_Focused();
    auto* edit = dynamic_cast<O_PreEDIT*>(column->Edit_Control());
    if (edit == nullptr) {
      grid.Set_astext(column_id, row, keys);
    } else {
      edit->EDIT()->selectAll();
      QTest::keyClick(edit->EDIT(), Qt::Key_Delete);
      QTest::keyClicks(edit->EDIT(), QString::fromStdString(keys));
      column->Copy_Value_From_Control2Cell();
    }
    return grid.Valid_Cell(column_id, row);
  }
  static std::string text(U_Abs_form& form, const char* name) { return Trim_Text(control(form, name)->GetAsText()); }
  void snap(QWidget& form, const std::string& step) {
    if (GetParam() == testing_session::Engine::sqlite) grab(form, "road_" + step + "_" + tag_);
  }
  std::string all_boxes() const {
    std::string all;
    for (const auto& box : messages_.boxes) all += box.text + "\n";
    return all;
  }
  bool box_has(const std::string& part) const { return all_boxes().find(part) != std::string::npos; }

  // ---- What is stored

  std::string stored(const std::string& ship, const char* column) {
    const auto found =
        rows("SELECT " + std::string(column) + " FROM " + table("DS_SHIPMENT_TBL") + " WHERE DS_SHIPMENT = :S",
             {{"S", ship}});
    return found.empty() ? "<none>" : found.front();
  }
  // The shipment's documents, oldest first: its prepare header and the
  // detail rows naming it, each "TRANS_TYPE".
  std::vector<std::string> history(const std::string& ship) {
    return rows("SELECT TRANS_TYPE, ADD_DATE, ADD_TIME FROM " + table("DS_SHIPMENT_TRANS_TBL") +
                    " WHERE TRANS_TYPE = 'PREPARE_STATUS_30' AND DS_SHIPMENT_TRANS = :H"
                    " UNION ALL SELECT TRANS_TYPE, ADD_DATE, ADD_TIME FROM " +
                    table("DS_SHIPMENT_TRANS_DETAIL_TBL") + " WHERE DS_SHIPMENT = :D ORDER BY 2, 3",
                {{"H", ship}, {"D", ship}});
  }
  static std::vector<std::string> types_of(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) out.push_back(line.substr(0, line.find('|')));
    return out;
  }
  // The operation-log rows of the record (its dictionary and code).
  int log_rows(const std::string& dict, const std::string& value) {
    return std::stoi(
        rows("SELECT COUNT(*) FROM " + log_ + " WHERE COMP_ID = :C AND DICT_ID = :D AND DICT_VAL = :V",
             {{"C", prefix_}, {"D", dict}, {"V", value}})
            .front());
  }
  std::string document_of(const char* type, const std::string& ship) {
    const auto found = rows("SELECT DS_SHIPMENT_TRANS FROM " + table("DS_SHIPMENT_TRANS_DETAIL_TBL") +
                                " WHERE TRANS_TYPE = :T AND DS_SHIPMENT = :S",
                            {{"T", type}, {"S", ship}});
    return found.size() == 1 ? found.front() : "<" + std::to_string(found.size()) + " rows>";
  }

  // ---- The steps

  // A shipment from the shipment screen with one credit invoice of the
  // lines (item, quantity), ready for review; its number.
  std::string make_shipment(const std::string& step, const std::vector<std::pair<const char*, const char*>>& lines) {
    auto& form = screen<TT_DS_Shipment>("TT_DS_Shipment");
    // "Invoice Form" shows as the credit invoice's menu item allows it; no
    // main menu runs here.
    if (o_button* b = Find_Form_Button(&form, "Show_invoice_Btn")) b->show();
    DS_Globals().Branch_Prefix = "24";
    key_in(form, "DISTR_ID", kDistr);
    EXPECT_EQ(text(form, "DISTR_ID"), kDistr) << all_boxes();
    EXPECT_EQ(choose(form, "DS_SHIPMENT_TYPE", type_), kLogicTrue) << all_boxes();
    EXPECT_EQ(choose(form, "DS_SHIPMENT_PLACE", kPlace), kLogicTrue) << all_boxes();
    EXPECT_EQ(choose(form, "DS_SHIPMENT_COMP", kComp), kLogicTrue) << all_boxes();
    messages_.clear();
    click(form, "Save_new_Btn");
    const std::string ship = text(form, "DS_SHIPMENT");
    EXPECT_EQ(form.GetRecExist(), kLogicTrue) << all_boxes();
    EXPECT_EQ(stored(ship, "SHIPMENT_STATUS"), "0") << ship << ": " << all_boxes();
    if (::testing::Test::HasFailure()) return ship;
    next_minute();

    // The credit invoice from "Invoice Form": two lines, saved with F2.
    click(form, "Show_invoice_Btn");
    auto* invoice = dynamic_cast<TD_E_CR_INV*>(Find_Open_O_Form("D_E_CR_INV"));
    EXPECT_NE(invoice, nullptr) << all_boxes();
    if (invoice == nullptr) return ship;
    // The permissions of its menu item, as "Invoice Form" itself.
    invoice->Perm().Set_Full_Permission();
    EXPECT_EQ(text(*invoice, "DS_SHIPMENT"), ship);
    EXPECT_EQ(text(*invoice, "DISTR_ID"), kDistr);
    invoice->show();
    invoice->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(invoice));
    int row = 0;
    for (const auto& [item, qty] : lines) {
      ++row;
      EXPECT_EQ(type_cell(*invoice->Voucher_Grid(), "ITEM_ID", row, item), kLogicTrue) << item << ": " << all_boxes();
      EXPECT_EQ(type_cell(*invoice->Voucher_Grid(), "ST_QTY", row, qty), kLogicTrue) << item << ": " << all_boxes();
    }
    // The offers run, as the save asks after any line changed. The screen
    // is grabbed with its lines: a saved invoice clears it.
    click(*invoice, "Offer_BP_Btn");
    snap(*invoice, step + "_invoice");
    messages_.clear();
    const int ship_logs = log_rows("DS_SHIPMENT", ship);
    // F2 from the header (the grid's own editor takes F2 to edit a cell).
    if (auto* date = dynamic_cast<O_PreEDIT*>(invoice->Get_Control("DOC_DATE"))) date->EDIT()->setFocus();
    press_key(*invoice, Qt::Key_F2);
    const auto invoices = rows("SELECT DOC_ID FROM " + table("AR_INV_TBL") +
                                   " WHERE FLAG_TYPE = 'CR' AND DS_SHIPMENT = :S ORDER BY DOC_ID",
                               {{"S", ship}});
    const std::string expense = stored(ship, "SHIP_AMOUNT_INV_ID");
    EXPECT_EQ(invoices.size(), 2u) << "the invoice and the expense invoice: " << all_boxes();
    EXPECT_FALSE(Trim_Text(expense).empty() || expense == "<null>") << all_boxes();
    // The invoice's number in the shipment's grid; the shipment saved once.
    bool listed = false;
    O_Grid* grid = form.Grid("INV_GRID");
    for (int r = 1; grid != nullptr && r <= grid->Row_Count(); ++r)
      for (const std::string& id : invoices)
        listed = listed || (id != expense && Trim_Text(grid->Get_astext("INV_DOC_ID", r)) == id);
    EXPECT_TRUE(listed) << all_boxes();
    EXPECT_EQ(log_rows("DS_SHIPMENT", ship), ship_logs + 1) << "the shipment saved itself once";
    invoice->hide();
    next_minute();

    // Ready: the preparation code "30" saved with F2.
    form.activateWindow();
    EXPECT_EQ(choose(form, "PREPARE_STATUS", "30"), kLogicTrue) << all_boxes();
    messages_.clear();
    form.SetDataChanged(kLogicTrue);
    press_key(form, Qt::Key_F2);
    EXPECT_EQ(stored(ship, "PREPARE_STATUS") + "/" + stored(ship, "SHIPMENT_STATUS"), "30/1") << all_boxes();
    enter(form, "DS_SHIPMENT", ship);
    snap(form, step + "_shipment");
    form.hide();
    next_minute();
    return ship;
  }

  // The weighing screen: the shipment chosen, two packages counted, the
  // scale read, processed.
  void weigh(const std::string& step, const std::string& ship) {
    auto& form = screen<TP_DS_Shipment_Weight>("TP_DS_Shipment_Weight");
    ASSERT_EQ(enter(form, "DS_SHIPMENT", ship), kLogicTrue) << all_boxes();
    ASSERT_EQ(enter(form, "PACKING_COUNT", "2"), kLogicTrue) << all_boxes();
    {
      Scale_Stand_In scale("ST,GS,+   7.350kg\r\n");
      messages_.clear();
      click(form, "Read_balance_Btn");
      EXPECT_TRUE(messages_.boxes.empty()) << all_boxes();
    }
    EXPECT_EQ(cents(text(form, "GUID_WEIGHT")), "7.35");
    snap(form, step + "_weigh");
    labels_.labels.clear();
    messages_.clear();
    messages_.answer(kLogicTrue);  // weighed without a review, when asked
    form.Do_Process(&form);
    EXPECT_EQ(stored(ship, "SHIPMENT_STATUS"), "2") << all_boxes();
    EXPECT_EQ(labels_.labels, (std::vector<std::string>{"1|" + ship, "2|" + ship}));
    form.hide();
    next_minute();
  }

  void walk() {
    make_fixture();
    if (HasFatalFailure()) return;
    next_minute();

    // S1 with two lines; its items reviewed by scans.
    s1_ = make_shipment("2", {{"A", "2"}, {"B", "1"}});
    ASSERT_FALSE(HasFailure()) << "S1";
    {
      auto& review = screen<TP_DS_SHIPMENT_Items_Review>("TP_DS_SHIPMENT_Items_Review");
      ASSERT_EQ(enter(review, "DS_SHIPMENT", s1_), kLogicTrue) << all_boxes();
      auto* edit = dynamic_cast<O_PreEDIT*>(review.Get_Control("ITEM_BARCODE"));
      ASSERT_NE(edit, nullptr);
      for (const char* code : {"111", "222", "111"}) {
        edit->EDIT()->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), code);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      }
      snap(review, "3_review");
      messages_.clear();
      review.Do_Process(&review);
      EXPECT_EQ(review.ok_review(), kLogicTrue) << all_boxes();
      EXPECT_EQ(document_of("DS_SHIP_ITEM_REV", s1_).substr(0, 1) != "<", true) << all_boxes();
      review.hide();
      next_minute();
    }
    weigh("4", s1_);
    ASSERT_FALSE(HasFailure()) << "S1 weighed";

    // S2 with one line, weighed.
    s2_ = make_shipment("5", {{"C", "1"}});
    ASSERT_FALSE(HasFailure()) << "S2";
    weigh("5", s2_);
    ASSERT_FALSE(HasFailure()) << "S2 weighed";

    // Both delivered to R.
    {
      auto& dlv = screen<TT_DS_SHIPMENT_DLV>("TT_DS_SHIPMENT_DLV");
      key_in(dlv, "RECEIVER", kReceiver);
      ASSERT_EQ(text(dlv, "RECEIVER"), kReceiver) << all_boxes();
      for (const std::string& ship : {s1_, s2_}) {
        O_Grid& grid = *dlv.Grid();
        int row = grid.Row_Count();
        if (row == 0 || grid.Empty_Cell("DS_SHIPMENT", row) != kLogicTrue) row = grid.Add_Empty_Row();
        ASSERT_EQ(type_cell(grid, "DS_SHIPMENT", row, ship), kLogicTrue) << ship << ": " << all_boxes();
      }
      messages_.clear();
      messages_.answer(kLogicFalse);  // no printing
      ASSERT_EQ(dlv.do_Save_Form_Data(), 0) << all_boxes();
      EXPECT_EQ(stored(s1_, "SHIPMENT_STATUS") + stored(s2_, "SHIPMENT_STATUS"), "33");
      dlv_ = document_of("DLV", s1_);
      snap(dlv, "6_delivery");
      dlv.hide();
      next_minute();
    }

    // S1 collected with its exact amount in notes and coins.
    {
      auto& pay = screen<TT_DS_SHIPMENT_PAYMENT>("TT_DS_SHIPMENT_PAYMENT");
      key_in(pay, "RECEIVER", kReceiver);
      control(pay, "FROM_DLV_DATE")->SetAsDate("2026-12-01");
      control(pay, "TO_DLV_DATE")->SetAsDate("2026-12-31");
      click(pay, "Fill_Btn");
      O_Grid& grid = *pay.Grid();
      std::vector<std::string> filled;
      for (int r = 1; r <= grid.Row_Count(); ++r)
        if (const std::string c = Trim_Text(grid.Get_astext("DS_SHIPMENT", r)); !c.empty()) filled.push_back(c);
      std::sort(filled.begin(), filled.end());
      ASSERT_EQ(filled, (std::vector<std::string>{s1_, s2_})) << all_boxes();
      for (int r = grid.Row_Count(); r >= 1; --r)
        if (Trim_Text(grid.Get_astext("DS_SHIPMENT", r)) == s2_) grid.Delete_Row(r);
      // The amount counted out, largest denomination first.
      Decimal amount;
      ASSERT_EQ(Text2Dec(Trim_Text(stored(s1_, "SHIPMENT_AMOUNT")), amount), 0);
      long long rest = std::llround(Dec2Num(Dec_Round(amount, 2)) * 100);
      ASSERT_GT(rest, 0);
      for (const Payment_Denomination& d : Payment_Denomination_Table()) {
        const long long unit = std::llround(std::stod(d.unit) * 100);
        const long long n = rest / unit;
        rest -= n * unit;
        key_in(pay, d.name, std::to_string(n));
      }
      pay.Calc_Cash_Count();
      EXPECT_EQ(cents(text(pay, "DIFFRENECE")), "0.00");
      messages_.clear();
      ASSERT_EQ(pay.do_Save_Form_Data(), 0) << all_boxes();
      EXPECT_EQ(stored(s1_, "SHIPMENT_STATUS"), "4");
      EXPECT_EQ(cents(stored(s1_, "PAID_AMOUNT")), cents(stored(s1_, "SHIPMENT_AMOUNT")));
      receipt_ = document_of("DS_SHIPMENT_PAYMENT", s1_);
      snap(pay, "7_collection");
      pay.hide();
      next_minute();
    }

    // S2 returned.
    {
      auto& ret = screen<TT_DS_SHIPMENT_RET_DLV>("TT_DS_SHIPMENT_RET_DLV");
      key_in(ret, "RECEIVER", kReceiver);
      O_Grid& grid = *ret.Grid();
      int row = grid.Row_Count();
      if (row == 0 || !Trim_Text(grid.Get_astext("DS_SHIPMENT", row)).empty()) row = grid.Add_Empty_Row();
      ASSERT_EQ(type_cell(grid, "DS_SHIPMENT", row, s2_), kLogicTrue) << all_boxes();
      messages_.clear();
      ASSERT_EQ(ret.do_Save_Form_Data(), 0) << all_boxes();
      EXPECT_EQ(stored(s2_, "SHIPMENT_STATUS"), "6");
      returned_ = document_of("RET_DLV", s2_);
      snap(ret, "8_return");
      ret.hide();
      next_minute();
    }

    read_back();
    refusals();
  }

  // The history read back with the test's own SQL.
  void read_back() {
    const auto h1 = history(s1_);
    EXPECT_EQ(types_of(h1), (std::vector<std::string>{"PREPARE_STATUS_30", "DS_SHIP_ITEM_REV", "DS_SHIP_WEIGHT",
                                                       "DLV", "DS_SHIPMENT_PAYMENT"}))
        << ::testing::PrintToString(h1);
    const auto h2 = history(s2_);
    EXPECT_EQ(types_of(h2), (std::vector<std::string>{"PREPARE_STATUS_30", "DS_SHIP_WEIGHT", "DLV", "RET_DLV"}))
        << ::testing::PrintToString(h2);
    // The prepare row is a header of the shipment's own number, no rows.
    for (const std::string& ship : {s1_, s2_})
      EXPECT_EQ(rows("SELECT COUNT(*) FROM " + table("DS_SHIPMENT_TRANS_DETAIL_TBL") +
                         " WHERE TRANS_TYPE = 'PREPARE_STATUS_30' AND DS_SHIPMENT_TRANS = :S",
                     {{"S", ship}}),
                std::vector<std::string>{"0"});
    // One log row per saved document (its numbering dictionary's id).
    for (const auto& [type, number] :
         {std::pair{"DS_SHIP_ITEM_REV", document_of("DS_SHIP_ITEM_REV", s1_)},
          std::pair{"DS_SHIP_WEIGHT", document_of("DS_SHIP_WEIGHT", s1_)},
          std::pair{"DS_SHIP_WEIGHT", document_of("DS_SHIP_WEIGHT", s2_)}, std::pair{"DS_SHIPMENT_DLV", dlv_},
          std::pair{"AR_PAYMENT_RECEIPT", receipt_}, std::pair{"DS_SHIPMENT_RET_DLV", returned_}})
      EXPECT_EQ(log_rows(type, number), 1)
          << type << " " << number << ": "
          << ::testing::PrintToString(
                 rows("SELECT DICT_ID, OP_TYPE FROM " + log_ + " WHERE DICT_VAL = :V", {{"V", number}}));
    // S1's amount is what its invoices hold, the expense invoice included.
    const auto sum = rows("SELECT SUM(INV_NET_AFTER_TAX) FROM " + table("AR_INV_TBL") +
                              " WHERE FLAG_TYPE = 'CR' AND DS_SHIPMENT = :S AND (VOID < '1' OR VOID IS NULL)",
                          {{"S", s1_}});
    ASSERT_EQ(sum.size(), 1u);
    EXPECT_EQ(cents(stored(s1_, "SHIPMENT_AMOUNT")), cents(sum.front()));
    EXPECT_NE(cents(sum.front()), "0.00");
    // The shipping prices of the billable weights (3.5 and 2 kilos, 4 and 2
    // billed): 20 + 2 a kilo; S1's expense invoice with its 14 % tax.
    EXPECT_EQ(cents(stored(s1_, "WEIGHT_PRICE")) + " " + cents(stored(s2_, "WEIGHT_PRICE")), "28.00 24.00");
    const auto expense = rows("SELECT INV_NET_AFTER_TAX FROM " + table("AR_INV_TBL") +
                                  " WHERE FLAG_TYPE = 'CR' AND DOC_ID = :D",
                              {{"D", stored(s1_, "SHIP_AMOUNT_INV_ID")}});
    ASSERT_EQ(expense.size(), 1u);
    EXPECT_EQ(cents(expense.front()), "31.92");
    // The money row of the receipt.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM " + table("DS_PAYMENT_MONEY_TBL") + " WHERE DS_SHIPMENT_TRANS = :D",
                   {{"D", receipt_}}),
              std::vector<std::string>{"1"});
    // The returned-shipment picker offers S2 for R.
    auto& picker = screen<TDS_SHIPMENT_RET_SELECT>("TDS_SHIPMENT_RET_SELECT");
    control(picker, "RECEIVER")->SetAsText(kReceiver);
    ASSERT_EQ(picker.fill_shipments(), 0);
    std::vector<std::string> offered;
    for (int r = 1; r <= picker.Shipment_Grid()->Row_Count(); ++r)
      if (const std::string c = Trim_Text(picker.Shipment_Grid()->Get_astext("DS_SHIPMENT", r)); !c.empty())
        offered.push_back(c);
    EXPECT_EQ(offered, std::vector<std::string>{s2_});
    picker.hide();
  }

  // Refusals, each leaving the history as it was.
  void refusals() {
    const auto before1 = history(s1_), before2 = history(s2_);
    const auto entry_refused = [&](const std::string& ship, const char* expected) {
      auto& pay = screen<TT_DS_SHIPMENT_PAYMENT>("TT_DS_SHIPMENT_PAYMENT");
      key_in(pay, "RECEIVER", kReceiver);
      O_Grid& grid = *pay.Grid();
      int row = grid.Row_Count();
      if (row == 0 || grid.Empty_Cell("DS_SHIPMENT", row) != kLogicTrue) row = grid.Add_Empty_Row();
      messages_.clear();
      EXPECT_EQ(type_cell(grid, "DS_SHIPMENT", row, ship), kLogicFalse) << ship;
      if (expected != nullptr) {
        EXPECT_TRUE(box_has(expected)) << ship << ": " << all_boxes();
      }
      EXPECT_FALSE(messages_.boxes.empty()) << ship;
      pay.hide();
    };
    // S2 after its return.
    entry_refused(s2_, "1225");
    // The delivery after S1's collection.
    {
      auto& dlv = screen<TT_DS_SHIPMENT_DLV>("TT_DS_SHIPMENT_DLV");
      O_Control* key = control(dlv, "DS_SHIPMENT_DLV");
      key->SetAsText(dlv_);
      ASSERT_EQ(key->DoValidate(), kLogicTrue) << all_boxes();
      messages_.clear();
      messages_.answer(kLogicTrue);
      EXPECT_EQ(dlv.Delete_Form_Data(), kLogicFalse);
      EXPECT_EQ(stored(s1_, "SHIPMENT_STATUS"), "4");
      dlv.hide();
    }
    // S1 again after it was paid.
    entry_refused(s1_, nullptr);
    EXPECT_EQ(history(s1_), before1);
    EXPECT_EQ(history(s2_), before2);
  }

  bool arabic_ = false;
  std::string tag_;
  bool clocked_ = false;
  T_Clock_Time now_{2026, 12, 15, 9, 0, 0, 0};
  T_Clock_Source previous_clock_;
  std::string previous_today_, previous_prefix_;
  T_User_Type previous_user_type_ = utADMIN_USER;
  Label_Recorder labels_;
  std::string type_, s1_, s2_, dlv_, receipt_, returned_;
};

INSTANTIATE_TEST_SUITE_P(English, Shipment_Road_Walk,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);
INSTANTIATE_TEST_SUITE_P(Arabic, Shipment_Road_Walk,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Shipment_Road_Walk, Road) { walk(); }

// ---------------------------------------------------------------------------
// The roads, each in a child process

struct Road {
  testing_session::Engine engine;
  const char* language;
};
void PrintTo(const Road& road, std::ostream* out) {
  *out << (road.engine == testing_session::Engine::sqlite ? "SQLite " : "MariaDB ") << road.language;
}

class Shipment_Road : public ::testing::TestWithParam<Road> {};

INSTANTIATE_TEST_SUITE_P(Roads, Shipment_Road,
                         ::testing::Values(Road{testing_session::Engine::sqlite, "English"},
                                           Road{testing_session::Engine::sqlite, "Arabic"},
                                           Road{testing_session::Engine::mariadb, "English"},
                                           Road{testing_session::Engine::mariadb, "Arabic"}),
                         [](const ::testing::TestParamInfo<Road>& info) {
                           return test_engines::engine_name(
                                      ::testing::TestParamInfo<testing_session::Engine>(info.param.engine, 0)) +
                                  "_" + info.param.language;
                         });

TEST_P(Shipment_Road, FromTheShipmentScreenToCollectionAndReturn) {
  const Road road = GetParam();
  const std::string engine =
      test_engines::engine_name(::testing::TestParamInfo<testing_session::Engine>(road.engine, 0));
  char self[4096] = {};
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  ::setenv(kWalk_Variable, "1", 1);
  Station_Process child;
  const bool started = child.start(self, {std::string("--gtest_filter=") + road.language +
                                              "/Shipment_Road_Walk.Road/" + engine});
  ::unsetenv(kWalk_Variable);
  ASSERT_TRUE(started);
  std::string output;
  const int status = child.finish(output);
  if (output.find("[  SKIPPED ] 1 test") != std::string::npos) GTEST_SKIP() << "no " << engine << " server";
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

}  // namespace
}  // namespace vdo

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  vdo::O_Application app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
