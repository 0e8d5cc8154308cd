// Screen layout files: a per-company text file that adjusts a declared
// screen without changing its definition. The file of a screen is the
// session's data path + "INI/" + the screen's form name + "_" + the
// session's company + ".FRM", found without regard to case and read with
// `O_Ini_File` (sections of NAME=value lines; names and keys compared in
// upper case; the first section and the first line of a name win).
//
// A section names one thing (its upper-case name is the thing's default
// name):
//   - PARENT_NAME absent or "FORM": a control of the screen (control pass);
//     an existing control is only adjusted, a missing one is made from
//     CTRL_TYPE ("ID", "TEXT", "NUM", "DATE", "CHECK", "COMBO", "MEMO";
//     any other type makes nothing);
//   - CTRL_TYPE "GRID": a grid (grid pass), made when missing;
//   - PARENT_NAME naming a grid of the screen: a column of it (grid pass);
//     a column section before the GRID section of a grid the same file
//     makes finds no grid on the first activation and is skipped;
//   - "ADVANCE_BTN_SEC" of a request screen: its list DICT goes to the
//     screen's advanced filter;
//   - on a report output screen the sections describe its report instead
//     (forms/layout/report_layout.h).
//
// New controls and columns are made by class name through the control-class
// registry of the screen definitions and take their properties through the
// classes' published tables (forms/definitions/screen_definition.h), so a
// layout file and a definition set a property the same way. What the loader
// makes carries the Qt property "Tag" 999: a later activation finds it by
// name and only adjusts it, and placement leaves it out of the lowest
// bottom, so it stays where the first activation put it.
//
// Placement of the made controls, in file order: row y starts 10 below the
// lowest declared control (footer panel excluded), left 5, rows 25 apart;
// a control whose MASTER_CTRL is another made control stands in that
// control's row, 5 to the right of it; LEFT and TOP, when given, stay
// fixed ("PARAM_FIXED_LEFT" / "PARAM_FIXED_TOP" in the control's
// parameters). The screen grows to hold what was placed. Saved controls
// and saved columns give their tables any missing columns (field ";" type
// letter ";100"); a field name that is not a plain identifier is refused
// there with an error-log line.
#pragma once

#include <string>

namespace vdo {

class o_preForm;

// The tag of the controls, grids and columns the loader made.
inline constexpr int kLayout_Made_Tag = 999;
// The status of a file that is missing or holds no section.
inline constexpr int kLayout_None = -1;

// The layout file name of the screen (the file need not exist).
std::string Form_Layout_File_Name(o_preForm& form);
// Applies the screen's layout file: 0 when a file with at least one section
// was applied, kLayout_None otherwise; for a report output screen the
// status of `Build_Report_Layout`.
int Load_Form_Layout(o_preForm& form);
// The same for a given file. A missing file leaves the screen as it is;
// otherwise the screen is cleared at the end (`Do_Clear_Form`), so that new
// controls start empty.
int Load_Form_Layout_File(const std::string& file_name, o_preForm& form);
// The layout source of sub-forms: applies nothing; always kLayout_None.
int Load_Sub_Form_Layout(o_preForm& form);

}  // namespace vdo
