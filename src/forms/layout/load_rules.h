// Control-load rules: a per-company file that makes a screen fill further
// controls, or grid rows, when a coded control passes its foreign-key
// validation. The file of a screen is the session's data path + "INI/" +
// the form name + "_LOAD_" + the company + ".LOD" (found without regard to
// case, read with `O_Ini_File`).
//
// Each section is named by its trigger control; a section whose name finds
// no control or grid column of the screen is dropped when the file is read.
// Its lines, by how their name begins (in this order of tests):
//   "CTRL"      target;source   the control named target takes the field source
//   "COL"       target;source   the grid column named target takes it
//   "SQL_CTRL"  one SQL line    a line of the control query
//   "SQL_GRID"  one SQL line    a line of the grid query
// A rule value that does not split into exactly two parts is ignored; both
// parts are trimmed and upper-cased. Other lines are ignored.
//
// Applying the rules of a trigger with the record it found (the engine's
// `Apply_Ctrl_Load_Rules`): the rules are those of the screen, else of the
// nearest parent screen (`Form_Parent`) that has a rules file.
//   - Control rules take their fields from the found record, or, with
//     SQL_CTRL lines, from the first row of that query; no row empties
//     every target; a query that fails leaves the targets as they were.
//     Each target takes its text and is validated; one that does not
//     validate is re-initialised.
//   - Grid rules: the grid of the first rule's column takes one row per
//     row of the SQL_GRID query, after its existing rows (an empty last row
//     is reused for the first); each cell is validated, one that fails is
//     re-initialised. A failed query adds nothing.
// The queries run through the query layer with the screen's control values
// as query fields (so "##NAME" and ":NAME" bind them) and the company
// filter of any statement. Messages are silenced while the targets
// validate.
#pragma once

#include <memory>
#include <string>

#include "forms/layout/ctrl_load_list.h"

namespace vdo {

class O_Form;

// The rules file name of the screen (the file need not exist).
std::string Ctrl_Load_File_Name(O_Form& form);
// Reads the screen's rules file into the list: a missing file leaves the
// list as it was; otherwise the list is made when absent, or emptied, and
// filled. -1 in every case (callers ignore it).
int Load_Ctrl_Load_Rules(O_Form& form, std::unique_ptr<o_ctrl_load_list>& list);

}  // namespace vdo
