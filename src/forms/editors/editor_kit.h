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

// kErr_Invalid_Data when one of the ids holds a control character (such
// an id keys no row, so nothing is read or written); else 0.
int Check_Key_Ids(const std::vector<const std::string*>& ids);
// The same for the texts of the key fields.
int Check_Key_Flds(const O_Flds& keys);

// The code of the id control checked against its dictionary as a foreign
// key (the screen's own check, message shown); when valid the name control
// takes the code's name in the screen's language and `row` its record.
// "1" valid; an empty code is valid and clears the name.
T_Logic Validate_Obj_Code(O_Form& form, O_Control* id, O_Control* name, O_Flds& row);

// The control's shown text trimmed; "" for a null control.
std::string Control_Text(O_Control* control);

}  // namespace vdo
