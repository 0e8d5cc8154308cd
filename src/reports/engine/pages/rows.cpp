// Rows, row lists, row blocks and the page-rows view.
#include "reports/engine/pages/rows.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "controls/paint/fonts.h"
#include "core/text.h"
#include "reports/engine/model/rep_controls.h"
#include "reports/engine/model/rep_table.h"
#include "reports/engine/pages/elements.h"

namespace vdo {
namespace {

// Keeps a page's rows in ascending top and gives each element a row. An element enters through
// `O_Rep_Rows_Block::Add_Element`, which finds, adopts or makes a row and pulls the element's
// rectangle onto it. Holders keep plain row pointers, and `Hold` writes the holder and index back
// into the row, so code that moves pointers must call `Hold` or `Renumber` afterwards. Column
// sorting works out an order first, then refills the data places and realigns the elements. A
// page-rows view borrows the same back references and restores them in its destructor.
[[noreturn]] void throw_row_index_error() { throw std::out_of_range("Argument out of range"); }

}  // namespace

// ---- O_Rows_Holder -----------------------------------------------------

O_basic_rep_Row_Info* O_Rows_Holder::Get_Row_Info(int Index) const {
  if (Index < 0 || Index >= count()) throw_row_index_error();
  return F_Rows[Index];
}

// A row stands at its Row_No in the holder that numbers it; a row whose
// number was given by another holder (a page-rows view) is looked for.
O_basic_rep_Row_Info* O_Rows_Holder::Get_Row_No(int Row_No) const {
  if (Row_No >= 0 && Row_No < count() && F_Rows[Row_No]->Row_No() == Row_No) return F_Rows[Row_No];
  for (O_basic_rep_Row_Info* row : F_Rows)
    if (row->Row_No() == Row_No) return row;
  return nullptr;
}

// Marks need not be unique: a linear scan returns the lowest-placed match.
O_basic_rep_Row_Info* O_Rows_Holder::Get_Row_Mark(const std::string& Row_Mark) const {
  for (O_basic_rep_Row_Info* row : F_Rows)
    if (row->Row_Mark() == Row_Mark) return row;
  return nullptr;
}

// Rows mostly arrive in ascending top, so the end is tried first.
void O_Rows_Holder::Link(O_basic_rep_Row_Info* row) {
  int at = count();
  // With tops 10, 20, 30, a new row at 20 passes both 10 and 20 and goes in at index 2. `<=` in
  // the scan and `>` here put equal tops after those already present.
  if (!F_Rows.empty() && F_Rows.back()->Row_Top() > row->Row_Top()) {
    at = 0;
    while (at < count() && F_Rows[at]->Row_Top() <= row->Row_Top()) ++at;
  }
  F_Rows.insert(F_Rows.begin() + at, row);
  // Rows before the insertion point keep their index, so numbering starts at the new row.
  Renumber(at);
}

void O_Rows_Holder::Renumber(int from) {
  for (int i = from; i < count(); ++i) Hold(F_Rows[i], i);
}

// A row remembers one holder at a time, so linking it into a view replaces its block here until
// the view ends.
void O_Rows_Holder::Hold(O_basic_rep_Row_Info* row, int index) {
  row->F_Parent_Rows = this;
  row->F_Index = index;
}

// ---- Rows --------------------------------------------------------------

O_basic_rep_Row_Info::O_basic_rep_Row_Info() = default;
O_basic_rep_Row_Info::~O_basic_rep_Row_Info() = default;

// Row type, row mode and buffer are not copied, nor are holder and index, so the target stays
// where it is filed.
void O_basic_rep_Row_Info::Assign(const O_basic_rep_Row_Info& Row_Info) {
  FActive = Row_Info.FActive;
  FHidden = Row_Info.FHidden;
  FColor = Row_Info.FColor;
  FRow_Top = Row_Info.FRow_Top;
  FRow_Height = Row_Info.FRow_Height;
  FTop = Row_Info.FTop;
  FHeight = Row_Info.FHeight;
  FRow_Mark = Row_Info.FRow_Mark;
  F_Page_No = Row_Info.F_Page_No;
  // Replaces the target's list. The elements themselves are not told: their `Row_Info` still names
  // the row it named before.
  FElements = Row_Info.FElements;
}

// Constructor and destructor are defined here because the header only forward-declares `t_font`,
// and `unique_ptr` needs the complete type to delete it.
O_Rep_Row_Info::O_Rep_Row_Info() = default;
O_Rep_Row_Info::~O_Rep_Row_Info() = default;

void O_Rep_Row_Info::SetFont(const t_font& font) {
  if (!F_Font) F_Font = std::make_unique<t_font>();
  *F_Font = font;
}

void O_Rep_Row_Info::Assign(const O_basic_rep_Row_Info& Row_Info) {
  O_basic_rep_Row_Info::Assign(Row_Info);
  // A source without a font leaves the font this row already has.
  if (const auto* source = dynamic_cast<const O_Rep_Row_Info*>(&Row_Info); source && source->F_Font)
    SetFont(*source->F_Font);
}

// ---- O_basic_rep_Row_Info_list -----------------------------------------

O_basic_rep_Row_Info_list::~O_basic_rep_Row_Info_list() {
  // Deleting happens here and not in `O_Rows_Holder`, so a page-rows view can go without freeing
  // the rows it refers to.
  for (O_basic_rep_Row_Info* row : F_Rows) delete row;
}

O_basic_rep_Row_Info* O_basic_rep_Row_Info_list::Add(std::unique_ptr<O_basic_rep_Row_Info> Row_Info) {
  O_basic_rep_Row_Info* row = Row_Info.release();
  Link(row);
  return row;
}

std::unique_ptr<O_basic_rep_Row_Info> O_basic_rep_Row_Info_list::Set_Row_Info(
    int Index, std::unique_ptr<O_basic_rep_Row_Info> Row_Info) {
  // Checked before ownership changes hands: on a throw the list is untouched and the passed row is
  // freed with its `unique_ptr`.
  if (Index < 0 || Index >= count()) throw_row_index_error();
  std::unique_ptr<O_basic_rep_Row_Info> old(F_Rows[Index]);
  // The row goes in at Index whatever its top; nothing is re-sorted.
  F_Rows[Index] = Row_Info.release();
  Hold(F_Rows[Index], Index);
  return old;
}

// Only places and indexes change, not tops. `Link` counts on ascending tops, so callers must keep
// that order themselves.
void O_basic_rep_Row_Info_list::Swap_Rows(int Row1, int Row2) {
  if (Row1 < 0 || Row1 >= count() || Row2 < 0 || Row2 >= count()) throw_row_index_error();
  std::swap(F_Rows[Row1], F_Rows[Row2]);
  Hold(F_Rows[Row1], Row1);
  Hold(F_Rows[Row2], Row2);
}

// ---- O_Rep_Rows_Block --------------------------------------------------

void O_Rep_Rows_Block::SetBlock_Parent(O_Rep_Control* band) {
  F_Block_Parent = band;
  // A null band fails both casts, and then, as for any other kind of band, block type and line
  // limit stay as they were.
  if (const auto* table = dynamic_cast<const o_rep_table*>(band)) {
    Block_Type = rbtTable;
    f_max_lines = table->Max_Lines();
  } else if (dynamic_cast<const o_rep_table_data_list*>(band)) {
    Block_Type = rbtTabledatalist;
  }
}

void O_Rep_Rows_Block::Add_Element(O_Element* Element) {
  const T_Rect e = Element->ARect();
  O_basic_rep_Row_Info* row = Element->Row_Info();
  if (row && row->Parent_Rows() != this) {
    if (row->Parent_Rows()) {
      row = nullptr;  // filed in another block, which owns it
    } else {
      // The top must be settled before `Link`, which files the row by it.
      if (row->Row_Top() == 0) {
        row->SetRow_Top(e.Top);
        row->SetRow_Height(e.Bottom - e.Top + 1);
      }
      Link(row);  // adopted: the block owns it from now on
    }
  } else if (row && row->Row_Top() == 0) {
    row->SetRow_Top(e.Top);
    row->SetRow_Height(e.Bottom - e.Top + 1);
  }
  if (!row) {
    // A row at top 100 accepts tops 95 to 105. The first match wins, even if a later row is
    // closer.
    for (O_basic_rep_Row_Info* candidate : F_Rows)
      if (candidate->From_Top() <= e.Top && e.Top <= candidate->To_Top()) {
        row = candidate;
        break;
      }
  }
  if (!row) {
    auto made = std::make_unique<O_Rep_Row_Info>();
    made->SetRow_Top(e.Top);
    // Edges are inclusive: an element from 40 to 59 makes a row of height 20, and 40 + 20 - 1
    // gives 59 again below.
    made->SetRow_Height(e.Bottom - e.Top + 1);
    made->SetPage_No(page_no);
    row = Add(std::move(made));
  }
  Block_Rect.Left = std::min(Block_Rect.Left, e.Left);
  Block_Rect.Top = std::min(Block_Rect.Top, e.Top);
  Block_Rect.Right = std::max(Block_Rect.Right, e.Right);
  Block_Rect.Bottom = std::max(Block_Rect.Bottom, e.Bottom);
  // An element from 103 to 122 filed in a row at 100 of height 20 becomes 100 to 119. Lines keep
  // their own rectangle.
  if (Element->Element_Type() != etLine)
    Element->SetARect(T_Rect{e.Left, row->Row_Top(), e.Right, row->Row_Top() + row->Row_Height() - 1});
  // An element can name a row before that row lists it, so the pointer alone proves nothing; the
  // flag settles it without a scan. This must be read before `SetRow_Info`, after which the rows
  // would always match.
  const bool listed = Element->F_Listed_In_Row && Element->Row_Info() == row;
  Element->SetRow_Info(row);
  if (!listed) row->Elements().push_back(Element);
  Element->F_Listed_In_Row = true;
}

const std::vector<O_Element*>* O_Rep_Rows_Block::get_row_elements(int row_no) const {
  if (row_no < 0 || row_no >= count()) return nullptr;
  return &F_Rows[row_no]->Elements();
}

int O_Rep_Rows_Block::get_row_by_position(int xshift, int yshift, int y) const {
  for (int i = 0; i < count(); ++i) {
    const auto& elements = F_Rows[i]->Elements();
    // A row without elements has no rectangle to test, and `front()` on an empty list is
    // undefined.
    if (elements.empty()) continue;
    const T_Rect r = elements.front()->AdjustedRect(xshift, yshift);
    if (r.Top <= y && y <= r.Bottom) return i;
  }
  return -1;
}

O_Element* O_Rep_Rows_Block::get_element_by_position(int xshift, int yshift, int x, int y) const {
  // Only this one row is searched: if its elements miss the point, a later row that also spans y
  // is not tried.
  const int row = get_row_by_position(xshift, yshift, y);
  if (row < 0) return nullptr;
  for (O_Element* element : F_Rows[row]->Elements()) {
    if (element->Is_Visible() != kLogicTrue) continue;
    const T_Rect r = element->AdjustedRect(xshift, yshift);
    if (r.Left <= x && x <= r.Right && r.Top <= y && y <= r.Bottom) return element;
  }
  return nullptr;
}

// Pushes the row's current top and height into its elements, so set those first. A position
// outside the block throws.
void O_Rep_Rows_Block::Adjust_Row(int Row_Order) {
  O_basic_rep_Row_Info* row = Get_Row_Info(Row_Order);
  row->SetPage_No(page_no);
  for (O_Element* element : row->Elements()) {
    const T_Rect e = element->ARect();
    element->SetARect(T_Rect{e.Left, row->Row_Top(), e.Right, row->Row_Top() + row->Row_Height() - 1});
    element->SetRow_Info(row);
    element->F_Listed_In_Row = true;
  }
}

void O_Rep_Rows_Block::Adjust_Rows() {
  for (int i = 0; i < count(); ++i) Adjust_Row(i);
}

void O_Rep_Rows_Block::Sort_Rows_by_col_id(const O_Rep_Control* col, T_Logic Desc) {
  if (F_Rows.empty()) return;
  // The column's index is taken from the first row, which may be a header, and used for every data
  // row. Rows must therefore list their elements in the same column order.
  const int k = Column_Element_Index(*F_Rows.front(), col);
  if (k < 0) return;
  std::vector<int> places;  // positions of the data rows
  std::vector<O_basic_rep_Row_Info*> data;
  for (int i = 0; i < count(); ++i)
    if (Is_Data_Row(*F_Rows[i])) {
      places.push_back(i);
      data.push_back(F_Rows[i]);
    }
  const std::vector<int> order = Sorted_Row_Order(data, k, col, Desc);
  std::vector<int> tops(places.size());
  // Tops are saved up front because the loop below overwrites them as rows move.
  for (std::size_t n = 0; n < places.size(); ++n) tops[n] = F_Rows[places[n]]->Row_Top();
  for (std::size_t n = 0; n < places.size(); ++n) {
    // Take a header at place 0 and data rows at places 1 to 3 with tops 100, 120, 140 and values
    // 30, 10, 20. The order is 1, 2, 0, so the row with 10 gets place 1 and top 100, 20 gets 120
    // and 30 gets 140.
    O_basic_rep_Row_Info* row = data[order[n]];
    if (row == F_Rows[places[n]]) continue;
    F_Rows[places[n]] = row;
    Hold(row, places[n]);
    row->SetRow_Top(tops[n]);
    // Comes after `SetRow_Top`, since it copies the new top into the row's elements.
    Adjust_Row(places[n]);
  }
}

void O_Rep_Rows_Block::Sort_Rows() {
  std::stable_sort(F_Rows.begin(), F_Rows.end(), [](const O_basic_rep_Row_Info* a, const O_basic_rep_Row_Info* b) {
    return a->Row_Top() < b->Row_Top();
  });
  // The sort moves pointers only; without this each moved row would report its old index.
  Renumber();
}

void O_Rep_Rows_Block::Sort_Row_Elements(int Row_Order) {
  auto& elements = Get_Row_Info(Row_Order)->Elements();
  std::stable_sort(elements.begin(), elements.end(),
                   [](const O_Element* a, const O_Element* b) { return a->ARect().Left < b->ARect().Left; });
}

// ---- O_Rep_Rows_Block_List ---------------------------------------------

O_Rep_Rows_Block* O_Rep_Rows_Block_List::Get_Item(int Index) const {
  if (Index < 0 || Index >= count()) throw_row_index_error();
  return F_Blocks[Index].get();
}

O_Rep_Rows_Block* O_Rep_Rows_Block_List::Add(std::unique_ptr<O_Rep_Rows_Block> Block) {
  // Blocks are held by pointer, so the returned address stays valid when the vector grows.
  F_Blocks.push_back(std::move(Block));
  return F_Blocks.back().get();
}

O_Rep_Rows_Block* O_Rep_Rows_Block_List::Block_Of(const O_Rep_Control* band) const {
  // A null band finds the block whose parent is null, the one for elements outside bands.
  for (const auto& block : F_Blocks)
    if (block->Block_Parent() == band) return block.get();
  return nullptr;
}

void O_Rep_Rows_Block_List::sort_block(const O_Rep_Control* table_parent, const O_Rep_Control* col, T_Logic Desc) {
  if (O_Rep_Rows_Block* block = Block_Of(table_parent)) block->Sort_Rows_by_col_id(col, Desc);
}

// ---- O_Page_Rows -------------------------------------------------------

void O_Page_Rows::Refer(O_basic_rep_Row_Info* row) {
  // The block must be noted before `Link`, which overwrites the row's holder with this view.
  F_Origins.emplace_back(row, row->Parent_Rows());
  Link(row);
}

O_Page_Rows::~O_Page_Rows() {
  std::vector<O_Rows_Holder*> holders;
  for (auto& [row, holder] : F_Origins) {
    // The block's own row list was never changed, so giving back the holder and renumbering is
    // enough. Rows and blocks are dereferenced here and must still exist.
    row->F_Parent_Rows = holder;
    // Each holder is collected once, so a block with many rows is renumbered a single time.
    if (holder && std::find(holders.begin(), holders.end(), holder) == holders.end()) holders.push_back(holder);
  }
  for (O_Rows_Holder* holder : holders) holder->Renumber();
}

// ---- Sorting -----------------------------------------------------------

bool Is_Data_Row(const O_basic_rep_Row_Info& row) {
  return !row.Elements().empty() && row.Elements().front()->Element_Parent() == epColumnData;
}

int Column_Element_Index(const O_basic_rep_Row_Info& row, const O_Rep_Control* col) {
  const auto& elements = row.Elements();
  for (std::size_t i = 0; i < elements.size(); ++i)
    if (elements[i]->Parent_Item() == col) return static_cast<int>(i);
  return -1;
}

std::vector<int> Sorted_Row_Order(const std::vector<O_basic_rep_Row_Info*>& rows, int k, const O_Rep_Control* col,
                                  T_Logic Desc) {
  // A column that is not an `O_Rep_Custom_Item` gives null here and is sorted as text, where "10"
  // comes before "9".
  const auto* item = dynamic_cast<const O_Rep_Custom_Item*>(col);
  const bool numeric = item && item->Data_Type() == IS_NUMBER;
  std::vector<long double> numbers(rows.size());
  std::vector<std::string> texts(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& elements = rows[i]->Elements();
    // The key stays 0 or empty text, so in an ascending numeric sort such a row falls after -3 and
    // before 5.
    if (k >= static_cast<int>(elements.size())) continue;
    const O_Value& value = elements[k]->Arabic_Value();
    if (numeric)
      numbers[i] = value.AsNum();
    else
      texts[i] = Upper_Text(value.AsText());
  }
  std::vector<int> order(rows.size());
  std::iota(order.begin(), order.end(), 0);
  const bool desc = Desc == kLogicTrue;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    // Descending flips the comparison rather than reversing the result, so ties keep their order:
    // 5, 9, 5 gives 1, 0, 2.
    if (numeric) return desc ? numbers[a] > numbers[b] : numbers[a] < numbers[b];
    return desc ? texts[a] > texts[b] : texts[a] < texts[b];
  });
  return order;
}

}  // namespace vdo
