// The check, memo, button, counter and image columns: the check box's place
// and the whole-column checks, the button's caption and clicks, the
// counter's total, the memo's height, image cells, the factory, and a
// picture of a row of these cells.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "controls/edits/check_box.h"
#include "controls/edits/memo.h"
#include "controls/paint/painting.h"
#include "controls/paint/pictures.h"
#include "controls/services/process.h"
#include "grids/columns/button_column.h"
#include "grids/columns/check_column.h"
#include "grids/columns/column_factory.h"
#include "grids/columns/counter_column.h"
#include "grids/columns/image_column.h"
#include "grids/columns/memo_column.h"
#include "grids/columns/small_column_kinds.h"
#include "grids/grid/custom_grid.h"
#include "grids/model/grid_geometry.h"
#include "core/globals.h"
#include "kit/core_test_scope.h"
#include "kit/message_recorder.h"
#include "kit/test_screen.h"
#include "session/defaults.h"

namespace vdo {
namespace {

// A grid of the table-bound kind, whose editor lies over the cell.
struct Table_Grid : O_Custom_Grid {
  using O_Custom_Grid::O_Custom_Grid;
  // The fixture calls this itself after building the grid, so the control type is set before a
  // column is attached.
  void Init_Ctrl_Type() override { F_Control_Type = IS_GRID; }
};

struct Columns_Fixture : ::testing::Test {
  // Members are built in this order and destroyed in reverse, so the core scope exists before the
  // screen and the grid and outlasts the screen.
  Core_Test_Scope scope;
  Message_Recorder messages;
  Test_Screen screen;
  // A reference to a heap object that the tests do not delete; the screen is passed as its parent.
  O_Custom_Grid& grid = *new Table_Grid(&screen);

  Columns_Fixture() {
    Main_Data().env_type = etdesktop;
    grid.setObjectName("LINES");
    grid.SetCtrl_Mode(CONTROL_IS_EDITED);
    grid.Init_Ctrl_Type();
    grid.setGeometry(10, 10, 400, 200);
    screen.add(&grid);
  }
  // Attaches a column made with new, without going through the factory, and returns its own type
  // so that a test can call what that kind adds.
  template <typename C>
  C* put(C* column, const std::string& id) {
    column->SetParent(&grid);
    column->SetID(id);
    return column;
  }
  O_Column* add_text(const std::string& id) { return grid.Add_column(id, IS_TEXT_EDIT); }
  // Rows are numbered from 1 in the calls that follow, so rows(2) gives rows 1 and 2.
  void rows(int n) {
    for (int i = 0; i < n; ++i) grid.Add_Empty_Row();
  }
  // Makes the column current at the row and focuses it.
  void focus(O_Column* column, int row) {
    // The columns are laid out first because the edit control is placed from their positions.
    // Go_To_Location takes a column index, hence the lookup by id.
    grid.Layout_Columns();
    grid.Go_To_Location(grid.Col_Index_By_Id(column->ID()), row);
    column->Set_Col_Focused();
  }
};

TEST_F(Columns_Fixture, CheckBoxShrinksToThirteenAboutItsCentre) {
  auto* check = put(new O_Check_Column(&grid), "DONE");
  check->Create_Edit_Control();
  O_CHECKBOX* box = check->Check_Box();
  ASSERT_NE(box, nullptr);
  // Creating the box does not show it; it stays hidden until the column is focused.
  EXPECT_EQ(box->GetCtrl_Mode(), CONTROL_IS_HIDDEN);
  // Columns: the bounds given, the bounds after (halves toward zero).
  struct Case {
    QRect given;
    QRect after;
  };
  // The shift is half of the size less 13, rounded toward zero. 21 by 17 gives 8/2 = 4 and 4/2 =
  // 2, so 100,40 becomes 104,42. For 12 by 10, -1/2 is 0 and -3/2 is -1, so 10,10 becomes 10,9.
  const Case cases[] = {
      {QRect(100, 40, 21, 17), QRect(104, 42, 13, 13)},
      {QRect(0, 0, 13, 13), QRect(0, 0, 13, 13)},
      {QRect(10, 10, 12, 10), QRect(10, 9, 13, 13)},
      {QRect(7, 3, 40, 22), QRect(20, 7, 13, 13)},
  };
  for (const Case& c : cases) {
    box->setGeometry(c.given);
    check->Center_Check_Box();
    EXPECT_EQ(box->geometry(), c.after) << c.given.x() << "," << c.given.y();
  }

  // Focused, the box stands centred in the current cell.
  rows(2);
  focus(check, 2);
  ASSERT_EQ(check->Col_Is_Focused(), kLogicTrue);
  const Grid_Rect cell = grid.Grid_Geometry().Cell_Rect(grid.Col_Index_By_Id("DONE"), 2);
  // The height used is the row height plus the line width, not the height of the cell rectangle;
  // the box is centred in that area.
  const QRect placed(cell.left, cell.top, cell.width(), grid.Row_Height() + grid.Line_Width());
  EXPECT_EQ(box->geometry().center(), QRect(placed.x() + (placed.width() - 13) / 2,
                                            placed.y() + (placed.height() - 13) / 2, 13, 13)
                                          .center());
  EXPECT_EQ(box->size(), QSize(13, 13));
}

// A check column that records the rows it validates.
class Recording_Check_Column : public O_Check_Column {
 public:
  using O_Check_Column::O_Check_Column;
  std::vector<int> validated;

  T_Logic Validate_Cell(int row) override {
    // Accepts the row, so the list shows exactly which rows the column offered for validation.
    validated.push_back(row);
    return kLogicTrue;
  }
};

TEST_F(Columns_Fixture, SelectAllWritesAndValidatesOnlyRowsThatAreNotEmptyAndDiffer) {
  O_Column* item = add_text("ITEM");
  auto* done = put(new Recording_Check_Column(&grid), "DONE");
  // ITEM is the row key, and row 2, where it stays blank, counts as empty.
  grid.SetRow_Key_Col_Id("ITEM");
  rows(4);
  // Rows: 1 "A" unchecked, 2 empty, 3 "C" checked, 4 "D" unchecked.
  item->Set_AsText(1, "A");
  item->Set_AsText(3, "C");
  item->Set_AsText(4, "D");
  done->Set_AsLogic(3, kLogicTrue);
  ASSERT_EQ(grid.Empty_Row(2), kLogicTrue);

  // Row 3 is checked already and row 2 is empty, so 1 and 4 are the rows written and validated.
  done->select_all();
  EXPECT_EQ(done->validated, (std::vector<int>{1, 4}));
  for (int row : {1, 3, 4}) EXPECT_EQ(done->Get_AsLogic(row), kLogicTrue) << row;
  EXPECT_EQ(done->Get_AsLogic(2), kLogicFalse) << "the empty row stays as it is";

  // The list is cleared so that it holds the second run alone. Rows 1, 3 and 4 are all checked by
  // now, so all three differ from the new value.
  done->validated.clear();
  done->deselect_all();
  EXPECT_EQ(done->validated, (std::vector<int>{1, 3, 4}));
  for (int row : {1, 3, 4}) EXPECT_EQ(done->Get_AsLogic(row), kLogicFalse) << row;
}

TEST_F(Columns_Fixture, CheckBoxChangeReachesTheCurrentCell) {
  auto* done = put(new O_Check_Column(&grid), "DONE");
  rows(2);
  focus(done, 2);
  O_CHECKBOX* box = done->Check_Box();
  ASSERT_NE(box, nullptr);
  // The value is put into the box first, then Do_Change carries it to the cell. Row 2 is current,
  // so row 1 must stay unchecked.
  box->SetAsLogic(kLogicTrue);
  box->Do_Change();
  EXPECT_EQ(done->Get_AsLogic(2), kLogicTrue);
  EXPECT_EQ(done->Get_AsLogic(1), kLogicFalse);
}

TEST_F(Columns_Fixture, ButtonShowsTheCellTextOrDotsAndClicksOnlyWhileEditable) {
  auto* details = put(new O_Btn_Column(&grid), "DETAILS");
  rows(2);
  details->Set_AsText(1, "Details");
  // Text made of blanks counts as no caption, so this row shows the dots.
  details->Set_AsText(2, "   ");
  std::vector<int> clicked;
  details->SetOnClick([&](O_Column* col, int row) {
    EXPECT_EQ(col, details);
    clicked.push_back(row);
  });
  focus(details, 1);
  O_Grid_Btn* btn = details->Grid_Btn();
  ASSERT_NE(btn, nullptr);
  EXPECT_EQ(btn->Ctrl_Type(), IS_BUTTON);
  EXPECT_EQ(btn->Btn()->text(), "Details");
  // Moving to row 2 makes it the current row; refreshing row 1 after that must leave the button as
  // it is.
  grid.Go_To_Location(0, 2);
  details->refresh_button_caption(1);
  EXPECT_EQ(btn->Btn()->text(), "Details") << "only the current row refreshes";
  details->refresh_button_caption(2);
  EXPECT_EQ(btn->Btn()->text(), "...");

  // The click reports the row that is current now, 2, and not row 1, where the button was first
  // focused.
  btn->Btn()->click();
  EXPECT_EQ(clicked, (std::vector<int>{2}));
  // The button is still there and can be clicked, but the column checks its own mode before it
  // calls the handler.
  details->SetCtrl_Mode(CONTROL_IS_DISPLAYED);
  btn->Btn()->click();
  EXPECT_EQ(clicked, (std::vector<int>{2})) << "a displayed column ignores clicks";
}

TEST_F(Columns_Fixture, CounterTotalIsTheRowCountWhateverSummedSays) {
  auto* counter = new O_Counter_Column(&grid);
  // The column gives itself this id; no SetID has been called here.
  EXPECT_EQ(counter->ID(), "IS_COUNTER");
  counter->SetParent(&grid);
  add_text("ITEM");
  // The order of -1 puts the counter before ITEM, so it is the column at index 0.
  EXPECT_EQ(counter->Order(), -1);
  EXPECT_EQ(counter->Tab_Order(), 0);
  EXPECT_EQ(counter->width(), 45);
  EXPECT_EQ(counter->Start_Mode(), CONTROL_IS_DISPLAYED_NON_STOP);
  EXPECT_EQ(grid.get_column(0), counter);
  rows(7);
  for (T_Logic summed : {kLogicFalse, kLogicTrue}) {
    // The total comes from the number of rows, 7, and the Summed switch has no effect on it.
    counter->SetSummed(summed);
    EXPECT_EQ(counter->Summed_Value(), 7.0) << summed;
  }
  std::vector<std::string> texts;
  // The text is the row number padded with zeros to four digits.
  for (int row = 1; row <= 7; ++row) texts.push_back(counter->Get_AsText(row));
  EXPECT_EQ(texts, (std::vector<std::string>{"0001", "0002", "0003", "0004", "0005", "0006", "0007"}));

  counter->Set_AsText(3, "9999");
  // The change marks are cleared after the wrong text has been written, so those found below come
  // from the renumbering. It marks all seven rows and not just row 3, whose text was wrong.
  grid.Set_Grid_Data_Not_Changed();
  counter->adjust_col_counter_data();
  EXPECT_EQ(counter->Get_AsText(3), "0003");
  for (int row = 1; row <= 7; ++row) EXPECT_EQ(grid.Get_Row_Changed(row), kLogicTrue) << row;
}

TEST_F(Columns_Fixture, MemoHangsFiftyHighWhateverTheRowHeight) {
  auto* notes = put(new O_Memo_Column(&grid), "NOTES");
  EXPECT_EQ(notes->Single(), false);
  EXPECT_EQ(notes->Data_Type(), IS_MEMO);
  rows(3);
  // The language decides which of the two values the memo shows: under LATIN it is the second, so
  // it has to be set before the column is focused.
  notes->SetLanguage(LATIN);
  notes->Set_AText(2, "first");
  notes->Set_LText(2, "second");
  focus(notes, 2);
  O_MEMO* memo = notes->Memo();
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->AsText(), "second");
  for (int row_height : {12, 17, 30, 80}) {
    grid.SetRow_Height(row_height);
    grid.Layout_Columns();
    // Places the memo again for the new row height. Its top follows the cell of row 2, while its
    // height stays 50 for rows lower and higher than that.
    notes->Show_Edit_Control();
    EXPECT_EQ(memo->geometry(), QRect(notes->x(), grid.Get_data_Cell_Top(notes, 2), notes->width(), 50))
        << row_height;
  }
  // The memo's two buffers go into the row's two values.
  memo->GetAValue()->SetAsText("new first");
  memo->GetLValue()->SetAsText("new second");
  notes->Copy_Value_From_Control2Cell();
  EXPECT_EQ(notes->Get_AText(2), "new first");
  EXPECT_EQ(notes->Get_LText(2), "new second");
}

// A picture of one colour.
T_Picture Solid_Picture(QColor color, t_stream_Type kind) {
  // The size of 8 by 6 is small and not square, so a test can recognise the picture by its size.
  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(color);
  T_Picture picture;
  picture.SetGraphic(image);
  picture.SetImage_Type(kind);
  return picture;
}

// The image viewer a test registers; the one before comes back after.
struct Fake_Viewer : O_Process_Services {
  // Registering returns the services that were in place; they are kept here and put back by the
  // destructor, so the viewer is unregistered before it is gone.
  Fake_Viewer() : before(Register_Process_Services(this)) {}
  ~Fake_Viewer() override { Register_Process_Services(before); }
  void Show_Image(const std::string&, const T_Picture& picture, int width, int height) override {
    shown.push_back(picture.Graphic().size());
    // Width and height go in as one sum, so the test can check a single number; 0 stands for a
    // call that asked for no size.
    sizes.push_back(width + height);
  }
  O_Process_Services* before;
  std::vector<QSize> shown;
  std::vector<int> sizes;
};

TEST_F(Columns_Fixture, EmptyImageCellDrawsNothingAndDoubleClicksReachTheViewer) {
  auto* photo = put(new O_Image_Column(&grid), "PHOTO");
  EXPECT_TRUE(photo->Stretch());
  rows(3);
  photo->set_picture(1, Solid_Picture(Qt::red, stPng));
  // A picture without an image is stored in row 3, which has to count as empty just like row 2,
  // where nothing was set.
  photo->set_picture(3, T_Picture());
  // Columns: row, empty, colour painted at the cell's centre.
  struct Case {
    int row;
    T_Logic empty;
    QRgb centre;
  };
  // Row 9 lies beyond the three rows and must give an empty cell as well. White is the canvas
  // colour, so a white centre means that nothing was drawn.
  const Case cases[] = {{1, kLogicFalse, qRgb(255, 0, 0)}, {2, kLogicTrue, qRgb(255, 255, 255)},
                        {3, kLogicTrue, qRgb(255, 255, 255)}, {9, kLogicTrue, qRgb(255, 255, 255)}};
  for (const Case& c : cases) {
    EXPECT_EQ(photo->Empty_Cell(c.row), c.empty) << c.row;
    QImage canvas(40, 30, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    photo->Paint_Cell(painter, QRect(0, 0, 40, 30), c.row);
    // Painting has to be finished before the pixels are read from the image.
    painter.end();
    EXPECT_EQ(canvas.pixel(20, 15), c.centre) << c.row;
  }
  ASSERT_NE(photo->get_picture(1), nullptr);
  EXPECT_EQ(photo->get_picture(1)->Graphic().size(), QSize(8, 6));
  EXPECT_EQ(photo->get_picture(2), nullptr);

  // Unstretched, the picture stays at the corner at its own size.
  photo->SetStretch(false);
  QImage canvas(40, 30, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  QPainter painter(&canvas);
  photo->Paint_Cell(painter, QRect(0, 0, 40, 30), 1);
  painter.end();
  // The picture covers 8 by 6 pixels from the corner, so 2,2 is red, while the centre at 20,15
  // lies outside it and stays white.
  EXPECT_EQ(canvas.pixel(2, 2), qRgb(255, 0, 0));
  EXPECT_EQ(canvas.pixel(20, 15), qRgb(255, 255, 255));

  Fake_Viewer viewer;
  std::vector<int> clicks;
  photo->SetOnDblClick([&](O_Column*, int row) { clicks.push_back(row); });
  // Through the column's own double click, as the grid calls it.
  O_Column* as_column = photo;
  // The handler gets both clicks, on the empty row 2 and on row 1, but the viewer opens for row 1
  // alone.
  as_column->do_DblClick(2);
  as_column->do_DblClick(1);
  EXPECT_EQ(clicks, (std::vector<int>{2, 1}));
  ASSERT_EQ(viewer.shown.size(), 1u) << "an empty cell opens no viewer";
  EXPECT_EQ(viewer.shown[0], QSize(8, 6));
  EXPECT_EQ(viewer.sizes[0], 0) << "the viewer's own size";
}

TEST_F(Columns_Fixture, FactoryMakesTheSmallKinds) {
  // The makers are kept in a global table, so those found are saved here and put back at the end.
  std::vector<std::pair<T_Control_Type, T_Column_Maker>> before;
  // Registering null takes the maker out and returns the old one. The columns made below therefore
  // come from Register_Small_Column_Kinds and not from an earlier registration.
  for (T_Control_Type kind : {IS_CHECK, IS_MEMO_CTRL, IS_PICTURE, IS_BTN_COLUMN})
    before.emplace_back(kind, Register_Column_Kind(kind, nullptr));
  Register_Small_Column_Kinds();
  EXPECT_NE(dynamic_cast<O_Check_Column*>(grid.Add_column("DONE", IS_CHECK)), nullptr);
  EXPECT_NE(dynamic_cast<O_Memo_Column*>(grid.Add_column("NOTES", IS_MEMO_CTRL)), nullptr);
  EXPECT_NE(dynamic_cast<O_Image_Column*>(grid.Add_column("PHOTO", IS_PICTURE)), nullptr);
  EXPECT_NE(dynamic_cast<O_Btn_Column*>(grid.Add_column("MORE", IS_BUTTON)), nullptr);
  // The kind asked for and the type the column reports differ: IS_CHECK makes a column of type
  // IS_CHECK_COLUMN, and IS_PICTURE one of type IS_IMAGE_COLUMN.
  EXPECT_EQ(grid.get_column_by_id("DONE")->Ctrl_Type(), IS_CHECK_COLUMN);
  EXPECT_EQ(grid.get_column_by_id("PHOTO")->Ctrl_Type(), IS_IMAGE_COLUMN);
  for (auto& [kind, maker] : before) Register_Column_Kind(kind, maker);
}

TEST_F(Columns_Fixture, GrabOfARowOfSmallCells) {
  auto* counter = put(new O_Counter_Column(&grid), "NO");
  auto* done = put(new O_Check_Column(&grid), "DONE");
  auto* details = put(new O_Btn_Column(&grid), "DETAILS");
  auto* photo = put(new O_Image_Column(&grid), "PHOTO");
  rows(2);
  done->Set_AsLogic(1, kLogicTrue);
  details->Set_AsText(1, "Details");
  photo->set_picture(1, Solid_Picture(QColor(40, 120, 200), stPng));
  // QImage::save does not create folders, so the target folder is made first.
  QDir().mkpath(VDO_GRIDS_GRAB_DIR);
  for (T_Language language : {LATIN, ARABIC}) {
    const bool rtl = language == ARABIC;
    // Room for four cells of 60 by 24 in two rows. Row 1 holds data and row 2 is left unset, apart
    // from the counter's number.
    QImage image(4 * 60, 2 * 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int row = 1; row <= 2; ++row) {
      const int top = (row - 1) * 24;
      for (int col = 0; col < 4; ++col) {
        // Arabic runs from right to left: the counter, column 0, starts at 180 and the photo,
        // column 3, at 0.
        const int left = rtl ? (3 - col) * 60 : col * 60;
        // The right and bottom edges stop one short of the next cell: column 1 of row 1 goes from
        // 60,0 to 119,23 in the LATIN picture.
        const TRect cell{left, top, left + 59, top + 23};
        switch (col) {
          case 0:
            Canvas_Draw_Grid_Cell(painter, cell, kClBtnFace, kLogicTrue, kLogicTrue, kLogicFalse, kLogicTrue,
                                  kLogicFalse, kLogicFalse, nullptr, kAlign_Center, IS_COLUMN, language,
                                  counter->Get_AsText(row));
            break;
          case 1:
            // The check state goes in as a flag and the text is empty, unlike the counter and the
            // button, which pass their text.
            Canvas_Draw_Grid_Cell(painter, cell, kClWhite, kLogicTrue, kLogicFalse, done->Get_AsLogic(row),
                                  kLogicTrue, kLogicFalse, kLogicFalse, nullptr, kAlign_Center, IS_CHECK_COLUMN,
                                  language, "");
            break;
          case 2:
            Canvas_Draw_Grid_Cell(painter, cell, kClWhite, kLogicTrue, kLogicFalse, kLogicFalse, kLogicTrue,
                                  kLogicFalse, kLogicFalse, nullptr, kAlign_Center, IS_BTN_COLUMN, language,
                                  details->Get_AsText(row));
            break;
          default:
            // The photo takes two steps: an empty cell first, then the picture over it, moved in
            // by one pixel so that the cell's edge stays visible. In the other order the cell
            // would be drawn over the picture.
            Canvas_Draw_Grid_Cell(painter, cell, kClWhite, kLogicTrue, kLogicFalse, kLogicFalse, kLogicTrue,
                                  kLogicFalse, kLogicFalse, nullptr, kAlign_Left, IS_COLUMN, language, "");
            photo->Paint_Cell(painter, QRect(left + 1, top + 1, 57, 21), row);
            break;
        }
      }
    }
    // The painter must let go of the image before it is saved, and before the image is destroyed
    // at the end of this round.
    painter.end();
    image.save(QString(VDO_GRIDS_GRAB_DIR "/small_columns_") + (rtl ? "ar" : "en") + ".png");
  }
}

}  // namespace
}  // namespace vdo
