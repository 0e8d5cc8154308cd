// The screens of the scheduled background runs (background_process.h):
//
//   `To_Background_Process_do_form` (screen "O_BACKGROUND_PROCESS", opened
//     by the class id "O_BACKGROUND_PROCESS_DO_FORM" from a stored menu
//     row): the monitor. While it is open the processes of its owner module
//     still ahead today hang on the named timer "_BACK_GROUND_TIMER", each
//     listed in `Process_msg_litbox` as FORM_NAME, date, time and the name
//     of the screen's language, with its start and end appended as it runs;
//     the clock event "_BACK_GROUND_TIME_CTRL" of the default timer writes
//     the time into `TIME_NOW_CTRL` every second. "Restart" reloads the
//     schedule and appends the processes still ahead below the old lines;
//     "Clear" empties the list box. Closing it (freeing it) removes the
//     named timer and the clock event.
//
//   `TO_BACKGROUND_PROCESS` (screen "O_BACKGROUND_PROCESS_DEF", the
//     dictionary S_BACKGROUND_PROCESS's screen): the schedule's data entry:
//     the process id (the dictionary's periodic numbering), the names, the
//     date and time to run, the screen id (refused, -1123, unless a screen
//     class is registered for it) and the machine. What a run puts into the
//     screen is the screen's contents saved under the process id (the
//     engine's saved contents).
#pragma once

#include <memory>
#include <string>

#include "forms/engine/data_form.h"
#include "forms/screens/de_form.h"

namespace vdo {

class O_EDIT;
class O_ListBox;
class O_UserBtn;
class o_background_process_list;

// The clock event of the monitor on the default timer.
inline constexpr const char* kBackground_Clock_Event = "_BACK_GROUND_TIME_CTRL";

class To_Background_Process_do_form : public O_Form {
 public:
  To_Background_Process_do_form();
  // Frees the process list (which removes the named timer) and removes the
  // clock event from the default timer.
  ~To_Background_Process_do_form() override;
  const O_Form_Handlers& Form_Handlers() const override;

  // ---- Handlers
  // The process list of the screen's session and owner module loaded and
  // listed, then the clock event added.
  void O_IFFrmProp1StartForm(QObject* Sender);
  // The list freed (the named timer with it), reloaded and listed again
  // below the lines already shown.
  void Restart_btnClick();
  // The list box emptied.
  void Clear_ButtonClick();

  // ---- Parts
  O_ListBox* Process_msg_litbox();
  O_EDIT* TIME_NOW_CTRL();
  O_UserBtn* Clear_Button() const { return f_clear_button; }
  O_UserBtn* Restart_btn() const { return f_restart_btn; }
  o_background_process_list* f_background_process_list() const { return f_list.get(); }

 protected:
  void After_Create_Form() override;

 private:
  // Steps 1 and 2 of the start: the list made and loaded, each process
  // bound to the list box and listed.
  void Load_And_List();
  // The clock event's tick.
  void Show_Time();

  std::unique_ptr<o_background_process_list> f_list;
  O_UserBtn* f_clear_button = nullptr;
  O_UserBtn* f_restart_btn = nullptr;
};

class TO_BACKGROUND_PROCESS : public O_DEForm {
 public:
  // The base's creation; PROCESS_DATE dates the periodic numbering.
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;
  // FORM_NAME: -1123 (shown) unless "T" + the trimmed id is a registered
  // screen class; an empty id passes (the required check refuses it).
  void FORM_NAMEValidate(O_PreControl* Sender, T_Logic& Ok);
};

// Registers both screens with their definitions.
void Register_Background_Screens();

}  // namespace vdo
