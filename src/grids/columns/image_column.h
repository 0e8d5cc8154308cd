// `O_Image_Column`: a picture per row. Each cell's value is an image value
// owning a stream that holds the picture file in its own format (ICO, JPG,
// GIF or PNG; a bitmap as JPG). A cell whose stream is empty counts as
// empty and draws no picture; a cell with a picture draws it stretched
// over the cell with `Stretch`, else unscaled at the cell's top-left
// corner. A double click fires `OnDblClick` and opens the row's picture in
// the image viewer (controls/services/process.h).
//
// The column's image control (an `O_Image` on its grid) covers the whole
// column body: from the first visible row's top, the column's width, as
// high as the grid's visible rows.
#pragma once

#include <memory>

#include "controls/edits/image.h"
#include "grids/columns/column.h"

class QPainter;

namespace vdo {

class T_Picture;

class O_Image_Column : public O_Column {
 public:
  // IS_IMAGE values, stretched; control type IS_IMAGE_COLUMN.
  explicit O_Image_Column(QWidget* parent = nullptr);
  ~O_Image_Column() override;

  void Init_Ctrl_Type() override { F_Control_Type = IS_IMAGE_COLUMN; }

  // "Stretch" after the column's.
  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();

  bool Stretch() const { return F_Stretch; }
  // Stored; the image control follows; the column repaints.
  void SetStretch(bool stretch);

  // ---- Pictures by row
  // The row's value (column language) takes the picture as a stream of the
  // picture's own kind; an empty picture empties the stream.
  void set_picture(int row, const T_Picture& picture);
  // A new picture of the row's stream; null when the cell is empty or the
  // stream holds no picture.
  std::unique_ptr<T_Picture> get_picture(int row);
  // "1" when the row's stream is empty (or the row holds none).
  T_Logic Empty_Cell(int row) override;
  // The cell's picture into the rectangle (header comment); nothing for an
  // empty cell.
  void Paint_Cell(QPainter& canvas, const QRect& cell, int row);
  // OnDblClick for the row, then the row's picture in the image viewer at
  // the viewer's own size.
  void do_DblClick(int row) override;

  // ---- The image control
  // Makes it once: on the column's grid, opaque, without the display
  // defaults, the column's id, hidden, stretched as the column, centred.
  void Create_Edit_Control() override;
  O_Image* Image() const { return dynamic_cast<O_Image*>(Edit_Control()); }
  // The column's setup, then the image control as high as the grid's
  // visible rows.
  void Setup_Edit_Control() override;
  // The column's showing, then the image control over the column body (the
  // first visible row's top, the column's left and width, the visible
  // rows' height) and the stretch again.
  void Show_Edit_Control() override;

 private:
  int Body_Height() const;

  bool F_Stretch = true;
};

}  // namespace vdo
