// Small free routines every layer calls: the tests of status codes, object
// references, indexes and positions; time texts with AM/PM marks; a few
// number routines; module and file-type names; permission letters; key and
// name composition; and small SQL text routines.
//
// Status codes: 0 success, anything else an error. Positions: 1-based, 0
// not found. Indexes: 0-based, -1 not found. Texts are code page 1256.
// Every routine is a pure function of its arguments, except Now_Time_Text,
// which reads the clock of globals.h.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/enums.h"
#include "core/globals.h"
#include "core/types.h"

namespace vdo {

// ---------------------------------------------------------------------------
// Status and presence predicates

// True when the status is 0 (two names of one routine).
constexpr bool No_Error(int status) { return status == 0; }
constexpr bool No_Error_Status(int status) { return status == 0; }
// True when the status is not 0.
constexpr bool Is_Error(int status) { return status != 0; }
// '1' when the status is 0.
constexpr T_Logic No_Error_Logic(int status) { return status == 0 ? kLogicTrue : kLogicFalse; }
// -1 for '0', 0 for any other character.
constexpr int Logic2Status(T_Logic value) { return value == kLogicFalse ? -1 : 0; }

// The reference is set / not set. Works for raw and smart pointers.
template <class P>
constexpr bool Is_Assigned(const P& object) { return object != nullptr; }
template <class P>
constexpr bool Not_Assigned(const P& object) { return object == nullptr; }

constexpr bool Is_Greater(long double a, long double b) { return a > b; }
// n > 0 / n <= 0.
constexpr bool Is_Positive(long double n) { return n > 0; }
constexpr bool Not_Positive(long double n) { return n <= 0; }
// An index was found: n > -1 (two names of one routine).
constexpr bool Is_Not_Negative(int n) { return n > -1; }
constexpr bool Is_Not_Negative2(int n) { return n > -1; }
// An index was not found: n <= -1 (two names of one routine).
constexpr bool Is_Negative(int n) { return n <= -1; }
constexpr bool Is_Negative2(int n) { return n <= -1; }
// A position was found: p > 0 / was not: p <= 0.
constexpr bool Is_Pos_Found(int p) { return p > 0; }
constexpr bool Pos_Not_Found(int p) { return p <= 0; }

// ---------------------------------------------------------------------------
// Time texts

// A time of day split from a text: hour, minute, second and the AM/PM mark
// (-1 none, 0 AM, 1 PM).
struct Time_Rec {
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int AM_PM = -1;
};

// Reads "h<sep>m<sep>s" with an optional mark, ignoring case and outer
// blanks. The first mark found in the order "AM", Arabic sad, "PM", Arabic
// meem sets AM_PM (0 for the first two, 1 for the others) and cuts the text
// just before it. Each part is read with Text2Int; a text without the
// separator gives the hour only. Unreadable parts read as 0.
Time_Rec Split_Time_Text(std::string_view text, std::string_view separator);
// The time in 24-hour form: hour and minute zero-padded to 2 digits, the
// second as plain digits, joined by the separator ("3:5:7 PM" with ":" gives
// "15:05:7"). A PM hour below 12 gains 12; 12 PM stays 12 and 12 AM becomes
// 0, so noon and midnight keep their meaning.
std::string Time_Text24(std::string_view text, std::string_view separator);
// The time as a number hour.minute (minute padded to 2 digits) plus
// second / 6000: "10:30:15" gives 10.3025. The mark is ignored.
long double Time_Text2Num(std::string_view text);
// "hh:mm:ss", 24-hour, zero-padded.
std::string Time2Text(const T_Clock_Time& time);
// Time2Text of the clock's current time.
std::string Now_Time_Text();
// Empties the record: 0:0:0 with no mark.
void Clear_Time_Rec(Time_Rec& rec);
// The time of day of a clock reading in its parts.
void Decode_Time_Rec(const T_Clock_Time& time, int& hour, int& minute, int& second,
                     int& millisecond);

// ---------------------------------------------------------------------------
// Numbers

// The fractional part, with the sign of x.
long double Frac_Num(long double x);
// The digits after the point of Num2Text of the fractional part, read as an
// integer (12.34 gives 34, 12.05 gives 5); 0 when there are none.
long long Frac_Digits(long double x);
// The digits after the point of Num2Text of the fractional part, leading
// zeros kept, padded on the right with "0" to the width and never cut:
// 12.34 and width 2 give "34", 12.05 gives "05", 12.5 gives "50", 12 "00".
std::string Frac_Digits_Text(long double x, int width);
// a / b; 0 when b is 0.
long double Safe_Div(long double a, long double b);
// Num2Int of a / b; 0 when a or b is 0 or negative.
int Div_Int(long double a, long double b);
// The remainder of a after taking away b as often as it fits, truncated to
// a whole number; 0 when a or b is 0 or negative. "%" of expressions.
long double Mod_Num(long double a, long double b);
// The text without any ",".
std::string Remove_Commas(std::string_view text);

// ---------------------------------------------------------------------------
// Records

// A connection record: where a database is and how it is reached.
struct T_DB_Data {
  std::string DB_Path;
  std::string Sql_DB_Name;
  std::string Server_Name;
  std::string Driver_Name;
  std::string Native_Driver_Name;
  std::string User_Name;
  std::string Password;
  T_DB_TYPE DB_Type = LOC_DB_TYPE;
  std::string db_id;
};

// A rectangle by its edges, as screens and pages give it.
struct T_Rect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

// Empties every text of the record; DB_Type keeps its value.
void Clear_DB_Data(T_DB_Data& data);
// All four numbers become 0.
void Clear_Coordinate(t_coordinate& coordinate);
// Copies Left, Top, Right and Bottom into left, top, width and height as
// they are: width and height then hold the right and bottom edges, and the
// report pages that use it read them so.
void Rect2Coordinate(const T_Rect& rect, t_coordinate& coordinate);

// ---------------------------------------------------------------------------
// Names and codes

// The module's name in the second / first language for its two-letter code
// (exact, upper case); "" for an unknown code.
std::string Module_Latin_Name(std::string_view code);
std::string Module_Arabic_Name(std::string_view code);
// The module under whose code the module's tables are named: "CC" for the
// common-company modules, "HR" for PA and PY, "RS" for RM and RT, any other
// id itself, upper-cased.
std::string Table_Module_Id(std::string_view module_id);
// "ICO", "BMP", "GIF", "JPG", "PNG", "DOC", "XLS", "PDF"; "ANY" for stAny
// and stText.
std::string Stream_Type2Text(t_stream_Type type);
// The reverse for the upper-cased name; stAny for anything else.
t_stream_Type Text2Stream_Type(std::string_view name);
// True for icons, bitmaps, GIF, JPEG and PNG pictures.
bool Is_Image_Stream_Type(t_stream_Type type);
// True when the file's extension (the whole name when it has none), upper-
// cased, is JPG, JPEG, GIF, PNG, ICO or BMP.
bool Is_Image_File_Name(std::string_view name);
// The upper-cased name + "__ADD".
std::string Add_Suffix_Name(std::string_view name);
// owner + "_" + name, trimmed and upper-cased: a control's full name on its
// form.
std::string Join_Full_Name(std::string_view owner, std::string_view name);
// The text unchanged when the part is blank; otherwise text + "_" + part for
// the flag '1' and text + "-" + part for any other flag, trimmed and
// upper-cased (two names of one routine).
std::string Compose_Key(std::string_view text, std::string_view part, T_Logic flag);
std::string Compose_Key_Id(std::string_view text, std::string_view part, T_Logic flag);

// Platform colour numbers (blue in the high byte).
constexpr int kColorBlack = 0x000000;
constexpr int kColorWhite = 0xFFFFFF;
constexpr int kColorNone = 0x1FFFFFFF;
// '0' for black, white and no colour; '1' for any other colour.
T_Logic Is_Color_Set(int color);
// foSave becomes foSaveAdd when the record does not exist yet ('0') and
// foSaveModify otherwise; every other operation is returned unchanged.
T_Form_Operation Save_Operation_Of(T_Form_Operation operation, T_Logic record_exists);

// ---------------------------------------------------------------------------
// Permission letters: I add, U update, D delete, V display, P print,
// A access, C customise reports.

// A set of permissions, one bit per T_Perm_Type.
struct T_Perm_Set {
  std::uint8_t Bits = 0;
  bool Has(T_Perm_Type perm) const { return (Bits >> static_cast<int>(perm)) & 1u; }
  void Include(T_Perm_Type perm) {
    Bits = static_cast<std::uint8_t>(Bits | (1u << static_cast<int>(perm)));
  }
  friend bool operator==(const T_Perm_Set&, const T_Perm_Set&) = default;
};

// The permissions whose letter occurs anywhere in the text, ignoring case.
T_Perm_Set Text2Perm_Set(std::string_view letters);
// The letters of the set in the order I, U, D, V, P, A, C.
std::string Perm_Set2Text(T_Perm_Set set);
T_Perm_Set Perm_Set_Union(T_Perm_Set a, T_Perm_Set b);
T_Perm_Set Empty_Perm_Set();
// The seven permissions (not ptVOID_PERM).
T_Perm_Set Full_Perm_Set();
// '1' when the permission's letter occurs in the text ignoring case; '0'
// for ptVOID_PERM.
T_Logic Has_Perm_Letter(T_Perm_Type perm, std::string_view letters);
// '1' when the set holds at least one of the seven permissions.
T_Logic Has_Any_Perm(T_Perm_Set set);

// ---------------------------------------------------------------------------
// SQL texts

// b when a is blank; a when b is blank; otherwise a + " and " + b.
std::string And_Condition(std::string_view a, std::string_view b);
// For the driver "MSSQL" (exact) every "||" becomes "+"; other drivers get
// the text unchanged.
std::string Sql_Concat_For_DB(std::string_view driver_name, std::string_view sql);
// The SQL unchanged.
std::string Session_Sql_Text(std::string_view session_id, std::string_view sql);
// Puts " (NOLOCK) " after a table reference of a SELECT line for MSSQL. The
// first `start` characters (when start > 1) stay as they are; the rest is
// trimmed and the table name searched in it ignoring case. What follows the
// name decides: "ON" or "," puts the hint right after the name; a keyword
// that ends or joins the table reference (WHERE, ORDER, GROUP, JOIN...)
// also puts it right after the name; "AS" followed by a word, or a word of
// letters, digits and "_", is the alias and the hint goes after it; anything
// else, or nothing, puts it at the end. A name that does not occur puts it
// at the end too.
std::string Add_NoLock_Hint(std::string_view sql, std::string_view table_name, int start);

// ---------------------------------------------------------------------------
// Other

// Sounds the beep through the handler in use.
void Beep_Sound();
// What sounds the beep. The user interface installs the platform's beep;
// until then the bell is written to a terminal's standard error. Tests
// install a counter. Returns the previous handler; an empty handler puts the
// terminal bell back.
using T_Beep_Handler = std::function<void()>;
T_Beep_Handler Set_Beep_Handler(T_Beep_Handler handler);
// Takes a diagnostic text and does nothing with it.
void Debug_Message(std::string_view text);

}  // namespace vdo
