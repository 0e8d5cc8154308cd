// Dictionary transactions: the rows of S_DICT_TRANS_TBL that record which
// codes a document used, so that a code in use can be found (and kept from
// deletion) by its dictionary and value.
//
// One row per code (dictionary id and value) and document (its dictionary
// id and code); a later use of the same code in the same document updates
// that row. Only real codes are written: an empty text, blanks, "0", "-",
// ".", "/" or "\" is none.
#pragma once

#include <string>
#include <vector>

namespace vdo {

class O_Abs_Class;
class O_Abs_Detail_Class;
class O_Abs_Property;

inline constexpr const char* kDict_Trans_Tbl = "S_DICT_TRANS_TBL";

// Declares the columns of S_DICT_TRANS_TBL.
void Register_Dict_Trans_Schema();

// Writes the dictionary transactions of the document `master` whose code is
// ID_Prop's text (nothing without ID_Prop or a real code):
//   - for every detail in order, every column whose dictionary keeps
//     dictionary transactions, every row with a real code: a row whose
//     TRANS_COUNTER is the row index as four digits ("0000" first) and whose
//     names (TRANS_ANAME, TRANS_LNAME) are the texts of the detail's columns
//     marked `Save2Dict_Trans` at that row, then of such header properties,
//     each followed by " - ";
//   - then for every header property whose dictionary keeps them: a row with
//     an empty TRANS_COUNTER, named by the header properties alone.
// TRANS_DICT_ANAME / TRANS_DICT_LNAME are the header properties on the
// columns the document dictionary names for a code's names; TRANS_DICT_DATE
// is Date_prop's date (empty without one). Each row is updated when its four
// key columns find one, else inserted, for the master's session and module.
// 0, or the first write's status (kErr_No_Table without the table's
// catalogue entry).
int Save_Dicts_Trans(const O_Abs_Class& master, const O_Abs_Property* ID_Prop, const O_Abs_Property* Date_prop,
                     const std::vector<O_Abs_Detail_Class*>& details);

}  // namespace vdo
