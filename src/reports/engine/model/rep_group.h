// A group of a grouped table band (rep_table.h): the fields whose value
// breaks the table's rows into groups, the header text of each value
// (title, up to three value fields per language, the row count), the
// events around its header and footer, the secured-value test of its
// header, and optionally a query of its own driving a nested loop.
//
// A group breaks where its break values (`skip_fld_names`, else its
// events) differ before and after the table's move to its next row. A
// break field its table's rows lack is read as empty for ever, so the
// group never breaks; the table notes kErr_Report_Group_Field_Missing
// once before the first row (`Missing_Field`), as it does for a value
// field nothing can fill.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/field_list.h"
#include "reports/engine/model/rep_controls.h"

namespace vdo {

class O_Query;
class O_Table_Info;
class O_Data_Table;
class O_Element;

using T_Query_Flds_Event = std::function<void(O_Query* Query, O_Flds& Flds)>;
using T_Rep_Grp_Query_Flds_Event = std::function<void(O_Rep_Group& Grp, O_Flds& Flds)>;
using T_Rep_Grp_Event = std::function<void(O_Rep_Group& Grp)>;
using T_Grp_Notify_Event = std::function<void(O_Rep_Group& Sender)>;
using T_Grp_Query_Check_Event = std::function<void(O_Query* Q, T_Logic& Ok)>;
using T_Grp_Query_Event = std::function<void(O_Query* Query)>;

class O_Rep_Group : public O_Rep_Item {
 public:
  explicit O_Rep_Group(O_Rep_Control* parent = nullptr);
  ~O_Rep_Group() override;
  // Only a grouped table ("Parent Is Not A Report Table"); a group still
  // at level -1 takes the number of the table's other groups.
  void SetParent(O_Rep_Control* parent) override;

  // ---- Published
  int Group_Level() const { return F_Group_Level; }
  void SetGroup_Level(int value);
  // The item's caption.
  const O_Text& Fixed_Title() const { return Caption; }
  void SetFixed_Title(const O_Text& value) { Caption.Assign(value.AText(), value.LText()); }
  // Takes the font as "MS Sans Serif", 12, bold.
  void SetFont(const t_font& font) override;
  std::string Fld_Name_Arab2, Fld_Name_Latin2, Fld_Name_Arab3, Fld_Name_Latin3;
  const std::string& skip_fld_names() const { return F_skip_fld_names; }
  void Setskip_fld_names(const std::string& value);
  const std::vector<std::string>& Skip_Names() const { return F_Skip_Names; }
  O_Query* Query = nullptr;
  // The stored table, else (at run time) the table of the group's
  // dictionary, stored from then on.
  O_Table_Info* Master_Table_Info();
  void SetMaster_Table_Info(O_Table_Info* value) { F_Master_Table_Info = value; }
  O_Data_Table* Data_table = nullptr;
  T_Logic Header_Draw = kLogicTrue;
  T_Logic Footer_Draw = kLogicFalse;
  T_Logic Header_Has_Top_Line = kLogicFalse, Header_Has_Under_Line = kLogicFalse;
  T_Logic Footer_Has_Top_Line = kLogicTrue;
  int Left_Margin = 2;
  T_Logic Level_Margin = kLogicFalse;
  T_Logic New_Page = kLogicFalse;
  T_Logic Print_Empty_Data = kLogicFalse;  // kept with the group; printing does not use it
  T_Logic Draw_Grp_Row_Count() const;
  void SetDraw_Grp_Row_Count(T_Logic value) { F_Draw_Grp_Row_Count = value; }
  T_Query_Flds_Event Group_Print_Event, Before_Skip_Event;
  T_Rep_Grp_Query_Flds_Event Group_change_Event;
  T_Grp_Query_Check_Event OnScope, OnFilter;
  T_Grp_Query_Event OnSkip;
  T_Rep_Grp_Query_Flds_Event OnAssign_Query_Flds;
  T_Grp_Notify_Event Before_Print_Header, After_Print_Header, After_Print_group, Before_Print_Footer;

  // ---- Run-time state
  T_Logic Header_Printed = kLogicFalse;
  T_Logic Secured_data = kLogicFalse;
  // The last header element generated (on the page; not owned).
  O_Element* Last_Element = nullptr;
  int Grp_Row_Count = 0;

  // The grouped table the group is on; null.
  o_rep_table* Table() const;
  bool Is_Hidden_Group() const { return IS_Hidden() == kLogicTrue; }
  // The first break field (unless events give the break values), else the
  // first value field (unless a master table, an own query or an event
  // gives the value), not among the known fields; "" when none.
  std::string Missing_Field(const O_Flds& known);

  // ---- The group's own loop
  virtual void DoSkip();
  virtual T_Logic DoFilter();
  virtual T_Logic DoScope();
  void Open_Query();
  void Close_Query();
  void DoAssign_Query_Flds();

  // ---- Breaks
  void Do_Before_Valid_Skip();
  void Do_After_Valid_Skip();
  T_Logic Group_Changed();

  // ---- Around the header and footer
  void DoBefore_Print_Header();
  void DoAfter_Print_Header();
  void Do_After_Print_group();
  void DoBefore_Print_Footer();
  void Set_Grp_Row_Count(int No) { Grp_Row_Count += No; }
  // Writes the row count into the header element when asked; the count
  // restarts at 0.
  void Init_Grp_Row_Count();
  // Moves the group within its table's group list to level V.
  void Change_Group_Level(int V);

  // ---- Header
  int GetActual_Left() const override;
  void Fill_Item_Value(const O_Value* Source, T_Language L, O_Value& Value) override;
  // The header element (kind `epGroupHeader`); its value tested against
  // the group's dictionary: a secured value masks it and sets
  // `Secured_data`. Null for a hidden group.
  std::unique_ptr<O_Element> Generate_Element(int L, int T, int W, int H) override;

 private:
  // The break values of the current row into Flds: the event that applies,
  // else the break fields' texts.
  void Fill_Break_Values(O_Flds& Flds, bool before_move);

  int F_Group_Level = -1;
  std::string F_skip_fld_names;
  std::vector<std::string> F_Skip_Names;
  O_Table_Info* F_Master_Table_Info = nullptr;
  T_Logic F_Draw_Grp_Row_Count = kLogicFalse;
  bool F_Printed_Before = false;
  std::unique_ptr<O_Flds> F_Before, F_After;
};

}  // namespace vdo
