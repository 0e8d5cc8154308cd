// The month status of a distributor and the two history texts the
// distributor row keeps per year.
//
// Status letters: N new recruit, C new active recruit, R new active,
// A active, I inactive, T terminated.
//
// YEAR_STATUS: twelve characters, character m the status letter of month m;
// "9" where no status is known. The month of a period number p is
// ((p - 1) mod 12) + 1, the remainder keeping the sign of the dividend: period
// 13 is month 1, period 0 gives month 0 (none), and a month below 1 reads "9".
//
// YEAR_DISTR_TYPE: the distributor type of each month, twelve entries in
// month order, each followed by ";". An entry is read only when an item
// follows it, so a text of twelve items without the closing ";" reads month
// 12 as a blank.
//
// Pure functions, no state.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace vdo {

enum T_Distr_Status : int {
  dsNewRecruit = 0,
  dsNewActiveRecruit = 1,
  dsNewActive = 2,
  dsActive = 3,
  dsInActive = 4,
  dsTerminated = 5,
};

// The status of the first character of the trimmed text; dsNewRecruit for
// an empty text or a character that is no status letter.
T_Distr_Status Letter_Status(std::string_view text);
// The letter of the status; "A" for dsActive and any value outside the six.
char Status_Letter(T_Distr_Status status);

// The month (1 to 12, or below 1 for none) of a period number.
int Period_Month(int period_no);
// The text cut or filled with "9" to twelve characters.
std::string Normalize_Year_Status(std::string_view text);
// The letter of the period's month in the normalised text; "9" for no month.
char Year_Status_Letter(const std::string& period_no, const std::string& year_status);
T_Distr_Status Year_Status_Of_Period(const std::string& period_no, const std::string& year_status);
// The same for a month 1 to 12 (any other reads as '9'), without copying the
// year status.
T_Distr_Status Year_Status_Of_Month(int month, std::string_view year_status);
// The status of the period before; period 1 (month 0) gives dsNewRecruit.
T_Distr_Status Prev_Period_Status(const std::string& period_no, const std::string& year_status);
// The normalised text with the period's month set to the letter; a month
// below 1 sets the first month.
std::string Set_Year_Status_Month(char letter, int period_no, const std::string& year_status);

// A distributor type id held as a small number. The ids a process meets
// (a plan's handful of types, the blank of an unknown month) are kept once
// each in a table that only grows, so a month of a buffer's type history
// costs two bytes, not a string. It reads as the id's text; "" is 0.
class T_Type_Code {
 public:
  T_Type_Code() = default;
  T_Type_Code(const std::string& id);  // NOLINT: an id converts
  T_Type_Code(const char* id);         // NOLINT
  const std::string& text() const;
  operator const std::string&() const { return text(); }  // NOLINT
  bool empty() const { return f_index == 0; }
  void clear() { f_index = 0; }
  friend bool operator==(const T_Type_Code& a, const T_Type_Code& b) { return a.f_index == b.f_index; }
  friend bool operator==(const T_Type_Code& a, const std::string& b) { return a.text() == b; }
  friend bool operator==(const T_Type_Code& a, const char* b) { return a.text() == b; }
  friend std::ostream& operator<<(std::ostream& out, const T_Type_Code& code) { return out << code.text(); }

 private:
  std::uint16_t f_index = 0;
};

using T_Year_Distr_Types = std::array<T_Type_Code, 12>;
// Split at ";", items trimmed; entry i is the first character of item i when
// the text has more than i items and item i is not empty, else a blank.
T_Year_Distr_Types Split_Year_Distr_Type(std::string_view text);
// Each entry followed by ";"; an entry longer than one character is written
// whole.
std::string Join_Year_Distr_Type(const T_Year_Distr_Types& types);

}  // namespace vdo
