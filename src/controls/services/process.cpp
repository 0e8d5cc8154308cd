// The defaults of the process-wide services and their registry.
#include "controls/services/process.h"

#include "controls/base/form_base.h"
#include "core/number.h"
#include "core/session_info.h"

namespace vdo {

// The base class answers each service with an empty result, a zero or an error number, so a caller
// can use whatever Process_Services returns without a null check. An implementation overrides what
// it provides and is put in place by Register_Process_Services, which shares one static pointer
// with Process_Services. The mail polling interval is the default that does real work, computing
// from a session parameter.
std::unique_ptr<o_Abs_form> O_Process_Services::Create_Form_By_Id(const std::string&) { return nullptr; }

std::unique_ptr<o_Abs_form> O_Process_Services::Build_Default_Search_Form(O_Dict*) { return nullptr; }

int O_Process_Services::Show_Drill_Down_Form(const std::string&, T_Language, const std::string&, const std::string&,
                                             const std::string&, const std::string&, const std::string&, std::string&) {
  return kErr_No_Drill_Down_Form;
}

int O_Process_Services::Release_Dict_Locks(const std::string&, const std::string&, const std::string&) { return 0; }

void O_Process_Services::Show_Ctrl_Prop_Form(O_CustomControl*) {}
void O_Process_Services::Show_Grid_Ctrl_Security(QWidget*) {}
void O_Process_Services::Show_Search_In_Grid(QWidget*, int) {}
void O_Process_Services::Show_Load_Columns_Form(QWidget*) {}
void O_Process_Services::Show_Error_List() {}
void O_Process_Services::Set_Keyboard_Layout(T_Language) {}
void O_Process_Services::Show_Image(const std::string&, const T_Picture&, int, int) {}

int O_Process_Services::Bareed_Unread_Count(const std::string&) { return 0; }

int O_Process_Services::Bareed_Poll_Interval(const std::string& session_id) {
  const long double minutes = Text2Float(Get_Main_Param_Text(session_id, "SYS_BAREED_INTERVAL"));
  const long double ms = minutes * 60000.0L;
  // The range is tested before the cast because converting a floating value that does not fit an
  // int is undefined. 0.5 minutes gives 30000; 0.00001 minutes is 0.6 ms and 40000 minutes is
  // 2400000000 ms, so both become 0 here and 180000 below.
  const int interval = ms >= 1.0L && ms < 2147483647.0L ? static_cast<int>(ms) : 0;
  return interval != 0 ? interval : 180000;
}

bool O_Process_Services::Begin_Print_Job() { return false; }
void O_Process_Services::End_Print_Job() {}
QPaintDevice* O_Process_Services::Print_Page() { return nullptr; }

namespace {

O_Process_Services*& registered() {
  static O_Process_Services* services = nullptr;
  return services;
}

}  // namespace

O_Process_Services& Process_Services() {
  static O_Process_Services defaults;
  O_Process_Services* services = registered();
  return services != nullptr ? *services : defaults;
}

O_Process_Services* Register_Process_Services(O_Process_Services* services) {
  O_Process_Services* previous = registered();
  registered() = services;
  return previous;
}

}  // namespace vdo
