// The report's controls as the rendered elements and pages read them: a
// plain tree of bands, items, columns and groups with their bounds, modes
// and the few settings an element resolves its look from.
//
// These classes hold no widget. The report screen owns them; a control
// refers to its parent and lists its children without owning either, and a
// control that goes away leaves its parent's child list and orphans its
// children. The run, the bands, the items and the tables complete them
// with their own behaviour.
//
// Class tree (each line derives from the one above it by indentation):
//   O_Rep_Control                 any control: parent, children, bounds, name
//     O_Rep_Custom_Item           report item: id, mode, alignment, colour
//       O_Rep_Item                item bound to data: drill-down form, format
//         O_Rep_Column            table column
//         O_Rep_Group             table group
//     O_BLOCK                     band: its page position and language
//       O_Page_Block              page header and footer bands
//       o_rep_table_abs           table band: heights, margins, width, ratio
//         o_rep_table             grouped table band
//         o_rep_table_data_list   table band of an in-memory list
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/enums.h"
#include "core/types.h"
#include "reports/engine/pages/element_types.h"

namespace vdo {

class O_Element;

class O_Rep_Control {
 public:
  explicit O_Rep_Control(O_Rep_Control* parent = nullptr);
  O_Rep_Control(const O_Rep_Control&) = delete;
  O_Rep_Control& operator=(const O_Rep_Control&) = delete;
  // Leaves the parent's child list; the children lose their parent.
  virtual ~O_Rep_Control();

  O_Rep_Control* Parent() const { return F_Parent; }
  // Moves the control to the end of `parent`'s children (null: no parent).
  void SetParent(O_Rep_Control* parent);
  // In the order they were given their parent.
  const std::vector<O_Rep_Control*>& Children() const { return F_Children; }

  // The component name (how screens and column sets name the control).
  const std::string& Name() const { return F_Name; }
  void SetName(const std::string& name) { F_Name = name; }

  int Left() const { return F_Left; }
  int Top() const { return F_Top; }
  int Width() const { return F_Width; }
  int Height() const { return F_Height; }
  void SetBounds(int left, int top, int width, int height);
  void SetLeft(int left) { F_Left = left; }
  void SetTop(int top) { F_Top = top; }
  void SetWidth(int width) { F_Width = width; }
  void SetHeight(int height) { F_Height = height; }

 private:
  O_Rep_Control* F_Parent = nullptr;
  std::vector<O_Rep_Control*> F_Children;
  std::string F_Name;
  int F_Left = 0, F_Top = 0, F_Width = 0, F_Height = 0;
};

// ---- Bands -------------------------------------------------------------

class O_BLOCK : public O_Rep_Control {
 public:
  using O_Rep_Control::O_Rep_Control;

  // The band's place on the page in report pixels.
  int Actual_Left() const { return F_Actual_Left; }
  int Actual_Top() const { return F_Actual_Top; }
  void SetActual_Left(int value) { F_Actual_Left = value; }
  void SetActual_Top(int value) { F_Actual_Top = value; }

  // The language the band prints in: its own once set, else the first
  // language of the system parameters.
  virtual T_Language Language() const;
  void SetLanguage(T_Language language) { F_Language = language; }

 private:
  int F_Actual_Left = 0, F_Actual_Top = 0;
  T_Language F_Language = LANG_NONE;
};

class O_CustomReport;

// Page header and page footer bands. What a band prints comes with the
// bands themselves; at this level it takes its height on the page.
class O_Page_Block : public O_BLOCK {
 public:
  using O_BLOCK::O_BLOCK;

  // Its before-print event: "0" keeps the band off the page.
  virtual T_Logic Can_Print() { return kLogicTrue; }
  // Whether the band prints on that page (a one-time band: the first).
  virtual T_Logic Can_Print_in_Page(int page_no) const;
  // Prints the band at the report's `Current_Top` and moves it below the
  // band; "0" when the band was not printed.
  virtual T_Logic Fire(O_CustomReport& report);
  // "0": the tables keep the footer's room even on pages it skips.
  T_Logic Add_Height2Table = kLogicTrue;
  // "1": the band prints on the report's first page only.
  T_Logic One_Time_Only = kLogicFalse;
};

class O_PageHeader : public O_Page_Block {
 public:
  using O_Page_Block::O_Page_Block;
};

class O_PageFooter : public O_Page_Block {
 public:
  using O_Page_Block::O_Page_Block;
};

// A table band. The values below are what its rows and columns are laid
// out with; the table's own layout sets them.
class o_rep_table_abs : public O_BLOCK {
 public:
  using O_BLOCK::O_BLOCK;

  int Row_Height() const { return F_Row_Height; }
  int Header_Height() const { return F_Header_Height; }
  int Footer_Height() const { return F_Footer_Height; }
  void SetRow_Height(int value) { F_Row_Height = value; }
  void SetHeader_Height(int value) { F_Header_Height = value; }
  void SetFooter_Height(int value) { F_Footer_Height = value; }

  int Left_Margin() const { return F_Left_Margin; }
  void SetLeft_Margin(int value) { F_Left_Margin = value; }
  // The report's left margin the columns are shifted by; 0 here.
  virtual int Report_Left_Margin() const { return 0; }
  // The width its visible columns span.
  virtual int Table_Width() const { return F_Table_Width; }
  void SetTable_Width(int value) { F_Table_Width = value; }
  // The horizontal scale of the table's elements; 1.0 here.
  virtual double Get_Columns_Ratio() const { return F_Columns_Ratio; }
  void SetColumns_Ratio(double value) { F_Columns_Ratio = value; }

  // Whether the band prints in this run ("1" for a visible band).
  virtual T_Logic IS_Visible() const { return kLogicTrue; }
  // Prints all its rows from `top`, beginning pages as needed, and returns
  // the position below its last line: `top` at this level.
  virtual int Print_Table(O_CustomReport& report, int top);
  // "1" when one of its groups is active; "0" at this level.
  virtual T_Logic Has_Active_Group() const { return kLogicFalse; }
  // Sorts its columns and recomputes their width ratios.
  virtual void Sort_Columns() {}

  // Lines a table row may take.
  int Max_Lines() const { return F_Max_Lines; }
  void SetMax_Lines(int value) { F_Max_Lines = value; }
  // "1": horizontal lines are drawn between the rows.
  T_Logic Hor_Lines() const { return F_Hor_Lines; }
  void SetHor_Lines(T_Logic value) { F_Hor_Lines = value; }

 private:
  int F_Row_Height = 20, F_Header_Height = 20, F_Footer_Height = 20;
  int F_Left_Margin = 0, F_Table_Width = 0, F_Max_Lines = 1;
  double F_Columns_Ratio = 1.0;
  T_Logic F_Hor_Lines = kLogicTrue;
};

// The grouped table band.
class o_rep_table : public o_rep_table_abs {
 public:
  using o_rep_table_abs::o_rep_table_abs;
};

// A table band over an in-memory list; 500 by 500 when made.
class o_rep_table_data_list : public o_rep_table_abs {
 public:
  explicit o_rep_table_data_list(O_Rep_Control* parent = nullptr);
};

// ---- Items -------------------------------------------------------------

// Placement of an item on its band.
enum T_Report_Items_Align : std::uint8_t { iaNone, iaLeft, iaRight, iaCenter };

class O_Rep_Custom_Item : public O_Rep_Control {
 public:
  using T_Element_Event = std::function<void(O_Element* element)>;

  explicit O_Rep_Custom_Item(O_Rep_Control* parent = nullptr);

  // Stored upper-cased.
  const std::string& Id() const { return F_Id; }
  void SetId(const std::string& id);
  T_Rep_Item_Mode Item_Mode() const { return F_Item_Mode; }
  void SetItem_Mode(T_Rep_Item_Mode mode) { F_Item_Mode = mode; }
  T_Alignment Alignment() const { return F_Alignment; }
  void SetAlignment(T_Alignment value) { F_Alignment = value; }
  T_Report_Items_Align Align() const { return F_Align; }
  void SetAlign(T_Report_Items_Align value) { F_Align = value; }
  T_Data_Type Data_Type() const { return F_Data_Type; }
  void SetData_Type(T_Data_Type value) { F_Data_Type = value; }
  const std::string& Dict_Id() const { return F_Dict_Id; }
  void SetDict_Id(const std::string& value) { F_Dict_Id = value; }
  const std::string& form_param() const { return F_form_param; }
  void Setform_param(const std::string& value) { F_form_param = value; }
  // A real colour (not black, white or none) paints its elements.
  T_Color User_Color() const { return F_User_Color; }
  void SetUser_Color(T_Color value) { F_User_Color = value; }

  // The report's session the item prints for; "" when none is known.
  const std::string& session_id() const { return F_Session_Id; }
  void Setsession_id(const std::string& value) { F_Session_Id = value; }

  // The rectangle an element of this item is drawn in: `rect` here.
  virtual T_Rect Get_Adjusted_Rect(const T_Rect& rect) const { return rect; }

  // Raised when the user double-clicks one of the item's elements.
  T_Element_Event OnDouble_Click;
  // The item's own answer to a double click on its element: nothing here.
  virtual void Do_Double_Click(O_Element* element);

 private:
  std::string F_Id, F_Dict_Id, F_form_param, F_Session_Id;
  T_Rep_Item_Mode F_Item_Mode = imVisible;
  T_Alignment F_Alignment = taCenter;
  T_Report_Items_Align F_Align = iaNone;
  T_Data_Type F_Data_Type = IS_TEXT;
  T_Color F_User_Color = 0;
};

// An item bound to data.
class O_Rep_Item : public O_Rep_Custom_Item {
 public:
  explicit O_Rep_Item(O_Rep_Control* parent = nullptr);

  // The drill-down screen of the item's elements.
  const std::string& Form_ID() const { return F_Form_ID; }
  void SetForm_ID(const std::string& value) { F_Form_ID = value; }
  // The module of the item's dictionary; "" without a dictionary.
  const std::string& Dict_Module_Id() const { return F_Dict_Module_Id; }
  void SetDict_Module_Id(const std::string& value) { F_Dict_Module_Id = value; }

  // Whether numbers of the item are formatted by the item (a number item or
  // column) and how.
  bool Has_Printing_Format() const { return F_Has_Printing_Format; }
  T_Numeric_Format PrintingFormat() const { return F_PrintingFormat; }
  void SetPrintingFormat(T_Numeric_Format value) {
    F_PrintingFormat = value;
    F_Has_Printing_Format = true;
  }

 private:
  std::string F_Form_ID, F_Dict_Module_Id;
  T_Numeric_Format F_PrintingFormat = nfDefined;
  bool F_Has_Printing_Format = false;
};

// A column of a table band.
class O_Rep_Column : public O_Rep_Item {
 public:
  using O_Rep_Item::O_Rep_Item;

  T_Alignment Header_Alignment() const { return F_Header_Alignment; }
  void SetHeader_Alignment(T_Alignment value) { F_Header_Alignment = value; }
  // The column's place among the visible columns (Excel export).
  int Order_Visible() const { return F_Order_Visible; }
  void SetOrder_Visible(int value) { F_Order_Visible = value; }

 private:
  T_Alignment F_Header_Alignment = taCenter;
  int F_Order_Visible = 0;
};

// A group of a table band.
class O_Rep_Group : public O_Rep_Item {
 public:
  using O_Rep_Item::O_Rep_Item;
};

}  // namespace vdo
