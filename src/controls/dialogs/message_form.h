// The message form: the system's own modal message box. A small dialog
// with the warning icon, a word-wrapped text and no button, OK, or OK and
// Cancel, whose button captions, reading order and title follow the
// language of the message. Every box the session subsystem words
// (session/message_boxes.h) is shown on it once `Register_Message_Form`
// has made it the message service.
//
// Layout, in pixels of the form's font (the platform's message-box font
// when the style names one): w and h are the average width and the height
// of "A".."Z" "a".."z"; margins, spacings and button sizes derive from
// them by multiply-then-divide with rounding. The text is measured
// word-wrapped in half the screen width, at least 32 high (the icon); the
// icon sits at the top left margin, the text right of it, the buttons
// centred on one row below, OK left of Cancel. The form is centred on the
// screen. A box whose language reads right to left
// (`Get_Language_Direction` 0) has right-to-left layout direction, so its
// text is right-aligned with right-to-left reading; positions are not
// mirrored.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "core/enums.h"
#include "core/types.h"

class QPushButton;

namespace vdo {

class O_Message_Service;

// Modal results of the buttons; a box closed from its title bar gives 0.
inline constexpr int kModal_OK = 1;
inline constexpr int kModal_Cancel = 2;

class TMessageForm : public QDialog {
 public:
  // The empty form of the language, in the message font.
  TMessageForm(QWidget* owner, T_Language language);

  // The language of the box.
  T_Language L;

 protected:
  // Right-to-left layout direction when the language reads right to left.
  void CreateParams();
};

// The laid-out form, not yet shown. Button sets: 0 none, 1 OK and Cancel
// (Cancel first in the tab order, so a question opens with the focus on
// Cancel), any other value OK alone. Texts are cp1256. Children: the icon
// "Image", the label "Message", the buttons "OK" and "Cancel".
std::unique_ptr<TMessageForm> Create_Message_Form(T_Language language, const std::string& text,
                                                  const std::string& title, int buttons);

// "0" without a form outside the desktop (`env_type`) or in silent mode;
// otherwise shows the form modally, on top of other windows, and answers
// "1" when it was closed with OK, "0" for Cancel or the title bar.
T_Logic Show_Message_Form(T_Language language, const std::string& text, const std::string& title, int buttons);

// Makes the message form the message service (its beep is the platform's)
// and returns the service registered before. Called at start-up.
O_Message_Service* Register_Message_Form();

}  // namespace vdo
