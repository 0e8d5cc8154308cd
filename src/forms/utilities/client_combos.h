// Client combos: a combo listing the rows of a coded control's master table,
// put in front of that control on a data-entry screen, so that the user
// picks a code by its name. The coded control stays, hidden, as the combo's
// main control; the combo, named control name + "_CLIENT" (upper case),
// takes its place, size, captions, dictionary, tab order and saved flag,
// and validates through the screen's main-control validation
// (`O_Form::Validate_Main_Ctrl` and `PreValidate_Main_Ctrl`), which
// validates the coded control.
//
// Items: the empty choice first (keys the format's empty code, texts
// "بدون" / "None"), then the master rows under the control's filter, and
// only detailed codes in a format of several levels.
//
// The grid form makes an `O_Combo_Column` in front of a coded column the
// same way (grids/grid/main_columns.h), validating through
// `O_Form::Validate_Main_Column` and `PreValidate_Main_Column`.
#pragma once

namespace vdo {

class O_Column;
class O_Combo_Column;
class O_ComboBox;
class O_Control;

// The new combo; null (nothing done) for a control without a data-entry
// screen, one that is always hidden by design, or one whose screen has a
// control of the client name already.
O_ComboBox* Create_Client_Combo(O_Control* control);
// The new combo column; null as `Create_Main_Column` answers it.
O_Combo_Column* Create_Client_Combo_Column(O_Column* column);

}  // namespace vdo
