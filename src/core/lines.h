// Line lists: turning a text into a list of lines and back, splitting and
// joining ";"-separated texts, tokenising, and cleaning, searching and
// merging lists of lines.
//
// ";"-separated texts are the common way several ids, field names or values
// travel in one text (parameters, dictionary settings, screen definitions),
// so the splitting and joining rules below fix the shape of many stored
// values: a text with k delimiters splits into k + 1 items, empty ones
// included, and joining skips empty lines.
//
// A line list is a plain vector of cp1256 texts. Looking a line up in it
// ignores case the system's way (a-z only, see core/text.h), never through
// the locale. Routines that fill a given list clear it first unless their
// comment says they append. Routines that make a new list return it by value.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/types.h"

namespace vdo {

// A list of lines. TStrings names the same type where any list of lines is
// accepted.
using TStringList = std::vector<std::string>;
using TStrings = TStringList;

template <class T>
class o_obj_list;

// ---------------------------------------------------------------------------
// Splitting

// The text's lines, broken at CR LF, LF or CR. A line break at the very end
// does not start a further line; "" gives no line.
TStringList Lines_From_Text(std::string_view text);
// The lines of a text file (broken at CR LF, LF or CR); no line when the
// file is missing or cannot be read.
TStringList Load_Text_File(const std::string& path);

// Clears `list` and fills it with the items of the trimmed text split at
// every `delimiter` (blanks do not split and stay in the items). A text with
// k delimiters gives k + 1 items, empty ones included; a blank text gives
// none. An item that begins with a double quote is a quoted item: the quotes
// are removed, a doubled quote inside stands for one quote, and delimiters
// inside the quotes do not split; anything between the closing quote and the
// next delimiter stays part of the item.
void Split_Delimited_Into(std::string_view text, char delimiter, TStringList& list);
// A new list filled by Split_Delimited_Into.
TStringList Split_Delimited(std::string_view text, char delimiter);
// Split_Delimited with ";" (three names of one routine).
TStringList Split_By_Semicolon(std::string_view text);
TStringList Semicolon_Split(std::string_view text);
TStringList Semicolon_Text2List(std::string_view text);

// Clears `list` and fills it with the parts of the trimmed text between the
// occurrences of `separator` (any length, found ignoring case). The parts are
// not trimmed: a text with k separators gives k + 1 lines, empty ones
// included; a blank text gives none.
void Split_Text_By(std::string_view text, std::string_view separator, TStringList& list);
// Split_Delimited_Into for a one-character separator, else Split_Text_By.
void Split_Text_Into(std::string_view text, std::string_view separator, TStringList& list);
// A new list filled by Split_Text_Into (two names of one routine).
TStringList Split2List(std::string_view text, std::string_view separator);
TStringList Split_Text2List(std::string_view text, std::string_view separator);

// Appends the ";"-items of the text to `list` (which is not cleared).
// Returns 0, or -1 for a blank text (nothing added).
int Add_Semicolon_Items(std::string_view text, TStringList& list);

// Walks the text once and APPENDS to `list` (not cleared) every non-empty
// run of bytes outside `delimiters` (the set given as the string of its
// member bytes), and, when `keep_delimiters`, each delimiter byte as a line
// of its own, in the order met. Returns 0.
int Tokenize_Text(std::string_view text, std::string_view delimiters, bool keep_delimiters,
                  TStringList& list);
// Clears `list`, then tokenises with blank, "#", "(", ")", "," and ":" kept
// as lines.
void Tokenize_Sql_Words(std::string_view text, TStringList& list);

// ---------------------------------------------------------------------------
// Joining

// "" for an empty list; the one line unchanged for a list of one line;
// otherwise the non-empty lines in order with `separator` between each two
// (empty lines are skipped and bring no separator). Two names of one routine.
std::string Join_List_Text(const TStringList& list, std::string_view separator);
std::string Join_List_With(const TStringList& list, std::string_view separator);
// Join_List_Text with ";" (two names of one routine).
std::string Join_By_Semicolon(const TStringList& list);
std::string List2Semicolon_Text(const TStringList& list);

// ---------------------------------------------------------------------------
// Cleaning and shaping

// Appends the text unless a line equal to it ignoring case exists; true when
// it was appended.
bool Add_Unique_Line(TStringList& list, std::string_view text);
// "1" when every line is blank (also for an empty list).
T_Logic All_Lines_Empty(const TStringList& list);
// Each line replaced by its trimmed text and deleted when that is empty;
// nothing for a null list.
void Trim_Lines(TStringList* list);
// The same with trimmed, upper-cased lines.
void Trim_Upper_Lines(TStringList* list);
// Deletes every line whose text (ignoring case) occurs again further down,
// so the last occurrence of each text stays where it was.
void Remove_Duplicate_Lines(TStringList& list);
// Every double quote of every line turned into a single quote (a blank line
// becomes empty).
void Double2Single_Quotes(TStringList& list);
// Appends empty lines or deletes lines from the end until there are `count`
// (a count below 0 counts as 0); returns the new count.
int Set_Lines_Count(TStrings& list, int count);
// Appends nil entries or takes entries from the end until the object list
// holds `count` (a count below 0 counts as 0). Entries taken out are not
// freed by the list: they are handed back to the caller.
template <class T>
std::vector<std::unique_ptr<T>> Set_List_Count(o_obj_list<T>& list, int count) {
  return list.set_count(count < 0 ? 0 : count);
}
// Inserts the source lines, in their order, before `index` of `target` when
// `index` is below the target's count (an index below 0 counts as 0);
// otherwise appends them.
void Insert_Lines_At(TStringList& target, const TStringList& source, int index);

// ---------------------------------------------------------------------------
// Searching

// Index of the first line equal to the text ignoring case; -1 when none.
int Index_Of_No_Case(std::string_view text, const TStringList& list);
// Index of the first line from `first` (below 0 counts as 0) to `last`
// (below 0, or past the end, means the last line) that contains the text
// ignoring case; -1 when none (also for an empty text).
int Find_Line_Containing_From(std::string_view text, const TStrings& list, int first, int last);
// Find_Line_Containing_From over the whole list.
int Find_Line_Containing(std::string_view text, const TStrings& list);

}  // namespace vdo
