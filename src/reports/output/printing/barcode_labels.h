// Barcode labels: a barcode drawn with its printed text lines (the code's
// caption and text, and up to twenty further lines) at an offset on a page,
// with geometry and texts read from a label file.
//
// Label file: an ini text read relative to the program folder. Integer keys
// hold decimal numbers; a missing key, an integer of -1 or a text "ERR"
// leaves the current value.
//   [MAIN]         LEFT, TOP, HEIGHT (the barcode), START_LEFT, START_TOP,
//                  LABELS_IN_ROW, LABELS_IN_COL (the sheet), PRINT_SCALE
//                  (kept upper-case), FONTSIZE (the barcode's font),
//                  LABEL_RATIO (an integer), BARTYPE (the type's ordinal)
//   [IDCOL]        CAPTION, CTRLID, FONTSIZE, LEFT, TOP of the code's line
//   [COL1]..[COL20] CAPTION, LANGUAGE, CTRLID, FONTSIZE, LEFT, TOP of the
//                  printed line of that id
// A line's FONTSIZE, when missing, is the barcode's font size.
//
// The sheet values (start, label size, labels per row and column, count
// column, direction, scale) are kept with the label; drawing one label does
// not use them.
#pragma once

#include <memory>
#include <string>

#include "controls/paint/fonts.h"
#include "core/obj_list.h"
#include "reports/output/printing/barcode.h"

class QPainter;

namespace vdo {

// One printed line: caption, a blank when both are non-empty, and text.
class TBarText {
 public:
  explicit TBarText(const std::string& id = "");
  virtual ~TBarText() = default;

  const std::string& Id() const { return F_Id; }
  std::string Caption;
  std::string Text;
  int Left = 0;
  int Top = 0;
  int Height = 0;
  std::string CtrlName;
  std::string Dict_Id;
  std::string Language;
  t_font Font;

  // The line as printed.
  std::string Line() const;

 private:
  std::string F_Id;
};

class TBarText_List : public O_List<TBarText> {
 public:
  TBarText* Get_Item(int index) const { return get_obj(index); }
  // The first line whose upper-cased id equals the upper-cased id; a new
  // line of that id appended when there is none.
  TBarText* Get_Item_By_Id(const std::string& id);
};

class TBarCodeText {
 public:
  TBarText BarCode;
  TBarText_List Printed_Text;
  TBarText Text1, Text2, Text3, Text4, Text5, Text6;
};

class O_BarCode : public O_Custom_Barcode {
 public:
  O_BarCode() = default;

  TBarCodeText BarText;
  int Start_Left = 0;
  int Start_Top = 0;
  int Label_Width = 0;
  int Label_Height = 0;
  int Labels_In_Row = 0;
  int Labels_In_Col = 0;
  std::string CountCol;
  int Printer_Direction = 0;
  std::string Print_Scale = "PIXEL";

  std::string Get_Code_Text() const override { return BarText.BarCode.Text; }
  void Set_Code_Text(const std::string& text) override;
  void Set_Extra_Text1(const std::string& text) override;
  void Set_Extra_Text2(const std::string& text) override;

  // Reads the label file, its name relative to the program folder (an
  // absolute name as it stands; "\" read as "/"; found without regard to
  // case). 1 when the file exists and was read, 0 when it does not exist
  // (nothing changes). After a read Printed_Text holds "COL1" to "COL20".
  int Load_Label_Ini(const std::string& file_name);

  // Draws the label moved by (FromX, FromY): each module w = module width x
  // 3 x truncate(Label_Ratio) pixels wide (a Label_Ratio below 1 draws no
  // bars), then the text lines unless ShowText is bcoNone. 0, or
  // kErr_Barcode_Not_Encodable with no bars and no texts.
  int DrawBarcode(QPainter& canvas, int FromX, int FromY);
  // The text lines only: the code line (caption, a blank, and the code text
  // as the bars carry it) at the code line's position (the barcode's Left,
  // and Top + Height, where it is 0), then every printed line; the type
  // name for bcoTyp and bcoBoth.
  void DrawText(QPainter& canvas, int FromX, int FromY);
  void DrawText(QPainter& canvas) override { DrawText(canvas, 0, 0); }
};

}  // namespace vdo
