// The column filter of a search screen (`TQ_Extra_Col_Filter`, screen
// "Q_EXTRA_COL_FILTER"): the extra-query screen with a second mode that
// offers the search grid's columns instead of a dictionary's extra data.
// `Option` 0 is the extra-data mode, 1 the column mode; a grid whose
// dictionary has no extra data opens in the column mode only.
//
// A column condition keeps the user's texts "(  caption  operator  value ) "
// and the SQL "( " + alias + field + " " + operator + " " + value + ")  ",
// the alias the column's table letter or "A"; the value is one literal of
// the data layer's quoting routine, and for Like "%" + the value with its
// "%", "_" and "!" escaped + "%" (with ' ESCAPE "!"' when anything was).
#pragma once

#include <memory>
#include <string>

#include "core/lines.h"
#include "forms/utilities/extra_query.h"

namespace vdo {

class O_Column;
class O_Query_Search_Grid;

class TQ_Extra_Col_Filter : public TQ_Extra_Query_Data {
 public:
  TQ_Extra_Col_Filter();
  ~TQ_Extra_Col_Filter() override;
  const O_Form_Handlers& Form_Handlers() const override;

  int Option() const { return f_option; }
  // Switches the mode (the data mode's objects, or the columns).
  void SetOption(int option);
  O_CustomControl* Parent_Control() const { return F_Parent_Control; }
  void SetParent_Control(O_CustomControl* control) { F_Parent_Control = control; }
  // The grid of the search screen whose columns are offered.
  void SetSearch_Grid(O_Query_Search_Grid* grid) { f_search_grid = grid; }
  O_Column* Selected_Col() const { return F_Selected_Col; }

  void Show_Data_Mode();
  void Show_Column_Mode();
  // The visible columns of the search grid into OBJ_ID, the first chosen.
  void Fill_Column_List();
  // The column of OBJ_ID's value becomes the filtered column.
  void Select_Filter_Column();
  void Add_Column_Condition();
  // The SQL of the condition lines: the first-language buffers, else the
  // second-language ones.
  TStringList Condition_Sql(bool first_language);

  // ---- Handlers
  void O_IFFrmProp1StartForm(QObject* Sender);
  void OBJ_IDChangeValue(O_PreControl* Sender) override;
  void Add_BtnClick() override;
  void Load_Obj_Data() override;

 private:
  int f_option = 0;
  O_Column* F_Selected_Col = nullptr;
  O_CustomControl* F_Parent_Control = nullptr;
  O_Query_Search_Grid* f_search_grid = nullptr;
};

// The registered column filter for the session; null when not registered.
std::unique_ptr<TQ_Extra_Col_Filter> Create_Col_Filter(const std::string& session_id);
void Register_Col_Filter_Screen();

}  // namespace vdo
