// Rows, row blocks, pages and the page list: filing elements in rows, page
// creation, look-ups, the page-rows view and sorting a table's rows on one
// page and across pages. Ownership faults show under the test build's
// AddressSanitizer (double frees, leaks).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/paint/fonts.h"
#include "reports/engine/model/rep_controls.h"
#include "reports/engine/model/report.h"
#include "reports/engine/pages/pages.h"

namespace vdo {
namespace {

// A table band with a text column NAME and a number column AMOUNT, and a
// page header band with one item.
struct Table_Fixture {
  // The order of the members matters. Bands come before the items built with their address, and
  // the page list comes last, so it is destroyed first and its elements go while the columns they
  // point to still exist.
  O_Page_Block header;
  O_Rep_Item title{&header};
  o_rep_table table;
  O_Rep_Column name{&table};
  O_Rep_Column amount{&table};
  O_Rep_Page_List pages;

  Table_Fixture() {
    header.SetBounds(0, 0, 800, 40);
    title.SetName("Title");
    table.SetBounds(0, 40, 800, 600);
    // The same 40 as the table's top in its bounds, directly below the 40 pixel header band.
    table.SetActual_Top(40);
    name.SetName("Rep_Name");
    // The id and the name differ on purpose: the look-up by column name in the tests below uses
    // "Rep_Name" and "Rep_Amount", not the id.
    name.SetId("NAME");
    name.SetBounds(10, 0, 200, 20);
    amount.SetName("Rep_Amount");
    amount.SetId("AMOUNT");
    amount.SetData_Type(IS_NUMBER);
    amount.SetBounds(220, 0, 100, 20);
  }

  static std::unique_ptr<O_Element> cell(O_Rep_Column& column, T_Element_Parent part, int top,
                                         const std::string& value) {
    std::unique_ptr<O_Element> element;
    // Only data cells of the number column hold numbers. Its header and footer cells are texts,
    // since they carry words such as "Amount" or "T0".
    if (column.Data_Type() == IS_NUMBER && part == epColumnData) {
      // A height of 19 gives rows of height 20, because a row counts both its top and its bottom
      // pixel.
      auto number = std::make_unique<O_Num_Element>(column.Left(), top, column.Width(), 19);
      number->Arabic_Value().SetAsText(value);
      element = std::move(number);
    } else {
      element = std::make_unique<O_Text_Element>(column.Left(), top, column.Width(), 19);
      element->Arabic_Value().SetAsText(value);
    }
    // The parent item ties the cell to its column, and through it to the table's block. The
    // element parent marks it as header, data or footer, which decides whether sorting may move
    // its row.
    element->SetParent_Item(&column);
    element->SetElement_Parent(part);
    return element;
  }
  void header_row(int page, int top) {
    // The name cell is filed before the amount cell here and in the data and footer rows. The
    // helper rows_of relies on that order when it reads elements 0 and 1.
    pages.Add_Element(page, cell(name, epColumnHeader, top, "Name"));
    pages.Add_Element(page, cell(amount, epColumnHeader, top, "Amount"));
  }
  void data_row(int page, int top, const std::string& who, const std::string& value) {
    pages.Add_Element(page, cell(name, epColumnData, top, who));
    pages.Add_Element(page, cell(amount, epColumnData, top, value));
  }
  void footer_row(int page, int top, const std::string& total) {
    pages.Add_Element(page, cell(name, epColumnFooter, top, "Total"));
    pages.Add_Element(page, cell(amount, epColumnFooter, top, total));
  }
  void line(int page, int top) { pages.Add_Element(page, O_Line_Element::Create_Horizontal(0, top, 800)); }

  O_Rep_Rows_Block* block(int page) { return pages.Get_Item(page)->Get_Rows_Block(&table); }
  // "name=value" of every row of the table's block on the page, with its top.
  std::vector<std::string> rows_of(int page) {
    // Needs an existing block and at least two elements in each row. A data row at top 70 with "a"
    // and 10 reads "70:a=10".
    std::vector<std::string> out;
    O_Rep_Rows_Block* b = block(page);
    for (int i = 0; i < b->count(); ++i) {
      const auto& elements = b->Get_Row_Info(i)->Elements();
      out.push_back(std::to_string(b->Get_Row_Info(i)->Row_Top()) + ":" + elements[0]->Arabic_Value().AsText() +
                    "=" + elements[1]->Arabic_Value().AsText());
    }
    return out;
  }
};

TEST(Rows_Block, Elements_Join_A_Row_Within_Five_Pixels) {
  O_Rep_Rows_Block block;
  // The first element filed sets the row's top, and the others are measured against it: 104 is 4
  // away and 95 exactly 5, so both join, while 106 is 6 away and starts a second row.
  O_Text_Element first(10, 100, 50, 19);  // top 100, bottom 119
  O_Text_Element near(70, 104, 50, 30);
  O_Text_Element edge(130, 95, 50, 10);
  O_Text_Element away(190, 106, 50, 19);
  block.Add_Element(&first);
  block.Add_Element(&near);
  block.Add_Element(&edge);
  block.Add_Element(&away);
  ASSERT_EQ(block.count(), 2);
  const O_basic_rep_Row_Info* row = block.Get_Row_Info(0);
  EXPECT_EQ(row->Row_Top(), 100);
  // Top 100 and bottom 119 are both counted, which gives 20.
  EXPECT_EQ(row->Row_Height(), 20);
  EXPECT_EQ(row->Elements().size(), 3u);
  // Joined elements take the row's top and height; left and right stay.
  EXPECT_EQ(near.ARect().Top, 100);
  EXPECT_EQ(near.ARect().Bottom, 119);
  EXPECT_EQ(near.ARect().Left, 70);
  EXPECT_EQ(edge.Row_Info(), row);
  EXPECT_EQ(away.Row_Info(), block.Get_Row_Info(1));
  EXPECT_EQ(away.Row_No(), 1);
  // The block's rectangle grows from (0, 0, 0, 0) over every element.
  EXPECT_EQ(block.Block_Rect.Left, 0);
  EXPECT_EQ(block.Block_Rect.Right, 240);
  // 134 is 104 + 30, the bottom of the second element before it was fitted to the row. The
  // rectangle must therefore grow before the element takes the row's top and height.
  EXPECT_EQ(block.Block_Rect.Bottom, 134);

  // Filing an element again lists it once.
  block.Add_Element(&first);
  EXPECT_EQ(block.Get_Row_Info(0)->Elements().size(), 3u);
}

TEST(Rows_Block, Adopts_The_Element_Row_And_Leaves_Another_Blocks_Row) {
  O_Rep_Rows_Block block;
  O_Rep_Rows_Block other;
  auto own = std::make_unique<O_Rep_Row_Info>();
  // A top of 0 counts as not yet set, so the first element filed decides it.
  own->SetRow_Top(0);
  O_Rep_Row_Info* row = own.release();  // the block adopts it below
  O_Text_Element element(10, 60, 50, 19);
  element.SetRow_Info(row);
  block.Add_Element(&element);
  EXPECT_EQ(row->Parent_Rows(), &block);
  EXPECT_EQ(row->Row_Top(), 60) << "a row at 0 takes the element's top";
  EXPECT_EQ(row->Row_Height(), 20);

  // A row of another block stays there; the element gets a row here.
  O_Text_Element stranger(10, 200, 50, 19);
  stranger.SetRow_Info(row);
  // The row already belongs to the first block. Taking it over here would give it two owners, and
  // both would free it.
  other.Add_Element(&stranger);
  EXPECT_EQ(row->Parent_Rows(), &block);
  EXPECT_EQ(other.count(), 1);
  EXPECT_NE(stranger.Row_Info(), row);
}

TEST(Rows_Block, Lines_Keep_Their_Height_And_Positions_Find_Elements) {
  O_Rep_Rows_Block block;
  O_Text_Element a(10, 100, 50, 19);
  O_Text_Element b(70, 100, 50, 19);
  // At 102 the line is within five pixels of the row's top, so it joins the row as its third
  // element, yet it is not moved or stretched.
  O_Line_Element line(ldHorizontal, 0, 102, 300, 3);
  block.Add_Element(&a);
  block.Add_Element(&b);
  block.Add_Element(&line);
  EXPECT_EQ(line.ARect().Top, 102) << "lines keep their own top";
  // The row covers 100 to 119, both included, so 119 hits it and 120 falls outside.
  EXPECT_EQ(block.get_row_by_position(0, 0, 119), 0);
  EXPECT_EQ(block.get_row_by_position(0, 0, 120), -1);
  EXPECT_EQ(block.get_element_by_position(0, 0, 70, 110), &b);
  // The first text ends at x = 60 and the second starts at 70. The line spans this x too, but it
  // ends above y = 110.
  EXPECT_EQ(block.get_element_by_position(0, 0, 65, 110), nullptr) << "between the two";
  // The shift is added to the point: 65 - 10 = 55, which lies inside the first text's 10 to 60.
  EXPECT_EQ(block.get_element_by_position(-10, 0, 65, 110), &a) << "shifted";
  // A hidden element stays in its row, as the count of 3 below shows, but can no longer be found
  // by position.
  b.SetElement_Mode(imHidden);
  EXPECT_EQ(block.get_element_by_position(0, 0, 70, 110), nullptr);
  EXPECT_EQ(block.get_row_elements(0)->size(), 3u);
  EXPECT_EQ(block.get_row_elements(1), nullptr);
}

TEST(Rows_Block, Sort_Rows_By_Top_And_Elements_By_Left) {
  O_Rep_Rows_Block block;
  // The block owns the row that is added. The returned pointer serves only to recognise the row
  // after it has moved.
  auto row = [&](int top) {
    auto made = std::make_unique<O_Rep_Row_Info>();
    made->SetRow_Top(top);
    return block.Add(std::move(made));
  };
  O_basic_rep_Row_Info* r300 = row(300);
  O_basic_rep_Row_Info* r100 = row(100);
  O_basic_rep_Row_Info* r200 = row(200);
  EXPECT_EQ(block.Get_Row_Info(0), r100) << "Add keeps ascending tops";
  // The order becomes 300, 200, 100. Row numbers must follow the places at once, so the row at 300
  // now reports 0, and 2 again after the sort.
  block.Swap_Rows(0, 2);
  EXPECT_EQ(block.Get_Row_Info(0), r300);
  EXPECT_EQ(r300->Row_No(), 0);
  block.Sort_Rows();
  EXPECT_EQ(block.Get_Row_Info(0), r100);
  EXPECT_EQ(block.Get_Row_Info(1), r200);
  EXPECT_EQ(r300->Row_No(), 2);
  r200->SetRow_Mark("M");
  EXPECT_EQ(block.Get_Row_Mark("M"), r200);
  // Row marks are matched with their case, unlike the column names in Get_Element_By_Col_Name.
  EXPECT_EQ(block.Get_Row_Mark("m"), nullptr);
  EXPECT_EQ(block.Get_Row_No(1), r200);

  O_Text_Element right(300, 100, 10, 10), left(20, 100, 10, 10), middle(150, 100, 10, 10);
  // Pushed straight into the row's list, past Add_Element, so that they start in the order 300,
  // 20, 150 and the sort has work to do.
  for (O_Element* e : {&right, &left, &middle}) r100->Elements().push_back(e);
  block.Sort_Row_Elements(0);
  EXPECT_EQ(r100->Elements(), (std::vector<O_Element*>{&left, &middle, &right}));
}

TEST(Rows, Assign_Copies_References_Never_The_List) {
  O_Text_Element a(0, 0, 10, 10), b(20, 0, 10, 10);
  auto source = std::make_unique<O_Rep_Row_Info>();
  source->SetRow_Top(40);
  source->SetRow_Height(20);
  source->SetColor(0x00FF00);
  source->SetRow_Mark("X");
  source->Elements() = {&a, &b};
  t_font font;
  font.setBold(true);
  source->SetFont(font);
  auto copy = std::make_unique<O_Rep_Row_Info>();
  copy->Assign(*source);
  EXPECT_EQ(copy->Elements(), source->Elements());
  EXPECT_NE(&copy->Elements(), &source->Elements());
  EXPECT_EQ(copy->Row_Top(), 40);
  EXPECT_EQ(copy->Color(), 0x00FF00);
  EXPECT_EQ(copy->Row_Mark(), "X");
  ASSERT_NE(copy->Font(), nullptr);
  // The font is duplicated, not shared, so the copy's font can still be used after the source is
  // gone.
  EXPECT_NE(copy->Font(), source->Font());
  EXPECT_TRUE(copy->Font()->bold());
  source.reset();  // each frees its own list and font
  // Read after the source was freed, so a list shared between the two rows would show up here.
  EXPECT_EQ(copy->Elements().size(), 2u);
}

TEST(Pages, Page_Numbers_And_Filing) {
  Table_Fixture f;
  f.pages.Add_Element(-1, std::make_unique<O_Text_Element>(0, 0, 10, 10));
  EXPECT_EQ(f.pages.count(), 0) << "page -1 files nothing";
  // Filing on page 3 creates pages 0 to 3, the first three empty. The page list keeps ownership,
  // and the returned pointer is only for looking.
  O_Element* filed = f.pages.Add_Element(3, std::make_unique<O_Text_Element>(0, 0, 10, 10));
  ASSERT_EQ(f.pages.count(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(f.pages.Get_Item(i)->Page_No(), i);
  EXPECT_EQ(filed->Page_No(), 3);
  EXPECT_EQ(filed->Filed_Page(), f.pages.Get_Item(3));

  // An element outside bands goes to a block without band; a header item's
  // element to the header's block placed over the band.
  O_Rep_Page* page = f.pages.Get_Item(3);
  EXPECT_NE(page->Get_Rows_Block(nullptr), nullptr);
  auto titled = std::make_unique<O_Text_Element>(100, 5, 300, 20);
  titled->SetParent_Item(&f.title);
  page->Add_Element(std::move(titled));
  O_Rep_Rows_Block* header_block = page->Get_Rows_Block(&f.header);
  ASSERT_NE(header_block, nullptr);
  // The element reaches only x = 400, so 800 can come only from the header band's own width.
  EXPECT_EQ(header_block->Block_Rect.Right, 800);
  EXPECT_EQ(header_block->page_no, 3);
  f.data_row(3, 100, "a", "1");
  EXPECT_EQ(f.block(3)->Block_Type, rbtTable);
  f.line(3, 99);
  // The first text, the title, two data cells and the line make 5.
  EXPECT_EQ(page->Element_Count(), 5);
  EXPECT_EQ(page->Graphics_Elements().size(), 1u);
  // Before any refill the list keeps filing order, so the line filed last is at index 4.
  EXPECT_EQ(page->Get_Element(4)->Element_Type(), etLine);
}

TEST(Pages, Look_Ups) {
  Table_Fixture f;
  f.header_row(0, 50);
  f.data_row(0, 70, "a", "10");
  f.data_row(0, 90, "b", "20");
  O_Rep_Page* page = f.pages.Get_Item(0);
  EXPECT_EQ(page->Get_Row_By_Top(80)->Row_Top(), 70);
  // At 90 the rows at 70 and 90 both match, and the upper one is returned. At 111 the last row,
  // which reaches 90 + 20 = 110, is already passed.
  EXPECT_EQ(page->Get_Row_By_Top(90)->Row_Top(), 70) << "edges included: 70 + 20";
  EXPECT_EQ(page->Get_Row_By_Top(111), nullptr);
  // Row indexes count the header row: 0 is at top 50, 1 at 70 and 2 at 90.
  EXPECT_EQ(page->Get_Row_Block(&f.table, 2)->Row_Top(), 90);
  // Nothing was filed for the header band on this page, so it has no block there and the result is
  // null.
  EXPECT_EQ(page->Get_Row_Block(&f.header, 0), nullptr);

  // Column names are compared without regard to case. A missing column and a row index past the
  // end both give null.
  O_Element* found = page->Get_Element_By_Col_Name(2, "REP_AMOUNT");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Arabic_Value().AsText(), "20");
  EXPECT_EQ(page->Get_Element_By_Col_Name(2, "Rep_Missing"), nullptr);
  EXPECT_EQ(page->Get_Element_By_Col_Name(5, "Rep_Amount"), nullptr);
  // x = 230 lies in the amount column's 220 to 320, and y = 95 in the row that starts at 90.
  EXPECT_EQ(page->get_element_by_position(0, 0, 230, 95), found);
  // The search looks only at the controls inside the one it is given, so the table does not find
  // itself. Once the table is a child of the report's panel, it is found from there.
  EXPECT_EQ(Get_First_Rep_Table(&f.table), nullptr);
  O_Report report;
  f.table.SetParent(&report.Panel());
  EXPECT_EQ(Get_First_Rep_Table(&report.Panel()), &f.table);
  // Goes from the element to its column and from there to the table that holds the column.
  EXPECT_EQ(Get_Element_Block(found), &f.table);
}

TEST(Pages, Page_Rows_View_Owns_Nothing_And_Gives_Rows_Back) {
  Table_Fixture f;
  auto titled = std::make_unique<O_Text_Element>(100, 5, 300, 20);
  titled->SetParent_Item(&f.title);
  f.pages.Add_Element(0, std::move(titled));
  f.header_row(0, 50);
  f.data_row(0, 70, "a", "10");
  f.footer_row(0, 300, "10");
  O_Rep_Page* page = f.pages.Get_Item(0);
  // Index 2 within the table's own block, after the column header at 50 and the data row at 70.
  O_basic_rep_Row_Info* footer = f.block(0)->Get_Row_Info(2);
  ASSERT_EQ(footer->Row_No(), 2);
  {
    // The view merges the rows of all blocks by top: 5 from the header band, then 50, 70 and 300
    // from the table. That moves the footer from place 2 to place 3 while the view lives.
    std::unique_ptr<O_Page_Rows> rows = page->Get_Page_Rows();
    ASSERT_EQ(rows->count(), 4);
    EXPECT_EQ(rows->Get_Row_Info(0)->Row_Top(), 5);
    EXPECT_EQ(rows->Get_Row_Info(3), footer);
    EXPECT_EQ(footer->Row_No(), 3) << "the row's place in the view while it lives";
    EXPECT_EQ(rows->Get_Row_No(3), footer);
  }
  // Destroying the view must restore each row's number and parent, otherwise the block would keep
  // numbers that belong to a list that is gone.
  EXPECT_EQ(footer->Row_No(), 2) << "back to its block";
  EXPECT_EQ(footer->Parent_Rows(), f.block(0));
  // Viewing twice and freeing the pages afterwards stays clean.
  { auto again = page->Get_Page_Rows(); }
  f.pages.Clear();
}

TEST(Pages, Refill_Puts_Graphics_First_And_Keeps_Every_Element) {
  Table_Fixture f;
  f.data_row(0, 70, "a", "10");
  f.line(0, 69);
  f.data_row(0, 90, "b", "20");
  O_Rep_Page* page = f.pages.Get_Item(0);
  // Filed as a, 10, line, b, 20, the list becomes line, a, 10, b, 20: graphics move to the front
  // and the rest keeps its order.
  page->refill_element_list();
  ASSERT_EQ(page->Element_Count(), 5);
  EXPECT_EQ(page->Get_Element(0)->Element_Type(), etLine);
  EXPECT_EQ(page->Get_Element(1)->Arabic_Value().AsText(), "a");
  EXPECT_EQ(page->Get_Element(4)->Arabic_Value().AsText(), "20");
}

// Sorting on one page: header and footer rows stay, data rows keep the
// tops of their places, equal values keep their order.
TEST(Sorting, One_Page_By_Numbers_And_Texts) {
  struct Case {
    const char* name;
    bool by_amount;
    T_Logic desc;
    std::vector<std::string> rows;
  };
  // name, column, descending, rows of the table block afterwards
  const std::vector<Case> cases = {
      {"amount ascending", true, '0',
       {"50:Name=Amount", "70:d=-5", "90:b=10", "110:e=10", "130:c=100", "150:a=200", "300:Total=315"}},
      {"amount descending", true, '1',
       {"50:Name=Amount", "70:a=200", "90:c=100", "110:b=10", "130:e=10", "150:d=-5", "300:Total=315"}},
      {"name ascending, upper-cased", false, '0',
       {"50:Name=Amount", "70:a=200", "90:b=10", "110:c=100", "130:d=-5", "150:e=10", "300:Total=315"}},
      {"name descending", false, '1',
       {"50:Name=Amount", "70:e=10", "90:d=-5", "110:c=100", "130:b=10", "150:a=200", "300:Total=315"}},
  };
  for (const Case& c : cases) {
    // Each case starts from newly filed rows, since sorting changes the pages in place.
    Table_Fixture f;
    f.header_row(0, 50);
    // Texts compare upper-cased byte by byte: "B" and "b" are equal.
    const std::vector<std::pair<std::string, std::string>> data = {
        {"a", "200"}, {"b", "10"}, {"c", "100"}, {"d", "-5"}, {"e", "10"}};
    int top = 70;
    for (const auto& [who, value] : data) {
      f.data_row(0, top, who, value);
      top += 20;
    }
    f.line(0, 69);
    f.footer_row(0, 300, "315");
    // Equal amounts keep their order in both directions: b stays before e even when descending, so
    // a descending sort is not simply the ascending one reversed.
    f.pages.sort_table_rows(0, &f.table, c.by_amount ? static_cast<O_Rep_Control*>(&f.amount) : &f.name, c.desc);
    EXPECT_EQ(f.rows_of(0), c.rows) << c.name;
    // Elements sit on their rows' tops and know their rows.
    O_Rep_Rows_Block* block = f.block(0);
    // Sorting has to update three things together: the row's place, the tops of its elements and
    // the row number they report.
    for (int i = 0; i < block->count(); ++i)
      for (O_Element* e : block->Get_Row_Info(i)->Elements()) {
        EXPECT_EQ(e->ARect().Top, block->Get_Row_Info(i)->Row_Top()) << c.name;
        EXPECT_EQ(e->Row_No(), i) << c.name;
      }
    EXPECT_EQ(f.pages.Get_Item(0)->Graphics_Elements().size(), 1u);
  }
}

TEST(Sorting, Texts_With_Equal_Upper_Case_Keep_Their_Order) {
  Table_Fixture f;
  f.header_row(0, 50);
  // Compared byte by byte without upper-casing, "B" would sort before "a" and "b" after it.
  // Upper-cased, "a" comes first and the two others tie.
  f.data_row(0, 70, "b", "1");
  f.data_row(0, 90, "B", "2");
  f.data_row(0, 110, "a", "3");
  f.pages.sort_table_rows(0, &f.table, &f.name, '0');
  EXPECT_EQ(f.rows_of(0), (std::vector<std::string>{"50:Name=Amount", "70:a=3", "90:b=1", "110:B=2"}));
}

TEST(Sorting, Nothing_Moves_Without_The_Column_In_The_First_Row) {
  Table_Fixture f;
  // This column belongs to the table but has no cell in any row. The rows below are filed out of
  // order, so any sort that did run would be visible.
  O_Rep_Column other(&f.table);
  f.data_row(0, 70, "b", "2");
  f.data_row(0, 90, "a", "1");
  f.pages.sort_table_rows(0, &f.table, &other, '0');
  f.pages.sort_table_pages(&f.table, &other, '0');
  EXPECT_EQ(f.rows_of(0), (std::vector<std::string>{"70:b=2", "90:a=1"}));
}

TEST(Sorting, Across_Pages_Rows_Stay_Contents_Move) {
  Table_Fixture f;
  // Three pages: header, two or three data rows, a line, a footer.
  const std::vector<std::vector<std::string>> amounts = {{"30", "10"}, {"50", "20", "10"}, {"40"}};
  for (int p = 0; p < 3; ++p) {
    f.header_row(p, 50);
    // Page 1 starts at 71 and page 2 at 72, so a row that moved together with its contents would
    // show a top from the wrong page.
    int top = 70 + p;  // tops differ per page, so rows keep their own
    for (std::size_t i = 0; i < amounts[p].size(); ++i) {
      f.data_row(p, top, "p" + std::to_string(p) + "r" + std::to_string(i), amounts[p][i]);
      top += 20;
    }
    f.line(p, 200);
    f.footer_row(p, 300, "T" + std::to_string(p));
  }
  // All data rows are sorted as one list, 10, 10, 20, 30, 40, 50, and dealt back by the number of
  // rows each page had: two, three and one.
  f.pages.sort_table_pages(&f.table, &f.amount, '0');
  EXPECT_EQ(f.rows_of(0), (std::vector<std::string>{"50:Name=Amount", "70:p0r1=10", "90:p1r2=10", "300:Total=T0"}))
      << "equal 10s keep page order: p0r1 before p1r2";
  EXPECT_EQ(f.rows_of(1),
            (std::vector<std::string>{"50:Name=Amount", "71:p1r1=20", "91:p0r0=30", "111:p2r0=40", "300:Total=T1"}));
  EXPECT_EQ(f.rows_of(2), (std::vector<std::string>{"50:Name=Amount", "72:p1r0=50", "300:Total=T2"}));

  // Each page's list holds exactly the elements its rows list, plus its
  // line first, and every element knows its page.
  int total = 0;
  for (int p = 0; p < 3; ++p) {
    O_Rep_Page* page = f.pages.Get_Item(p);
    total += page->Element_Count();
    EXPECT_EQ(page->Get_Element(0)->Element_Type(), etLine) << p;
    for (int i = 0; i < page->Element_Count(); ++i) {
      EXPECT_EQ(page->Get_Element(i)->Filed_Page(), page) << p;
      EXPECT_EQ(page->Get_Element(i)->Page_No(), p) << p;
    }
  }
  // Three header rows and three footer rows of two cells, six data rows of two cells and three
  // lines: 27 elements, none lost and none filed twice.
  EXPECT_EQ(total, 3 * 2 + 6 * 2 + 3 + 3 * 2);
  // The moved element's page is the one it is now on.
  EXPECT_EQ(f.pages.Get_Item(0)->Get_Element_By_Col_Name(2, "Rep_Name")->Arabic_Value().AsText(), "p1r2");
}

TEST(Sorting, Two_Thousand_Pages_Sort_Correctly) {
  Table_Fixture f;
  // Gives 10,000 data rows, so each value occurs about ten times, spread over pages far apart.
  constexpr int kPages = 2000, kRows = 5;
  for (int p = 0; p < kPages; ++p) {
    f.header_row(p, 50);
    for (int r = 0; r < kRows; ++r) {
      // The running number across all pages. Its largest product, 9999 * 7919, still fits an int.
      const int n = p * kRows + r;
      // Values repeat (997 distinct), so stability is exercised; the name
      // carries the row's first place.
      f.data_row(p, 70 + 20 * r, std::to_string(n), std::to_string((n * 7919) % 997));
    }
    f.footer_row(p, 300, "T");
  }
  f.pages.sort_table_pages(&f.table, &f.amount, '1');
  // Values end at 996, so this start lets the first row pass the descending check.
  long double last_value = 1e9;
  int last_place = -1;
  for (int p = 0; p < kPages; ++p) {
    O_Rep_Rows_Block* block = f.block(p);
    // Fatal on purpose: the reads below index up to the footer row and need all seven rows.
    ASSERT_EQ(block->count(), kRows + 2);
    EXPECT_EQ(block->Get_Row_Info(0)->Elements()[0]->Element_Parent(), epColumnHeader);
    EXPECT_EQ(block->Get_Row_Info(kRows + 1)->Elements()[0]->Element_Parent(), epColumnFooter);
    for (int r = 1; r <= kRows; ++r) {
      const auto& elements = block->Get_Row_Info(r)->Elements();
      ASSERT_EQ(elements.size(), 2u);
      EXPECT_EQ(block->Get_Row_Info(r)->Row_Top(), 70 + 20 * (r - 1));
      const long double value = elements[1]->Arabic_Value().AsNum();
      const int place = std::stoi(elements[0]->Arabic_Value().AsText());
      ASSERT_LE(value, last_value) << "page " << p << " row " << r;
      if (value == last_value) {
        // Among equal values the original running number must rise, even from one page to the
        // next, since both trackers carry over between pages.
        ASSERT_GT(place, last_place) << "equal values keep their order";
      }
      last_value = value;
      last_place = place;
    }
    // Seven rows of two cells each: every page ends with as many elements as it started with.
    ASSERT_EQ(f.pages.Get_Item(p)->Element_Count(), (kRows + 2) * 2);
  }
}

}  // namespace
}  // namespace vdo
