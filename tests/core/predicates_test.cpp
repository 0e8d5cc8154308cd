// Status predicates, time texts, number routines, names and codes,
// permission letters and the small SQL text routines.
#include "core/predicates.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pinned_clock.h"

namespace vdo {
namespace {

TEST(Predicates, StatusIndexAndPositionTests) {
  // The calls run while the table is built, so each row carries its result and the name printed on
  // failure.
  struct Case { const char* name; bool got; bool want; };
  // Status 0 is the one success, so positive codes such as 20001 are errors as much as negative
  // ones. The index tests count from 0 and treat 0 as found, whereas the position tests count from
  // 1 and treat 0 as not found.
  const Case cases[] = {
      {"No_Error 0", No_Error(0), true},
      {"No_Error -1051", No_Error(-1051), false},
      {"No_Error_Status 20001", No_Error_Status(20001), false},
      {"Is_Error 0", Is_Error(0), false},
      {"Is_Error 5", Is_Error(5), true},
      {"Is_Greater 2 1", Is_Greater(2, 1), true},
      {"Is_Greater 1 1", Is_Greater(1, 1), false},
      {"Is_Positive 0", Is_Positive(0), false},
      {"Is_Positive 0.5", Is_Positive(0.5L), true},
      {"Not_Positive 0", Not_Positive(0), true},
      {"Is_Not_Negative 0 (index found)", Is_Not_Negative(0), true},
      {"Is_Not_Negative2 -1", Is_Not_Negative2(-1), false},
      {"Is_Negative -1 (not found)", Is_Negative(-1), true},
      {"Is_Negative2 0", Is_Negative2(0), false},
      {"Is_Pos_Found 1", Is_Pos_Found(1), true},
      {"Is_Pos_Found 0", Is_Pos_Found(0), false},
      {"Pos_Not_Found 0", Pos_Not_Found(0), true},
      {"Pos_Not_Found 3", Pos_Not_Found(3), false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;

  EXPECT_EQ(No_Error_Logic(0), '1');
  EXPECT_EQ(No_Error_Logic(-1), '0');
  // Only '0' turns into the failing status -1; an unknown letter such as 'x' counts as success.
  EXPECT_EQ(Logic2Status('0'), -1);
  EXPECT_EQ(Logic2Status('1'), 0);
  EXPECT_EQ(Logic2Status('x'), 0);
}

TEST(Predicates, AssignedWorksForRawAndOwningPointers) {
  int value = 1;
  int* raw = &value;
  int* none = nullptr;
  auto owned = std::make_unique<int>(2);
  std::unique_ptr<int> empty;
  EXPECT_TRUE(Is_Assigned(raw));
  EXPECT_TRUE(Not_Assigned(none));
  // A unique_ptr cannot be copied, so passing it by name works only because the predicate leaves
  // the ownership with owned.
  EXPECT_TRUE(Is_Assigned(owned));
  EXPECT_TRUE(Not_Assigned(empty));
}

TEST(TimeTexts, SplitTimeText) {
  struct Case { const char* name; std::string text; std::string sep; Time_Rec want; };
  // AM_PM is 1 for an evening mark, 0 for a morning mark and -1 when there is none. Missing parts
  // are 0, so "7" and "7:0:0" cannot be told apart. The Arabic marks are single bytes, written as
  // escapes.
  const std::vector<Case> cases = {
      {"hour and minute with PM", "10:30 PM", ":", {10, 30, 0, 1}},
      {"hour alone", "7", ":", {7, 0, 0, -1}},
      {"lower-case mark between blanks", "  3:5:7 pm ", ":", {3, 5, 7, 1}},
      {"AM", "9:15:20AM", ":", {9, 15, 20, 0}},
      {"Arabic morning mark", "9:15 \xD5", ":", {9, 15, 0, 0}},
      {"Arabic evening mark", "8:40 \xE3", ":", {8, 40, 0, 1}},
      {"other separator", "11.20.05", ".", {11, 20, 5, -1}},
      {"part after the second stops at a separator", "1:2:3:4", ":", {1, 2, 3, -1}},
      {"unreadable parts read as 0", "x:y", ":", {0, 0, 0, -1}},
      {"empty text", "", ":", {0, 0, 0, -1}},
  };
  for (const auto& c : cases) {
    const Time_Rec r = Split_Time_Text(c.text, c.sep);
    EXPECT_EQ(r.Hour, c.want.Hour) << c.name;
    EXPECT_EQ(r.Minute, c.want.Minute) << c.name;
    EXPECT_EQ(r.Second, c.want.Second) << c.name;
    EXPECT_EQ(r.AM_PM, c.want.AM_PM) << c.name;
  }
}

TEST(TimeTexts, TwentyFourHourTextKeepsNoonAndMidnight) {
  struct Case { const char* name; std::string text; std::string want; };
  // Hour and minute are padded to two digits but the second is written as it is: "3:5:7 PM"
  // becomes 3 + 12 = 15, then "05", then "7". Hour 12 is the special case, as adding 12 at noon
  // would give 24 and leaving it at midnight would give noon.
  const std::vector<Case> cases = {
      {"PM adds 12", "3:5:7 PM", "15:05:7"},
      {"no second", "10:30 PM", "22:30:0"},
      {"AM unchanged", "9:05 AM", "09:05:0"},
      {"no mark", "21:00:59", "21:00:59"},
      {"noon stays 12", "12:15 PM", "12:15:0"},
      {"midnight becomes 0", "12:15 AM", "00:15:0"},
      {"Arabic evening mark", "7:45 \xE3", "19:45:0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Time_Text24(c.text, ":"), c.want) << c.name;
}

TEST(TimeTexts, TimeAsNumber) {
  // Minutes and seconds are placed as decimal digits, not as parts of an hour: 10:30:15 is 10 +
  // 30/100 + 15/10000 = 10.3025. These numbers can be compared for order, but their differences
  // are not durations.
  EXPECT_NEAR(static_cast<double>(Time_Text2Num("10:30:15")), 10.3025, 1e-12);
  EXPECT_NEAR(static_cast<double>(Time_Text2Num("7:05")), 7.05, 1e-12);
  EXPECT_NEAR(static_cast<double>(Time_Text2Num("10:00")), 10.0, 1e-12);
  // The PM mark is not applied, so the evening time gives the same number as 10:30 in the morning.
  EXPECT_NEAR(static_cast<double>(Time_Text2Num("10:30 PM")), 10.3, 1e-12);
}

TEST(TimeTexts, ClockTextsReadThePinnedClock) {
  const T_Clock_Time moment{2025, 3, 4, 7, 8, 9, 250};
  // Holds the clock until the end of the test, when its destructor puts the former source back.
  Pinned_Clock pin(moment);
  EXPECT_EQ(Now_Time_Text(), "07:08:09");
  // Takes the moment it is given, so the pinned clock has no part in this result.
  EXPECT_EQ(Time2Text(T_Clock_Time{2025, 3, 4, 23, 59, 5, 0}), "23:59:05");
  // Starting from -1 shows that each of the four outputs is really written.
  int h = -1, m = -1, s = -1, ms = -1;
  Decode_Time_Rec(moment, h, m, s, ms);
  EXPECT_EQ((std::vector<int>{h, m, s, ms}), (std::vector<int>{7, 8, 9, 250}));
  Time_Rec rec{1, 2, 3, 1};
  Clear_Time_Rec(rec);
  // The mark is cleared to -1 and not 0, because 0 would mean morning.
  EXPECT_EQ((std::vector<int>{rec.Hour, rec.Minute, rec.Second, rec.AM_PM}),
            (std::vector<int>{0, 0, 0, -1}));
}

TEST(FracAndDivision, FractionDigits) {
  struct Case { const char* name; long double x; int width; std::string want; };
  // The width is a minimum: 12.5 is padded to "50", while 1.125 keeps its three digits. The sign
  // is dropped, so -3.75 gives "75".
  const std::vector<Case> cases = {
      {"two decimals", 12.34L, 2, "34"},
      {"one decimal padded", 12.5L, 2, "50"},
      {"whole number", 12, 2, "00"},
      {"zero to width 3", 0, 3, "000"},
      {"leading zero of the cents kept", 12.05L, 2, "05"},
      {"never cut", 1.125L, 2, "125"},
      {"negative", -3.75L, 2, "75"},
  };
  for (const auto& c : cases) EXPECT_EQ(Frac_Digits_Text(c.x, c.width), c.want) << c.name;
  EXPECT_EQ(Frac_Digits(12.34L), 34);
  // As a number the leading zero is lost: 12.05 gives 5 here, where the text form gives "05".
  EXPECT_EQ(Frac_Digits(12.05L), 5);
  EXPECT_EQ(Frac_Digits(12), 0);
  // Unlike the digit routines, this one keeps the sign of the value.
  EXPECT_NEAR(static_cast<double>(Frac_Num(-2.25L)), -0.25, 1e-15);
}

TEST(FracAndDivision, DivisionAndRemainder) {
  struct Case { const char* name; long double got; long double want; };
  // A zero divisor gives 0 instead of an error. Div_Int and Mod_Num also give 0 for a negative
  // first argument, unlike the C++ operators. Mod_Num cuts fractions first, so 5.5 and 2 become 5
  // mod 2 = 1. The casts let integer and floating results share one column.
  const Case cases[] = {
      {"Safe_Div 1/0", Safe_Div(1, 0), 0},
      {"Safe_Div 7/2", Safe_Div(7, 2), 3.5L},
      {"Div_Int 7/2", static_cast<long double>(Div_Int(7, 2)), 3},
      {"Div_Int negative a", static_cast<long double>(Div_Int(-7, 2)), 0},
      {"Div_Int zero b", static_cast<long double>(Div_Int(7, 0)), 0},
      {"Mod_Num 17 5", Mod_Num(17, 5), 2},
      {"Mod_Num 5 0", Mod_Num(5, 0), 0},
      {"Mod_Num negative", Mod_Num(-5, 3), 0},
      {"Mod_Num fraction truncated", Mod_Num(5.5L, 2), 1},
      {"Mod_Num smaller a", Mod_Num(3, 5), 3},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
  EXPECT_EQ(Remove_Commas("1,234,567.5"), "1234567.5");
}

TEST(CoreRecords, ClearAndCopyRecords) {
  T_DB_Data data{"/data/", "ERP", "srv", "SQLITE", "SQLITE", "sa", "pw", SYS_DB_TYPE, "7"};
  Clear_DB_Data(data);
  // Joining the eight texts checks them together, since the result is empty only if each one is. A
  // failure prints whatever was left over.
  EXPECT_EQ(data.DB_Path + data.Sql_DB_Name + data.Server_Name + data.Driver_Name +
                data.Native_Driver_Name + data.User_Name + data.Password + data.db_id,
            "");
  // The type is checked apart from the texts because clearing leaves it at SYS_DB_TYPE, not at an
  // empty value.
  EXPECT_EQ(data.DB_Type, SYS_DB_TYPE);

  t_coordinate c{1, 2, 3, 4};
  Clear_Coordinate(c);
  EXPECT_EQ((std::vector<int>{c.left, c.top, c.width, c.height}), (std::vector<int>{0, 0, 0, 0}));
  // The right and bottom edges land in width and height unchanged.
  Rect2Coordinate(T_Rect{10, 20, 110, 70}, c);
  EXPECT_EQ((std::vector<int>{c.left, c.top, c.width, c.height}),
            (std::vector<int>{10, 20, 110, 70}));
}

TEST(ModuleAndFileNames, ModuleNames) {
  EXPECT_EQ(Module_Latin_Name("GL"), "General Ledger");
  EXPECT_EQ(Module_Latin_Name("PS"), "Point of Sales");
  // PS and PO are two codes for the same module name, while PM and other unknown codes give an
  // empty name.
  EXPECT_EQ(Module_Latin_Name("PO"), "Point of Sales");
  EXPECT_EQ(Module_Latin_Name("PM"), "");
  EXPECT_EQ(Module_Latin_Name("gl"), "");  // the code is compared exactly
  EXPECT_EQ(Module_Latin_Name("DS"), "");
  // The Arabic names are compared byte by byte and written as escapes, so the encoding of the
  // source file does not matter.
  EXPECT_EQ(Module_Arabic_Name("SA"), "\xC7\xE1\xE3\xC8\xED\xDA\xC7\xCA");
  EXPECT_EQ(Module_Arabic_Name("PO"), "\xE4\xDE\xC7\xD8\x20\xC7\xE1\xC8\xED\xDA");
  EXPECT_EQ(Module_Arabic_Name("HR"),
            "\xC7\xE1\xE3\xE6\xC7\xD1\xCF\x20\xC7\xE1\xC8\xD4\xD1\xED\xC9");
  EXPECT_EQ(Module_Arabic_Name("PM"), "");
  EXPECT_EQ(Module_Arabic_Name("XX"), "");
}

TEST(ModuleAndFileNames, TableModuleId) {
  struct Case { std::string id; std::string want; };
  // Several module codes share one table module: PY and PA go to HR, RM and RT to RS, and GL, SA,
  // ET and LC to CC. The other codes here come back in upper case, and an empty id stays empty.
  const std::vector<Case> cases = {
      {"py", "HR"}, {"PA", "HR"}, {"rm", "RS"}, {"RT", "RS"}, {"gl", "CC"}, {"SA", "CC"},
      {"ET", "CC"}, {"LC", "CC"}, {"DS", "DS"}, {"hr", "HR"}, {"ds", "DS"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Table_Module_Id(c.id), c.want) << c.id;
}

TEST(ModuleAndFileNames, StreamTypesAndImageFiles) {
  // These types each have a text of their own and must survive the round trip. stText is left out
  // because it is written as "ANY", which cannot lead back to it.
  const t_stream_Type named[] = {stico, stBmp, stGif, stjpg, stPng, stWord, stExcel, stPDF};
  for (auto t : named) EXPECT_EQ(Text2Stream_Type(Stream_Type2Text(t)), t) << Stream_Type2Text(t);
  EXPECT_EQ(Stream_Type2Text(stAny), "ANY");
  EXPECT_EQ(Stream_Type2Text(stText), "ANY");
  EXPECT_EQ(Text2Stream_Type("png"), stPng);
  EXPECT_EQ(Text2Stream_Type("TXT"), stAny);
  EXPECT_TRUE(Is_Image_Stream_Type(stjpg));
  EXPECT_FALSE(Is_Image_Stream_Type(stPDF));
  EXPECT_FALSE(Is_Image_Stream_Type(stAny));

  struct Case { std::string name; bool want; };
  // The last extension decides, ignoring case. A name without a dot is tested whole, so "jpg"
  // counts as an image, but a dot in a folder name, as in "dir.png/file", does not make one.
  const std::vector<Case> cases = {
      {"logo.jpg", true},  {"photo.JPEG", true},   {"a.b.png", true},  {"icon.ico", true},
      {"x.bmp", true},     {"anim.gif", true},     {"report.pdf", false}, {"jpg", true},
      {"jpeg", true},      {"photo.", false},      {"dir.png/file", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Is_Image_File_Name(c.name), c.want) << c.name;
}

TEST(ModuleAndFileNames, KeysAndFullNames) {
  struct Case { const char* name; std::string got; std::string want; };
  // Only the flag '1' gives an underscore; any other gives a dash. The key is upper-cased only
  // when a part is really added: with an empty or blank part the text keeps its case.
  const std::vector<Case> cases = {
      {"underscore for '1'", Compose_Key("ITEM", "01", '1'), "ITEM_01"},
      {"dash for '0'", Compose_Key("ITEM", "01", '0'), "ITEM-01"},
      {"dash for any other flag", Compose_Key("item", "a", 'x'), "ITEM-A"},
      {"empty part leaves the text", Compose_Key("item ", "", '1'), "item "},
      {"blank part leaves the text", Compose_Key_Id("item", "  ", '1'), "item"},
      {"trimmed and upper-cased", Compose_Key_Id(" item", "b ", '1'), "ITEM_B"},
      {"full name", Join_Full_Name(" frm", "edt1 "), "FRM_EDT1"},
      {"suffix name", Add_Suffix_Name("qty"), "QTY__ADD"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;

  // Three values count as no colour set, 0 among them, so a field that was never filled reads as
  // unset.
  EXPECT_EQ(Is_Color_Set(0), '0');
  EXPECT_EQ(Is_Color_Set(0xFFFFFF), '0');
  EXPECT_EQ(Is_Color_Set(0x1FFFFFFF), '0');
  EXPECT_EQ(Is_Color_Set(0x0000FF), '1');

  // Only foSave is split, by the flag, into adding for '0' and modifying for '1'. Other operations
  // pass through whatever the flag is.
  EXPECT_EQ(Save_Operation_Of(foSave, '0'), foSaveAdd);
  EXPECT_EQ(Save_Operation_Of(foSave, '1'), foSaveModify);
  EXPECT_EQ(Save_Operation_Of(foDelete, '0'), foDelete);
}

TEST(PermissionLetters, LettersAndSets) {
  // Letters are read in any order and either case but written in the fixed order IUDVPAC, so "cvi"
  // comes back as "IVC". Two equal sets therefore give the same text.
  EXPECT_EQ(Perm_Set2Text(Text2Perm_Set("cvi")), "IVC");
  EXPECT_EQ(Perm_Set2Text(Full_Perm_Set()), "IUDVPAC");
  // Letters that name no permission are skipped without an error.
  EXPECT_EQ(Perm_Set2Text(Text2Perm_Set("xyz")), "");
  EXPECT_EQ(Perm_Set2Text(Perm_Set_Union(Text2Perm_Set("D"), Text2Perm_Set("ia"))), "IDA");
  EXPECT_EQ(Text2Perm_Set("CAPVDUI"), Full_Perm_Set());
  EXPECT_FALSE(Full_Perm_Set().Has(ptVOID_PERM));

  EXPECT_EQ(Has_Perm_Letter(ptDEL_PERM, "iud"), '1');
  EXPECT_EQ(Has_Perm_Letter(ptPRN_PERM, "iud"), '0');
  // ptVOID_PERM is not found even in the full letter text, so asking for it always gives '0' here.
  EXPECT_EQ(Has_Perm_Letter(ptVOID_PERM, "IUDVPAC"), '0');

  EXPECT_EQ(Has_Any_Perm(Empty_Perm_Set()), '0');
  T_Perm_Set only_void;
  // A set holding nothing but ptVOID_PERM must count as having no permission, though it is not
  // empty.
  only_void.Include(ptVOID_PERM);
  EXPECT_EQ(Has_Any_Perm(only_void), '0');
  EXPECT_EQ(Has_Any_Perm(Text2Perm_Set("p")), '1');
}

TEST(SqlTexts, ConditionsAndConcatenation) {
  // A blank side is left out together with the "and", so conditions can be gathered one by one
  // starting from an empty text.
  EXPECT_EQ(And_Condition("  ", "B = 1"), "B = 1");
  EXPECT_EQ(And_Condition("A = 1", " "), "A = 1");
  EXPECT_EQ(And_Condition("A = 1", "B = 2"), "A = 1 and B = 2");
  EXPECT_EQ(Sql_Concat_For_DB("MSSQL", "A || B || C"), "A + B + C");
  // The type name is compared with its case, so "mssql" leaves the text alone just as another
  // database does.
  EXPECT_EQ(Sql_Concat_For_DB("mssql", "A || B"), "A || B");
  EXPECT_EQ(Sql_Concat_For_DB("MYSQL", "A || B"), "A || B");
  EXPECT_EQ(Session_Sql_Text("S1", "select 1"), "select 1");
}

TEST(SqlTexts, NoLockHintPlacement) {
  // The search for the table name begins at start, which counts from 0.
  struct Case { const char* name; std::string sql; std::string table; int start; std::string want; };
  // The hint goes after the alias if there is one, else after the table name. The word after the
  // table is an alias unless it is a keyword such as WHERE, ORDER, GROUP, LEFT or ON, in any case.
  // The hint brings a blank on each side, so two blanks follow it where the text already had one.
  // With start 20, the ITEMS at 7 is passed over and the one at 20 is used.
  const std::vector<Case> cases = {
      {"after the alias", "SELECT * FROM ITEMS I WHERE I.ID = 1", "ITEMS", 0,
       "SELECT * FROM ITEMS I (NOLOCK)  WHERE I.ID = 1"},
      {"nothing after the table", "SELECT * FROM ITEMS", "ITEMS", 0,
       "SELECT * FROM ITEMS (NOLOCK) "},
      {"WHERE right after the table is no alias", "SELECT * FROM ITEMS WHERE ID = 1", "ITEMS", 0,
       "SELECT * FROM ITEMS (NOLOCK)  WHERE ID = 1"},
      {"ORDER right after the table is no alias", "SELECT * FROM ITEMS ORDER BY ID", "ITEMS", 0,
       "SELECT * FROM ITEMS (NOLOCK)  ORDER BY ID"},
      {"group in lower case is no alias", "SELECT ID FROM ITEMS group by ID", "ITEMS", 0,
       "SELECT ID FROM ITEMS (NOLOCK)  group by ID"},
      {"LEFT JOIN is no alias", "FROM ITEMS LEFT JOIN UNITS U ON U.ID = 1", "ITEMS", 0,
       "FROM ITEMS (NOLOCK)  LEFT JOIN UNITS U ON U.ID = 1"},
      {"ON after a joined table", "LEFT JOIN UNITS ON A.U = B.U", "UNITS", 0,
       "LEFT JOIN UNITS (NOLOCK)  ON A.U = B.U"},
      {"comma after the table", "FROM ITEMS, UNITS", "ITEMS", 0, "FROM ITEMS (NOLOCK) , UNITS"},
      {"comma after the alias", "FROM ITEMS A, UNITS B", "ITEMS", 0,
       "FROM ITEMS A (NOLOCK) , UNITS B"},
      {"AS then the alias", "FROM ITEMS AS I WHERE I.ID = 2", "ITEMS", 0,
       "FROM ITEMS AS I (NOLOCK)  WHERE I.ID = 2"},
      {"Arabic alias", "FROM ITEMS \xC7 WHERE 1 = 1", "ITEMS", 0,
       "FROM ITEMS \xC7 (NOLOCK)  WHERE 1 = 1"},
      {"table name found ignoring case", "select * from items i", "ITEMS", 0,
       "select * from items i (NOLOCK) "},
      {"other first token leaves the end", "SELECT * FROM ITEMS) X", "ITEMS", 0,
       "SELECT * FROM ITEMS) X (NOLOCK) "},
      {"name in the head before start is passed over", "SELECT ITEMS Q FROM ITEMS X", "ITEMS", 20,
       "SELECT ITEMS Q FROM ITEMS X (NOLOCK) "},
      {"macro position with blanks around the name", "SELECT * FROM  AITEMS  I", "AITEMS", 15,
       "SELECT * FROM  AITEMS  I (NOLOCK) "},
      {"outer blanks of the working text trimmed", "  SELECT * FROM ITEMS  ", "ITEMS", 0,
       "SELECT * FROM ITEMS (NOLOCK) "},
  };
  for (const auto& c : cases) EXPECT_EQ(Add_NoLock_Hint(c.sql, c.table, c.start), c.want) << c.name;
}

TEST(BeepAndDebug, BeepGoesThroughTheInstalledHandler) {
  int beeps = 0;
  // The handler refers to the local beeps, so the previous one must be put back before the test
  // ends, or a later beep would write to a variable that is gone.
  T_Beep_Handler previous = Set_Beep_Handler([&beeps] { ++beeps; });
  Beep_Sound();
  Beep_Sound();
  Set_Beep_Handler(previous);
  EXPECT_EQ(beeps, 2);
  // There is no result to compare; the test only needs the call to return.
  Debug_Message("ignored");
}

}  // namespace
}  // namespace vdo
