// Pages, the page list and the sorting of a table across pages.
#include "reports/engine/pages/pages.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>
#include <unordered_map>

#include "core/text.h"
#include "reports/engine/model/rep_controls.h"
#include "reports/engine/model/rep_table.h"

namespace vdo {

// ---- O_Rep_Page --------------------------------------------------------

// Blocks and their rows go before the elements they refer to.
O_Rep_Page::~O_Rep_Page() {
  F_Blocks_Elemets = O_Rep_Rows_Block_List();
  // These pointers are borrowed, so clearing them frees nothing; the element list below owns the
  // lines and pictures as well.
  F_Graphics_Element_List.clear();
  F_Element_List.Clear_Elements();
}

// Files the element for lookup first, then takes ownership. The raw pointer stays valid across the
// move, because only ownership passes to the list.
O_Element* O_Rep_Page::Add_Element(std::unique_ptr<O_Element> Element) {
  if (!Element) return nullptr;
  O_Element* element = Element.get();
  // Adding an element twice is harmless: the second owning pointer is released, since letting it
  // run out would free an element the page still holds.
  if (element->F_Filed_Page == this) {
    Element.release();  // this page already owns it
    return element;
  }
  // Checked only in builds with assertions on; the caller has to take an element off its old page
  // first.
  assert(!element->F_Filed_Page && "an element is owned by one page only");
  // Lines and pictures belong to no row. They stay out of the blocks, so
  // `get_element_by_position`, which searches only blocks, does not return them.
  if (element->Element_Type() == etLine || element->Element_Type() == etPicture) {
    F_Graphics_Element_List.push_back(element);
  } else {
    // An element outside any band gives a null band here, and its block then has a null parent and
    // gets no rectangle from the band.
    O_BLOCK* band = Get_Element_Block(element);
    O_Rep_Rows_Block* block = Get_Rows_Block(band);
    if (!block) {
      // The block of a band is made when its first element arrives on this page; later elements of
      // the band join it.
      auto made = std::make_unique<O_Rep_Rows_Block>();
      made->SetBlock_Parent(band);
      made->page_no = Page_No();
      if (band)
        made->Block_Rect = T_Rect{band->Actual_Left(), band->Actual_Top(), band->Actual_Left() + band->Width(),
                                  band->Actual_Top() + band->Height()};
      block = F_Blocks_Elemets.Add(std::move(made));
    }
    block->Add_Element(element);
  }
  F_Element_List.Add(std::move(Element));
  element->F_Filed_Page = this;
  element->SetPage_No(Page_No());
  return element;
}

O_Rep_Rows_Block* O_Rep_Page::Get_Rows_Block(const O_Rep_Control* Block) const {
  return F_Blocks_Elemets.Block_Of(Block);
}

O_basic_rep_Row_Info* O_Rep_Page::Get_Row_Block(const O_Rep_Control* Block, int Row_No) const {
  const O_Rep_Rows_Block* block = Get_Rows_Block(Block);
  return block ? block->Get_Row_No(Row_No) : nullptr;
}

// Both edges count: a row at 100 with height 20 answers for 100 to 120. Where the next row starts
// at 120, that position gives the earlier row.
O_basic_rep_Row_Info* O_Rep_Page::Get_Row_By_Top(int Row_Top) const {
  for (int b = 0; b < F_Blocks_Elemets.count(); ++b) {
    const O_Rep_Rows_Block* block = F_Blocks_Elemets.Get_Item(b);
    for (int r = 0; r < block->count(); ++r) {
      O_basic_rep_Row_Info* row = block->Get_Row_Info(r);
      if (row->Row_Top() <= Row_Top && Row_Top <= row->Row_Top() + row->Row_Height()) return row;
    }
  }
  return nullptr;
}

O_Element* O_Rep_Page::get_element_by_position(int xshift, int yshift, int x, int y) const {
  for (int b = 0; b < F_Blocks_Elemets.count(); ++b)
    if (O_Element* element = F_Blocks_Elemets.Get_Item(b)->get_element_by_position(xshift, yshift, x, y))
      return element;
  return nullptr;
}

// Names are compared ignoring case, and the first match in list order wins. The row number is the
// resolved one, so it comes from the element's row when it has one.
O_Element* O_Rep_Page::Get_Element_By_Col_Name(int Row_No, const std::string& Rep_Col_Name) const {
  const std::string name = Upper_Text(Rep_Col_Name);
  for (int i = 0; i < F_Element_List.count(); ++i) {
    O_Element* element = F_Element_List.GetElement(i);
    const O_Rep_Control* item = element->Parent_Item();
    if (item && element->Row_No() == Row_No && Upper_Text(item->Name()) == name) return element;
  }
  return nullptr;
}

// Takes all rows, not just data rows, block by block. They are the blocks' own row objects, so the
// result must not be used after the blocks are gone.
std::unique_ptr<O_Page_Rows> O_Rep_Page::Get_Page_Rows() const {
  auto rows = std::make_unique<O_Page_Rows>();
  for (int b = 0; b < F_Blocks_Elemets.count(); ++b) {
    const O_Rep_Rows_Block* block = F_Blocks_Elemets.Get_Item(b);
    for (int r = 0; r < block->count(); ++r) rows->Refer(block->Get_Row_Info(r));
  }
  return rows;
}

void O_Rep_Page::refill_element_list() { Refill_Element_Lists({this}); }

void O_Rep_Page::Adjust_Rows() {
  for (int b = 0; b < F_Blocks_Elemets.count(); ++b) {
    O_Rep_Rows_Block* block = F_Blocks_Elemets.Get_Item(b);
    // The block keeps its own copy of the page number, which is renewed before its rows are
    // adjusted.
    block->page_no = Page_No();
    block->Adjust_Rows();
  }
}

// Brings ownership back in line with the rows after elements have moved between them. All pages
// are emptied into one pool first, so a page can claim an element that another page held; each
// list is then rebuilt as graphics, then blocks, then rows.
void Refill_Element_Lists(const std::vector<O_Rep_Page*>& pages) {
  std::unordered_map<O_Element*, std::unique_ptr<O_Element>> pool;
  std::vector<std::pair<O_Rep_Page*, O_Element*>> held;  // who held what, in order
  for (O_Rep_Page* page : pages)
    for (std::unique_ptr<O_Element>& element : page->F_Element_List.Take_All()) {
      held.emplace_back(page, element.get());
      pool.emplace(element.get(), std::move(element));
    }
  auto take = [&pool](O_Rep_Page* page, O_Element* element) {
    auto it = pool.find(element);
    // Not in the pool means already claimed or owned by a page outside `pages`. Skipping it keeps
    // one owner for each element.
    if (it == pool.end()) return;
    page->F_Element_List.Add(std::move(it->second));
    pool.erase(it);
    element->F_Filed_Page = page;
    element->SetPage_No(page->Page_No());
  };
  for (O_Rep_Page* page : pages) {
    for (O_Element* element : page->F_Graphics_Element_List) take(page, element);
    for (int b = 0; b < page->F_Blocks_Elemets.count(); ++b) {
      const O_Rep_Rows_Block* block = page->F_Blocks_Elemets.Get_Item(b);
      for (int r = 0; r < block->count(); ++r)
        for (O_Element* element : block->Get_Row_Info(r)->Elements()) take(page, element);
    }
  }
  // Elements that no row or graphics list claimed go back to the page that held them, in their old
  // order. Without this they would be freed with the pool.
  for (const auto& [page, element] : held) take(page, element);
}

// ---- O_Rep_Page_List ---------------------------------------------------

O_Rep_Page* O_Rep_Page_List::Get_Item(int Index) const {
  if (Index < 0 || Index >= count()) throw std::out_of_range("Argument out of range");
  return F_Pages[Index].get();
}

O_Rep_Page* O_Rep_Page_List::Add(std::unique_ptr<O_Rep_Page> Item) {
  // The index is taken before the append, so it equals the page's position. Item must not be null.
  Item->F_Parent_List = this;
  Item->F_Index = count();
  F_Pages.push_back(std::move(Item));
  return F_Pages.back().get();
}

O_Rep_Page* O_Rep_Page_List::Add_New_Page() { return Add(std::make_unique<O_Rep_Page>()); }

// The argument works as the highest page index wanted, not as a count: 2 leaves at least the three
// pages 0, 1 and 2. Pages are only added, not removed.
void O_Rep_Page_List::Set_Pages_Count(int Page_Count) {
  while (count() <= Page_Count) Add_New_Page();
}

O_Element* O_Rep_Page_List::Add_Element(int Page_No, std::unique_ptr<O_Element> Element) {
  // The element was passed by value, so a negative page number frees it; the caller must not use
  // it after a null result.
  if (Page_No < 0) return nullptr;
  Set_Pages_Count(Page_No);
  return F_Pages[Page_No]->Add_Element(std::move(Element));
}

void O_Rep_Page_List::Adjust_Rows() {
  for (auto& page : F_Pages) page->Adjust_Rows();
}

void O_Rep_Page_List::sort_table_rows(int page_no, const O_Rep_Control* table_parent, const O_Rep_Control* col,
                                      T_Logic Desc) {
  // A page number out of range is ignored here, whereas `Get_Item` throws.
  if (page_no < 0 || page_no >= count()) return;
  F_Pages[page_no]->Blocks_Elemets().sort_block(table_parent, col, Desc);
}

// Sorts the data rows of the table as one sequence over all pages. Row objects stay where they are
// and only their element lists change places, so each page keeps its number of rows. `places` and
// `rows` run in parallel: entry n of both means the same row.
void O_Rep_Page_List::sort_table_pages(const O_Rep_Control* table_parent, const O_Rep_Control* col, T_Logic Desc) {
  struct Slot {
    O_Rep_Rows_Block* block;
    int index;
  };
  std::vector<Slot> places;
  std::vector<O_basic_rep_Row_Info*> rows;
  std::vector<O_Rep_Page*> pages;  // the pages with data rows of the table
  for (auto& page : F_Pages) {
    const std::size_t before = rows.size();
    O_Rep_Rows_Block_List& blocks = page->Blocks_Elemets();
    for (int b = 0; b < blocks.count(); ++b) {
      O_Rep_Rows_Block* block = blocks.Get_Item(b);
      if (block->Block_Parent() != table_parent) continue;
      for (int r = 0; r < block->count(); ++r)
        if (Is_Data_Row(*block->Get_Row_Info(r))) {
          places.push_back(Slot{block, r});
          rows.push_back(block->Get_Row_Info(r));
        }
    }
    if (rows.size() > before) pages.push_back(page.get());
  }
  // Needed before `rows.front()` below, which is undefined on an empty vector.
  if (rows.empty()) return;
  // The column's position is looked up in the first data row and used for the whole sort. A
  // negative result leaves the table as it was.
  const int k = Column_Element_Index(*rows.front(), col);
  if (k < 0) return;
  const std::vector<int> order = Sorted_Row_Order(rows, k, col, Desc);
  std::vector<std::vector<O_Element*>> contents(rows.size());
  // All lists are moved out before any is written back, or a row would overwrite contents still to
  // be placed. With an order of 2, 0, 1 the first row receives what the third one held.
  for (std::size_t n = 0; n < rows.size(); ++n) contents[n] = std::move(rows[n]->Elements());
  for (std::size_t n = 0; n < rows.size(); ++n) {
    rows[n]->Elements() = std::move(contents[order[n]]);
    places[n].block->Adjust_Row(places[n].index);
  }
  // Must come last: elements may now sit in rows of another page while their old page still owns
  // them.
  Refill_Element_Lists(pages);
}

// ---- Services ----------------------------------------------------------

O_BLOCK* Get_Element_Block(const O_Element* Element) {
  if (!Element || !Element->Parent_Item()) return nullptr;
  for (O_Rep_Control* control = Element->Parent_Item()->Parent(); control; control = control->Parent())
    if (auto* band = dynamic_cast<O_BLOCK*>(control)) return band;
  return nullptr;
}

// Looks at direct children only; a table nested deeper is not found.
o_rep_table* Get_First_Rep_Table(const O_Rep_Control* Control) {
  if (!Control) return nullptr;
  for (O_Rep_Control* child : Control->Children())
    if (auto* table = dynamic_cast<o_rep_table*>(child)) return table;
  return nullptr;
}

}  // namespace vdo
