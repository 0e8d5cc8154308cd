// The state the whole program shares: application data, silent mode,
// module registries, unique ids, command line and the clock.
#include "core/globals.h"

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <utility>

#include "core/dialect.h"
#include "core/number.h"
#include "core/text.h"

namespace vdo {

namespace {

// ---- Process-wide state, made on first use ---------------------------------

T_Clock_Source& clock_source() {
  // A static inside a function is built on the first call, so another file's static initialiser
  // can already use it. It starts as the computer's clock, so Clock_Now works before any
  // Set_Clock_Source.
  static T_Clock_Source source = System_Clock_Now;
  return source;
}

std::string& instance_id() {
  static std::string id;
  return id;
}

int& id_counter() {
  static int counter = 0;
  return counter;
}

std::vector<char>& silent_stack() {
  static std::vector<char> stack;
  return stack;
}

TStringList& registered_modules() {
  static TStringList list;
  return list;
}

TStringList& loaded_modules() {
  static TStringList list;
  return list;
}

TStringList& init_modules() {
  static TStringList list;
  return list;
}

std::vector<std::string>& command_arguments() {
  static std::vector<std::string> arguments;
  return arguments;
}

std::string& kept_param1() {
  static std::string param1;
  return param1;
}

// Widths of the three parts of a unique time id (see the header).
constexpr int kDayPartWidth = 3;
// The largest time number, 235959999, lies between 36^5 = 60466176 and 36^6 = 2176782336, so six
// digits hold any time of day.
constexpr int kTimePartWidth = 6;
constexpr int kCounterPartWidth = 2;
// The highest counter, 999, is "RR" in base 36 (27 * 36 + 27), so it fits the two-digit counter
// part. A limit above 36 * 36 = 1296 would need a wider part.
constexpr int kCounterLimit = 1000;

// The path of the running program file; "" when it cannot be read.
std::string program_path() {
  char buffer[4096];
  // readlink writes no terminating zero, so the string is built from the returned count. A failure
  // returns -1 and gives "".
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace

// ---- The clock -----------------------------------------------------------------

namespace {
// The reading a Clock_Reading_Hold of this thread holds; null when none.
thread_local const T_Clock_Time* t_held_reading = nullptr;
}  // namespace

T_Clock_Time Clock_Now() {
  // A held reading wins over the clock source, so while a hold lives on this thread a new source
  // set with Set_Clock_Source does not show here. The test on the next line keeps an empty
  // std::function from being called, which would throw.
  if (t_held_reading != nullptr) return *t_held_reading;
  return clock_source() ? clock_source()() : System_Clock_Now();
}

// Clock_Now runs before the thread's pointer is changed, so an inner hold copies the outer reading
// instead of reading the clock again. The pointer then refers into this object, so holds must end
// in the reverse order of their making, as local variables do.
Clock_Reading_Hold::Clock_Reading_Hold() : reading_(Clock_Now()), previous_(t_held_reading) {
  t_held_reading = &reading_;
}

Clock_Reading_Hold::~Clock_Reading_Hold() { t_held_reading = previous_; }

T_Clock_Time System_Clock_Now() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
  T_Clock_Time t;
  // The C library counts years from 1900 and months from 0: 125 and 0 become 2025 and 1.
  t.Year = local.tm_year + 1900;
  t.Month = local.tm_mon + 1;
  t.Day = local.tm_mday;
  t.Hour = local.tm_hour;
  t.Minute = local.tm_min;
  t.Second = local.tm_sec;
  // Before 1970 the remainder is negative; adding 1000 keeps the field within 0..999, so -250
  // becomes 750.
  t.Millisecond = static_cast<int>(ms.count() < 0 ? ms.count() + 1000 : ms.count());
  return t;
}

T_Clock_Source Set_Clock_Source(T_Clock_Source source) {
  // The old source is moved out before the slot is overwritten, so the caller can hand it back
  // later to restore it.
  T_Clock_Source previous = std::move(clock_source());
  clock_source() = source ? std::move(source) : T_Clock_Source(System_Clock_Now);
  return previous;
}

// ---- Application data ------------------------------------------------------------

void O_Main_Data::Set_DBE(T_DBE engine) { f_BDE = engine == dbeBDE ? dbeFDAC : engine; }

void O_Main_Data::Set_DBE_ADO() { Set_DBE(dbeADO); }

void O_Main_Data::Set_DBE_BDE() { Set_DBE(dbeBDE); }

std::string O_Main_Data::Version_No() const { return Version_Year + Version_month + Version_day; }

T_Logic O_Main_Data::Dict_is_Secured(std::string_view dict_id, std::string_view master_dict_id) const {
  // The master id counts only when the dictionary id is empty. A dictionary id that is given but
  // not listed yields '0' without trying the master.
  const std::string_view id = dict_id.empty() ? master_dict_id : dict_id;
  if (id.empty()) return kLogicFalse;
  return Bool2Logic(Index_Of_No_Case(id, User_Dict_Security) >= 0);
}

T_Logic O_Main_Data::Do_Process_Key_Procedure(int order) {
  T_Normal_Event* procedure = nullptr;
  switch (order) {
    case 1: procedure = &Process_Key_Procedure_01; break;
    case 2: procedure = &Process_Key_Procedure_02; break;
    case 3: procedure = &Process_Key_Procedure_03; break;
    default: return kLogicFalse;
  }
  // Calling an unset std::function would throw, so an unset procedure is answered with '0' first.
  if (!*procedure) return kLogicFalse;
  (*procedure)(nullptr);
  return kLogicTrue;
}

T_DBE O_Main_Data::Text2DBE(std::string_view name) {
  const std::string n = Upper_Text(name);
  if (n == "FDAC") return dbeFDAC;
  if (n == "ADO") return dbeADO;
  if (n == "EXPRESS") return dbeExpress;
  // The name is already in capitals here, so the constant matches only if it is in capitals too.
  if (n == kEmbedded_Driver) return dbeSqlite;
  return dbeBDE;
}

O_Main_Data& Main_Data() {
  static O_Main_Data data;
  return data;
}

std::string Main_Module_Id() { return Main_Data().main_module_id; }

std::string Printable_Text(std::string_view text) {
  // The setting is read on each call, so a change takes effect with the next text.
  if (Main_Data().Use_Non_Printable_Char == kLogicTrue) return std::string(text);
  return Remove_Non_Printable(text);
}

// ---- Services the application shell sets ---------------------------------------------

void Set_Instance_Id(std::string_view instance_file_name) {
  instance_id() = Upper_Text(instance_file_name);
}

std::string Instance_Id() { return instance_id(); }

void Set_Query_Fetch_Options(bool fetch_all, bool select_top_one) {
  Main_Data().fdac_fetch_all = fetch_all;
  Main_Data().query_select_top_one = select_top_one;
}

// ---- Identifiers ----------------------------------------------------------------

int Next_Id_Counter() {
  const int current = id_counter();
  id_counter() = (current + 1) % kCounterLimit;
  return current;
}

namespace {

// Base 36 of a whole number, padded with "0" on the left to the width (never
// cut): what Pad_Left of Num2Base36 writes, without the long double steps.
void append_base36(std::string& out, unsigned long long value, int width) {
  static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  char buf[16];
  int n = 0;
  // The digits come out lowest first and are written back in reverse. The loop runs at least once,
  // so 0 gives "0". With width 3, 40 yields '4' then '1', is padded by one zero and becomes "014".
  // A 64-bit value needs at most 13 digits, which fit the buffer.
  do {
    buf[n++] = kDigits[value % 36];
    value /= 36;
  } while (value != 0);
  for (int pad = width - n; pad > 0; --pad) out += '0';
  while (n > 0) out += buf[--n];
}

unsigned long long time_of_day_number(const T_Clock_Time& time) {
  // Each step shifts the number to make room for the next field: 09:05:07.042 goes 905, 90507,
  // 90507042. The fields are joined as decimal digits, so this is not a count of milliseconds.
  const long long hhmmssmmm =
      ((static_cast<long long>(time.Hour) * 100 + time.Minute) * 100 + time.Second) * 1000 +
      time.Millisecond;
  return static_cast<unsigned long long>(hhmmssmmm < 0 ? -hhmmssmmm : hhmmssmmm);
}

}  // namespace

std::string Time_Base36(const T_Clock_Time& time) {
  std::string out;
  // Width 0 means no padding, so midnight gives "0", unlike the fixed-width time part of
  // Unique_Time_Id.
  append_base36(out, time_of_day_number(time), 0);
  return out;
}

std::string Unique_Time_Id() {
  using namespace std::chrono;
  // One reading serves both the day part and the time part, so an id made around midnight cannot
  // pair one day with the time of another.
  const T_Clock_Time now = Clock_Now();
  // The day part changes once a day: kept for the last date seen.
  thread_local int cached_year = 0, cached_month = 0, cached_day = 0;
  thread_local std::string day_part;
  // The empty test covers the first call on a thread. Comparing the whole date also rebuilds the
  // part when the clock source jumps to another day, backwards included.
  if (day_part.empty() || now.Year != cached_year || now.Month != cached_month || now.Day != cached_day) {
    const sys_days today{year{now.Year} / month{static_cast<unsigned>(now.Month)} /
                         day{static_cast<unsigned>(now.Day)}};
    const sys_days base{year{2000} / January / 1};
    // For 2025-01-09 this is 9140 days, which is 7 * 1296 + 1 * 36 + 32 and is written "71W".
    long long days = (today - base).count();
    if (days < 0) days = -days;
    // append_base36 adds to the end of its string, so the old day part must be emptied first.
    day_part.clear();
    append_base36(day_part, static_cast<unsigned long long>(days), kDayPartWidth);
    cached_year = now.Year;
    cached_month = now.Month;
    cached_day = now.Day;
  }
  std::string id;
  id.reserve(day_part.size() + kTimePartWidth + kCounterPartWidth);
  id += day_part;
  append_base36(id, time_of_day_number(now), kTimePartWidth);
  // Under a Clock_Reading_Hold the time stands still, so the counter alone tells up to 1000 ids
  // apart.
  append_base36(id, static_cast<unsigned long long>(Next_Id_Counter()), kCounterPartWidth);
  return id;
}

std::string Id_Prefix() { return Copy_Text(instance_id(), 3, -1); }

std::string New_Unique_Id() { return Id_Prefix() + Unique_Time_Id(); }

std::string New_Unique_Id_For(std::string_view key) {
  const std::string key_text(key);
  std::string key_part;
  // The digits test comes before the length test, so a long number is converted whole and not cut
  // to four characters. "123" gives "3F"; "INV-2025" gives "2025".
  if (Is_All_Digits(key_text) == kLogicTrue)
    key_part = Num2Base36(Text2Num(key_text));
  else if (key.size() > 4)
    key_part = std::string(key.substr(key.size() - 4));
  else
    key_part = std::string(key);
  return Id_Prefix() + key_part + Unique_Time_Id();
}

std::string New_Session_Id() { return "S" + New_Unique_Id(); }

// ---- Silent mode ----------------------------------------------------------------

T_Logic Is_Silent() {
  const auto& stack = silent_stack();
  if (stack.empty()) return kLogicFalse;
  // The stack keeps each value as one character, so it is wrapped in a one-character text for
  // Text2Logic. Only the top entry counts: a '0' pushed over a '1' ends the silence until it is
  // popped.
  return Text2Logic(std::string(1, stack.back()));
}

T_Logic Silent_On() { return Push_Silent(kLogicTrue); }

T_Logic Push_Silent(T_Logic value) {
  // The state is read before the push, so the caller learns what held outside its own entry.
  const T_Logic before = Is_Silent();
  silent_stack().push_back(value);
  return before;
}

T_Logic Silent_Off() { return Pop_Silent(); }

T_Logic Pop_Silent() {
  const T_Logic before = Is_Silent();
  // pop_back on an empty vector is undefined, so a pop without a matching push leaves the stack as
  // it is and returns '0'.
  if (!silent_stack().empty()) silent_stack().pop_back();
  return before;
}

// ---- Module-id registries ---------------------------------------------------------

bool Register_Module_Id(std::string_view id) { return Add_Unique_Line(registered_modules(), id); }

bool Register_Loaded_Module_Id(std::string_view id) { return Add_Unique_Line(loaded_modules(), id); }

bool Add_Init_Module_Id(std::string_view id) { return Add_Unique_Line(init_modules(), id); }

bool Register_Init_Module_Id(std::string_view id) {
  // Register_Module_Id must have run for the id first. A false answer can mean either an
  // unregistered id or one already in the list.
  if (Index_Of_No_Case(id, registered_modules()) < 0) return false;
  return Add_Init_Module_Id(id);
}

// The caller gets the live list, not a copy: later registrations show through the reference.
const TStringList& Registered_Module_Ids() { return registered_modules(); }

const TStringList& Loaded_Module_Ids() { return loaded_modules(); }

const TStringList& Init_Module_Ids() { return init_modules(); }

// The registered and loaded lists stay, so Register_Init_Module_Id still accepts the same modules
// afterwards.
void Clear_Init_Module_Ids() { init_modules().clear(); }

TStringList& Extra_Dict_Ids() {
  static TStringList list;
  return list;
}

// ---- Command line and program file -------------------------------------------------

void Set_Command_Line(std::vector<std::string> arguments) {
  command_arguments() = std::move(arguments);
}

int Command_Arg_Offset() {
  const auto& args = command_arguments();
  // front() needs at least one argument, so an empty command line is answered first.
  if (args.empty()) return 0;
  const std::string first = Upper_Text(args.front());
  return (first == "REGSERVER" || first == "-EMBEDDING") ? 1 : 0;
}

std::string Command_Param_At(int n) {
  const auto& args = command_arguments();
  // With the arguments REGSERVER, A, B the offset is 1, so n = 1 gives index 1, which is A. The
  // test of n below is needed because n = 0 would otherwise reach the skipped word itself.
  const int index = Command_Arg_Offset() + n - 1;
  if (n < 1 || index >= static_cast<int>(args.size())) return std::string();
  const std::string& value = args[static_cast<std::size_t>(index)];
  // Two single quotes let a caller leave an argument empty and still keep the later ones in place.
  return value == "''" ? std::string() : value;
}

std::string Command_Param1() {
  // An empty result is not kept, so a call made before Set_Command_Line does no harm. Once a value
  // is kept, a later Set_Command_Line changes Command_Param_At but not this answer.
  if (kept_param1().empty()) kept_param1() = Command_Param_At(1);
  return kept_param1();
}

std::string Command_Comp_Id() { return Command_Param_At(2); }

std::string Command_Param3() { return Command_Param_At(3); }

std::string Command_Param4() { return Command_Param_At(4); }

std::string Exe_Folder() {
  const std::string path = program_path();
  const std::size_t slash = path.rfind('/');
  // The slash is kept, so a file name can be appended directly. An unreadable path has no slash
  // and gives "".
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string Exe_File_Name() {
  const std::string path = program_path();
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ---- Names ----------------------------------------------------------------------------

T_Logic Is_System_Table_Name(std::string_view name) {
  return Bool2Logic(Upper_Text(name).starts_with("S_"));
}

bool Is_S_Param_Name(std::string_view name) {
  // The second test lets a two-character prefix stand before the name: "T_S_PARAM" matches as well
  // as "s_param".
  return Upper_Text(name) == "S_PARAM" || Upper_Text(Copy_Text(name, 3, -1)) == "S_PARAM";
}

}  // namespace vdo
