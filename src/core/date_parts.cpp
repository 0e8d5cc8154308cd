// The parts of a date text, read and written without calendar rules.
#include "core/date_parts.h"

#include "core/lines.h"
#include "core/number.h"
#include "core/text.h"

namespace vdo {
namespace {

// An eight-digit reading is taken when day, month and year are plausible.
bool plausible_compact(const T_Date_Record& date) {
  // The bound on the year separates the two eight-digit readings. Read year first, "05032024"
  // gives the year 503, which fails here, so the text goes on to the day-first reading.
  return date.Day >= 1 && date.Day <= 31 && date.Month >= 1 && date.Month <= 12 && date.Year > 1400;
}

}  // namespace

T_Date_Record Split_Compact_Date(const std::string& text) {
  if (Is_All_Digits(text) != kLogicTrue || text.size() != 8) return T_Date_Record{};
  const T_Date_Record ymd{Text2Int(Copy_Text(text, 1, 4)), Text2Int(Copy_Text(text, 5, 2)),
                          Text2Int(Copy_Text(text, 7, 2))};
  // At most one of the two readings can pass. A day-first year above 1400 puts 14 or more into
  // characters 5-6, where the year-first reading needs a month of at most 12. Lowering the year
  // bound far enough would make the order of these tests matter.
  if (plausible_compact(ymd)) return ymd;
  const T_Date_Record dmy{Text2Int(Copy_Text(text, 5, 4)), Text2Int(Copy_Text(text, 3, 2)),
                          Text2Int(Copy_Text(text, 1, 2))};
  if (plausible_compact(dmy)) return dmy;
  return T_Date_Record{};
}

T_Date_Record Split_Date_Text(const std::string& text) {
  // A text of digits alone never reaches the "-" forms, so "2024" gives zeros because it is not 8
  // long.
  if (Is_All_Digits(text) == kLogicTrue) return Split_Compact_Date(text);
  const TStringList parts = Split_Text2List(text, "-");
  const auto count = parts.size();
  if ((count == 2 || count == 3) && parts[0].size() == 4) {
    return T_Date_Record{Text2Int(parts[0]), Text2Int(parts[1]), count == 3 ? Text2Int(parts[2]) : 1};
  }
  // Only the first part's length picks the form: "05-03-2024" gives 2024, 3, 5, while "5-03-2024"
  // matches neither form and gives zeros.
  if (count == 3 && parts[0].size() == 2) {
    return T_Date_Record{Text2Int(parts[2]), Text2Int(parts[1]), Text2Int(parts[0])};
  }
  return T_Date_Record{};
}

std::string Year4_Text(int year) { return Int2Text_Zero_Pad(year, 4); }
std::string Month2_Text(int month) { return Int2Text_Zero_Pad(month, 2); }
std::string Day2_Text(int day) { return Int2Text_Zero_Pad(day, 2); }

std::string Make_Date_Text(int year, int month, int day) {
  return Year4_Text(year) + "-" + Month2_Text(month) + "-" + Day2_Text(day);
}

std::string Date_Record2Text(const T_Date_Record& date) {
  return Make_Date_Text(date.Year, date.Month, date.Day);
}

void Clear_Date_Record(T_Date_Record& date) { date = T_Date_Record{}; }

}  // namespace vdo
