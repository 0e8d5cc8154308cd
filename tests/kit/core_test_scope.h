// Saves what a test may change in the core's process-wide state (the
// session services, the clock, the default session id and the application
// data) when made, and puts all of it back when it goes, so that no test
// leaves its settings to the next.
#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "core/globals.h"
#include "core/session_info.h"
#include "kit/core_test_services.h"

namespace vdo {

class Core_Test_Scope {
 public:
  Core_Test_Scope() : services_(Register_Core_Test_Services(nullptr)), default_session_(Default_Session_Id()) {
    Restore_Core_Test_Services(services_);
    clock_ = Set_Clock_Source(nullptr);
    Set_Clock_Source(clock_);
    save_main_data();
  }
  ~Core_Test_Scope() {
    restore_main_data();
    Set_Clock_Source(clock_);
    Set_Default_Session_Id(default_session_);
    Restore_Core_Test_Services(services_);
  }
  Core_Test_Scope(const Core_Test_Scope&) = delete;
  Core_Test_Scope& operator=(const Core_Test_Scope&) = delete;

 private:
  // Every setting of the application data, copied field by field (the
  // object itself cannot be copied).
#define VDO_MAIN_SETTINGS(X)                                                                                    \
  X(show_massage_event) X(env_type) X(old_password) X(DB_On_Progress) X(Version_Year) X(Version_month)          \
  X(Version_day) X(Upgrade_No) X(FixBug_No) X(Lib_No) X(Release_No) X(current_User_Id) X(Password)             \
  X(User_AName) X(User_LName) X(Current_Language) X(Lang_Mode) X(Curr_AName) X(Curr_LName) X(Code_Page_127)   \
  X(Use_Non_Printable_Char) X(User_Dict_Security) X(User_Site_Show) X(User_Site_Hide) X(Main_Menu_Id)          \
  X(main_module_id) X(sub_menu_id) X(sub_module_id) X(include_sys_menu) X(Location_No) X(single_session)       \
  X(Process_Key_Procedure_01) X(Process_Key_Procedure_02) X(Process_Key_Procedure_03) X(Date_Type)             \
  X(fdac_fetch_all) X(query_select_top_one) X(data_transfer_format) X(design_screen_width)                     \
  X(design_screen_height) X(is_multi_account) X(is_multi_comp) X(Today_Date)

#define VDO_FIELD(field) std::remove_cvref_t<decltype(std::declval<O_Main_Data&>().field)> field;
  struct Main_Settings {
    T_DBE dbe = dbeFDAC;
    VDO_MAIN_SETTINGS(VDO_FIELD)
  };
#undef VDO_FIELD

  void save_main_data() {
    O_Main_Data& data = Main_Data();
    main_.dbe = data.DBE();
#define VDO_SAVE(field) main_.field = data.field;
    VDO_MAIN_SETTINGS(VDO_SAVE)
#undef VDO_SAVE
  }
  void restore_main_data() {
    O_Main_Data& data = Main_Data();
    data.Set_DBE(main_.dbe);
#define VDO_RESTORE(field) data.field = main_.field;
    VDO_MAIN_SETTINGS(VDO_RESTORE)
#undef VDO_RESTORE
  }
#undef VDO_MAIN_SETTINGS

  Saved_Core_Services services_;
  std::string default_session_;
  T_Clock_Source clock_;
  Main_Settings main_;
};

}  // namespace vdo
