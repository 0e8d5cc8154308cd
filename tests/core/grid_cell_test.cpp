// Grid cells: single and bilingual values, old values, copying, the cell
// display state and the cell list's one data type.
#include "core/grid_cell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vdo {
namespace {

// Both names are compared by address, not by value: a single-valued cell must hand out one shared
// object for the two languages, so that a write through either name is seen through both.
TEST(GridCellTest, SingleValuedCellHasOneValueForBothLanguages) {
  O_Cell_Data cell(IS_TEXT, kLogicTrue);
  EXPECT_EQ(&cell.Buffer_Arab(), &cell.Buffer_Latin());
  EXPECT_EQ(&cell.Old_Value_Arab(), &cell.Old_value_Latin());
  cell.Buffer_Arab().SetAsText("x");
  EXPECT_EQ(cell.Buffer().AsText(), "x");
  EXPECT_EQ(cell.Old_Value().AsText(), "");  // the old value is apart

  O_Cell_Data bilingual(IS_NUMBER, kLogicFalse);
  EXPECT_NE(&bilingual.Buffer_Arab(), &bilingual.Buffer_Latin());
  EXPECT_NE(&bilingual.Old_Value_Arab(), &bilingual.Old_value_Latin());
  // Four different non-zero numbers go in before clear(), so a value that the reset skips shows up
  // as its own number in the loop below instead of 0.
  bilingual.Buffer_Arab().SetAsNum(1);
  bilingual.Buffer_Latin().SetAsNum(2);
  bilingual.Old_Value_Arab().SetAsNum(3);
  bilingual.Old_Value().SetAsNum(4);
  bilingual.clear();
  for (O_Value* v : {&bilingual.Buffer_Arab(), &bilingual.Buffer_Latin(), &bilingual.Old_Value_Arab(),
                     &bilingual.Old_Value()})
    EXPECT_EQ(v->AsNum(), 0);
}

TEST(GridCellTest, AssignCopiesTheValuesBothCellsHave) {
  O_Cell_Data bilingual(IS_TEXT, kLogicFalse);
  bilingual.Buffer_Arab().SetAsText("arab");
  bilingual.Buffer_Latin().SetAsText("latin");
  bilingual.Old_Value_Arab().SetAsText("old arab");
  bilingual.Old_value_Latin().SetAsText("old latin");
  bilingual.SetHint_Arab("hint a");
  bilingual.SetHint("hint l");
  bilingual.Cell_Info().SetChanged(kLogicTrue);

  O_Cell_Data single(IS_TEXT, kLogicTrue);
  // The source has two values and the target room for one, so the Latin side wins: "latin" and
  // "old latin" arrive, while "arab" and "old arab" are dropped. Hints are different: even a
  // single-valued cell keeps one per language, so both come across.
  single.Assign(bilingual);
  EXPECT_EQ(single.Buffer_Arab().AsText(), "latin");
  EXPECT_EQ(single.Old_Value_Arab().AsText(), "old latin");
  EXPECT_EQ(single.Hint_Arab(), "hint a");
  EXPECT_EQ(single.Hint_Latin(), "hint l");
  EXPECT_EQ(single.Cell_Info().Changed(), '1');

  O_Cell_Data other(IS_TEXT, kLogicFalse);
  other.Buffer_Arab().SetAsText("kept");
  // In the other direction the source has a single value, which goes to the Latin side alone. The
  // Arabic value of the bilingual target stays as it was, so after this call the two languages can
  // hold unrelated texts.
  other.Assign(single);
  EXPECT_EQ(other.Buffer_Arab().AsText(), "kept");
  EXPECT_EQ(other.Buffer_Latin().AsText(), "latin");
}

TEST(GridCellTest, CellInfoStateAndFormat) {
  O_Cell_Info info;
  EXPECT_EQ(info.Active(), '1');
  EXPECT_EQ(info.Changed(), '0');
  EXPECT_EQ(info.Color(), kNoColor);
  EXPECT_EQ(info.Cell_Mode(), CONTROL_IS_UNKNOWN);
  EXPECT_FALSE(info.has_cell_format());
  info.Setbuffer_asnum(12.5);
  EXPECT_EQ(info.buffer_astext(), "12.5");
  // The text is stored as given even when it is no number. "1,2" reads as 0, not as 1 or 1.2, and
  // the check after the Assign below finds the text unchanged.
  info.Setbuffer_astext("1,2");
  EXPECT_EQ(info.buffer_asnum(), 0);

  O_Cell_Info source;
  source.SetActive(kLogicFalse);
  source.SetColor(0xFF);
  source.Setcell_Dict_Id("D");
  source.SetCell_Mode(CONTROL_IS_DISPLAYED);
  source.Cell_Format().SetPad_Zero(kLogicTrue);
  source.Cell_Format().SetLength(5);
  // This Assign is a partial copy. Active, colour and cell format are taken from the source, but
  // the dictionary id, the cell mode and the buffer text stay the target's own. "D" and
  // CONTROL_IS_DISPLAYED therefore must not arrive, and "1,2" must survive.
  info.Assign(source);
  EXPECT_EQ(info.Active(), '0');
  EXPECT_EQ(info.Color(), 0xFF);
  EXPECT_EQ(info.cell_Dict_Id(), "");
  EXPECT_EQ(info.Cell_Mode(), CONTROL_IS_UNKNOWN);
  EXPECT_EQ(info.buffer_astext(), "1,2");
  ASSERT_TRUE(info.has_cell_format());
  // Length 5 with zero padding puts four zeros in front of the one digit.
  EXPECT_EQ(info.Cell_Format().Adjust_Format_Text("7"), "00007");

  // A source without a format removes the one the target had. The length then reads as the default
  // 20, not as the 5 that was copied earlier.
  info.Assign(O_Cell_Info());
  EXPECT_FALSE(info.has_cell_format());
  EXPECT_EQ(info.Cell_Format().Length(), 20);

  // The length was just read through Cell_Format(), the same accessor that gave the source its
  // format above, so the test checks again that no format is left after the reset.
  info.init_data();
  EXPECT_EQ(info.Active(), '1');
  EXPECT_FALSE(info.has_cell_format());
}

TEST(GridCellTest, CellListKeepsOneDataType) {
  O_Cells_Data cells;
  cells.SetData_Type(IS_NUMBER);
  auto text_cell = O_Cell_Data::Create(IS_TEXT, kLogicFalse);
  text_cell->Buffer().SetAsText("abc");
  cells.Add(std::move(text_cell));
  // The list now owns the cell, and this plain pointer merely borrows it. Adding has also forced
  // the cell to the list's type: "abc" is no number, so the text becomes "0", and the old values
  // change type as well.
  O_Cell_Data* added = cells.Get_Cell_Data(0);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->Buffer().Data_Type(), IS_NUMBER);
  EXPECT_EQ(added->Buffer().Text(), "0");
  EXPECT_EQ(added->Old_Value_Arab().Data_Type(), IS_NUMBER);

  // Inserting at 0 moves the earlier cell to index 1 but keeps the same object, so the borrowed
  // pointer stays valid. An index equal to the count, or a negative one, gives null instead of an
  // exception, and callers have to check for it.
  cells.insert(0, O_Cell_Data::Create(IS_DATE, kLogicTrue));
  EXPECT_EQ(cells.Get_Cell_Data(0)->Buffer().Data_Type(), IS_NUMBER);
  EXPECT_EQ(cells.Get_Cell_Data(1), added);
  EXPECT_EQ(cells.Get_Cell_Data(cells.count()), nullptr);
  EXPECT_EQ(cells.Get_Cell_Data(-1), nullptr);

  added->Buffer().SetAsNum(7);
  cells.SetData_Type(IS_NUMBER);  // the same type changes nothing
  EXPECT_EQ(added->Buffer().AsNum(), 7);
  cells.SetData_Type(IS_TEXT);
  EXPECT_EQ(added->Buffer_Arab().Data_Type(), IS_TEXT);

  added->Buffer().SetAsText("row 2");
  O_Cells_Data copy;
  copy.SetData_Type(IS_TEXT);
  copy.Add(O_Cell_Data::Create(IS_TEXT, kLogicTrue));
  // The target starts with one cell and the source has two. Afterwards the count, the order and
  // the single or bilingual kind follow the source: the inserted single-valued cell first, the
  // bilingual one second.
  copy.Assign(cells);
  ASSERT_EQ(copy.count(), 2);
  EXPECT_EQ(copy.Get_Cell_Data(0)->Single_Value(), '1');
  EXPECT_EQ(copy.Get_Cell_Data(1)->Single_Value(), '0');
  EXPECT_EQ(copy.Get_Cell_Data(1)->Buffer().AsText(), "row 2");

  std::unique_ptr<O_Cell_Data> taken = cells.Delete(1);  // handed back, not freed
  EXPECT_EQ(taken.get(), added);
  EXPECT_EQ(cells.count(), 1);
  cells.Clear();
  EXPECT_EQ(cells.count(), 0);
}

TEST(GridCellTest, CellsKeepTheirRowThroughAddInsertAndDelete) {
  O_Cells_Data cells;
  std::vector<O_Cell_Data*> made;
  for (int i = 0; i < 4; ++i) {
    auto cell = O_Cell_Data::Create(IS_TEXT, kLogicTrue);
    // The pointer is recorded before the move, because the unique_ptr is empty afterwards.
    made.push_back(cell.get());
    cells.Add(std::move(cell));
  }
  auto inserted = O_Cell_Data::Create(IS_TEXT, kLogicTrue);
  O_Cell_Data* at_two = inserted.get();
  cells.insert(1, std::move(inserted));
  // Rows count from 1 and are renumbered after each change. The insert gives made[0], inserted,
  // made[1], made[2], made[3] as rows 1 to 5; removing the first leaves the inserted cell at row 1
  // and made[3] at row 4.
  std::unique_ptr<O_Cell_Data> taken = cells.Delete(0);
  EXPECT_EQ(taken->Row(), 0);  // out of the list
  for (int i = 0; i < cells.count(); ++i) EXPECT_EQ(cells.Get_Cell_Data(i)->Row(), i + 1) << i;
  EXPECT_EQ(at_two->Row(), 1);
  EXPECT_EQ(made[3]->Row(), 4);
}

TEST(GridCellTest, RarelyUsedPartsAreMadeOnFirstUse) {
  O_Cell_Data cell(IS_TEXT, kLogicTrue);
  // This has to be asked before the first Old_Value() call, since that call itself creates the old
  // values. The getters that follow must cope with parts not made yet, and answer with an empty
  // text or null.
  EXPECT_FALSE(cell.Has_Old_Values());
  EXPECT_EQ(cell.Hint_Arab(), "");
  EXPECT_EQ(cell.Cell_Info().cell_Dict_Id(), "");
  EXPECT_EQ(cell.Cell_Info().session_id(), "");
  EXPECT_EQ(cell.Cell_Info().dict(), nullptr);
  cell.Old_Value().SetAsText("old");
  EXPECT_TRUE(cell.Has_Old_Values());
  cell.Cell_Info().Setsession_id("S1");
  EXPECT_EQ(cell.Cell_Info().session_id(), "S1");
  // Old values follow the type the cell has when they are made and after.
  cell.SetData_Type(IS_NUMBER);
  EXPECT_EQ(cell.Old_Value().Data_Type(), IS_NUMBER);
  // Here the old values are created by the accessor call itself, and they must start with the
  // cell's IS_DATE rather than some default type.
  O_Cell_Data fresh(IS_DATE, kLogicFalse);
  EXPECT_EQ(fresh.Old_Value_Arab().Data_Type(), IS_DATE);
}

}  // namespace
}  // namespace vdo
