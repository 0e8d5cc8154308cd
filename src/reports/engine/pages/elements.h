// Rendered report elements: the positioned things a run prints (texts,
// dates, numbers, lines, pictures), each knowing its rectangle, its two
// language values, its caption, font and colour, and the item, table,
// report and table row it came from.
//
// An element resolves what it shows from its parents, always in the same
// way, so painting, export, search and saving agree:
//   - language: the table band's, else the report's, else the first
//     language of the system parameters;
//   - mode and visibility: the item's mode (the second parent's when the
//     item shows), a hidden row hides it;
//   - alignment, dictionary id, drill-down parameter: the item's where the
//     element has none of its own;
//   - colour: own, row, column, item (`GetColor`);
//   - rectangle: the stored one widened to the item, the column and the
//     table's row heights (`Get_Element_Rect`), scaled by the table's
//     columns ratio (`Get_Ratio_Rect`), mirrored about the report's net
//     width when shown in the other text direction than it was built in,
//     then shifted (`AdjustedRect`).
//
// Ownership: an element owns its caption, its two values and its font, and
// none of its parents nor its row. A page's element list owns the elements
// filed on it (reports/engine/pages/pages.h); an element knows the page
// that holds it (`Filed_Page`).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/enums.h"
#include "core/persistent.h"
#include "core/types.h"
#include "core/value.h"
#include "reports/engine/pages/element_types.h"

namespace vdo {

class t_font;
class O_CustomReport;
class O_Rep_Control;
class O_Rep_Custom_Item;
class o_rep_table_abs;
class O_basic_rep_Row_Info;
class O_Rep_Page;

class O_Element : public O_Persistent {
 public:
  // Left L, top T, right L + W, bottom T + H; takes the next serial number.
  O_Element(int L, int T, int W, int H);
  ~O_Element() override;

  // ---- Stored fields
  // Serial number from a process-wide counter; the first element is 1.
  int No() const { return F_No; }
  const T_Rect& ARect() const { return F_R; }
  void SetARect(const T_Rect& rect) { F_R = rect; }
  T_Element_Type Element_Type() const { return F_Element_Type; }
  O_Text& Caption() { return F_Cap; }
  const O_Text& Caption() const { return F_Cap; }
  int Cap_Width() const { return F_Cap_Width; }
  void SetCap_Width(int value) { F_Cap_Width = value; }
  O_Value& Arabic_Value() { return *F_Arabic_Value; }
  const O_Value& Arabic_Value() const { return *F_Arabic_Value; }
  // The second-language value; the first-language one when `Single_Value`
  // is "1".
  O_Value& Latin_Value();
  const O_Value& Latin_Value() const;
  T_Data_Type Data_Type() const { return F_Data_Type; }
  void SetData_Type(T_Data_Type value) { F_Data_Type = value; }
  void SetColor(T_Color value) { F_Clr = value; }
  // The own colour, as stored.
  T_Color Own_Color() const { return F_Clr; }
  // The own font; a new default font until one is written.
  const t_font& Font() const;
  void SetFont(const t_font& font);
  void SetAlignment(T_Alignment value) { F_ALign = value; }
  T_Alignment Own_Alignment() const { return F_ALign; }
  bool Border() const { return F_Border; }
  void SetBorder(bool value) { F_Border = value; }
  void SetPage_No(int value) { F_Page_No = value; }
  O_CustomReport* Parent_Rep() const { return F_Parent_Rep; }
  void SetParent_Rep(O_CustomReport* report) { F_Parent_Rep = report; }
  o_rep_table_abs* Parent_Table() const { return F_Parent_Table; }
  void SetParent_Table(o_rep_table_abs* table) { F_Parent_Table = table; }
  O_Rep_Control* Parent_Item() const { return F_Parent_Item; }
  void SetParent_Item(O_Rep_Control* item) { F_Parent_Item = item; }
  O_Rep_Control* Second_Parent() const { return F_Second_Parent; }
  void SetSecond_Parent(O_Rep_Control* item) { F_Second_Parent = item; }
  T_Element_Parent Element_Parent() const { return F_Element_Parent; }
  void SetElement_Parent(T_Element_Parent value) { F_Element_Parent = value; }
  T_Logic Single_Value() const { return F_Single_Value; }
  void SetSingle_Value(T_Logic value) { F_Single_Value = value; }
  void SetRow_No(int value) { F_Row_No = value; }
  int Line_No() const { return F_Line_No; }
  void SetLine_No(int value) { F_Line_No = value; }
  T_Date_Format Date_Format() const { return F_Date_Format; }
  void SetDate_Format(T_Date_Format value) { F_Date_Format = value; }
  T_Date_Type Date_Type() const { return F_Date_Type; }
  void SetDate_Type(T_Date_Type value) { F_Date_Type = value; }
  void SetElement_Mode(T_Rep_Item_Mode value) { F_Element_Mode = value; }
  T_Logic Clear_On_Empty() const { return F_Clear_On_Empty; }
  void SetClear_On_Empty(T_Logic value) { F_Clear_On_Empty = value; }
  T_Logic Draw_With_Clear() const { return F_Draw_With_Clear; }
  void SetDraw_With_Clear(T_Logic value) { F_Draw_With_Clear = value; }
  void SetDict_Id(const std::string& value) { F_Dict_Id = value; }
  // The table row the element belongs to (not owned); null for none.
  O_basic_rep_Row_Info* Row_Info() const { return F_Row_Info; }
  void SetRow_Info(O_basic_rep_Row_Info* row) { F_Row_Info = row; }
  void Setform_param(const std::string& value) { f_form_param = value; }

  // The page whose element list holds the element; null while unfiled.
  O_Rep_Page* Filed_Page() const { return F_Filed_Page; }

  // ---- Resolution from the parents
  T_Language Language() const;
  // Whether the element's language is written right to left.
  bool right2left() const;
  T_Rep_Item_Mode Element_Mode() const;
  T_Logic Is_Visible() const;
  T_Alignment Alignment() const;
  int Page_No() const;
  int Row_No() const;
  std::string Dict_Id() const;
  std::string form_param() const;
  // The module of the item's dictionary, the item's drill-down screen, the
  // item's id ("-1-" without an item), the session the element prints for.
  std::string Module_Id() const;
  std::string Form_Id() const;
  std::string Parent_Id() const;
  std::string session_id() const;
  // The value shown in language L.
  const O_Value& Element_Value(T_Language L) const;
  // right - left + 1 of the stored rectangle; the writer moves the right.
  int Element_Width() const { return F_R.Right - F_R.Left + 1; }
  void SetElement_Width(int width) { F_R.Right = F_R.Left + width - 1; }

  // ---- Texts
  // The value as printed in the element's language.
  virtual std::string Get_Value_Text() const;
  // "" when not visible; else the caption, " : " when caption and value
  // both show, and the value.
  std::string Get_Exported_Text() const;
  // "1" when Text occurs, ignoring case, in the value text (number
  // elements: without their ","), or else in the caption of Lang.
  T_Logic Text_Exist_In_Element(T_Language Lang, const std::string& Text) const;
  // The Excel column of the element: a column's visible order, else the
  // adjusted left edge / 72; never below 1.
  int Get_Excel_Cell_X() const;

  // ---- Geometry
  virtual T_Rect Get_Element_Rect() const;
  // `Get_Element_Rect` with left and right scaled by the table's columns
  // ratio, rounded.
  T_Rect Get_Ratio_Rect() const;
  // The rectangle painters, hit tests and exports use: the ratio rectangle,
  // mirrored about the report's net width when the element's text direction
  // differs from that of the report's creation language, moved by
  // (-xShift, -yShift).
  T_Rect AdjustedRect(int xShift, int yShift) const;

  // ---- Colour
  // Own colour when real (not black, white or none), else the row's when
  // real; else a column's user colour, or light yellow on a second line,
  // silver for a column header; an item's user colour when real wins.
  virtual T_Color GetColor() const;
  T_Color Color() const { return GetColor(); }

  // ---- Actions
  // The item's double-click handler with this element, else the item's own.
  void Do_Double_Click();
  // Opens the drill-down screen of the element through the report's host.
  void Fire_Form();
  // Asks the report's host to repaint the element when it shows on the
  // report's current page.
  void Invalidate();

  // ---- HTML export
  virtual bool CanExportToHTML() const { return true; }
  // One table cell (see element_html.cpp); "" for elements that are not
  // exported.
  virtual std::string ExportReportToHTML(int Colspan, int RowSpan) const;

 protected:
  T_Element_Type F_Element_Type = etElement;
  std::unique_ptr<O_Value> F_Arabic_Value;
  std::unique_ptr<O_Value> F_Latin_Value;
  T_Data_Type F_Data_Type = IS_TEXT;
  T_Color F_Clr = kNoColor;
  T_Logic F_Single_Value = kLogicTrue;

  // The parent item when it is a report item; null otherwise.
  O_Rep_Custom_Item* Report_Item() const;

 private:
  friend class O_Rep_Page;
  friend class O_Rep_Page_List;
  friend class O_Rep_Rows_Block;
  friend void Refill_Element_Lists(const std::vector<O_Rep_Page*>& pages);

  int F_No;
  T_Rect F_R;
  O_Text F_Cap;
  int F_Cap_Width = 0;
  mutable std::unique_ptr<t_font> F_Font;
  T_Alignment F_ALign = taLeftJustify;
  bool F_Border = false;
  int F_Page_No = 0;
  O_CustomReport* F_Parent_Rep = nullptr;
  o_rep_table_abs* F_Parent_Table = nullptr;
  O_Rep_Control* F_Parent_Item = nullptr;
  O_Rep_Control* F_Second_Parent = nullptr;
  T_Element_Parent F_Element_Parent = epNon;
  int F_Row_No = -1;
  int F_Line_No = -1;
  T_Date_Format F_Date_Format = DD_MM_YY;
  T_Date_Type F_Date_Type = GREGORIAN;
  T_Rep_Item_Mode F_Element_Mode = imVisible;
  T_Logic F_Clear_On_Empty = kLogicFalse;
  T_Logic F_Draw_With_Clear = kLogicFalse;
  std::string F_Dict_Id;
  O_basic_rep_Row_Info* F_Row_Info = nullptr;
  std::string f_form_param;
  O_Rep_Page* F_Filed_Page = nullptr;
  bool F_Listed_In_Row = false;  // in F_Row_Info's element list
};

// A text: separate values in the two languages.
class O_Text_Element : public O_Element {
 public:
  O_Text_Element(int L, int T, int W, int H);
};

// A date: one value, "YYYY-MM-DD", written in the element's calendar and
// format.
class O_Date_Element : public O_Text_Element {
 public:
  O_Date_Element(int L, int T, int W, int H);
  // "" for an empty date or "0000-00-00" with `Clear_On_Empty` "1"; else
  // the date formatted for its calendar, format and language.
  std::string Get_Value_Text() const override;
};

// A number: both values are numbers.
class O_Num_Element : public O_Text_Element {
 public:
  O_Num_Element(int L, int T, int W, int H);

  int Size() const { return F_Size; }
  void SetSize(int value) { F_Size = value; }
  int Dec() const { return F_Dec; }
  void SetDec(int value) { F_Dec = value; }
  T_Negative_Num_Format Negative_Format() const { return F_Negative_Format; }
  void SetNegative_Format(T_Negative_Num_Format value) { F_Negative_Format = value; }
  // The parent number item's or column's format, else the element's own.
  T_Numeric_Format PrintingFormat() const;
  void SetPrintingFormat(T_Numeric_Format value) { F_Numeric_Format = value; }

  // "" for a value rounding to 0 with `Clear_On_Empty` "1"; else with `Dec`
  // decimals, "," thousands and "-x" (`nfSigned`) or "(x)"; `nfWindows`
  // writes it as the user's locale does when it can.
  std::string Get_Value_Text() const override;

 private:
  int F_Size = 0;
  int F_Dec = 0;
  T_Negative_Num_Format F_Negative_Format = nfSigned;
  T_Numeric_Format F_Numeric_Format = nfDefined;
};

// A line; black unless coloured. It belongs to no row.
class O_Line_Element : public O_Element {
 public:
  O_Line_Element(T_Line_Direction Line_Dirction, int L, int T, int W, int H);
  static std::unique_ptr<O_Line_Element> Create_Horizontal_Thik(int L, int T, int W, int H);
  // One pixel high.
  static std::unique_ptr<O_Line_Element> Create_Horizontal(int L, int T, int W);
  // One pixel wide.
  static std::unique_ptr<O_Line_Element> Create_Vertical(int L, int T, int H);

  T_Line_Direction Line_Align() const { return F_Line_Align; }
  T_Line_Type Line_Type() const { return F_Line_Type; }
  void SetLine_Type(T_Line_Type value) { F_Line_Type = value; }

  // The own colour.
  T_Color GetColor() const override { return F_Clr; }
  // The stored rectangle, placed on the table's edges by `Line_Type` or
  // beside its column (see element_geometry.cpp).
  T_Rect Get_Element_Rect() const override;
  bool CanExportToHTML() const override { return false; }
  std::string ExportReportToHTML(int, int) const override { return {}; }

 private:
  T_Line_Direction F_Line_Align;
  T_Line_Type F_Line_Type = ltNone;
};

// A picture: the image stream of the first-language value.
class O_Picture_Element : public O_Element {
 public:
  O_Picture_Element(int L, int T, int W, int H);
  bool CanExportToHTML() const override { return false; }
};

// The elements of a page, in the order filed; owns them.
class O_Element_List {
 public:
  O_Element_List() = default;
  O_Element_List(const O_Element_List&) = delete;
  O_Element_List& operator=(const O_Element_List&) = delete;

  int count() const { return static_cast<int>(F_Items.size()); }
  // The element at Index (0 to count - 1; outside throws out_of_range).
  O_Element* GetElement(int Index) const;
  // Puts Element at Index and hands back the one that was there.
  std::unique_ptr<O_Element> PutElement(int Index, std::unique_ptr<O_Element> Element);
  // Appends; the list owns it from then on.
  O_Element* Add(std::unique_ptr<O_Element> Element);
  // Frees every element and empties the list.
  void Clear_Elements() { F_Items.clear(); }

  // Takes every element out, in order, without freeing them.
  std::vector<std::unique_ptr<O_Element>> Take_All();

 private:
  std::vector<std::unique_ptr<O_Element>> F_Items;
};

}  // namespace vdo
