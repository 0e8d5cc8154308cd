// Process-wide services the controls ask of the libraries above them:
// screens made by id, search and drill-down screens, the dialogs the
// controls open (the image viewer among them), the dictionary locks of a
// screen, the internal mail's unread count and polling interval, and print
// jobs.
//
// One small interface with a registry, as the core's session information
// is: the forms engine and the report output register their implementation
// at start-up (each overriding what it owns, the rest left to the
// defaults); until then, and in this library's tests, the defaults answer
// as for an unknown session: no screen, nothing shown, no mail, no printer.
#pragma once

#include <memory>
#include <string>

#include "core/enums.h"
#include "core/status.h"
#include "core/types.h"

class QPaintDevice;
class QWidget;

namespace vdo {

class O_CustomControl;
class O_Dict;
class T_Picture;
class o_Abs_form;

class O_Process_Services {
 public:
  O_Process_Services() = default;
  O_Process_Services(const O_Process_Services&) = delete;
  O_Process_Services& operator=(const O_Process_Services&) = delete;
  virtual ~O_Process_Services() = default;

  // ---- Screens
  // A new screen of the registered class "T" + id; null (the default).
  virtual std::unique_ptr<o_Abs_form> Create_Form_By_Id(const std::string& form_id);
  // A default search screen for the entry; null (the default).
  virtual std::unique_ptr<o_Abs_form> Build_Default_Search_Form(O_Dict* dict);
  // Shows the drill-down screen modally: 0 with the chosen key in `key`
  // when it closed normally, else a message number (the default:
  // kErr_No_Drill_Down_Form, `key` untouched).
  virtual int Show_Drill_Down_Form(const std::string& session_id, T_Language language,
                                   const std::string& owner_module_id, const std::string& module_id,
                                   const std::string& comp_id, const std::string& form_id, const std::string& dict_id,
                                   std::string& key);
  // Releases the dictionary locks the screen holds; 0.
  virtual int Release_Dict_Locks(const std::string& session_id, const std::string& dict_id,
                                 const std::string& form_name);

  // ---- Dialogs (the defaults show nothing)
  virtual void Show_Ctrl_Prop_Form(O_CustomControl* control);
  virtual void Show_Grid_Ctrl_Security(QWidget* grid);
  // The find dialog of a grid, started on its column index, shown modally.
  virtual void Show_Search_In_Grid(QWidget* grid, int column);
  // The load-columns tool of a grid (writes its load file), shown modally.
  virtual void Show_Load_Columns_Form(QWidget* grid);
  // The global list of collected messages.
  virtual void Show_Error_List();
  virtual void Set_Keyboard_Layout(T_Language language);
  // Shows a copy of the picture in the image viewer screen, modally, until
  // it is clicked; a width or height of 1 or more sizes the viewer.
  virtual void Show_Image(const std::string& session_id, const T_Picture& picture, int width, int height);

  // ---- Internal mail
  // Unread received messages; 0 (the default, and whenever S_USE_BAREED is
  // "0").
  virtual int Bareed_Unread_Count(const std::string& session_id);
  // SYS_BAREED_INTERVAL minutes in milliseconds, truncated; 180000 when
  // that gives 0. The default reads the session's system parameter.
  virtual int Bareed_Poll_Interval(const std::string& session_id);

  // ---- Printing
  // Whether a printer is installed; with one, a running job is aborted and
  // a new one begun on the default printer. The default: false.
  virtual bool Begin_Print_Job();
  // Ends (sends) the running job; the default does nothing.
  virtual void End_Print_Job();
  // The page of the running job to paint on, at the printer's resolution;
  // null without a job (the default).
  virtual QPaintDevice* Print_Page();
};

// The registered implementation; the default one when none is. Never null.
O_Process_Services& Process_Services();
// Registers `services` (not owned; it must outlive its registration) and
// returns the one registered before (null for the default). Null goes back
// to the default.
O_Process_Services* Register_Process_Services(O_Process_Services* services);

}  // namespace vdo
