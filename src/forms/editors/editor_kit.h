// What the three screen-tailoring editors (control attributes, control
// properties, control security) share: their grids' columns described as
// tables, the check of the ids that key their rows, and the choice of a
// user or group by its code.
#pragma once

#include <string>
#include <vector>

#include "core/enums.h"
#include "core/types.h"

namespace vdo {

class O_Column;
class O_Control;
class O_Flds;
class O_Form;
class O_Grid;
class U_Abs_form;

// One column of an editor's grid. A counter column is asked for with
// IS_COUNTER_COLUMN; every other type makes the factory's kind.
struct Editor_Column {
  const char* id;
  T_Control_Type type;
  const char* afield;  // first-language field ("" none)
  const char* lfield;  // second-language field (null: the same as afield)
  const char* atext;
  const char* ltext;
  bool saved;
  T_Control_Mode mode;
  int width;
};

// The columns put on the grid in the table's order.
void Add_Editor_Columns(O_Grid* grid, const std::vector<Editor_Column>& columns);
// An editor's grid "CTRLS_GRID" on the screen: the table's rows keyed by
// CTRL_NAME, no appending, the columns added. The caller adds its items
// and events, then places it.
O_Grid* Make_Editor_Grid(U_Abs_form& form, const std::string& table, const std::vector<Editor_Column>& columns);
// The grid loaded, given as many rows as the bounds hold, and registered
// with the screen's controls.
void Place_Editor_Grid(U_Abs_form& form, O_Grid* grid, int left, int top, int width, int height);

// kErr_Invalid_Data when the text of one of the key fields holds a control
// character (such an id keys no row, so nothing is read or written); else 0.
int Check_Key_Flds(const O_Flds& keys);

// The code of the id control checked against its dictionary as a foreign
// key (the screen's own check, message shown); when valid the name control
// takes the code's name in the screen's language and `row` its record.
// "1" valid; an empty code is valid and clears the name.
T_Logic Validate_Obj_Code(O_Form& form, O_Control* id, O_Control* name, O_Flds& row);

// The control's shown text trimmed; "" for a null control.
std::string Control_Text(O_Control* control);

}  // namespace vdo
