// Thousands of damaged copies of a small workbook: bytes flipped in one
// XML part (re-packed, so the parsers meet the damage), bytes flipped in
// the archive itself, and the archive cut. Each read must end with a
// status, and a failed read leaves no cells. Run under AddressSanitizer a
// read outside a buffer fails the test.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>

#include "kit/python_oracle.h"
#include "kit/temp_dir.h"
#include "platform/spreadsheet.h"
#include "xlsx_parts.h"

namespace vdo {
namespace {

// Feeds the workbook reader thousands of damaged files and checks that each read returns one of
// the expected statuses and that a refused file leaves no rows. Both tests follow one path: build
// a good workbook, keep its bytes, then in a loop damage a fresh copy, write it over the same file
// and read it with new cells. At the end they check that damage was in fact reported, so the loop
// cannot pass by producing only harmless changes. The random generators have fixed seeds, so a
// copy number in a failure message can be reached again by running the same build.
TEST(Spreadsheet_Fuzz, Mutated_Copies_Give_Statuses) {
  Temp_Dir dir("vdo_sheet_fuzz");
  const test::Xlsx_Parts base = test::Base_Parts(
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" s=\"1\"><v>45356</v></c>"
      "<c r=\"C1\" t=\"b\"><v>1</v></c></row>"
      "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c><c r=\"B2\"><v>12.5</v></c>"
      "<c r=\"C2\" t=\"inlineStr\"><is><t>in_x0041_line</t></is></c></row>",
      "<si><t>plain</t></si><si><r><t>ri</t></r><r><t>ch</t></r></si>",
      "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"yyyy/mm/dd\"/></numFmts>"
      "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/></cellXfs>");
  const std::string whole_path = dir.file("whole.xlsx");
  ASSERT_TRUE(test::Write_Xlsx_Parts(whole_path, base));
  const std::string whole = Read_File_Bytes(whole_path);
  {
    // The undamaged workbook has to read well first; otherwise the failures below would say
    // nothing about the damage. The last cell also shows the _x0041_ escape turning into "A".
    Sheet_Cells cells;
    std::string message;
    ASSERT_EQ(Read_First_Sheet(whole_path, cells, message), kSheet_Ok) << message;
    ASSERT_EQ(cells.Cell(2, 3), "inAline");
  }

  std::mt19937 random(20240305);
  // Mostly characters that carry meaning in XML, references and numbers, so that the damage often
  // reaches past the XML parser. The last two bytes form one UTF-8 letter, but bytes are picked
  // singly, so a lone half can make the text invalid.
  const std::string noise = "<>/\"=&;0123456789-:x_ \xD8\xB9";
  // Indexed by the negated status, so it holds statuses from 0 down to -4.
  int counts[5] = {};
  const std::string path = dir.file("copy.xlsx");
  for (int i = 0; i < 3000; ++i) {
    // The three kinds of damage take turns, 1000 copies each.
    const int kind = i % 3;
    if (kind == 0) {
      test::Xlsx_Parts parts = base;
      auto part = parts.begin();
      std::advance(part, random() % parts.size());
      std::string& text = part->second;
      const int flips = 1 + static_cast<int>(random() % 6);
      // An erase can empty the part, and `random() % text.size()` would then divide by zero, so
      // the loop stops there.
      for (int f = 0; f < flips && !text.empty(); ++f) {
        const size_t at = random() % text.size();
        switch (random() % 3) {
          case 0: text[at] = noise[random() % noise.size()]; break;
          // `at` lies inside the text, and erase shortens a count that runs past the end.
          case 1: text.erase(at, 1 + random() % 8); break;
          default: text.insert(at, std::string(1 + random() % 3, noise[random() % noise.size()])); break;
        }
      }
      ASSERT_TRUE(test::Write_Xlsx_Parts(path, parts));
    } else if (kind == 1) {
      std::string bytes = whole;
      const int flips = 1 + static_cast<int>(random() % 4);
      // The mask is 1 to 255 and never 0, so each flip changes the byte it hits.
      for (int f = 0; f < flips; ++f) bytes[random() % bytes.size()] ^= static_cast<char>(1 + random() % 255);
      Write_File_Bytes(path, bytes);
    } else {
      // Keeps from 0 to size - 1 bytes, so at least one is missing and the file may be empty.
      Write_File_Bytes(path, whole.substr(0, random() % whole.size()));
    }
    Sheet_Cells cells;
    std::string message;
    const int status = Read_First_Sheet(path, cells, message);
    // kSheet_Cannot_Open is not accepted here: the file was just written, so failing to open it
    // would be a fault of its own.
    ASSERT_TRUE(status == kSheet_Ok || status == kSheet_Not_Workbook || status == kSheet_Damaged)
        << "copy " << i << " status " << status;
    if (status != kSheet_Ok) {
      EXPECT_FALSE(message.empty()) << "copy " << i;
      EXPECT_EQ(cells.Max_Row(), 0) << "copy " << i;
    }
    ++counts[-status];
  }
  // The mutations reach both outcomes.
  EXPECT_GT(counts[0], 0);
  EXPECT_GT(counts[-kSheet_Damaged], 0);
}

}  // namespace
}  // namespace vdo

namespace vdo {
namespace {

// The same for the old binary format: damaged copies of a workbook xlwt
// wrote give statuses.
TEST(Spreadsheet_Fuzz, Mutated_Xls_Copies_Give_Statuses) {
  Temp_Dir dir("vdo_sheet_fuzz");
  const std::string whole_path = dir.file("whole.xls");
  std::string out;
  // Thirty rows with an Arabic text, a number and a styled date give the damage strings, numbers
  // and formats to hit.
  ASSERT_TRUE(Run_Python(dir.path().string(), "make.py", R"PY(
import sys, datetime, xlwt
book = xlwt.Workbook()
sheet = book.add_sheet("First")
for r in range(30):
    sheet.write(r, 0, "نص %d" % r)
    sheet.write(r, 1, r * 1.5)
    sheet.write(r, 2, datetime.date(2024, 3, 5), xlwt.easyxf(num_format_str="YYYY-MM-DD"))
book.save(sys.argv[1])
)PY", "'" + whole_path + "'", out)) << out;
  const std::string whole = Read_File_Bytes(whole_path);
  std::mt19937 random(20240306);
  const std::string path = dir.file("copy.xls");
  int damaged = 0;
  for (int i = 0; i < 1000; ++i) {
    std::string bytes = whole;
    // Even copies have one to six bytes changed, odd ones are cut short: 500 of each.
    if (i % 2 == 0) {
      const int flips = 1 + static_cast<int>(random() % 6);
      for (int f = 0; f < flips; ++f) bytes[random() % bytes.size()] ^= static_cast<char>(1 + random() % 255);
    } else {
      bytes.resize(random() % bytes.size());
    }
    Write_File_Bytes(path, bytes);
    Sheet_Cells cells;
    std::string message;
    const int status = Read_First_Sheet(path, cells, message);
    ASSERT_TRUE(status == kSheet_Ok || status == kSheet_Not_Workbook || status == kSheet_Damaged)
        << "copy " << i << " status " << status;
    if (status != kSheet_Ok) {
      EXPECT_EQ(cells.Max_Row(), 0) << "copy " << i;
    }
    // The comparison adds 1 for a damaged copy and 0 otherwise.
    damaged += status == kSheet_Damaged;
  }
  EXPECT_GT(damaged, 0);
}

}  // namespace
}  // namespace vdo
