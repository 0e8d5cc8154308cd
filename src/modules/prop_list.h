// The property list of a business object: its properties in the order they
// were added, found by id, by column name or by control id.
//
// The list refers to its properties; the object that owns it owns them
// (modules/abs_class.h). Lookups by id are among the most frequent calls of
// the framework: they hash the id once as its upper-cased form would hash,
// compare that with the hash each property keeps of its upper-cased name,
// and compare the texts only where the hashes agree; nothing is allocated.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "modules/properties.h"

namespace vdo {

class O_Prop_List {
 public:
  O_Prop_List() = default;
  O_Prop_List(const O_Prop_List&) = delete;
  O_Prop_List& operator=(const O_Prop_List&) = delete;

  int count() const { return static_cast<int>(f_props.size()); }
  // Appends the property unless one of the same name (as `Get` compares
  // them) is listed; false then.
  bool Add(O_Abs_Property* Prop);
  // The first property whose upper-cased name equals the id trimmed and
  // upper-cased; null when none.
  O_Abs_Property* Get(std::string_view Prop_Id) const;
  // The first property whose column name equals the name trimmed and
  // upper-cased; null when none.
  O_Abs_Property* Get_By_Fld_Name(std::string_view Fld_Name) const;
  // The first property whose control id equals Ctrl_Id, both trimmed and
  // upper-cased; null when none.
  O_Abs_Property* Get_By_Control(std::string_view Ctrl_Id) const;
  // The property at 0 .. count - 1 (std::out_of_range otherwise).
  O_Abs_Property* Get_Prop(int Index) const { return f_props.at(static_cast<std::size_t>(Index)); }
  void Set_Prop(int Index, O_Abs_Property* Val) { f_props.at(static_cast<std::size_t>(Index)) = Val; }
  // Forgets every property (they stay with their owner).
  void clear() { f_props.clear(); }

 private:
  std::vector<O_Abs_Property*> f_props;
};

}  // namespace vdo
