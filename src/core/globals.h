// The state the whole program shares: the application data (database
// engine, environment, version, current user, language, menus, calendar,
// screen design size), the silent-mode stack, the module-id registries, the
// generator of unique ids and session ids, the command line, and the clock
// that everything time-stamped reads.
//
// All of it lives from first use to program end and is used on the one
// user-interface thread only: nothing here is locked.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/enums.h"
#include "core/lines.h"
#include "core/types.h"

namespace vdo {

// ---------------------------------------------------------------------------
// The clock

// A moment of the local calendar and clock.
struct T_Clock_Time {
  int Year = 2000;
  int Month = 1;
  int Day = 1;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;
};

// Where the current moment comes from. The program reads the computer's
// clock; tests pin it.
using T_Clock_Source = std::function<T_Clock_Time()>;

// The current moment, from the clock source in use.
T_Clock_Time Clock_Now();
// The computer's local clock.
T_Clock_Time System_Clock_Now();
// Replaces the clock source and returns the previous one; an empty source
// puts the computer's clock back.
T_Clock_Source Set_Clock_Source(T_Clock_Source source);

// Reads the clock once and, for its life, makes Clock_Now on this thread
// answer that reading: the texts and ids of one statement (its audit
// columns, its row id) come from one moment, and the clock is read once for
// them. Holds nest; an inner hold keeps the outer reading.
class Clock_Reading_Hold {
 public:
  Clock_Reading_Hold();
  ~Clock_Reading_Hold();
  Clock_Reading_Hold(const Clock_Reading_Hold&) = delete;
  Clock_Reading_Hold& operator=(const Clock_Reading_Hold&) = delete;
  const T_Clock_Time& reading() const { return reading_; }

 private:
  T_Clock_Time reading_;
  const T_Clock_Time* previous_;
};

// ---------------------------------------------------------------------------
// Application data

// A procedure bound to an object that takes a text (shows a message).
using T_Text_procedure = std::function<void(const std::string&)>;
// A procedure bound to an object that takes its sender.
using T_Normal_Event = std::function<void(void* sender)>;

// The application data: one instance, Main_Data(), read by every layer.
// Constructed with the start values below.
class O_Main_Data {
 public:
  O_Main_Data() = default;
  O_Main_Data(const O_Main_Data&) = delete;
  O_Main_Data& operator=(const O_Main_Data&) = delete;

  // The database engine. Writing dbeBDE stores dbeFDAC.
  T_DBE DBE() const { return f_BDE; }
  void Set_DBE(T_DBE engine);
  // Set_DBE(dbeADO) / Set_DBE(dbeBDE) (which stores dbeFDAC).
  void Set_DBE_ADO();
  void Set_DBE_BDE();

  // Version_Year + Version_month + Version_day ("20250109").
  std::string Version_No() const;
  // '1' when the dictionary id, or the master id when the dictionary id is
  // empty, is a line of User_Dict_Security (ignoring case); '0' otherwise and
  // when both are empty.
  T_Logic Dict_is_Secured(std::string_view dict_id, std::string_view master_dict_id) const;
  // Runs hot-key procedure 1, 2 or 3 with a null sender and returns '1';
  // '0' for another order or a procedure that is not set.
  T_Logic Do_Process_Key_Procedure(int order);
  // The engine named by the upper-cased name: FDAC, ADO, EXPRESS, SQLITE;
  // "BDE" and anything else give dbeBDE (which Set_DBE stores as dbeFDAC).
  static T_DBE Text2DBE(std::string_view name);

  T_Text_procedure show_massage_event;
  t_env_type env_type = etdesktop;
  bool old_password = false;
  T_Logic DB_On_Progress = kLogicFalse;
  std::string Version_Year = "2025";
  std::string Version_month = "01";
  std::string Version_day = "09";
  std::string Upgrade_No = "0";
  std::string FixBug_No = "0";
  std::string Lib_No = "(10.4.2)";
  std::string Release_No = "1";
  std::string current_User_Id;
  std::string Password;
  std::string User_AName;
  std::string User_LName;
  T_Language Current_Language = ARABIC;
  T_Language_Mode Lang_Mode = BILENGUAL;
  // Local currency name in the first language (cp1256) and the second.
  std::string Curr_AName = "\xCC\xE4\xED\xC9";
  std::string Curr_LName = "EP";
  T_Logic Code_Page_127 = kLogicFalse;
  // '1': Printable_Text leaves texts as they are.
  T_Logic Use_Non_Printable_Char = kLogicFalse;
  TStringList User_Dict_Security;
  TStringList User_Site_Show;
  TStringList User_Site_Hide;
  std::string Main_Menu_Id = "1";
  std::string main_module_id;
  std::string sub_menu_id;
  std::string sub_module_id;
  bool include_sys_menu = false;
  std::string Location_No;
  bool single_session = true;
  T_Normal_Event Process_Key_Procedure_01;
  T_Normal_Event Process_Key_Procedure_02;
  T_Normal_Event Process_Key_Procedure_03;
  T_Date_Type Date_Type = GREGORIAN;
  bool fdac_fetch_all = true;
  bool query_select_top_one = true;
  t_transfer_format data_transfer_format = tfjson;
  int design_screen_width = 1680;
  int design_screen_height = 1050;
  bool is_multi_account = false;
  bool is_multi_comp = false;
  std::string Today_Date = "0000-00-00";

 private:
  T_DBE f_BDE = dbeFDAC;
};

// The one application data object.
O_Main_Data& Main_Data();
// main_module_id of the application data.
std::string Main_Module_Id();

// The text unchanged when Use_Non_Printable_Char of the application data is
// '1', else Remove_Non_Printable of it (bytes 0..31 removed).
std::string Printable_Text(std::string_view text);

// ---------------------------------------------------------------------------
// Services the application shell sets

// Stores the upper-cased name of the running instance's file as the
// instance id; ids made from then on carry it (from its third character) as
// their prefix. Empty until set.
void Set_Instance_Id(std::string_view instance_file_name);
// The instance id.
std::string Instance_Id();
// Sets fdac_fetch_all and query_select_top_one of the application data (the
// direct-sales program turns both off).
void Set_Query_Fetch_Options(bool fetch_all, bool select_top_one);

// ---------------------------------------------------------------------------
// Identifiers
//
// A unique time id is three base-36 parts (digits 0-9 then A-Z) of fixed
// width: the days from 2000-01-01 to today (3 characters, more after the
// year 2127), the time of day HHMMSSmmm (6 characters) and the unique-id
// counter (2 characters, 0 to 999 and round again). Fixed widths keep ids of
// different moments apart; ids made within one millisecond differ by their
// counter.

// The counter to use now; the counter then advances (0, 1, ... 999, 0...).
int Next_Id_Counter();
// Num2Base36 of the time of day read as the 9-digit number HHMMSSmmm.
std::string Time_Base36(const T_Clock_Time& time);
// Day part + time part + counter part, as above; advances the counter.
std::string Unique_Time_Id();
// The instance id without its first two characters.
std::string Id_Prefix();
// Id_Prefix + Unique_Time_Id.
std::string New_Unique_Id();
// Id_Prefix + key part + Unique_Time_Id. The key part is Num2Base36 of a key
// of digits only, the last 4 characters of any other key longer than 4, and
// the key as it is otherwise.
std::string New_Unique_Id_For(std::string_view key);
// "S" + New_Unique_Id: the id of a new session.
std::string New_Session_Id();

// ---------------------------------------------------------------------------
// Silent mode: message boxes are suppressed while the top of the stack is
// '1'. Each push is matched by one pop.

// The top entry as T_Logic; '0' when the stack is empty.
T_Logic Is_Silent();
// Returns Is_Silent, then pushes '1'.
T_Logic Silent_On();
// Returns Is_Silent, then pushes the given value.
T_Logic Push_Silent(T_Logic value);
// Return Is_Silent, then remove the top entry when there is one.
T_Logic Silent_Off();
T_Logic Pop_Silent();

// ---------------------------------------------------------------------------
// Module-id registries. Adding appends an id that the list does not hold
// yet (ignoring case) and answers true when it was added.

// Modules that run inside the application.
bool Register_Module_Id(std::string_view id);
// Modules whose data modules were loaded.
bool Register_Loaded_Module_Id(std::string_view id);
// Modules whose initialisation succeeded.
bool Add_Init_Module_Id(std::string_view id);
// Add_Init_Module_Id when the id is a registered module; false otherwise.
bool Register_Init_Module_Id(std::string_view id);
const TStringList& Registered_Module_Ids();
const TStringList& Loaded_Module_Ids();
const TStringList& Init_Module_Ids();
// Empties the registry of initialised modules (a new start of the modules).
void Clear_Init_Module_Ids();

// Ids of the dictionaries an application offers beside the company's and
// the modules' own; the application adds to it when it starts.
TStringList& Extra_Dict_Ids();

// ---------------------------------------------------------------------------
// Command line and program file

// Records the program's arguments (those after the program name).
void Set_Command_Line(std::vector<std::string> arguments);
// 1 when the first argument, upper-cased, is "REGSERVER" or "-EMBEDDING";
// otherwise 0. The arguments below are counted after it.
int Command_Arg_Offset();
// Argument n after the offset; "" when absent and when it is "''".
std::string Command_Param_At(int n);
// Argument 1 after the offset. Once a non-empty value has been read it is
// kept and returned from then on.
std::string Command_Param1();
// Argument 2 after the offset: the company id.
std::string Command_Comp_Id();
std::string Command_Param3();
std::string Command_Param4();
// The folder of the program file with its trailing "/".
std::string Exe_Folder();
// The program file's name without folder.
std::string Exe_File_Name();

// ---------------------------------------------------------------------------
// Names

// '1' when the upper-cased name begins with "S_".
T_Logic Is_System_Table_Name(std::string_view name);
// True when the upper-cased name, or the name from its third character on,
// is "S_PARAM".
bool Is_S_Param_Name(std::string_view name);

}  // namespace vdo
