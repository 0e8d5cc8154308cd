// Line lists: splitting, joining, tokenising, cleaning and searching.
#include "core/lines.h"

#include <fstream>
#include <iterator>
#include <set>

#include "core/text.h"

namespace vdo {

// ---------------------------------------------------------------------------
// Splitting

TStringList Lines_From_Text(std::string_view text) {
  TStringList list;
  std::string line;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i++];
    if (c != '\r' && c != '\n') {
      line += c;
      continue;
    }
    // A CR takes a directly following LF with it, so the pair counts as one break: "a\r\n\r\nb"
    // gives "a", "" and "b".
    if (c == '\r' && i < text.size() && text[i] == '\n') ++i;
    list.push_back(std::move(line));
    // A moved-from string has an unspecified value, so it is cleared before the next line is built
    // in it.
    line.clear();
  }
  if (!line.empty()) list.push_back(std::move(line));
  return list;
}

void Split_Delimited_Into(std::string_view text, char delimiter, TStringList& list) {
  // The list is emptied before the text is read, so the text must not be a view into one of the
  // list's own lines.
  list.clear();
  const std::string trimmed = Trim_Text(text);
  const std::string_view t = trimmed;
  if (t.empty()) return;
  size_t i = 0;
  while (true) {
    std::string item;
    // Only a quote at the very start of an item opens quoting; later ones are plain characters.
    // With ";" the text "a;b"c;d gives a;bc and d. Without a closing quote the item runs to the
    // end of the text.
    if (i < t.size() && t[i] == '"') {
      ++i;
      while (i < t.size()) {
        if (t[i] == '"') {
          if (i + 1 < t.size() && t[i + 1] == '"') {
            item += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += t[i++];
      }
    }
    while (i < t.size() && t[i] != delimiter) item += t[i++];
    list.push_back(std::move(item));
    if (i >= t.size()) return;
    ++i;  // past the delimiter: one more item follows, empty at the end
  }
}

TStringList Split_Delimited(std::string_view text, char delimiter) {
  TStringList list;
  Split_Delimited_Into(text, delimiter, list);
  return list;
}

TStringList Split_By_Semicolon(std::string_view text) { return Split_Delimited(text, ';'); }
TStringList Semicolon_Split(std::string_view text) { return Split_By_Semicolon(text); }
TStringList Semicolon_Text2List(std::string_view text) { return Split_By_Semicolon(text); }

void Split_Text_By(std::string_view text, std::string_view separator, TStringList& list) {
  list.clear();
  if (Is_Empty_Text(text)) return;
  const std::string trimmed = Trim_Text(text);
  // Separators are found left to right in one pass over an upper-cased copy,
  // whose bytes stand where the original's do.
  const std::string upper = Upper_Text(trimmed);
  const std::string sought = Upper_Text(separator);
  std::size_t from = 0;
  // An empty separator would match at every position without moving `from` on, so the search is
  // skipped and the whole trimmed text becomes one line.
  if (!sought.empty()) {
    // Positions found in the upper-cased copy cut the original, which keeps its case. For "a and b
    // AND c" split by " and ", matches at 1 and 7 move `from` to 6 and then 12, giving "a", "b"
    // and "c".
    for (std::size_t at = upper.find(sought); at != std::string::npos; at = upper.find(sought, from)) {
      list.emplace_back(trimmed, from, at - from);
      from = at + sought.size();
    }
  }
  list.emplace_back(trimmed, from);
}

void Split_Text_Into(std::string_view text, std::string_view separator, TStringList& list) {
  // The two branches differ in more than length: the one-character split honours quotes and
  // matches the exact byte, while the other keeps quotes as text and ignores case.
  if (separator.size() == 1) {
    Split_Delimited_Into(text, separator[0], list);
  } else {
    Split_Text_By(text, separator, list);
  }
}

TStringList Split2List(std::string_view text, std::string_view separator) {
  TStringList list;
  Split_Text_Into(text, separator, list);
  return list;
}

TStringList Split_Text2List(std::string_view text, std::string_view separator) {
  return Split2List(text, separator);
}

int Add_Semicolon_Items(std::string_view text, TStringList& list) {
  if (Is_Empty_Text(text)) return -1;
  // The split clears the list it fills, so the items go through a list of their own to keep what
  // the caller's list already holds.
  TStringList items = Split_By_Semicolon(text);
  if (items.empty()) return -1;
  for (std::string& item : items) list.push_back(std::move(item));
  return 0;
}

int Tokenize_Text(std::string_view text, std::string_view delimiters, bool keep_delimiters,
                  TStringList& list) {
  std::string word;
  for (char c : text) {
    if (delimiters.find(c) == std::string_view::npos) {
      word += c;
      continue;
    }
    // The pending word goes in before the delimiter that ended it, which keeps the lines in text
    // order.
    if (!word.empty()) list.push_back(std::move(word));
    word.clear();
    if (keep_delimiters) list.emplace_back(1, c);
  }
  if (!word.empty()) list.push_back(std::move(word));
  return 0;
}

void Tokenize_Sql_Words(std::string_view text, TStringList& list) {
  list.clear();
  // "f(a, b)" becomes seven lines: "f", "(", "a", ",", " ", "b" and ")".
  Tokenize_Text(text, " #(),:", true, list);
}

// ---------------------------------------------------------------------------
// Joining

std::string Join_List_Text(const TStringList& list, std::string_view separator) {
  if (list.size() == 1) return list.front();
  std::string result;
  // Turns false at the first line written, not the first line visited, so leading empty lines
  // bring no separator. Splitting "a;;b" and joining it again therefore gives "a;b".
  bool first = true;
  for (const std::string& line : list) {
    if (line.empty()) continue;
    if (!first) result += separator;
    result += line;
    first = false;
  }
  return result;
}

std::string Join_List_With(const TStringList& list, std::string_view separator) {
  return Join_List_Text(list, separator);
}

std::string Join_By_Semicolon(const TStringList& list) { return Join_List_Text(list, ";"); }
std::string List2Semicolon_Text(const TStringList& list) { return Join_By_Semicolon(list); }

// ---------------------------------------------------------------------------
// Cleaning and shaping

bool Add_Unique_Line(TStringList& list, std::string_view text) {
  if (Index_Of_No_Case(text, list) >= 0) return false;
  list.emplace_back(text);
  return true;
}

T_Logic All_Lines_Empty(const TStringList& list) {
  for (const std::string& line : list) {
    if (Not_Empty_Text(line)) return kLogicFalse;
  }
  return kLogicTrue;
}

namespace {

template <class Shape>
void shape_lines(TStringList* list, Shape shape) {
  if (list == nullptr) return;
  // Walking from the end means an erase shifts only lines already shaped. The test comes before
  // the decrement, so the unsigned index cannot wrap in the body and an empty list is skipped.
  for (size_t i = list->size(); i-- > 0;) {
    std::string line = shape((*list)[i]);
    if (line.empty()) {
      list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      (*list)[i] = std::move(line);
    }
  }
}

}  // namespace

void Trim_Lines(TStringList* list) {
  shape_lines(list, [](const std::string& line) { return Trim_Text(line); });
}

void Trim_Upper_Lines(TStringList* list) {
  shape_lines(list, [](const std::string& line) { return Trim_Upper_Text(line); });
}

void Remove_Duplicate_Lines(TStringList& list) {
  std::set<std::string> seen;
  TStringList kept;
  // Going backwards, the first sighting of a text is its last occurrence. "a", "b", "A" collects
  // "A", "b", and the reversed assign below restores the order to "b", "A".
  for (size_t i = list.size(); i-- > 0;) {
    if (seen.insert(Upper_Text(list[i])).second) kept.push_back(std::move(list[i]));
  }
  list.assign(std::make_move_iterator(kept.rbegin()), std::make_move_iterator(kept.rend()));
}

void Double2Single_Quotes(TStringList& list) {
  for (std::string& line : list) line = Replace_Char(line, '"', '\'');
}

int Set_Lines_Count(TStrings& list, int count) {
  // A negative count must be caught before the cast, which would turn it into a huge size.
  list.resize(count < 0 ? 0 : static_cast<size_t>(count));
  return static_cast<int>(list.size());
}

void Insert_Lines_At(TStringList& target, const TStringList& source, int index) {
  if (index >= static_cast<int>(target.size())) {
    target.insert(target.end(), source.begin(), source.end());
    return;
  }
  const int at = index < 0 ? 0 : index;
  // Here `at` is within the target, or 0 when the target is empty. The source must be another list
  // than the target, since a vector's range insert does not accept iterators into itself.
  target.insert(target.begin() + at, source.begin(), source.end());
}

// ---------------------------------------------------------------------------
// Searching

int Index_Of_No_Case(std::string_view text, const TStringList& list) {
  const std::string key = Upper_Text(text);
  for (size_t i = 0; i < list.size(); ++i) {
    // Comparing sizes first spares an upper-cased copy of lines that cannot match; it relies on
    // upper-casing keeping the length.
    if (list[i].size() == key.size() && Upper_Text(list[i]) == key) return static_cast<int>(i);
  }
  return -1;
}

int Find_Line_Containing_From(std::string_view text, const TStrings& list, int first, int last) {
  const int count = static_cast<int>(list.size());
  const int from = first < 0 ? 0 : first;
  // For an empty list this gives -1, so the loop does not run; the same holds when `first` lies
  // past `to`.
  const int to = (last < 0 || last >= count) ? count - 1 : last;
  for (int i = from; i <= to; ++i) {
    if (Pos_Text(text, list[static_cast<size_t>(i)]) > 0) return i;
  }
  return -1;
}

int Find_Line_Containing(std::string_view text, const TStrings& list) {
  return Find_Line_Containing_From(text, list, 0, -1);
}

TStringList Load_Text_File(const std::string& path) {
  // Binary mode hands the line breaks over untranslated, leaving their handling to
  // Lines_From_Text.
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return Lines_From_Text(content);
}

}  // namespace vdo
