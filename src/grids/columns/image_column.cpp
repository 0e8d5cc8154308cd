// The image column (see image_column.h).
#include "grids/columns/image_column.h"

#include <QPainter>

#include "controls/base/published.h"
#include "controls/edits/image.h"
#include "controls/paint/image_convert.h"
#include "controls/paint/pictures.h"
#include "controls/services/process.h"
#include "core/stream.h"
#include "grids/grid/custom_grid.h"

namespace vdo {

// Shows a picture per row, kept in the cell value as a stream. set_picture writes the stream;
// get_picture decodes it anew at each call and serves both painting and the double click, with
// Empty_Cell as the gate before the stream is read. A separate image control, made once on demand,
// is laid over the column body rather than over one cell.
O_Image_Column::O_Image_Column(QWidget* parent) : O_Column(parent) {
  Init_Ctrl_Type();
  SetData_Type(IS_IMAGE);
}

O_Image_Column::~O_Image_Column() = default;

const O_Published& O_Image_Column::Class_Published() {
  static const O_Published table = [] {
    O_Published t(&O_Column::Class_Published());
    t.Boolean("Stretch", &O_Image_Column::SetStretch);
    return t;
  }();
  return table;
}

void O_Image_Column::SetStretch(bool stretch) {
  F_Stretch = stretch;
  if (O_Image* image = Image()) image->SetStretch(stretch);
  update();
}

void O_Image_Column::set_picture(int row, const T_Picture& picture) {
  if (!Valid_Row(row)) return;
  std::unique_ptr<T_Stream> stream = picture.To_Stream();
  T_Stream empty;
  // A picture that yields no stream still overwrites the cell, with an empty stream, so the old
  // picture does not remain.
  Get_Cell_Val(row).SetAsstream(stream ? stream.get() : &empty);
}

std::unique_ptr<T_Picture> O_Image_Column::get_picture(int row) {
  // Also covers a bad row and a missing stream, so the dereference below has a stream to read.
  if (Empty_Cell(row) == kLogicTrue) return nullptr;
  T_Stream* stream = Get_Cell_Val(row).Asstream();
  std::unique_ptr<T_Picture> picture = Stream_To_New_Picture(*stream);
  if (picture && picture->empty() == kLogicTrue) return nullptr;
  return picture;
}

T_Logic O_Image_Column::Empty_Cell(int row) {
  if (!Valid_Row(row)) return kLogicTrue;
  const T_Stream* stream = Get_Cell_Val(row).Asstream();
  return stream == nullptr || stream->Size() == 0 ? kLogicTrue : kLogicFalse;
}

void O_Image_Column::Paint_Cell(QPainter& canvas, const QRect& cell, int row) {
  const std::unique_ptr<T_Picture> picture = get_picture(row);
  if (!picture) return;
  const QImage& image = picture->Graphic();
  if (F_Stretch) {
    canvas.drawImage(cell, image);
  } else {
    // Drawn at its own size, a 200 by 100 picture in an 80 by 20 cell would cover its neighbours;
    // the clip leaves its top-left 80 by 20, and restore lifts the clip for later painting.
    canvas.save();
    canvas.setClipRect(cell);
    canvas.drawImage(cell.topLeft(), image);
    canvas.restore();
  }
}

void O_Image_Column::do_DblClick(int row) {
  // The handler runs first, so a picture it puts in the row is the one shown.
  O_Column::do_DblClick(row);
  const std::unique_ptr<T_Picture> picture = get_picture(row);
  if (picture) Process_Services().Show_Image(session_id(), *picture, 0, 0);
}

void O_Image_Column::Create_Edit_Control() {
  if (Edit_Control() != nullptr) return;
  QWidget* grid = Parent_Grid() != nullptr ? static_cast<QWidget*>(Parent_Grid()) : parentWidget();
  auto* image = new O_Image(grid);
  Set_Edit_Control(image);
  image->SetTransparent(false);
  image->SetUseDefaults(false);
  image->SetID(ID());
  image->SetCtrl_Mode(CONTROL_IS_HIDDEN);
  image->SetStretch(F_Stretch);
  image->SetCenter(true);
  Adjust_Edit_Control();
}

int O_Image_Column::Body_Height() const {
  return Parent_Grid() != nullptr ? Parent_Grid()->Grid_Geometry().Rows_Height() : height();
}

void O_Image_Column::Setup_Edit_Control() {
  O_Image* image = Image();
  if (image == nullptr) return;
  O_Column::Setup_Edit_Control();
  image->SetHeight(Body_Height());
}

void O_Image_Column::Show_Edit_Control() {
  O_Image* image = Image();
  if (image == nullptr) return;
  O_Column::Show_Edit_Control();
  O_Custom_Grid* grid = Parent_Grid();
  const int top = grid != nullptr ? grid->Get_data_Cell_Top(this, grid->First_Visible_Row()) : image->y();
  // Replaces whatever place the column's own showing gave the control, so it must come after that
  // call.
  image->setGeometry(x(), top, width(), Body_Height());
  image->SetStretch(F_Stretch);
}

}  // namespace vdo
