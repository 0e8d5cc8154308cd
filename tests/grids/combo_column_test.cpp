// Combo columns: a cell's item text, emptiness by item, the choice written
// as keys, single values by field names, the key column of a row; the
// main column made for a combo-dictionary column; a grab of the editor.
#include "grids/columns/combo_column.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <string>

#include "core/codec.h"
#include "core/value.h"
#include "grids/columns/column_factory.h"
#include "grids/grid/custom_grid.h"
#include "grids/grid/main_columns.h"
#include "kit/dict_builders.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

// A combo column whose choices always reach the current row (the grid's
// edit control focuses it in the program).
class Focused_Combo_Column : public O_Combo_Column {
 public:
  using O_Combo_Column::O_Combo_Column;

 protected:
  // Lets SetSelected_Item write into the row without a focused editor. The plain column leaves the
  // cell alone in that state, as a test further down checks.
  bool Choice_Reaches_Cell() const override { return true; }
};

// The session is declared before the grid, so the grid is destroyed first, while the dictionaries
// its columns may refer to still exist.
struct Combo_Column_Fixture : ::testing::Test {
  Dict_Session session;
  O_Custom_Grid grid;

  // Adds a column with three choices to the grid. The class is a parameter so that a derived
  // column can be set up the same way. Raw items reach an existing editor at Refresh_Lists, so
  // that call has to come after the last item.
  template <class C = O_Combo_Column>
  C* add_combo(const std::string& id) {
    auto* column = new C(&grid);
    column->SetParent(&grid);
    column->SetID(id);
    column->SetLanguage(LATIN);
    // Keys "0", "1", "2" (Arabic keys "a0".."a2").
    column->Add_raw_Item("a0", "0", Utf8_To_Cp1256("ملخص"), "Summary");
    column->Add_raw_Item("a1", "1", Utf8_To_Cp1256("تفصيلي"), "Detailed");
    column->Add_raw_Item("a2", "2", Utf8_To_Cp1256("كلاهما"), "Both");
    column->Refresh_Lists();
    return column;
  }
};

TEST_F(Combo_Column_Fixture, CellsShowTheirItemAndCountEmptyByItem) {
  O_Combo_Column* column = add_combo("KIND");
  for (int i = 0; i < 4; ++i) grid.Add_Empty_Row();
  // Columns: the cell's text, its shown text, whether it is empty.
  struct Case {
    const char* text;
    const char* shown;
    T_Logic empty;
  };
  // "7" is the key of no item: the cell then shows the key itself and does not count as empty.
  const Case cases[] = {{"1", "Detailed", kLogicFalse}, {"7", "7", kLogicFalse}, {"2", "Both", kLogicFalse},
                        {"", "", kLogicTrue}};
  // Grid rows count from 1, the table from 0.
  for (int row = 1; row <= 4; ++row) {
    const Case& c = cases[row - 1];
    SCOPED_TRACE(c.text);
    column->Set_AsText(row, c.text);
    O_Value shown;
    // The value starts as the raw key, and Do_Display_Data replaces it with the item's text when
    // there is one: "1" becomes "Detailed".
    shown.SetAsText(column->Get_AsText(row));
    column->Do_Display_Data(row, shown);
    EXPECT_EQ(shown.AsText(), c.shown);
    EXPECT_EQ(column->Empty_Cell(row), c.empty);
  }
  // Item 0's key counts empty when it is empty by the format.
  O_Combo_Column* blank = add_combo("BLANK");
  // Put in at 0, the new item moves the others up, so key "2" is now item 3.
  blank->Insert_Item(0, "", "", Utf8_To_Cp1256("بدون"), "None");
  EXPECT_EQ(blank->Empty_Cell(1), kLogicTrue);
  blank->Set_AsText(1, "2");
  EXPECT_EQ(blank->Empty_Cell(1), kLogicFalse) << "item 2 and later never";
}

TEST_F(Combo_Column_Fixture, AChoiceWritesTheKeysOfTheItem) {
  // Columns: Arabic and Latin field names, the two values of the row after
  // choosing item 2.
  struct Case {
    const char* name;
    const char* afld;
    const char* lfld;
    const char* avalue;
    const char* lvalue;
  };
  // With one field name for both languages there is a single value. The Arabic key is written last
  // and stays, so both reads give "a2" and the Latin "2" is gone.
  const Case cases[] = {{"two field names", "KIND_A", "KIND_L", "a2", "2"},
                        {"TYPE and TYPE: one value, the Arabic key last", "TYPE", "TYPE", "a2", "a2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    O_Custom_Grid one;
    auto* column = new Focused_Combo_Column(&one);
    column->SetParent(&one);
    column->SetID("C");
    column->Add_raw_Item("a0", "0", "z", "Zero");
    column->Add_raw_Item("a1", "1", "o", "One");
    column->Add_raw_Item("a2", "2", "t", "Two");
    // The editor, made when the column went on the grid, takes the lists.
    column->Refresh_Lists();
    column->SetFld_Name_Arab(c.afld);
    column->SetFld_Name_Latin(c.lfld);
    one.Add_Empty_Row();
    int changes = 0;
    column->SetOn_Change_Value([&](O_PreControl*) { ++changes; });
    ASSERT_NE(column->Combo(), nullptr);
    EXPECT_EQ(column->Combo()->Items_Count(), 3);
    // Choosing in code stands for the user's pick: it writes the keys of item 2 into row 1, the
    // row just added.
    column->SetSelected_Item(2);
    EXPECT_EQ(column->Get_AText(1), c.avalue);
    EXPECT_EQ(column->Get_LText(1), c.lvalue);
    // Two keys are written, but the choice is reported as one change.
    EXPECT_EQ(changes, 1);
    // Single value is derived from the field names: true when the Arabic and the Latin name are
    // equal.
    EXPECT_EQ(column->GetSingle_Value() == kLogicTrue, std::string(c.afld) == c.lfld);
  }
}

TEST_F(Combo_Column_Fixture, TheEditorFollowsTheCellAndTheListsRefresh) {
  O_Combo_Column* column = add_combo("KIND");
  grid.Add_Empty_Row();
  column->Set_AsText(1, "1");
  column->Create_Edit_Control();
  // The key "1" is looked up among the items and selects index 1.
  column->Copy_Value_From_Cell2Control(1);
  EXPECT_EQ(column->GetSelected_Item(), 1);
  EXPECT_EQ(column->Get_AsText(1), "1") << "an unfocused column's cell is left alone";
  column->Set_AsText(1, "9");
  column->Copy_Value_From_Cell2Control(1);
  // A key without an item clears the selection, so the choice of the previous cell does not linger
  // in the editor.
  EXPECT_EQ(column->GetSelected_Item(), -1);

  column->Add_raw_Item("a3", "3", "x", "Extra");
  EXPECT_EQ(column->Combo()->Items_Count(), 3) << "a raw item waits for the refresh";
  column->Refresh_Lists();
  EXPECT_EQ(column->Combo()->Items_Count(), 4);
  // Matches the Arabic key "a1" without regard to case and takes the item out of the lists
  // together, so the Latin keys become 0, 2, 3.
  column->Delete_By_Refrence("A1");
  EXPECT_EQ(column->Items_Buffer_Latin(), (TStringList{"0", "2", "3"}));
  column->Delete_By_Refrence("nothing");
  EXPECT_EQ(column->Items_Count(), 3);
  // A smaller count cuts items off the end: of Summary, Both and Extra, the last goes.
  column->SetItems_Count(2);
  EXPECT_EQ(column->Items_Latin(), (TStringList{"Summary", "Both"}));
  // A larger count fills up with empty items, so the lists have four entries and index 3 is blank.
  column->SetItems_Count(4);
  EXPECT_EQ(column->Items_Arabic().size(), 4u);
  EXPECT_EQ(column->Items_Buffer_Arabic()[3], "");
}

TEST_F(Combo_Column_Fixture, AKeyColumnHoldingNoItemMakesTheRowEmpty) {
  O_Combo_Column* key = add_combo("KIND");
  // The row's emptiness now follows this column's cell.
  grid.SetRow_Key_Col_Id("KIND");
  grid.Add_Empty_Row();
  // Columns: the key cell's text, whether the row is empty.
  const std::pair<const char*, T_Logic> cases[] = {{"1", kLogicFalse}, {"7", kLogicTrue}, {"0", kLogicTrue}};
  for (const auto& [text, empty] : cases) {
    SCOPED_TRACE(text);
    key->Set_AsText(1, text);
    // The key column is stricter than Empty_Cell: "7" is not an empty cell in the first test, yet
    // it makes the row empty here because it has no item. Key "0" does so too although it has one.
    EXPECT_EQ(grid.Empty_Row(1), empty);
  }
}

TEST(Combo_Column_Kind, TheFactoryMakesACombo) {
  // The kind is emptied first, so the combo below can come from nothing but the registration under
  // test. The maker that was there is kept and put back at the end.
  const T_Column_Maker before = Register_Column_Kind(IS_COMBO, nullptr);
  Register_Combo_Column_Kind();
  O_Custom_Grid grid;
  // An EXPECT and not an ASSERT, so the line that restores the maker runs even when this fails.
  EXPECT_NE(dynamic_cast<O_Combo_Column*>(grid.Add_column("PICK", IS_COMBO)), nullptr);
  Register_Column_Kind(IS_COMBO, before);
}

TEST_F(Combo_Column_Fixture, AComboDictionaryColumnGetsItsClientColumn) {
  Dict_Spec spec;
  spec.id = "CC_PAY";
  O_Dict* dict = session.Add(spec);
  // The dictionary's control type is what makes the coded column get a combo beside it.
  dict->Ctrl_Type = IS_COMBO;
  auto* coded = new O_Column(&grid);
  coded->SetName("PAY");
  coded->SetParent(&grid);
  coded->SetID("PAY");
  coded->SetCol_Width(90);
  coded->Caption().Assign("a", "Payment");
  coded->SetDict_ID("CC_PAY");
  coded->SetDictionary(dict);
  coded->SetSaved(kLogicTrue);
  grid.SetRow_Key_Col_Id("PAY");
  // Returns the number of columns made. The new one is named after the coded column's id, so "PAY"
  // gives "PAY_CLIENT".
  EXPECT_EQ(Create_Main_Columns(grid), 1);
  O_Column* client = grid.Cols().Get_Col("PAY_CLIENT");
  ASSERT_NE(client, nullptr);
  EXPECT_NE(dynamic_cast<O_Combo_Column*>(client), nullptr);
  EXPECT_EQ(client->Main_Control(), coded);
  // The client takes over what the user sees and what is stored: width, caption, saving and the
  // role of row key. The coded column stays in the grid but is hidden and no longer saved, so the
  // value is not stored twice.
  EXPECT_EQ(coded->Is_Hidden(), kLogicTrue);
  EXPECT_EQ(client->Col_Width(), 90);
  EXPECT_EQ(client->Caption().LText(), "Payment");
  EXPECT_EQ(client->Saved(), kLogicTrue);
  EXPECT_EQ(coded->Saved(), kLogicFalse);
  EXPECT_EQ(grid.Row_Key_Col_Id(), "PAY_CLIENT");
  EXPECT_EQ(grid.Cols().indexof(client), grid.Cols().indexof(coded) - 1) << "in the coded column's place";
  EXPECT_EQ(static_cast<O_Combo_Column*>(client)->Items_Latin().front(), "None");
  EXPECT_EQ(Create_Main_Columns(grid), 0) << "made once";

  coded->SetFld_Name_Arab("PAY_A");
  coded->SetFld_Name_Latin("PAY_L");
  // Field names set after the client was made reach it through this call.
  Adjust_Main_Columns(grid);
  EXPECT_EQ(client->GetFld_Name_Latin(), "PAY_L");
  grid.Add_Empty_Row();
  coded->Set_AsText(1, "2");
  // Carries the coded column's cells over to the client, so a key loaded into the hidden column
  // shows in the visible one.
  Copy_Main_Columns_Data(grid);
  EXPECT_EQ(client->Get_AsText(1), "2");
}

TEST_F(Combo_Column_Fixture, GrabsOfTheEditorInBothLanguages) {
  QDir().mkpath(VDO_GRIDS_GRAB_DIR);
  for (T_Language language : {LATIN, ARABIC}) {
    grid.resize(300, 120);
    // Both columns go on the same grid, so each language needs its own id.
    O_Combo_Column* column = add_combo(language == LATIN ? "KIND_EN" : "KIND_AR");
    column->SetLanguage(language);
    O_PreComboBox* editor = column->Combo();
    editor->SetLanguage(language);
    editor->SetCtrl_Mode(CONTROL_IS_EDITED);
    // No caption, so the box has the whole 160 pixels and the positions measured below are those
    // of its text.
    editor->SetCaption_Width(0);
    editor->setGeometry(10, 10, 160, 22);
    editor->show();
    grid.show();
    editor->SetSelected_Item(1);
    const QImage image = editor->Combo()->grab().toImage();
    ASSERT_TRUE(image.save(QString(VDO_GRIDS_GRAB_DIR "/") +
                           (language == LATIN ? "combo_cell_en.png" : "combo_cell_ar.png")));
    // The item text: its ink starts in the left half in English and ends in
    // the right half in Arabic (the arrow takes the other side).
    int left = image.width(), right = -1;
    for (int x = 0; x < image.width(); ++x)
      for (int y = 2; y < image.height() - 2; ++y)
        if (qGray(image.pixel(x, y)) < 90) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    ASSERT_GE(right, 0);
    if (language == LATIN) {
      // On a picture 160 wide, Latin ink must start before x = 53, and Arabic ink must reach
      // beyond x = 106.
      EXPECT_LT(left, image.width() / 3);
    } else {
      EXPECT_GT(right, image.width() * 2 / 3);
    }
  }
}

}  // namespace
}  // namespace vdo
