// Dictionary fields: the columns of a dictionary's master table that
// reports and grids can show beside a code (its name, a date, a category).
//
// A field names its dictionary, the grid alias (a named set of columns of
// that dictionary), the table alias under which the master table is joined,
// the column in both language sets, captions, type and width. A dictionary
// keeps its column sets in an `O_Dict_Fields_List`; a control keeps the
// fields chosen for it in an `O_Dict_Selected_Fields`, stamped with the
// control's form and alias, ordered for display and refreshed from the
// dictionary's own column set. `T_Dict_Fields_Rec` is the compact key of a
// selection stored in report definitions.
//
// Column names (AFld, LFld) are kept upper-cased by the lists; lookups by
// name upper-case the name asked for and compare exactly. Every list here
// owns its items.
#pragma once

#include <memory>
#include <string>

#include "core/enums.h"
#include "core/obj_list.h"
#include "core/types.h"

namespace vdo {

// The key of a selection of dictionary fields, as stored in report
// definitions.
struct T_Dict_Fields_Rec {
  std::string Dict_Id;
  std::string Ctrl_Name;
  std::string Grid_Alias;
  std::string Alias;
  T_Logic Grouping = kLogicFalse;

  bool operator==(const T_Dict_Fields_Rec&) const = default;
};

// Reads the ";"-items of the text (each trimmed): dictionary, grid alias,
// alias, grouping (a T_Logic, "0" when absent), control name. Missing items
// leave their fields empty.
T_Dict_Fields_Rec Text2Dict_Fields_Rec(const std::string& text);
// Dict_Id;Grid_Alias;Alias;Grouping, then ";" + Ctrl_Name only when the
// control name is not empty. The inverse of Text2Dict_Fields_Rec for texts
// without ";".
std::string Dict_Fields_Rec2Text(const T_Dict_Fields_Rec& rec);
// Dict_Id + "_" + Grid_Alias, "NO" standing for an empty grid alias.
std::string Dict_Field_Key(const std::string& Dict_Id, const std::string& Grid_Alias);

// One column offered by a dictionary.
class O_Dict_Field {
 public:
  std::string Form_Id;
  std::string Dict_Id;
  std::string Ctrl_Name;
  std::string Grid_Alias;
  std::string Alias;
  std::string AFld;  // column in the Arabic-named set
  std::string LFld;  // column in the Latin-named set
  std::string ACaption;
  std::string LCaption;
  T_Data_Type Data_Type = IS_TEXT;
  int Width = 0;
  std::string Master_Dict_Id;  // dictionary of the column's own codes
  T_Logic Grouping = kLogicFalse;
  int Order = 0;  // display position from 1; 0 = not yet placed
  T_Control_Mode Ctrl_Mode = CONTROL_IS_UNKNOWN;

  // Dict_Field_Key of the field's dictionary and grid alias.
  std::string Key_Value() const;
  // Alias + "_" + AFld / LFld: the report column that shows the field.
  std::string Col_Afld_Name() const;
  std::string Col_Lfld_Name() const;
  // Copies columns, captions, type, width and master dictionary (not the
  // identity, alias, grouping, order or mode).
  void Copy_Values_From(const O_Dict_Field& V);
};

// One column set of a dictionary.
class O_Dict_Fields : public O_List<O_Dict_Field> {
 public:
  ~O_Dict_Fields() override { clear_data(); }

  std::string Grid_Alias;

  O_Dict_Field* Get_Index(int I) const { return get_obj(I); }
  // Upper-cases the field's columns and appends it; returns it.
  O_Dict_Field* Add(std::unique_ptr<O_Dict_Field> V);
  // The first field whose AFld or LFld equals the upper-cased name; null.
  O_Dict_Field* Get_By_Field(const std::string& Fld_name) const;
  void Clear() { clear_data(); }
};

// The fields chosen for one control.
class O_Dict_Selected_Fields : public O_List<O_Dict_Field> {
 public:
  ~O_Dict_Selected_Fields() override { clear_data(); }

  std::string Dict_Id;
  std::string Ctrl_Name;
  std::string Form_Id;
  std::string Alias;
  std::string Grid_Alias;
  T_Logic Grouping = kLogicFalse;

  O_Dict_Field* Get_Index(int I) const { return get_obj(I); }
  // Upper-cases the field's columns, stamps it with the list's form,
  // dictionary, grid alias, alias and grouping (not the control name) and
  // appends it; a field without order gets its 1-based position. Returns it.
  O_Dict_Field* Add(std::unique_ptr<O_Dict_Field> V);
  // The first field of that dictionary and grid alias (both upper-cased)
  // whose AFld or LFld equals the upper-cased name; null.
  O_Dict_Field* Get_Node(const std::string& D_Id, const std::string& Gr_Alias,
                         const std::string& Fld_name) const;
  // Refreshes every selected field from the field of the set found by its
  // AFld; fields without a match stay as they are.
  void Copy_From(const O_Dict_Fields& Dict_Fields);
  // Ascending by Order, by an exchange sort: each later field whose order
  // is strictly smaller than the one at the current place swaps with it,
  // so fields of equal order are never swapped with each other.
  void Sort_by_Order();
  void Clear() { clear_data(); }
};

// All column sets of one dictionary.
class O_Dict_Fields_List : public O_List<O_Dict_Fields> {
 public:
  ~O_Dict_Fields_List() override { clear_data(); }

  std::string Dict_Id;

  O_Dict_Fields* Get_Index(int I) const { return get_obj(I); }
  O_Dict_Fields* Add(std::unique_ptr<O_Dict_Fields> V);
  // The first set whose grid alias equals the upper-cased alias; null.
  O_Dict_Fields* Get_By_Grid_Alias(const std::string& Grid_Alias) const;
  void Clear() { clear_data(); }
};

}  // namespace vdo
