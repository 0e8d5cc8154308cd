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

O_Image_Column::O_Image_Column(QWidget* parent) : O_Column(parent) {
  Init_Ctrl_Type();
  SetData_Type(IS_IMAGE);
}

O_Image_Column::~O_Image_Column() { delete f_image.data(); }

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
  if (f_image) f_image->SetStretch(stretch);
  update();
}

void O_Image_Column::set_picture(int row, const T_Picture& picture) {
  if (!Valid_Row(row)) return;
  std::unique_ptr<T_Stream> stream = picture.To_Stream();
  T_Stream empty;
  Get_Cell_Val(row).SetAsstream(stream ? stream.get() : &empty);
}

std::unique_ptr<T_Picture> O_Image_Column::get_picture(int row) {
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
    canvas.save();
    canvas.setClipRect(cell);
    canvas.drawImage(cell.topLeft(), image);
    canvas.restore();
  }
}

void O_Image_Column::do_DblClick(int row) {
  if (OnDblClick()) OnDblClick()(this, row);
  const std::unique_ptr<T_Picture> picture = get_picture(row);
  if (picture) Process_Services().Show_Image(session_id(), *picture, 0, 0);
}

void O_Image_Column::Create_Edit_Control() {
  if (f_image) return;
  QWidget* grid = Parent_Grid() != nullptr ? static_cast<QWidget*>(Parent_Grid()) : parentWidget();
  f_image = new O_Image(grid);
  f_image->SetTransparent(false);
  f_image->SetUseDefaults(false);
  f_image->SetID(ID());
  f_image->SetCtrl_Mode(CONTROL_IS_HIDDEN);
  f_image->SetStretch(F_Stretch);
  f_image->SetCenter(true);
}

void O_Image_Column::Setup_Edit_Control(int rows_height) {
  if (f_image) f_image->SetHeight(rows_height);
}

void O_Image_Column::Show_Edit_Control(const QRect& body) {
  if (!f_image) return;
  f_image->setGeometry(body.left(), body.top(), width(), body.height());
  f_image->SetStretch(F_Stretch);
}

}  // namespace vdo
