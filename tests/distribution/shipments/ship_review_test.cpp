// The review's scans and checks without a screen: the wedge reader's text
// taken at its length, the counting and colours of each scan, and the
// error lines that refuse the save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/codec.h"
#include "distribution/shipments/ship_review.h"

namespace vdo {
namespace {

TEST(Ship_Review, ScanTakenAtItsLength) {
  struct Case {
    const char* text;
    bool cartons;
    bool taken;
    const char* code;
    const char* carton;
  } cases[] = {
      // text        cartons taken code     carton
      {"", false, false, "", ""},
      {"12345", false, false, "", ""},
      {"123456", false, true, "123456", ""},
      {"1234567", false, false, "", ""},
      {"123456", true, false, "", ""},
      {"1234560", true, false, "", ""},
      {"12345601", true, true, "123456", "01"},
  };
  for (const Case& c : cases) {
    std::string code = "?", carton = "?";
    EXPECT_EQ(Take_Scan(c.text, 6, c.cartons, code, carton), c.taken) << c.text;
    if (c.taken) {
      EXPECT_EQ(code, c.code) << c.text;
      EXPECT_EQ(carton, c.carton) << c.text;
    }
  }
}

// Three shipments of 3, 1 and 2 cartons; each step scans and states the
// answer, the row painted and the scanned row's count and colour.
TEST(Ship_Review, ScansCountCartonsAndPaintRows) {
  using C = Review_Colour;
  struct Step {
    const char* code;
    const char* carton;
    int status;
    int row;
    int count;
    C colour;
  };
  auto run = [](bool cartons, const std::vector<Step>& steps) {
    std::vector<Review_Row> rows(3);
    rows[0].shipment = "S1", rows[0].packing = 3;
    rows[1].shipment = "S2", rows[1].packing = 1;
    rows[2].shipment = "S3", rows[2].packing = 2;
    int n = 0;
    for (const Step& s : steps) {
      ++n;
      int row = -2;
      EXPECT_EQ(Review_Scan(rows, s.code, s.carton, cartons, row), s.status) << "step " << n;
      EXPECT_EQ(row, s.row) << "step " << n;
      for (const Review_Row& r : rows)
        if (r.shipment == s.code) {
          EXPECT_TRUE(r.exist) << "step " << n;
          EXPECT_EQ(r.count, s.count) << "step " << n;
          EXPECT_EQ(r.colour, s.colour) << "step " << n;
        }
    }
  };
  run(true, {
                //  code  carton status  row count colour
                {"S1", "01", 0, 0, 1, C::yellow},
                {"S1", "02", 0, 0, 2, C::yellow},
                {"S1", "03", 0, 0, 3, C::green},
                {"S1", "04", 0, 0, 4, C::green},  // a carton beyond the packing still counts
                {"S1", "02", -1116, -1, 4, C::green},
                {"S2", "01", 0, 1, 1, C::green},
                {"SX", "01", -1225, -1, 0, C::none},
            });
  run(false, {
                 {"S3", "", 0, 2, 1, C::green},
                 {"S3", "", 0, 2, 2, C::green},
                 {"S3", "", -1116, -1, 2, C::green},
                 {"S2", "", 0, 1, 1, C::green},
                 {"S2", "", -1116, -1, 1, C::green},
             });
}

TEST(Ship_Review, CheckNamesEveryUnseenOrShortShipment) {
  std::vector<Review_Row> rows(3);
  rows[0].shipment = "S1", rows[0].packing = 3, rows[0].exist = true, rows[0].count = 1;
  rows[1].shipment = "S2", rows[1].packing = 1;
  rows[2].shipment = "S3", rows[2].packing = 2, rows[2].exist = true, rows[2].count = 2;
  const std::string rule(35, '=');
  const TStringList with_count = {Utf8_To_Cp1256("   بوالص بها أخطاء    "),
                                  rule,
                                  "          S1" + Utf8_To_Cp1256("  عدد الكراتين الناقصة =") + "2",
                                  rule,
                                  "     S2" + Utf8_To_Cp1256("   غير موجودة"),
                                  rule};
  EXPECT_EQ(Check_Review_Lines(rows, true), with_count);
  const TStringList without_count = {with_count[0], rule, with_count[4], rule};
  EXPECT_EQ(Check_Review_Lines(rows, false), without_count);
  rows[1].exist = true;
  EXPECT_TRUE(Check_Review_Lines(rows, false).empty());
  rows[0].count = 3;
  rows[1].count = 1;
  EXPECT_TRUE(Check_Review_Lines(rows, true).empty());
}

}  // namespace
}  // namespace vdo
