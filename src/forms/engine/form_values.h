// A screen's values outside its record: the loader that fills a screen from
// the values saved for a key (the saved contents of saved_contents.h), and
// the data dump a screen writes after each save when its `save_astext` is
// "1".
//
// Dump file: "forms_data/" under the session's data path, then the key
// control's dictionary id and "/" (when the screen has a key control with
// one), today's Gregorian date and "/"; the file name is "[" + the key
// text made a valid name + "]" (only with a key control), "-", a new unique
// id and ".txt". The key itself is written inside the file as it is.
//
// Sections, in this order (several may share a name):
//   MAIN       MODULE_ID, TABLE_INFO_NAME, KEY_VALUE (with a key control);
//   FORM_DATA  each basic data control by its upper-case name, in control
//              order; then the fields of the screen's saved-fields event;
//              then the extra fields given;
//   GRID       per grid, in control order: GRID_NAME, TABLE_INFO_NAME;
//   <GRID>_ROW per non-empty row of that grid: each column by name, then
//              the grid's saved fields and its saved-row fields.
// A number is written as its text, every other value inside double quotes.
#pragma once

#include <string>

namespace vdo {

class O_Flds;
class O_Form;
class O_Ini_File;

// The form cleared, then, when the form name is recorded as having saved
// values, its controls, grids and list boxes filled from the rows saved
// under the key (messages silenced meanwhile). An empty form name: the
// form's component name. 0, or the select's status.
int Load_Form_Values(O_Form* Form, const std::string& Form_Name, const std::string& Key_Val);

// The dump file's name for the form today (see above).
std::string Form_Data_File_Name(O_Form* Form);
// The form's dump into a new file of that name; 0 or the failing step's
// status.
int Dump_Form_Data(O_Form* Form);
int Write_Form_Data_Ini(O_Form* Form, const std::string& File_Name);
// The sections into the ini object; Extra_Flds (may be null) adds lines to
// FORM_DATA after the event fields.
void Form_Data2Ini(O_Form* Form, const O_Flds* Extra_Flds, O_Ini_File& Ini);

}  // namespace vdo
