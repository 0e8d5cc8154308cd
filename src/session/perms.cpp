// Permission sets, their text forms, and the per-menu and per-module lists.
#include "session/perms.h"

#include <array>

#include "core/text.h"

namespace vdo {
namespace {

// Turns permission texts into bit sets and back, and keeps such sets per menu id and per module. A
// text goes through read_text, which picks the positional or the letter form, into the set of an
// O_Perms; that object then calls its change handler. The menu classes find entries by trimmed,
// upper-cased id and leave parsing and union to O_Perms. The access type must be set before a
// positional text is read, because it decides what each position means.
constexpr int kKinds = 8;  // ptVOID_PERM .. ptCustomize_Report_Perm

// The letter of each kind in value order; the void kind has none.
constexpr std::array<char, kKinds> kLetters = {'\0', 'I', 'U', 'D', 'V', 'P', 'A', 'C'};
// The order in which letters are written.
constexpr std::array<T_Perm_Type, 7> kLetterOrder = {ptADD_PERM,  ptUPD_PERM,    ptDEL_PERM,
                                                     ptDISP_PERM, ptPRN_PERM,    ptACCESS_PERM,
                                                     ptCustomize_Report_Perm};

// Guards the shifts below: the bits live in one byte, so a kind of 8 or more would have no bit
// there.
bool valid_kind(T_Perm_Type kind) { return static_cast<int>(kind) < kKinds; }

// The kinds at positions 1, 2, ... of the positional form for an access
// type; empty for NO_ACCESS.
std::vector<T_Perm_Type> positional_layout(T_Access_Type access_type) {
  // The order is the stored meaning of old texts, so moving an entry changes what existing rows
  // grant. "01" means update under READ_WRITE_ACCESS but print under REPORT_ACCESS.
  switch (access_type) {
    case READ_WRITE_ACCESS:
    case SECURITY_ACCESS:
      return {ptADD_PERM, ptUPD_PERM, ptDEL_PERM, ptPRN_PERM, ptACCESS_PERM};
    case REPORT_ACCESS:
      return {ptDISP_PERM, ptPRN_PERM, ptCustomize_Report_Perm, ptACCESS_PERM};
    case PROCESS_ACCESS:
      return {ptACCESS_PERM};
    case ALL_ACCESS:
      return {ptADD_PERM, ptUPD_PERM, ptDEL_PERM, ptPRN_PERM, ptCustomize_Report_Perm, ptACCESS_PERM};
    default:
      return {};
  }
}

// The set after reading the text into `set` under the access type.
t_perm_type_set read_text(const std::string& text, T_Access_Type access_type, t_perm_type_set set,
                          bool& positional) {
  // One digit is enough to choose the positional form, even among letters: "I1" under
  // READ_WRITE_ACCESS sets add, since "I" sorts after "0", and update, and clears delete, print
  // and access.
  positional = text.find_first_of("01") != std::string::npos;
  if (positional) {
    if (access_type == NO_ACCESS) {
      set.remove(ptVOID_PERM);
      return set;
    }
    const std::vector<T_Perm_Type> layout = positional_layout(access_type);
    // The loop runs over the layout, not the text, so a short text clears the remaining kinds and
    // extra characters are ignored. "101" under READ_WRITE_ACCESS sets add and delete and clears
    // update, print and access.
    for (std::size_t i = 0; i < layout.size(); ++i) {
      // Bytes compare unsigned: an Arabic letter sorts after "0" too.
      const bool on = i < text.size() && static_cast<unsigned char>(text[i]) > static_cast<unsigned char>('0');
      if (on)
        set.add(layout[i]);
      else
        set.remove(layout[i]);
    }
    return set;
  }
  // The letter form starts from an empty set, so unlike the positional form it drops whatever
  // `set` held. Unknown letters are ignored and a blank text gives an empty set; "pi" gives add
  // and print.
  const std::string upper = Upper_Text(text);
  t_perm_type_set letters;
  for (T_Perm_Type kind : kLetterOrder)
    if (upper.find(kLetters[kind]) != std::string::npos) letters.add(kind);
  return letters;
}

}  // namespace

// ---------------------------------------------------------------------------
// t_perm_type_set

t_perm_type_set t_perm_type_set::full() {
  // Built from kLetterOrder, which leaves out the void kind, so bits 1 to 7 are set and bits() is
  // 254.
  t_perm_type_set set;
  for (T_Perm_Type kind : kLetterOrder) set.add(kind);
  return set;
}

bool t_perm_type_set::has(T_Perm_Type kind) const {
  return valid_kind(kind) && (f_bits & (1u << static_cast<unsigned>(kind))) != 0;
}

void t_perm_type_set::add(T_Perm_Type kind) {
  if (valid_kind(kind)) f_bits = static_cast<std::uint8_t>(f_bits | (1u << static_cast<unsigned>(kind)));
}

void t_perm_type_set::remove(T_Perm_Type kind) {
  if (valid_kind(kind)) f_bits = static_cast<std::uint8_t>(f_bits & ~(1u << static_cast<unsigned>(kind)));
}

t_perm_type_set t_perm_type_set::operator|(const t_perm_type_set& other) const {
  t_perm_type_set set;
  set.f_bits = static_cast<std::uint8_t>(f_bits | other.f_bits);
  return set;
}

std::string Perm_Set2Text(const t_perm_type_set& set) {
  // The void kind has no letter and is lost here, so a set holding it does not survive a round
  // trip through text.
  std::string text;
  for (T_Perm_Type kind : kLetterOrder)
    if (set.has(kind)) text += kLetters[kind];
  return text;
}

t_perm_type_set Text2Perm_Set(const std::string& text, T_Access_Type access_type) {
  // Starting from an empty set means kinds outside the layout end up off; O_Perms::Setastext
  // passes its current set instead and keeps them.
  bool positional = false;
  return read_text(text, access_type, t_perm_type_set(), positional);
}

// ---------------------------------------------------------------------------
// O_Perms

std::unique_ptr<O_Perms> O_Perms::CreateNormal(T_Access_Type AType) {
  auto perms = std::make_unique<O_Perms>();
  perms->FAccess = AType;
  return perms;
}

std::unique_ptr<O_Perms> O_Perms::CreateSuper(T_Access_Type AType) {
  auto perms = CreateNormal(AType);
  perms->Set_Full_Permission();
  return perms;
}

std::unique_ptr<O_Perms> O_Perms::CreateInput() {
  auto perms = CreateNormal(READ_WRITE_ACCESS);
  // The kinds go straight into the set without notifying, as no handler can be attached yet. The
  // result reads "IUDP".
  for (T_Perm_Type kind : {ptADD_PERM, ptUPD_PERM, ptDEL_PERM, ptPRN_PERM}) perms->f_perm_type_set.add(kind);
  return perms;
}

std::unique_ptr<O_Perms> O_Perms::CreateOutput() {
  auto perms = CreateNormal(REPORT_ACCESS);
  for (T_Perm_Type kind : {ptDISP_PERM, ptPRN_PERM, ptACCESS_PERM, ptCustomize_Report_Perm})
    perms->f_perm_type_set.add(kind);
  return perms;
}

void O_Perms::notify() {
  if (f_change_event) f_change_event(this);
}

void O_Perms::SetAccess_Type(T_Access_Type value) {
  // Setting the same value returns early and so leaves old_format alone. A new value does not
  // touch the kinds already held; it changes how the next positional text is read.
  if (value == FAccess) return;
  FAccess = value;
  f_old_format = false;
  notify();
}

void O_Perms::Set_no_Permission() {
  // The access type stays, unlike in Set_Full_Permission, which replaces it too.
  f_perm_type_set = t_perm_type_set();
  notify();
}

void O_Perms::Set_Full_Permission() {
  FAccess = ALL_ACCESS;
  f_perm_type_set = t_perm_type_set::full();
  notify();
}

void O_Perms::Put(T_Perm_Type AType, T_Logic Perm) {
  if (!valid_kind(AType)) return;
  if (Perm == kLogicTrue)
    f_perm_type_set.add(AType);
  else
    f_perm_type_set.remove(AType);
  notify();
}

T_Logic O_Perms::Get_Logic(T_Perm_Type AType) const {
  return f_perm_type_set.has(AType) ? kLogicTrue : kLogicFalse;
}

T_Logic O_Perms::Has_One_True() const {
  // Works on a copy, so asking does not strip the void kind from the set itself.
  t_perm_type_set lettered = f_perm_type_set;
  lettered.remove(ptVOID_PERM);
  return lettered.empty() ? kLogicFalse : kLogicTrue;
}

std::string O_Perms::astext() const { return Perm_Set2Text(f_perm_type_set); }

void O_Perms::Setastext(const std::string& text) {
  bool positional = false;
  // The current set goes in as the starting point, so a positional text can add to it: "1" under
  // PROCESS_ACCESS turns "IU" into "IUA". The handler runs last and sees the finished set and
  // flag.
  f_perm_type_set = read_text(text, FAccess, f_perm_type_set, positional);
  if (positional) f_old_format = true;
  notify();
}

void O_Perms::Assign(const O_Perms& P) {
  // Assigning to itself has the same effect on the set as the trip through letters below: just the
  // void kind goes.
  if (&P == this) {
    f_perm_type_set.remove(ptVOID_PERM);
    notify();
    return;
  }
  FAccess = P.FAccess;
  // astext yields letters without digits, so the letter form is read whatever the access type is.
  // The change handler is not copied; this object keeps its own.
  f_perm_type_set = Text2Perm_Set(P.astext(), FAccess);
  f_old_format = P.f_old_format;
  notify();
}

void O_Perms::Add_Or(const O_Perms& P) {
  // Works on the bits, so a void kind in either set is kept, unlike in Assign. "IU" with "UP"
  // gives "IUP".
  f_perm_type_set = f_perm_type_set | P.f_perm_type_set;
  f_old_format = P.f_old_format;
  notify();
}

void O_Perms::Add_perm_from_flds(const O_Flds& flds) {
  // Reading into a fresh set first means the kinds held before do not survive: this replaces and
  // does not merge. The fresh object has no handler, so listeners here are told once, by Assign.
  auto fresh = CreateNormal(Text2Access_Type(flds.get_text("ACCESSTYPE")));
  fresh->Setastext(flds.get_text("PERMISSION"));
  Assign(*fresh);
}

// ---------------------------------------------------------------------------
// O_Menu_Item_Perm

O_Menu_Item_Perm::O_Menu_Item_Perm(T_Access_Type AType) : f_perm(O_Perms::CreateNormal(AType)) {}

void O_Menu_Item_Perm::Load_From_Flds(const O_Flds& Flds) {
  f_menu_Id = Flds.get_text("MENU_ID");
  // ACCESSTYPE is not read here; positions follow the access type given to the constructor, so
  // that must already match the row.
  f_perm->Setastext(Flds.get_text("PERMISSION"));
}

// ---------------------------------------------------------------------------
// O_main_Menu_Perm

O_Menu_Item_Perm* O_main_Menu_Perm::Get(const std::string& Menu_id) const {
  const std::string wanted = Trim_Upper(Menu_id);
  for (int i = 0; i < count(); ++i) {
    O_Menu_Item_Perm* entry = get_obj(i);
    if (entry != nullptr && Trim_Upper(entry->menu_Id()) == wanted) return entry;
  }
  return nullptr;
}

O_Menu_Item_Perm* O_main_Menu_Perm::Add(std::unique_ptr<O_Menu_Item_Perm> Menu_Perm) {
  if (!Menu_Perm) return nullptr;
  // The lookup comes before the append, so it finds the earlier entry and not the new one.
  // Pointers to the replaced entry are invalid afterwards.
  if (O_Menu_Item_Perm* old = Get(Menu_Perm->menu_Id()); old != nullptr && old != Menu_Perm.get())
    Remove(old);  // the handed-back entry is freed here
  // The pointer is taken before the move, which leaves Menu_Perm null.
  O_Menu_Item_Perm* added = Menu_Perm.get();
  add(std::move(Menu_Perm));
  return added;
}

O_Menu_Item_Perm* O_main_Menu_Perm::Add_perm_from_flds(const O_Flds& flds) {
  auto entry = std::make_unique<O_Menu_Item_Perm>(Text2Access_Type(flds.get_text("ACCESSTYPE")));
  entry->Load_From_Flds(flds);
  return Add(std::move(entry));
}

void O_main_Menu_Perm::merge_perm_from(const O_main_Menu_Perm& perm) {
  if (&perm == this) return;
  for (int i = 0; i < perm.count(); ++i) {
    const O_Menu_Item_Perm* from = perm.get_obj(i);
    if (from == nullptr) continue;
    O_Menu_Item_Perm* here = Get(from->menu_Id());
    if (here == nullptr) {
      // The new entry starts empty, so the union below makes it equal to the source set. The entry
      // is a separate object, so later changes to either list do not reach the other.
      auto entry = std::make_unique<O_Menu_Item_Perm>(from->Perm().Access_Type());
      entry->Setmenu_Id(from->menu_Id());
      here = entry.get();
      add(std::move(entry));
    }
    here->Add_Or(from->Perm());
  }
}

// ---------------------------------------------------------------------------
// O_Main_Menu_Perm_list

O_main_Menu_Perm* O_Main_Menu_Perm_list::Get_by_module_id(const std::string& module_Id) const {
  const std::string wanted = Trim_Upper(module_Id);
  for (int i = 0; i < count(); ++i) {
    O_main_Menu_Perm* list = get_obj(i);
    // Just the argument is normalised, so a list is found when its module id was stored trimmed
    // and in upper case.
    if (list != nullptr && list->Module_Id() == wanted) return list;
  }
  return nullptr;
}

}  // namespace vdo
