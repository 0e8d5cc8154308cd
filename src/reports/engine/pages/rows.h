// Rows of a page and the blocks that hold them.
//
// A page files its elements (other than lines and pictures) in row blocks:
// one block per band that printed on the page (a table, the page header,
// the page footer), each block a list of rows in ascending `Row_Top`, each
// row listing its elements. Rows are what the view selects and sorts and
// what the exports walk.
//
// Ownership, one owner for everything:
//   - a block owns its rows; a row owns its buffer, its font and its list of
//     element references, never the elements (the page's element list owns
//     them, reports/engine/pages/pages.h);
//   - `Assign` copies the references, so two rows never share one list;
//   - a row in no list belongs to whoever made it; the first block an
//     element brings it to adopts it (`O_Rep_Rows_Block::Add_Element`), and
//     the maker then lets it go (`Parent_Rows` is no longer null);
//   - a page-rows view (`O_Page_Rows`) refers to the rows of every block of
//     a page without owning them; while it lives a row's `Row_No` is its
//     place in the view, and when it goes each row's `Row_No` is again its
//     index in its own block.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/enums.h"
#include "core/types.h"
#include "reports/engine/pages/element_types.h"

namespace vdo {

class t_font;
class O_Element;
class O_Rep_Control;

enum T_basic_Rep_Table_Row_Type : std::uint8_t {
  rtEmpty,
  rtTableData,
  rtUserTableData,
  rtTableHeader,
  rtTableFooter,
  rtReportTableFooter,
  rtGroupTableFooter,
  rtGroupTableFooterLine
};
enum T_basic_Rep_Block_Type : std::uint8_t { rbtNone, rbtPage_Header, rbtPage_Footer, rbtTable, rbtTabledatalist };
enum T_basic_Page_No_Position : std::uint8_t { pnpNone, pnpTop, pnpBottom };

// Data a table band keeps with a row; freed with the row.
class O_Row_Buffer {
 public:
  virtual ~O_Row_Buffer() = default;
};

class O_basic_rep_Row_Info;

// What a row can stand in: a block (owning) or a page-rows view.
class O_Rows_Holder {
 public:
  O_Rows_Holder() = default;
  O_Rows_Holder(const O_Rows_Holder&) = delete;
  O_Rows_Holder& operator=(const O_Rows_Holder&) = delete;
  virtual ~O_Rows_Holder() = default;

  int count() const { return static_cast<int>(F_Rows.size()); }
  // The row at Index (0 to count - 1; outside throws out_of_range).
  O_basic_rep_Row_Info* Get_Row_Info(int Index) const;
  // The first row whose `Row_No` equals the argument / whose mark equals
  // the text exactly; null for none.
  O_basic_rep_Row_Info* Get_Row_No(int Row_No) const;
  O_basic_rep_Row_Info* Get_Row_Mark(const std::string& Row_Mark) const;

 protected:
  friend class O_Page_Rows;

  // Puts the row before the first row whose `Row_Top` is greater (equal
  // tops in arrival order) and makes this the row's holder.
  void Link(O_basic_rep_Row_Info* row);
  // Gives rows from `from` on their index here.
  void Renumber(int from = 0);
  // Makes this the row's holder at index.
  void Hold(O_basic_rep_Row_Info* row, int index);

  std::vector<O_basic_rep_Row_Info*> F_Rows;
};

class O_basic_rep_Row_Info {
 public:
  O_basic_rep_Row_Info();
  O_basic_rep_Row_Info(const O_basic_rep_Row_Info&) = delete;
  O_basic_rep_Row_Info& operator=(const O_basic_rep_Row_Info&) = delete;
  virtual ~O_basic_rep_Row_Info();

  int Row_Top() const { return FRow_Top; }
  void SetRow_Top(int value) { FRow_Top = value; }
  int Row_Height() const { return FRow_Height; }
  void SetRow_Height(int value) { FRow_Height = value; }
  T_basic_Rep_Table_Row_Type Row_Type() const { return FRow_Type; }
  void SetRow_Type(T_basic_Rep_Table_Row_Type value) { FRow_Type = value; }
  T_Logic Active() const { return FActive; }
  void SetActive(T_Logic value) { FActive = value; }
  // "1" hides every element of the row.
  T_Logic Hidden() const { return FHidden; }
  void SetHidden(T_Logic value) { FHidden = value; }
  O_Row_Buffer* Buffer() const { return FBuffer.get(); }
  void SetBuffer(std::unique_ptr<O_Row_Buffer> buffer) { FBuffer = std::move(buffer); }
  // Used by the row's elements when it is a real colour.
  T_Color Color() const { return FColor; }
  void SetColor(T_Color value) { FColor = value; }
  T_Control_Mode Row_Mode() const { return FRow_Mode; }
  void SetRow_Mode(T_Control_Mode value) { FRow_Mode = value; }
  int Top() const { return FTop; }
  void SetTop(int value) { FTop = value; }
  // Above 0: replaces the item and row heights of the row's elements.
  int Height() const { return FHeight; }
  void SetHeight(int value) { FHeight = value; }
  // The row's elements, in the order added; not owned.
  std::vector<O_Element*>& Elements() { return FElements; }
  const std::vector<O_Element*>& Elements() const { return FElements; }
  const std::string& Row_Mark() const { return FRow_Mark; }
  void SetRow_Mark(const std::string& value) { FRow_Mark = value; }
  int Page_No() const { return F_Page_No; }
  void SetPage_No(int value) { F_Page_No = value; }

  // The holder the row stands in; null for none.
  O_Rows_Holder* Parent_Rows() const { return F_Parent_Rows; }
  // Its index in its holder; -1 when it is in none.
  int Row_No() const { return F_Parent_Rows ? F_Index : -1; }
  int From_Top() const { return FRow_Top - 5; }
  int To_Top() const { return FRow_Top + 5; }

  // Copies `Active`, `Hidden`, `Color`, `Row_Top`, `Row_Height`, `Top`,
  // `Height`, `Row_Mark`, `Page_No` and the element references.
  virtual void Assign(const O_basic_rep_Row_Info& Row_Info);

 private:
  friend class O_Rows_Holder;
  friend class O_Page_Rows;

  int FRow_Top = -1;
  int FRow_Height = -1;
  T_basic_Rep_Table_Row_Type FRow_Type = rtEmpty;
  T_Logic FActive = kLogicTrue;
  T_Logic FHidden = kLogicFalse;
  std::unique_ptr<O_Row_Buffer> FBuffer;
  T_Color FColor = kNoColor;
  T_Control_Mode FRow_Mode = CONTROL_IS_UNKNOWN;
  int FTop = -1;
  int FHeight = -1;
  std::vector<O_Element*> FElements;
  std::string FRow_Mark;
  int F_Page_No = 0;
  O_Rows_Holder* F_Parent_Rows = nullptr;
  int F_Index = -1;
};

// The row every engine part makes: a row with an optional font.
class O_Rep_Row_Info : public O_basic_rep_Row_Info {
 public:
  O_Rep_Row_Info();
  ~O_Rep_Row_Info() override;

  // Null for none.
  const t_font* Font() const { return F_Font.get(); }
  void SetFont(const t_font& font);
  // Also takes its own copy of the source's font when it is a row with one.
  void Assign(const O_basic_rep_Row_Info& Row_Info) override;

 private:
  std::unique_ptr<t_font> F_Font;
};

// A list of rows in ascending `Row_Top` that owns them.
class O_basic_rep_Row_Info_list : public O_Rows_Holder {
 public:
  O_basic_rep_Row_Info_list() = default;
  ~O_basic_rep_Row_Info_list() override;

  // Files the row by its top (see `Link`) and owns it. A row already in a
  // list is a programming error.
  O_basic_rep_Row_Info* Add(std::unique_ptr<O_basic_rep_Row_Info> Row_Info);
  // Puts the row at Index and hands back the one that stood there.
  std::unique_ptr<O_basic_rep_Row_Info> Set_Row_Info(int Index, std::unique_ptr<O_basic_rep_Row_Info> Row_Info);
  // Exchanges two positions.
  void Swap_Rows(int Row1, int Row2);

  int max_lines() const { return f_max_lines; }
  void Setmax_lines(int value) { f_max_lines = value; }

 protected:
  int f_max_lines = 1;
};

// The rows of one band on one page.
class O_Rep_Rows_Block : public O_basic_rep_Row_Info_list {
 public:
  O_Rep_Rows_Block() = default;

  // The band the rows come from; null for elements outside bands. A report
  // table makes the block `rbtTable` with the table's `Max_Lines`, a
  // data-list table `rbtTabledatalist`.
  O_Rep_Control* Block_Parent() const { return F_Block_Parent; }
  void SetBlock_Parent(O_Rep_Control* band);

  // The band's extent on the page, widened by every element added.
  T_Rect Block_Rect;
  T_basic_Rep_Block_Type Block_Type = rbtNone;
  int page_no = 0;

  // Files the element in a row:
  //   1. its own row, adopted when it stands in no list; a row of another
  //      list is left there and the element is filed by its top instead;
  //   2. else the first row whose top lies within 5 pixels of the
  //      element's top;
  //   3. else a new row at the element's top and height.
  // `Block_Rect` grows over the element; an element other than a line
  // takes the row's top and height; the element's row becomes the row and
  // the row lists it once.
  void Add_Element(O_Element* Element);
  // The element list of the row at that position; null outside the block.
  const std::vector<O_Element*>* get_row_elements(int row_no) const;
  // The first row with elements whose first element's adjusted rectangle
  // spans y; -1 for none.
  int get_row_by_position(int xshift, int yshift, int y) const;
  // In that row, the first visible element whose adjusted rectangle holds
  // the point, edges included; null for none.
  O_Element* get_element_by_position(int xshift, int yshift, int x, int y) const;
  // The row takes the block's page, and its elements its top and height
  // (left and right unchanged) and the row as theirs.
  void Adjust_Row(int Row_Order);
  void Adjust_Rows();
  // Sorts the data rows (their first element is column data) on the value
  // of the column's element, numbers as numbers, other values as
  // upper-cased texts byte by byte, "1" descending; stable. Data rows take
  // one another's places and the tops of those places; other rows stay.
  // Nothing happens when the first row has no element of the column.
  void Sort_Rows_by_col_id(const O_Rep_Control* col, T_Logic Desc);
  // Rows in ascending `Row_Top`, a row's elements in ascending left edge;
  // both stable.
  void Sort_Rows();
  void Sort_Row_Elements(int Row_Order);

 private:
  O_Rep_Control* F_Block_Parent = nullptr;
};

// The blocks of a page, in the order made; owns them.
class O_Rep_Rows_Block_List {
 public:
  int count() const { return static_cast<int>(F_Blocks.size()); }
  O_Rep_Rows_Block* Get_Item(int Index) const;
  O_Rep_Rows_Block* Add(std::unique_ptr<O_Rep_Rows_Block> Block);
  // The first block of that band; null for none.
  O_Rep_Rows_Block* Block_Of(const O_Rep_Control* band) const;
  // `Sort_Rows_by_col_id` on the first block of table_parent.
  void sort_block(const O_Rep_Control* table_parent, const O_Rep_Control* col, T_Logic Desc);

 private:
  std::vector<std::unique_ptr<O_Rep_Rows_Block>> F_Blocks;
};

// Every row of a page's blocks, in ascending `Row_Top` (equal tops in block
// order), owned by none of it: see the header comment.
class O_Page_Rows : public O_Rows_Holder {
 public:
  O_Page_Rows() = default;
  // Gives every row back to its block.
  ~O_Page_Rows() override;
  void Refer(O_basic_rep_Row_Info* row);

 private:
  std::vector<std::pair<O_basic_rep_Row_Info*, O_Rows_Holder*>> F_Origins;
};

// ---- Sorting rows on a column, shared by blocks and the page list

// Whether a row takes part in sorting: it has elements and the first is
// column data.
bool Is_Data_Row(const O_basic_rep_Row_Info& row);
// The index of the first element of the row made by col; -1 for none.
int Column_Element_Index(const O_basic_rep_Row_Info& row, const O_Rep_Control* col);
// The positions of `rows` in their sorted order (see `Sort_Rows_by_col_id`)
// by the k-th element of each; a row without one sorts as an empty value.
std::vector<int> Sorted_Row_Order(const std::vector<O_basic_rep_Row_Info*>& rows, int k, const O_Rep_Control* col,
                                  T_Logic Desc);

}  // namespace vdo
