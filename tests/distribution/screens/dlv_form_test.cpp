// The delivery of shipments to a receiver on both engines, offscreen: the
// fill by date and zone and the returned shipments; a saved delivery that
// sets its shipments to "3" with the document's stamps, and its delete
// back to "2"; rows refused at entry; an empty grid; a re-save and a
// delete refused after a collection; a row taken out of a saved delivery;
// two screens delivering one shipment; the contact notes and the sort by
// area; the request by shipment; the bakery load sheet printed through a
// recording output service; grabs in both languages.
#include "distribution/screens/shipments/dlv_form.h"

#include <gtest/gtest.h>

#include <QTabWidget>

#include <map>
#include <string>
#include <vector>

#include "distribution/shipments/ship_items.h"
#include "distribution/shipments/shipments_schema.h"
#include "distribution/shipments/shipment_moves.h"
#include "forms/base/report_services.h"
#include "grids/grid/table_grid.h"
#include "ship_screens_fixture.h"

namespace vdo {
namespace {

// Layout items by name; what the sheet printing did to them.
class Recording_Layout : public O_Preprint_Layout {
 public:
  // The items are the layout's own copy, so removing one here leaves the other sheet's alone. The
  // log is only pointed to: it belongs to the output service, which has to outlive the layout.
  Recording_Layout(std::map<std::string, std::pair<int, int>> items, std::vector<std::string>* log)
      : items_(std::move(items)), log_(log) {}
  // A name not in the map returns false and leaves x and width as the caller had them. The same
  // happens for an item that was taken out by Remove_Item before.
  bool Item_Geometry(const std::string& name, int& x, int& width) override {
    const auto found = items_.find(name);
    if (found == items_.end()) return false;
    x = found->second.first;
    width = found->second.second;
    return true;
  }
  // Later questions about the item get the new place and width. The log line carries the width but
  // not x, for example "show TEMP_ITEM_15 43".
  void Show_Item(const std::string& name, int x, int width) override {
    items_[name] = {x, width};
    log_->push_back("show " + name + " " + std::to_string(width));
  }
  void Remove_Item(const std::string& name) override {
    items_.erase(name);
    log_->push_back("remove " + name);
  }
  void Set_Grids_data() override { log_->push_back("grids"); }
  T_Logic Print() override {
    log_->push_back("print");
    return kLogicTrue;
  }

 private:
  std::map<std::string, std::pair<int, int>> items_;
  std::vector<std::string>* log_;
};

// Stands in for the printing service: nothing reaches a printer, and each call leaves a line in
// one log. The layouts it hands out write to the same log, so the steps of both sheets stay in the
// order they happened.
class Recording_Output : public O_Output_Services {
 public:
  std::unique_ptr<O_Preprint_Layout> Load_Preprint_Layout(U_Abs_form&, const std::string& layout) override {
    log.push_back("load " + layout);
    // The second sheet has the same items under names ending in "_2", for example TEMP_ITEM_01_2.
    const std::string s = layout == "DS_SHIPMENT_DLV_BAKE_2" ? "_2" : "";
    std::map<std::string, std::pair<int, int>> items = {{"TEMP_GRID" + s, {0, 1000}},
                                                        {"TEMP_PLACE_NAME" + s, {100, 250}}};
    // Numbers are padded to two digits, 1 to "01". The items start just behind the place column,
    // which ends at 100 + 250 = 350. Their width of 10, and 0 for the sums, differs from the 43
    // expected after printing, so a width in the log was worked out by the code under test.
    for (int i = 1; i <= 15; ++i) {
      const std::string ii = (i < 10 ? "0" : "") + std::to_string(i);
      items["TEMP_ITEM_" + ii + s] = {350 + i, 10};
      items["TEMP_ITEM_SUM_" + ii + s] = {0, 0};
    }
    return std::make_unique<Recording_Layout>(items, &log);
  }
  T_Logic Print_Preprint_Layout(U_Abs_form&, const std::string& layout, int) override {
    log.push_back("layout " + layout);
    return kLogicTrue;
  }
  T_Logic Print_Form_Preprint(U_Abs_form&, int) override {
    log.push_back("form");
    return kLogicTrue;
  }
  std::vector<std::string> log;
};

// A shipment row of a test.
struct Ship {
  // The defaults make a shipment that can be delivered: status "2", with packages, not void, not
  // held. A test names only the field that matters to it.
  std::string status = "2";
  std::string zone = "00000001";
  std::string place = "01000001";
  std::string packing = "2";
  // The word "null" is no stored value: shipment() then leaves the VOID column out of the insert.
  std::string void_flag = "0";
  std::string held = "0";
  std::string date = "2024-03-15";
  std::string receiver{};
  std::string address_notes{};
  std::string area_notes{};
};

// Drives the delivery screen through its controls and grid and reads the outcome from the tables
// with plain SQL. The helpers fall into two groups: those that write rows or type into the screen,
// and those that turn stored rows into short texts joined by '|' for comparing.
class Dlv_Form_Test : public testing_ship_screens::Ship_Screens_Fixture {
 protected:
  void SetUp() override {
    // The shipment record's columns the item queries read.
    Register_Shipment_Record_Schema();
    Ship_Screens_Fixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    // Two receivers are needed: one screen delivers to 010001 while another, or an earlier stamp
    // on a shipment, names 010002.
    for (const char* r : {"010001", "010002"})
      row("DS_SHIPMENT_RECEIVER_TBL", {{"RECEIVER", r}, {"ANAME", Utf8_To_Cp1256("مستلم ") + r},
                                       {"LNAME", std::string("Receiver ") + r}, {"ID_LEVEL", "2"}, {"DETAILED", "1"}});
    row("DS_SM_TBL", {{"DS_SM", "00000001"}, {"ANAME", Utf8_To_Cp1256("مندوب")}, {"LNAME", "Salesman"},
                      {"ID_LEVEL", "1"}, {"DETAILED", "1"}});
    for (const auto& [place, aname, lname] : {std::tuple{"01000001", "المعادي", "Maadi"},
                                              std::tuple{"01000002", "الزمالك", "Zamalek"}})
      row("DS_SHIPMENT_PLACE_TBL", {{"DS_SHIPMENT_PLACE", place}, {"ANAME", Utf8_To_Cp1256(aname)},
                                    {"LNAME", lname}, {"ID_LEVEL", "2"}, {"DETAILED", "1"}});
    make_tables({"DS_SHIPMENT_DEDUCT_TBL", "DS_SHIPMENT_PAYMENT_TBL", "SA_INVOICES_ITEMS_TBL",
                 "ST_TRANS_HEADERS_TBL", "ST_TRANS_DETAILS_TBL"});
  }
  void TearDown() override {
    // previous_output_ may be null after a recorder was installed, when no service had been
    // registered before. output_installed_ covers that case, so the null is put back too and no
    // pointer to the recorder stays registered.
    if (previous_output_ != nullptr || output_installed_) Register_Output_Services(previous_output_);
    Ship_Screens_Fixture::TearDown();
  }
  void shipment(const std::string& id, const Ship& s = {}) {
    // The distributor follows from the shipment's last two digits: 000000000001 belongs to 000001.
    // The test of the contact notes adds its distributors under these ids.
    testing_ship_screens::Binds values = {{"DS_SHIPMENT", id},
                                          {"SHIPMENT_STATUS", s.status},
                                          {"DISTR_ID", "0000" + id.substr(id.size() - 2)},
                                          {"DOC_DATE", s.date},
                                          {"DS_SHIPMENT_ZONE", s.zone},
                                          {"DS_SHIPMENT_PLACE", s.place},
                                          {"NO_OF_PACKING", s.packing},
                                          {"SHIPMENT_AMOUNT", "100.5"},
                                          {"HELD", s.held},
                                          {"RECEIVER", s.receiver},
                                          {"ADDRESS_NOTES", s.address_notes},
                                          {"AREA_NOTES", s.area_notes}};
    if (s.void_flag != "null") values.push_back({"VOID", s.void_flag});
    row("DS_SHIPMENT_TBL", values);
  }
  // Status, DLV_DATE, RECEIVER, DS_SM and the remarks as stored.
  std::string stamps(const std::string& id) {
    const auto found = rows("SELECT SHIPMENT_STATUS, DLV_DATE, RECEIVER, DS_SM, DLV_AREMARKS, DLV_LREMARKS FROM " +
                                table("DS_SHIPMENT_TBL") + " WHERE DS_SHIPMENT = :S",
                            {{"S", id}});
    return found.empty() ? "<none>" : found[0];
  }
  std::string status(const std::string& id) { return stamps(id).substr(0, stamps(id).find('|')); }
  int documents() {
    return std::stoi(rows("SELECT COUNT(*) FROM " + table("DS_SHIPMENT_TRANS_TBL") + " WHERE TRANS_TYPE = 'DLV'")[0]);
  }
  // Sorted by document and shipment, so the result does not depend on the order of the grid rows.
  std::vector<std::string> detail_rows() {
    return rows("SELECT DS_SHIPMENT_TRANS, DS_SHIPMENT FROM " + table("DS_SHIPMENT_TRANS_DETAIL_TBL") +
                " WHERE TRANS_TYPE = 'DLV' ORDER BY DS_SHIPMENT_TRANS, DS_SHIPMENT");
  }
  TT_DS_SHIPMENT_DLV& screen(T_Language language = LATIN) {
    return open<TT_DS_SHIPMENT_DLV>("TT_DS_SHIPMENT_DLV", language);
  }
  static T_Logic enter_row(TT_DS_SHIPMENT_DLV& form, const std::string& code) {
    O_Grid& grid = *form.Grid();
    // Rows count from 1, so an empty grid is tested before any cell is asked. A last row without a
    // shipment is used again; otherwise a new one is added.
    int row = grid.Row_Count();
    if (row == 0 || grid.Empty_Cell("DS_SHIPMENT", row) != kLogicTrue) row = grid.Add_Empty_Row();
    grid.Set_astext("DS_SHIPMENT", row, code);
    // Setting the text is only half of an entry: the cell's validation decides, and its answer is
    // returned.
    return grid.Valid_Cell("DS_SHIPMENT", row);
  }
  // Lists the shipments in grid order and passes over rows without one, so an open entry row at
  // the end does not disturb the comparison.
  static std::vector<std::string> codes(TT_DS_SHIPMENT_DLV& form) {
    std::vector<std::string> out;
    O_Grid& grid = *form.Grid();
    for (int row = 1; row <= grid.Row_Count(); ++row)
      if (std::string c = Trim_Text(grid.Get_astext("DS_SHIPMENT", row)); !c.empty() && c != "000000000000")
        out.push_back(c);
    return out;
  }
  void make_tables(std::initializer_list<const char*> names) {
    // Each table is dropped and built anew, so rows left by an earlier run cannot slip into a
    // test.
    for (const char* name : names) {
      O_Table_Info* info = Find_Table_Info_By_Name(name);
      const Table_Schema* schema = Find_Table_Schema(name);
      ASSERT_TRUE(info != nullptr && schema != nullptr) << name;
      const std::string physical = Build_Absolute_Table_Name(id_, info);
      setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + physical));
      ASSERT_EQ(Apply_Table_Schema(*setup_, physical, Table_Schema_Columns(*schema), schema->key), 0) << physical;
      // The table info is looked up by name and may still hold an answer from before the table was
      // built. It is set back to unknown here, and a connected session reads its table list again
      // below.
      info->SetTable_Is_Exist(ltNon);
      tables_.push_back(physical);
    }
    if (session_->sys_db_info()->Connected()) session_->sys_db_info()->force_Read_Db_Tables();
  }
  T_Logic load(TT_DS_SHIPMENT_DLV& form, const std::string& number) {
    // The screen is cleared first, so what it shows after validation comes from the stored
    // document and not from earlier typing.
    form.Clear_Form();
    O_Control* key = control(form, "DS_SHIPMENT_DLV");
    key->SetAsText(number);
    return key->DoValidate();
  }
  void header(TT_DS_SHIPMENT_DLV& form, const std::string& receiver) {
    ASSERT_EQ(enter(form, "RECEIVER", receiver), kLogicTrue) << last_box();
    ASSERT_EQ(enter(form, "DS_SM", "00000001"), kLogicTrue) << last_box();
    O_Control* remarks = control(form, "REMARKS");
    // Both languages are set on the values behind the control, since the screen shows one at a
    // time. Buffer2Screen then brings the shown text into line with them.
    remarks->GetAValue()->SetAsText("ar remarks");
    remarks->GetLValue()->SetAsText("en remarks");
    remarks->Buffer2Screen(remarks->GetLanguage());
  }
  std::string saved_number() {
    // The highest number counts as the newest document, so after a second save this returns the
    // later one. Without any delivery the result is empty.
    const auto found = rows("SELECT DS_SHIPMENT_TRANS, TRANS_DATE FROM " + table("DS_SHIPMENT_TRANS_TBL") +
                            " WHERE TRANS_TYPE = 'DLV' ORDER BY DS_SHIPMENT_TRANS DESC");
    return found.empty() ? "" : found[0].substr(0, found[0].find('|'));
  }
  std::string saved_date(const std::string& number) {
    // The first row is taken unchecked, so the number must be that of a saved delivery.
    return rows("SELECT TRANS_DATE FROM " + table("DS_SHIPMENT_TRANS_TBL") +
                " WHERE TRANS_TYPE = 'DLV' AND DS_SHIPMENT_TRANS = :N", {{"N", number}})[0].substr(0, 10);
  }
  std::string boxes() const {
    std::string all;
    for (const auto& box : messages_.boxes) all += box.text + "\n";
    return all;
  }
  // Searches all boxes since the last clear, because the one naming a shipment need not be the
  // last one shown.
  bool any_box(const std::string& text) const {
    for (const auto& box : messages_.boxes)
      if (box.text.find(text) != std::string::npos) return true;
    return false;
  }
  // Changes the status behind the screen's back, as a collection or a return done elsewhere would.
  void set_status(const std::string& id, const std::string& s) {
    run("UPDATE " + table("DS_SHIPMENT_TBL") + " SET SHIPMENT_STATUS = :V WHERE DS_SHIPMENT = :S",
        {{"V", s}, {"S", id}});
  }
  // Call it once per test: a second call would remember the first recorder as the service to put
  // back. outputs_ owns the recorder, so the returned pointer holds until the fixture is gone,
  // after TearDown has registered the old service again.
  Recording_Output* record_output() {
    auto made = std::make_unique<Recording_Output>();
    Recording_Output* out = made.get();
    outputs_.push_back(std::move(made));
    previous_output_ = Register_Output_Services(out);
    output_installed_ = true;
    return out;
  }
  O_Output_Services* previous_output_ = nullptr;
  bool output_installed_ = false;
  std::vector<std::unique_ptr<Recording_Output>> outputs_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Dlv_Form_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Dlv_Form_Test, FilledDeliverySavedAsThreeAndDeletedBackToTwo) {
  // Only 1 and 7 meet every condition of the fill. The others miss one or more: 2 has no packages,
  // 3 has status "6", 4 is void, 5 is held, 6 lies in another zone and 8 falls in April. The
  // places of 1 and 7 run against their numbers, so the order 7, 1 shows a sort by place.
  shipment("000000000001", {.place = "01000002"});
  shipment("000000000002", {.packing = "0"});
  shipment("000000000003", {.status = "6", .receiver = "010002"});
  shipment("000000000004", {.void_flag = "1"});
  shipment("000000000005", {.held = "1"});
  shipment("000000000006", {.zone = "00000002"});
  shipment("000000000007", {.place = "01000001"});
  shipment("000000000008", {.date = "2024-04-20"});
  auto& form = screen();
  header(form, "010001");
  control(form, "FROM_DATE")->SetAsDate("2024-03-01");
  control(form, "TO_DATE")->SetAsDate("2024-03-31");
  control(form, "FROM_DS_SHIPMENT_ZONE")->SetAsText("00000001");
  control(form, "TO_DS_SHIPMENT_ZONE")->SetAsText("00000001");
  form.Fill_BtnClick(nullptr);
  // Only "2" with packages, live, in the dates and zones, by place.
  EXPECT_EQ(codes(form), (std::vector<std::string>{"000000000007", "000000000001"}));
  // The returned shipment comes through the picker.
  form.Set_Picker_Seam([](const std::string& receiver) {
    // The picker gets the receiver of the header, which is why header() ran before. It offers 4 as
    // well, but that one is void and does not reach the grid.
    EXPECT_EQ(receiver, "010001");
    return TStringList{"000000000003", "000000000004"};
  });
  form.Fill_RET_BtnClick(nullptr);
  EXPECT_EQ(codes(form), (std::vector<std::string>{"000000000007", "000000000001", "000000000003"}));
  EXPECT_EQ(Trim_Text(control(form, "SHIPMENT_COUNT")->GetAsText()), "3");
  form.Set_Lang(LATIN);
  form.Grid()->Set_Current_Row(1);
  grab(form, "dlv_en");
  form.Set_Lang(ARABIC);
  grab(form, "dlv_ar");
  form.Set_Lang(LATIN);

  messages_.clear();
  // The save asks whether to print, so the answer has to be waiting before it is called.
  messages_.answer(kLogicFalse);  // no printing
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  const std::string number = saved_number();
  const std::string date = saved_date(number);
  // The date is cut out of the comparison: the first character is the status, and the search from
  // position 2 finds the bar behind the date. "3|<date>|010001|..." becomes "3|010001|...". The
  // date is checked on its own below.
  for (const char* id : {"000000000001", "000000000003", "000000000007"})
    EXPECT_EQ(stamps(id).substr(0, 1) + stamps(id).substr(stamps(id).find('|', 2)),
              "3|010001|00000001|ar remarks|en remarks")
        << id;
  // Skipping the two characters "3|" leaves the ten of the date, which must be the document's own
  // date.
  EXPECT_EQ(stamps("000000000003").substr(2, 10), date);
  EXPECT_EQ(status("000000000002"), "2");
  EXPECT_EQ(documents(), 1);
  EXPECT_EQ(detail_rows(), (std::vector<std::string>{number + "|000000000001", number + "|000000000003",
                                                     number + "|000000000007"}));

  // The document is read back from the tables before the delete, which also shows that its three
  // rows load again.
  ASSERT_EQ(load(form, number), kLogicTrue) << last_box();
  EXPECT_EQ(codes(form).size(), 3u);
  messages_.clear();
  messages_.answer(kLogicTrue);
  ASSERT_EQ(form.Delete_Form_Data(), kLogicTrue) << last_box();
  // All three go to "2", even 3, which came in as "6". Its former receiver 010002 is not brought
  // back either: the delete empties the stamps.
  for (const char* id : {"000000000001", "000000000003", "000000000007"})
    EXPECT_EQ(stamps(id), "2|<null>||||") << id;
  EXPECT_EQ(documents(), 0);
  EXPECT_TRUE(detail_rows().empty());
}

TEST_P(Dlv_Form_Test, RowsRefusedAtEntryAndAnEmptyGrid) {
  shipment("000000000001", {.status = "0"});
  shipment("000000000002", {.status = "1"});
  shipment("000000000003", {.status = "3", .receiver = "010002"});
  shipment("000000000004", {.status = "4", .receiver = "010002"});
  shipment("000000000005", {.void_flag = "1"});
  shipment("000000000006", {.held = "1"});
  shipment("000000000007", {.void_flag = "null"});
  std::map<std::string, std::string> before;
  // The stamps are kept from before any entry, to show at the end that neither the refusals nor
  // the later save touched these shipments.
  for (const char* id : {"000000000001", "000000000002", "000000000005", "000000000006"}) before[id] = stamps(id);
  auto& form = screen();
  header(form, "010001");
  messages_.clear();
  // A filled header without any row is refused with its own code, and no document is left behind.
  EXPECT_EQ(form.do_Save_Form_Data(), -1188);
  EXPECT_EQ(documents(), 0);
  // Void and held shipments have status "2" here, so it is the flag that refuses them. An unknown
  // number gets the same -1225 as the statuses "0" and "1".
  struct Case {
    const char* code;
    int message;
  } refused[] = {{"000000000001", -1225},
                 {"000000000002", -1225},
                 {"000000000003", kDS_Shipment_Delivered},
                 {"000000000004", kDS_Shipment_Paid},
                 {"000000000005", kDS_Shipment_Void},
                 {"000000000006", -1109},
                 {"000000000099", -1225}};
  for (const Case& c : refused) {
    messages_.clear();
    EXPECT_EQ(enter_row(form, c.code), kLogicFalse) << c.code;
    ASSERT_FALSE(messages_.boxes.empty()) << c.code;
    EXPECT_NE(last_box().find(std::to_string(c.message)), std::string::npos) << c.code << ": " << last_box();
    // The refused code must be gone from the grid again. The next enter_row then finds a row
    // without a shipment and uses it.
    EXPECT_TRUE(codes(form).empty()) << c.code;
  }
  // A null VOID is live.
  EXPECT_EQ(enter_row(form, "000000000007"), kLogicTrue) << last_box();
  // The first entry is still unsaved, so this refusal comes from the grid itself and not from a
  // stored status.
  EXPECT_EQ(enter_row(form, "000000000007"), kLogicFalse);  // twice
  EXPECT_EQ(codes(form), (std::vector<std::string>{"000000000007"}));
  messages_.clear();
  messages_.answer(kLogicFalse);
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(status("000000000007"), "3");
  for (const char* id : {"000000000001", "000000000002", "000000000005", "000000000006"})
    EXPECT_EQ(stamps(id), before[id]) << id;
}

TEST_P(Dlv_Form_Test, ReSaveAndDeleteRefusedAfterACollectionAndARemovedRowGoesBack) {
  shipment("000000000001");
  shipment("000000000002");
  shipment("000000000003");
  auto& form = screen();
  header(form, "010001");
  for (const char* id : {"000000000001", "000000000002", "000000000003"})
    ASSERT_EQ(enter_row(form, id), kLogicTrue) << last_box();
  messages_.answer(kLogicFalse);
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  const std::string number = saved_number();
  // The detail rows are kept to compare with after the refused save.
  const auto stored = detail_rows();

  // One row collected meanwhile: a re-save and a delete are refused.
  set_status("000000000002", "4");
  ASSERT_EQ(load(form, number), kLogicTrue) << last_box();
  ASSERT_EQ(enter(form, "DS_SM", "00000001"), kLogicTrue);
  control(form, "REMARKS")->GetLValue()->SetAsText("changed");
  // The remarks were set in code and not typed, so the change is marked by hand to give the save
  // something to write.
  form.SetDataChanged(kLogicTrue);
  messages_.clear();
  EXPECT_NE(form.do_Save_Form_Data(), 0);
  EXPECT_TRUE(any_box("000000000002")) << last_box();
  // Shipment 1 was not collected, yet it is left alone too: one collected row stops the whole
  // save. The text behind the last bar is the Latin remark, which still reads "en remarks" and not
  // "changed".
  EXPECT_EQ(stamps("000000000001").substr(0, 2), "3|");
  EXPECT_EQ(stamps("000000000001").substr(stamps("000000000001").rfind('|') + 1), "en remarks");
  EXPECT_EQ(detail_rows(), stored);
  ASSERT_EQ(load(form, number), kLogicTrue) << last_box();
  messages_.clear();
  // The question is answered with yes, so the refusal that follows comes from the collected row
  // and not from the user.
  messages_.answer(kLogicTrue);
  EXPECT_EQ(form.Delete_Form_Data(), kLogicFalse);
  EXPECT_EQ(status("000000000001"), "3");
  EXPECT_EQ(status("000000000002"), "4");
  EXPECT_EQ(documents(), 1);

  // Back to "3": a row taken out of the saved delivery returns to "2".
  set_status("000000000002", "3");
  ASSERT_EQ(load(form, number), kLogicTrue) << last_box();
  // The row is looked up by its code, so the test does not depend on the order after loading. Rows
  // count from 1, which leaves 0 for not found.
  int at = 0;
  for (int row = 1; row <= form.Grid()->Row_Count(); ++row)
    if (Trim_Text(form.Grid()->Get_astext("DS_SHIPMENT", row)) == "000000000001") at = row;
  ASSERT_GT(at, 0);
  form.Grid()->Force_Delete_Row(at);
  form.SetDataChanged(kLogicTrue);
  messages_.clear();
  messages_.answer(kLogicFalse);
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  // The removed shipment loses its stamps as it would in a delete of the whole document, while the
  // other two stay at "3".
  EXPECT_EQ(stamps("000000000001"), "2|<null>||||");
  EXPECT_EQ(status("000000000002"), "3");
  EXPECT_EQ(status("000000000003"), "3");
  EXPECT_EQ(detail_rows(), (std::vector<std::string>{number + "|000000000002", number + "|000000000003"}));
}

// A row entered shows the shipment's amount from its stored totals, and
// the stored amount stays what those totals make.
TEST_P(Dlv_Form_Test, ARowEnteredKeepsItsShipmentsAmount) {
  shipment("000000000001");
  // The totals agree with the amount: 120.5 - 20 = 100.5. If entry or display worked it out again
  // from them, the figure would stay the same.
  run("UPDATE " + table("DS_SHIPMENT_TBL") +
          " SET INVOICES_TOTAL = 120.5, RETURN_TOTAL = 20, SHIPMENT_AMOUNT = 100.5 WHERE DS_SHIPMENT = :S",
      {{"S", "000000000001"}});
  auto& form = screen();
  header(form, "010001");
  ASSERT_EQ(enter_row(form, "000000000001"), kLogicTrue) << last_box();
  EXPECT_EQ(Num2Text(form.Grid()->Get_asnum("SHIPMENT_AMOUNT", 1)), "100.5");
  const auto stored = rows("SELECT SHIPMENT_AMOUNT FROM " + table("DS_SHIPMENT_TBL") + " WHERE DS_SHIPMENT = :S",
                           {{"S", "000000000001"}});
  ASSERT_EQ(stored.size(), 1u);
  // Going through a number and back makes "100.5" and "100.50" equal, so the way an engine writes
  // decimals does not matter.
  EXPECT_EQ(Num2Text(Text2Num(stored.front())), "100.5");
}

TEST_P(Dlv_Form_Test, TwoScreensDeliveringOneShipmentOneWins) {
  shipment("000000000001");
  auto& first = screen();
  auto& second = screen();
  header(first, "010001");
  header(second, "010002");
  // Both rows are entered while the shipment still has status "2", so both pass the entry check.
  // Only the save of the second screen can notice that the first was faster.
  ASSERT_EQ(enter_row(first, "000000000001"), kLogicTrue) << last_box();
  ASSERT_EQ(enter_row(second, "000000000001"), kLogicTrue) << last_box();
  messages_.answer(kLogicFalse);
  ASSERT_EQ(first.do_Save_Form_Data(), 0) << last_box();
  messages_.clear();
  EXPECT_NE(second.do_Save_Form_Data(), 0);
  EXPECT_TRUE(any_box("000000000001")) << boxes();
  EXPECT_EQ(stamps("000000000001").substr(0, 2), "3|");
  // The stamps name the first screen's receiver, and the counts below show that the second save
  // left neither a document nor a detail row.
  EXPECT_NE(stamps("000000000001").find("|010001|"), std::string::npos);
  EXPECT_EQ(documents(), 1);
  EXPECT_EQ(detail_rows().size(), 1u);
}

TEST_P(Dlv_Form_Test, ContactNotesSortByAreaAndRequestByShipment) {
  // The blanks around the telephone are there to be trimmed. The second distributor has none.
  row("DS_DISTR_TBL", {{"DISTR_ID", "000001"}, {"ANAME", "d1"}, {"LNAME", "Distr 1"}, {"ADDRESS", "12 Nile St"},
                       {"TELEPHONE", " 0123 "}});
  row("DS_DISTR_TBL", {{"DISTR_ID", "000002"}, {"ANAME", "d2"}, {"LNAME", "Distr 2"}, {"ADDRESS", "9 Sea Rd"}});
  // The short note "ab c" gives way to the distributor's address, while "abcde" is kept. Shipment
  // 1 has no area note either, so its place name Zamalek is shown in that column.
  shipment("000000000001", {.place = "01000002", .address_notes = "ab c"});
  shipment("000000000002", {.place = "01000001", .address_notes = "abcde", .area_notes = "Zeta"});
  auto& form = screen();
  header(form, "010001");
  // Shipment 2 is entered first, so it is grid row 1 and shipment 1 is row 2 in the checks below.
  ASSERT_EQ(enter_row(form, "000000000002"), kLogicTrue) << last_box();
  ASSERT_EQ(enter_row(form, "000000000001"), kLogicTrue) << last_box();
  O_Grid& grid = *form.Grid();
  ASSERT_EQ(codes(form), (std::vector<std::string>{"000000000002", "000000000001"})) << last_box();
  EXPECT_EQ(Trim_Text(grid.Get_astext("ADDRESS_NOTES", 2)), "12 Nile St");
  EXPECT_EQ(Trim_Text(grid.Get_astext("ADDRESS_NOTES", 1)), "abcde");
  EXPECT_EQ(Trim_Text(grid.Get_astext("AREA_NOTES", 1)), "Zeta");
  EXPECT_EQ(Trim_Text(grid.Get_ltext("AREA_NOTES", 2)), "Zamalek");
  EXPECT_EQ(Trim_Text(grid.Get_astext("SHIPMENT_PHONES", 2)), "0123");
  messages_.answer(kLogicFalse);
  // The areas compared afterwards are Zamalek and Zeta, which puts shipment 1 first. Neither the
  // order of entry nor the place codes would give that result.
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  // Sorted by area after the commit: the place name's row first.
  EXPECT_EQ(codes(form), (std::vector<std::string>{"000000000001", "000000000002"}));
  const std::string first = saved_number();

  // Delivered a second time (after coming back): the request opens the later.
  set_status("000000000001", "6");
  auto& again = screen();
  header(again, "010002");
  ASSERT_EQ(enter_row(again, "000000000001"), kLogicTrue) << last_box();
  messages_.answer(kLogicFalse);
  ASSERT_EQ(again.do_Save_Form_Data(), 0) << last_box();
  const std::string later = saved_number();
  ASSERT_NE(later, first);
  // The screen is emptied first, so the document number it shows next can only come from the
  // request.
  again.Clear_Form();
  ASSERT_EQ(enter(again, "DS_SHIPMENT_REQUEST", "000000000001"), kLogicTrue) << last_box();
  EXPECT_EQ(Trim_Text(control(again, "DS_SHIPMENT_DLV")->GetAsText()), later);
  EXPECT_EQ(codes(again), (std::vector<std::string>{"000000000001"}));
}

TEST_P(Dlv_Form_Test, BakerySheetsFilledAndPrintedThroughTheOutputService) {
  // 16 bakery items on one credit invoice of shipment 1; item B16 also on
  // shipment 2, which holds nothing of the first fifteen.
  row("AR_INV_TBL", {{"FLAG_TYPE", "CR"}, {"DOC_ID", "I1"}, {"DS_SHIPMENT", "000000000001"}, {"VOU_SIGN", "1"},
                     {"VOID", "0"}});
  row("AR_INV_TBL", {{"FLAG_TYPE", "CR"}, {"DOC_ID", "I2"}, {"DS_SHIPMENT", "000000000002"}, {"VOU_SIGN", "1"},
                     {"VOID", "0"}});
  // A sheet has fifteen item columns, so the sixteenth item starts the second sheet. Item 3 has no
  // short name, and its column is headed by its id "B03" instead.
  for (int i = 1; i <= 16; ++i) {
    const std::string id = "B" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    row("ST_ITEM_TBL", {{"ITEM_ID", id}, {"PR_PART_NO", "R"}, {"ITEM_TYPE", "0"},
                        {"ASHORT", i == 3 ? "" : "a" + id}, {"LSHORT", i == 3 ? "" : "l" + id}});
    row("SA_INVOICES_ITEMS_TBL", {{"DOC_TYPE", "CR"}, {"DOC_ID", "I1"}, {"ITEM_ID", id}, {"QTY", "1"}, {"ST_QTY", "1"}});
  }
  row("SA_INVOICES_ITEMS_TBL", {{"DOC_TYPE", "CR"}, {"DOC_ID", "I2"}, {"ITEM_ID", "B16"}, {"QTY", "4"}, {"ST_QTY", "4"}});
  shipment("000000000001");
  shipment("000000000002");
  auto& form = screen();
  header(form, "010001");
  ASSERT_EQ(enter_row(form, "000000000001"), kLogicTrue) << last_box();
  ASSERT_EQ(enter_row(form, "000000000002"), kLogicTrue) << last_box();
  messages_.answer(kLogicFalse);
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  const std::string number = saved_number();
  // The load sheets are checked after the saved document has been read back, not on the screen as
  // it was typed.
  ASSERT_EQ(load(form, number), kLogicTrue) << last_box();
  {
    O_Data_Table t;
    EXPECT_EQ(Get_Dlv_Trans_Items(id_, number, "ITEM.PR_PART_NO = \"R\"", t), 0) << number;
    // 16 lines of shipment 1 and one of shipment 2 make 17.
    EXPECT_EQ(t.Rows_Count(), 17) << number;
  }
  // The first sheet lists shipment 1 alone, because shipment 2 has none of its fifteen items. The
  // second lists both, since B16 is on each.
  O_Grid& first = *form.Temp_Grid(0);
  O_Grid& second = *form.Temp_Grid(1);
  ASSERT_EQ(first.Row_Count(), 1) << last_box();
  EXPECT_EQ(Trim_Text(first.Get_astext("TEMP_DS_SHIPMENT", 1)), "000000000001");
  EXPECT_EQ(first.get_column_by_id("TEMP_ITEM_03")->Caption().LText(), "B03");
  EXPECT_EQ(first.get_column_by_id("TEMP_ITEM_15")->Caption().LText(), "lB15");
  ASSERT_EQ(second.Row_Count(), 2);
  EXPECT_EQ(Trim_Text(second.Get_astext("TEMP_DS_SHIPMENT_2", 2)), "000000000002");
  // The first column of the second sheet is the sixteenth item, so this is the 4 of B16 on
  // shipment 2.
  EXPECT_EQ(Trim_Text(second.Get_astext("TEMP_ITEM_01_2", 2)), "4");
  EXPECT_TRUE(Trim_Text(second.Get_astext("TEMP_ITEM_02_2", 2)).empty() ||
              Trim_Text(second.Get_astext("TEMP_ITEM_02_2", 2)) == "0");
  auto* pages = form.findChild<QTabWidget*>("DLV_PAGES");
  ASSERT_NE(pages, nullptr);
  // Pages 1 and 2 hold the load sheets. Each is brought to the front before it is grabbed.
  for (int page : {1, 2}) {
    pages->setCurrentIndex(page);
    form.Set_Lang(LATIN);
    grab(form, "dlv_load" + std::to_string(page) + "_en");
    form.Set_Lang(ARABIC);
    grab(form, "dlv_load" + std::to_string(page) + "_ar");
  }
  form.Set_Lang(LATIN);

  // The recorder is put in only now, so its log holds the sheet printing and nothing from the save
  // or the load.
  Recording_Output* output = record_output();
  form.Print_Bakery_Sheets();
  const std::vector<std::string>& log = output->log;
  // What remains right of the place column is shared among fifteen items: 1000 - 100 - 250 = 650,
  // and 650 / 15 gives 43 in whole numbers.
  const int width = (1000 - 100 - 250) / 15;
  auto has = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) != log.end(); };
  EXPECT_TRUE(has("load DS_SHIPMENT_DLV_BAKE"));
  EXPECT_TRUE(has("load DS_SHIPMENT_DLV_BAKE_2"));
  EXPECT_TRUE(has("show TEMP_ITEM_15 " + std::to_string(width)));
  EXPECT_TRUE(has("show TEMP_ITEM_01_2 " + std::to_string(width)));
  // The second sheet uses only its first column. The columns without an item are taken out
  // together with their sums.
  EXPECT_TRUE(has("remove TEMP_ITEM_02_2"));
  EXPECT_TRUE(has("remove TEMP_ITEM_SUM_02_2"));
  EXPECT_TRUE(has("show TEMP_ITEM_SUM_01_2 " + std::to_string(width)));
  // One print for each of the two sheets.
  EXPECT_EQ(std::count(log.begin(), log.end(), "print"), 2);
}

}  // namespace
}  // namespace vdo
