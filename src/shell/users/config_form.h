// The user configuration screen `TConfig_form` ("CONFIG_FORM"): for one
// user and one module, how the program looks to that user (fonts and
// colours of edits, captions, titles, report parts and grids, 3-D edits,
// start-up language, visual style) and the user's own messaging settings
// (mail server and WhatsApp gateway, each with a test send).
//
// The look is kept in the display defaults of the user's module security;
// the mail and gateway settings are per-user parameters written through the
// parameter-screen routines (USER_ID among them); _ASSIGN_FORM2TAB,
// _USE_OUTLOOK_MAIL and _USER_STYLE are single parameter rows of module
// "00". The SMTP password and the gateway token are stored as plain
// parameter values, as the suite's other programs read them, shown masked
// and never logged.
//
// The process button saves in one transaction and closes the screen:
//   1. with a module security: LANG and the look into its defaults;
//   while `Save_User2Disk` is "1":
//   2. with an active company: a company that needs no password shows
//      -1079 and skips to 3; otherwise the module row's defaults, the
//      user's defaults (the program's own display defaults too when the
//      user is the logged-in one), the user's rows, _ASSIGN_FORM2TAB;
//   3. the mail and gateway parameters;
//   4. the display-settings notice to every open screen;
//   5. _USE_OUTLOOK_MAIL, and _USER_STYLE when a style is chosen (activated
//      at once for the logged-in user).
// Test sends never change a stored setting.
//
// Ownership: the screen makes an empty user of its own and frees only that
// one; a user a caller sets through `SetUser` stays the caller's, and must
// outlive the screen. `Module_Security` always belongs to its user. A
// caller sets `User` first, then `Module_Security` (setting the user
// forgets the settings). Typing another user's id on the screen edits that
// user on the screen's own object; the caller's user is left as it was.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/enums.h"
#include "core/types.h"
#include "shell/security/security_form.h"
#include "shell/users/look_editor.h"

class QWidget;

namespace vdo {

class O_Defaults;
class O_GraphicLabel;
class O_Label;
class O_Module_Security_Class;
class O_Page_Form;
class O_User;
class O_UserBtn;

class TConfig_form : public O_Security_PForm {
 public:
  TConfig_form();
  ~TConfig_form() override;

  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // ---- Published properties
  O_User* User() const { return F_User; }
  // The caller's user (null puts the screen's own back); its id and name
  // are shown.
  void SetUser(O_User* user);
  O_Module_Security_Class* Module_Security() const { return F_Module_Security; }
  // The settings edited; with settings, their module, language and look
  // are shown.
  void SetModule_Security(O_Module_Security_Class* settings);
  T_Logic Save_User2Disk() const { return F_Save_User2Disk; }
  void SetSave_User2Disk(T_Logic value) { F_Save_User2Disk = value; }

  // The process action of callers that store the settings themselves: step
  // 1 of the save, then the screen closes; nothing is stored.
  void Save_Config2User(QObject* sender);

  // ---- The look shown, by item (see kLook_Items in the source)
  // The font text or colour of a look item; "" / kNoColor for an unknown
  // name.
  std::string Look_Font(const std::string& item) const;
  T_Color Look_Color(const std::string& item) const;
  // Fills the look controls (and the hidden switches) from the defaults,
  // and copies them back (step 1 of the save without LANG).
  void Defaults2Look(const O_Defaults& defaults);
  void Look2Defaults(O_Defaults& defaults);
  // The buttons and frames of the two user-defined switches follow them.
  void Apply_User_Defined_Switches();
  O_Page_Form* Pages() const { return f_pages; }
  O_UserBtn* Button(const std::string& name) const;
  // The frame or sample of a look item; null.
  QWidget* Look_Widget(const std::string& item) const;

  // ---- Handlers
  void O_PFrmProp1StartForm(QObject* sender);
  void O_PFrmProp1DoIt(QObject* sender);
  void O_PFrmProp1After_Commit(QObject* sender);
  void USER_ID_CTRLValidate(O_PreControl* sender, T_Logic& ok);
  void MODULESChangeValue(O_PreControl* sender);
  void EDIT_CTRL_3DChangeValue(O_PreControl* sender);
  void REP_USER_DEFINED_CHECKChangeValue(O_PreControl* sender);
  void GRID_USER_DEFINED_CHECKChangeValue(O_PreControl* sender);
  void S_WHATS_PROVIDER_URLInitData(O_PreControl* sender);
  // A font button or colour frame of a look item: the dialog on its value.
  void Look_ItemClick(const std::string& item);
  void Shadow_Color_BtnClick(QObject* sender);
  void Title_Color_BtnClick(QObject* sender);
  void Defaults_BtnClick(QObject* sender);
  void Save_style_btnClick(QObject* sender);
  void Test_Mail_BtnClick(QObject* sender);
  void Test_Whats_BtnClick(QObject* sender);

 private:
  O_UserBtn* Make_Button(QWidget* parent, const std::string& name, const char* atext, const char* ltext,
                         int left, int top, int width, void (TConfig_form::*click)(QObject*));
  // The settings of the chosen module for the user: taken, reloaded from
  // their row and shown.
  void Take_Module_Security(bool reload_row);
  // Step 5 of the save.
  void Save_Style();
  // Step 1 of the save.
  void Look2Settings();
  bool Is_Logged_In_User();

  std::unique_ptr<O_User> f_own_user;
  O_User* F_User = nullptr;
  O_Module_Security_Class* F_Module_Security = nullptr;
  T_Logic F_Save_User2Disk = kLogicTrue;
  O_Page_Form* f_pages = nullptr;
  O_Look_Editor f_look;
};

// Registers the screen's definition and class.
void Register_Config_Form_Screen();

}  // namespace vdo
