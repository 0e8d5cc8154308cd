// What the two configuration screens (a user's and a module's) share
// besides the look editor: the panels of the definition turned into tabbed
// pages, the buttons made in code, and the test sends of the messaging
// settings ("Test Mail", "Test Whats").
#pragma once

#include <cstddef>
#include <functional>
#include <string>

class QObject;
class QRect;
class QWidget;

namespace vdo {

class O_Page_Form;
class O_Security_PForm;
class O_UserBtn;

// A page: the panel of the definition and the tab's captions.
struct Config_Page {
  const char* panel;
  const char* atext;
  const char* ltext;
};

// The panels become the tabs of a page control placed at `area`, in order;
// a missing panel is left out. The first tab is shown.
O_Page_Form* Make_Config_Pages(O_Security_PForm& form, const Config_Page* pages, std::size_t count,
                               const QRect& area, const char* name);
// A button on `parent` (the form when null) with its captions, in the form's
// language; `click` may be empty.
O_UserBtn* Make_Config_Button(O_Security_PForm& form, QWidget* parent, const std::string& name, const char* atext,
                              const char* ltext, int left, int top, int width,
                              std::function<void(QObject*)> click);
// A button of the form by its id (case-blind); null.
O_UserBtn* Find_Config_Button(QWidget& form, const std::string& name);

// MODULES: every loaded module but "00" and the consolidation modules (the
// key its id, the texts its names), the first chosen; locked with fewer than
// two. The chosen module's id, or the screen's owner module without one.
void Fill_Config_Modules(O_Security_PForm& form);
std::string Chosen_Config_Module(O_Security_PForm& form);
// USER_STYLE: the names of the loaded styles.
void Fill_Config_Styles(O_Security_PForm& form);

// The test sends, from the controls of the mail and gateway settings: an
// empty test address or number shows only "Empty test Mail Name" / "Empty
// Test Number"; otherwise one fixed message goes out and -2002 or -2003
// tells the result. Nothing is stored.
void Send_Test_Mail(O_Security_PForm& form);
void Send_Test_Whats(O_Security_PForm& form);

}  // namespace vdo
