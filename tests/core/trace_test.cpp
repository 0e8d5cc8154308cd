// The trace list under a pinned clock, and the names of report folders and
// report files, with folders that exist under another case.
#include "core/trace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pinned_clock.h"

namespace vdo {
namespace {

namespace fs = std::filesystem;

TEST(TraceList, TimeStampedLines) {
  Pinned_Clock pin(T_Clock_Time{2025, 1, 9, 8, 5, 3, 0});
  // The list is shared by the whole program, so lines from earlier work are dropped first.
  Clear_Trace_Lines();
  Add_Trace_Line("one");
  Add_Trace_Line("two");
  // An empty text still makes a line, with the time and the separator.
  Add_Trace_Line("");
  const TStringList& lines = Get_Trace_Lines();
  EXPECT_EQ(lines, (TStringList{"08:05:03  --  one", "08:05:03  --  two", "08:05:03  --  "}));
  EXPECT_EQ(&Get_Trace_Lines(), &lines);  // the list itself, not a copy

  // Starting drops the old lines and adds the new one. The change shows through the reference
  // taken above.
  Start_Trace_Lines("again");
  EXPECT_EQ(lines, (TStringList{"08:05:03  --  again"}));
  Clear_Trace_Lines();
  EXPECT_TRUE(lines.empty());
}

// The name is R, the module number in base 36 with at least two digits, then the report number
// with at least three. Module 12 is C, so "12" and "5" give R0C005. 1295 is 35 * 36 + 35, or ZZ,
// and 1296 needs three digits, 100. Longer numbers are not cut, and an empty report number counts
// as 000.
TEST(ReportNames, BaseNamesFromModuleAndReportNumbers) {
  struct Case { std::string module_no; std::string report_no; std::string want; };
  const std::vector<Case> cases = {
      {"12", "5", "R0C005"},   {"7", "1", "R07001"},      {"36", "10", "R10010"},
      {"1295", "999", "RZZ999"}, {"1296", "1", "R100001"}, {"12", "1234", "R0C1234"},
      {"0", "", "R00000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Report_Base_Name("DS", c.module_no, c.report_no), c.want) << c.module_no;
    // The module id does not enter the name.
    EXPECT_EQ(Report_Base_Name("GL", c.module_no, c.report_no), c.want) << c.module_no;
  }
}

class ReportFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs at the same time apart. The closing slash is
    // needed because the tests append folder names directly.
    base_ = (fs::temp_directory_path() /
             ("vdo_trace_test_" + std::to_string(getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                .string() +
            "/";
    // Clears away what a broken-off run with the same name may have left.
    fs::remove_all(base_);
    fs::create_directories(base_);
  }
  void TearDown() override { fs::remove_all(base_); }

  std::string base_;
};

TEST_F(ReportFolders, MissingFoldersGetTheSystemSpelling) {
  EXPECT_EQ(Rep_Folder(base_), base_ + "Rep/");
  EXPECT_EQ(RepImg_Folder(base_), base_ + "RepImg/");
  EXPECT_EQ(Pdf_Folder(base_), base_ + "PDF/");
  EXPECT_EQ(Temp_Folder(base_), base_ + "Temp/");
  EXPECT_EQ(Report_File_Name(base_, "DS", "12", "5"), base_ + "Rep/R0C005.RPT");
  // The image name has no extension, unlike the report file name above.
  EXPECT_EQ(Report_Image_Name(base_, "DS", "12", "5"), base_ + "RepImg/R0C005");
  // A base folder that does not exist at all.
  EXPECT_EQ(Report_File_Name("/no/such/App/", "DS", "12", "5"), "/no/such/App/Rep/R0C005.RPT");
  EXPECT_EQ(Report_Image_Name("/no/such/App/", "DS", "12", "5"), "/no/such/App/RepImg/R0C005");
}

TEST_F(ReportFolders, ExistingNamesAreFoundIgnoringCase) {
  fs::create_directories(base_ + "REP");
  fs::create_directories(base_ + "repimg");
  fs::create_directories(base_ + "pdf");
  std::ofstream(base_ + "REP/r0c005.rpt") << "x";
  EXPECT_EQ(Rep_Folder(base_), base_ + "REP/");
  EXPECT_EQ(RepImg_Folder(base_), base_ + "repimg/");
  EXPECT_EQ(Pdf_Folder(base_), base_ + "pdf/");
  EXPECT_EQ(Temp_Folder(base_), base_ + "Temp/");
  EXPECT_EQ(Report_File_Name(base_, "DS", "12", "5"), base_ + "REP/r0c005.rpt");
  // No such file exists, so the name comes out in upper case, but inside the folder as it is
  // spelled on disk.
  EXPECT_EQ(Report_File_Name(base_, "DS", "12", "6"), base_ + "REP/R0C006.RPT");
  EXPECT_EQ(Report_Image_Name(base_, "DS", "12", "5"), base_ + "repimg/R0C005");
}

TEST_F(ReportFolders, TheSystemSpellingWinsWhenBothExist) {
  // Two folders that differ only in case need a case-sensitive file system.
  fs::create_directories(base_ + "REP");
  fs::create_directories(base_ + "Rep");
  EXPECT_EQ(Rep_Folder(base_), base_ + "Rep/");
  // A name with no match comes back as it was asked for, joined to the folder.
  EXPECT_EQ(Entry_Name_In(base_, "nothing"), base_ + "nothing");
}

}  // namespace
}  // namespace vdo
