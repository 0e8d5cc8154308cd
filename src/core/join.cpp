// The join tree of a query and its FROM-clause lines.
#include "core/join.h"

#include <string>
#include <utility>

#include "core/field_list.h"

namespace vdo {
namespace {

std::string name_of(const O_Fld* fld) { return fld == nullptr ? std::string() : fld->Name(); }

// Makes `table` the pair's first table and links the pair's second table to
// it when both column texts name the same number of columns, at least one.
void attach_pair(O_Join_table& table, const O_2Joined_Tables& pair) {
  // The names are stored before the column check, so a first pair with unequal column counts still
  // names the root. For a later pair the alias is the one `find_place` matched, while the table
  // name is replaced by the one this pair gives.
  table.Table_Name = pair.Table1_Name;
  table.Table_Alias = pair.Table1_Alias;
  const std::unique_ptr<O_Flds> columns1 = Fld_Names2Flds(pair.Flds1_Name);
  const std::unique_ptr<O_Flds> columns2 = Fld_Names2Flds(pair.Flds2_Name);
  const int count = columns1->count();
  // Columns are matched by position, so "A;B" against "X" gives counts 2 and 1 and no link.
  // Refusing a count of 0 also keeps this function from making a link without an equality, and
  // `write_links` needs one to close the ON bracket on.
  if (count < 1 || count != columns2->count()) return;
  auto link = std::make_unique<O_Table_Link>();
  for (int i = 0; i < count; ++i) {
    auto field = std::make_unique<O_Join_Field>();
    field->Table1_Alias = pair.Table1_Alias;
    field->Fld1_Name = name_of(columns1->Get(i));
    field->Table2_Alias = pair.Table2_Alias;
    field->Fld2_name = name_of(columns2->Get(i));
    link->Join_Fields->add(std::move(field));
  }
  link->Linked_Table->Table_Name = pair.Table2_Name;
  link->Linked_Table->Table_Alias = pair.Table2_Alias;
  // A plain back pointer is enough because tables are held by pointer and cannot be copied, so
  // adding further links does not move them.
  link->Linked_Table->Master_Join_Table = &table;
  table.Linked_Tables->Add(std::move(link));
}

void exchange_sides(O_2Joined_Tables& pair) {
  std::swap(pair.Table1_Name, pair.Table2_Name);
  std::swap(pair.Table1_Alias, pair.Table2_Alias);
  std::swap(pair.Flds1_Name, pair.Flds2_Name);
}

// The first table, depth first from `table`, whose alias is one of the
// pair's; the pair is turned so that its first alias is that table's.
O_Join_table* find_place(O_Join_table& table, O_2Joined_Tables& pair) {
  // After an exchange the first alias equals this table's, so the next line returns at once. A
  // pair that finds no place therefore keeps its sides.
  if (table.Table_Alias == pair.Table2_Alias) exchange_sides(pair);
  if (table.Table_Alias == pair.Table1_Alias || table.Table_Alias == pair.Table2_Alias) return &table;
  for (int i = 0; i < table.Linked_Tables->count(); ++i)
    if (O_Join_table* place = find_place(*table.Linked_Tables->get_obj(i)->Linked_Table, pair)) return place;
  return nullptr;
}

// Writes the links of `table`, depth first; counts the links written.
void write_links(const O_Join_table& table, TStringList& lines, int& links) {
  for (int i = 0; i < table.Linked_Tables->count(); ++i) {
    const O_Table_Link& link = *table.Linked_Tables->get_obj(i);
    const O_Join_table& joined = *link.Linked_Table;
    lines.push_back("Left Outer Join &" + joined.Table_Name + " As " + joined.Table_Alias + " ON (");
    const int count = link.Join_Fields->count();
    for (int j = 0; j < count; ++j) {
      const O_Join_Field& field = *link.Join_Fields->get_obj(j);
      std::string line = (j > 0 ? "And (" : "(") + field.Table1_Alias + "." + field.Fld1_Name + "=" +
                         field.Table2_Alias + "." + field.Fld2_name + ")";
      if (j == count - 1) line += " )";
      lines.push_back(line);
    }
    // Closes the bracket `Get_Join_Sql_Lines` opens before the first line. It must come before the
    // recursion, while the last line is still this link's last equality: a single equality ends up
    // as "(A.X=B.Y) ))", where the second bracket closes ON and the third the join.
    lines.back() += ")";
    ++links;
    write_links(joined, lines, links);
  }
}

}  // namespace

void O_2Joined_Tables::assign_To(O_2Joined_Tables& V) const { V = *this; }

std::unique_ptr<O_2Joined_Tables> O_2Joined_Tables::Copy_Class() const {
  return std::make_unique<O_2Joined_Tables>(*this);
}

O_Table_Links::~O_Table_Links() { clear_data(); }

O_Join_table::O_Join_table() : Linked_Tables(std::make_unique<O_Table_Links>()) {}
O_Join_table::~O_Join_table() = default;

// The new table starts with an empty list of links and no link in it, so the two constructors do
// not call each other without end.
O_Table_Link::O_Table_Link()
    : Linked_Table(std::make_unique<O_Join_table>()), Join_Fields(std::make_unique<O_Join_Field_List>()) {}

void O_2Joined_Tables_List::Assign(const O_2Joined_Tables_List& V) {
  clear_data();
  for (int i = 0; i < V.count(); ++i)
    if (const O_2Joined_Tables* pair = V.get_item(i)) Add(pair->Copy_Class());
}

std::unique_ptr<O_Join_table> O_2Joined_Tables_List::Build_Join_Tree() {
  if (count() == 0) return nullptr;
  auto root = std::make_unique<O_Join_table>();
  if (const O_2Joined_Tables* first = get_item(0)) attach_pair(*root, *first);
  // One pass in declared order: with pairs A-B, C-D, B-C, the pair C-D is tried while the tree
  // holds A and B and is dropped, then B-C adds C. D never enters the tree, so the order of the
  // pairs matters.
  for (int i = 1; i < count(); ++i) {
    O_2Joined_Tables* pair = get_item(i);
    if (pair == nullptr) continue;
    if (O_Join_table* place = find_place(*root, *pair)) attach_pair(*place, *pair);
  }
  return root;
}

TStringList O_2Joined_Tables_List::Get_Join_Sql_Lines() {
  TStringList lines;
  const std::unique_ptr<O_Join_table> root = Build_Join_Tree();
  if (!root) return lines;
  lines.push_back("&" + root->Table_Name + " As " + root->Table_Alias);
  int links = 0;
  write_links(*root, lines, links);
  // The count is known only after the whole tree is written, so the opening brackets are put in
  // last: two links turn "&T As A" into "((&T As A".
  lines.front().insert(0, std::string(links, '('));
  return lines;
}

}  // namespace vdo
