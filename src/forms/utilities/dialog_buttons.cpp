// Buttons of the small dialogs.
#include "forms/utilities/dialog_buttons.h"

#include "controls/base/form_base.h"
#include "controls/panels/buttons.h"

namespace vdo {

// Makes a button as a child of the dialog, which therefore owns and deletes it. The language is
// set last, once captions and the left-to-right position are in place for it to act on.
O_UserBtn* Add_Dialog_Button(o_Abs_form* dialog, const std::string& id, const std::string& atext,
                             const std::string& ltext, int left, int top, std::function<void()> click) {
  auto* button = new O_UserBtn(dialog);
  button->SetName(id);
  button->SetBtn_Id(id);
  button->Caption().Assign(atext, ltext);
  button->setGeometry(left, top, 110, 28);
  button->SetOnClick([click = std::move(click)](QObject*) { click(); });
  button->SetLanguage(dialog->GetLanguage());
  return button;
}

}  // namespace vdo
