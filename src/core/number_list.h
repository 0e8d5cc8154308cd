// Number lists: integers and real numbers kept in order as their number
// texts, with insertion in order, sorting, element-wise arithmetic and a
// total; and one integer wrapped so that an object list can hold it.
//
// Each entry is stored as Num2Text of its value (core/number.h) and read back
// with Text2Num, so a value goes through the 15-digit text form on entry
// (0.1 + 0.2 is kept as "0.3"). Indexes are 0-based. An index an operation
// does not accept throws std::out_of_range "List index out of bounds (N)"
// and leaves the list unchanged.
#pragma once

#include <string>

#include "core/lines.h"

namespace vdo {

// Integers in the order they were put.
class O_IntegerList {
 public:
  // The entries as number texts; duplicates allowed.
  TStringList List;

  int count() const { return static_cast<int>(List.size()); }
  // A larger count appends entries 0; a smaller one drops the entries from
  // that index on (below 0 counts as 0).
  void set_count(int n);

  void Clear() { List.clear(); }
  // Appends the value; returns its index.
  int Add(int value);
  // The entry (0 to count - 1) truncated to an integer.
  int get_int(int index) const;
  // Replaces the entry (0 to count - 1).
  void set_int(int index, int value);
  // Inserts the value at an index below count; at count or beyond, appends
  // entries 0 until the index exists and puts the value there. A negative
  // index and INT_MAX are out of bounds.
  void Insert(int index, int value);
  // Inserts the value before the first entry greater than it (so after equal
  // entries), or appends; returns the index it took.
  int Insert_In_Order(int value);
  // Removes the entry; an index outside the list is ignored.
  void Delete(int index);
  // Index of the first entry whose text is Num2Text of the value; -1 if none.
  int IndexOf(int value) const;
  // Appends the entries of the other list in order.
  void add_list(const O_IntegerList& other);
  // Orders the entries ascending by value (negative integers before the
  // others) and rewrites each as Num2Text of its value.
  void sort();
};

// Real numbers; reading or writing past the end grows the list with 0.
class O_Number_List {
 public:
  // The entries as number texts.
  TStringList List;

  int count() const { return static_cast<int>(List.size()); }
  // As O_IntegerList::set_count.
  void set_count(int n);

  void Clear() { List.clear(); }
  // Appends the value.
  void Add(long double value);
  // Removes the entry (0 to count - 1).
  void Delete(int index);
  // Grows the list with entries 0 until the index exists, then returns the
  // entry, or 0 when it is not a number text (Is_Num_Text). A negative index
  // and INT_MAX (no count could hold it) are out of bounds.
  long double get_num(int index);
  // Grows the list the same way, then replaces the entry.
  void set_num(int index, long double value);
  // As O_IntegerList::Insert.
  void Insert(int index, long double value);
  // Index of the first entry whose number equals the value exactly; -1.
  int IndexOf(long double value) const;
  // The entry at index becomes entry <op> value for "+", "-", "*", "/"
  // (Calc_Op): "/" with 0 and any other operator give 0. Grows as get_num.
  void Op_Num(const std::string& op, int index, long double value);
  // Every entry becomes the number / 0.
  void Init_Data_With(long double value);
  void Init_Data();
  // The sum of all entries; 0 for an empty list.
  long double total() const;
  // Orders the entries ascending by value.
  void sort();
};

// One integer, to be held by an object list.
struct o_integer {
  int Int = 0;
};

}  // namespace vdo
