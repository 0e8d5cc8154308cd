// The parts of a date text "YYYY-MM-DD": reading the year, month and day
// out of a typed or stored date, and writing them back as a date text.
// Plain text work, without calendar rules: the parts are neither checked
// against a calendar nor moved.
#pragma once

#include <string>

#include "core/enums.h"

namespace vdo {

// The year, month and day of a date text, zeros when it cannot be read.
// Accepted forms:
//   - exactly 8 digits: YYYYMMDD when its day is 1..31, its month 1..12 and
//     its year above 1400; else DDMMYYYY under the same conditions;
//   - split at "-", 2 or 3 parts with a first part of 4 characters:
//     year, month, day (1 when there are 2 parts);
//   - split at "-", 3 parts with a first part of 2 characters: day, month,
//     year.
// The parts of the "-" forms are not range-checked ("2024-13-45" gives
// 2024, 13, 45).
T_Date_Record Split_Date_Text(const std::string& text);
// The eight-digit reading of Split_Date_Text; zeros for any other text.
T_Date_Record Split_Compact_Date(const std::string& text);
// Zero-padded to 4 / 2 / 2 digits.
std::string Year4_Text(int year);
std::string Month2_Text(int month);
std::string Day2_Text(int day);
// Year4_Text + "-" + Month2_Text + "-" + Day2_Text, without range checks.
std::string Make_Date_Text(int year, int month, int day);
std::string Date_Record2Text(const T_Date_Record& date);
// Sets all three parts to 0 (no date).
void Clear_Date_Record(T_Date_Record& date);

}  // namespace vdo
