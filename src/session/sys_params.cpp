// System parameters: the keys with their defaults, the global instance and
// the language and switch routines on it.
#include "session/sys_params.h"

#include "core/globals.h"

namespace vdo {

namespace {

// Builds the full key list with its defaults and gives the language and switch routines one shared
// instance to work on. Those routines reach it through `Main_Sys_Params`, which looks at this
// pointer on each call, so an object installed by `Set_Main_Sys_Params` takes effect at once.
// While the pointer is null they read and change a fallback object instead.
o_main_sys_params* g_params = nullptr;

}  // namespace

o_main_sys_params::o_main_sys_params(const std::string& program_folder) {
  const std::string folder = program_folder.empty() ? Exe_Folder() : program_folder;
  // Creation order is lookup order (see the header): keep it.
  add_param_logic("_USE_ALARM", kLogicFalse);
  add_param_logic("_OLD_DATE_PREFIX", kLogicFalse);
  add_param_logic("S_CODED_DATA", kLogicFalse);
  add_param_logic("_REPLICATION", kLogicFalse);
  add_param_logic("_FORM_TRANS_LOG", kLogicFalse);
  add_param_logic("S_READ_ONLY", kLogicFalse);
  add_param_logic("_ADD_SITE_FLD", kLogicFalse);
  add_param_logic("S_USE_CONSOLID_COMP", kLogicTrue);
  add_param_logic("S_IGNORE_INCR_SEARCH", kLogicFalse);
  add_param_logic("_USE_OUTLOOK_MAIL", kLogicFalse);
  add_param_logic("S_PASSWORD_COMPOUND", kLogicFalse);
  add_param_int("S_PASSWORD_LEN", 0);
  add_param_int("S_PASSWORD_DAYS", 0);
  add_param_int("S_OLD_PASSWORD_TIMES", 0);
  add_param_int("S_LANG1", Language2Int(ARABIC));
  add_param_int("S_LANG2", Language2Int(LATIN));
  // The directions are keys of their own: `SetLang1` and `SetLang2` leave them alone, so a change
  // of language must set the matching direction too.
  add_param_int("S_Lang1_Direction", 0);
  add_param_int("S_Lang2_Direction", 1);
  add_param_text("S_CAPTION_TEXT_CATEGORY", "");
  add_param_logic("S_USE_CAPTION_TEXT", kLogicTrue);
  add_param_logic("S_USE_SITE", kLogicTrue);
  add_param_logic("S_SINGLE_SITE", kLogicFalse);
  add_param_logic("S_Use_Ctrl_Security", kLogicFalse);
  add_param_logic("S_CLOSE_LEVEL", kLogicFalse);
  add_param_logic("S_OUTLOOK_INSTALLED", kLogicFalse);
  add_param_logic("S_USE_CONCURENCY", kLogicFalse);
  add_param_logic("S_NOT_CLOSED_PROG", kLogicFalse);
  add_param_int("S_comp_logo_width", 0);
  add_param_int("S_comp_logo_HEIGHT", 0);
  // Added as a boolean because `Show_Menu_area` reads it with `get_param_boolean`; the adder and
  // the getter of a key must stay the same kind.
  add_param_boolean("_SHOW_MENU_BUTTONS", false);
  add_param_logic("S_Fast_Form_start_PARAM", kLogicFalse);
  add_param_logic("S_USE_BAREED", kLogicFalse);
  add_param_num("SYS_BAREED_INTERVAL", 3);
  add_param_num("SYS_BAREED_LOAD_DAYS", 10);
  add_param_logic("S_ORG_USE_BAREED", kLogicFalse);
  add_param_logic("S_CHECK_OUTLOOK", kLogicTrue);
  add_param_logic("_IMAGE2FILE", kLogicFalse);
  // Plain concatenation, so a given folder must end with its separator: "app/" gives
  // "app/IMAGES/", but "app" gives "appIMAGES/".
  add_param_text("_IMAGE_PATH", folder + "IMAGES/");
  add_param_logic("_ASSIGN_FORM2TAB", kLogicFalse);
  add_param_boolean("S_IGNORE_TABLE_EXIST_", false);
  add_param_int("S_FOCUS_COLOR", 16777215);
  add_param_text("S_SMTP_SERVER_NAME", "");
  add_param_int("S_SMTP_PORT_NO", 0);
  add_param_text("S_SMTP_USER_NAME", "");
  add_param_text("S_SMTP_USER_PASSWORD", "");
  add_param_text("S_SMTP_MAIL", "");
  add_param_int("S_SMTP_MODE", 0);
  add_param_text("S_WHATS_PROVIDER_URL", "");
  add_param_text("S_WHATS_USER_ID", "");
  add_param_text("S_WHATS_TOKEN", "");
}

T_Language o_main_sys_params::Lang1() const { return Int2Language(assign_asint("S_LANG1", 0)); }
T_Language o_main_sys_params::Lang2() const { return Int2Language(assign_asint("S_LANG2", 1)); }

// ---------------------------------------------------------------------------
// The global instance

o_main_sys_params& Main_Sys_Params() {
  if (g_params != nullptr) return *g_params;
  // Built on the first call made with nothing installed, then kept: a value set on it is still
  // there at the next fallback.
  static o_main_sys_params defaults;
  return defaults;
}

o_main_sys_params* Set_Main_Sys_Params(o_main_sys_params* params) {
  o_main_sys_params* previous = g_params;
  g_params = params;
  // The old object is handed back, not deleted, so the caller can reinstall or free it.
  return previous;
}

// ---------------------------------------------------------------------------
// Languages and switches

T_Language Get_First_Language() { return Main_Sys_Params().Lang1(); }
T_Language Get_Second_Language() { return Main_Sys_Params().Lang2(); }

T_Language Get_Other_Language(T_Language language) {
  const o_main_sys_params& params = Main_Sys_Params();
  // With the defaults, ARABIC gives LATIN, while LATIN and any third language give ARABIC.
  return language == params.Lang1() ? params.Lang2() : params.Lang1();
}

int Get_Language_Direction(T_Language language) {
  const o_main_sys_params& params = Main_Sys_Params();
  // Tested first, so the first direction wins when both keys hold the same language.
  if (language == params.Lang1()) return params.Lang1_Direction();
  if (language == params.Lang2()) return params.Lang2_Direction();
  return 1;
}

T_Logic Suspend_Bareed() {
  o_main_sys_params& params = Main_Sys_Params();
  const T_Logic old = params.use_Bareed();
  // The save must come before the switch-off, or the value to restore would be lost.
  params.Setorg_use_Bareed(old);
  params.Setuse_Bareed(kLogicFalse);
  return old;
}

void Resume_Bareed() {
  o_main_sys_params& params = Main_Sys_Params();
  // Needs an earlier `Suspend_Bareed`: the saved key starts as false, so a resume alone turns the
  // mail off.
  params.Setuse_Bareed(params.org_use_Bareed());
}

void Disable_Concurency() { Main_Sys_Params().Setuse_concurency(kLogicFalse); }
// Unlike the pair above, nothing is saved: this turns the switch on whatever it was before the
// disable.
void Enable_Concurency() { Main_Sys_Params().Setuse_concurency(kLogicTrue); }

}  // namespace vdo
