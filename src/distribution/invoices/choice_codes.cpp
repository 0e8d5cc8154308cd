// Program choice codes and prize-row tags (see choice_codes.h).
#include "distribution/invoices/choice_codes.h"

#include "core/codec.h"
#include "core/number.h"
#include "core/text.h"

namespace vdo {
namespace {

// The digit at the 1-based position; 0 when the code is shorter or holds
// no digit there.
int digit_at(const std::string& code, std::size_t pos) {
  // The length test keeps the index below inside the text. Positions start at 1; a 0 would wrap
  // round in the unsigned subtraction and index far outside the code.
  if (code.size() < pos) return 0;
  const char c = code[pos - 1];
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

}  // namespace

std::string Mark_Kind_Code(const std::string& mark, const std::string& suffix) { return mark + suffix; }

std::string Mark_Level_Code(const std::string& mark, const std::string& suffix, int level) {
  const std::string code = Mark_Kind_Code(mark, suffix);
  // Only "C2" carries the level: suffix "331" at level 2 gives C23312, while the same call for
  // "C1" gives C1331 and ignores the level.
  return Is_Mark_C2(mark) ? code + Float2Text(level) : code;
}

std::string Code_Mark(const std::string& code) { return code.substr(0, 2); }

bool Is_Mark_C1(const std::string& mark) { return mark == kMark_C1; }
bool Is_Mark_C2(const std::string& mark) { return mark == kMark_C2; }

bool Is_C2_Code(const std::string& code) { return Code_Contains(kMark_C2, code); }

// Pos_Text answers a 1-based position, so anything above 0 means found, and a match at the very
// start counts too.
bool Code_Contains(const std::string& part, const std::string& code) { return Pos_Text(part, code) > 0; }

// The month is read by looking for the mark and digit together, so for mark "C1" both C111 and
// C1122 belong to month 1, and C1222 does not.
bool Is_Month1_Code(const std::string& mark, const std::string& code) { return Code_Contains(mark + "1", code); }
bool Is_Month2_Code(const std::string& mark, const std::string& code) { return Code_Contains(mark + "2", code); }
bool Is_Month3_Code(const std::string& mark, const std::string& code) { return Code_Contains(mark + "3", code); }

// Expects a month from 1 to 3: a missing digit reads as 0, so a month of 0 would match a code with
// nothing at position 3. C1222 covers months 2 and 1, C1221 only month 2, C1332 months 3 and 2,
// and C1333 all three. C13 has no fifth character and covers month 3 alone.
bool Choice_Covers_Month(const std::string& code, int month) {
  const int a = digit_at(code, 3);
  const int c = digit_at(code, 5);
  if (a == month) return true;
  if (a == 2) return month == 1 && c == 2;
  if (a == 3) return (month == 1 && c == 3) || (month == 2 && (c == 2 || c == 3));
  return false;
}

std::string Mark_AName(const std::string& mark) {
  // The literal is UTF-8 in the source, so it is converted before it leaves; the caller gets
  // single-byte text.
  if (Is_Mark_C1(mark)) return Utf8_To_Cp1256("برامج عادية و سوبر");
  if (Is_Mark_C2(mark)) return Utf8_To_Cp1256("برامج عضوية جديدة");
  return "";
}

std::string Mark_LName(const std::string& mark) {
  if (Is_Mark_C1(mark)) return "Normal and Super Programs";
  if (Is_Mark_C2(mark)) return "New Distr Programs";
  return "";
}

std::string Strip_Choice_Level(const std::string& code) {
  // A mark and "222": the longest code without a level.
  constexpr std::size_t kLength = 5;
  // C23312 becomes C2331, which has the same form as a code built without a level; C12 is short
  // enough to stay as it is.
  return code.size() > kLength ? code.substr(0, kLength) : code;
}

std::string Prize_Row_Tag(const std::string& prog_id, const std::string& item_choice) {
  return prog_id + "-" + item_choice;
}

std::string Prize_Row_Prog_Id(const std::string& tag) {
  // The first dash splits the tag, so a program id must not hold one: 0012-C1222 gives 0012 here
  // and C1222 in Prize_Row_Choice, which has to split at the same place.
  const std::size_t dash = tag.find('-');
  return dash == std::string::npos ? std::string() : tag.substr(0, dash);
}

std::string Prize_Row_Choice(const std::string& tag) {
  const std::size_t dash = tag.find('-');
  return dash == std::string::npos ? std::string() : tag.substr(dash + 1);
}

std::string Prize_Row_Choice_Mark(const std::string& tag) { return Prize_Row_Choice(tag).substr(0, 3); }

Sql_Lines Prize_Row_Like_Filter(const std::string& prog_id, const std::string& mark, const std::string& alias,
                                const std::string& param_name) {
  // The alias and the parameter name go into the SQL text itself and only the pattern is bound, so
  // both must be fixed texts of the program and never user input.
  const std::string prefix = Is_Empty_Text(alias) ? std::string() : Trim_Text(alias);
  Sql_Lines filter;
  filter.lines.push_back("(" + prefix + "DS_PRIZE_ROW_ID Like :" + param_name + " ESCAPE \"!\")");
  filter.params.push_back(Sql_Param{param_name, Like_Prefix_Pattern(Prize_Row_Tag(prog_id, mark))});
  return filter;
}

namespace {
// Shared by the tag writer and the filter so that the two agree. Tags already stored on invoice
// lines begin with it, so a new value would no longer find them.
constexpr const char* kSlice_Tag_Mark = "SLC;";
}

std::string Slice_Prize_Row_Tag(const std::string& slice_id, Decimal step_bp) {
  return kSlice_Tag_Mark + slice_id + ";" + Dec2Text(step_bp);
}

bool Slice_Tag_Points(const std::string& tag, Decimal& points) {
  points = Decimal();
  const std::string text = Trim_Text(tag);
  const std::size_t first = text.find(';');
  // Two semicolons make a slice tag here; the leading mark itself is not compared. For SLC;S1;250
  // they stand at indexes 3 and 6, there is no third, and the part from index 7 to the end gives
  // 250.
  if (first == std::string::npos) return false;
  const std::size_t second = text.find(';', first + 1);
  if (second == std::string::npos) return false;
  const std::size_t third = text.find(';', second + 1);
  const std::string part =
      text.substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1);
  if (Text2Dec(Trim_Text(part), points) != 0) points = Decimal();
  return true;
}

Sql_Lines Slice_Tag_Like_Filter(const std::string& slice_id, const std::string& alias,
                                const std::string& param_name) {
  const std::string prefix = Is_Empty_Text(alias) ? std::string() : Trim_Text(alias);
  Sql_Lines filter;
  filter.lines.push_back("(" + prefix + "DS_PRIZE_ROW_ID Like :" + param_name + " ESCAPE \"!\")");
  filter.params.push_back(Sql_Param{param_name, Like_Prefix_Pattern(kSlice_Tag_Mark + slice_id + ";")});
  return filter;
}

}  // namespace vdo
