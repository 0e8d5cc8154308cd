// Small free routines every layer calls: status tests, time texts, number
// routines, module and file-type names, permission letters, key composition
// and small SQL text routines.
#include "core/predicates.h"

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>

#include "core/codec.h"
#include "core/dialect.h"
#include "core/lines.h"
#include "core/number.h"
#include "core/text.h"

namespace vdo {

namespace {

// ---- Time texts -----------------------------------------------------------

// AM/PM marks in the order they are looked for, each with its mark value.
// The Arabic marks are the letters sad (0xD5) and meem (0xE3) of cp1256.
constexpr std::array<std::pair<std::string_view, int>, 4> kTimeMarks = {{
    {"AM", 0},
    {"\xD5", 0},
    {"PM", 1},
    {"\xE3", 1},
}};

// The part of `text` before the first `separator` and the part after it;
// the whole text and "" when the separator does not occur.
std::pair<std::string, std::string> split_at(std::string_view text, std::string_view separator) {
  // Pos_Text counts from 1, so the head is the p - 1 characters before the separator and the tail
  // starts one separator length further on. For "10:30" and ":", p is 3, which gives "10" and the
  // text from position 4, "30".
  const int p = Pos_Text(separator, text);
  if (p <= 0) return {std::string(text), std::string()};
  return {Copy_Text(text, 1, p - 1), Copy_Text(text, p + static_cast<int>(separator.size()), -1)};
}

// The digits after the point of Num2Text of the fractional part; "" when
// there is no point.
std::string frac_digit_text(long double x) {
  // Working on the printed form gives the decimal digits as Num2Text shows them: 12.05 becomes
  // "0.05" and then "05". The sign stands before the point, so it never reaches the result.
  const std::string t = Num2Text(Frac_Num(x));
  const int p = Pos_Text(".", t);
  return p > 0 ? Copy_Text(t, p + 1, -1) : std::string();
}

// ---- Module names ----------------------------------------------------------

struct Module_Name {
  std::string_view code;
  std::string_view latin;
  // Held as UTF-8 like this source text; Module_Arabic_Name converts it to code page 1256 before
  // handing it out.
  std::string_view arabic_utf8;
};

// The size is written out, so it must change with the rows: too small does not compile, and too
// large leaves blank rows that would match an empty code. PM has a row with empty names, so it
// reads the same as an unknown code.
constexpr std::array<Module_Name, 33> kModuleNames = {{
    {"GL", "General Ledger", "الحسابات العامة"},
    {"GB", "General Ledger Budjet", "موازنة الحسابات العامة"},
    {"AR", "Accounts receivable", "حسابات المقبوضات"},
    {"AP", "Accounts Payable", "حسابات المدفوعات"},
    {"FA", "Fixed Assets", "الأصول الثابتة"},
    {"CB", "Cashbox & Banks Accounts", "الخزينة والبنوك"},
    {"PN", "Promissery Notes", "أوراق القبض والدفع"},
    {"SH", "Share Holders", "الأسهم"},
    {"CM", "CashBox Management", "الصندوق"},
    {"CX", "Currencies Sales", "الصرافة"},
    {"ST", "Stock Control", "مراقبة المخزون"},
    {"SA", "Sales Order Processing", "المبيعات"},
    {"PS", "Point of Sales", "نقاط البيع"},
    {"PO", "Point of Sales", "نقاط البيع"},
    {"PU", "Purchase Order Processing", "المشتريات"},
    {"IR", "Internal Requests", "الطلبات الداخلية"},
    {"RB", "Retail Back", "التجزئة الخلفى"},
    {"RF", "Retail Front", "التجزئة الأمامي"},
    {"TX", "Taxes", "الضرائب"},
    {"EX", "Expenses", "المصروفات"},
    {"HR", "Human Resources", "الموارد البشرية"},
    {"PA", "Personell", "شئون الموظفين"},
    {"PY", "Payroll", "المرتبات"},
    {"MF", "Production Costing", "تكاليف التصنيع"},
    {"MP", "Production Planning", "تخطيط التصنيع"},
    {"MO", "Production Operation", "عمليات التصنيع"},
    {"PM", "", ""},
    {"CN", "Contracting", "المقاولات"},
    {"CS", "Sub. Contracting", "مقاولي الباطن"},
    {"CE", "Cement Sales", "مبيعات الأسمنت"},
    {"CL", "Medical Clinic", "العيادات الخارجية"},
    {"BC", "Budgeting and Commission", "العمولات والموازنات"},
    {"AH", "Accounting Hospitals", "حسابات المستشفيات"},
}};

// The pointer leads into the constant table and stays valid for the whole run; callers must test
// it for null. The comparison is case-sensitive, so "gl" is not found.
const Module_Name* find_module(std::string_view code) {
  for (const auto& m : kModuleNames)
    if (m.code == code) return &m;
  return nullptr;
}

// Modules whose tables are named under the common code "CC".
constexpr std::array<std::string_view, 32> kCommonTableModules = {
    "GL", "AR", "AP", "CB", "PN", "FA", "ST", "SA", "PU", "LC", "TX", "LP", "EX", "MB", "MC", "MR",
    "MP", "MO", "MQ", "RF", "RB", "CN", "CS", "PM", "EQ", "WS", "CX", "SH", "CE", "IR", "TN", "ET"};

// ---- Permissions -----------------------------------------------------------

// The letter of each permission, by ordinal; ptVOID_PERM has none.
constexpr std::array<std::string_view, 8> kPermLetters = {"", "I", "U", "D", "V", "P", "A", "C"};

// ---- NOLOCK hint -----------------------------------------------------------

// Words that, right after a table name, end or join the table reference:
// they are never its alias.
constexpr std::array<std::string_view, 14> kNotAliasWords = {
    "WHERE", "ORDER", "GROUP", "HAVING", "UNION", "EXCEPT", "INTERSECT",
    "JOIN",  "INNER", "LEFT",  "RIGHT",  "FULL",  "CROSS",  "OUTER"};

// The list is in upper case, hence the conversion before comparing. ON and AS are missing from it
// because Add_NoLock_Hint tests them itself.
bool is_not_alias_word(std::string_view word) {
  const std::string upper = Upper_Text(word);
  for (auto w : kNotAliasWords)
    if (w == upper) return true;
  return false;
}

// ---- Beep -----------------------------------------------------------------

void terminal_bell() {
  // Nothing is written when standard error goes to a file or a pipe, which keeps the control
  // character out of captured output.
  if (isatty(STDERR_FILENO)) {
    std::fputc('\a', stderr);
    std::fflush(stderr);
  }
}

// The static is built on the first call, so a handler can be set or sounded even while other
// globals are still being initialised. Beep_Sound and Set_Beep_Handler share this one object.
T_Beep_Handler& beep_handler() {
  static T_Beep_Handler handler = terminal_bell;
  return handler;
}

}  // namespace

// ---- Time texts -------------------------------------------------------------

Time_Rec Split_Time_Text(std::string_view text, std::string_view separator) {
  Time_Rec rec;
  std::string t = Trim_Upper(text);
  // The first mark that matches ends the search, so at most one mark takes effect. The marks are
  // upper case, which is why the text was upper-cased first.
  for (const auto& [mark, value] : kTimeMarks) {
    const int p = Pos_Text(mark, t);
    if (p > 0) {
      rec.AM_PM = value;
      // Everything from the mark onwards is dropped: "3:5:7 PM" has PM at position 7 and leaves
      // "3:5:7 " for the splitting below.
      t = Copy_Text(t, 1, p - 1);
      break;
    }
  }
  // Without a separator the whole remaining text is the hour, as in "3 PM"; minute and second keep
  // the 0 they got when the record was created.
  if (Pos_Text(separator, t) <= 0) {
    rec.Hour = Text2Int(t);
    return rec;
  }
  const auto [hour, after_hour] = split_at(t, separator);
  rec.Hour = Text2Int(hour);
  if (Pos_Text(separator, after_hour) <= 0) {
    rec.Minute = Text2Int(after_hour);
    return rec;
  }
  const auto [minute, after_minute] = split_at(after_hour, separator);
  rec.Minute = Text2Int(minute);
  // Only the part before a third separator counts, so "1:2:3:4" has second 3.
  rec.Second = Text2Int(split_at(after_minute, separator).first);
  return rec;
}

std::string Time_Text24(std::string_view text, std::string_view separator) {
  const Time_Rec rec = Split_Time_Text(text, separator);
  int hour = rec.Hour;
  // With no mark (-1) neither adjustment applies and the hour passes through. A PM hour already at
  // 12 or above is also left alone, so "15:00 PM" stays 15.
  if (rec.AM_PM == 1 && hour < 12) hour += 12;
  if (rec.AM_PM == 0 && hour == 12) hour = 0;
  std::string result = Int2Text_Zero_Pad(hour, 2);
  result += separator;
  result += Int2Text_Zero_Pad(rec.Minute, 2);
  result += separator;
  // Num2Text does not pad, so second 7 is written "7" and the length of the result varies, unlike
  // that of Time2Text.
  result += Num2Text(rec.Second);
  return result;
}

long double Time_Text2Num(std::string_view text) {
  const Time_Rec rec = Split_Time_Text(text, ":");
  std::string t = Num2Text(rec.Hour);
  // The padding keeps the minutes apart: 10:05 must become 10.05, since "10.5" would equal the
  // value of 10:50. A zero minute adds no fraction at all.
  if (rec.Minute > 0) t += "." + Int2Text_Zero_Pad(rec.Minute, 2);
  long double value = Text2Num(t);
  // A minute counts as 1/100 here, so a second is 1/60 of that, or 1/6000. For 10:30:15 this is
  // 10.30 + 0.0025; even 59 seconds add less than 0.01 and cannot reach the next minute.
  if (rec.Second > 0) value += static_cast<long double>(rec.Second) / 6000;
  return value;
}

std::string Time2Text(const T_Clock_Time& time) {
  return Int2Text_Zero_Pad(time.Hour, 2) + ":" + Int2Text_Zero_Pad(time.Minute, 2) + ":" +
         Int2Text_Zero_Pad(time.Second, 2);
}

std::string Now_Time_Text() { return Time2Text(Clock_Now()); }

void Clear_Time_Rec(Time_Rec& rec) { rec = Time_Rec{}; }

void Decode_Time_Rec(const T_Clock_Time& time, int& hour, int& minute, int& second,
                     int& millisecond) {
  hour = time.Hour;
  minute = time.Minute;
  second = time.Second;
  millisecond = time.Millisecond;
}

// ---- Numbers ------------------------------------------------------------------

long double Frac_Num(long double x) { return x - std::trunc(x); }

// Reading the digits as an integer loses leading zeros, so 12.5 and 12.05 both give 5. Use
// Frac_Digits_Text where the place of the digits matters.
long long Frac_Digits(long double x) {
  const std::string digits = frac_digit_text(x);
  if (digits.empty()) return 0;
  return static_cast<long long>(Text2Num(digits));
}

std::string Frac_Digits_Text(long double x, int width) {
  const std::string digits = frac_digit_text(x);
  // The "0" stands in for missing digits so that a whole number also yields text; as padding never
  // cuts, width 0 still returns "0".
  return Pad_Right(digits.empty() ? "0" : digits, '0', width);
}

long double Safe_Div(long double a, long double b) { return b == 0 ? 0 : a / b; }

int Div_Int(long double a, long double b) {
  if (a <= 0 || b <= 0) return 0;
  return Num2Int(a / b);
}

long double Mod_Num(long double a, long double b) {
  if (a <= 0 || b <= 0) return 0;
  // fmod accepts fractions, so the cut comes after the remainder: 7.5 and 2 leave 1.5, which
  // becomes 1.
  return std::trunc(std::fmod(a, b));
}

std::string Remove_Commas(std::string_view text) { return Remove_Char(text, ','); }

// ---- Records ------------------------------------------------------------------

void Clear_DB_Data(T_DB_Data& data) {
  // Assigning a fresh record would also reset the type to LOC_DB_TYPE, so it is saved first and
  // put back afterwards.
  const T_DB_TYPE type = data.DB_Type;
  data = T_DB_Data{};
  data.DB_Type = type;
}

void Clear_Coordinate(t_coordinate& coordinate) { coordinate.init(); }

void Rect2Coordinate(const T_Rect& rect, t_coordinate& coordinate) {
  coordinate.left = rect.Left;
  coordinate.top = rect.Top;
  coordinate.width = rect.Right;
  coordinate.height = rect.Bottom;
}

// ---- Names and codes ------------------------------------------------------------

std::string Module_Latin_Name(std::string_view code) {
  const Module_Name* m = find_module(code);
  return m ? std::string(m->latin) : std::string();
}

std::string Module_Arabic_Name(std::string_view code) {
  const Module_Name* m = find_module(code);
  return m ? Utf8_To_Cp1256(std::string(m->arabic_utf8)) : std::string();
}

std::string Table_Module_Id(std::string_view module_id) {
  // Upper-casing makes this lookup ignore case, unlike the module name lookups, so "pa" gives "HR"
  // just as "PA" does.
  const std::string id = Upper_Text(module_id);
  for (auto code : kCommonTableModules)
    if (code == id) return "CC";
  if (id == "PA" || id == "PY") return "HR";
  if (id == "RM" || id == "RT") return "RS";
  return id;
}

std::string Stream_Type2Text(t_stream_Type type) {
  // There is no default label, so a compiler that checks enum switches can point out a newly added
  // type that is not handled here.
  switch (type) {
    case stico: return "ICO";
    case stBmp: return "BMP";
    case stGif: return "GIF";
    case stjpg: return "JPG";
    case stPng: return "PNG";
    case stWord: return "DOC";
    case stExcel: return "XLS";
    case stPDF: return "PDF";
    case stAny:
    case stText: break;
  }
  return "ANY";
}

// The round trip is not complete: stText is written as "ANY", which reads back as stAny.
t_stream_Type Text2Stream_Type(std::string_view name) {
  const std::string n = Upper_Text(name);
  if (n == "BMP") return stBmp;
  if (n == "ICO") return stico;
  if (n == "PNG") return stPng;
  if (n == "JPG") return stjpg;
  if (n == "GIF") return stGif;
  if (n == "PDF") return stPDF;
  if (n == "XLS") return stExcel;
  if (n == "DOC") return stWord;
  return stAny;
}

bool Is_Image_Stream_Type(t_stream_Type type) {
  return type == stico || type == stBmp || type == stGif || type == stjpg || type == stPng;
}

bool Is_Image_File_Name(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t folder = name.find_last_of("/\\");
  // A dot counts only after the last folder separator. "dir.v2/photo" therefore has no extension
  // and is compared whole, while a bare "png" passes as an image.
  const bool has_ext = dot != std::string_view::npos &&
                       (folder == std::string_view::npos || dot > folder);
  const std::string ext = Upper_Text(has_ext ? name.substr(dot + 1) : name);
  return ext == "JPG" || ext == "JPEG" || ext == "GIF" || ext == "PNG" || ext == "ICO" ||
         ext == "BMP";
}

std::string Add_Suffix_Name(std::string_view name) { return Upper_Text(name) + "__ADD"; }

std::string Join_Full_Name(std::string_view owner, std::string_view name) {
  std::string full(owner);
  full += "_";
  full += name;
  return Trim_Upper(full);
}

std::string Compose_Key(std::string_view text, std::string_view part, T_Logic flag) {
  // This return skips the trimming and upper-casing, so the text keeps its case and blanks. With a
  // part, "ab", "c" and flag '1' give "AB_C".
  if (Is_Empty_Text(part)) return std::string(text);
  std::string key(text);
  key += flag == kLogicTrue ? "_" : "-";
  key += part;
  return Trim_Upper(key);
}

std::string Compose_Key_Id(std::string_view text, std::string_view part, T_Logic flag) {
  return Compose_Key(text, part, flag);
}

T_Logic Is_Color_Set(int color) {
  return (color == kColorBlack || color == kColorWhite || color == kColorNone) ? kLogicFalse
                                                                               : kLogicTrue;
}

T_Form_Operation Save_Operation_Of(T_Form_Operation operation, T_Logic record_exists) {
  if (operation != foSave) return operation;
  // Only '0' means a new record; any other character leads to a modify.
  return record_exists == kLogicFalse ? foSaveAdd : foSaveModify;
}

// ---- Permission letters ------------------------------------------------------------

T_Perm_Set Text2Perm_Set(std::string_view letters) {
  T_Perm_Set set;
  // The loop starts at ptADD_PERM because ptVOID_PERM has an empty letter, which must not be
  // searched for. "IV" sets bits 1 and 4, so Bits becomes 0x12.
  for (int p = ptADD_PERM; p <= ptCustomize_Report_Perm; ++p)
    if (Pos_Text(kPermLetters[p], letters) > 0) set.Include(static_cast<T_Perm_Type>(p));
  return set;
}

std::string Perm_Set2Text(T_Perm_Set set) {
  std::string text;
  // The output follows the table order with each letter once, so "viv" read by Text2Perm_Set comes
  // back as "IV".
  for (int p = ptADD_PERM; p <= ptCustomize_Report_Perm; ++p)
    if (set.Has(static_cast<T_Perm_Type>(p))) text += kPermLetters[p];
  return text;
}

T_Perm_Set Perm_Set_Union(T_Perm_Set a, T_Perm_Set b) {
  // The bitwise or yields an int, and brace initialisation refuses the narrowing without the cast.
  return T_Perm_Set{static_cast<std::uint8_t>(a.Bits | b.Bits)};
}

T_Perm_Set Empty_Perm_Set() { return T_Perm_Set{}; }

T_Perm_Set Full_Perm_Set() {
  T_Perm_Set set;
  for (int p = ptADD_PERM; p <= ptCustomize_Report_Perm; ++p) set.Include(static_cast<T_Perm_Type>(p));
  return set;
}

T_Logic Has_Perm_Letter(T_Perm_Type perm, std::string_view letters) {
  // Returns early so that the empty letter of ptVOID_PERM is never looked up.
  if (perm == ptVOID_PERM) return kLogicFalse;
  return Bool2Logic(Pos_Text(kPermLetters[perm], letters) > 0);
}

// The mask leaves out the bit of ptVOID_PERM, so a set holding only that bit counts as empty.
T_Logic Has_Any_Perm(T_Perm_Set set) { return Bool2Logic((set.Bits & Full_Perm_Set().Bits) != 0); }

// ---- SQL texts ------------------------------------------------------------------------

std::string And_Condition(std::string_view a, std::string_view b) {
  // The conditions are joined without brackets, so one that contains "or" must bring its own. When
  // both are blank, b is returned as it is.
  if (Is_Empty_Text(a)) return std::string(b);
  if (Is_Empty_Text(b)) return std::string(a);
  std::string c(a);
  c += " and ";
  c += b;
  return c;
}

std::string Sql_Concat_For_DB(std::string_view driver_name, std::string_view sql) {
  if (Dialect_Named(driver_name).plus_concat) return Replace_All_Text(sql, "||", "+");
  return std::string(sql);
}

std::string Session_Sql_Text(std::string_view /*session_id*/, std::string_view sql) {
  return std::string(sql);
}

std::string Add_NoLock_Hint(std::string_view sql, std::string_view table_name, int start) {
  std::string head;
  std::string work;
  if (start > 1) {
    // The head takes the character at position start too, and the rest begins one further on. With
    // start 7, "SELECT * from T" splits into "SELECT " and "* from T". The rest is trimmed, so a
    // blank at the seam survives only inside the head.
    head = Copy_Text(sql, 1, start);
    work = Trim_Text(Copy_Text(sql, start + 1, -1));
  } else {
    work = Trim_Text(sql);
  }

  // The end of the text is the fallback: it stands when the name is not found, nothing follows it,
  // or what follows is not recognised.
  std::size_t insert_at = work.size();
  const int p = Pos_Text(table_name, work);
  if (p > 0) {
    // 0-based index just past the table name.
    const std::size_t name_end = static_cast<std::size_t>(p - 1) + table_name.size();
    const std::string after = work.substr(name_end);
    const std::string rest = Trim_Text(after);
    if (!rest.empty()) {
      // Offset of `rest` inside `after`: the blanks that trimming dropped.
      const std::size_t lead = after.size() - Trim_Left(after).size();
      // The tokens put back together give `rest` again, so their lengths
      // locate each token in the line.
      TStringList tokens;
      // The rest is known not to be blank here, which the use of the first token below relies on.
      Tokenize_Sql_Words(rest, tokens);
      const std::string& first = tokens.front();
      const std::string upper = Upper_Text(first);
      // This test must come before the alias test at the end of the chain: WHERE is also a plain
      // word and would otherwise be taken for the alias. "from T where x=1" gets the hint between
      // T and where.
      if (upper == "ON" || first == "," || is_not_alias_word(first)) {
        insert_at = name_end;
      } else if (upper == "AS") {
        // The offset counts from the start of the trimmed rest. For "T as a where" it goes 2 after
        // "as", 3 after the blank and 4 after "a"; with the one leading blank, the hint lands 5
        // characters past the name, right behind the alias.
        std::size_t offset = first.size();
        for (std::size_t i = 1; i < tokens.size(); ++i) {
          // Added before the tests so that the offset already marks the end of the token when it
          // proves to be the alias.
          offset += tokens[i].size();
          if (tokens[i] == " ") continue;
          // The first token that is not a blank decides, and the loop then stops; if it is no
          // identifier, the hint stays at the end of the text.
          if (Is_Identifier_Text(tokens[i])) insert_at = name_end + lead + offset;
          break;
        }
      } else if (Is_Identifier_Text(first)) {
        insert_at = name_end + lead + first.size();
      }
    }
  }
  return head + work.substr(0, insert_at) + " (NOLOCK) " + work.substr(insert_at);
}

// ---- Other -------------------------------------------------------------------------------

void Beep_Sound() {
  if (beep_handler()) beep_handler()();
}

T_Beep_Handler Set_Beep_Handler(T_Beep_Handler handler) {
  // A moved-from std::function has an unspecified content, so the next line must assign it in
  // either case. The returned handler can be passed back later to restore the earlier state.
  T_Beep_Handler previous = std::move(beep_handler());
  // Both branches need the same type, hence the explicit T_Beep_Handler around the function name.
  // Replacing an empty handler here means Beep_Sound normally finds one it can call.
  beep_handler() = handler ? std::move(handler) : T_Beep_Handler(terminal_bell);
  return previous;
}

void Debug_Message(std::string_view /*text*/) {}

}  // namespace vdo
