// The operation log: type names, the fields of an operation and its screen,
// and the writer of the log rows.
#include "session/trans_log.h"

#include <set>

#include "core/codec.h"
#include "core/err_log.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/record_reads.h"
#include "data/schema.h"
#include "data/session_records.h"
#include "data/statements.h"
#include "session/platform.h"
#include "session/version.h"

namespace vdo {
namespace {

constexpr const char* kTrans_Log_Tbl = "S_TRANS_LOG_TBL";

// Names of the operation types. A type with a caption id is named by the
// caption store, the texts being its defaults; Arabic texts are UTF-8 here.
struct Op_Type_Name {
  int type;
  const char* caption_id;  // null: fixed texts
  const char* arabic;
  const char* latin;
};

constexpr Op_Type_Name kOp_Type_Names[] = {
    {1, nullptr, "دخول", "Login"},
    {2, nullptr, "دحول فاشل", "Illegal Log"},
    {6, nullptr, "تغيير كلمة السر بنجاح", "Change Password Successfull"},
    {7, nullptr, "تغيير كلمة السر  - لم تنجح العملية", "Change Password - Failed"},
    {10, "S_ADD", "إضافة", "Add"},
    {11, "S_MODIFY", "تعديل", "Modify"},
    {15, "S_DELETE", "حذف", "Delete"},
    {16, "S_PROCESS", "إجراء عملية", "Process"},
    {18, "S_PREPRINT", "طباعة نموذج", "Form Print"},
    {20, nullptr, "فتح فترة", "Open Period"},
    {21, nullptr, "فتح فترة سابقة", "Open Prev. Period"},
    {22, nullptr, "إقفال فترة", "Close Period"},
    {23, nullptr, "إقفال آخر فترة", "Close Last Open Period"},
};

// The sessions whose error log says already that the log table is missing.
std::set<std::string>& told_sessions() {
  static std::set<std::string> sessions;
  return sessions;
}

// Whether the session has the log table. Without it the session's error
// log is told once, so that the gap in the log shows.
bool has_trans_log_table(const std::string& session_id) {
  if (Check_Table_Exist(session_id, kTrans_Log_Tbl) == 0) return true;
  if (told_sessions().insert(session_id).second)
    Write_Err_Log(session_id, std::string("The operation log is off: the table ") + kTrans_Log_Tbl +
                                  " is missing, so operations are not recorded.");
  return false;
}

// The field's text when it is not blank, else `fallback`, which is added
// under the name when the list lacks the field.
std::string given_or_added(O_Flds& flds, const std::string& name, const std::string& fallback) {
  std::string text = flds.AsText(name);
  if (!Is_Empty_Text(text)) return text;
  flds.Add_Text_Fld(name, fallback);
  return fallback;
}

}  // namespace

std::string Form_Op_Type(T_Form_Operation op, T_Logic record_exists) {
  switch (op) {
    case foSave:
      return record_exists == kLogicFalse ? "10" : "11";
    case foSaveAdd:
      return "10";
    case foSaveModify:
      return "11";
    case foDelete:
      return "15";
    case foProcess:
      return "16";
    case foPrint:
      return "18";
    default:
      return "";
  }
}

void Get_Op_Type_Names(int type, std::string& aname, std::string& lname) {
  aname.clear();
  lname.clear();
  for (const Op_Type_Name& name : kOp_Type_Names) {
    if (name.type != type) continue;
    const std::string arabic = Utf8_To_Cp1256(name.arabic);
    if (name.caption_id == nullptr) {
      aname = arabic;
      lname = name.latin;
    } else {
      aname = Session_Records().Get_Caption_AText(name.caption_id, arabic);
      lname = Session_Records().Get_Caption_LText(name.caption_id, name.latin);
    }
    return;
  }
}

std::string Get_Form_Op_Name(T_Language language, T_Form_Operation op) {
  std::string aname;
  std::string lname;
  Get_Op_Type_Names(Text2Int(Form_Op_Type(op, kLogicFalse)), aname, lname);
  return language == ARABIC ? aname : lname;
}

void Add_Op_Type_Flds(const std::string& type, O_Flds& flds) {
  std::string aname;
  std::string lname;
  Get_Op_Type_Names(Text2Int(type), aname, lname);
  flds.Add_Text_Fld("OP_TYPE", type);
  flds.Add_Text_Fld("OP_ANAME", aname);
  flds.Add_Text_Fld("OP_LNAME", lname);
}

int Add_Form_Op_Flds(T_Form_Operation op, T_Logic record_exists, O_Flds& flds) {
  Add_Op_Type_Flds(Form_Op_Type(op, record_exists), flds);
  return 0;
}

int Add_Form_Name_Flds(const std::string& session_id, const std::string& dict_id, const std::string& aname,
                       const std::string& lname, O_Flds& flds) {
  const O_Dict* entry = Get_Dict_By_Id(session_id, dict_id);
  if (entry == nullptr) {
    flds.Add_Text_Fld("FORM_ANAME", aname);
    flds.Add_Text_Fld("FORM_LNAME", lname);
    return kErr_No_Data;
  }
  flds.Add_Text_Fld("FORM_ANAME", aname + " - " + entry->Obj_Name().AText());
  flds.Add_Text_Fld("FORM_LNAME", lname + " - " + entry->Obj_Name().LText());
  return 0;
}

int Write_Trans_Log(const std::string& session_id, const std::string& module_id, O_Flds& flds) {
  if (!has_trans_log_table(session_id)) return 0;

  // A version the caller gives replaces the program's; it is no column.
  const int version_index = flds.Fld_index("VERSION_NO");
  const bool version_given = version_index >= 0;
  const std::string given_version = version_given ? flds.Fld_AsText(version_index) : std::string();
  if (version_given) flds.Delete_Fld_By_Index(version_index);

  if (GetReplication(session_id) != kLogicTrue) {
    const std::string version = version_given ? given_version : Get_Version_Text();
    const std::string machine = given_or_added(flds, "MACHINE_NAME", Get_Computer_Name());
    const std::string user = given_or_added(flds, "OS_USER", Get_Windows_User_Name());
    flds.Add_Text_Fld("LNAME", "Win. User = " + user + " , Machine = " + machine);
    if (O_Fld* aname = flds.Fld_Is_Exist("ANAME"))
      aname->SetAsText(aname->AsText() + " - " + version);
    else
      flds.Add_Text_Fld("ANAME", version);
  }

  for (const char* name : {"DICT_ID", "DICT_VAL", "DICT_VAL_TYPE"}) {
    if (O_Fld* fld = flds.Fld_Is_Exist(name)) {
      if (Is_Empty_Text(fld->AsText())) fld->SetAsText("NO");
    } else {
      flds.Add_Text_Fld(name, "NO");
    }
  }
  return Insert_Table_Rec(session_id, module_id, kTrans_Log_Tbl, flds);
}

int Write_Logout_Log(const std::string& session_id, const std::string& module_id) {
  if (!has_trans_log_table(session_id)) return 0;
  O_Flds flds;
  flds.Add_Text_Fld("OP_CATEGORY", "0");
  flds.Add_Text_Fld("FORM_ANAME", Utf8_To_Cp1256("خروج من النظام"));
  flds.Add_Text_Fld("FORM_LNAME", "Logout from module");
  flds.Add_Text_Fld("OP_TYPE", "05");
  flds.Add_Text_Fld("OP_ANAME", Utf8_To_Cp1256("خروج"));
  flds.Add_Text_Fld("OP_LNAME", "Logout");
  flds.Add_Text_Fld("DICT_ID", "");
  flds.Add_Text_Fld("DICT_VAL", "");
  return Write_Trans_Log(session_id, module_id, flds);
}

void Forget_Trans_Log_Session(const std::string& session_id) { told_sessions().erase(session_id); }

void Register_Trans_Log_Schema() {
  Register_Table_Schema({kTrans_Log_Tbl,
                         {Text_Col("OP_TYPE", 10), Text_Col("OP_ANAME", 100), Text_Col("OP_LNAME", 100),
                          Text_Col("OP_CATEGORY", 10), Text_Col("FORM_ANAME", 255), Text_Col("FORM_LNAME", 255),
                          Text_Col("DICT_ID", 100), Text_Col("DICT_VAL", 100), Text_Col("DICT_VAL_TYPE", 100),
                          Text_Col("MACHINE_NAME", 100), Text_Col("OS_USER", 100), Text_Col("ANAME", 255),
                          Text_Col("LNAME", 255)},
                         {},
                         false,
                         // One index serves the purge (a user range and a
                         // date range) and covers the summary (per user, the
                         // dates, then module and type).
                         {Schema_Index{{"USER_ID", "ADD_DATE", "MODULE_ID", "OP_TYPE"}}}});
}

}  // namespace vdo
