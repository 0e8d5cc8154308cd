// Program choice codes and prize-row tags: the texts that name a part of a
// three-month program and the tag stamped on every automatic gift line
// (column DS_PRIZE_ROW_ID of the invoice lines). Plain functions of texts,
// without state; only `Prize_Row_Like_Filter` speaks SQL.
//
// A choice code is a mark ("C1" normal and super programs, "C2" new
// distributors, "P1" bonus programs) followed by a kind suffix. Positions,
// 1-based: 1-2 the mark; 3 the month the code belongs to; 4 the month the
// choice is taken in; 5 the number of months whose BP it adds up; from 6 on
// the BP level (mark "C2" with the month-3 suffixes only).
//   suffix  code (C1)  role
//   1 2 3   C11..C13   key of a month's gift rows; choice name of a month
//   11      C111       month 1 taken in month 1
//   221     C1221      month 2 alone, in month 2
//   222     C1222      months 1 and 2 together, in month 2
//   122     C1122      tags the month-1 gift rows of a "222" choice
//   133 232 233        recognised by the quantity lookup, never built
//   331+n   C1331      program month alone at level n
//   332+n   C1332      months 2 and 3 together at level n
//   333+n   C1333      months 1, 2 and 3 together at level n
//   33      C133       building block of the three above; never stored
//
// Prize-row tags, by what made the gift line:
//   program choice gift (type 8)       program id "-" item choice: 0012-C1222
//   slice offer gift (type 8)          "SLC;" slice id ";" STEP_BP
//   BP offer of any kind (7,11..14)    the offer code alone
//   item-combination gift (151, 152)   the item offer code alone
//   item-offer prize (3..6)            ITEM_ID of the sold line
//   sold lines and the rest            empty
// A program tag splits at its first "-".
#pragma once

#include <string>

#include "core/decimal.h"
#include "core/sql_text.h"

namespace vdo {

// The kind suffixes of choice codes.
inline constexpr const char* kChoice_1 = "1";
inline constexpr const char* kChoice_2 = "2";
inline constexpr const char* kChoice_3 = "3";
inline constexpr const char* kChoice_11 = "11";
inline constexpr const char* kChoice_122 = "122";
inline constexpr const char* kChoice_133 = "133";
inline constexpr const char* kChoice_221 = "221";
inline constexpr const char* kChoice_222 = "222";
inline constexpr const char* kChoice_232 = "232";
inline constexpr const char* kChoice_233 = "233";
inline constexpr const char* kChoice_33 = "33";
inline constexpr const char* kChoice_331 = "331";
inline constexpr const char* kChoice_332 = "332";
inline constexpr const char* kChoice_333 = "333";

// The marks.
inline constexpr const char* kMark_C1 = "C1";
inline constexpr const char* kMark_C2 = "C2";
inline constexpr const char* kMark_P1 = "P1";

// The mark followed by the suffix (one of the kChoice_ texts).
std::string Mark_Kind_Code(const std::string& mark, const std::string& suffix);
// A month-3 choice ("331", "332", "333") at a BP level: the code, with the
// level (1-based, as Float2Text writes it) appended when the mark is "C2".
std::string Mark_Level_Code(const std::string& mark, const std::string& suffix, int level);

// The first two characters.
std::string Code_Mark(const std::string& code);
// Exactly "C1" / "C2".
bool Is_Mark_C1(const std::string& mark);
bool Is_Mark_C2(const std::string& mark);
// "C2" anywhere in the code, ignoring case.
bool Is_C2_Code(const std::string& code);
// `part` anywhere in `code`, ignoring case.
bool Code_Contains(const std::string& part, const std::string& code);
// mark + "1" / "2" / "3" anywhere in the code.
bool Is_Month1_Code(const std::string& mark, const std::string& code);
bool Is_Month2_Code(const std::string& mark, const std::string& code);
bool Is_Month3_Code(const std::string& mark, const std::string& code);
// Whether the choice includes the BP and gifts of the month: with a the
// digit at position 3 and c the one at position 5 (0 when missing), a is
// the month, or (a, month, c) is (2, 1, 2), (3, 1, 3), (3, 2, 2) or
// (3, 2, 3).
bool Choice_Covers_Month(const std::string& code, int month);
// The descriptions of a mark ("C1", "C2"; empty for any other), cp1256.
std::string Mark_AName(const std::string& mark);
std::string Mark_LName(const std::string& mark);
// The code cut to five characters (a mark and three digits) when longer.
std::string Strip_Choice_Level(const std::string& code);

// program id + "-" + item choice.
std::string Prize_Row_Tag(const std::string& prog_id, const std::string& item_choice);
// The part before / after the first "-"; both empty without a "-".
std::string Prize_Row_Prog_Id(const std::string& tag);
std::string Prize_Row_Choice(const std::string& tag);
// The first three characters of the choice (mark and month: C12).
std::string Prize_Row_Choice_Mark(const std::string& tag);
// The condition that selects the gift lines of the program whose choice
// has the mark: "(" alias DS_PRIZE_ROW_ID Like :param ESCAPE "!" ")", the
// alias (such as "B.") only when not blank after trimming. The pattern
// (program id, "-", mark, then any rest) is bound under `param_name` and
// comes back in `params`; "%", "_" and "!" of the id and mark are escaped,
// so they match only themselves.
Sql_Lines Prize_Row_Like_Filter(const std::string& prog_id, const std::string& mark, const std::string& alias,
                                const std::string& param_name = "PRIZE_ROW_LIKE");

// The tag of a slice offer's gift line: "SLC;" + slice id + ";" + the
// points (STEP_BP total) the line stands for, as Dec2Text writes them.
std::string Slice_Prize_Row_Tag(const std::string& slice_id, Decimal step_bp);
// The points of a slice tag: the third ";"-separated part of the trimmed tag
// as a number (0 when it is not one). False, with 0, for a tag of fewer
// than three parts.
bool Slice_Tag_Points(const std::string& tag, Decimal& points);
// The condition that selects the gift lines of exactly this slice offer:
// "(" alias DS_PRIZE_ROW_ID Like :param ESCAPE "!" ")" with the pattern
// "SLC;" + id + ";" then any rest bound under `param_name`; the id's "%",
// "_" and "!" are escaped, and the ";" after it keeps offer S1 from
// matching the tags of S10.
Sql_Lines Slice_Tag_Like_Filter(const std::string& slice_id, const std::string& alias,
                                const std::string& param_name = "SLICE_TAG_LIKE");

}  // namespace vdo
