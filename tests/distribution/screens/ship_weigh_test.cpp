// The packing station's weighing screen and its packing document of many
// shipments on both engines, offscreen. The scale is a pseudo-terminal the
// test opens (VDO_SCALE_PORT names its slave) with a thread streaming
// frames on the master side; labels go to a recording output service.
// Weighing: the road from a prepared shipment to status "2" with its
// cartons, document, log row and labels; the field and process limits; the
// statuses that can be chosen; the review question's Cancel; a failing
// carton save that rolls everything back. Packing documents: three
// shipments packed, one row taken out, the document deleted, and a delete
// refused once a shipment was delivered. Both screens grabbed in English
// and Arabic.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "controls/panels/panels.h"
#include "data/db/faults.h"
#include "distribution/screens/shipments/ship_packing_form.h"
#include "distribution/screens/shipments/ship_weigh_form.h"
#include "distribution/shipments/ship_packing.h"
#include "distribution/shipments/shipments_schema.h"
#include "forms/base/report_services.h"
#include "grids/grid/table_grid.h"
#include "platform/scale_reader.h"
#include "distribution/screens/shipments/items_review_form.h"
#include "kit/modal_driver.h"
#include "ship_screens_fixture.h"

namespace vdo {
namespace {

// The labels asked for, each "PACKING_NO|PACKING_ORDER|SHIPMENT_PACKING|
// SHIPMENT_BARCODE", the layout file "present".
class Label_Recorder : public O_Output_Services {
 public:
  // Registering hands back the service that was in place before, which is kept so that the
  // destructor can put it back. From here on, what the screens print through
  // Print_Preprint_From_Flds lands in the vectors below.
  Label_Recorder() : previous_(Register_Output_Services(this)) {}
  // Without this, the next print after the test would go through a pointer to a destroyed
  // recorder.
  ~Label_Recorder() override { Register_Output_Services(previous_); }
  T_Logic Print_Preprint_From_Flds(const std::string& session_id, const O_Flds& fields, const std::string& layout,
                                   int device) override {
    (void)session_id;
    layouts.push_back(layout + "@" + std::to_string(device));
    users = Trim_Text(fields.Name_AsText("USER_ID")) + "|" + Trim_Text(fields.Name_AsText("REVIEW_USER_ID"));
    // Only PACKING_NO is trimmed. The other three fields are recorded as they come, so padding or
    // a changed "1 / 3" spacing shows up in the comparison.
    labels.push_back(Trim_Text(fields.Name_AsText("PACKING_NO")) + "|" + fields.Name_AsText("PACKING_ORDER") + "|" +
                     fields.Name_AsText("SHIPMENT_PACKING") + "|" + fields.Name_AsText("SHIPMENT_BARCODE"));
    return kLogicTrue;
  }
  std::vector<std::string> labels, layouts;
  std::string users;  // USER_ID|REVIEW_USER_ID of the last label

 private:
  O_Output_Services* previous_;
};

// A scale on a pseudo-terminal, named by VDO_SCALE_PORT for its lifetime;
// with a frame it streams that frame as fast as the line takes it, without
// one it is silent.
class Scale_Stand_In {
 public:
  explicit Scale_Stand_In(std::string frame) {
    // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test
    // process.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    char name[128] = {};
    // The order matters: the slave cannot be opened until the master has been granted and
    // unlocked, and the chain stops at the first step that fails. ADD_FAILURE is used because the
    // ASSERT macros return from their function and cannot stand in a constructor.
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
        ::ptsname_r(master_, name, sizeof name) != 0)
      ADD_FAILURE() << "no pseudo-terminal";
    slave_ = name;
    ::setenv(kScale_Port_Variable, slave_.c_str(), 1);
    // An empty frame starts no writer: the port still opens, but nothing arrives on it.
    if (!frame.empty())
      writer_ = std::thread([this, frame] {
        while (!done_) {
          pollfd line{master_, POLLOUT, 0};
          // Writing waits until the line has room. The 10 ms limit on the poll brings the loop
          // back to done_ even when nobody reads the slave and its buffer stays full, so the join
          // in the destructor does not wait for a reader.
          if (::poll(&line, 1, 10) == 1 && (line.revents & POLLOUT)) (void)::write(master_, frame.data(), frame.size());
        }
      });
  }
  // The flag goes up first, then the thread is joined, because destroying a thread that is still
  // joinable ends the program. The silent scale has no thread, hence the joinable check.
  ~Scale_Stand_In() {
    done_ = true;
    if (writer_.joinable()) writer_.join();
    unplug();
    ::unsetenv(kScale_Port_Variable);
  }
  // The scale's cable pulled: the slave's name no longer opens.
  void unplug() {
    if (master_ >= 0) ::close(master_);
    // The -1 makes a second call harmless: the destructor calls unplug() again after a test has
    // already done so, and must not close a descriptor number that may since belong to something
    // else.
    master_ = -1;
  }

 private:
  int master_ = -1;
  std::string slave_;
  // Atomic because the destructor sets it on the test's thread while the writer reads it on its
  // own.
  std::atomic<bool> done_{false};
  std::thread writer_;
};

// Adds the carton, stock and payment tables to those of the base fixture and gives each test its
// own label recorder. The helpers turn stored rows and grid cells into short "|" texts, so that a
// whole state is compared with one string on either engine.
class Ship_Weigh_Test : public testing_ship_screens::Ship_Screens_Fixture {
 protected:
  void SetUp() override {
    // Registered before any table is made, as make_tables looks up the columns and key of each
    // table by its name.
    Register_Shipment_Record_Schema();
    Ship_Screens_Fixture::SetUp();
    // A fatal failure or a skip inside the base SetUp only leaves that function. Without this
    // check the rest would go on with a session and connection that may not be there.
    if (HasFatalFailure() || IsSkipped()) return;
    make_tables({"DS_CARTON_TBL", "DS_SHIPMENT_CARTON_TBL", "SA_INVOICES_ITEMS_TBL", "ST_TRANS_HEADERS_TBL",
                 "ST_TRANS_DETAILS_TBL", "DS_PAY_FOR_DISTR_TBL", "DS_DISTR_BONUS_DEDUCT_TBL"});
    // With the parameter at 0 the screen counts 0.5 for a plain pack, which the table of counts
    // and weights below relies on.
    testing_distr::Set_Pay_Param("DS_PACKING_WEIGHT", "0");
    Set_Session_Error_No(id_, 0);
    row("DS_DISTR_TBL", {{"DISTR_ID", "D1"}, {"ANAME", Utf8_To_Cp1256("موزع أول")}, {"LNAME", "First Distributor"}});
  }
  void make_tables(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      O_Table_Info* info = Find_Table_Info_By_Name(name);
      const Table_Schema* schema = Find_Table_Schema(name);
      ASSERT_TRUE(info != nullptr && schema != nullptr) << name;
      const std::string physical = Build_Absolute_Table_Name(id_, info);
      // The old table goes first, so that rows or columns left by an earlier run cannot reach this
      // test.
      setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + physical));
      ASSERT_EQ(Apply_Table_Schema(*setup_, physical, Table_Schema_Columns(*schema), schema->key), 0) << physical;
      // The flag lives in the table info, not in the database, so making the table does not change
      // it. It is set back to ltNon for each new table.
      info->SetTable_Is_Exist(ltNon);
      tables_.push_back(physical);
      made_.push_back(name);
    }
    // Done once after the loop, so that a single rereading covers all the tables just made.
    if (session_->sys_db_info()->Connected()) session_->sys_db_info()->force_Read_Db_Tables();
  }
  // Three live carton types and a held one.
  void cartons() {
    // "003" has an empty HELD and must count as live just like "0"; only "004" with "1" is held.
    // Its weight of 9 occurs nowhere else, so it would stand out if the row slipped into the grid.
    for (const auto& [code, lname, weight, held] :
         {std::tuple{"001", "Small", "1.5", "0"}, std::tuple{"002", "Large", "2.25", "0"},
          std::tuple{"003", "Flat", "0.75", ""}, std::tuple{"004", "Old", "9", "1"}})
      row("DS_CARTON_TBL", {{"DS_CARTON", code}, {"ANAME", Utf8_To_Cp1256("كرتونة ") + code}, {"LNAME", lname},
                            {"CARTON_WEIGHT", weight}, {"HELD", held}, {"ID_LEVEL", "1"}, {"DETAILED", "1"}});
  }
  // The defaults describe a prepared shipment that can be weighed: status "1", not reviewed,
  // neither void nor held. A test names just the value it wants to differ, and DISTR_ID points to
  // the distributor made in SetUp.
  void shipment(const std::string& id, const std::string& status = "1", const std::string& sent = "0",
                const std::string& voided = "0", const std::string& held = "0") {
    row("DS_SHIPMENT_TBL", {{"DS_SHIPMENT", id}, {"DOC_DATE", "2024-03-15"}, {"SHIPMENT_STATUS", status},
                            {"SENT", sent}, {"VOID", voided}, {"HELD", held}, {"DISTR_ID", "D1"},
                            {"DS_STATE", "00000001"}, {"DS_SHIPMENT_ZONE", "00000001"},
                            {"ADDRESS_NOTES", "12 Nile St."}, {"SHIPMENT_AMOUNT", "250"},
                            {"ANAME", Utf8_To_Cp1256("بوليصة")}, {"LNAME", "Box"}});
  }
  // "STATUS|NO_OF_PACKING|GUID_WEIGHT", numbers normalised.
  std::string ship_row(const std::string& id) {
    const auto found = rows("SELECT SHIPMENT_STATUS, NO_OF_PACKING, GUID_WEIGHT FROM " + table("DS_SHIPMENT_TBL") +
                                " WHERE DS_SHIPMENT = :S",
                            {{"S", id}});
    if (found.empty()) return "<none>";
    TStringList parts;
    Split_Text_By(found[0], "|", parts);
    // The status stays text, while the other two go through a number and back, so that "4.50" and
    // "4.5" compare equal whichever engine returned them. NULL reads as 0: a shipment not yet
    // weighed gives "1|0|0".
    for (std::size_t i = 1; i < parts.size(); ++i) parts[i] = parts[i] == "<null>" ? "0" : Num2Text(Text2Num(parts[i]));
    return parts[0] + "|" + parts[1] + "|" + parts[2];
  }
  // "DS_CARTON|CARTON_COUNT|CARTON_WEIGHT|CARTON_TOTAL_WEIGHT" by carton.
  std::vector<std::string> carton_rows(const std::string& id) {
    std::vector<std::string> out;
    for (const std::string& line :
         rows("SELECT DS_CARTON, CARTON_COUNT, CARTON_WEIGHT, CARTON_TOTAL_WEIGHT FROM " +
                  table("DS_SHIPMENT_CARTON_TBL") + " WHERE DS_SHIPMENT = :S ORDER BY DS_CARTON",
              {{"S", id}})) {
      TStringList parts;
      Split_Text_By(line, "|", parts);
      std::string text = Trim_Text(parts[0]);
      // The code in parts[0] keeps its leading zeros; only the numbers are normalised. Two cartons
      // "001" of 1.5 each give "001|2|1.5|3".
      for (std::size_t i = 1; i < parts.size(); ++i)
        text += "|" + (parts[i] == "<null>" ? std::string("0") : Num2Text(Text2Num(parts[i])));
      out.push_back(text);
    }
    return out;
  }
  // "NO_OF_PACKING|GUID_WEIGHT" of each weighing document's row.
  std::vector<std::string> weight_docs(const std::string& id) {
    // The query has no ORDER BY, so with more than one document only the number of rows may be
    // compared, not their order.
    std::vector<std::string> out;
    for (const std::string& line : rows("SELECT NO_OF_PACKING, GUID_WEIGHT FROM " +
                                            table("DS_SHIPMENT_TRANS_DETAIL_TBL") +
                                            " WHERE DS_SHIPMENT = :S AND TRANS_TYPE = 'DS_SHIP_WEIGHT'",
                                        {{"S", id}})) {
      TStringList parts;
      Split_Text_By(line, "|", parts);
      out.push_back(Num2Text(Text2Num(parts[0])) + "|" + Num2Text(Text2Num(parts[1])));
    }
    return out;
  }
  // The operation-log rows of one kind ("Process", "Add").
  int log_rows(const std::string& operation = "Process") {
    int n = 0;
    // The bars on both sides make the operation match a whole column and not a part of a longer
    // text. The count covers the whole log table, so callers take it before a step and compare the
    // difference.
    for (const std::string& line : rows("SELECT * FROM " + log_)) n += line.find("|" + operation + "|") != std::string::npos;
    return n;
  }

  TP_DS_Shipment_Weight& screen(T_Language language = LATIN) {
    auto& form = open<TP_DS_Shipment_Weight>("TP_DS_Shipment_Weight", language);
    form.resize(1000, 700);
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    return form;
  }
  // The control's text; a key shown as its empty value ("0" padded) is "".
  static std::string text(U_Abs_form& form, const char* name) {
    const std::string shown = Trim_Text(control(form, name)->GetAsText());
    // A text of zeros alone counts as empty only when longer than four characters: "000000000000"
    // becomes "", while a count or weight of "0" stays "0".
    return shown.find_first_not_of('0') == std::string::npos && shown.size() > 4 ? "" : shown;
  }
  // Grid rows are numbered from 1, which leaves 0 free to mean that the code is not in the grid.
  static int carton_row(TP_DS_Shipment_Weight& form, const std::string& code) {
    O_Grid& grid = *form.Carton_Grid();
    for (int r = 1; r <= grid.Row_Count(); ++r)
      if (Trim_Text(grid.Get_astext("DS_CARTON", r)) == code) return r;
    return 0;
  }
  // Sets the cell and then validates it, as leaving the cell would, and returns the verdict of
  // that validation. A code without a row is reported as a failure of the test.
  static T_Logic count(TP_DS_Shipment_Weight& form, const std::string& code, const std::string& n) {
    O_Grid& grid = *form.Carton_Grid();
    const int row = carton_row(form, code);
    EXPECT_GT(row, 0) << code;
    grid.Set_astext("CARTON_COUNT", row, n);
    return grid.Valid_Cell("CARTON_COUNT", row);
  }
  // The grid's carton codes, top to bottom.
  static std::vector<std::string> grid_cartons(TP_DS_Shipment_Weight& form) {
    std::vector<std::string> out;
    O_Grid& grid = *form.Carton_Grid();
    // Rows without a code, such as an empty last line, are left out, so the result lists carton
    // types and not grid lines.
    for (int r = 1; r <= grid.Row_Count(); ++r)
      if (std::string c = Trim_Text(grid.Get_astext("DS_CARTON", r)); !c.empty())
        out.push_back(c + ":" + Num2Text(Text2Num(grid.Get_astext("CARTON_WEIGHT", r))));
    return out;
  }
  static T_Color frame_colour(TP_DS_Shipment_Weight& form) {
    auto* frame = form.findChild<O_Panel*>("REVIEWED_FRAME");
    EXPECT_NE(frame, nullptr);
    // Qt paints a widget's own background only while autoFillBackground is on, so a colour that is
    // set but not filled counts as no colour.
    return frame != nullptr && frame->autoFillBackground() ? frame->GetColor() : kNoColor;
  }
  int boxes_with(int number) const {
    int n = 0;
    // Messages are recognised by their number appearing in the box text, which does not depend on
    // the wording. The result counts boxes, not occurrences.
    for (const auto& box : messages_.boxes) n += box.text.find(std::to_string(number)) != std::string::npos;
    return n;
  }

  // GoogleTest builds a new fixture for each test, so the recorded lists start empty. Within one
  // test they keep growing until the test clears them.
  Label_Recorder printer_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Ship_Weigh_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST(Ship_Packing_Labels, NumberedPerPackageWithTwoDigitsAtLeast) {
  const auto three = Packing_Labels("SH1", 3);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[0].order, "1 / 3");
  EXPECT_EQ(three[2].order, "3 / 3");
  EXPECT_EQ(three[0].packing, "SH101");
  EXPECT_EQ(three[2].packing, "SH103");
  const auto twelve = Packing_Labels("SH1", 12);
  EXPECT_EQ(twelve[11].order, "12 / 12");
  EXPECT_EQ(twelve[11].packing, "SH112");
  const auto hundred = Packing_Labels("SH1", 100);
  // The padding is fixed at two digits and does not follow the total: package 9 of 100 ends in
  // "09", not "009", and package 100 simply takes three digits.
  EXPECT_EQ(hundred[8].packing, "SH109");
  EXPECT_EQ(hundred[99].packing, "SH1100");
  EXPECT_TRUE(Packing_Labels("SH1", 0).empty());
}

TEST_P(Ship_Weigh_Test, WeighingRoadFromPreparedToCountedWithCartonsAndLabels) {
  cartons();
  // The last argument is SENT; its "2" is what colours the review frame once the shipment is
  // chosen.
  shipment("000000000001", "1", "2");
  auto& form = screen();
  EXPECT_EQ(grid_cartons(form), (std::vector<std::string>{"001:1.5", "002:2.25", "003:0.75"}))
      << "every live type has a row";
  ASSERT_EQ(enter(form, "DS_SHIPMENT", "000000000001"), kLogicTrue) << last_box();
  EXPECT_EQ(frame_colour(form), kReviewed_Frame_Color) << "reviewed twice before";
  EXPECT_EQ(text(form, "SHIPMENT_STATUS"), "1");
  EXPECT_EQ(grid_cartons(form), (std::vector<std::string>{"001:1.5", "002:2.25", "003:0.75"}));
  // Carton types defined: the plain count cannot be typed.
  T_Logic can = kLogicTrue;
  // The handler is called directly with the answer preset to true, so a false afterwards can only
  // come from the handler.
  form.PACKING_COUNTPreValidate(control(form, "PACKING_COUNT"), can);
  EXPECT_EQ(can, kLogicFalse);
  ASSERT_EQ(count(form, "001", "2"), kLogicTrue) << last_box();
  ASSERT_EQ(count(form, "002", "1"), kLogicTrue) << last_box();
  EXPECT_EQ(text(form, "PACKING_COUNT"), "3") << "the cartons override the count";
  // Two cartons of 1.5 and one of 2.25 make 3 + 2.25 = 5.25.
  EXPECT_EQ(Num2Text(Text2Num(text(form, "PACKING_WEIGHT"))), "5.25");
  {
    Scale_Stand_In scale("ST,GS,+  12.345kg\r\n");
    messages_.clear();
    form.Read_balance_BtnClick(nullptr);
    EXPECT_TRUE(messages_.boxes.empty()) << last_box();
  }
  EXPECT_EQ(Num2Text(Text2Num(text(form, "GUID_WEIGHT"))), "12.345");
  // The scale's 12.345 less the 5.25 of the cartons leaves 7.095.
  EXPECT_EQ(Num2Text(Text2Num(text(form, "WEIGHT_DIFF"))), "7.095");
  grab(form, "ship_weigh_en");
  form.Set_Lang(ARABIC);
  grab(form, "ship_weigh_ar");
  form.Set_Lang(LATIN);

  // Both counts are taken just before processing, as opening the screen or choosing the shipment
  // may already have logged something.
  const int logs = log_rows(), doc_logs = log_rows("Add");
  messages_.clear();
  form.Do_Process(&form);
  EXPECT_EQ(ship_row("000000000001"), "2|3|12.345");
  // A carton type without a count is saved too: "003" gets a row with count 0 and total 0.
  EXPECT_EQ(carton_rows("000000000001"),
            (std::vector<std::string>{"001|2|1.5|3", "002|1|2.25|2.25", "003|0|0.75|0"}));
  EXPECT_EQ(weight_docs("000000000001"), (std::vector<std::string>{"3|12.345"}));
  EXPECT_EQ(log_rows(), logs + 1) << "the process's row";
  EXPECT_EQ(log_rows("Add"), doc_logs + 1) << "the document's own row";
  // The package code is the 12-digit shipment number followed by the two-digit package number, so
  // package 1 of "000000000001" is "00000000000101".
  EXPECT_EQ(printer_.labels, (std::vector<std::string>{"1|1 / 3|00000000000101|000000000001",
                                                       "2|2 / 3|00000000000102|000000000001",
                                                       "3|3 / 3|00000000000103|000000000001"}));
  EXPECT_EQ(printer_.layouts.front(), "DS_SHIPMENT_WEIGHT@" + std::to_string(kPreprint_To_Printer));
  EXPECT_EQ(text(form, "DS_SHIPMENT"), "") << "cleared after printing";
  EXPECT_EQ(frame_colour(form), kNoColor);
  EXPECT_EQ(grid_cartons(form), (std::vector<std::string>{"001:1.5", "002:2.25", "003:0.75"}));

  // Weighed again: the rows replaced, one more document; the refresh at
  // choosing reset the review mark, so the frame stays plain.
  ASSERT_EQ(enter(form, "DS_SHIPMENT", "000000000001"), kLogicTrue) << last_box();
  EXPECT_EQ(frame_colour(form), kNoColor);
  EXPECT_EQ(text(form, "PACKING_COUNT"), "3") << "the saved cartons come back";
  ASSERT_EQ(count(form, "003", "1"), kLogicTrue);
  control(form, "GUID_WEIGHT")->SetAsText("13");
  printer_.labels.clear();
  form.Do_Process(&form);
  // The saved 2 + 1 cartons come back and one "003" is added, which makes 4. The count replaces
  // the stored 3 and is not added to it.
  EXPECT_EQ(ship_row("000000000001"), "2|4|13");
  EXPECT_EQ(carton_rows("000000000001"),
            (std::vector<std::string>{"001|2|1.5|3", "002|1|2.25|2.25", "003|1|0.75|0.75"}));
  EXPECT_EQ(weight_docs("000000000001").size(), 2u);
  EXPECT_EQ(printer_.labels.size(), 4u);
}

TEST_P(Ship_Weigh_Test, ScaleReadingsSilenceAndUnpluggedPort) {
  shipment("000000000001");
  auto& form = screen();
  ASSERT_EQ(enter(form, "DS_SHIPMENT", "000000000001"), kLogicTrue) << last_box();
  // A weight typed by hand, different from what the scale would send. It must survive both failed
  // readings below.
  control(form, "GUID_WEIGHT")->SetAsText("7.5");
  {
    Scale_Stand_In silent("");
    messages_.clear();
    form.Read_balance_BtnClick(nullptr);
    EXPECT_EQ(boxes_with(kDS_Balance_Reading_Error), 1) << last_box();
    EXPECT_EQ(text(form, "GUID_WEIGHT"), "7.5") << "the weight is kept";
  }
  {
    Scale_Stand_In unplugged("ST,GS,+  12.345kg\r\n");
    unplugged.unplug();
    messages_.clear();
    form.Read_balance_BtnClick(nullptr);
    EXPECT_EQ(boxes_with(kDS_Balance_Reading_Error), 1) << last_box();
    EXPECT_EQ(text(form, "GUID_WEIGHT"), "7.5");
  }
}

TEST_P(Ship_Weigh_Test, CountsWeightsAndStatusesAsATable) {
  // No carton types: the plain count, at 0.5 a pack when the parameter is 0.
  for (const char* id : {"000000000001", "000000000002", "000000000003"}) shipment(id);
  auto& form = screen();
  EXPECT_EQ(form.packing_unit_weight(), Decimal::From_Millionths(500000));
  ASSERT_EQ(enter(form, "DS_SHIPMENT", "000000000001"), kLogicTrue) << last_box();
  T_Logic can = kLogicFalse;
  form.PACKING_COUNTPreValidate(control(form, "PACKING_COUNT"), can);
  EXPECT_EQ(can, kLogicTrue);
  struct Entry {
    const char* control;
    const char* value;
    T_Logic ok;
    const char* after;
  };
  // The entries run in this order on one form, and the steps after the loop build on what the last
  // accepted ones leave: a count of 4 and a weight of 1000.
  const Entry entries[] = {
      // control, typed, accepted, text after (a reset shows "0")
      {"PACKING_COUNT", "0", kLogicFalse, "0"},
      {"PACKING_COUNT", "1234", kLogicFalse, "0"},
      {"PACKING_COUNT", "4", kLogicTrue, "4"},
      {"GUID_WEIGHT", "0", kLogicFalse, "0"},
      {"GUID_WEIGHT", "1001", kLogicFalse, "0"},
      {"GUID_WEIGHT", "1000", kLogicTrue, "1000"},
  };
  for (const Entry& e : entries) {
    messages_.clear();
    EXPECT_EQ(enter(form, e.control, e.value), e.ok) << e.control << " " << e.value;
    // A refused entry must show exactly one box with the invalid number message; the boxes are
    // cleared before each entry.
    if (e.ok != kLogicTrue) EXPECT_EQ(boxes_with(kErr_Invalid_Number), 1) << e.control << " " << e.value;
    EXPECT_EQ(text(form, e.control), e.after) << e.control << " " << e.value;
  }
  form.PACKING_COUNTChangeValue(control(form, "PACKING_COUNT"));
  EXPECT_EQ(Num2Text(Text2Num(text(form, "PACKING_WEIGHT"))), "2") << "4 packs at 0.5";
  // 1000 passes the field and fails the process.
  messages_.clear();
  // The field accepts a weight of 1000 but the process refuses it; 999 goes through further down.
  // So the process's limit is the tighter one, and a refusal here must leave both the row and the
  // screen alone.
  form.Do_Process(&form);
  EXPECT_EQ(boxes_with(kErr_Invalid_Number), 1) << last_box();
  EXPECT_EQ(ship_row("000000000001"), "1|0|0");
  EXPECT_TRUE(printer_.labels.empty());
  EXPECT_EQ(text(form, "DS_SHIPMENT"), "000000000001") << "the data stays";
  // A count of 0 with a good weight: nothing written, nothing printed, cleared.
  form.Do_Clear_Form(&form);
  ASSERT_EQ(enter(form, "DS_SHIPMENT", "000000000002"), kLogicTrue) << last_box();
  ASSERT_EQ(enter(form, "GUID_WEIGHT", "20"), kLogicTrue);
  messages_.clear();
  form.Do_Process(&form);
  EXPECT_TRUE(messages_.boxes.empty()) << last_box();
  EXPECT_EQ(ship_row("000000000002"), "1|0|0");
  EXPECT_TRUE(weight_docs("000000000002").empty());
  EXPECT_TRUE(printer_.labels.empty());
  EXPECT_EQ(text(form, "DS_SHIPMENT"), "");
  // Twelve packs: labels 01 ... 12.
  ASSERT_EQ(enter(form, "DS_SHIPMENT", "000000000003"), kLogicTrue) << last_box();
  ASSERT_EQ(enter(form, "PACKING_COUNT", "12"), kLogicTrue);
  ASSERT_EQ(enter(form, "GUID_WEIGHT", "999"), kLogicTrue);
  form.Do_Process(&form);
  EXPECT_EQ(ship_row("000000000003"), "2|12|999");
  ASSERT_EQ(printer_.labels.size(), 12u);
  EXPECT_EQ(printer_.labels[11], "12|12 / 12|00000000000312|000000000003");

  // Which shipments can be chosen.
  struct Pick {
    const char* id;
    const char* status;
    const char* voided;
    const char* held;
    T_Logic ok;
  };
  // Statuses "3", "4", "9", "701" and "704" are refused, while "6", "0" and "2" can be chosen. The
  // last two rows have the good status "1" and differ from it in a single flag, so their refusal
  // can only come from VOID or HELD.
  const Pick picks[] = {{"000000000010", "3", "0", "0", kLogicFalse}, {"000000000011", "4", "0", "0", kLogicFalse},
                        {"000000000012", "9", "0", "0", kLogicFalse}, {"000000000013", "701", "0", "0", kLogicFalse},
                        {"000000000014", "704", "0", "0", kLogicFalse}, {"000000000015", "6", "0", "0", kLogicTrue},
                        {"000000000016", "0", "0", "0", kLogicTrue},  {"000000000017", "2", "0", "0", kLogicTrue},
                        {"000000000018", "1", "1", "0", kLogicFalse}, {"000000000019", "1", "0", "1", kLogicFalse}};
  for (const Pick& p : picks) shipment(p.id, p.status, "0", p.voided, p.held);
  for (const Pick& p : picks) {
    // Cleared before each pick, so that neither the previous shipment nor its message affects the
    // next verdict.
    form.Do_Clear_Form(&form);
    messages_.clear();
    EXPECT_EQ(enter(form, "DS_SHIPMENT", p.id), p.ok) << p.status << " void " << p.voided << " held " << p.held;
  }
}

TEST_P(Ship_Weigh_Test, ReviewOpenedFromTheScreenMarksTheShipmentReviewed) {
  shipment("000000000001");
  auto& form = screen();
  ASSERT_EQ(enter(form, "DS_SHIPMENT", "000000000001"), kLogicTrue) << last_box();
  EXPECT_EQ(frame_colour(form), kNoColor);
  // The review shows this shipment, its number locked; a shipment without
  // stock items passes its check.
  Modal_Driver modal;
  std::string shown;
  bool locked = false;
  // The step has to be queued before the button is clicked: the click does not return until the
  // modal review has closed, so nothing after it could act on the dialog.
  modal.then([&](QDialog& dialog) {
    for (QWidget* w : dialog.findChildren<QWidget*>())
      if (auto* review = dynamic_cast<TP_DS_SHIPMENT_Items_Review*>(w)) {
        shown = text(*review, "DS_SHIPMENT");
        locked = control(*review, "DS_SHIPMENT")->GetCtrl_Mode() != CONTROL_IS_EDITED;
        review->Do_Process(review);
      }
  });
  form.item_review_BtnClick(nullptr);
  // Shows that the dialog really opened and the queued step ran.
  EXPECT_EQ(modal.runs, 1);
  EXPECT_EQ(shown, "000000000001");
  EXPECT_TRUE(locked);
  EXPECT_EQ(text(form, "ITEMS_REVIEWED"), "1");
  ASSERT_EQ(enter(form, "PACKING_COUNT", "1"), kLogicTrue);
  ASSERT_EQ(enter(form, "GUID_WEIGHT", "2.5"), kLogicTrue);
  form.Do_Process(&form);
  EXPECT_EQ(ship_row("000000000001"), "2|1|2.5");
  // The label names the reviewer: the review's own document's user.
  const std::string user = Get_Session_User_Id(id_);
  EXPECT_EQ(printer_.users, user + "|" + user);
}

TEST_P(Ship_Weigh_Test, CancelOnTheReviewQuestionWritesAndPrintsNothing) {
  shipment("000000000001");
  auto& form = screen();
  ASSERT_EQ(enter(form, "DS_SHIPMENT", "000000000001"), kLogicTrue) << last_box();
  ASSERT_EQ(enter(form, "PACKING_COUNT", "2"), kLogicTrue);
  ASSERT_EQ(enter(form, "GUID_WEIGHT", "8.5"), kLogicTrue);
  // These two values together, a review wanted and none done, are what make the process ask its
  // question.
  control(form, "REVIEW_ITEMS")->SetAsText("1");
  control(form, "ITEMS_REVIEWED")->SetAsText("0");
  const int logs = log_rows();
  messages_.clear();
  // The answer is queued before processing because the question comes up inside Do_Process.
  messages_.answer(kLogicFalse);
  form.Do_Process(&form);
  ASSERT_EQ(messages_.boxes.size(), 1u) << "the question alone, no error box";
  EXPECT_NE(messages_.boxes[0].text.find("not reviewd"), std::string::npos) << last_box();
  EXPECT_EQ(ship_row("000000000001"), "1|0|0");
  EXPECT_TRUE(weight_docs("000000000001").empty());
  EXPECT_EQ(log_rows(), logs);
  EXPECT_TRUE(printer_.labels.empty());
  EXPECT_EQ(text(form, "DS_SHIPMENT"), "000000000001") << "the screen keeps its data";
  EXPECT_EQ(text(form, "GUID_WEIGHT"), "8.5");
  // Answered OK: weighed.
  messages_.clear();
  messages_.answer(kLogicTrue);
  form.Do_Process(&form);
  EXPECT_EQ(ship_row("000000000001"), "2|2|8.5");
  EXPECT_EQ(printer_.labels.size(), 2u);
}

TEST_P(Ship_Weigh_Test, FailingCartonSaveRollsEverythingBack) {
  cartons();
  shipment("000000000001");
  auto& form = screen();
  ASSERT_EQ(enter(form, "DS_SHIPMENT", "000000000001"), kLogicTrue) << last_box();
  ASSERT_EQ(count(form, "002", "2"), kLogicTrue);
  ASSERT_EQ(enter(form, "GUID_WEIGHT", "6"), kLogicTrue);
  // The carton rows' first statement fails.
  std::unique_ptr<Db_Fault_Plan> plan;
  // The fault plan is created only inside this hook, so that everything before the carton save
  // runs normally and the first statement prepared after it is the one that fails. Setting ok to
  // true lets the save go ahead and reach that statement.
  form.Carton_Grid()->SetBefore_Save([&plan](O_Custom_Grid*, T_Logic& ok) {
    ok = kLogicTrue;
    plan = std::make_unique<Db_Fault_Plan>(Db_Fault_Point::prepare, 1);
  });
  const int logs = log_rows();
  messages_.clear();
  form.Do_Process(&form);
  ASSERT_NE(plan, nullptr);
  // Together with the check above, this proves that the hook ran and the fault struck. Otherwise
  // unchanged rows could have some other cause.
  EXPECT_TRUE(plan->hit());
  // The plan must be gone before the queries below, or the test's own reading could run into it.
  plan.reset();
  EXPECT_FALSE(messages_.boxes.empty());
  EXPECT_EQ(ship_row("000000000001"), "1|0|0") << "status, count and weight rolled back";
  EXPECT_TRUE(carton_rows("000000000001").empty());
  EXPECT_TRUE(weight_docs("000000000001").empty());
  EXPECT_EQ(log_rows(), logs);
  EXPECT_TRUE(printer_.labels.empty());
  EXPECT_EQ(text(form, "DS_SHIPMENT"), "000000000001");
  EXPECT_EQ(text(form, "PACKING_COUNT"), "2");
}

// ---------------------------------------------------------------------------
// The packing document of many shipments

class Ship_Packing_Doc_Test : public Ship_Weigh_Test {
 protected:
  TT_DS_Shipment_Add_Packing& doc_screen(T_Language language = LATIN) {
    auto& form = open<TT_DS_Shipment_Add_Packing>("TT_DS_Shipment_Add_Packing", language);
    form.resize(1000, 620);
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    return form;
  }
  // Reuses the last row while its code is still empty and adds one otherwise. The result is the
  // verdict on the shipment code alone; the packs and the weight are set without being validated
  // here.
  static T_Logic enter_row(TT_DS_Shipment_Add_Packing& form, const std::string& code, const std::string& packs,
                           const std::string& weight) {
    O_Grid& grid = *form.Grid();
    int row = grid.Row_Count();
    if (row == 0 || !Trim_Text(grid.Get_astext("DS_SHIPMENT_COL", row)).empty()) row = grid.Add_Empty_Row();
    grid.Set_astext("DS_SHIPMENT_COL", row, code);
    const T_Logic ok = grid.Valid_Cell("DS_SHIPMENT_COL", row);
    grid.Set_astext("NO_OF_PACKING", row, packs);
    grid.Set_astext("GUID_WEIGHT", row, weight);
    return ok;
  }
  static int row_of(TT_DS_Shipment_Add_Packing& form, const std::string& code) {
    O_Grid& grid = *form.Grid();
    for (int r = 1; r <= grid.Row_Count(); ++r)
      if (Trim_Text(grid.Get_astext("DS_SHIPMENT_COL", r)) == code) return r;
    return 0;
  }
  // The form is emptied first, so what it shows afterwards comes from the document. Validating the
  // number is the step that loads it.
  T_Logic load(TT_DS_Shipment_Add_Packing& form, const std::string& number) {
    form.Clear_Form();
    O_Control* key = control(form, "DS_SHIPMENT_TRANS");
    key->SetAsText(number);
    return key->DoValidate();
  }
  int documents() {
    return std::stoi(
        rows("SELECT COUNT(*) FROM " + table("DS_SHIPMENT_TRANS_TBL") + " WHERE TRANS_TYPE = 'ADD_PACK'")[0]);
  }
  std::vector<std::string> detail_rows() {
    return rows("SELECT DS_SHIPMENT_TRANS, DS_SHIPMENT FROM " + table("DS_SHIPMENT_TRANS_DETAIL_TBL") +
                " WHERE TRANS_TYPE = 'ADD_PACK' ORDER BY DS_SHIPMENT");
  }
};

// A derived suite does not inherit the instantiation of Ship_Weigh_Test; without its own, its
// TEST_P would have no engine to run on.
INSTANTIATE_TEST_SUITE_P(Engines, Ship_Packing_Doc_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Ship_Packing_Doc_Test, PackedRemovedDeletedAndARefusedDelete) {
  shipment("000000000001", "1");
  shipment("000000000002", "1");
  shipment("000000000003", "6");
  shipment("000000000004", "3");
  auto& form = doc_screen();
  messages_.clear();
  EXPECT_EQ(form.do_Save_Form_Data(), kErr_Grid_Empty) << "no rows";
  EXPECT_EQ(documents(), 0);
  ASSERT_EQ(enter_row(form, "000000000001", "2", "4.5"), kLogicTrue) << last_box();
  ASSERT_EQ(enter_row(form, "000000000002", "1", "3"), kLogicTrue) << last_box();
  ASSERT_EQ(enter_row(form, "000000000003", "5", "20.25"), kLogicTrue) << last_box();
  EXPECT_EQ(enter_row(form, "000000000004", "1", "1"), kLogicFalse) << "delivered: not listed";
  // The refused shipment still occupies the last row, where enter_row put it, and has to go before
  // the document is saved.
  form.Grid()->Delete_Row(form.Grid()->Row_Count());
  form.Grid()->Remove_Empty_Rows();
  grab(form, "ship_add_packing_en");
  form.Set_Lang(ARABIC);
  grab(form, "ship_add_packing_ar");
  form.Set_Lang(LATIN);
  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(ship_row("000000000001"), "2|2|4.5");
  EXPECT_EQ(ship_row("000000000002"), "2|1|3");
  EXPECT_EQ(ship_row("000000000003"), "2|5|20.25");
  EXPECT_EQ(documents(), 1);
  const auto saved = detail_rows();
  ASSERT_EQ(saved.size(), 3u);
  // Each saved line reads "document|shipment", so the text before the first bar is the number the
  // document was given.
  const std::string number = saved[0].substr(0, saved[0].find('|'));

  // One row taken out and saved: that one back to "1".
  ASSERT_EQ(load(form, number), kLogicTrue) << last_box();
  const int row = row_of(form, "000000000002");
  ASSERT_GT(row, 0);
  form.Grid()->Delete_Row(row);
  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  // Taking the row out also clears the count and weight, so the shipment looks as it did before
  // packing, while the others keep theirs.
  EXPECT_EQ(ship_row("000000000002"), "1|0|0");
  EXPECT_EQ(ship_row("000000000001"), "2|2|4.5");
  EXPECT_EQ(detail_rows().size(), 2u);

  // Delivered meanwhile: the delete is refused and nothing is written.
  run("UPDATE " + table("DS_SHIPMENT_TBL") + " SET SHIPMENT_STATUS = '3' WHERE DS_SHIPMENT = :S",
      {{"S", "000000000003"}});
  ASSERT_EQ(load(form, number), kLogicTrue) << last_box();
  messages_.clear();
  messages_.answer(kLogicTrue);
  // The question is answered with yes, so the false comes from the delivered shipment. Shipment 1,
  // which could have been released, must stay packed too: the delete takes all rows or none.
  EXPECT_EQ(form.Delete_Form_Data(), kLogicFalse);
  EXPECT_EQ(ship_row("000000000001"), "2|2|4.5");
  EXPECT_EQ(ship_row("000000000003"), "3|5|20.25");
  EXPECT_EQ(documents(), 1);

  // Back at "2": the delete puts the rest back to "1".
  run("UPDATE " + table("DS_SHIPMENT_TBL") + " SET SHIPMENT_STATUS = '2' WHERE DS_SHIPMENT = :S",
      {{"S", "000000000003"}});
  ASSERT_EQ(load(form, number), kLogicTrue) << last_box();
  messages_.clear();
  messages_.answer(kLogicTrue);
  ASSERT_EQ(form.Delete_Form_Data(), kLogicTrue) << last_box();
  EXPECT_EQ(ship_row("000000000001"), "1|0|0");
  // This shipment had status "6" before it was packed. Deleting the document sets it to "1" and
  // does not bring the earlier status back.
  EXPECT_EQ(ship_row("000000000003"), "1|0|0");
  EXPECT_EQ(documents(), 0);
}

}  // namespace
}  // namespace vdo
