// The join model of a query: the flat list of join pairs a query declares
// (table 1 with its alias and join columns, table 2 with its alias and join
// columns), the tree those pairs make, rooted at the first pair's first
// table, and the FROM-clause lines of nested left outer joins written from
// the tree in the neutral SQL form (tables as "&" + name).
//
// The tree exists only while the lines are written: `Get_Join_Sql_Lines`
// builds it, writes it and frees it. Placing a pair may exchange its two
// sides in the pair object itself; a later call gives the same lines.
#pragma once

#include <memory>
#include <string>

#include "core/lines.h"
#include "core/obj_list.h"

namespace vdo {

// One join pair. The i-th column of `Flds1_Name` is joined to the i-th
// column of `Flds2_Name`; columns are separated by ";".
class O_2Joined_Tables {
 public:
  std::string Table1_Name;
  std::string Table1_Alias;
  std::string Flds1_Name;
  std::string Table2_Name;
  std::string Table2_Alias;
  std::string Flds2_Name;

  // Copies the six texts into V.
  void assign_To(O_2Joined_Tables& V) const;
  // A new pair with the same six texts.
  std::unique_ptr<O_2Joined_Tables> Copy_Class() const;
};

enum T_Table_Join_Type { ttjoin_Left, ttjoin_In, ttjoin_Right };

// One equality of a link's ON condition.
class O_Join_Field {
 public:
  std::string Table1_Alias;
  std::string Fld1_Name;
  std::string Table2_Alias;
  std::string Fld2_name;
};

// The equalities of one link, owned.
class O_Join_Field_List : public O_List<O_Join_Field> {
 public:
  ~O_Join_Field_List() override { clear_data(); }
  T_Table_Join_Type Link_Type = ttjoin_Left;
};

class O_Table_Link;

// The links from a table to the tables joined to it, owned.
class O_Table_Links : public O_List<O_Table_Link> {
 public:
  ~O_Table_Links() override;
  void Add(std::unique_ptr<O_Table_Link> vTable_Link) { add(std::move(vTable_Link)); }
};

// A table of the tree: empty names, no links and no master when new.
class O_Join_table {
 public:
  O_Join_table();
  ~O_Join_table();
  O_Join_table(const O_Join_table&) = delete;
  O_Join_table& operator=(const O_Join_table&) = delete;

  std::string Table_Name;
  std::string Table_Alias;
  std::unique_ptr<O_Table_Links> Linked_Tables;
  // The table this one is joined to; null for the root. Not owned.
  O_Join_table* Master_Join_Table = nullptr;
};

// A link to a joined table (a new empty table when created) on its join
// fields (none when created).
class O_Table_Link {
 public:
  O_Table_Link();
  std::unique_ptr<O_Join_table> Linked_Table;
  std::unique_ptr<O_Join_Field_List> Join_Fields;
};

// The join pairs in the order they were declared, owned.
class O_2Joined_Tables_List : public O_List<O_2Joined_Tables> {
 public:
  ~O_2Joined_Tables_List() override { clear_data(); }

  O_2Joined_Tables* get_item(int Index) const { return get_obj(Index); }
  void Add(std::unique_ptr<O_2Joined_Tables> vTable) { add(std::move(vTable)); }
  // Frees the pairs, then appends a copy of each pair of V, in order.
  void Assign(const O_2Joined_Tables_List& V);

  // The tree of the pairs; null for an empty list. The first pair makes the
  // root (its first table) and the root's first link. Each further pair is
  // placed at the first table, depth first from the root, whose alias
  // equals one of the pair's aliases (exactly, case counts); when that is
  // the pair's second alias, the pair's sides are exchanged first. A pair
  // whose aliases are not in the tree yet is left out. At its place a pair
  // makes a link to its second table when both column texts name the same
  // number of columns, at least one; otherwise it links nothing.
  std::unique_ptr<O_Join_table> Build_Join_Tree();

  // The FROM-clause lines of the tree; no line for an empty list. The first
  // line is "&" + root name + " As " + root alias; every link, depth first,
  // adds "Left Outer Join &" + name + " As " + alias + " ON (" and one line
  // per equality "(" + alias1 + "." + column1 + "=" + alias2 + "." +
  // column2 + ")", each after the first preceded by "And ", the last
  // followed by " )". Each link puts one "(" before the first line and one
  // ")" after its own last line.
  TStringList Get_Join_Sql_Lines();
};

}  // namespace vdo
