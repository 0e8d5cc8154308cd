// The application data, unique ids and session ids under a pinned clock,
// the silent-mode stack, the module registries, the command line and names.
#include "core/globals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/codec.h"
#include "pinned_clock.h"

namespace vdo {
namespace {

// ---- Independent arithmetic the ids are checked against ---------------------

// v in base 36 (0-9 then A-Z), padded with "0" on the left to `width`.
std::string base36(unsigned long long v, std::size_t width) {
  // Digits come out lowest first and are therefore inserted at the front. The loop body runs once
  // even for 0, giving "0" instead of an empty text. For example, 999 is 27 * 36 + 27 and becomes
  // "RR".
  std::string s;
  do {
    const int d = static_cast<int>(v % 36);
    s.insert(s.begin(), static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10));
    v /= 36;
  } while (v > 0);
  while (s.size() < width) s.insert(s.begin(), '0');
  return s;
}

// The inverse of base36 for upper-case input: characters up to '9' are digits and later ones are
// taken as letters from A, so "RR" gives 999.
long long from_base36(const std::string& s) {
  long long v = 0;
  for (char c : s) v = v * 36 + (c <= '9' ? c - '0' : c - 'A' + 10);
  return v;
}

bool is_leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Days from 2000-01-01 to the date (dates from 2000 on).
long long days_since_2000(int y, int m, int d) {
  // For 2025-01-09 the 25 full years give 25 * 365 = 9125 plus 7 leap days, and the day adds 8,
  // since the first of a month counts as 0. The result is 9140, the number used directly in a
  // later test.
  static const int month_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  long long days = 0;
  for (int year = 2000; year < y; ++year) days += is_leap(year) ? 366 : 365;
  for (int month = 1; month < m; ++month)
    days += month_days[month - 1] + (month == 2 && is_leap(y) ? 1 : 0);
  return days + d - 1;
}

// The counter part of an id: its last two characters.
long long counter_of(const std::string& id) { return from_base36(id.substr(id.size() - 2)); }

// Ids write the time as the decimal digits of hours, minutes, seconds and milliseconds, so this
// moment becomes 134530123.
constexpr T_Clock_Time kMoment{2025, 1, 9, 13, 45, 30, 123};

// ---- Application data ---------------------------------------------------------

TEST(MainData, StartValues) {
  // A fresh object is used instead of Main_Data(), whose fields other tests change.
  O_Main_Data data;
  EXPECT_EQ(data.Version_No(), "20250109");
  EXPECT_EQ(data.DBE(), dbeFDAC);
  EXPECT_EQ(data.env_type, etdesktop);
  EXPECT_EQ(data.Lib_No, "(10.4.2)");
  EXPECT_EQ(data.Current_Language, ARABIC);
  EXPECT_EQ(data.Lang_Mode, BILENGUAL);
  EXPECT_EQ(data.Curr_AName, Utf8_To_Cp1256("جنية"));
  EXPECT_EQ(data.Curr_LName, "EP");
  EXPECT_EQ(data.Use_Non_Printable_Char, '0');
  EXPECT_EQ(data.Main_Menu_Id, "1");
  EXPECT_TRUE(data.single_session);
  EXPECT_EQ(data.Date_Type, GREGORIAN);
  EXPECT_TRUE(data.fdac_fetch_all);
  EXPECT_TRUE(data.query_select_top_one);
  EXPECT_EQ(data.data_transfer_format, tfjson);
  EXPECT_EQ(data.design_screen_width, 1680);
  EXPECT_EQ(data.design_screen_height, 1050);
  EXPECT_FALSE(data.is_multi_account || data.is_multi_comp);
  EXPECT_EQ(data.Today_Date, "0000-00-00");
  EXPECT_TRUE(data.User_Dict_Security.empty());
}

TEST(MainData, EngineWriterAndNames) {
  O_Main_Data data;
  // dbeBDE is never stored by the writers: both Set_DBE(dbeBDE) and Set_DBE_BDE leave the engine
  // at dbeFDAC.
  data.Set_DBE(dbeBDE);
  EXPECT_EQ(data.DBE(), dbeFDAC);
  data.Set_DBE_ADO();
  EXPECT_EQ(data.DBE(), dbeADO);
  data.Set_DBE_BDE();
  EXPECT_EQ(data.DBE(), dbeFDAC);
  data.Set_DBE(dbeSqlite);
  EXPECT_EQ(data.DBE(), dbeSqlite);

  // Names ignore case but not blanks, so " FDAC" counts as unknown. Unknown and empty names give
  // dbeBDE, which Set_DBE would in turn store as dbeFDAC.
  struct Case { std::string name; T_DBE want; };
  const std::vector<Case> cases = {
      {"sqlite", dbeSqlite}, {"Fdac", dbeFDAC}, {"ADO", dbeADO}, {"express", dbeExpress},
      {"BDE", dbeBDE},       {"ORACLE", dbeBDE}, {"", dbeBDE},   {" FDAC", dbeBDE},
  };
  for (const auto& c : cases) EXPECT_EQ(O_Main_Data::Text2DBE(c.name), c.want) << c.name;
}

TEST(MainData, DictionarySecurity) {
  O_Main_Data data;
  EXPECT_EQ(data.Dict_is_Secured("", ""), '0');
  data.User_Dict_Security = {"ST_ITEMS", "AR_CUST"};
  EXPECT_EQ(data.Dict_is_Secured("st_items", ""), '1');
  // The second id is looked at only when the first is empty. A first id that isn't in the list
  // answers '0' even if the second one is.
  EXPECT_EQ(data.Dict_is_Secured("", "AR_CUST"), '1');
  EXPECT_EQ(data.Dict_is_Secured("GL_ACC", "ST_ITEMS"), '0');  // the own id wins
  EXPECT_EQ(data.Dict_is_Secured("", ""), '0');
}

TEST(MainData, HotKeyProcedures) {
  O_Main_Data data;
  int calls = 0;
  // Starting from a pointer that isn't null makes the later null check prove that the procedure
  // was called with a null sender.
  void* seen_sender = &calls;
  data.Process_Key_Procedure_02 = [&](void* sender) {
    ++calls;
    seen_sender = sender;
  };
  EXPECT_EQ(data.Do_Process_Key_Procedure(2), '1');
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen_sender, nullptr);
  // A key without a procedure answers '0' and calls nothing, so the count stays at 1.
  EXPECT_EQ(data.Do_Process_Key_Procedure(1), '0');  // not set
  EXPECT_EQ(data.Do_Process_Key_Procedure(4), '0');
  EXPECT_EQ(calls, 1);
}

TEST(MainData, PrintableTextFollowsTheOption) {
  O_Main_Data& data = Main_Data();
  const T_Logic saved = data.Use_Non_Printable_Char;
  data.Use_Non_Printable_Char = '0';
  // The literal is split because "\x1Fc" would be read as one longer hex escape. The length 7
  // covers a, tab, b, two control characters, c and a high byte. The control characters go, and
  // the byte above 127 stays.
  EXPECT_EQ(Printable_Text(std::string("a\tb\x01\x1F" "c\xC7", 7)), "abc\xC7");
  data.Use_Non_Printable_Char = '1';
  EXPECT_EQ(Printable_Text("a\tb"), "a\tb");
  data.Use_Non_Printable_Char = saved;
}

TEST(MainData, ShellSetters) {
  // Both options live in the shared application data, so they are read first and written back
  // together through the same setter.
  const bool fetch_all = Main_Data().fdac_fetch_all;
  const bool top_one = Main_Data().query_select_top_one;
  Set_Query_Fetch_Options(false, false);
  EXPECT_FALSE(Main_Data().fdac_fetch_all);
  EXPECT_FALSE(Main_Data().query_select_top_one);
  Set_Query_Fetch_Options(fetch_all, top_one);

  Main_Data().main_module_id = "DS";
  EXPECT_EQ(Main_Module_Id(), "DS");
  Main_Data().main_module_id.clear();
}

// ---- Identifiers ---------------------------------------------------------------

TEST(UniqueIds, TimeIdHasFixedBase36Parts) {
  Pinned_Clock pin(kMoment);
  const std::string id = Unique_Time_Id();
  // The head is 3 characters for the day and 6 for the time: day 9140 gives "71W" and 134530123
  // gives "283G3V". The counter adds 2 more, which makes the length 11.
  const std::string expected_head =
      base36(static_cast<unsigned long long>(days_since_2000(2025, 1, 9)), 3) +
      base36(134530123ULL, 6);
  ASSERT_EQ(id.size(), 11u);
  EXPECT_EQ(id.substr(0, 9), expected_head);
  EXPECT_EQ(Unique_Time_Id().substr(0, 9), expected_head);  // same moment, same head

  // Time_Base36 itself doesn't pad, so midnight is just "0". The fixed width is added only when
  // the id is put together.
  EXPECT_EQ(Time_Base36(kMoment), base36(134530123ULL, 0));
  EXPECT_EQ(Time_Base36(T_Clock_Time{2025, 1, 1, 23, 59, 59, 999}), base36(235959999ULL, 0));
  EXPECT_EQ(Time_Base36(T_Clock_Time{2025, 1, 1, 0, 0, 0, 0}), "0");
}

TEST(UniqueIds, EarlyTimesAndDaysBefore2000KeepTheirWidth) {
  {
    // The first day of 2000 is day 0, and five past midnight is 500000, only four base-36 digits,
    // so both parts need zeros on the left to keep the head at 9 characters.
    Pinned_Clock pin(T_Clock_Time{2000, 1, 1, 0, 5, 0, 0});
    const std::string id = Unique_Time_Id();
    EXPECT_EQ(id.substr(0, 9), "000" + base36(500000ULL, 6));
  }
  {
    // Two days before 2000-01-01 gives "002", the distance without its sign. The time 00:18:00.001
    // is written as 1800001.
    Pinned_Clock pin(T_Clock_Time{1999, 12, 30, 0, 18, 0, 1});
    EXPECT_EQ(Unique_Time_Id().substr(0, 9), "002" + base36(1800001ULL, 6));
  }
}

TEST(UniqueIds, CounterAdvancesAndWrapsAfter999) {
  Pinned_Clock pin(kMoment);
  // The counter is shared by the whole run and its start isn't known here, so the checks compare
  // ids with each other and not with fixed values.
  const std::string first = New_Unique_Id();
  const std::string second = New_Unique_Id();
  EXPECT_NE(first, second);
  EXPECT_EQ(counter_of(second), (counter_of(first) + 1) % 1000);

  // 1000 ids later the counter is back where it was, and 999 is followed by 0.
  std::string previous = second;
  bool saw_wrap = false;
  // The second id was one step after the first, so 999 more make 1000 steps, a full round of the
  // values 0 to 999. A reading of 999, written "RR", must be followed by "00".
  for (int i = 0; i < 999; ++i) {
    const std::string next = New_Unique_Id();
    EXPECT_EQ(counter_of(next), (counter_of(previous) + 1) % 1000);
    if (counter_of(previous) == 999) {
      EXPECT_EQ(next.substr(next.size() - 2), "00");
      saw_wrap = true;
    }
    previous = next;
  }
  EXPECT_EQ(counter_of(previous), counter_of(first));
  EXPECT_TRUE(saw_wrap);
}

TEST(UniqueIds, PrefixKeysAndSessionIds) {
  Pinned_Clock pin(kMoment);
  const std::string head = base36(9140ULL, 3) + base36(134530123ULL, 6);

  EXPECT_EQ(Id_Prefix(), "");
  EXPECT_EQ(New_Unique_Id().substr(0, 9), head);  // no prefix before the instance id is set

  // The instance id is stored in upper case and the prefix leaves out its first two characters, so
  // AB01HOST.INS gives the 10 characters 01HOST.INS.
  Set_Instance_Id("ab01host.ins");
  EXPECT_EQ(Instance_Id(), "AB01HOST.INS");
  EXPECT_EQ(Id_Prefix(), "01HOST.INS");
  const std::string id = New_Unique_Id();
  EXPECT_EQ(id.substr(0, 19), "01HOST.INS" + head);

  struct Case { std::string key; std::string part; };
  // A key made only of digits is turned into base 36, so 1234567 becomes QGLJ. Any other key gives
  // its last four characters, or all of it when it is shorter, blanks included.
  const std::vector<Case> cases = {
      {"1234567", base36(1234567ULL, 0)},
      {"ABCDEFG", "DEFG"},
      {"USR1", "USR1"},
      {"", ""},
      {"  ", "  "},
      {"12 ", "12 "},  // a trailing blank is not all digits
  };
  for (const auto& c : cases) {
    const std::string keyed = New_Unique_Id_For(c.key);
    // The key part sits between prefix and head, so the comparison covers 10 characters, the part
    // and 9 more. The two counter characters bring the total to 10 + part + 11, which is 25 for
    // USR1.
    EXPECT_EQ(keyed.substr(0, 10 + c.part.size() + 9), "01HOST.INS" + c.part + head) << c.key;
    EXPECT_EQ(keyed.size(), 10 + c.part.size() + 11) << c.key;
  }

  // A session id is the letter S in front of an ordinary prefixed id: 1 + 10 + 9 characters are
  // compared, and the counter is left out.
  const std::string session = New_Session_Id();
  EXPECT_EQ(session.substr(0, 20), "S01HOST.INS" + head);
  // The instance id is shared by the whole run and must be emptied again, since other tests expect
  // ids without a prefix.
  Set_Instance_Id("");
  EXPECT_EQ(Id_Prefix(), "");
}

// ---- Silent mode ---------------------------------------------------------------------

TEST(Clock, AHoldAnswersOneReadingUntilReleased) {
  int readings = 0;
  // The count of readings is returned as the millisecond, so each answer shows which call of the
  // source produced it.
  const T_Clock_Source previous = Set_Clock_Source([&readings] {
    ++readings;
    return T_Clock_Time{2025, 1, 9, 13, 45, 30, readings};
  });
  {
    const Clock_Reading_Hold hold;
    EXPECT_EQ(hold.reading().Millisecond, 1);
    {
      const Clock_Reading_Hold inner;  // keeps the outer reading
      EXPECT_EQ(inner.reading().Millisecond, 1);
      // While a hold is alive, Clock_Now answers from it as well. The end of the inner hold must
      // not release the outer one, which the check after this block confirms.
      EXPECT_EQ(Clock_Now().Millisecond, 1);
    }
    EXPECT_EQ(Clock_Now().Millisecond, 1);
    // Ids made under one hold still differ by their counter.
    EXPECT_NE(Unique_Time_Id(), Unique_Time_Id());
  }
  EXPECT_EQ(readings, 1);
  EXPECT_EQ(Clock_Now().Millisecond, 2);
  // The lambda refers to the local counter, so the previous source has to be back in place before
  // the test returns.
  Set_Clock_Source(previous);
}

TEST(SilentMode, StackPushAndPop) {
  // The steps below need an empty stack to start from, so a silent level left over by another test
  // stops this one at once.
  ASSERT_EQ(Is_Silent(), '0');
  EXPECT_EQ(Silent_Off(), '0');  // popping an empty stack changes nothing
  EXPECT_EQ(Is_Silent(), '0');

  EXPECT_EQ(Silent_On(), '0');
  EXPECT_EQ(Is_Silent(), '1');
  // A push returns the state that held before it. Pushing '0' switches silent mode off for a while
  // inside an outer silent section, and the outer level stays underneath.
  EXPECT_EQ(Push_Silent('0'), '1');
  EXPECT_EQ(Is_Silent(), '0');
  EXPECT_EQ(Push_Silent('1'), '0');
  EXPECT_EQ(Is_Silent(), '1');
  // A pop returns the state it ends, not the one it brings back: here '1' is returned and the '0'
  // below it becomes current.
  EXPECT_EQ(Pop_Silent(), '1');
  EXPECT_EQ(Is_Silent(), '0');
  EXPECT_EQ(Pop_Silent(), '0');
  EXPECT_EQ(Is_Silent(), '1');
  EXPECT_EQ(Silent_Off(), '1');
  EXPECT_EQ(Is_Silent(), '0');
}

// ---- Module registries ------------------------------------------------------------------

TEST(ModuleRegistries, AddOnceAndInitOnlyRegistered) {
  // The registries live for the whole run: fresh ids for every repetition.
  static int run = 0;
  const std::string n = std::to_string(++run);
  // The ids are new in each run and mix letter cases, so the second registrations below fail only
  // because case is ignored.
  const std::string q = "zq" + n, w = "ZW" + n, l = "zl" + n;
  EXPECT_TRUE(Register_Module_Id(q));
  EXPECT_FALSE(Register_Module_Id("ZQ" + n));
  EXPECT_FALSE(Register_Init_Module_Id(w));  // not a registered module
  EXPECT_TRUE(Register_Init_Module_Id("Zq" + n));
  EXPECT_FALSE(Register_Init_Module_Id(q));
  // Add_Init_Module_Id skips the check that made Register_Init_Module_Id refuse the same id. The
  // module is then in the init list without being registered, as the search for it below confirms
  // with -1.
  EXPECT_TRUE(Add_Init_Module_Id(w));
  EXPECT_TRUE(Register_Loaded_Module_Id(l));
  EXPECT_FALSE(Register_Loaded_Module_Id("ZL" + n));

  // Other modules may already be in these lists, so only presence is checked and no exact
  // position.
  EXPECT_GE(Index_Of_No_Case(q, Registered_Module_Ids()), 0);
  EXPECT_GE(Index_Of_No_Case(q, Init_Module_Ids()), 0);
  EXPECT_EQ(Index_Of_No_Case(w, Registered_Module_Ids()), -1);
  EXPECT_GE(Index_Of_No_Case(l, Loaded_Module_Ids()), 0);

  // The function gives access to the shared list itself, so the added id is visible on the next
  // call and has to be removed again.
  Extra_Dict_Ids().push_back("CB_BANK");
  EXPECT_EQ(Extra_Dict_Ids().back(), "CB_BANK");
  Extra_Dict_Ids().pop_back();
}

// ---- Command line and program file -------------------------------------------------------

TEST(CommandLine, OffsetParametersAndKeptFirstParameter) {
  // A leading REGSERVER is a start switch and not a parameter. It sets the offset to 1, and "01"
  // still counts as the first parameter, "05" as the second.
  Set_Command_Line({"REGSERVER", "01", "05"});
  EXPECT_EQ(Command_Arg_Offset(), 1);
  EXPECT_EQ(Command_Param1(), "01");
  EXPECT_EQ(Command_Comp_Id(), "05");
  EXPECT_EQ(Command_Param3(), "");

  Set_Command_Line({"02", "''", "x", "y"});
  EXPECT_EQ(Command_Arg_Offset(), 0);
  EXPECT_EQ(Command_Param1(), "01");  // kept once read
  // Command_Param_At reads the current line and sees "02", unlike Command_Param1. Positions start
  // at 1, and position 0 or one past the end gives empty text.
  EXPECT_EQ(Command_Param_At(1), "02");
  EXPECT_EQ(Command_Comp_Id(), "");  // "''" stands for empty
  EXPECT_EQ(Command_Param3(), "x");
  EXPECT_EQ(Command_Param4(), "y");
  EXPECT_EQ(Command_Param_At(5), "");
  EXPECT_EQ(Command_Param_At(0), "");

  // -embedding is skipped in the same way as REGSERVER, so A is parameter 1.
  Set_Command_Line({"-embedding", "A"});
  EXPECT_EQ(Command_Arg_Offset(), 1);
  EXPECT_EQ(Command_Param_At(1), "A");

  Set_Command_Line({});
  EXPECT_EQ(Command_Arg_Offset(), 0);
  EXPECT_EQ(Command_Comp_Id(), "");
}

TEST(CommandLine, ProgramFolderAndName) {
  EXPECT_EQ(Exe_File_Name(), "core_tests");
  const std::string folder = Exe_Folder();
  ASSERT_FALSE(folder.empty());
  // The folder must end in a slash because callers append the file name directly, as the next
  // check does.
  EXPECT_EQ(folder.back(), '/');
  EXPECT_TRUE(std::filesystem::exists(folder + Exe_File_Name()));
}

// ---- Names ------------------------------------------------------------------------------

TEST(GlobalNames, SystemTablesAndParameterNames) {
  // Only a name that begins with S_ is a system table, in either case. DS_ITEMS has the same
  // letters further in, and a lone "S" is too short.
  EXPECT_EQ(Is_System_Table_Name("s_user_tbl"), '1');
  EXPECT_EQ(Is_System_Table_Name("DS_ITEMS"), '0');
  EXPECT_EQ(Is_System_Table_Name("S"), '0');
  EXPECT_TRUE(Is_S_Param_Name("S_PARAM"));
  EXPECT_TRUE(Is_S_Param_Name("s_param"));
  // Text in front of S_PARAM is accepted here, where an underscore separates it. XYZS_PARAM ends
  // in the same letters and is refused, so the ending alone isn't enough.
  EXPECT_TRUE(Is_S_Param_Name("A_s_Param"));
  EXPECT_FALSE(Is_S_Param_Name("S_PARAMS"));
  EXPECT_FALSE(Is_S_Param_Name("XYZS_PARAM"));
}

}  // namespace
}  // namespace vdo
