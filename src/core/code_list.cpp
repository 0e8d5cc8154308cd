// Code-text lists and code balances.
#include "core/code_list.h"

#include <climits>

#include "core/text.h"

namespace vdo {

// ---------------------------------------------------------------------------
// o_code_text, O_Code_text_List

namespace {

// True when the lines can grow until line Index exists: not for a negative
// index, nor for INT_MAX, past which the count would no longer be an int.
bool grows_to(int Index) { return Index >= 0 && Index != INT_MAX; }

}  // namespace

// Reading changes the item: with one line stored, Get_Text(2) lengthens f_lines to three and
// returns the new empty line, which is why the method is not const.
std::string o_code_text::Get_Text(int Index) {
  if (!grows_to(Index)) return "";
  if (Index >= static_cast<int>(f_lines.size())) Set_Lines_Count(f_lines, Index + 1);
  return f_lines[Index];
}

void o_code_text::set_text(int Index, const std::string& V) {
  if (!grows_to(Index)) return;
  // grows_to has already turned away INT_MAX, so Index + 1 cannot overflow, and the size test
  // means the count is set only to lengthen the lines.
  if (Index >= static_cast<int>(f_lines.size())) Set_Lines_Count(f_lines, Index + 1);
  f_lines[Index] = V;
}

int O_Code_text_List::Get_Item_Index(const std::string& code) const {
  for (int i = 0; i < count(); ++i)
    if (Same_Value_Text(get_obj(i)->code(), code)) return i;
  return -1;
}

o_code_text* O_Code_text_List::Get_Item_By_Code(const std::string& code) const {
  const int i = Get_Item_Index(code);
  return i < 0 ? nullptr : get_obj(i);
}

// List order decides before the kind of match does. If the first item has the text "B" and the
// second has the code "B", a search for "B" returns the first. Empty lines added by an earlier
// Get_Text are compared too, so a null value can match them.
o_code_text* O_Code_text_List::Get_Item_By_any_text(const std::string& any_text) const {
  for (int i = 0; i < count(); ++i) {
    o_code_text* item = get_obj(i);
    if (Same_Value_Text(item->code(), any_text)) return item;
    for (const std::string& line : item->Lines())
      if (Same_Value_Text(line, any_text)) return item;
  }
  return nullptr;
}

o_code_text* O_Code_text_List::item_or_new(const std::string& code) {
  if (o_code_text* item = Get_Item_By_Code(code)) return item;
  // Only new items get the upper-cased code. "ab" is stored as "AB", and a later lookup of "ab"
  // still finds it because matching ignores case.
  auto item = std::make_unique<o_code_text>(Upper_Text(code));
  // The pointer is taken before the move, which leaves the local unique_ptr null. The list owns
  // the item from then on.
  o_code_text* added = item.get();
  add(std::move(item));
  return added;
}

std::string O_Code_text_List::Get_Text(const std::string& code, int Index) {
  // The item is found or appended before the index is checked, so even a negative index can leave
  // a new item behind.
  return item_or_new(code)->Get_Text(Index);
}

void O_Code_text_List::set_text(const std::string& code, int Index, const std::string& V) {
  item_or_new(code)->set_text(Index, V);
}

o_code_text* O_Code_text_List::Add_Text(const std::string& code, const std::string& Text) {
  // Tested before item_or_new, so a blank Text neither appends an item nor overwrites an existing
  // text1.
  if (Is_Empty_Text(Text)) return nullptr;
  o_code_text* item = item_or_new(code);
  item->set_text1(Text);
  return item;
}

o_code_text* O_Code_text_List::Add_2_Text(const std::string& code, const std::string& Text1,
                                          const std::string& text2) {
  o_code_text* item = Add_Text(code, Text1);
  // Null means Text1 was blank, and then text2 stays untouched even if the code is already listed.
  // A blank text2 is not filtered and replaces the old one.
  if (item != nullptr) item->set_text2(text2);
  return item;
}

// ---------------------------------------------------------------------------
// O_Code_Balance_List

long double apply_balance_op(long double balance, long double amount, T_Update_State Op) {
  // With balance 10 and amount 4, the five operations give 14, 6, 40, 2.5 and 4 in the order of
  // the cases.
  switch (Op) {
    case usAdd:
      return balance + amount;
    case usSubtract:
      return balance - amount;
    case usMultiply:
      return balance * amount;
    case usDivid:
      return amount == 0 ? balance : balance / amount;
    case usReplace:
      return amount;
    default:
      return balance;
  }
}

int O_Code_Balance_List::Get_Item_Index(const std::string& code) const {
  for (int i = 0; i < count(); ++i)
    if (Same_Value_Text(get_obj(i)->code, code)) return i;
  return -1;
}

O_Code_Balance* O_Code_Balance_List::Get_Item_By_Code(const std::string& code) const {
  const int i = Get_Item_Index(code);
  return i < 0 ? nullptr : get_obj(i);
}

O_Code_Balance* O_Code_Balance_List::Get_Item_By_Extra(const std::string& Extra) const {
  for (int i = 0; i < count(); ++i)
    if (Same_Value_Text(get_obj(i)->Extra_Data, Extra)) return get_obj(i);
  return nullptr;
}

O_Code_Balance* O_Code_Balance_List::Get_By_Full_Code(const std::string& code, const std::string& Extra) const {
  for (int i = 0; i < count(); ++i) {
    O_Code_Balance* item = get_obj(i);
    if (item->code == code && item->Extra_Data == Extra) return item;
  }
  return nullptr;
}

long double O_Code_Balance_List::Get_Balance(const std::string& code) const {
  // This comparison is exact while the updating methods ignore case. If only "AB" is listed,
  // Set_Balance("ab", ...) changes it, yet Get_Balance("ab") returns 0.
  for (int i = 0; i < count(); ++i)
    if (get_obj(i)->code == code) return get_obj(i)->Balance;
  return 0;
}

O_Code_Balance* O_Code_Balance_List::Add_New_Node(const std::string& code, long double Balance) {
  return Add_Full_Node(code, "", Balance);
}

O_Code_Balance* O_Code_Balance_List::Add_Full_Node(const std::string& code, const std::string& Extra_Data,
                                                   long double Balance) {
  auto item = std::make_unique<O_Code_Balance>();
  item->code = code;
  item->Extra_Data = Extra_Data;
  item->Balance = Balance;
  O_Code_Balance* added = item.get();
  add(std::move(item));
  return added;
}

long double O_Code_Balance_List::add_Set_Balance(const std::string& code, long double Balance,
                                                 T_Update_State Op) {
  O_Code_Balance* item = Get_Item_By_Code(code);
  // The first amount is stored unsigned by Op: usSubtract with 5 on a new code gives 5 here, but
  // -5 in Add_Check_Node.
  if (item == nullptr) return Add_New_Node(code, Balance)->Balance;
  item->Balance = apply_balance_op(item->Balance, Balance, Op);
  return item->Balance;
}

long double O_Code_Balance_List::Set_Balance(const std::string& code, long double Balance, T_Update_State Op) {
  O_Code_Balance* item = Get_Item_By_Code(code);
  // A result of 0 can also be a real balance, so it does not prove that the code is missing.
  if (item == nullptr) return 0;
  item->Balance = apply_balance_op(item->Balance, Balance, Op);
  return item->Balance;
}

void O_Code_Balance_List::Add_Check_Node(const std::string& code, long double Balance, T_Update_State Op) {
  O_Code_Balance* item = Get_Item_By_Code(code);
  // Starting from 0 lets Op run on new codes as well, so usMultiply and usDivid leave a new item
  // at 0.
  if (item == nullptr) item = Add_New_Node(code, 0);
  item->Balance = apply_balance_op(item->Balance, Balance, Op);
}

void O_Code_Balance_List::Remove_Zero_Balance() {
  // Runs from the end because a removal shifts later items down one place. Those have already been
  // checked, whereas a forward loop would skip the item that moved into slot i.
  for (int i = count() - 1; i >= 0; --i)
    if (get_obj(i)->Balance <= 0) delete_free(i);
}

void O_Code_Balance_List::swap_items(int a, int b) {
  // Needed for ownership: with equal indexes the last set_obj would put null in the slot and the
  // item it hands back would be destroyed.
  if (a == b) return;
  // set_obj hands back the slot's previous owner, so the items change places without being copied
  // and pointers to them stay valid, though their indexes change.
  std::unique_ptr<O_Code_Balance> first = set_obj(a, nullptr);
  std::unique_ptr<O_Code_Balance> second = set_obj(b, std::move(first));
  set_obj(a, std::move(second));
}

void O_Code_Balance_List::Sort_By_Code() {
  // Before each pass, the slots below i hold their final items. The strict comparison keeps the
  // first of equal codes as the smallest.
  for (int i = 0; i < count(); ++i) {
    int smallest = i;
    for (int j = i + 1; j < count(); ++j)
      if (compare_no_case(get_obj(j)->code, get_obj(smallest)->code) < 0) smallest = j;
    swap_items(i, smallest);
  }
}

void O_Code_Balance_List::Sort_By_Number() {
  // Swapping can reorder equals: balances 2 (first), 2 (second), 1 become 1, 2 (second), 2
  // (first).
  for (int i = 0; i < count(); ++i) {
    int smallest = i;
    for (int j = i + 1; j < count(); ++j)
      if (get_obj(j)->Balance < get_obj(smallest)->Balance) smallest = j;
    swap_items(i, smallest);
  }
}

}  // namespace vdo
