// The late voucher and the automatic payment (see pay_late_voucher.h).
#include "distribution/network/pay_late_voucher.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <memory>
#include <string_view>
#include <utility>

#include "core/data_table.h"
#include "core/date_text.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/predicates.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/auto_number.h"
#include "data/dict_load.h"
#include "data/session_trans.h"
#include "data/table_info.h"
#include "data/transactions.h"
#include "distribution/network/pay_codes.h"
#include "distribution/network/pay_late.h"
#include "distribution/network/pay_reads.h"
#include "distribution/network/row_stream.h"
#include "session/files.h"

namespace vdo {
namespace {

// Distributors read by one statement.
constexpr std::size_t kLate_Read_Chunk = 500;

void append_late_file(const std::string& session_id, const char* file, const TStringList& lines) {
  Append_Lines_To_File(Get_Session_Path(session_id) + file, lines);
}

// What a committed voucher leaves: its block, then the check of its rows.
void after_late_commit(const std::string& session_id, const T_Late_Voucher& voucher,
                       const T_Late_Voucher_Fault& on_fault) {
  After_Session_Commit(session_id, [session_id, voucher, on_fault] {
    append_late_file(session_id, kPay_Late_Log,
                     Late_Voucher_Log_Block(voucher, Main_Data().Today_Date, Now_Time_Text()));
    if (Check_Stored_Late_Voucher(session_id, voucher.voucher, voucher.distr_id, Late_Voucher_Total(voucher)) == 0)
      return;
    append_late_file(session_id, kPay_Late_Err,
                     {Late_Voucher_Error_Line(voucher.voucher, Main_Data().Today_Date, Now_Time_Text())});
    if (on_fault) on_fault(voucher);
  });
}

// What the log needs of the vouchers the automatic payment wrote, packed
// one after another in one text: each voucher the record "voucher US
// distributor (US month US amount)... RS" (the unit and record separators),
// so that a run of hundreds of thousands keeps no object per voucher.
constexpr char kUnit = '\x1f';
constexpr char kRecord = '\x1e';
void add_logged(std::string& logged, const T_Late_Voucher& v) {
  logged += v.voucher;
  logged += kUnit;
  logged += v.distr_id;
  for (const T_Late_Voucher_Month& m : v.months) {
    logged += kUnit;
    logged += m.period_date;
    logged += kUnit;
    logged += Dec2Text(m.paid_amount);
  }
  logged += kRecord;
}

// The batch's blocks and its vouchers read back with a statement per 500
// of them; the time spent added to `phases` (when given).
void after_late_batch_commit(const std::string& session_id, std::string logged, T_Late_Pay_Phases* phases);

// ", :D0, :D1..." with the ids bound by those names.
std::string bind_ids(const std::vector<std::string>& ids, std::size_t from, std::size_t to,
                     std::vector<std::pair<std::string, std::string>>& bind) {
  std::string list;
  for (std::size_t i = from; i < to; ++i) {
    const std::string name = "D" + std::to_string(i - from);
    list += (list.empty() ? ":" : ", :") + name;
    bind.emplace_back(name, ids[i]);
  }
  return list;
}

}  // namespace

void Drop_Unpaid_Late_Months(T_Late_Voucher& voucher) {
  auto& months = voucher.months;
  months.erase(std::remove_if(months.begin(), months.end(),
                              [](const T_Late_Voucher_Month& m) { return m.paid_amount == Decimal{}; }),
               months.end());
}

int Check_Late_Voucher_Codes(const std::string& session_id, const T_Late_Voucher& voucher, int& bad_month) {
  bad_month = -1;
  if (!voucher.use_codes) return 0;
  for (std::size_t i = 0; i < voucher.months.size(); ++i) {
    const T_Late_Voucher_Month& m = voucher.months[i];
    if (!m.active || !(m.paid_amount > Decimal{})) continue;
    if (const int rc = Check_Bonus_Pay_Code(session_id, voucher.distr_id, Trim_Text(m.code), m.period_date); rc != 0) {
      bad_month = static_cast<int>(i);
      return rc;
    }
  }
  return 0;
}

std::vector<std::unique_ptr<O_Flds>> Late_Voucher_Rows(const T_Late_Voucher& voucher) {
  std::vector<std::unique_ptr<O_Flds>> rows;
  int counter = 0;
  for (const T_Late_Voucher_Month& m : voucher.months) {
    auto rec = std::make_unique<O_Flds>();
    rec->Add_Text_Fld("DS_PAY_FOR_DISTR", voucher.voucher);
    rec->Add_Text_Fld("PAID_AMOUNT", Dec2Text(m.paid_amount));
    rec->Add_Text_Fld("COUNTER", std::to_string(++counter));
    rec->Add_Text_Fld("ANAME", m.remarks);
    rec->Add_Num_Fld("MONTH_BONUS", Dec2Num(m.month_bonus));
    rec->Add_Num_Fld("PREV_PAID", Dec2Num(m.prev_paid));
    rec->Add_Date_Fld("PERIOD_DATE", m.period_date);
    rec->Add_Text_Fld("LNAME", voucher.use_codes ? Trim_Text(m.code) : m.lremarks);
    // What the grid's saved-fields event adds to every row.
    rec->Add_Text_Fld("SL_LOC_ID", voucher.sl_loc_id);
    rec->Add_Text_Fld("ID_CARD", voucher.id_card);
    rec->Add_Text_Fld("DISTR_ID", voucher.distr_id);
    rec->Add_Date_Fld("DOC_DATE", voucher.doc_date);
    rec->Add_Text_Fld("BONUS_TYPE", voucher.bonus_type);
    rec->Add_Text_Fld("DS_SHIPMENT", voucher.ds_shipment);
    if (voucher.tax_returns) rec->Add_Text_Fld("PAY_TYPE", voucher.pay_type);
    if (voucher.mode == fw_from_shipment) rec->Add_Text_Fld("SENT", "S");
    rec->Add_Text_Fld("DETAILED", "L");
    if (voucher.driven) rec->Add_Text_Fld("REC_OWNER", "O");
    rows.push_back(std::move(rec));
  }
  return rows;
}

TStringList Late_Voucher_Log_Block(const T_Late_Voucher& voucher, const std::string& today, const std::string& time) {
  TStringList lines;
  lines.push_back("Pay to distr Doc id :" + voucher.voucher + "  - date " + today + "  - time " + time);
  lines.push_back("  Distr id = " + voucher.distr_id);
  for (const T_Late_Voucher_Month& m : voucher.months)
    if (!Trim_Text(m.period_date).empty())
      lines.push_back("    Date = " + m.period_date + "  [" + Dec2Text_Decimals(m.paid_amount, 3) + "]");
  lines.push_back(std::string(100, '-'));
  return lines;
}

std::string Late_Voucher_Error_Line(const std::string& voucher, const std::string& today, const std::string& time) {
  return "Error in Pay late for distr " + voucher + " - date " + today + "  - time " + time;
}

Decimal Late_Voucher_Total(const T_Late_Voucher& voucher) {
  Dec_Sum sum;
  for (const T_Late_Voucher_Month& m : voucher.months) sum.Add(m.paid_amount);
  return sum.Total();
}

int Check_Stored_Late_Voucher(const std::string& session_id, const std::string& voucher,
                              const std::string& distr_id, Decimal total) {
  Dec_Sum stored;
  int rows = 0;
  const int rc = Pay_Each_Row(session_id,
                              {"select A.PAID_AMOUNT from &DS_PAY_FOR_DISTR_TBL A",
                               "where A.DS_PAY_FOR_DISTR = :DS_PAY_FOR_DISTR", "and A.DISTR_ID = :DISTR_ID"},
                              {{"DS_PAY_FOR_DISTR", Trim_Text(voucher)}, {"DISTR_ID", Trim_Text(distr_id)}},
                              [&](const O_Stream_Row& q) {
                                ++rows;
                                stored.Add_Num(q.AsNum("PAID_AMOUNT"));
                              });
  if (rc != 0 && rc != kErr_No_Data) return rc;
  if (rows == 0 || stored.Status() != 0) return kErr_No_Data;
  return Dec_Round(stored.Total(), 2) == Dec_Round(total, 2) ? 0 : kErr_No_Data;
}

int Write_Late_Voucher(const std::string& session_id, T_Late_Voucher& voucher, T_Pay_Refusal* refusal,
                       T_Late_Voucher_Fault on_fault) {
  T_Pay_Refusal local;
  T_Pay_Refusal& out = refusal != nullptr ? *refusal : local;
  out = T_Pay_Refusal();
  Drop_Unpaid_Late_Months(voucher);
  if (voucher.months.empty()) return out.status = kErr_Data_Empty;
  int bad = -1;
  if (const int rc = Check_Late_Voucher_Codes(session_id, voucher, bad); rc != 0) {
    out.status = rc;
    out.distr_id = voucher.distr_id;
    out.period_date = voucher.months[static_cast<std::size_t>(bad)].period_date;
    out.bonus_type = voucher.bonus_type;
    return rc;
  }
  std::vector<std::unique_ptr<O_Flds>> rows = Late_Voucher_Rows(voucher);
  std::vector<O_Flds*> pointers;
  for (const auto& r : rows) pointers.push_back(r.get());
  // The block waits for the commit: joined to the caller's transaction, or
  // of the writer's own, which has committed by the time it returns.
  const bool own = Session_In_Transaction(session_id) == 0;
  if (own && Start_Session_Trans(session_id) != 0) return out.status = Get_Session_Error_No(session_id);
  int rc = Write_Pay_Voucher(session_id, pointers, &out);
  if (rc == 0) after_late_commit(session_id, voucher, on_fault);
  if (own) {
    if (rc != 0) Set_Session_Error_No(session_id, rc);
    const int ended = End_Session_Trans(session_id);
    if (rc == 0) rc = ended;
  }
  return rc;
}

// ---------------------------------------------------------------------------
// The automatic payment

void Make_Late_Pay_Result(O_Data_Table& result) {
  result.Clear();
  result.Add_Column("DS_SHIPMENT", IS_TEXT, "DS_SHIPMENT");
  result.Add_Column("DISTR_ID", IS_TEXT, "DISTR_ID");
  result.Add_Column("DS_PAY_FOR_DISTR", IS_TEXT, "DS_PAY_FOR_DISTR");
  result.Add_Column("BONUS_AMOUNT", IS_NUMBER, "BONUS_AMOUNT");
}

namespace {

// What the automatic payment reads of a distributor's rows: his
// net-bonus rows in month order and the months paid already.
// A distributor's net-bonus row as the payment reads it.
struct Late_Net {
  std::string month, exp_date;  // the month's first day; EXP_DATE
  Decimal trans;
  bool payable = false;         // TRANS_STATUS "0"
  bool held = false;            // TRANS_STATUS "1"
  bool at_key = false;          // PERIOD_DATE stored as the month's first day
  std::string reason;           // ANAME, of a held row
};
// A payment row of the distributor.
struct Late_Paid {
  std::string month, stored;  // the month's first day; PERIOD_DATE as stored
  std::string voucher, sl_loc_id, doc_date;
  Decimal amount;
};
struct Late_Rows {
  std::vector<Late_Net> net;
  std::vector<Late_Paid> paid;
};

// The rows of the distributors (one statement per table), by distributor:
// every net-bonus row of the type from the start (held ones too, which the
// decision passes over unless shown, so that a key's reading is whole) and
// the payments of the same months, only the columns read.
int read_late_rows(const std::string& session_id, const std::vector<std::string>& ids, const std::string& type,
                   const std::string& start, std::unordered_map<std::string, Late_Rows>& rows) {
  int bad_amount = 0;
  std::vector<std::pair<std::string, std::string>> bind = {{"BONUS_TYPE", type}, {"START_DATE", start}};
  const std::string list = bind_ids(ids, 0, ids.size(), bind);
  int rc = Pay_Each_Row(
      session_id,
      {"select A.DISTR_ID, A.PERIOD_DATE, A.EXP_DATE, A.TRANS_STATUS, A.TRANS_AMOUNT, A.ANAME",
       "from &DS_MONTH_DISTR_NET_BONUS_TBL A", "where A.BONUS_TYPE = :BONUS_TYPE", "and A.PERIOD_DATE >= :START_DATE",
       "and A.DISTR_ID in (" + list + ")", "order by A.DISTR_ID, A.PERIOD_DATE, A.S_SERIAL"},
      bind, [&](const O_Stream_Row& q) {
        Late_Net r;
        r.month = Month_First_Date(q.AsDate("PERIOD_DATE"));
        r.at_key = Trim_Text(q.Stored_Text("PERIOD_DATE")) == r.month;
        r.exp_date = q.AsDate("EXP_DATE");
        const std::string status = Trim_Text(q.Stored_Text("TRANS_STATUS"));
        r.payable = status == "0";
        r.held = status == "1";
        if (r.held) r.reason = Trim_Text(q.Stored_Text("ANAME"));
        if (Num2Dec(q.AsNum("TRANS_AMOUNT"), r.trans) != 0) bad_amount = kErr_Invalid_Data;
        rows[Trim_Text(q.Stored_Text("DISTR_ID"))].net.push_back(std::move(r));
      });
  if (rc != 0 && rc != kErr_No_Data) return rc;
  rc = Pay_Each_Row(session_id,
                    {"select A.DISTR_ID, A.PERIOD_DATE, A.PAID_AMOUNT, A.DS_PAY_FOR_DISTR, A.SL_LOC_ID, A.DOC_DATE",
                     "from &DS_PAY_FOR_DISTR_TBL A", "where A.BONUS_TYPE = :BONUS_TYPE",
                     "and A.PERIOD_DATE >= :START_DATE", "and A.DISTR_ID in (" + list + ")"},
                    bind, [&](const O_Stream_Row& q) {
                      const auto it = rows.find(Trim_Text(q.Stored_Text("DISTR_ID")));
                      if (it == rows.end()) return;
                      Late_Paid& p = it->second.paid.emplace_back();
                      p.month = Month_First_Date(q.AsDate("PERIOD_DATE"));
                      p.stored = Trim_Text(q.Stored_Text("PERIOD_DATE"));
                      p.voucher = q.Stored_Text("DS_PAY_FOR_DISTR");
                      p.sl_loc_id = q.Stored_Text("SL_LOC_ID");
                      p.doc_date = q.AsDate("DOC_DATE");
                      if (Num2Dec(q.AsNum("PAID_AMOUNT"), p.amount) != 0) bad_amount = kErr_Invalid_Data;
                    });
  if (rc != 0 && rc != kErr_No_Data) return rc;
  return bad_amount;
}

// What the payment writer would read again of the voucher's keys, from
// the rows read: the net-bonus rows stored at each month and the payments
// stored at it, summed as it sums them.
void add_key_reads(const T_Late_Voucher& v, const Late_Rows& rows, std::vector<T_Pay_Key_Read>& reads) {
  for (const T_Late_Voucher_Month& m : v.months) {
    T_Pay_Key_Read& k = reads.emplace_back();
    k.distr_id = v.distr_id;
    k.period_date = m.period_date;
    k.bonus_type = v.bonus_type;
    Dec_Sum trans, paid;
    for (const Late_Net& r : rows.net) {
      if (!r.at_key || r.month != m.period_date) continue;
      ++k.net.rows;
      trans.Add(r.trans);
      if (r.held && k.net.held_rows++ == 0) k.net.held_reason = r.reason;
    }
    for (const Late_Paid& p : rows.paid) {
      if (p.stored != m.period_date) continue;
      ++k.paid.rows;
      paid.Add(p.amount);
      k.paid.voucher = std::max(k.paid.voucher, p.voucher);
      k.paid.sl_loc_id = std::max(k.paid.sl_loc_id, p.sl_loc_id);
      k.paid.doc_date = std::max(k.paid.doc_date, p.doc_date);
    }
    if (trans.Status() != 0 || paid.Status() != 0) {
      reads.pop_back();  // left to the writer's own reading
      continue;
    }
    k.net.trans_amount = trans.Total();
    k.paid.paid_amount = paid.Total();
  }
}

// `Check_Late_Bonus_Window` for the rows of one run (one rule set, type and
// reference date), each month's dates worked out once: a row inside its
// expiry is open, a row past it is open when its month's late window holds
// the reference date, and a month that is no date opens nothing.
class Late_Windows {
 public:
  Late_Windows(const T_Pay_Rules& rules, const std::string& type, const std::string& ref_date)
      : f_rules(rules), f_type(type), f_ref_date(ref_date) {}
  int check(const std::string& month, const std::string& exp_date) {
    auto at = f_months.find(month);
    if (at == f_months.end()) {
      Month m;
      m.valid = Check_Pay_Date(month) == 0 ? 0 : kErr_Invalid_Date;
      // An empty expiry lies before every reference date: the late rule alone.
      m.late = Check_Late_Bonus_Window(f_rules, f_type, f_ref_date, month, "");
      at = f_months.emplace(month, m).first;
    }
    if (at->second.valid != 0) return at->second.valid;
    return f_ref_date <= exp_date ? 0 : at->second.late;
  }

 private:
  struct Month {
    int valid = 0, late = 0;
  };
  const T_Pay_Rules& f_rules;
  const std::string& f_type;
  const std::string& f_ref_date;
  std::map<std::string, Month> f_months;
};

// The months a distributor's late table offers for payment now, as
// `Late_Voucher_Months_Of` takes them from the table `Build_Late_Bonus_Table`
// builds, with the months paying 0 dropped: the rows inside their window,
// neither held nor paid already, each paying its whole amount; none when
// the payable total lies under the cash minimum. 0, or kErr_Invalid_Data
// for a sum out of range (no months then).
int late_months_of(const T_Pay_Rules& rules, Late_Windows& windows, const std::string& type,
                   const std::string& ref_date, t_ds_from_what mode, const Late_Rows& rows,
                   const std::string& remarks, const std::string& lremarks,
                   std::vector<T_Late_Voucher_Month>& months) {
  months.clear();
  Dec_Sum this_month, late;
  bool any = false;
  for (const Late_Net& r : rows.net) {
    if (mode != fw_for_show && !r.payable) continue;  // only shown
    if (windows.check(r.month, r.exp_date) != 0) continue;
    any = true;
    if (r.held) continue;  // held: pays 0
    bool paid_before = false;
    for (const Late_Paid& p : rows.paid) paid_before = paid_before || p.month == r.month;
    if (paid_before) continue;  // paid: pays 0
    (ref_date <= r.exp_date ? this_month : late).Add(r.trans);
    if (r.trans == Decimal{}) continue;
    T_Late_Voucher_Month m;
    m.period_date = r.month;
    m.paid_amount = r.trans;
    m.month_bonus = r.trans;
    m.active = true;
    if (r.trans > Decimal{}) {
      m.remarks = remarks;
      m.lremarks = lremarks;
    }
    months.push_back(std::move(m));
  }
  if (!any || type != "1") return 0;
  if (this_month.Status() != 0 || late.Status() != 0) {
    months.clear();
    return kErr_Invalid_Data;
  }
  if (Bonus_Below_Cash_Minimum(rules, this_month.Total(), late.Total(), mode)) months.clear();
  return 0;
}

void after_late_batch_commit(const std::string& session_id, std::string logged, T_Late_Pay_Phases* phases) {
  After_Session_Commit(session_id, [session_id, logged = std::move(logged), phases] {
    const auto from = std::chrono::steady_clock::now();
    // One date and time for the batch's blocks: they are committed together.
    const std::string today = Main_Data().Today_Date;
    const std::string time = Now_Time_Text();
    TStringList errors;
    std::size_t at = 0;
    while (at < logged.size()) {
      // The next 500 vouchers: their blocks appended, their rows read back.
      std::vector<T_Late_Voucher> chunk;
      for (; at < logged.size() && chunk.size() < kLate_Read_Chunk;) {
        std::size_t end = logged.find(kRecord, at);
        if (end == std::string::npos) end = logged.size();
        const std::string_view record(logged.data() + at, end - at);
        at = end + 1;
        T_Late_Voucher& v = chunk.emplace_back();
        std::size_t part = 0;
        for (std::size_t from = 0; from <= record.size(); ++part) {
          std::size_t to = record.find(kUnit, from);
          if (to == std::string_view::npos) to = record.size();
          const std::string_view text = record.substr(from, to - from);
          from = to + 1;
          if (part == 0) v.voucher = text;
          else if (part == 1) v.distr_id = text;
          else if (part % 2 == 0) v.months.emplace_back().period_date = text;
          else Text2Dec(std::string(text), v.months.back().paid_amount);
        }
        if (part < 2) chunk.pop_back();
      }
      // The chunk's blocks in one write: their lines joined by the line end
      // the file's writer puts after each line, and after the last.
      std::string blocks;
      std::vector<std::string> numbers;
      for (const T_Late_Voucher& v : chunk) {
        for (const std::string& line : Late_Voucher_Log_Block(v, today, time)) {
          if (!blocks.empty()) blocks += "\r\n";
          blocks += line;
        }
        numbers.push_back(v.voucher);
      }
      if (!blocks.empty()) Append_Line_To_File(Get_Session_Path(session_id) + kPay_Late_Log, blocks);
      std::map<std::pair<std::string, std::string>, Dec_Sum> stored;
      std::vector<std::pair<std::string, std::string>> bind;
      const std::string list = bind_ids(numbers, 0, numbers.size(), bind);
      Pay_Each_Row(session_id,
                   {"select A.DS_PAY_FOR_DISTR, A.DISTR_ID, A.PAID_AMOUNT from &DS_PAY_FOR_DISTR_TBL A",
                    "where A.DS_PAY_FOR_DISTR in (" + list + ")"},
                   bind, [&](const O_Stream_Row& q) {
                     stored[{Trim_Text(q.Stored_Text("DS_PAY_FOR_DISTR")), Trim_Text(q.Stored_Text("DISTR_ID"))}]
                         .Add_Num(q.AsNum("PAID_AMOUNT"));
                   });
      for (const T_Late_Voucher& v : chunk) {
        const auto it = stored.find({v.voucher, v.distr_id});
        if (it != stored.end() && it->second.Status() == 0 &&
            Dec_Round(it->second.Total(), 2) == Dec_Round(Late_Voucher_Total(v), 2))
          continue;
        errors.push_back(Late_Voucher_Error_Line(v.voucher, today, time));
      }
    }
    if (!errors.empty()) append_late_file(session_id, kPay_Late_Err, errors);
    if (phases != nullptr)
      phases->log_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
  });
}

}  // namespace

std::vector<T_Late_Voucher_Month> Late_Voucher_Months_Of(const O_Data_Table& table, const std::string& remarks,
                                                         const std::string& lremarks) {
  std::vector<T_Late_Voucher_Month> months;
  // Under the cash minimum nothing is offered (the screen shows the box).
  if (table.Rows_Count() == 0 || table.Get_Cell_AsLogic("ALLOWED", 0) != kLogicTrue) return months;
  const auto dec = [&](const char* column, int row) {
    Decimal d;
    return Text2Dec(Trim_Text(table.Get_Cell_AsText(column, row)), d) == 0 ? d : Decimal{};
  };
  for (int row = 0; row < table.Rows_Count(); ++row) {
    T_Late_Voucher_Month m;
    m.period_date = table.Get_Cell_AsDate("PERIOD_DATE", row);
    m.paid_amount = dec("PAID_AMOUNT", row);
    m.month_bonus = dec("Bonus_Balance", row);
    m.prev_paid = dec("PREV_PAID", row);
    m.active = table.Get_Cell_AsLogic("ACTIVE", row) == kLogicTrue;
    const bool paying = m.paid_amount > Decimal{};
    m.remarks = paying ? remarks : table.Get_Cell_AsText("AREMARKS", row);
    m.lremarks = paying ? lremarks : table.Get_Cell_AsText("LREMARKS", row);
    months.push_back(std::move(m));
  }
  return months;
}

int Next_Pay_Voucher_Numbers(const std::string& session_id, const std::string& date, int count,
                             std::vector<std::string>& numbers) {
  numbers.clear();
  if (count <= 0) return 0;
  O_Dict* entry = Get_Dict_By_Id(session_id, "DS_PAY_FOR_DISTR");
  if (entry == nullptr) return kErr_Cannot_Generate_Key;
  std::string code;
  if (const int rc = Get_Dict_Next_Auto_Number(session_id, "SA", entry, date, code); rc != 0) return rc;
  if (Trim_Text(code).empty()) return kErr_Cannot_Generate_Key;
  const std::string prefix = Auto_Number_Prefix(session_id, "SA", entry, date, Get_Dict_System_Prefix(entry));
  numbers.push_back(code);
  while (static_cast<int>(numbers.size()) < count) {
    code = Next_Auto_Number_After(entry, prefix, code);
    if (Trim_Text(code).empty()) return kErr_Cannot_Generate_Key;
    numbers.push_back(code);
  }
  return 0;
}

int Pay_Late_Bonuses(const T_Pay_Rules& rules, const std::string& session_id, const T_Late_Pay_Request& request,
                     const T_Voucher_Numbers& numbers, O_Data_Table& result) {
  Make_Late_Pay_Result(result);
  if (request.distr_ids.empty()) return 0;
  const std::string type = Is_Empty_Text(request.bonus_type) ? "1" : request.bonus_type;
  if (int rc = Check_Pay_Bonus_Type(type); rc != 0) return rc;
  if (Check_Pay_Date(request.ref_date) != 0 || Check_Pay_Date(request.doc_date) != 0) return kErr_Invalid_Date;
  T_Late_Pay_Phases unused;
  T_Late_Pay_Phases& phases = request.phases != nullptr ? *request.phases : unused;
  const auto timed = [](double& into, auto&& body) {
    const auto from = std::chrono::steady_clock::now();
    body();
    into += std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
  };

  // A null-like id has no rows to read and gets no result row; a
  // distributor twice in the list is paid once, at his first place: the
  // places sorted by id find the later ones.
  const std::vector<std::string>& list = request.distr_ids;
  std::vector<std::uint32_t> places;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (Check_Pay_Distr_Id(list[i]) == 0) places.push_back(static_cast<std::uint32_t>(i));
  std::stable_sort(places.begin(), places.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return Trim_View(list[a]) < Trim_View(list[b]); });
  std::vector<bool> paid_here(list.size(), false);
  for (std::size_t k = 0; k < places.size(); ++k)
    if (k == 0 || Trim_View(list[places[k]]) != Trim_View(list[places[k - 1]])) paid_here[places[k]] = true;
  places.clear();
  places.shrink_to_fit();
  const std::string start = Late_Bonus_Start_Date(rules, request.ref_date);
  Late_Windows windows(rules, type, request.ref_date);

  const bool own = Session_In_Transaction(session_id) == 0;
  if (own && Start_Session_Trans(session_id) != 0) return Get_Session_Error_No(session_id);
  int rc = 0;
  bool wrote = false;
  {
    // Stations numbering vouchers take turns until the rows are written.
    Auto_Number_Turn turn(session_id, Get_Table_Info(session_id, "DS_PAY_FOR_DISTR_TBL"));
    std::string logged;
    // The list a chunk at a time: its rows read, its vouchers made,
    // numbered and written, and only what the log needs kept.
    for (std::size_t next = 0; rc == 0 && next < list.size();) {
      std::vector<std::string> chunk;
      for (; next < list.size() && chunk.size() < kLate_Read_Chunk; ++next)
        if (paid_here[next]) chunk.push_back(Trim_Text(list[next]));
      if (chunk.empty()) break;
      // The chunk's months locked first, so that what is read of them
      // holds until the commit and the writer need not read it again.
      timed(phases.write_s, [&] { rc = Lock_Pay_Distrs(session_id, chunk, type, start); });
      if (rc != 0) break;
      std::unordered_map<std::string, Late_Rows> read;
      timed(phases.read_s, [&] { rc = read_late_rows(session_id, chunk, type, start, read); });
      if (rc != 0) break;

      std::vector<T_Late_Voucher> vouchers;
      timed(phases.decide_s, [&] {
        for (const std::string& id : chunk) {
          const auto n = read.find(id);
          if (n == read.end()) continue;
          T_Late_Voucher v;
          if (late_months_of(rules, windows, type, request.ref_date, request.mode, n->second, request.remarks,
                             request.lremarks, v.months) != 0 ||
              v.months.empty())
            continue;
          v.distr_id = id;
          v.doc_date = request.doc_date;
          v.sl_loc_id = request.sl_loc_id;
          v.bonus_type = type;
          v.id_card = request.id_card;
          v.ds_shipment = request.shipment;
          v.pay_type = request.pay_type;
          v.mode = request.mode;
          v.driven = true;
          v.use_codes = request.use_codes;
          v.tax_returns = request.tax_returns;
          vouchers.push_back(std::move(v));
        }
      });
      if (vouchers.empty()) continue;

      std::vector<std::string> codes;
      timed(phases.number_s, [&] {
        rc = numbers ? numbers(static_cast<int>(vouchers.size()), codes) : kErr_Cannot_Generate_Key;
      });
      if (rc == 0 && codes.size() != vouchers.size()) rc = kErr_Cannot_Generate_Key;
      if (rc != 0) break;
      for (std::size_t i = 0; i < vouchers.size(); ++i) vouchers[i].voucher = codes[i];

      std::vector<T_Pay_Refusal> outcomes;
      std::vector<T_Late_Voucher*> checked;
      timed(phases.write_s, [&] {
        // A voucher whose code is missing or wrong is refused before the batch.
        for (T_Late_Voucher& v : vouchers) {
          int bad = -1;
          if (Check_Late_Voucher_Codes(session_id, v, bad) == 0) checked.push_back(&v);
        }
        std::vector<std::vector<std::unique_ptr<O_Flds>>> owned;
        std::vector<std::vector<O_Flds*>> batch;
        std::vector<T_Pay_Key_Read> key_reads;
        for (T_Late_Voucher* v : checked) {
          owned.push_back(Late_Voucher_Rows(*v));
          std::vector<O_Flds*> rows;
          for (const auto& r : owned.back()) rows.push_back(r.get());
          batch.push_back(std::move(rows));
          add_key_reads(*v, read.at(v->distr_id), key_reads);
        }
        if (!batch.empty()) {
          Write_Pay_Vouchers(session_id, batch, outcomes, &key_reads);
          wrote = true;
          if (Get_Session_Error_No(session_id) != 0) rc = Get_Session_Error_No(session_id);
        }
      });
      // The chunk's result rows appended at once, their cells packed.
      std::vector<O_Data_Row> added;
      for (std::size_t i = 0; rc == 0 && i < checked.size(); ++i) {
        if (i >= outcomes.size() || outcomes[i].status != 0) continue;
        const T_Late_Voucher& v = *checked[i];
        add_logged(logged, v);
        const std::string total = Dec2Text(Late_Voucher_Total(v));
        const std::string_view cells[] = {request.shipment, v.distr_id, v.voucher, total};
        added.emplace_back().assign_cells(cells);
      }
      if (!added.empty()) result.Append_Rows(std::move(added));
    }
    if (rc == 0 && !logged.empty()) after_late_batch_commit(session_id, std::move(logged), request.phases);
  }
  if (rc != 0) {
    Make_Late_Pay_Result(result);
    // Nothing of a run that failed may stay: the transaction that holds
    // what it wrote fails with it.
    if (own || wrote) Set_Session_Error_No(session_id, rc);
  }
  if (own) {
    const int ended = End_Session_Trans(session_id);
    if (rc == 0 && ended != 0) {
      rc = ended;
      Make_Late_Pay_Result(result);
    }
  }
  return rc;
}

}  // namespace vdo
