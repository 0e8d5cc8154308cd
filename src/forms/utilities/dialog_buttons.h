// Buttons of the small dialogs built from a definition (buttons are drawn
// controls made in code, not data controls a definition names).
#pragma once

#include <functional>
#include <string>

namespace vdo {

class O_UserBtn;
class o_Abs_form;

// A 110 x 28 button of the dialog with that id and name, at the position
// (left-to-right coordinates; a switch to a right-to-left language mirrors
// it), in the dialog's language, its click running `click`.
O_UserBtn* Add_Dialog_Button(o_Abs_form* dialog, const std::string& id, const std::string& atext,
                             const std::string& ltext, int left, int top, std::function<void()> click);

}  // namespace vdo
