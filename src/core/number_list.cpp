// Number lists: integers and real numbers kept as number texts.
#include "core/number_list.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <vector>

#include "core/number.h"
#include "core/obj_list.h"

namespace vdo {

namespace {

std::size_t checked(const TStringList& list, int index) {
  return checked_index(index, static_cast<int>(list.size()), index_error::list_index_out_of_bounds);
}

void resize_with_zeros(TStringList& list, int n) { list.resize(n < 0 ? 0 : n, "0"); }

// Refuses an index at which a list cannot grow: a negative one, and one
// past which the count would no longer be an int.
void check_growth_index(int index) {
  if (index < 0 || index == INT_MAX) throw_list_index_out_of_bounds(index);
}

// Grows the list with entries "0" until the index exists (a valid growth
// index).
void grow_to(TStringList& list, int index) {
  check_growth_index(index);
  if (index >= static_cast<int>(list.size())) resize_with_zeros(list, index + 1);
}

// Puts the text at index: inserted below the count, otherwise after entries
// "0" appended up to the index.
void insert_or_grow(TStringList& list, int index, std::string text) {
  check_growth_index(index);
  if (index < static_cast<int>(list.size())) {
    list.insert(list.begin() + index, std::move(text));
    return;
  }
  resize_with_zeros(list, index);
  list.push_back(std::move(text));
}

// The value of an entry of a number list: 0 unless it is a number text.
long double entry_value(const std::string& text) {
  return Is_Num_Text(text) == kLogicTrue ? Text2Num(text) : 0;
}

// Orders number texts by their values, keeping the order of equal values.
void sort_by_value(TStringList& list) {
  std::vector<std::pair<long double, std::string>> entries;
  entries.reserve(list.size());
  for (std::string& text : list) entries.emplace_back(entry_value(text), std::move(text));
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < entries.size(); ++i) list[i] = std::move(entries[i].second);
}

}  // namespace

// ---------------------------------------------------------------------------
// O_IntegerList

void O_IntegerList::set_count(int n) { resize_with_zeros(List, n); }

int O_IntegerList::Add(int value) {
  List.push_back(Num2Text(value));
  return count() - 1;
}

int O_IntegerList::get_int(int index) const { return Text2Int(List[checked(List, index)]); }

void O_IntegerList::set_int(int index, int value) { List[checked(List, index)] = Num2Text(value); }

void O_IntegerList::Insert(int index, int value) { insert_or_grow(List, index, Num2Text(value)); }

int O_IntegerList::Insert_In_Order(int value) {
  auto at = std::find_if(List.begin(), List.end(),
                         [value](const std::string& text) { return Text2Num(text) > value; });
  int index = static_cast<int>(at - List.begin());
  List.insert(at, Num2Text(value));
  return index;
}

void O_IntegerList::Delete(int index) {
  if (index < 0 || index >= count()) return;
  List.erase(List.begin() + index);
}

int O_IntegerList::IndexOf(int value) const {
  auto at = std::find(List.begin(), List.end(), Num2Text(value));
  return at == List.end() ? -1 : static_cast<int>(at - List.begin());
}

void O_IntegerList::add_list(const O_IntegerList& other) {
  if (&other == this) {
    TStringList copy = other.List;
    List.insert(List.end(), copy.begin(), copy.end());
    return;
  }
  List.insert(List.end(), other.List.begin(), other.List.end());
}

void O_IntegerList::sort() {
  sort_by_value(List);
  for (std::string& text : List) text = Num2Text(entry_value(text));
}

// ---------------------------------------------------------------------------
// O_Number_List

void O_Number_List::set_count(int n) { resize_with_zeros(List, n); }

void O_Number_List::Add(long double value) { List.push_back(Num2Text(value)); }

void O_Number_List::Delete(int index) { List.erase(List.begin() + checked(List, index)); }

long double O_Number_List::get_num(int index) {
  grow_to(List, index);
  return entry_value(List[index]);
}

void O_Number_List::set_num(int index, long double value) {
  grow_to(List, index);
  List[index] = Num2Text(value);
}

void O_Number_List::Insert(int index, long double value) { insert_or_grow(List, index, Num2Text(value)); }

int O_Number_List::IndexOf(long double value) const {
  for (std::size_t i = 0; i < List.size(); ++i)
    if (entry_value(List[i]) == value) return static_cast<int>(i);
  return -1;
}

void O_Number_List::Op_Num(const std::string& op, int index, long double value) {
  set_num(index, Calc_Op(op, get_num(index), value));
}

void O_Number_List::Init_Data_With(long double value) {
  std::fill(List.begin(), List.end(), Num2Text(value));
}

void O_Number_List::Init_Data() { Init_Data_With(0); }

long double O_Number_List::total() const {
  long double sum = 0;
  for (const std::string& text : List) sum += entry_value(text);
  return sum;
}

void O_Number_List::sort() { sort_by_value(List); }

}  // namespace vdo
