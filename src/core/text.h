// Text routines: trimming, upper-casing, emptiness and null-value tests,
// searching ignoring case, padding, replacing and removing characters,
// identifier cleaning and byte arrays.
//
// Every stored key, SQL fragment, parameter text and code passes through
// these routines before it is compared, so their rules are fixed and
// locale-free:
//   - a text is a std::string of code page 1256 bytes (Arabic letters are
//     single bytes 128..255); lengths and positions count bytes;
//   - positions are 1-based, 0 means "not found";
//   - the blank characters are exactly blank (32), tab (9), CR (13) and
//     LF (10); trimming removes only these (a vertical tab stays);
//   - upper-casing changes only "a".."z"; every other byte, Arabic letters
//     included, stays; "ignoring case" means both sides upper-cased so;
//   - byte-wise comparison is ordinal on unsigned byte codes, the shorter
//     text first on a common prefix.
// The routines hold no state and never change their arguments, except the
// ones taking a std::string& ("in place").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/types.h"

namespace vdo {

// A growable array of bytes, used to walk or rebuild a text byte by byte.
using t_char_array = std::vector<unsigned char>;

// ---------------------------------------------------------------------------
// Trimming and case

// The text without leading blank characters; "" when all are blank.
std::string Trim_Left(std::string_view text);
// The text without trailing blank characters.
std::string Trim_Right(std::string_view text);
// Both ends trimmed.
std::string Trim_Text(std::string_view text);
// The same without a copy: the part of `text` it keeps.
std::string_view Trim_View(std::string_view text);
// "a".."z" raised to "A".."Z"; every other byte unchanged.
std::string Upper_Text(std::string_view text);
// Trimmed, then upper-cased (two names of one routine).
std::string Trim_Upper(std::string_view text);
std::string Trim_Upper_Text(std::string_view text);
// The first character of the trimmed text; "" for a blank text.
std::string First_Char_Text(std::string_view text);
// The text without its leading characters equal to `c`; "" when nothing
// else remains. A `c` that is not exactly one character matches nothing.
std::string Trim_Left_Char(std::string_view text, std::string_view c);
// `a`, unless `a` is blank, then `b`.
std::string Text_Or_Default(std::string_view a, std::string_view b);
// `new_text`, unless it is blank, then `old_text`.
std::string Replace_If_Not_Empty(std::string_view old_text, std::string_view new_text);
// `new_text` when `force`, else Replace_If_Not_Empty.
std::string Replace_Text_If(std::string_view old_text, std::string_view new_text, bool force);

// ---------------------------------------------------------------------------
// Emptiness, null and zero tests (all look at the trimmed text)

bool Is_Empty_Text(std::string_view text);
bool Not_Empty_Text(std::string_view text);
T_Logic Is_Empty_Text_Logic(std::string_view text);
// "1" when the trimmed text is empty or made only of blank, "-", ".", "/",
// "0" and backslash: so "0", "0.00", "0000-00-00" and "--" are null values.
T_Logic Is_Null_Value_Logic(std::string_view text);
bool Is_Null_Value(std::string_view text);
bool Not_Null_Value(std::string_view text);
// True when the trimmed text holds no byte among "1".."9", "A".."Z",
// "a".."z" (bytes 128 and above never count).
bool Is_Zero_Text(std::string_view text);
bool Not_Zero_Text(std::string_view text);
// True / "1" when the trimmed text holds no digit "1".."9".
bool Is_Zero_Num(std::string_view text);
T_Logic Is_Zero_Num_Logic(std::string_view text);
// True when some byte of the trimmed text is inside / outside `set`; the
// set is given as the string of its member bytes.
bool Has_Char_In_Set(std::string_view text, std::string_view set);
bool Has_Char_Not_In_Set(std::string_view text, std::string_view set);

// True when the texts are equal with Latin letters' case ignored (what
// comparing their Upper_Text gives), without copying either.
bool Same_Upper_Text(std::string_view a, std::string_view b);

// The upper-cased text, except that a non-blank null value becomes "".
std::string Norm_Value_Text(std::string_view text);
// True when both texts are equal after Norm_Value_Text: "0", "0000-00-00"
// and "" are the same value; case is ignored (two names of one routine).
bool Same_Value_Text(std::string_view a, std::string_view b);
bool Same_Value_Text2(std::string_view a, std::string_view b);
bool Not_Same_Value_Text(std::string_view a, std::string_view b);

// ---------------------------------------------------------------------------
// Character classes and identifiers

// True when the text lies byte-wise between "a" and "z" or "A" and "Z"
// (meant for one-character texts; longer texts compare as whole texts).
bool Is_Latin_Letter(std::string_view text);
bool Is_Digit_Char(char c);
// True when the text lies byte-wise between "0" and "9".
bool Is_Digit_Text(std::string_view text);
// A Latin letter or a byte above 128 (128 itself is not a letter).
bool Is_Letter_Char(char c);
// A letter, a digit or "_".
bool Is_Identifier_Char(char c);
// Every byte is an identifier character; true for "".
bool Is_Identifier_Text(std::string_view text);
// 0-based index of the first byte that is not an identifier character;
// -1 when every byte is one.
int Identifier_Length(std::string_view text);
// Number of leading identifier characters.
int Identifier_Prefix_Length(std::string_view text);
// 1-based position of the first byte that is not "0".."9"; -1 when none.
int First_Non_Digit_Pos(std::string_view text);
// Every non-identifier byte replaced by `r` ("_" when `r` is 0).
std::string Identifier_Text_With(std::string_view text, char r);
std::string Identifier_Text(std::string_view text);
// The text unchanged.
std::string Identifier_Chars(std::string_view text);
// "1" for "-", "/" and backslash.
T_Logic Is_Date_Separator(std::string_view text);
// The last byte is "#" or "%"; false for "".
bool Ends_With_Hash_Or_Percent(std::string_view text);
// The one-character text of code 65 + n ("A" for 0).
std::string Letter_Of_Index(int n);
// The byte's code, 0..255.
int Char2Code(char c);
// The byte of a code (taken modulo 256).
char Int2Char(int code);
char Code2Char(int code);

// ---------------------------------------------------------------------------
// Positions and pieces

int Text_Length(std::string_view text);
// Up to `count` bytes from position `pos`; `count` -1 means up to the end,
// a `pos` below 1 counts as 1; "" for a count of 0 or a `pos` past the end.
std::string Copy_Text(std::string_view text, int pos, int count);
// The one-character text at `pos` ("" outside the text).
std::string Char_At(std::string_view text, int pos);
// The byte at `pos`; 0 outside 1..length.
char Get_Char_At(std::string_view text, int pos);
// In place: sets the byte at `pos` when it lies in 1..length.
void Set_Char_At(std::string& text, int pos, char c);
// The text with `inserted` put before `pos` (past the end appends; below 1
// inserts at the front).
std::string Insert_Text(std::string_view text, std::string_view inserted, int pos);
// The text without `count` bytes from `pos`; a `pos` outside the text
// changes nothing (Delete_Text is the entry, Delete_Chars its body).
std::string Delete_Text(std::string_view text, int pos, int count);
std::string Delete_Chars(std::string_view text, int pos, int count);
// Position of the first occurrence of `searched` in `text` ignoring case;
// 0 when absent or when `searched` is "".
int Pos_Text(std::string_view searched, std::string_view text);
int Pos_Upper(std::string_view searched, std::string_view text);
// Searches `text` from `start` on ignoring case. Returns 0 when absent,
// else start + R where R is the 1-based position inside the searched part:
// the match's position in the whole text PLUS ONE. Callers count on that.
int Pos_Text_From(std::string_view text, int start, std::string_view searched);
// First position at or after `start` holding the one character `c` (exact
// byte); 0 when `start` is past the end or `c` does not occur.
int Char_Pos_From(std::string_view text, int start, std::string_view c);
// Position of the last occurrence ignoring case (occurrences may overlap).
int Last_Pos_Text(std::string_view searched, std::string_view text);
// Position of the n-th occurrence of the one-character `separator`; 0 when
// there are fewer than n.
int Nth_Pos_Text(std::string_view text, std::string_view separator, int n);
// Occurrences of `searched` ignoring case, overlapping ones included
// ("aaa" holds "aa" twice); 0 for an empty `searched`.
int Count_Occurrences(std::string_view text, std::string_view searched);
// In place: removes the first occurrence of `searched` (ignoring case) and
// returns its position, 0 when absent.
int Delete_First_Text(std::string& text, std::string_view searched);
// "1" when low <= text <= high byte-wise (date texts compare in calendar
// order). Two names of one routine.
T_Logic Is_Text_Between(std::string_view text, std::string_view low, std::string_view high);
T_Logic Text_In_Range(std::string_view text, std::string_view low, std::string_view high);

// ---------------------------------------------------------------------------
// Pads, repeats, replacements and removals

// `c` added in front / behind up to `width`; a longer text is never cut.
std::string Pad_Left(std::string_view text, char c, int width);
std::string Pad_Right(std::string_view text, char c, int width);
// `count` copies of `c`; "" for a count of 0 or less.
std::string Repeat_Char(char c, int count);
// `count` copies of `c` (a `c` of 0 gives zero bytes for the caller to fill).
std::string Char_Text_Of(int count, char c);
// The text `count` times; "" for a count below 1.
std::string Repeat_Text(std::string_view text, int count);
// Every `from` replaced by `to`; a `to` of 0 removes them; "" for a blank
// text.
std::string Replace_Char(std::string_view text, char from, char to);
// Every `c` replaced by `replacement`; "" for a blank text.
std::string Replace_Char_With_Text(std::string_view text, char c, std::string_view replacement);
// Every `c` removed (two names of one routine).
std::string Remove_Char(std::string_view text, char c);
std::string Remove_Char_Byte(std::string_view text, char c);
// Every blank (32) removed; tabs and other bytes stay.
std::string Remove_Blanks(std::string_view text);
// Every byte of `set` (given as the string of its member bytes) removed.
std::string Remove_Char_Set(std::string_view text, std::string_view set);
// "0".."9" removed.
std::string Remove_Digits(std::string_view text);
// Bytes 0..31 removed.
std::string Remove_Non_Printable(std::string_view text);
// Every CR LF pair replaced by one blank; a lone CR or LF stays.
std::string Replace_CRLF_Space(std::string_view text);
// Every occurrence of `old_text` (ignoring case) replaced by `new_text` as
// given. The text comes back unchanged when old and new are equal ignoring
// case, when `old_text` is "", and when the result would be "" (the text
// was nothing but occurrences and `new_text` is "").
std::string Replace_All_Text(std::string_view text, std::string_view old_text, std::string_view new_text);
// Appends "." to a non-blank text holding no ".".
std::string Add_Dot_If_None(std::string_view text);
// The trimmed path ending in one folder separator ("/" appended unless it
// already ends in "/" or backslash); "" stays "".
std::string Add_Path_Slash(std::string_view path);
// The text with the code of its last byte raised by one (255 wraps to 0);
// "" gives the one-byte text of code 2.
std::string Inc_Last_Char(std::string_view text);
// "TBL_" + name, then "_" + suffix when the suffix is not blank (a blank
// suffix is appended as it is).
std::string Tbl_Name(std::string_view name, std::string_view suffix);
// "case when E is null then D else E end"; D is "0" for a blank default.
std::string Sql_Null_Case(std::string_view expression, std::string_view default_value);
// "1" when the trimmed text holds a letter, a digit and a byte that is
// neither.
T_Logic Is_Compound_Password(std::string_view password);
// 0 when accepted; -1076 when `min_length` > 0 and the password is
// shorter; otherwise -1077 when `compound` is "1" and the password is not
// compound.
int Check_Password_Text(std::string_view password, int min_length, T_Logic compound);

// ---------------------------------------------------------------------------
// Byte arrays

t_char_array Text2Char_Array(std::string_view text);
// All bytes of the array, zero bytes included.
std::string Char_Array2Text(const t_char_array& bytes);
// Resizes to `length` bytes (new bytes are 0; a negative length gives 0).
void Set_Char_Array_Length(t_char_array& bytes, int length);
// In place: removes the zero bytes, keeping the order of the rest.
void Remove_Zero_Bytes(t_char_array& bytes);
// Copies the text's bytes into the array from the 0-based `offset`. Bytes
// that would fall outside the array are not written. Returns the number of
// bytes copied.
int Put_Text_In_Char_Array(t_char_array& bytes, int offset, std::string_view text);

}  // namespace vdo
