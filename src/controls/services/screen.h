// The screen that holds a control, as the controls see it: what a framework
// screen offers them (its controls by id, the focus moves, the control not
// yet entered, the changed-data mark, messages in its language, its master
// table and pop-up menu), and how a control finds its screen by walking up
// its parent widgets.
//
// The screens themselves belong to the forms engine above this library: a
// framework screen derives from `o_Abs_form` and implements this interface.
// Every operation has a default that answers as a control on no screen
// does, so a screen implements only what it has.
#pragma once

#include <string>

#include "core/types.h"

class QImage;
class QMenu;
class QObject;
class QWidget;

namespace vdo {

class O_CustomControl;
class O_PreControl;
class O_Table_Info;
class o_Abs_form;

class O_Screen_Services {
 public:
  O_Screen_Services() = default;
  O_Screen_Services(const O_Screen_Services&) = delete;
  O_Screen_Services& operator=(const O_Screen_Services&) = delete;
  virtual ~O_Screen_Services() = default;

  // ---- Controls
  // The control whose component name or id is `id`, case ignored; null.
  virtual QWidget* Get_Control(const std::string& id) { return (void)id, nullptr; }
  // A data control of that id or, failing one, a grid column; null.
  virtual O_CustomControl* Get_CustomControl(const std::string& id) { return (void)id, nullptr; }
  // The first framework control walking up from the screen's focused
  // widget; null.
  virtual O_PreControl* Active_Framework_Control() { return nullptr; }

  // ---- Focus
  // Moves the focus to the control after (before) `control` and records
  // the direction.
  virtual void GoNextControlOf(QWidget* control, bool forward) { (void)control, (void)forward; }
  // The direction of the last move: true forward (the default).
  virtual bool Last_Focus_Forward() const { return true; }
  // The focused control that has not run its enter step yet.
  virtual void Set_Controled_Not_Entered(QWidget* control) { (void)control; }
  virtual void Clear_Controled_Not_Entered() {}
  virtual QWidget* Controled_Not_Entered() const { return nullptr; }

  // ---- Data and messages
  // "1" once the screen's data changed; writing "1" while the screen's
  // state forbids it leaves "0".
  virtual T_Logic DataChanged() const { return kLogicFalse; }
  virtual void SetDataChanged(T_Logic changed) { (void)changed; }
  // Shows the message of the number in the screen's language; "1" only for
  // 0. The default shows it in the application's current language.
  virtual T_Logic Execute_Error(int number);
  // Enables or disables a tool-bar button of the screen.
  virtual void Set_Button_Status(const std::string& button_id, T_Logic enabled) { (void)button_id, (void)enabled; }

  // ---- Binding
  // The table the screen's record is saved to; null.
  virtual O_Table_Info* GetMaster_Table_Info() { return nullptr; }
  // The screen's pop-up menu for its controls; null.
  virtual QMenu* Popup_Menu() { return nullptr; }
  // The screen's controls keep their bounds at design time.
  virtual bool Lock_Controls() const { return false; }
  // The screen's background picture; null when it has none.
  virtual const QImage* Background_Bitmap() const { return nullptr; }
};

// The window that holds the object (the object itself when it is one); the
// application's active window when the object is null or in no window.
QWidget* Get_Parent_Form(QObject* control);
// The first object up the parent chain (the object itself first) that is a
// framework screen; null.
O_Screen_Services* Get_Parent_preForm(QObject* control);
// The background picture of the screen holding the control; null.
const QImage* Get_Form_Background_Bitmap(QObject* control);
// The first `o_Abs_form` up the parent chain, so a screen shown inside
// another answers for its own controls; null.
o_Abs_form* Get_Owner_Abs_Form(QObject* control);

}  // namespace vdo
