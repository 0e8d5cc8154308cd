// The module configuration screen `TSys_Config_form` ("CONFIG_FORM"): an
// administrator's settings of a module and its company, on four pages.
//   Basic Settings: the module chosen, the company's names, address, phone,
//     currency names, languages, no-password flag, consolidated company,
//     prefix and close date, the working date, the edit colours and 3-D
//     switches, the application style (saved on its own button);
//   Gen. Parameters: the switches and numbers stored for all users;
//   Fonts and Colors Data: caption and title fonts with their shadows, the
//     report fonts and the grid fonts and colours under their "User Defined"
//     boxes;
//   Commincation Data: the mail and WhatsApp gateway settings with a test
//     send each.
//
// The process (`Save_Config`) writes, in the screen's one transaction, the
// company rows (unless `Save_Comp2Disk` is "0"), the switches as parameters
// of module "00", the session's company and user "NO", and the mail and
// gateway settings as parameters for all users; then the session reloads
// its parameters and the screen closes after the commit. Changing "Show
// Forms in separate sheets" asks -2005 and, confirmed, ends the program.
//
// The company logo's size is stored under the ids the session reads it from
// ("S_comp_logo_width", "S_comp_logo_HEIGHT"), so a saved size takes effect.
#pragma once

#include <string>
#include <vector>

#include "core/enums.h"
#include "core/types.h"
#include "shell/security/security_form.h"
#include "shell/users/look_editor.h"

class QWidget;

namespace vdo {

class O_Company;
class O_Page_Form;
class O_UserBtn;

class TSys_Config_form : public O_Security_PForm {
 public:
  TSys_Config_form() = default;
  ~TSys_Config_form() override = default;

  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // ---- Published properties
  // The company record edited (not owned): the chosen module's.
  O_Company* Comp() const { return F_Comp; }
  T_Logic Save_Comp2Disk() const { return F_Save_Comp2Disk; }
  void SetSave_Comp2Disk(T_Logic value) { F_Save_Comp2Disk = value; }

  // ---- What the screen shows
  O_Page_Form* Pages() const { return f_pages; }
  O_UserBtn* Button(const std::string& name) const;
  std::string Look_Font(const std::string& item) const { return f_look.Font(item); }
  T_Color Look_Color(const std::string& item) const { return f_look.Color(item); }
  QWidget* Look_Widget(const std::string& item) const { return f_look.Widget(item); }

  // ---- Handlers
  void Start_Config_Form(QObject* sender);
  void ModulesChangeValue(O_PreControl* sender);
  void Save_Config(QObject* sender);
  void O_PFrmProp1After_Commit(QObject* sender);
  void Defaults_BtnClick(QObject* sender);
  void SAVE_STYLE_BTNClick(QObject* sender);
  void Save_BtnClick(QObject* sender);
  void Show_Run_DB_View(QObject* sender);
  void Show_SMS_Config(QObject* sender);
  void Choose_Icon_Image(QObject* sender);
  void Show_Menu_Images(QObject* sender);
  void Test_Mail_BtnClick(QObject* sender);
  void Test_Whats_BtnClick(QObject* sender);
  void Image_Path_BtnClick(QObject* sender);
  void Init_ToDay(O_PreControl* sender);
  void Valid_Today(O_PreControl* sender, T_Logic& ok);
  void Valid_Comp(O_PreControl* sender, T_Logic& ok);
  void CNSLD_COMP_IDSearch_Query_Filter_Event(O_PreControl* sender, O_Flds& flds);
  void Set_Ctrl3d(O_PreControl* sender);
  void Check_Mode(O_PreControl* sender, T_Logic& ok);
  void REP_USER_DEFINED_CHECKChangeValue(O_PreControl* sender);
  void Grid_User_Defined_CheckChangeValue(O_PreControl* sender);
  void S_WHATS_PROVIDER_URLInitData(O_PreControl* sender);
  // A font button or colour label: the dialog on its value.
  void Look_ItemClick(const std::string& item);
  // Bound to no control: the company "000"; the shadow colour questions that
  // store nothing; the style saved, the company data taken, the screen closed.
  void Comp_MangerGet_Comp_Event(std::string& comp_id);
  void Caption_Shadow_Changed(QObject* sender);
  void Title_Shadow_Color_Changed(QObject* sender);
  void Save_Config2User(QObject* sender);

 private:
  O_UserBtn* Make_Button(QWidget* parent, const std::string& name, const char* atext, const char* ltext, int left,
                         int top, int width, void (TSys_Config_form::*click)(QObject*));
  // The company's data and defaults into the controls, and back.
  void Show_Company();
  void Take_Company();
  void Show_Sys_Params();
  // The consolidated company's names shown (emptied for an empty id or an
  // unknown one); whether it has a row.
  bool Show_Cnsld_Name(const std::string& id);
  // Step 3 and 4 of the save: the switches into the session's parameters
  // and their rows. 0 or the first failure.
  int Save_Sys_Params();
  // The style stored for all users and activated; false when refused.
  bool Store_Style();

  O_Company* F_Comp = nullptr;
  T_Logic F_Save_Comp2Disk = kLogicTrue;
  O_Page_Form* f_pages = nullptr;
  O_Look_Editor f_look;
  std::string f_tabs_at_start;    // "Show Forms in separate sheets" at start
  std::string f_cnsld_validated;  // the consolidated company last validated
  bool f_close_program = false;   // -2005 confirmed: the program ends after the commit
};

// Registers the screen's definition and class.
void Register_Sys_Config_Form_Screen();

}  // namespace vdo
