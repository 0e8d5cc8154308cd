// The property list: lookups that trim and upper-case the given text as
// Trim_Upper does (blanks are space, tab, CR and LF; only a to z change
// case), without building a new text.
#include "modules/prop_list.h"

#include <cstdint>

namespace vdo {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string_view trimmed(std::string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (last > 0 && is_blank(text[last - 1])) --last;
  while (first < last && is_blank(text[first])) ++first;
  return text.substr(first, last - first);
}

// An upper-cased text equals the other text upper-cased.
bool equals_upper(std::string_view upper_text, std::string_view text) {
  if (upper_text.size() != text.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (upper_text[i] != upper(text[i])) return false;
  return true;
}

// Both texts trimmed and upper-cased are equal.
bool equals_trim_upper(std::string_view a, std::string_view b) {
  a = trimmed(a);
  b = trimmed(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

}  // namespace

bool O_Prop_List::Add(O_Abs_Property* Prop) {
  if (Prop == nullptr || Get(Prop->Name()) != nullptr) return false;
  f_props.push_back(Prop);
  return true;
}

O_Abs_Property* O_Prop_List::Get(std::string_view Prop_Id) const {
  const std::string_view id = trimmed(Prop_Id);
  const std::uint64_t key = Name_Key(id);
  for (O_Abs_Property* prop : f_props)
    if (prop->Upper_Name_Key() == key && equals_upper(prop->Upper_Name(), id)) return prop;
  return nullptr;
}

O_Abs_Property* O_Prop_List::Get_By_Fld_Name(std::string_view Fld_Name) const {
  const std::string_view name = trimmed(Fld_Name);
  for (O_Abs_Property* prop : f_props)
    if (equals_upper(prop->Fld_Name(), name)) return prop;
  return nullptr;
}

O_Abs_Property* O_Prop_List::Get_By_Control(std::string_view Ctrl_Id) const {
  for (O_Abs_Property* prop : f_props)
    if (equals_trim_upper(prop->Control_Id, Ctrl_Id)) return prop;
  return nullptr;
}

}  // namespace vdo
