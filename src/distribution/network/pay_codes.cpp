// Numbering and checking payment codes (see pay_codes.h).
#include "distribution/network/pay_codes.h"

#include <algorithm>
#include <vector>

#include "core/code_format.h"
#include "core/date_text.h"
#include "core/dialect.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/sql_text.h"
#include "core/status.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/prepared_writes.h"
#include "data/query.h"
#include "data/statements.h"
#include "distribution/network/network_progress.h"
#include "distribution/network/pay_reads.h"
#include "distribution/network/pay_rules.h"
#include "distribution/network/row_stream.h"

namespace vdo {
namespace {

constexpr const char* kNet_Table = "DS_MONTH_DISTR_NET_BONUS_TBL";

// The highest code of the months before `month`: its value, or -1 when
// there is none. A read's status otherwise.
int highest_earlier_code(const std::string& session_id, const std::string& month, long long& code) {
  code = -1;
  // Texts that begin with a digit, greatest first; the first made only of
  // digits is the one (the rest is never read).
  O_Query query;
  query.set_read_on_demand(true);
  query.SQL() = {"Select A.LNAME From &DS_MONTH_DISTR_NET_BONUS_TBL A", " Where A.PERIOD_DATE < :PERIOD_DATE",
                 " And A.LNAME >= \"0\" And A.LNAME < \":\"", " Order By A.LNAME Desc"};
  query.Params().Set_Text("PERIOD_DATE", month);
  if (int rc = query.Open_Query(session_id); rc != 0) return rc;
  for (; !query.Eof(); query.Next()) {
    const std::string text = query.Stored_Text("LNAME");
    if (!Is_Pay_Code(text)) continue;
    // A code longer than the limit's digits is past the limit anyway.
    code = text.size() > 9 ? kPay_Code_Limit : std::stoll(text);
    break;
  }
  return query.Read_Status();
}

std::string padded(long long code, int width) {
  std::string text = std::to_string(code);
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
  return text;
}

struct Code_Row {
  std::string distr_id, bonus_type, serial;
};

// Rows numbered by one statement (five values each, within the 999 an
// older SQLite binds).
constexpr std::size_t kCodes_Per_Statement = 150;

// The statement numbering rows [from, to) of the month: the rows' keys,
// codes and new S_SERIALs joined to the table. Its text is the same for
// every statement of as many rows, so it is prepared once and kept
// (data/prepared_writes.h); later statements bind their values by position.
struct Codes_Write final : Table_Write {
  Codes_Write(const std::string& session_id, const std::string& month, const std::vector<Code_Row>& rows,
              std::size_t from, std::size_t to, const std::vector<std::string>& codes, const std::string& today,
              const std::string& user)
      : f_session_id(session_id), f_from(from), f_to(to) {
    // The values in the order the lines name them.
    const auto add = [&](std::string name, const std::string& value) {
      Sql_Param& p = f_values.emplace_back();
      p.name = std::move(name);
      p.value = value;
    };
    f_values.reserve((to - from) * 5 + 4);
    for (std::size_t i = from; i < to; ++i) {
      const std::string p = "R" + std::to_string(i - from) + "_";
      add(p + "D", rows[i].distr_id);
      add(p + "T", rows[i].bonus_type);
      add(p + "S", rows[i].serial);
      add(p + "C", codes[i - from]);
      add(p + "N", New_Unique_Id());
    }
    add("PERIOD_DATE", month);
    add("LAST_DATE", today);
    add("LAST_USER", user);
    add("SENT", "0");
  }
  void values(Sql_Params& out) override {
    for (Sql_Param& p : f_values) out.push_back(std::move(p));
  }
  Sql_Lines statement() override {
    Sql_Lines stmt;
    TStringList values;
    for (std::size_t i = f_from; i < f_to; ++i) {
      const std::string p = "R" + std::to_string(i - f_from) + "_";
      values.push_back(std::string(i == f_from ? " Select " : " Union All Select ") + ":" + p + "D As D, :" + p +
                       "T As T, :" + p + "S As S, :" + p + "C As C, :" + p + "N As N");
    }
    const std::string on =
        "T.DISTR_ID = V.D And T.PERIOD_DATE = :PERIOD_DATE And T.BONUS_TYPE = V.T And T.S_SERIAL = V.S";
    TStringList& sql = stmt.lines;
    if (Dialect_Of(Norm_Driver_Text(Get_Session_Native_Driver(f_session_id))).rows_one_by_one) {
      // SQLite: an update from the joined rows.
      sql = {"Update &DS_MONTH_DISTR_NET_BONUS_TBL As T",
             " Set LNAME = V.C, S_SERIAL = V.N, LAST_DATE = :LAST_DATE, LAST_USER = :LAST_USER, SENT = :SENT",
             " From ("};
      sql.insert(sql.end(), values.begin(), values.end());
      sql.push_back(" ) V Where " + on);
    } else {
      sql = {"Update &DS_MONTH_DISTR_NET_BONUS_TBL T Join ("};
      sql.insert(sql.end(), values.begin(), values.end());
      sql.push_back(" ) V On " + on);
      sql.push_back(" Set T.LNAME = V.C, T.S_SERIAL = V.N, T.LAST_DATE = :LAST_DATE, T.LAST_USER = :LAST_USER,"
                    " T.SENT = :SENT");
    }
    stmt.params = std::move(f_values);
    return stmt;
  }
  const std::string& f_session_id;
  std::size_t f_from, f_to;
  Sql_Params f_values;
};

// Writes the rows [from, to) of the month, each its own code and a new
// S_SERIAL with the audit columns an update through the builders writes,
// by one statement joining the table to the rows' keys and codes. 0; the
// statement's status; kErr_No_Data (the session's write marked failed)
// when a row was not found by its key.
int write_codes(const std::string& session_id, const std::string& month, const std::vector<Code_Row>& rows,
                std::size_t from, std::size_t to, const std::vector<std::string>& codes, const std::string& today,
                const std::string& user) {
  Codes_Write write(session_id, month, rows, from, to, codes, today, user);
  std::string shape = "C";
  Append_Shape_Part(shape, Norm_Driver_Text(Get_Session_Native_Driver(session_id)));
  Append_Shape_Part(shape, std::to_string(to - from));
  long long affected = 0;
  if (const int rc = run_table_write(session_id, kNet_Table, shape, write, &affected); rc != 0) return rc;
  if (affected == static_cast<long long>(to - from)) return 0;
  Set_Session_Error_No(session_id, kErr_No_Data);
  return kErr_No_Data;
}

}  // namespace

bool Is_Pay_Code(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

int Generate_Period_Pay_Codes(const std::string& session_id, const std::string& date) {
  if (int rc = Check_Pay_Date(date); rc != 0) return rc;
  const std::string month = Month_First_Date(date);
  const int m = Month_Of_Date(month);
  O_Network_Progress& progress = Network_Progress();
  progress.Show_Process_Caption("Processing Data", "Processing Data");

  progress.Show_Process_Caption2("Loading Data", "Loading Data");
  std::vector<Code_Row> rows;
  int rc = Pay_Each_Row(session_id,
                        {"Select A.DISTR_ID, A.BONUS_TYPE, A.S_SERIAL From &DS_MONTH_DISTR_NET_BONUS_TBL A",
                         " Where A.PERIOD_DATE = :PERIOD_DATE", " Order By A.S_SERIAL, A.DISTR_ID, A.BONUS_TYPE"},
                        {{"PERIOD_DATE", month}}, [&](const O_Stream_Row& q) {
                          rows.push_back({q.Stored_Text("DISTR_ID"), q.Stored_Text("BONUS_TYPE"),
                                          q.Stored_Text("S_SERIAL")});
                        });
  long long highest = -1;
  if (rc == 0) rc = highest_earlier_code(session_id, month, highest);
  if (rc != 0) {
    progress.End_Process();
    return rc;
  }

  progress.Show_Process_Caption2("filling Data", "filling Data");
  const long long base = m + 1150;
  long long next = highest >= 0 ? highest + m + 10 : base;
  if (next >= kPay_Code_Limit) next = base;
  int width = 6;
  if (const O_Dict* dict = Get_Dict_By_Id(session_id, "DS_OTP"); dict != nullptr && dict->Format().Length() > 0)
    width = dict->Format().Length();

  progress.Show_Process_Caption2("Saving Data", "Saving Data");
  const std::string today = Today_Gregorian_Text();
  const std::string user = Get_Session_User_Id(session_id);
  for (std::size_t from = 0; rc == 0 && from < rows.size(); from += kCodes_Per_Statement) {
    const std::size_t to = std::min(rows.size(), from + kCodes_Per_Statement);
    std::vector<std::string> codes;
    codes.reserve(to - from);
    for (std::size_t i = from; i < to; ++i) {
      codes.push_back(padded(next, width));
      if (++next >= kPay_Code_Limit) next = base;
    }
    rc = write_codes(session_id, month, rows, from, to, codes, today, user);
  }
  progress.End_Process();
  return rc;
}

int Check_Bonus_Pay_Code(const std::string& session_id, const std::string& distr_id, const std::string& code,
                         const std::string& period_date) {
  if (Is_Null_Value(code)) return kDS_Invalid_OTP;
  if (int rc = Check_Pay_Distr_Id(distr_id); rc != 0) return rc;
  if (int rc = Check_Pay_Date(period_date); rc != 0) return rc;
  bool found = false;
  const int rc = Pay_Each_Row(session_id,
                              {"Select A.LNAME From &DS_MONTH_DISTR_NET_BONUS_TBL A",
                               " Where A.PERIOD_DATE = :PERIOD_DATE", " And A.DISTR_ID = :DISTR_ID",
                               " And A.LNAME = :CODE"},
                              {{"PERIOD_DATE", period_date}, {"DISTR_ID", distr_id}, {"CODE", code}},
                              [&](const O_Stream_Row&) { found = true; });
  if (rc != 0) return rc;
  return found ? 0 : kDS_Invalid_OTP;
}

}  // namespace vdo
