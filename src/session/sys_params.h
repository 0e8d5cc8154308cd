// System parameters: the installation-wide switches and settings (mail and
// messaging gateway, the two languages and their text directions, sites and
// consolidation, captions, passwords, pictures, internal mail, screen
// switches) kept as one name=value list with typed properties.
//
// `o_main_sys_params` is created with every key and its default, in a fixed
// order. The order matters: a lookup by name takes the first line that
// begins with the name (the rule of `o_param_list`), so "S_LANG1" must stand
// before "S_Lang1_Direction". The stored parameters of the database
// overwrite the values at log-in; keys without a stored value keep their
// defaults.
//
// One global instance, `Main_Sys_Params()`, lives from the session
// subsystem's start-up to its shutdown; every basic session record owns one
// more. The language routines below always read the global instance.
#pragma once

#include <string>
#include <string_view>

#include "core/enums.h"
#include "core/param_list.h"
#include "core/types.h"

namespace vdo {

class o_main_sys_params : public o_param_list {
 public:
  // Every key with its default; "_IMAGE_PATH" is `program_folder` +
  // "IMAGES/" (the folder of the running program when empty).
  explicit o_main_sys_params(const std::string& program_folder = "");

  // ---- Mail and messaging gateway
  std::string smtp_mail_server() const { return get_param_text("S_SMTP_SERVER_NAME"); }
  void Setsmtp_mail_server(std::string_view v) { add_param_text("S_SMTP_SERVER_NAME", v); }
  // -1 when the key is missing.
  int smtp_mail_port() const { return assign_asint("S_SMTP_PORT_NO", -1); }
  void Setsmtp_mail_port(int v) { add_param_int("S_SMTP_PORT_NO", v); }
  std::string smtp_user() const { return get_param_text("S_SMTP_USER_NAME"); }
  void Setsmtp_user(std::string_view v) { add_param_text("S_SMTP_USER_NAME", v); }
  std::string smtp_password() const { return get_param_text("S_SMTP_USER_PASSWORD"); }
  void Setsmtp_password(std::string_view v) { add_param_text("S_SMTP_USER_PASSWORD", v); }
  std::string smtp_send_mail() const { return get_param_text("S_SMTP_MAIL"); }
  void Setsmtp_send_mail(std::string_view v) { add_param_text("S_SMTP_MAIL", v); }
  // -1 when the key is missing.
  int smtp_mode() const { return assign_asint("S_SMTP_MODE", -1); }
  void Setsmtp_mode(int v) { add_param_int("S_SMTP_MODE", v); }
  std::string whats_provider_url() const { return get_param_text("S_WHATS_PROVIDER_URL"); }
  void Setwhats_provider_url(std::string_view v) { add_param_text("S_WHATS_PROVIDER_URL", v); }
  std::string whats_user() const { return get_param_text("S_WHATS_USER_ID"); }
  void Setwhats_user(std::string_view v) { add_param_text("S_WHATS_USER_ID", v); }
  std::string whats_token() const { return get_param_text("S_WHATS_TOKEN"); }
  void Setwhats_token(std::string_view v) { add_param_text("S_WHATS_TOKEN", v); }
  T_Logic Use_Outlook_Mail() const { return get_param_logic("_USE_OUTLOOK_MAIL"); }
  void SetUse_Outlook_Mail(T_Logic v) { add_param_logic("_USE_OUTLOOK_MAIL", v); }
  T_Logic Outlook_is_Installed() const { return get_param_logic("S_OUTLOOK_INSTALLED"); }
  void SetOutlook_is_Installed(T_Logic v) { add_param_logic("S_OUTLOOK_INSTALLED", v); }
  T_Logic Check_outlook() const { return get_param_logic("S_CHECK_OUTLOOK"); }
  void SetCheck_outlook(T_Logic v) { add_param_logic("S_CHECK_OUTLOOK", v); }

  // ---- Languages (stored as their integer codes; a missing key reads as
  // the default named in the constructor, 0 for the directions)
  T_Language Lang1() const;
  void SetLang1(T_Language v) { add_param_int("S_LANG1", Language2Int(v)); }
  T_Language Lang2() const;
  void SetLang2(T_Language v) { add_param_int("S_LANG2", Language2Int(v)); }
  // 0 right to left, 1 left to right.
  int Lang1_Direction() const { return assign_asint("S_Lang1_Direction", 0); }
  void SetLang1_Direction(int v) { add_param_int("S_Lang1_Direction", v); }
  int Lang2_Direction() const { return assign_asint("S_Lang2_Direction", 0); }
  void SetLang2_Direction(int v) { add_param_int("S_Lang2_Direction", v); }
  std::string Caption_Text_Category() const { return get_param_text("S_CAPTION_TEXT_CATEGORY"); }
  void SetCaption_Text_Category(std::string_view v) { add_param_text("S_CAPTION_TEXT_CATEGORY", v); }
  T_Logic Use_Caption_Text() const { return get_param_logic("S_USE_CAPTION_TEXT"); }
  void SetUse_Caption_Text(T_Logic v) { add_param_logic("S_USE_CAPTION_TEXT", v); }

  // ---- Sites, companies and data
  T_Logic Use_Site_ID() const { return get_param_logic("S_USE_SITE"); }
  void SetUse_Site_ID(T_Logic v) { add_param_logic("S_USE_SITE", v); }
  T_Logic single_Site() const { return get_param_logic("S_SINGLE_SITE"); }
  void Setsingle_Site(T_Logic v) { add_param_logic("S_SINGLE_SITE", v); }
  T_Logic Add_Site_Field() const { return get_param_logic("_ADD_SITE_FLD"); }
  void SetAdd_Site_Field(T_Logic v) { add_param_logic("_ADD_SITE_FLD", v); }
  T_Logic Use_Consolid_Comp() const { return get_param_logic("S_USE_CONSOLID_COMP"); }
  void SetUse_Consolid_Comp(T_Logic v) { add_param_logic("S_USE_CONSOLID_COMP", v); }
  T_Logic Coded_Data() const { return get_param_logic("S_CODED_DATA"); }
  void SetCoded_Data(T_Logic v) { add_param_logic("S_CODED_DATA", v); }
  T_Logic Replication() const { return get_param_logic("_REPLICATION"); }
  void SetReplication(T_Logic v) { add_param_logic("_REPLICATION", v); }
  T_Logic Read_Only() const { return get_param_logic("S_READ_ONLY"); }
  void SetRead_Only(T_Logic v) { add_param_logic("S_READ_ONLY", v); }
  T_Logic Form_Trans_Log() const { return get_param_logic("_FORM_TRANS_LOG"); }
  void SetForm_Trans_Log(T_Logic v) { add_param_logic("_FORM_TRANS_LOG", v); }
  T_Logic old_Date_Prefix() const { return get_param_logic("_OLD_DATE_PREFIX"); }
  void Setold_Date_Prefix(T_Logic v) { add_param_logic("_OLD_DATE_PREFIX", v); }
  bool ignore_table_exist() const { return get_param_boolean("S_IGNORE_TABLE_EXIST_"); }
  void Setignore_table_exist(bool v) { add_param_boolean("S_IGNORE_TABLE_EXIST_", v); }

  // ---- Security, passwords and screens
  T_Logic Use_Ctrl_Security() const { return get_param_logic("S_Use_Ctrl_Security"); }
  void SetUse_Ctrl_Security(T_Logic v) { add_param_logic("S_Use_Ctrl_Security", v); }
  T_Logic Use_Close_Level() const { return get_param_logic("S_CLOSE_LEVEL"); }
  void SetUse_Close_Level(T_Logic v) { add_param_logic("S_CLOSE_LEVEL", v); }
  T_Logic Ignore_Incremental_Search() const { return get_param_logic("S_IGNORE_INCR_SEARCH"); }
  void SetIgnore_Incremental_Search(T_Logic v) { add_param_logic("S_IGNORE_INCR_SEARCH", v); }
  T_Logic Fast_Form_start() const { return get_param_logic("S_Fast_Form_start_PARAM"); }
  void SetFast_Form_start(T_Logic v) { add_param_logic("S_Fast_Form_start_PARAM", v); }
  T_Logic assign_form2tab() const { return get_param_logic("_ASSIGN_FORM2TAB"); }
  void Setassign_form2tab(T_Logic v) { add_param_logic("_ASSIGN_FORM2TAB", v); }
  bool Show_Menu_area() const { return get_param_boolean("_SHOW_MENU_BUTTONS"); }
  void SetShow_Menu_area(bool v) { add_param_boolean("_SHOW_MENU_BUTTONS", v); }
  T_Logic use_concurency() const { return get_param_logic("S_USE_CONCURENCY"); }
  void Setuse_concurency(T_Logic v) { add_param_logic("S_USE_CONCURENCY", v); }
  T_Logic not_closed_prog() const { return get_param_logic("S_NOT_CLOSED_PROG"); }
  void Setnot_closed_prog(T_Logic v) { add_param_logic("S_NOT_CLOSED_PROG", v); }
  T_Logic use_alarm() const { return get_param_logic("_USE_ALARM"); }
  void Setuse_alarm(T_Logic v) { add_param_logic("_USE_ALARM", v); }

  // ---- Pictures and internal mail
  T_Logic Images_to_Files() const { return get_param_logic("_IMAGE2FILE"); }
  void SetImages_to_Files(T_Logic v) { add_param_logic("_IMAGE2FILE", v); }
  std::string Images_Path() const { return get_param_text("_IMAGE_PATH"); }
  void SetImages_Path(std::string_view v) { add_param_text("_IMAGE_PATH", v); }
  // Not created with the others: empty unless the key was added.
  std::string background_Images_Path() const { return get_param_text("_IMAGE_BACKGROUND_PATH"); }
  void Setbackground_Images_Path(std::string_view v) { add_param_text("_IMAGE_BACKGROUND_PATH", v); }
  int comp_logo_width() const { return assign_asint("S_comp_logo_width", 0); }
  void Setcomp_logo_width(int v) { add_param_int("S_comp_logo_width", v); }
  int comp_logo_height() const { return assign_asint("S_comp_logo_HEIGHT", 0); }
  void Setcomp_logo_height(int v) { add_param_int("S_comp_logo_HEIGHT", v); }
  T_Logic use_Bareed() const { return get_param_logic("S_USE_BAREED"); }
  void Setuse_Bareed(T_Logic v) { add_param_logic("S_USE_BAREED", v); }
  T_Logic org_use_Bareed() const { return get_param_logic("S_ORG_USE_BAREED"); }
  void Setorg_use_Bareed(T_Logic v) { add_param_logic("S_ORG_USE_BAREED", v); }
  // The whole part of the stored number; 3 when the key is missing.
  long double Bareed_interval() const { return assign_asint("SYS_BAREED_INTERVAL", 3); }
  void SetBareed_interval(long double v) { add_param_num("SYS_BAREED_INTERVAL", v); }
  // 0 when the key is missing.
  long double Bareed_load_days() const { return assign_asnum("SYS_BAREED_LOAD_DAYS", 0); }
  void SetBareed_load_days(long double v) { add_param_num("SYS_BAREED_LOAD_DAYS", v); }
};

// The global system parameters. Between start-up and shutdown the instance
// the session subsystem created; outside them one that holds the defaults.
o_main_sys_params& Main_Sys_Params();
// Makes `params` the global instance (not owned; null goes back to the
// defaults) and returns the one set before. Used by start-up and shutdown.
o_main_sys_params* Set_Main_Sys_Params(o_main_sys_params* params);

// ---- Languages (always the global instance)

// `Lang1` / `Lang2`.
T_Language Get_First_Language();
T_Language Get_Second_Language();
// `Lang2` for `Lang1`, `Lang1` for any other language.
T_Language Get_Other_Language(T_Language language);
// `Lang1_Direction` for `Lang1`, else `Lang2_Direction` for `Lang2`, else 1
// (left to right).
int Get_Language_Direction(T_Language language);

// ---- Switches of the global instance

// Saves `use_Bareed` in `org_use_Bareed`, turns the internal mail off and
// returns the value it had. Two suspends in a row save the "0" of the
// first, so the mail stays off after the resume.
T_Logic Suspend_Bareed();
// `use_Bareed` back from `org_use_Bareed`.
void Resume_Bareed();
// `use_concurency` "0" / "1".
void Disable_Concurency();
void Enable_Concurency();

}  // namespace vdo
