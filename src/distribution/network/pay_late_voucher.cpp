// The late voucher and the automatic payment (see pay_late_voucher.h).
#include "distribution/network/pay_late_voucher.h"

#include <algorithm>
#include <map>
#include <memory>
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

// The batch's blocks in one append, and its vouchers read back with a
// statement per 500 of them.
void after_late_batch_commit(const std::string& session_id, std::vector<T_Late_Voucher> vouchers);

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

// The net-bonus and payment rows of the distributors, by distributor.
int read_late_rows(const std::string& session_id, const std::vector<std::string>& ids, const std::string& type,
                   const std::string& start, t_ds_from_what mode,
                   std::map<std::string, std::vector<T_Late_Net_Row>>& net,
                   std::map<std::string, std::vector<T_Late_Paid_Row>>& paid) {
  int bad_amount = 0;
  for (std::size_t from = 0; from < ids.size(); from += kLate_Read_Chunk) {
    const std::size_t to = std::min(ids.size(), from + kLate_Read_Chunk);
    std::vector<std::pair<std::string, std::string>> bind = {{"BONUS_TYPE", type}, {"START_DATE", start}};
    const std::string list = bind_ids(ids, from, to, bind);
    TStringList lines = {"select A.*", "from &DS_MONTH_DISTR_NET_BONUS_TBL A", "where A.BONUS_TYPE = :BONUS_TYPE",
                         "and A.PERIOD_DATE >= :START_DATE", "and A.DISTR_ID in (" + list + ")"};
    if (mode != fw_for_show) lines.push_back("and A.TRANS_STATUS = \"0\"");
    lines.push_back("order by A.DISTR_ID, A.PERIOD_DATE, A.S_SERIAL");
    int rc = Pay_Each_Row(session_id, lines, bind, [&](const O_Stream_Row& q) {
      T_Late_Net_Row r;
      r.distr_id = q.Stored_Text("DISTR_ID");
      r.month = Month_First_Date(q.AsDate("PERIOD_DATE"));
      r.exp_date = q.AsDate("EXP_DATE");
      r.status = Trim_Text(q.Stored_Text("TRANS_STATUS"));
      r.aname = q.Stored_Text("ANAME");
      r.lname = q.Stored_Text("LNAME");
      if (Num2Dec(q.AsNum("TRANS_AMOUNT"), r.trans) != 0) bad_amount = kErr_Invalid_Data;
      net[Trim_Text(r.distr_id)].push_back(std::move(r));
    });
    if (rc != 0 && rc != kErr_No_Data) return rc;
    rc = Pay_Each_Row(session_id,
                      {"select A.* ,SC.ANAME as SL_LOC_ANAME,SC.LNAME as SL_LOC_LNAME", "from &DS_PAY_FOR_DISTR_TBL A",
                       "  left outer join &SA_Sales_Locations_Tbl SC", "  on A.SL_LOC_ID = SC.SL_LOC_ID",
                       "where A.BONUS_TYPE = :BONUS_TYPE", "and A.PERIOD_DATE >= :START_DATE",
                       "and A.DISTR_ID in (" + list + ")"},
                      bind, [&](const O_Stream_Row& q) {
                        T_Late_Paid_Row p;
                        p.distr_id = q.Stored_Text("DISTR_ID");
                        p.month = Month_First_Date(q.AsDate("PERIOD_DATE"));
                        p.bonus_type = Trim_Text(q.Stored_Text("BONUS_TYPE"));
                        p.voucher = q.Stored_Text("DS_PAY_FOR_DISTR");
                        p.sl_loc_id = q.Stored_Text("SL_LOC_ID");
                        p.sl_aname = q.Stored_Text("SL_LOC_ANAME");
                        p.sl_lname = q.Stored_Text("SL_LOC_LNAME");
                        p.doc_date = q.AsDate("DOC_DATE");
                        p.aname = q.Stored_Text("ANAME");
                        p.lname = q.Stored_Text("LNAME");
                        p.id_card = q.Stored_Text("ID_CARD");
                        if (Num2Dec(q.AsNum("PAID_AMOUNT"), p.paid) != 0) bad_amount = kErr_Invalid_Data;
                        paid[Trim_Text(p.distr_id)].push_back(std::move(p));
                      });
    if (rc != 0 && rc != kErr_No_Data) return rc;
  }
  return bad_amount;
}

void after_late_batch_commit(const std::string& session_id, std::vector<T_Late_Voucher> vouchers) {
  After_Session_Commit(session_id, [session_id, vouchers = std::move(vouchers)] {
    const std::string today = Main_Data().Today_Date;
    TStringList blocks;
    std::vector<std::string> numbers;
    for (const T_Late_Voucher& v : vouchers) {
      for (std::string& line : Late_Voucher_Log_Block(v, today, Now_Time_Text())) blocks.push_back(std::move(line));
      numbers.push_back(v.voucher);
    }
    append_late_file(session_id, kPay_Late_Log, blocks);
    std::map<std::pair<std::string, std::string>, Dec_Sum> stored;
    for (std::size_t from = 0; from < numbers.size(); from += kLate_Read_Chunk) {
      std::vector<std::pair<std::string, std::string>> bind;
      const std::string list = bind_ids(numbers, from, std::min(numbers.size(), from + kLate_Read_Chunk), bind);
      Pay_Each_Row(session_id,
                   {"select A.DS_PAY_FOR_DISTR, A.DISTR_ID, A.PAID_AMOUNT from &DS_PAY_FOR_DISTR_TBL A",
                    "where A.DS_PAY_FOR_DISTR in (" + list + ")"},
                   bind, [&](const O_Stream_Row& q) {
                     stored[{Trim_Text(q.Stored_Text("DS_PAY_FOR_DISTR")), Trim_Text(q.Stored_Text("DISTR_ID"))}]
                         .Add_Num(q.AsNum("PAID_AMOUNT"));
                   });
    }
    TStringList errors;
    for (const T_Late_Voucher& v : vouchers) {
      const auto it = stored.find({v.voucher, v.distr_id});
      if (it != stored.end() && it->second.Status() == 0 &&
          Dec_Round(it->second.Total(), 2) == Dec_Round(Late_Voucher_Total(v), 2))
        continue;
      errors.push_back(Late_Voucher_Error_Line(v.voucher, today, Now_Time_Text()));
    }
    if (!errors.empty()) append_late_file(session_id, kPay_Late_Err, errors);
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

  // A null-like id has no rows to read and gets no result row.
  std::vector<std::string> ids;
  for (const std::string& id : request.distr_ids)
    if (Check_Pay_Distr_Id(id) == 0) ids.push_back(Trim_Text(id));
  std::map<std::string, std::vector<T_Late_Net_Row>> net;
  std::map<std::string, std::vector<T_Late_Paid_Row>> paid;
  if (int rc = read_late_rows(session_id, ids, type, Late_Bonus_Start_Date(rules, request.ref_date), request.mode,
                              net, paid);
      rc != 0)
    return rc;

  std::vector<T_Late_Voucher> vouchers;
  const std::vector<T_Late_Paid_Row> none;
  for (const std::string& id : ids) {
    const auto n = net.find(id);
    if (n == net.end()) continue;
    // A distributor twice in the list is paid once.
    if (std::any_of(vouchers.begin(), vouchers.end(), [&](const T_Late_Voucher& v) { return v.distr_id == id; }))
      continue;
    const auto p = paid.find(id);
    O_Data_Table table;
    if (int rc = Build_Late_Bonus_Table(rules, type, request.ref_date, request.mode, n->second,
                                        p == paid.end() ? none : p->second, table);
        rc != 0)
      continue;
    T_Late_Voucher v;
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
    v.months = Late_Voucher_Months_Of(table, request.remarks, request.lremarks);
    Drop_Unpaid_Late_Months(v);
    if (!v.months.empty()) vouchers.push_back(std::move(v));
  }
  if (vouchers.empty()) return 0;

  const bool own = Session_In_Transaction(session_id) == 0;
  if (own && Start_Session_Trans(session_id) != 0) return Get_Session_Error_No(session_id);
  int rc = 0;
  {
    // Stations numbering vouchers take turns until the rows are written.
    Auto_Number_Turn turn(session_id, Get_Table_Info(session_id, "DS_PAY_FOR_DISTR_TBL"));
    std::vector<std::string> codes;
    rc = numbers ? numbers(static_cast<int>(vouchers.size()), codes) : kErr_Cannot_Generate_Key;
    if (rc == 0 && codes.size() != vouchers.size()) rc = kErr_Cannot_Generate_Key;
    for (std::size_t i = 0; rc == 0 && i < vouchers.size(); ++i) vouchers[i].voucher = codes[i];

    // A voucher whose code is missing or wrong is refused before the batch.
    std::vector<T_Late_Voucher*> checked;
    for (T_Late_Voucher& v : vouchers) {
      if (rc != 0) break;
      int bad = -1;
      if (Check_Late_Voucher_Codes(session_id, v, bad) == 0) checked.push_back(&v);
    }
    std::vector<std::vector<std::unique_ptr<O_Flds>>> owned;
    std::vector<std::vector<O_Flds*>> batch;
    for (T_Late_Voucher* v : checked) {
      owned.push_back(Late_Voucher_Rows(*v));
      std::vector<O_Flds*> rows;
      for (const auto& r : owned.back()) rows.push_back(r.get());
      batch.push_back(std::move(rows));
    }
    std::vector<T_Pay_Refusal> outcomes;
    if (rc == 0 && !batch.empty()) {
      Write_Pay_Vouchers(session_id, batch, outcomes);
      if (Get_Session_Error_No(session_id) != 0) rc = Get_Session_Error_No(session_id);
    }
    std::vector<T_Late_Voucher> written;
    for (std::size_t i = 0; rc == 0 && i < checked.size(); ++i) {
      if (i >= outcomes.size() || outcomes[i].status != 0) continue;
      const T_Late_Voucher& v = *checked[i];
      written.push_back(v);
      const int row = result.Add_Empty_Row() - 1;
      result.Set_Cell_AsText("DS_SHIPMENT", row, request.shipment);
      result.Set_Cell_AsText("DISTR_ID", row, v.distr_id);
      result.Set_Cell_AsText("DS_PAY_FOR_DISTR", row, v.voucher);
      result.Set_Cell_AsText("BONUS_AMOUNT", row, Dec2Text(Late_Voucher_Total(v)));
    }
    if (rc == 0 && !written.empty()) after_late_batch_commit(session_id, std::move(written));
  }
  if (rc != 0) {
    Make_Late_Pay_Result(result);
    if (own) Set_Session_Error_No(session_id, rc);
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
