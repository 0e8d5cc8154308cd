// The record-in-use registry (see rec_in_use.h).
#include "forms/engine/rec_in_use.h"

#include <QVariant>
#include <functional>

#include "controls/base/form_base.h"
#include "core/err_log.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/record_save.h"
#include "data/statements.h"
#include "data/session_trans.h"
#include "data/transactions.h"
#include "session/instance_marker.h"

namespace vdo {

namespace {

constexpr const char* kTable = "S_CONCURENCY_TBL";
// The screen's property that keeps the number of its lock name.
constexpr const char* kLock_No_Property = "vdo_rec_lock_no";

// Runs `work` inside a session transaction (nested in the caller's when one
// is open). A failure becomes the session's error number, so that the
// outermost transaction rolls back; success, or a number already set,
// leaves the number as it was.
// Returns the work's failure, else the status of ending an outermost
// transaction (a failed commit), else 0.
int In_Session_Trans(const std::string& session_id, const std::function<int()>& work) {
  const bool outermost = Session_In_Transaction(session_id) <= 0;
  int result = Start_Session_Trans(session_id);
  if (result == 0) result = work();
  // A number the caller set first stays: it is the one its save reports.
  if (result != 0 && Get_Session_Error_No(session_id) == 0) Set_Session_Error_No(session_id, result);
  const int ended = End_Session_Trans(session_id);
  if (result != 0) return result;
  return outermost ? ended : 0;
}

// The first row of the registry under the lines' condition: 0 found,
// kErr_No_Data none, else the read's status.
int Find_Row(const std::string& session_id, const TStringList& condition, const O_Flds& values) {
  TStringList lines = {"Select A.INSTANCEID", std::string("From &") + kTable + " A"};
  lines.insert(lines.end(), condition.begin(), condition.end());
  return Get_Sql_First_Rec(session_id, lines, &values, nullptr);
}

// The condition of one code of the session's company.
void Code_Condition(const std::string& session_id, const std::string& dict_id, const std::string& code,
                    TStringList& lines, O_Flds& values) {
  lines.push_back("Where A.DICT_ID = ##RU_DICT_ID");
  lines.push_back("And A.COMP_ID = ##RU_COMP_ID");
  lines.push_back("And A.DICT_VALUE = ##RU_DICT_VALUE");
  values.Add_Text_Fld("RU_DICT_ID", Upper_Text(dict_id));
  values.Add_Text_Fld("RU_COMP_ID", Get_Session_Comp_Id(session_id));
  values.Add_Text_Fld("RU_DICT_VALUE", code);
}

}  // namespace

int Check_Rec_In_Use(const std::string& session_id, const std::string& dict_id, const std::string& code,
                     T_Logic others_only) {
  if (dict_id.empty()) return 0;
  TStringList lines;
  O_Flds values;
  Code_Condition(session_id, dict_id, code, lines, values);
  if (others_only == kLogicTrue) {
    lines.push_back("And A.USER_ID <> ##RU_USER_ID");
    values.Add_Text_Fld("RU_USER_ID", Get_Session_User_Id(session_id));
  }
  const int rc = Find_Row(session_id, lines, values);
  if (rc == 0) return kErr_Rec_In_Use;
  if (rc == kErr_No_Data) return 0;
  Write_Err_Log(session_id, "DB Error in check in use for dict " + dict_id + "- dict Val " + code);
  return kErr_Database;
}

int Lock_Rec(const std::string& session_id, const std::string& module_id, const std::string& dict_id,
             const std::string& form_id, const std::string& code) {
  if (dict_id.empty()) return 0;
  const std::string instance = Instance_Id();
  return In_Session_Trans(session_id, [&] {
    O_Flds keys;
    keys.Add_Text_Fld("COMP_ID", Get_Session_Comp_Id(session_id));
    keys.Add_Text_Fld("DICT_ID", Upper_Text(dict_id));
    keys.Add_Text_Fld("FORM_ID", Upper_Text(form_id));
    keys.Add_Text_Fld("DICT_VALUE", code);
    keys.Add_Text_Fld("INSTANCEID", instance);
    O_Flds data;
    data.Add_Text_Fld("USER_ID", Get_Session_User_Id(session_id));
    if (Save_Table_Rec(session_id, module_id, kTable, &keys, data) != 0) return kErr_Database;
    // Another instance may have checked the code free at the same moment:
    // its row, seen now, wins and this lock backs out.
    TStringList lines;
    O_Flds values;
    Code_Condition(session_id, dict_id, code, lines, values);
    lines.push_back("And A.INSTANCEID <> ##RU_INSTANCEID");
    values.Add_Text_Fld("RU_INSTANCEID", instance);
    const int rc = Find_Row(session_id, lines, values);
    if (rc == 0) return kErr_Rec_In_Use;
    return rc == kErr_No_Data ? 0 : kErr_Database;
  });
}

int Unlock_Form_Recs(const std::string& session_id, const std::string& form_id) {
  return In_Session_Trans(session_id, [&] {
    O_Flds keys;
    keys.Add_Text_Fld("INSTANCEID", Instance_Id());
    keys.Add_Text_Fld("FORM_ID", Upper_Text(form_id));
    return Delete_Table_Recs(session_id, kTable, &keys, "") == 0 ? 0 : kErr_Database;
  });
}

std::string Rec_Lock_Name(o_Abs_form& screen) {
  static long long given = 0;
  QVariant number = screen.property(kLock_No_Property);
  if (!number.isValid()) {
    number = QVariant(++given);
    screen.setProperty(kLock_No_Property, number);
  }
  return screen.Id() + "#" + std::to_string(number.toLongLong());
}

int Release_Screen_Recs(o_Abs_form& screen) {
  if (!screen.property(kLock_No_Property).isValid()) return 0;
  return Unlock_Form_Recs(screen.Getsession_id(), Rec_Lock_Name(screen));
}

int Remove_Stale_Recs(const std::string& session_id) {
  const std::vector<std::string> live = Live_Instance_Markers(Get_Session_Path(session_id));
  return In_Session_Trans(session_id, [&] {
    if (live.empty()) return Delete_All_Table_Recs(session_id, kTable) == 0 ? 0 : kErr_Database;
    TStringList lines = {std::string("Delete From &") + kTable, "Where "};
    O_Flds values;
    for (std::size_t i = 0; i < live.size(); ++i) {
      const std::string name = "RS_LIVE_" + std::to_string(i);
      if (i > 0) lines.push_back("And");
      lines.push_back("INSTANCEID <> ##" + name);
      values.Add_Text_Fld(name, Upper_Text(live[i]));
    }
    return Exec_Sql_Lines(session_id, lines, &values) == 0 ? 0 : kErr_Database;
  });
}

int Clear_Concurency_Recs(const std::string& session_id) {
  return In_Session_Trans(session_id,
                          [&] { return Delete_All_Table_Recs(session_id, kTable) == 0 ? 0 : kErr_Database; });
}

int Is_Dict_Val_Locked(const std::string&, const std::string&) { return 0; }
int Release_Dict_Locks(const std::string&, const std::string&) { return 0; }
int Lock_Dict_Val(const std::string&, const std::string&, const std::string&, const std::string&,
                  const std::string&) {
  return 0;
}
int Release_Form_Locks(const std::string&, const std::string&) { return 0; }

}  // namespace vdo
