// Password dates and password history over the stored parameters.
#include "session/passwords.h"

#include <algorithm>
#include <map>

#include "core/date_text.h"
#include "core/session_info.h"
#include "core/sql_text.h"
#include "core/text.h"
#include "data/query.h"
#include "session/param_data.h"
#include "session/scramble.h"
#include "session/stored_params.h"

namespace vdo {
namespace {

// Keeps two things per user in the stored parameters: the date a password's period counts from,
// and a numbered history of coded passwords. The date routines read the stored date, decide
// whether the period restarts or has run out, and write today when a new one begins. The history
// is rewritten as a whole: Add_Old_Password reads and decodes it, adjusts the list in memory and
// passes it to Save_Old_Passwords, which deletes the old rows before it numbers the new ones from
// 1.
constexpr const char* kPassword_Date = "S_PASSWORD_DATE";
constexpr const char* kPassword_Days = "S_PASSWORD_DAYS";
constexpr const char* kOld_Password = "S_OLD_PASSWORD";

// A date text that holds a digit 1 to 9.
bool date_is_set(const std::string& date) { return !Is_Zero_Num(date); }

std::string today() { return Today_Gregorian_Text(); }

std::string old_password_id(int number) { return kOld_Password + std::to_string(number); }

}  // namespace

std::string Get_Password_Date(const std::string& session_id, const std::string& user) {
  return Get_Param_Text(session_id, user, kPassword_Date);
}

int Save_Password_Date(const std::string& session_id, const std::string& user, const std::string& date) {
  return Save_Param(session_id, kAll_Slot, kAll_Slot, user, kPassword_Date, date);
}

int Set_Password_Date(const std::string& session_id, const std::string& user, const std::string& first,
                      const std::string& second, int days) {
  if (days <= 0) return 0;
  const std::string stored = Get_Password_Date(session_id, user);
  std::string date = stored;
  if (!date_is_set(stored) || first != second) date = today();
  // A second change on the same day finds today already stored, so no write is made.
  if (date == stored) return 0;
  return Save_Password_Date(session_id, user, date);
}

int Check_Password_Age(const std::string& session_id, const std::string& user, T_Logic flag, std::string& date) {
  const int days = Get_Param_Int(session_id, kPassword_Days);
  if (days <= 0) return 0;
  date = Get_Password_Date(session_id, user);
  // Year-first date texts sort in calendar order, so a plain text comparison is enough. With
  // 2024-01-01 and 30 days the limit is 2024-01-31: that day still returns 0, 2024-02-01 returns
  // the error.
  if (date_is_set(date)) return Add_Days_In_Calendar(GREGORIAN, date, days) < today() ? kErr_Password_Expired : 0;
  if (flag != kLogicTrue) return 0;
  date = today();
  return Save_Password_Date(session_id, user, date);
}

int Get_Old_Passwords(const std::string& session_id, const std::string& user, int count, TStringList& list) {
  list.clear();
  if (count <= 0) return 0;
  TStringList ids;
  for (int n = 1; n <= count; ++n) ids.push_back(old_password_id(n));
  O_Data_Table rows;
  const bool real = Not_Null_Value(user);
  if (const int rc = Read_Params_Table(session_id, user, user, ids, rows, true, real, !real); rc != 0) return rc;
  // The first row of each id, as a read of that id alone would take it.
  std::map<std::string, std::string> values;
  // emplace keeps the value already held for a key, so the order of the rows decides which
  // duplicate counts.
  for (int row = 0; row < rows.Rows_Count(); ++row)
    values.emplace(Upper_Text(rows.Get_Cell_AsText("PARAM_ID", row)), rows.Get_Cell_AsText("PARAM_VAL", row));
  // Walking the ids keeps number order; the map sorts as text and would put "S_OLD_PASSWORD10"
  // before "S_OLD_PASSWORD2". A missing number leaves no gap: with 1 and 3 stored, the list gets
  // two lines.
  for (const std::string& id : ids) {
    auto found = values.find(id);
    if (found != values.end() && !found->second.empty()) list.push_back(Decode_Password(found->second));
  }
  return 0;
}

int Delete_Old_Passwords(const std::string& session_id, const std::string& user) {
  // As every delete builder: nothing runs once the session has failed.
  if (const int error_no = Get_Session_Error_No(session_id); error_no != 0) return error_no;
  O_Query query;
  // An underscore is a wildcard in LIKE and the prefix contains two, hence the escape character.
  query.SQL() = {"Delete From &S_PARAM_TBL", "where (USER_NO=:O_USER)", "and (PARAM_ID Like :O_ID ESCAPE \"!\")"};
  query.Params().Set_Text("O_USER", user);
  query.Params().Set_Text("O_ID", Like_Prefix_Pattern(kOld_Password));
  return query.Exec_Query(session_id);
}

int Save_Old_Passwords(const std::string& session_id, const std::string& user, int count,
                       const TStringList& list) {
  if (const int rc = Delete_Old_Passwords(session_id, user); rc != 0) return rc;
  // A negative count becomes 0 here, as it would otherwise turn into a huge unsigned length. Blank
  // lines go after the cut, so they use up places: count 3 with A, blank, B, C stores A and B.
  TStringList kept(list.begin(), list.begin() + std::min<std::size_t>(list.size(), count > 0 ? count : 0));
  std::erase_if(kept, [](const std::string& line) { return Is_Empty_Text(line); });
  const std::string comp = Get_Session_Comp_Id(session_id);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const int rc = Store_Param(session_id, "00", comp, user, old_password_id(static_cast<int>(i) + 1),
                               Code_Password(kept[i]));
    if (rc != 0) return rc;
  }
  return 0;
}

int Add_Old_Password(const std::string& session_id, const std::string& user, int count,
                     const std::string& password) {
  if (count <= 0) return 0;
  TStringList earlier;
  if (const int rc = Get_Old_Passwords(session_id, user, count, earlier); rc != 0) return rc;
  // The read returns at most count lines, so dropping one makes room. With count 3, the list A, B,
  // C plus D is saved as B, C, D under numbers 1 to 3.
  if (static_cast<int>(earlier.size()) >= count) earlier.erase(earlier.begin());
  earlier.push_back(password);
  return Save_Old_Passwords(session_id, user, count, earlier);
}

}  // namespace vdo
