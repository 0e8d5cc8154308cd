// The pages of a report run.
//
// A page files every element twice: in its flat element list, which owns
// the element and keeps the order it was filed in (counted, searched,
// saved, written to PDF), and in its row blocks (reports/engine/pages/
// rows.h), which only refer to it. Lines and pictures belong to no row:
// they stand in the page's graphics list (references too). Pages are
// numbered from 0 by their place in the page list; the report owns the
// list.
//
// Adding an element costs the same however full the page is: an element
// knows the page that holds it, so filing it twice is caught without a
// scan. Sorting a table's rows, on one page or across all, is a stable
// sort: rows keep their pages and tops, their contents move.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/types.h"
#include "reports/engine/pages/elements.h"
#include "reports/engine/pages/rows.h"

namespace vdo {

class O_BLOCK;
class o_rep_table;
class O_Rep_Page_List;

class O_Rep_Page {
 public:
  O_Rep_Page() = default;
  O_Rep_Page(const O_Rep_Page&) = delete;
  O_Rep_Page& operator=(const O_Rep_Page&) = delete;
  // Frees the blocks with their rows, then the elements.
  ~O_Rep_Page();

  // The page-number stamp of the page (not owned); null for none.
  O_Element* Page_No_Element() const { return F_Page_No_Element; }
  void SetPage_No_Element(O_Element* element) { F_Page_No_Element = element; }
  O_Rep_Rows_Block_List& Blocks_Elemets() { return F_Blocks_Elemets; }
  const O_Rep_Rows_Block_List& Blocks_Elemets() const { return F_Blocks_Elemets; }
  const O_Element_List& Element_List() const { return F_Element_List; }
  // The lines and pictures, in the order filed.
  const std::vector<O_Element*>& Graphics_Elements() const { return F_Graphics_Element_List; }
  O_Rep_Page_List* Parent_List() const { return F_Parent_List; }

  // Files the element and owns it from then on: lines and pictures in the
  // graphics list; any other element in the block of its band (a new block
  // when the page has none yet, placed over the band) and there in its row.
  // Every element goes to the flat list and takes the page's number. An
  // element already filed on this page stays filed once; one filed on
  // another page is a programming error. Returns it.
  O_Element* Add_Element(std::unique_ptr<O_Element> Element);
  int Element_Count() const { return F_Element_List.count(); }
  O_Element* Get_Element(int Index) const { return F_Element_List.GetElement(Index); }
  // The page's place in its list; 0 when it is in none.
  int Page_No() const { return F_Index < 0 ? 0 : F_Index; }

  // The first block of that band; null for none.
  O_Rep_Rows_Block* Get_Rows_Block(const O_Rep_Control* Block) const;
  // In that block, the first row whose `Row_No` is Row_No; null for none.
  O_basic_rep_Row_Info* Get_Row_Block(const O_Rep_Control* Block, int Row_No) const;
  // Over all blocks, the first row with Row_Top <= the top <= Row_Top +
  // Row_Height; null for none.
  O_basic_rep_Row_Info* Get_Row_By_Top(int Row_Top) const;
  // The first element a block finds at the point; null for none.
  O_Element* get_element_by_position(int xshift, int yshift, int x, int y) const;
  // The first element of an item whose row is Row_No and whose item's
  // component name is the name, both upper-cased; null for none.
  O_Element* Get_Element_By_Col_Name(int Row_No, const std::string& Rep_Col_Name) const;
  // Every row of every block, by top (rows.h, `O_Page_Rows`). The view must
  // go before the page does.
  std::unique_ptr<O_Page_Rows> Get_Page_Rows() const;
  // Puts the flat list in the order of the page's contents: lines and
  // pictures first, then the elements of every row of every block. An
  // element the page holds that no row lists stays, at the end.
  void refill_element_list();
  // Every block takes the page's number and adjusts its rows.
  void Adjust_Rows();

 private:
  friend class O_Rep_Page_List;
  friend void Refill_Element_Lists(const std::vector<O_Rep_Page*>& pages);

  O_Element_List F_Element_List;
  std::vector<O_Element*> F_Graphics_Element_List;
  O_Rep_Rows_Block_List F_Blocks_Elemets;
  O_Element* F_Page_No_Element = nullptr;
  O_Rep_Page_List* F_Parent_List = nullptr;
  int F_Index = -1;
};

// Rebuilds the flat lists of the pages together: elements that moved
// between these pages' rows move to the list of the page that now lists
// them (see `O_Rep_Page::refill_element_list`).
void Refill_Element_Lists(const std::vector<O_Rep_Page*>& pages);

// The pages of a run; owns them.
class O_Rep_Page_List {
 public:
  O_Rep_Page_List() = default;
  O_Rep_Page_List(const O_Rep_Page_List&) = delete;
  O_Rep_Page_List& operator=(const O_Rep_Page_List&) = delete;

  int count() const { return static_cast<int>(F_Pages.size()); }
  // The page at Index (0 to count - 1; outside throws out_of_range).
  O_Rep_Page* Get_Item(int Index) const;
  // Appends and becomes the page's list.
  O_Rep_Page* Add(std::unique_ptr<O_Rep_Page> Item);
  O_Rep_Page* Add_New_Page();
  // Adds empty pages until index Page_Count exists.
  void Set_Pages_Count(int Page_Count);
  // Files the element on page Page_No, made when missing; a negative page
  // files nothing and the element is freed. Returns the element or null.
  O_Element* Add_Element(int Page_No, std::unique_ptr<O_Element> Element);
  void Adjust_Rows();
  // Frees every page.
  void Clear() { F_Pages.clear(); }

  // Sorts the first block of the table on one page (`sort_block`); nothing
  // for a page the list does not have.
  void sort_table_rows(int page_no, const O_Rep_Control* table_parent, const O_Rep_Control* col, T_Logic Desc);
  // Sorts the table's data rows over every page as one list: every data
  // row keeps its page, block, place and top and receives the elements of
  // the row that sorts into its place, which move onto it; pages whose
  // rows changed rebuild their flat lists. Stable: equal values keep the
  // order they had, page by page.
  void sort_table_pages(const O_Rep_Control* table_parent, const O_Rep_Control* col, T_Logic Desc);

 private:
  std::vector<std::unique_ptr<O_Rep_Page>> F_Pages;
};

// Starting at the parent of the element's item and walking up, the first
// band; null without an item or a band.
O_BLOCK* Get_Element_Block(const O_Element* Element);
// The first child of the control that is a report table; null for none.
o_rep_table* Get_First_Rep_Table(const O_Rep_Control* Control);

}  // namespace vdo
