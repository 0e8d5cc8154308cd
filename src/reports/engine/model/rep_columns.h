// The columns of a report table: for every row the table prints, a column
// gives one element at its own place: its value in a data row, its title
// in the header, its page total or footer caption in the table footer,
// its report total in the report footer, its group total in a group
// footer, a rule under a group footer, or an empty stand-in. A column also
// keeps its running totals (page, report, one per group level) and its
// current value in both languages.
//
// Class tree:
//   O_Rep_Column                    any column: captions, totals, elements
//     O_Value_Column
//       O_Rep_Text_Column           a value per language
//       O_Rep_Single_Value_Column   one value, summed into the totals
//         O_Rep_ID_Column           a code, looked up in a master table
//         O_Rep_Date_Column
//         O_Rep_Num_Column          rounded to its format, accumulating
//         O_Rep_Logic_Column
//         O_Rep_Picture_Column
//
// Totals are kept as decimals (core/decimal.h): every value is rounded to
// the column's format decimals before it is added.
//
// Choices made here: a column of another class whose data type is a
// number or a date gives its data elements the decimals of its format, and
// the application's date type and the default date format.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/decimal.h"
#include "reports/engine/model/rep_controls.h"
#include "reports/engine/pages/element_types.h"

namespace vdo {

class O_Table_Info;
class o_rep_table_abs;
class O_Rep_Column;

// May change a caption before it is used.
using T_Caption_Event = std::function<void(O_Text& Caption)>;
// May change a group total (of language L, at a group level) before it prints.
using T_Rep_Group_Footer_Event = std::function<void(T_Language L, O_Value& Value, int Group_Level)>;
using T_Rep_col_Group_Footer_Event =
    std::function<void(O_Rep_Column& col, T_Language L, O_Value& Value, int Group_Level)>;
// "0" refuses the group footer cell / rule of a level.
using T_Col_Group_Logic_Event = std::function<void(T_Logic& Print_Group, int Group_Level)>;
using T_Col_Group_Line_Footer_Event = std::function<void(T_Logic& Print_line, int Group_Level)>;
using T_Rep_Col_Event = std::function<void(O_Rep_Column& Rep_Col, int Row_No)>;
// May set or change a cell's value.
using T_Rep_Col_Value_Event = std::function<void(O_Rep_Column& Rep_Col, int Row_No, O_Value& Value)>;

// A column of a report table ("Item Must Be Created On Report Table " on
// anything else). Made with the table's defaults: line 1, title drawn,
// footers not drawn, not summed.
class O_Rep_Column : public O_Rep_Item {
 public:
  explicit O_Rep_Column(O_Rep_Control* parent = nullptr);
  ~O_Rep_Column() override;
  // Null or a report table; anything else throws, the parent unchanged.
  void SetParent(O_Rep_Control* parent) override;

  // The table the column is on; null for none.
  o_rep_table_abs* Table() const;

  // ---- Published
  int Line_No = 1;
  // Id of a header label or column the column sits under.
  std::string Parent_Title_Item;
  T_Logic Width_Affect_Rep_Width = kLogicFalse;
  // Id of a column of the same table whose value keys the lookup record.
  std::string Master_Column_Id;
  O_Rep_Custom_Item* Related_Item = nullptr;
  T_Logic Summed = kLogicFalse;
  T_Logic Prn_Page_Sum = kLogicFalse;
  T_Logic Prn_Rep_Sum = kLogicFalse;
  // The title: the item's caption and caption id.
  O_Text& Header_Caption() { return Caption; }
  void SetHeader_Caption(const O_Text& caption) { Caption.Assign(caption.AText(), caption.LText()); }
  const std::string& Header_Caption_ID() const { return Caption_ID; }
  void SetHeader_Caption_ID(const std::string& id) { Caption_ID = id; }
  T_Alignment Header_Alignment() const { return F_Header_Alignment; }
  void SetHeader_Alignment(T_Alignment value) { F_Header_Alignment = value; }
  T_Logic Header_Draw = kLogicTrue;
  O_Text& Footer_Caption() { return F_Footer_Caption; }
  std::string Footer_Caption_ID;
  T_Alignment Footer_Alignment() const { return F_Footer_Alignment; }
  void SetFooter_Alignment(T_Alignment value) { F_Footer_Alignment = value; }
  T_Logic Footer_Draw = kLogicFalse;
  T_Logic Group_Footer_Draw = kLogicFalse;
  T_Caption_Event HeadCaption_Event, FootCaption_Event;
  T_Rep_Group_Footer_Event OnPrint_Group_Footer;
  T_Rep_col_Group_Footer_Event OnPrint_col_Group_Footer;
  T_Col_Group_Logic_Event Print_Group;
  T_Col_Group_Line_Footer_Event OnPrint_Group_Footer_Line;
  T_Rep_Col_Event After_Print_data;
  T_Rep_Col_Value_Event Col_Value_Arabic_Event, Col_Value_Latin_Event;
  // The report-footer value events of the first and second language.
  T_Value_Event Rep_Footer_Arabic_Data_Event, Rep_Footer_Latin_Data_Event;

  // ---- Public state
  // The table a lookup record is read from (not owned); null for none.
  O_Table_Info* Master_table_Info = nullptr;
  // "1" exempts the column from the table's secured-code tests.
  T_Logic disable_prefix = kLogicFalse;
  // "1": a number column shows the running total of its values.
  T_Logic Accumlated = kLogicFalse;
  const t_font& Header_Font() const { return *F_Header_Font; }
  // Takes the font as "MS Sans Serif", 10, bold.
  void SetHeader_Font(const t_font& font);
  // Place among the visible columns, set by the table; -1 when hidden.
  int visual_Order = -1;
  // 0-based place among the table's visible columns; -1 when not visible
  // or not on a table.
  int Order_Visible() const;

  // ---- Totals
  long double Page_Total() const { return Dec2Num(F_Page_Total); }
  long double Rep_Total() const { return Dec2Num(F_Rep_Total); }
  void Init_Page_Total() { F_Page_Total = Decimal(); }
  void Init_Report_Total() { F_Rep_Total = Decimal(); }
  void Init_Group_Total(int Grp_No);
  void Init_Groups_Total();
  // Both group-total lists get Count empty values of the data type.
  void Set_Group_Count(int Count);
  int Group_Count() const { return static_cast<int>(F_Latin_Group_Totals.size()); }
  // The level's total of the language (the second-language list for
  // LATIN); null outside the lists.
  O_Value* Group_Value(T_Language L, int Group_No) const;
  long double Group_Value_asnum(T_Language L, int Group_No) const;
  std::string Group_Value_astext(T_Language L, int Group_No) const;
  // `Group_Value` as the group-footer events leave it (the value changed
  // in place); null outside the lists.
  O_Value* Get_Group_Value(T_Language L, int Group_Level);
  long double get_Group_Value_asnum(T_Language L, int Group_Level);
  std::string get_Group_Value_astext(T_Language L, int Group_Level);
  // Adds a rounded value to every total (nothing unless summed and the
  // table adds to totals).
  void Add2Total(long double Num);
  // The sum of the second-language group totals.
  long double sum_groups_total() const;
  // `Summed`, both footers, both sums: all "1" / all "0".
  void make_column_summed();
  void make_column_not_summed();

  // ---- Captions
  O_Text& Get_Header_Caption();
  O_Text& Get_Footer_Caption();
  void Set_Header_Caption_Text() { Set_Caption_Text(); }
  void Set_Footer_Caption_Text();

  // ---- The master column and group footers
  // The column of the same table named by `Master_Column_Id`; null.
  O_Rep_Column* Master_Column() const;
  T_Logic Is_Group_Footer_Draw(int Grp_Level);
  T_Logic Print_Group_Line(int Grp_Level);
  std::unique_ptr<O_Element> Generate_Group_Footer_Line(int L, int T, int W, int Grp_Level);

  // ---- Current values
  void Init_Column_Value(T_Language L, const O_Value& Value);
  void Init_Current_value() { Clear_Current_value(); }

  // ---- Elements (the table calls them)
  virtual void Apply_Element_Style(O_Element& Element);
  virtual void Fill_Col_Value(const O_Value* Forced_Value, T_Language L, O_Value& Value, int Row_No);
  virtual void Do_Col_Value_Event(T_Language L, O_Value& Value, int Row_No);
  virtual std::unique_ptr<O_Element> Generate_Element(const O_Value* AForced_Value, const O_Value* LForced_Value,
                                                      int Row_No, int L, int T, int W, int H);
  virtual std::unique_ptr<O_Element> Generate_Empty_Element(int L, int T, int W, int H);
  virtual std::unique_ptr<O_Element> Generate_Title_Element(int L, int T, int W, int H);
  virtual std::unique_ptr<O_Element> Generate_Footer_Element(int L, int T, int W, int H);
  virtual std::unique_ptr<O_Element> Generate_Report_Footer_Element(int L, int T, int W, int H);
  virtual std::unique_ptr<O_Element> Generate_Group_Footer_Element(int L, int T, int W, int H, int row_no,
                                                                   int Grp_Level);
  virtual std::unique_ptr<O_Element> Generate_Group_Footer_Line_Element(int L, int T, int W, int Grp_Level);
  virtual void DoAfter_Print_Data(int Row_No);
  // The item's element is the data element without forced values.
  std::unique_ptr<O_Element> Generate_Element(int L, int T, int W, int H) override;

  // ---- Placement
  // The table's `Actual_Left` plus width + separator of every visible
  // column before it.
  int GetActual_Left() const override;
  T_Language GetLanguage() const override;
  // (left, rect's top, left + width + 1, rect's bottom).
  T_Rect Get_Adjusted_Rect(const T_Rect& rect) const override;
  // On a table at run time, a column whose width counts for the report
  // widens or narrows it when shown or hidden.
  void SetItem_Mode(T_Rep_Item_Mode mode) override;
  void Load_From_Dict() override;

 protected:
  // The lookup record of the master column's value, when there is one:
  // true with the record's fields in `record`.
  bool Lookup_Record(O_Flds& record);
  // The attributes every data element copies from its column.
  void Copy_Element_Attributes(O_Element& Element);
  // The rounding decimals of the column's values.
  int Decimals() const;
  // A plain footer cell of a total (page or report) or of the caption.
  std::unique_ptr<O_Element> Footer_Cell(int L, int T, int W, int H, Decimal total);
  Decimal Page_Total_Dec() const { return F_Page_Total; }
  Decimal Rep_Total_Dec() const { return F_Rep_Total; }

 private:
  std::unique_ptr<t_font> F_Header_Font;
  O_Text F_Footer_Caption;
  T_Alignment F_Header_Alignment = taCenter;
  T_Alignment F_Footer_Alignment = taCenter;
  Decimal F_Page_Total, F_Rep_Total;
  std::vector<std::unique_ptr<O_Value>> F_Arabic_Group_Totals, F_Latin_Group_Totals;
};

class O_Value_Column : public O_Rep_Column {
 public:
  using O_Rep_Column::O_Rep_Column;
};

// A value in each language.
class O_Rep_Text_Column : public O_Value_Column {
 public:
  explicit O_Rep_Text_Column(O_Rep_Control* parent = nullptr);
};

// One value for both languages, summed into the totals.
class O_Rep_Single_Value_Column : public O_Value_Column {
 public:
  explicit O_Rep_Single_Value_Column(O_Rep_Control* parent = nullptr);
  // The column value event of both languages (read: the first's).
  const T_Rep_Col_Value_Event& Col_Value_Event() const { return Col_Value_Arabic_Event; }
  void SetCol_Value_Event(T_Rep_Col_Value_Event event) { Col_Value_Arabic_Event = Col_Value_Latin_Event = event; }
  void Fill_Col_Value(const O_Value* Forced_Value, T_Language L, O_Value& Value, int Row_No) override;
  void Do_Col_Value_Event(T_Language L, O_Value& Value, int Row_No) override;
};

// A code.
class O_Rep_ID_Column : public O_Rep_Single_Value_Column {
 public:
  explicit O_Rep_ID_Column(O_Rep_Control* parent = nullptr);
};

class O_Rep_Date_Column : public O_Rep_Single_Value_Column {
 public:
  explicit O_Rep_Date_Column(O_Rep_Control* parent = nullptr);
  T_Date_Format Date_Format = DD_MM_YY;
  T_Date_Type Date_Type = GREGORIAN;
  // "1": the column follows the application's calendar.
  T_Logic Date_Type_Original() const { return F_Date_Type_Original; }
  void SetDate_Type_Original(T_Logic value);
  std::unique_ptr<O_Element> Generate_Element(const O_Value* AForced_Value, const O_Value* LForced_Value, int Row_No,
                                              int L, int T, int W, int H) override;
  using O_Rep_Column::Generate_Element;

 private:
  T_Logic F_Date_Type_Original = kLogicTrue;
};

class O_Rep_Num_Column : public O_Rep_Single_Value_Column {
 public:
  explicit O_Rep_Num_Column(O_Rep_Control* parent = nullptr);
  T_Negative_Num_Format Negative_Format = nfNoSign;
  std::unique_ptr<O_Element> Generate_Element(const O_Value* AForced_Value, const O_Value* LForced_Value, int Row_No,
                                              int L, int T, int W, int H) override;
  using O_Rep_Column::Generate_Element;
  std::unique_ptr<O_Element> Generate_Footer_Element(int L, int T, int W, int H) override;
  std::unique_ptr<O_Element> Generate_Report_Footer_Element(int L, int T, int W, int H) override;
  std::unique_ptr<O_Element> Generate_Group_Footer_Element(int L, int T, int W, int H, int row_no,
                                                           int Grp_Level) override;

 private:
  // A number cell of a total with the column's number attributes.
  std::unique_ptr<O_Element> Number_Cell(int L, int T, int W, int H, Decimal total);
};

class O_Rep_Logic_Column : public O_Rep_Single_Value_Column {
 public:
  explicit O_Rep_Logic_Column(O_Rep_Control* parent = nullptr);
};

// A picture: only the first-language value.
class O_Rep_Picture_Column : public O_Rep_Single_Value_Column {
 public:
  explicit O_Rep_Picture_Column(O_Rep_Control* parent = nullptr);
  std::unique_ptr<O_Element> Generate_Element(const O_Value* AForced_Value, const O_Value* LForced_Value, int Row_No,
                                              int L, int T, int W, int H) override;
  using O_Rep_Column::Generate_Element;
};

}  // namespace vdo
