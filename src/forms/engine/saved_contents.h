// Saved form contents: what a screen shows (its controls, grids and list
// boxes) stored under a save id in S_FORM_VALUES_TBL, and put back.
//
// Rows of one stored set (the saving screen's `O_Form::Save_Form_Contents`):
//   control  COMP_NO the form's company, FORM_NAME the upper-case component
//            name of the screen, KEY_VAL the save id, GRID_NAME empty,
//            ROW_NO "0000", CTRL_NAME the upper-case control name,
//            REC_OWNER "C", REC_ORDER the control's place in tab order
//            (four digits), CTRL_AVAL / CTRL_LVAL its first- and
//            second-language texts (a single-valued control: its one text
//            in both);
//   grid     grids/tools/grid_values.h, under the screen's `Form_Name`;
//   list box COMP_NO the session's company, FORM_NAME the screen's
//            `Form_Name`, GRID_NAME the list box's name, ROW_NO the item
//            index from 0 (four digits), two rows per item: CTRL_NAME
//            "_BUFFER" with its stored keys, "_TEXT" with its shown texts.
// Every name and value reaches the database bound.
#pragma once

#include <string>

#include "core/enums.h"

namespace vdo {

class O_CustomControl;
class O_PreListBox;

// Where the saved contents ask the user for a save id. The program's own
// answers are empty, which cancels; the form utilities put their dialogs in
// place, a test its scripted answers.
class O_Saved_Key_Questions {
 public:
  virtual ~O_Saved_Key_Questions() = default;
  // A new save id; "" when the user cancels.
  virtual std::string Ask_Rep_Config_Caption(const std::string& session_id, T_Language language) {
    return (void)session_id, (void)language, "";
  }
  // One of the save ids stored for the screen; "" when none is chosen.
  virtual std::string Choose_Saved_Form_Key(const std::string& session_id, const std::string& form_name,
                                            T_Language language) {
    return (void)session_id, (void)form_name, (void)language, "";
  }
};

// The questions in force (the program's own when none was set).
O_Saved_Key_Questions& Saved_Key_Questions();
// Puts questions in place (null: the program's own); returns the previous.
O_Saved_Key_Questions* Set_Saved_Key_Questions(O_Saved_Key_Questions* questions);

// Replaces the list box's rows under the form name and save id, inside one
// session transaction (nested in the caller's when one is open). 0, or the
// failed step's status, which then marks the transaction so that it rolls
// back. A null list box: 0.
int Save_ListBox_Values(const std::string& Form_Name, const std::string& Save_Id, O_PreListBox* ListBox);
// The list box's items from its rows in ROW_NO order: each row makes the
// count ROW_NO + 1; a "_TEXT" row gives the item's two texts, any other
// its two keys. Without rows the items stay. The select's status.
int Load_ListBox_Values(const std::string& Form_Name, const std::string& Save_Id, O_PreListBox* ListBox);

// The texts a control is stored with: a single-valued control's one value
// in both, a two-language control's first- and second-language texts.
void Get_Saved_Texts(O_CustomControl* control, std::string& AVal, std::string& LVal);
// The stored texts back into the control the same way, then the control is
// validated (its related controls are filled; the answer is not used).
void Put_Saved_Texts(O_CustomControl* control, const std::string& AVal, const std::string& LVal);

}  // namespace vdo
