// Text routines: trimming, upper-casing, emptiness and null-value tests,
// searching ignoring case, padding, replacing and removing characters,
// identifier cleaning and byte arrays.
#include "core/text.h"

#include <algorithm>

#include "core/status.h"

namespace vdo {
namespace {

// These four characters are the blanks for all trimming here, and through Trim_View for the
// emptiness, null and zero tests, so adding one changes which values count as empty.
bool is_blank_char(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Plain char may be signed, which would make bytes above 127 negative; going through unsigned char
// keeps comparisons and codes in 0 to 255.
unsigned char byte_of(char c) { return static_cast<unsigned char>(c); }

// Folds only a to z, whatever the locale. Other bytes, Arabic ones included, pass unchanged and
// the length never changes, so positions found in folded text hold in the original.
char upper_char(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool is_latin_char(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool is_digit_1_9(char c) { return c >= '1' && c <= '9'; }

bool in_set(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

// Ordinal comparison on unsigned byte codes (Arabic bytes above Latin
// letters), shorter first on a common prefix. Returns <0, 0 or >0.
int compare_bytes(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    if (byte_of(a[i]) != byte_of(b[i])) return byte_of(a[i]) < byte_of(b[i]) ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// 0-based index of the first occurrence of `searched` in `text` at or
// after `from`, ignoring case; npos when absent or `searched` is "".
size_t find_no_case(std::string_view text, std::string_view searched, size_t from = 0) {
  // Rejecting an empty search here also lets the loops in Last_Pos_Text, Count_Occurrences and
  // Replace_All_Text end, since each match has at least one byte.
  if (searched.empty() || searched.size() > text.size()) return std::string_view::npos;
  // Writing the bound as a sum avoids an unsigned subtraction, and a start past the end simply
  // finds nothing.
  for (size_t i = from; i + searched.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < searched.size() && upper_char(text[i + k]) == upper_char(searched[k])) ++k;
    if (k == searched.size()) return i;
  }
  return std::string_view::npos;
}

T_Logic logic_of(bool b) { return b ? kLogicTrue : kLogicFalse; }

}  // namespace

// ---------------------------------------------------------------------------
// Trimming and case

std::string Trim_Left(std::string_view text) {
  size_t first = 0;
  while (first < text.size() && is_blank_char(text[first])) ++first;
  return std::string(text.substr(first));
}

std::string Trim_Right(std::string_view text) {
  size_t last = text.size();
  while (last > 0 && is_blank_char(text[last - 1])) --last;
  return std::string(text.substr(0, last));
}

// Returns a view into the caller's characters without copying, so it must not outlive them. The
// end is trimmed first; for all-blank text last reaches 0 and the second loop stops at once,
// giving an empty view.
std::string_view Trim_View(std::string_view text) {
  size_t first = 0;
  size_t last = text.size();
  while (last > 0 && is_blank_char(text[last - 1])) --last;
  while (first < last && is_blank_char(text[first])) ++first;
  return text.substr(first, last - first);
}

std::string Trim_Text(std::string_view text) { return std::string(Trim_View(text)); }

std::string Upper_Text(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = upper_char(c);
  return result;
}

std::string Trim_Upper(std::string_view text) { return Upper_Text(Trim_View(text)); }

std::string Trim_Upper_Text(std::string_view text) { return Trim_Upper(text); }

std::string First_Char_Text(std::string_view text) {
  // Leading blanks are skipped before the first byte is taken; blank text gives "" because substr
  // on an empty view is valid at 0.
  const std::string_view t = Trim_View(text);
  return std::string(t.substr(0, 1));
}

std::string Trim_Left_Char(std::string_view text, std::string_view c) {
  // c must be exactly one character; otherwise the text comes back unchanged. Only that character
  // is stripped, not blanks: "007" with "0" gives "7", but " 07" stays as it is.
  if (c.size() != 1) return std::string(text);
  size_t first = 0;
  while (first < text.size() && text[first] == c[0]) ++first;
  return std::string(text.substr(first));
}

std::string Text_Or_Default(std::string_view a, std::string_view b) {
  // Blank text counts as empty, yet the chosen text is returned untrimmed.
  return std::string(Is_Empty_Text(a) ? b : a);
}

std::string Replace_If_Not_Empty(std::string_view old_text, std::string_view new_text) {
  return std::string(Is_Empty_Text(new_text) ? old_text : new_text);
}

std::string Replace_Text_If(std::string_view old_text, std::string_view new_text, bool force) {
  // With force even a blank new text replaces the old one; without it a blank new text keeps the
  // old.
  return force ? std::string(new_text) : Replace_If_Not_Empty(old_text, new_text);
}

// ---------------------------------------------------------------------------
// Emptiness, null and zero tests

bool Is_Empty_Text(std::string_view text) { return Trim_View(text).empty(); }

bool Not_Empty_Text(std::string_view text) { return !Is_Empty_Text(text); }

T_Logic Is_Empty_Text_Logic(std::string_view text) { return logic_of(Is_Empty_Text(text)); }

// A value is null when nothing but blanks, signs, separators and zeros remains after trimming:
// "00/00/0000", "0.00" and "" are null, "10" is not because of the 1.
T_Logic Is_Null_Value_Logic(std::string_view text) {
  for (char c : Trim_View(text)) {
    if (!in_set(c, " -./0\\")) return kLogicFalse;
  }
  return kLogicTrue;
}

bool Is_Null_Value(std::string_view text) { return Is_Null_Value_Logic(text) == kLogicTrue; }

bool Not_Null_Value(std::string_view text) { return !Is_Null_Value(text); }

// Only a digit 1 to 9 or a Latin letter disproves zero; other characters are ignored, so "0.00",
// "--" and "" all count as zero.
bool Is_Zero_Text(std::string_view text) {
  for (char c : Trim_View(text)) {
    if (is_digit_1_9(c) || is_latin_char(c)) return false;
  }
  return true;
}

bool Not_Zero_Text(std::string_view text) { return !Is_Zero_Text(text); }

bool Is_Zero_Num(std::string_view text) { return Is_Zero_Num_Logic(text) == kLogicTrue; }

// Letters are ignored here, unlike in Is_Zero_Text: "A0" is zero for this test but not for that
// one.
T_Logic Is_Zero_Num_Logic(std::string_view text) {
  for (char c : Trim_View(text)) {
    if (is_digit_1_9(c)) return kLogicFalse;
  }
  return kLogicTrue;
}

bool Has_Char_In_Set(std::string_view text, std::string_view set) {
  // The text is trimmed first, so outer blanks never match even when the set holds a space; inner
  // blanks do.
  for (char c : Trim_View(text)) {
    if (in_set(c, set)) return true;
  }
  return false;
}

bool Has_Char_Not_In_Set(std::string_view text, std::string_view set) {
  // Outer blanks are trimmed and do not count as foreign: " 12 " against "0123456789" gives false.
  // Empty text also gives false, here and in Has_Char_In_Set.
  for (char c : Trim_View(text)) {
    if (!in_set(c, set)) return true;
  }
  return false;
}

// Null-looking values such as "0" or "00/00/0000" collapse to "", so Same_Value_Text finds them
// equal to each other and to "". Text of blanks alone skips that branch and keeps its blanks, so "
// " differs from "". Other values are upper-cased but not trimmed.
std::string Norm_Value_Text(std::string_view text) {
  if (Not_Empty_Text(text) && Is_Null_Value(text)) return std::string();
  return Upper_Text(text);
}

bool Same_Upper_Text(std::string_view a, std::string_view b) {
  // Besides being a quick exit, the length check keeps b[i] in range below.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper_char(a[i]) != upper_char(b[i])) return false;
  return true;
}

bool Same_Value_Text(std::string_view a, std::string_view b) {
  return Norm_Value_Text(a) == Norm_Value_Text(b);
}

bool Same_Value_Text2(std::string_view a, std::string_view b) { return Same_Value_Text(a, b); }

bool Not_Same_Value_Text(std::string_view a, std::string_view b) { return !Same_Value_Text(a, b); }

// ---------------------------------------------------------------------------
// Character classes and identifiers

bool Is_Latin_Letter(std::string_view text) {
  return (compare_bytes(text, "a") >= 0 && compare_bytes(text, "z") <= 0) ||
         (compare_bytes(text, "A") >= 0 && compare_bytes(text, "Z") <= 0);
}

bool Is_Digit_Char(char c) { return c >= '0' && c <= '9'; }

bool Is_Digit_Text(std::string_view text) {
  return compare_bytes(text, "0") >= 0 && compare_bytes(text, "9") <= 0;
}

// Bytes above 128 count as letters, which keeps Arabic text intact in identifiers and makes it
// count as letters in the password check.
bool Is_Letter_Char(char c) { return is_latin_char(c) || byte_of(c) > 128; }

bool Is_Identifier_Char(char c) { return Is_Letter_Char(c) || Is_Digit_Char(c) || c == '_'; }

// Identifier_Length gives -1 when it meets no foreign character, so empty text passes, and so does
// text that starts with a digit.
bool Is_Identifier_Text(std::string_view text) { return Identifier_Length(text) < 0; }

// Returns the 0-based index of the first character not allowed in an identifier, which is also the
// length of the valid prefix: "ab-c" gives 2. When all characters are allowed it returns -1, not
// the length; Identifier_Prefix_Length turns that into the full size.
int Identifier_Length(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (!Is_Identifier_Char(text[i])) return static_cast<int>(i);
  }
  return -1;
}

int Identifier_Prefix_Length(std::string_view text) {
  const int n = Identifier_Length(text);
  return n < 0 ? static_cast<int>(text.size()) : n;
}

// The position is 1-based, unlike the index from Identifier_Length: "12a" gives 3. Text of digits
// alone, or empty text, gives -1.
int First_Non_Digit_Pos(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (!Is_Digit_Char(text[i])) return static_cast<int>(i) + 1;
  }
  return -1;
}

std::string Identifier_Text_With(std::string_view text, char r) {
  // A zero character selects the default "_". Each foreign byte is replaced one for one, so the
  // length stays: "a b-c" becomes "a_b_c".
  const char replacement = r == 0 ? '_' : r;
  std::string result(text);
  for (char& c : result) {
    if (!Is_Identifier_Char(c)) c = replacement;
  }
  return result;
}

std::string Identifier_Text(std::string_view text) { return Identifier_Text_With(text, '_'); }

std::string Identifier_Chars(std::string_view text) { return std::string(text); }

T_Logic Is_Date_Separator(std::string_view text) {
  return logic_of(text == "-" || text == "/" || text == "\\");
}

bool Ends_With_Hash_Or_Percent(std::string_view text) {
  return !text.empty() && (text.back() == '#' || text.back() == '%');
}

// 65 is the code of "A", so 0 gives "A" and 25 gives "Z"; the index is not checked, and 26 already
// gives "[".
std::string Letter_Of_Index(int n) { return std::string(1, Int2Char(65 + n)); }

int Char2Code(char c) { return byte_of(c); }

// Only the low 8 bits are kept, so 256 becomes 0 and -1 becomes 255.
char Int2Char(int code) { return static_cast<char>(static_cast<unsigned char>(code & 0xFF)); }

char Code2Char(int code) { return Int2Char(code); }

// ---------------------------------------------------------------------------
// Positions and pieces

int Text_Length(std::string_view text) { return static_cast<int>(text.size()); }

// Positions are 1-based and one below 1 is read as 1. A count of -1 means up to the end, while any
// other negative count gives "". For "abcdef", 3, 2: four characters remain from position 3, n
// drops to 2 and the result is "cd".
std::string Copy_Text(std::string_view text, int pos, int count) {
  const long long size = static_cast<long long>(text.size());
  const long long first = pos < 1 ? 1 : pos;
  if (count == 0 || first > size) return std::string();
  long long n = size - first + 1;
  if (count > 0 && count < n) n = count;
  if (count < 0 && count != -1) return std::string();
  return std::string(text.substr(static_cast<size_t>(first - 1), static_cast<size_t>(n)));
}

std::string Char_At(std::string_view text, int pos) {
  if (pos < 1 || pos > Text_Length(text)) return std::string();
  return Copy_Text(text, pos, 1);
}

char Get_Char_At(std::string_view text, int pos) {
  // 0 stands for a position outside the text, so callers cannot tell it from a zero byte stored in
  // the text.
  if (pos < 1 || pos > Text_Length(text)) return 0;
  return text[static_cast<size_t>(pos - 1)];
}

void Set_Char_At(std::string& text, int pos, char c) {
  if (pos < 1 || pos > Text_Length(text)) return;
  text[static_cast<size_t>(pos - 1)] = c;
}

std::string Insert_Text(std::string_view text, std::string_view inserted, int pos) {
  std::string result(text);
  // Turns the 1-based position into an offset: "abc" with "X" at 2 gives "aXbc". Positions below 1
  // insert at the front and those past the end append.
  size_t at = pos < 1 ? 0 : static_cast<size_t>(pos - 1);
  if (at > result.size()) at = result.size();
  result.insert(at, inserted);
  return result;
}

std::string Delete_Chars(std::string_view text, int pos, int count) {
  std::string result(text);
  if (pos < 1 || pos > Text_Length(text) || count <= 0) return result;
  // erase stops at the end of the text, so a count larger than what remains is allowed.
  result.erase(static_cast<size_t>(pos - 1), static_cast<size_t>(count));
  return result;
}

std::string Delete_Text(std::string_view text, int pos, int count) { return Delete_Chars(text, pos, count); }

// Converts the 0-based search result to a 1-based position, which frees 0 to mean not found, also
// for an empty search text.
int Pos_Upper(std::string_view searched, std::string_view text) {
  const size_t at = find_no_case(text, searched);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

int Pos_Text(std::string_view searched, std::string_view text) { return Pos_Upper(searched, text); }

int Pos_Text_From(std::string_view text, int start, std::string_view searched) {
  const int r = Pos_Text(searched, Copy_Text(text, start, -1));
  return r == 0 ? 0 : start + r;
}

int Char_Pos_From(std::string_view text, int start, std::string_view c) {
  if (c.size() != 1) return 0;
  const int first = start < 1 ? 1 : start;
  if (first > Text_Length(text)) return 0;
  // Unlike the Pos functions this search respects case. The result counts from the beginning of
  // the text, not from start: "a;b;c" from 3 gives 4.
  const size_t at = text.find(c[0], static_cast<size_t>(first - 1));
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

int Last_Pos_Text(std::string_view searched, std::string_view text) {
  int last = 0;
  size_t at = find_no_case(text, searched);
  while (at != std::string_view::npos) {
    last = static_cast<int>(at) + 1;
    // Moving on by one byte rather than by the match length also finds overlapping matches: "aa"
    // in "aaa" is last found at 2.
    at = find_no_case(text, searched, at + 1);
  }
  return last;
}

int Nth_Pos_Text(std::string_view text, std::string_view separator, int n) {
  if (separator.size() != 1 || n < 1) return 0;
  int seen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // The counter moves only when the character matches, because && skips the second test
    // otherwise. In "a;b;c" the second ";" gives 4.
    if (text[i] == separator[0] && ++seen == n) return static_cast<int>(i) + 1;
  }
  return 0;
}

int Count_Occurrences(std::string_view text, std::string_view searched) {
  int count = 0;
  size_t at = find_no_case(text, searched);
  while (at != std::string_view::npos) {
    ++count;
    // Overlapping matches count too: "aa" occurs twice in "aaa".
    at = find_no_case(text, searched, at + 1);
  }
  return count;
}

int Delete_First_Text(std::string& text, std::string_view searched) {
  const int pos = Pos_Text(searched, text);
  // Matching ignores case byte for byte, so the match is exactly as long as searched. The 1-based
  // position is returned even though the text there is now gone; 0 means nothing was deleted.
  if (pos > 0) text.erase(static_cast<size_t>(pos - 1), searched.size());
  return pos;
}

T_Logic Is_Text_Between(std::string_view text, std::string_view low, std::string_view high) {
  // Both limits are included and the order is that of bytes, not of numbers: "10" lies between "1"
  // and "2".
  return logic_of(compare_bytes(low, text) <= 0 && compare_bytes(text, high) <= 0);
}

T_Logic Text_In_Range(std::string_view text, std::string_view low, std::string_view high) {
  return Is_Text_Between(text, low, high);
}


// ---------------------------------------------------------------------------
// Pads, repeats, replacements and removals

std::string Pad_Left(std::string_view text, char c, int width) {
  // Text already at or beyond the width is returned whole, never cut: "7" padded with "0" to 3
  // gives "007", while "1234" stays.
  const int missing = width - Text_Length(text);
  return missing > 0 ? Repeat_Char(c, missing) + std::string(text) : std::string(text);
}

std::string Pad_Right(std::string_view text, char c, int width) {
  const int missing = width - Text_Length(text);
  return missing > 0 ? std::string(text) + Repeat_Char(c, missing) : std::string(text);
}

std::string Repeat_Char(char c, int count) {
  return count > 0 ? std::string(static_cast<size_t>(count), c) : std::string();
}

std::string Char_Text_Of(int count, char c) { return Repeat_Char(c, count); }

std::string Repeat_Text(std::string_view text, int count) {
  std::string result;
  if (count < 1 || text.empty()) return result;
  result.reserve(text.size() * static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) result += text;
  return result;
}

std::string Replace_Char(std::string_view text, char from, char to) {
  // Blank text gives "" here, even if the character to replace is not in it.
  if (Is_Empty_Text(text)) return std::string();
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    if (c != from) result += c;
    else if (to != 0) result += to;
  }
  return result;
}

std::string Replace_Char_With_Text(std::string_view text, char c, std::string_view replacement) {
  if (Is_Empty_Text(text)) return std::string();
  std::string result;
  for (char b : text) {
    if (b == c) result += replacement;
    else result += b;
  }
  return result;
}

std::string Remove_Char(std::string_view text, char c) {
  std::string result(text);
  std::erase(result, c);
  return result;
}

std::string Remove_Char_Byte(std::string_view text, char c) { return Remove_Char(text, c); }

std::string Remove_Blanks(std::string_view text) { return Remove_Char(text, ' '); }

std::string Remove_Char_Set(std::string_view text, std::string_view set) {
  std::string result(text);
  std::erase_if(result, [set](char c) { return in_set(c, set); });
  return result;
}

std::string Remove_Digits(std::string_view text) {
  std::string result(text);
  std::erase_if(result, [](char c) { return Is_Digit_Char(c); });
  return result;
}

std::string Remove_Non_Printable(std::string_view text) {
  std::string result(text);
  // Codes below 32 go, tabs and line ends among them; spaces and bytes above 127 stay.
  std::erase_if(result, [](char c) { return byte_of(c) < 32; });
  return result;
}

std::string Replace_CRLF_Space(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Only the pair becomes a space, a lone CR or LF being copied as it is. The extra ++i skips
    // the LF, and the size check keeps the look-ahead inside the text.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      result += ' ';
      ++i;
    } else {
      result += text[i];
    }
  }
  return result;
}

std::string Replace_All_Text(std::string_view text, std::string_view old_text, std::string_view new_text) {
  // Texts that differ only in case count as the same, so this function cannot be used to change
  // the case of a word.
  if (old_text.empty() || Upper_Text(old_text) == Upper_Text(new_text)) return std::string(text);
  std::string result;
  size_t rest = 0;
  size_t at = find_no_case(text, old_text, rest);
  while (at != std::string_view::npos) {
    result += text.substr(rest, at - rest);
    result += new_text;
    // The search resumes after the match in the source text, so inserted text is never searched
    // again and replacing "a" with "aa" ends. For "xABy" with "ab" to "-": "x" and "-" are added,
    // rest becomes 3 and "y" follows.
    rest = at + old_text.size();
    at = find_no_case(text, old_text, rest);
  }
  result += text.substr(rest);
  return result.empty() ? std::string(text) : result;
}

std::string Add_Dot_If_None(std::string_view text) {
  // A dot anywhere in the text is enough to leave it alone: "12" becomes "12.", but "1.2" and
  // blank text stay.
  if (Is_Empty_Text(text) || text.find('.') != std::string_view::npos) return std::string(text);
  return std::string(text) + ".";
}

std::string Add_Path_Slash(std::string_view path) {
  std::string result = Trim_Text(path);
  // Either slash counts as an ending. A blank path stays empty, since adding "/" would turn it
  // into the root folder.
  if (!result.empty() && result.back() != '/' && result.back() != '\\') result += '/';
  return result;
}

std::string Inc_Last_Char(std::string_view text) {
  if (text.empty()) return std::string(1, Int2Char(2));
  std::string result(text);
  // Works on the byte code, not on a number: "A1" gives "A2" but "A9" gives "A:". Code 255 wraps
  // to 0 and nothing carries to the character before.
  result.back() = Int2Char(Char2Code(result.back()) + 1);
  return result;
}

std::string Tbl_Name(std::string_view name, std::string_view suffix) {
  std::string result = "TBL_" + std::string(name);
  // The joining "_" appears only with a non-blank suffix: "A" and "1" give "TBL_A_1", "A" and ""
  // give "TBL_A".
  if (Not_Empty_Text(suffix)) result += '_';
  result += suffix;
  return result;
}

std::string Sql_Null_Case(std::string_view expression, std::string_view default_value) {
  const std::string e(expression);
  // Both texts go into the SQL as given, so a character default must bring its own quotes. With
  // "x" and a blank default the result is "case when x is null then 0 else x end".
  const std::string d = Is_Empty_Text(default_value) ? std::string("0") : std::string(default_value);
  return "case when " + e + " is null then " + d + " else " + e + " end";
}

// Needs at least one letter, one digit and one other character: "a1-" passes, "ab1" does not.
// Outer blanks are trimmed away, but an inner blank counts as the other character.
T_Logic Is_Compound_Password(std::string_view password) {
  bool letter = false, digit = false, other = false;
  for (char c : Trim_View(password)) {
    if (Is_Letter_Char(c)) letter = true;
    else if (Is_Digit_Char(c)) digit = true;
    else other = true;
  }
  return logic_of(letter && digit && other);
}

int Check_Password_Text(std::string_view password, int min_length, T_Logic compound) {
  // Length is tested first, so a short password reports that error even if it is not compound
  // either. Bytes are counted, outer blanks included, and a minimum of 0 or less turns the test
  // off.
  if (min_length > 0 && Text_Length(password) < min_length) return kErr_Password_Length;
  if (compound == kLogicTrue && Is_Compound_Password(password) == kLogicFalse) return kErr_Password_Not_Compound;
  return 0;
}

// ---------------------------------------------------------------------------
// Byte arrays

t_char_array Text2Char_Array(std::string_view text) { return t_char_array(text.begin(), text.end()); }

std::string Char_Array2Text(const t_char_array& bytes) { return std::string(bytes.begin(), bytes.end()); }

void Set_Char_Array_Length(t_char_array& bytes, int length) {
  // A negative length empties the array instead of becoming a huge unsigned size.
  bytes.resize(length > 0 ? static_cast<size_t>(length) : 0);
}

// Removes zero bytes wherever they stand, not just at the end, so later bytes move forward.
void Remove_Zero_Bytes(t_char_array& bytes) { std::erase(bytes, static_cast<unsigned char>(0)); }

int Put_Text_In_Char_Array(t_char_array& bytes, int offset, std::string_view text) {
  if (offset < 0 || static_cast<size_t>(offset) >= bytes.size()) return 0;
  // The array never grows; text that does not fit is cut. With 5 bytes, offset 3 and "abcd", n is
  // 2 and only "ab" is stored. The offset check above keeps this subtraction from wrapping.
  const size_t n = std::min(text.size(), bytes.size() - static_cast<size_t>(offset));
  std::copy_n(text.begin(), n, bytes.begin() + offset);
  return static_cast<int>(n);
}

}  // namespace vdo
