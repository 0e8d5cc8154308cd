// The report image: over a report request screen's sample picture it draws
// a small table showing the report the screen will produce: the column
// titles in the screen's language and a few sample rows of three kinds
// (DATA, GROUP, TOTAL), with or without grid lines, mirrored for
// right-to-left languages. Everything drawn comes from its own properties;
// it reads no data.
//
// Geometry: the table is centred, L = (width - Table_Width) div 2,
// R = L + Table_Width; S = 2 is the gap between columns.
//
// Column widths (`Calc_Width_Cols`, after loading and on the writers of the
// width, the count and the width lines): w(i) is line i of `Cols_Width` as
// an integer; a missing line or one that is no integer reads 0. Columns
// with w > 0 are fixed; the others (j of them) share what is left: when
// j > 0 and the fixed total (sum of w + S) is below the table width, each
// gets (Table_Width - fixed total - j x S) div j, and the last column then
// takes the rest so the columns fill the table exactly.
//
// Cell of column c for a band (y, h), d = S + sum over k < c of (w(k) + S):
//   left to right: x1 = L + d, x2 = x1 + w(c) - 1, cut at R; a cell whose
//     x1 is beyond R collapses to L;
//   right to left: g = R - d - w(c), from max(g, L + S) to g + w(c); a cell
//     ending left of L + S collapses to L + S;
//   y to y + h - 1. Rectangles here are inclusive.
// The separator after column c (none after the last) is a black line on
// the cell's right edge in English and its left edge otherwise, from its
// top to one below its bottom.
//
// Rows: row r is drawn at display position p (1-based): r + 1 unless a line
// of `Rows_Order` is chosen (`Current_Rows_Order`), whose entry r gives p
// (r + 1 when the line has no entry r or the entry is no integer); p = 0
// hides the row. A GROUP row shows only its first cell, stretched to the
// table's far edge, in the group font; an empty cell of a DATA or GROUP row
// shows "mmmmm"; an empty TOTAL cell draws nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/edits/image.h"
#include "controls/paint/fonts.h"
#include "controls/paint/painting.h"
#include "core/lines.h"

class QPainter;

namespace vdo {

class O_Custom_Report_Image : public O_Image {
 public:
  static constexpr int kCol_Separator = 2;

  explicit O_Custom_Report_Image(QWidget* parent = nullptr);
  ~O_Custom_Report_Image() override;

  // ---- Numbers: stored (and repainted) when they differ; the table width
  // and the column count also recompute the widths
  int Table_Top() const { return F_Table_Top; }
  void SetTable_Top(int v);
  int Table_Width() const { return F_Table_Width; }
  void SetTable_Width(int v);
  int Column_Count() const { return F_Column_Count; }
  void SetColumn_Count(int v);
  int Table_Header_Height() const { return F_Table_Header_Height; }
  void SetTable_Header_Height(int v);
  int Rows_Count() const { return F_Rows_Count; }
  void SetRows_Count(int v);
  int Row_Height() const { return F_Row_Height; }
  void SetRow_Height(int v);
  T_Logic Hor_Lines() const { return F_Hor_Lines; }
  void SetHor_Lines(T_Logic v);
  T_Logic Ver_Lines() const { return F_Ver_Lines; }
  void SetVer_Lines(T_Logic v);
  // Kept for the screens; the drawing does not use it.
  T_Color Table_Header_Color() const { return F_Table_Header_Color; }
  void SetTable_Header_Color(T_Color v) { F_Table_Header_Color = v; }
  // Only -1 .. (Rows_Order lines - 1) is taken, then repainted.
  int Current_Rows_Order() const { return F_Current_Rows_Order; }
  void SetCurrent_Rows_Order(int v);

  // ---- Lines: copied; the texts of a language repaint when it is the
  // control's; the widths recompute; the order only copies
  const TStringList& Cols_AText() const { return F_Cols_AText; }
  void SetCols_AText(const TStringList& v);
  const TStringList& Cols_LText() const { return F_Cols_LText; }
  void SetCols_LText(const TStringList& v);
  const TStringList& Cols_Width() const { return F_Cols_Width; }
  void SetCols_Width(const TStringList& v);
  const TStringList& Rows_AText() const { return F_Rows_AText; }
  void SetRows_AText(const TStringList& v);
  const TStringList& Rows_LText() const { return F_Rows_LText; }
  void SetRows_LText(const TStringList& v);
  const TStringList& Rows_Types() const { return F_Rows_Types; }
  void SetRows_Types(const TStringList& v);
  const TStringList& Rows_Order() const { return F_Rows_Order; }
  void SetRows_Order(const TStringList& v) { F_Rows_Order = v; }

  // ---- Fonts, copied; the header font is always "Arabic Transparent",
  // bold, 9 points, black
  const t_font& Table_Header_Font() const { return *F_Table_Header_Font; }
  void SetTable_Header_Font(const t_font& font);
  const t_font& Rows_Data_Font() const { return *F_Rows_Data_Font; }
  void SetRows_Data_Font(const t_font& font);
  const t_font& Rows_Group_Font() const { return *F_Rows_Group_Font; }
  void SetRows_Group_Font(const t_font& font);

  // ---- Geometry (header comment)
  int Table_Left() const;
  int Table_Right() const { return Table_Left() + F_Table_Width; }
  void Calc_Width_Cols();
  const std::vector<int>& Width_Cols() const { return F_Width_Cols; }
  TRect Cell_Rect(int column, int top, int height) const;
  // The display position of row r; 0 hides it.
  int Row_Position(int row) const;
  // Line r of `Rows_Types`, trimmed and upper-cased; "DATA" when missing.
  std::string Row_Kind(int row) const;

  // The picture's loading step, then the column widths.
  void Loaded() override;
  // The table over the picture.
  void Paint_Table(QPainter& canvas);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool Latin() const;
  int Width_Of(int column) const;
  void Draw_Separator(QPainter& canvas, int column, int top, int height);
  void Draw_Cell(QPainter& canvas, int column, int top, const t_font& font, std::string text,
                 const std::string& kind);

  int F_Table_Top = 0;
  int F_Table_Width = 0;
  int F_Column_Count = 0;
  TStringList F_Cols_AText;
  TStringList F_Cols_LText;
  TStringList F_Cols_Width;
  int F_Table_Header_Height = 25;
  T_Color F_Table_Header_Color = 0xC0C0C0;
  std::unique_ptr<t_font> F_Table_Header_Font;
  std::unique_ptr<t_font> F_Rows_Data_Font;
  std::unique_ptr<t_font> F_Rows_Group_Font;
  int F_Rows_Count = 0;
  int F_Row_Height = 20;
  TStringList F_Rows_AText;
  TStringList F_Rows_LText;
  TStringList F_Rows_Order;
  TStringList F_Rows_Types;
  int F_Current_Rows_Order = -1;
  std::vector<int> F_Width_Cols;
  T_Logic F_Hor_Lines = kLogicTrue;
  T_Logic F_Ver_Lines = kLogicFalse;
};

class O_Report_Image : public O_Custom_Report_Image {
 public:
  explicit O_Report_Image(QWidget* parent = nullptr) : O_Custom_Report_Image(parent) {}
  // The numbers, the lines and the lines' switches after the picture's;
  // the fonts are set by code.
  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();
};

}  // namespace vdo
