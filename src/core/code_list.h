// Code-text lists and code balances: small scratch tables keyed by a code.
//
// `O_Code_text_List` keeps codes each carrying any number of texts
// (typically an Arabic and a Latin name); `O_Code_Balance_List` keeps codes
// each carrying a running balance that callers add to, subtract from,
// multiply, divide or replace, then sort and prune. Both own their items and
// look codes up by a linear scan in list order.
//
// Matching. Unless an operation says "exact", two codes (or texts) match
// when `Same_Value_Text` (core/text.h) holds: case is ignored and a null
// value such as "0" or "" counts as the empty text; blanks are not trimmed.
// An exact comparison is byte for byte.
#pragma once

#include <memory>
#include <string>

#include "core/enums.h"
#include "core/lines.h"
#include "core/obj_list.h"

namespace vdo {

// ---------------------------------------------------------------------------
// Codes with texts

// A code with its texts: line 0 is text1, line 1 text2, line n text n+1.
class o_code_text {
 public:
  o_code_text() = default;
  explicit o_code_text(std::string code) : f_code(std::move(code)) {}

  const std::string& code() const { return f_code; }
  void set_code(const std::string& v) { f_code = v; }
  const TStringList& Lines() const { return f_lines; }

  // Both first append empty lines until line Index exists, then read or
  // replace it. A negative index, and INT_MAX (no count could hold it),
  // read "" and write nothing.
  std::string Get_Text(int Index);
  void set_text(int Index, const std::string& V);

  std::string text1() { return Get_Text(0); }
  void set_text1(const std::string& v) { set_text(0, v); }
  std::string text2() { return Get_Text(1); }
  void set_text2(const std::string& v) { set_text(1, v); }

 private:
  std::string f_code;
  TStringList f_lines;
};

class O_Code_text_List : public O_List<o_code_text> {
 public:
  O_Code_text_List() = default;
  ~O_Code_text_List() override { clear_data(); }

  // The item at the index (outside the list: the list's index error).
  o_code_text* Get_Item(int index) const { return get_obj(index); }
  // The first item whose code matches; -1 / null when none does.
  int Get_Item_Index(const std::string& code) const;
  o_code_text* Get_Item_By_Code(const std::string& code) const;
  // The first item, in list order, whose code or one of whose texts matches.
  o_code_text* Get_Item_By_any_text(const std::string& any_text) const;

  // Text Index of the item with the code. When no item has the code, an
  // item with the upper-cased code is appended first, so reading never
  // fails and leaves an item behind.
  std::string Get_Text(const std::string& code, int Index);
  void set_text(const std::string& code, int Index, const std::string& V);
  // Nothing (null) for a blank Text; otherwise text1 of the item with the
  // code (appended with the upper-cased code when missing) becomes Text and
  // the item is returned.
  o_code_text* Add_Text(const std::string& code, const std::string& Text);
  // Add_Text, then text2 of the item; nothing for a blank Text1.
  o_code_text* Add_2_Text(const std::string& code, const std::string& Text1, const std::string& text2);

  // Frees every item.
  void Clear() { clear_data(); }

 private:
  o_code_text* item_or_new(const std::string& code);
};

// ---------------------------------------------------------------------------
// Codes with balances

class O_Code_Balance {
 public:
  std::string code;
  long double Balance = 0;
  long double other_Balance = 0;  // kept for callers; the list never uses it
  std::string Extra_Data;
};

// The balance after an operation: usAdd adds the amount, usSubtract
// subtracts it, usMultiply multiplies by it, usDivid divides by it (a zero
// amount leaves the balance unchanged), usReplace replaces the balance;
// every other operation leaves it unchanged.
long double apply_balance_op(long double balance, long double amount, T_Update_State Op);

class O_Code_Balance_List : public O_List<O_Code_Balance> {
 public:
  O_Code_Balance_List() = default;
  ~O_Code_Balance_List() override { clear_data(); }

  // The item at the index (outside the list: the list's index error).
  O_Code_Balance* Get_Item(int index) const { return get_obj(index); }
  // The first item whose code matches; -1 / null when none does.
  int Get_Item_Index(const std::string& code) const;
  O_Code_Balance* Get_Item_By_Code(const std::string& code) const;
  // The first item whose Extra_Data matches.
  O_Code_Balance* Get_Item_By_Extra(const std::string& Extra) const;
  // The first item whose code and Extra_Data are both exactly the given.
  O_Code_Balance* Get_By_Full_Code(const std::string& code, const std::string& Extra) const;
  // The balance of the first item whose code is exactly the given; 0 when
  // there is none.
  long double Get_Balance(const std::string& code) const;

  // Always append a new item with the code as given (duplicates possible).
  O_Code_Balance* Add_New_Node(const std::string& code, long double Balance);
  O_Code_Balance* Add_Full_Node(const std::string& code, const std::string& Extra_Data, long double Balance);

  // No matching item: a new one with the amount as balance, whatever Op is,
  // and the amount is returned. Otherwise Op is applied to the match and
  // its new balance returned.
  long double add_Set_Balance(const std::string& code, long double Balance, T_Update_State Op);
  // No matching item: 0, nothing added. Otherwise Op is applied to the match
  // and its new balance returned.
  long double Set_Balance(const std::string& code, long double Balance, T_Update_State Op);
  // No matching item: a new one with balance 0 is appended first. Then Op
  // is applied (so usSubtract on a new code leaves the negated amount).
  void Add_Check_Node(const std::string& code, long double Balance, T_Update_State Op);

  // Removes and frees every item whose balance is 0 or less.
  void Remove_Zero_Balance();
  // Selection sorts: ascending by upper-cased code (byte order) / by
  // balance; for each position the first item with the smallest remaining
  // key is swapped in, so equal keys do not keep their order.
  void Sort_By_Code();
  void Sort_By_Number();

  // Frees every item.
  void Clear() { clear_data(); }

 private:
  void swap_items(int a, int b);
};

}  // namespace vdo
