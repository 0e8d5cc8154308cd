// File names and folders, text files, the error log and the version text.
#include "session/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/pinned_clock.h"
#include "data/sys_table_utils.h"
#include "files_fixture.h"
#include "session/version.h"

namespace vdo {
namespace {

using testing_files::Files_Test;

// Runs without the fixture, since the rows are only names and none of them is created on disk.
TEST(Files, NamesSplitAtTheDotsOfTheNamePartOnly) {
  struct Row {
    std::string name, ext, without, pdf, dir;
  };
  // The extension is what follows the last dot, while removing or changing it cuts at the first
  // dot of the name part: "/data/report.old.txt" has the extension "txt" but becomes
  // "/data/report" and "/data/report.pdf", so "old" is lost too. Dots in folder names do not
  // count, so "/a.b/c.d/name" has no extension and only gains ".pdf".
  const std::vector<Row> rows = {
      // name                       Get_File_Ext  Remove_File_Ext        Change_File_Ext(pdf)      Get_File_Dir
      {"report.old.txt", "txt", "report", "report.pdf", ""},
      {"/data/report.old.txt", "txt", "/data/report", "/data/report.pdf", "/data"},
      {"/home/u/.cache/x", "", "/home/u/.cache/x", "/home/u/.cache/x.pdf", "/home/u/.cache"},
      {"/a.b/c.d/name", "", "/a.b/c.d/name", "/a.b/c.d/name.pdf", "/a.b/c.d"},
      {"noext", "", "noext", "noext.pdf", ""},
      {"/root.txt", "txt", "/root", "/root.pdf", "/"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Get_File_Ext(row.name), row.ext) << row.name;
    EXPECT_EQ(Remove_File_Ext(row.name), row.without) << row.name;
    EXPECT_EQ(Change_File_Ext(row.name, "pdf"), row.pdf) << row.name;
    // The folder comes back without its closing slash, except for the root, which stays "/". A
    // bare name gives an empty text.
    EXPECT_EQ(Get_File_Dir(row.name), row.dir) << row.name;
  }
  EXPECT_EQ(Make_Valid_Name("a-b c.d_1"), "a_b_c_d_1");
  EXPECT_EQ(Sys_Connection_File_Name("/d/"), "/d/OrvaneINI.CFG");
  EXPECT_EQ(Local_Connection_File_Name("/p/"), "/p/OrvaneLOC.CFG");
}

TEST_F(Files_Test, FoldersAreMadeAndFilesFoundWithoutRegardToCase) {
  // A name without a folder part needs no folder, so the call succeeds, and it does not create the
  // file itself.
  EXPECT_EQ(Force_File_Dir("bare_name.txt"), kLogicTrue);
  EXPECT_FALSE(std::filesystem::exists("bare_name.txt"));
  EXPECT_EQ(Force_File_Dir(dir_ + "a/b/c/file.txt"), kLogicTrue);
  EXPECT_TRUE(std::filesystem::is_directory(dir_ + "a/b/c"));
  put_file("plain", "x");
  // "plain" is a file, so no folder can be made below it and the call must report failure.
  EXPECT_EQ(Force_File_Dir(dir_ + "plain/sub/file.txt"), kLogicFalse);

  // The name on disk mixes upper and lower case. The calls below ask for it in other spellings and
  // must reach this one file.
  const std::string cfg = put_file("Data/OrvaneINI.CFG", "content");
  EXPECT_EQ(Find_Path_No_Case(dir_ + "DATA/orvaneini.cfg"), cfg);
  // Parts are matched from the left: "data" turns into the existing "Data", and what follows the
  // first missing part stays as it was asked for.
  EXPECT_EQ(Find_Path_No_Case(dir_ + "data/missing/x"), dir_ + "Data/missing/x");
  EXPECT_EQ(File_Is_Exist(dir_ + "data/orvaneini.cfg"), kLogicTrue);
  EXPECT_EQ(File_Is_Exist(dir_ + "data"), kLogicFalse);  // a folder is no file
  // Only the folder part counts here, as no file "anything" exists.
  EXPECT_EQ(File_Dir_Is_Exist(dir_ + "DATA/anything"), kLogicTrue);
  EXPECT_EQ(File_Dir_Is_Exist(dir_ + "nowhere/anything"), kLogicFalse);
  EXPECT_EQ(Load_File_Bytes(dir_ + "data/ORVANEINI.cfg"), "content");
  // A missing file reads as empty text, so this result alone does not tell it from an empty file.
  EXPECT_EQ(Load_File_Bytes(dir_ + "data/none"), "");
  // Writing to a name of another case writes into the file that exists.
  EXPECT_EQ(Append_Line_To_File(dir_ + "data/orvaneini.cfg", "more"), 0);
  // The old content had no line end, so the added line joins it directly. The line end is written
  // after the new text, not before it.
  EXPECT_EQ(read_bytes(cfg), "contentmore\r\n");
  // A count of one shows that the append made no second file under the other spelling.
  EXPECT_EQ(Get_Dir_Files(dir_ + "data/", "*").size(), 1u);

  EXPECT_EQ(Delete_Disk_File(dir_ + "data/ORVANEINI.CFG"), kLogicTrue);
  EXPECT_FALSE(std::filesystem::exists(cfg));
  EXPECT_EQ(Delete_Disk_File(dir_ + "data/ORVANEINI.CFG"), kLogicFalse);
  EXPECT_EQ(Delete_Disk_File(dir_ + "data"), kLogicFalse);

  services_.sessions["S1"].path = dir_ + "data/";
  // On a case-sensitive file system this makes a second folder "data" beside "Data", with the
  // spelling that the session's path uses.
  put_file("data/PREPRN/Invoice.INI", "");
  // The caller gives the bare name. The session's data folder, PREPRN and the INI extension are
  // supplied by the function, and case is ignored.
  EXPECT_EQ(PrePrn_Ini_Is_Exist("S1", "invoice"), kLogicTrue);
  EXPECT_EQ(PrePrn_Ini_Is_Exist("S1", "other"), kLogicFalse);
}

TEST_F(Files_Test, TextFilesAreCp1256LinesEndedByCrLf) {
  const std::string file = dir_ + "new/folder/lines.txt";
  const TStringList lines = {"first", "\xC7\xE1\xD3\xE1\xC7\xE3", "", "last"};
  // Neither "new" nor "folder" exists yet, so saving has to make both.
  EXPECT_EQ(Save_Lines_To_File(file, lines), 0);
  EXPECT_EQ(read_bytes(file), "first\r\n\xC7\xE1\xD3\xE1\xC7\xE3\r\n\r\nlast\r\n");
  // The last CR LF ends the line "last" and does not start an empty fifth one, while the empty
  // third line is kept.
  EXPECT_EQ(Load_Text_File(file), lines);
  EXPECT_EQ(Append_Lines_To_File(file, {"more"}), 0);
  // Appending an empty list succeeds and adds nothing, not even a line end, so "more" stays the
  // last line.
  EXPECT_EQ(Append_Lines_To_File(file, {}), 0);
  EXPECT_EQ(Load_Text_File(file).back(), "more");
  // Saving an empty list is different from appending one: it empties the file.
  EXPECT_EQ(Save_Lines_To_File(file, {}), 0);
  EXPECT_EQ(read_bytes(file), "");
  // A file written elsewhere with LF ends reads alike.
  put_file("lf.txt", "a\nb\n");
  EXPECT_EQ(Load_Text_File(dir_ + "lf.txt"), (TStringList{"a", "b"}));

  EXPECT_EQ(Save_Lines_To_File("  ", lines), kErr_Cannot_Open);
  put_file("blocker", "x");
  EXPECT_GT(Save_Lines_To_File(dir_ + "blocker/lines.txt", lines), 0);  // the system's error number
}

TEST_F(Files_Test, CopyingNeverOverwritesAndListingAndDeletingStayInTheirFolder) {
  // The content is 1.5 MiB with a pattern repeating every 251 bytes. That length does not divide a
  // power of two, so a lost or swapped block shows: byte 1048576 holds 149, not 0.
  std::string big(1048576 + 524288, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i % 251);
  const std::string source = put_file("src/Big.bin", big);
  EXPECT_EQ(Copy_New_File(dir_ + "SRC/big.bin", dir_ + "src/copy.bin"), kLogicTrue);
  EXPECT_EQ(read_bytes(dir_ + "src/copy.bin"), big);
  put_file("src/kept.bin", "kept");
  // The check for an existing target ignores case too, so "KEPT.BIN" counts as taken by
  // "kept.bin".
  EXPECT_EQ(Copy_New_File(source, dir_ + "src/KEPT.BIN"), kLogicFalse);
  EXPECT_EQ(read_bytes(dir_ + "src/kept.bin"), "kept");
  EXPECT_EQ(Copy_New_File(dir_ + "src/none.bin", dir_ + "src/x.bin"), kLogicFalse);
  // Copying does not make the target's folder, unlike saving lines.
  EXPECT_EQ(Copy_New_File(source, dir_ + "no_folder/x.bin"), kLogicFalse);

  put_file("tree/b.TXT", "");
  put_file("tree/a.txt", "");
  put_file("tree/c.log", "");
  // A folder whose name matches the mask, to show that only files are listed.
  put_file("tree/sub.txt/inner.txt", "");
  put_file("tree/sub/deeper/d.txt", "");
  const std::string outside = put_file("outside/keep.txt", "keep");
  std::filesystem::create_directory_symlink(dir_ + "outside", dir_ + "tree/link");
  // The mask ignores case, and the result is sorted, since b.TXT was made first. Files in
  // subfolders are left out.
  EXPECT_EQ(Get_Dir_Files(dir_ + "TREE/", "*.txt"), (TStringList{dir_ + "tree/a.txt", dir_ + "tree/b.TXT"}));
  EXPECT_EQ(Get_Dir_Files(dir_ + "none/", "*"), TStringList{});

  Delete_Dir_Files("tree");  // no folder part: nothing happens
  EXPECT_TRUE(std::filesystem::exists(dir_ + "tree/a.txt"));
  // Files go at every depth of the tree, while the folders that held them stay behind empty.
  Delete_Dir_Files(dir_ + "tree/*.*");
  EXPECT_TRUE(std::filesystem::is_empty(dir_ + "tree/sub/deeper"));
  EXPECT_TRUE(std::filesystem::is_empty(dir_ + "tree/sub.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir_ + "tree/a.txt"));
  // This test of existence follows links, and the folder "outside" is still there, so a false
  // answer means the link itself was removed.
  EXPECT_FALSE(std::filesystem::exists(dir_ + "tree/link"));
  EXPECT_EQ(read_bytes(outside), "keep");
}

TEST_F(Files_Test, ErrorLogEntriesAreWholeAndFramedInAFolderMadeOnDemand) {
  // The version and engine go into each entry's header, so both must be set before the first
  // write.
  Set_Version_Data();
  Main_Data().Set_DBE(dbeFDAC);
  T_Clock_Time moment;
  moment.Year = 2024;
  moment.Month = 3;
  moment.Day = 15;
  moment.Hour = 10;
  moment.Minute = 20;
  moment.Second = 30;
  // Fixes the time while this object lives, so that the headers can be compared as exact text.
  Pinned_Clock clock(moment);
  // The fixture names this folder in the session but does not make it. The first write has to.
  ASSERT_FALSE(std::filesystem::exists(dir_ + "data"));

  EXPECT_EQ(Write_Err_Log("S1", "first failure"), 0);
  EXPECT_EQ(Add_Err_Log("S1", "second failure"), 0);
  // The lines up to End_Err_Log carry no session id. They belong to the entry opened here and
  // share one header and one frame.
  Begin_Err_Log("S1");
  Write_Err_Log_Line("select 1");
  Write_Err_Log_Lines({"from A", "where B"});
  EXPECT_EQ(End_Err_Log(), 0);
  // This call adds the bare line, without stars, header or closing line.
  EXPECT_EQ(Append_Err_Log_Line("S1", "loose line"), 0);

  const std::string stars(200, '*');
  const std::string equals(200, '=');
  const std::string header =
      "  Comp Id : <01>  User Id : <U1>  Date :<2024-03-15>  Time :<10:20:30> - Version V.[250601].1/(10.4.2).1.0.F.64";
  EXPECT_EQ(read_bytes(dir_ + "data/ERRLog.Log"),
            stars + "\r\n" + header + "\r\nfirst failure\r\n" + equals + "\r\n" +  //
                stars + "\r\n" + header + "\r\nsecond failure\r\n" + equals + "\r\n" +
                stars + "\r\n" + header + "\r\nselect 1\r\nfrom A\r\nwhere B\r\n" + equals + "\r\n" +
                "loose line\r\n");

  // A session without a data folder logs into the program folder.
  EXPECT_EQ(Write_Err_Log("unknown", "x"), 0);
  EXPECT_EQ(Load_Text_File(services_.main_path + "ERRLog.Log")[1],
            "  Comp Id : <>  User Id : <>  Date :<2024-03-15>  Time :<10:20:30> - Version "
            "V.[250601].1/(10.4.2).1.0.F.64");
}

TEST_F(Files_Test, VersionTextAndRequiredVersions) {
  Set_Version_Data();
  struct Row {
    T_DBE engine;
    bool develop;
    std::string text;
  };
  // The engine decides the letter before "64": F, A or X, and none for Sqlite. A development build
  // puts DEV ahead of that letter.
  const std::vector<Row> rows = {
      {dbeFDAC, false, "V.[250601].1/(10.4.2).1.0.F.64"},
      {dbeSqlite, false, "V.[250601].1/(10.4.2).1.0.64"},
      {dbeADO, false, "V.[250601].1/(10.4.2).1.0.A.64"},
      {dbeExpress, true, "V.[250601].1/(10.4.2).1.0.DEV.X.64"},
  };
  for (const Row& row : rows) {
    Main_Data().Set_DBE(row.engine);
    // The set is shared by the whole program, so it is emptied for each row and again after the
    // loop. Otherwise DEV would stay in later texts.
    Compile_Type().clear();
    if (row.develop) Compile_Type().insert(cmDevelop);
    EXPECT_EQ(Get_Version_Text(), row.text);
  }
  Compile_Type().clear();
  Main_Data().Set_DBE(dbeFDAC);
  // Empty numbers are filled in by Get_Version_Text, which also writes the value back into the
  // shared data, as the check of FixBug_No shows.
  Main_Data().FixBug_No = "";
  Main_Data().Upgrade_No = "";
  EXPECT_EQ(Get_Version_Text(), "V.[250601].1/(10.4.2).1.0.F.64");
  EXPECT_EQ(Main_Data().FixBug_No, "0");

  // Versions compare as text, not as numbers, against the program's 250601. "26" is therefore
  // newer, since "6" follows "5" in the second place, while "2506" is a shorter beginning and
  // passes. An empty text requires nothing.
  const std::vector<std::pair<std::string, int>> required = {
      {"250601", 0}, {"250602", kErr_Old_Version}, {"26", kErr_Old_Version}, {"", 0}, {"2506", 0}};
  for (const auto& [version, status] : required) EXPECT_EQ(Check_Valid_Version(version), status) << version;
}

}  // namespace
}  // namespace vdo
