// The review of delivered shipments on both engines, offscreen: receiver
// R's three delivered shipments (3, 1 and 2 cartons) filled by place;
// scans typed as key strokes into the scan field, with carton barcodes
// (yellow, yellow, green, a fourth carton still counted, a repeated
// carton -1116) and without (the count stops at the packing, -1116); an
// unknown code asked until OK; the save refused while a shipment is unseen
// or short of cartons with "Packing Count Review", the error list naming
// each; saved otherwise with no shipment changed; grabs in both languages.
#include "distribution/screens/shipments/review_form.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <string>
#include <vector>

#include "controls/dialogs/error_dlg.h"
#include "grids/grid/table_grid.h"
#include "ship_screens_fixture.h"

namespace vdo {
namespace {

class Review_Form_Test : public testing_ship_screens::Ship_Screens_Fixture {
 protected:
  void SetUp() override {
    Ship_Screens_Fixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    row("DS_SHIPMENT_RECEIVER_TBL", {{"RECEIVER", "010001"}, {"ANAME", Utf8_To_Cp1256("مستلم")},
                                     {"LNAME", "Receiver"}, {"ID_LEVEL", "2"}, {"DETAILED", "1"}});
    //        id              status receiver  place packing held
    shipment("000000000001", "3", "010001", "P2", "3");
    shipment("000000000002", "3", "010001", "P1", "1");
    shipment("000000000003", "3", "010001", "P3", "2");
    shipment("000000000004", "3", "010001", "P0", "1", "1");
    shipment("000000000005", "3", "010002", "P0", "1");
    shipment("000000000006", "4", "010001", "P0", "1");
  }
  void shipment(const std::string& id, const std::string& status, const std::string& receiver,
                const std::string& place, const std::string& packing, const std::string& held = "0") {
    row("DS_SHIPMENT_TBL", {{"DS_SHIPMENT", id}, {"SHIPMENT_STATUS", status}, {"RECEIVER", receiver},
                            {"DS_SHIPMENT_PLACE", place}, {"NO_OF_PACKING", packing}, {"DISTR_ID", "D1"},
                            {"DOC_DATE", "2024-03-15"}, {"VOID", "0"}, {"HELD", held}});
  }
  TT_DS_SHIPMENT_Review& filled(bool cartons, bool count_review, T_Language language = LATIN) {
    auto& form = open<TT_DS_SHIPMENT_Review>("TT_DS_SHIPMENT_Review", language);
    EXPECT_EQ(enter(form, "RECEIVER", "010001"), kLogicTrue) << last_box();
    control(form, "USE_PACKING_BARCODE")->SetAsText(cartons ? "1" : "0");
    control(form, "COUNT_REVIEW")->SetAsText(count_review ? "1" : "0");
    form.Fill_BtnClick(nullptr);
    return form;
  }
  // The scans typed into the scan field without pause.
  static void type(TT_DS_SHIPMENT_Review& form, const std::string& keys) {
    QTest::keyClicks(form.Scan_Edit(), QString::fromStdString(keys));
  }
  // "shipment:count:exist" per row.
  static std::vector<std::string> state(TT_DS_SHIPMENT_Review& form) {
    std::vector<std::string> out;
    O_Grid& grid = *form.Grid();
    for (int row = 1; row <= grid.Row_Count(); ++row)
      out.push_back(Trim_Text(grid.Get_astext("DS_SHIPMENT", row)).substr(10) + ":" +
                    Trim_Text(grid.Get_astext("PACKING_COUNT", row)) + ":" +
                    Trim_Text(grid.Get_astext("EXIST_COL", row)));
    return out;
  }
  std::vector<int> asked() {
    std::vector<int> numbers;
    for (const auto& box : messages_.boxes) numbers.push_back(box.buttons);
    return numbers;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Review_Form_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Review_Form_Test, CartonScansPaintAndCount) {
  auto& form = filled(true, true);
  EXPECT_EQ(state(form), (std::vector<std::string>{"02:0:0", "01:0:0", "03:0:0"}));
  using C = Review_Colour;
  // scanned keys -> colour of 01 and the rows' state; no question asked
  struct Step {
    const char* keys;
    C colour;
    std::vector<std::string> rows;
  } steps[] = {
      {"000000000001A1", C::yellow, {"02:0:0", "01:1:1", "03:0:0"}},
      {"000000000001A2", C::yellow, {"02:0:0", "01:2:1", "03:0:0"}},
      {"000000000001A3000000000002B1", C::green, {"02:1:1", "01:3:1", "03:0:0"}},
      {"000000000001A4", C::green, {"02:1:1", "01:4:1", "03:0:0"}},
  };
  for (const Step& s : steps) {
    type(form, s.keys);
    EXPECT_EQ(form.Rows()[1].colour, s.colour) << s.keys;
    EXPECT_EQ(state(form), s.rows) << s.keys;
    EXPECT_TRUE(messages_.boxes.empty()) << s.keys;
  }
  EXPECT_TRUE(form.Scan_Edit()->text().isEmpty());
  // A repeated carton: asked until OK (Cancel first), nothing counted.
  messages_.answer(kLogicFalse);
  messages_.answer(kLogicTrue);
  type(form, "000000000001A2");
  EXPECT_EQ(messages_.boxes.size(), 2u);
  EXPECT_NE(messages_.boxes[0].text.find("1116"), std::string::npos) << messages_.boxes[0].text;
  EXPECT_EQ(state(form)[1], "01:4:1");
  // An unknown shipment.
  messages_.clear();
  messages_.answer(kLogicTrue);
  type(form, "000000000009A1");
  ASSERT_EQ(messages_.boxes.size(), 1u);
  EXPECT_NE(messages_.boxes[0].text.find("1225"), std::string::npos) << messages_.boxes[0].text;
  grab(form, "review_en");
  form.Set_Lang(ARABIC);
  grab(form, "review_ar");
}

TEST_P(Review_Form_Test, WithoutCartonCodesTheCountStopsAtThePacking) {
  auto& form = filled(false, true);
  type(form, "000000000003000000000003");
  EXPECT_EQ(state(form)[2], "03:2:1");
  EXPECT_TRUE(messages_.boxes.empty());
  messages_.answer(kLogicTrue);
  type(form, "000000000003");
  EXPECT_EQ(messages_.boxes.size(), 1u);
  EXPECT_EQ(state(form)[2], "03:2:1");
  // In silent mode the question answers OK at once.
  messages_.clear();
  Silent_On();
  type(form, "000000000009");
  Pop_Silent();
  EXPECT_TRUE(messages_.boxes.empty());
}

TEST_P(Review_Form_Test, SaveRefusedUntilEverythingSeen) {
  const std::string before = rows("SELECT DS_SHIPMENT, SHIPMENT_STATUS, NO_OF_PACKING FROM " +
                                  table("DS_SHIPMENT_TBL") + " ORDER BY DS_SHIPMENT")[0];
  auto& form = filled(false, true);
  type(form, "000000000001000000000002");
  Modal_Driver modal;
  TStringList shown;
  modal.then([&](QDialog& dialog) {
    if (auto* list = dynamic_cast<TERROR_DLG*>(&dialog)) shown = list->Lines();
  });
  messages_.clear();
  EXPECT_NE(form.do_Save_Form_Data(), 0);
  const std::string rule(35, '=');
  EXPECT_EQ(shown, (TStringList{Utf8_To_Cp1256("   بوالص بها أخطاء    "), rule,
                                "          000000000001" + Utf8_To_Cp1256("  عدد الكراتين الناقصة =") + "2", rule,
                                "     000000000003" + Utf8_To_Cp1256("   غير موجودة"), rule}));
  EXPECT_EQ(rows("SELECT COUNT(*) FROM " + table("DS_SHIPMENT_TRANS_TBL"))[0], "0");
  // Short of cartons passes without "Packing Count Review".
  type(form, "000000000003");
  control(form, "COUNT_REVIEW")->SetAsText("0");
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(rows("SELECT COUNT(*) FROM " + table("DS_SHIPMENT_TRANS_TBL") + " WHERE TRANS_TYPE = 'DS_SHIPMENT_REVIEW'")[0],
            "1");
  EXPECT_EQ(rows("SELECT DS_SHIPMENT FROM " + table("DS_SHIPMENT_TRANS_DETAIL_TBL") + " ORDER BY COUNTER"),
            (std::vector<std::string>{"000000000002", "000000000001", "000000000003"}));
  EXPECT_EQ(rows("SELECT DS_SHIPMENT, SHIPMENT_STATUS, NO_OF_PACKING FROM " + table("DS_SHIPMENT_TBL") +
                 " ORDER BY DS_SHIPMENT")[0],
            before);
}

// The reviewed delivery document brings its receiver (and the name), and
// its number stays on the review's header and every row.
TEST_P(Review_Form_Test, TheReviewedDeliveryBringsItsReceiver) {
  row("DS_SHIPMENT_TRANS_TBL", {{"TRANS_TYPE", "DLV"}, {"DS_SHIPMENT_TRANS", "00000007"}, {"RECEIVER", "010001"},
                                {"TRANS_DATE", "2024-03-18"}});
  auto& form = open<TT_DS_SHIPMENT_Review>("TT_DS_SHIPMENT_Review", LATIN);
  ASSERT_EQ(enter(form, "DS_SHIPMENT_DLV", "00000007"), kLogicTrue) << last_box();
  EXPECT_EQ(control(form, "RECEIVER")->GetAsText(), "010001");
  EXPECT_EQ(control(form, "RECEIVER_NAME_DISPLAY")->GetAsText(), "Receiver");
  control(form, "COUNT_REVIEW")->SetAsText("0");
  form.Fill_BtnClick(nullptr);
  type(form, "000000000001000000000002000000000003");
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(rows("SELECT DS_SHIPMENT_DLV, RECEIVER FROM " + table("DS_SHIPMENT_TRANS_TBL") +
                 " WHERE TRANS_TYPE = 'DS_SHIPMENT_REVIEW'"),
            std::vector<std::string>{"00000007|010001"});
  EXPECT_EQ(rows("SELECT DISTINCT DS_SHIPMENT_DLV FROM " + table("DS_SHIPMENT_TRANS_DETAIL_TBL") +
                 " WHERE TRANS_TYPE = 'DS_SHIPMENT_REVIEW'"),
            std::vector<std::string>{"00000007"});
  // Another delivery's number that does not exist is refused.
  form.Clear_Form();
  messages_.clear();
  EXPECT_EQ(enter(form, "DS_SHIPMENT_DLV", "00000099"), kLogicFalse);
}

}  // namespace
}  // namespace vdo
