// The one writer of payment rows and the payment key's uniqueness (see
// pay_once.h).
#include "distribution/network/pay_once.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <utility>

#include "core/codec.h"
#include "core/decimal.h"
#include "core/err_log.h"
#include "core/field_list.h"
#include "core/status.h"
#include "core/text.h"
#include "data/db/connection.h"
#include "data/db_info.h"
#include "data/query.h"
#include "data/schema.h"
#include "data/session_trans.h"
#include "data/statements.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "data/transactions.h"
#include "distribution/core/ds_system.h"
#include "distribution/network/batch_insert.h"
#include "distribution/network/pay_reads.h"
#include "distribution/network/pay_rules.h"
#include "distribution/network/row_stream.h"

namespace vdo {
namespace {

constexpr const char* kPay_Table = "DS_PAY_FOR_DISTR_TBL";
constexpr const char* kNet_Table = "DS_MONTH_DISTR_NET_BONUS_TBL";
constexpr int kKeys_Per_Lock = 100;

T_Pay_Once_Seam& seam() {
  static T_Pay_Once_Seam s;
  return s;
}
void reached(const char* step) {
  if (seam()) seam()(step);
}

std::string ar(const char* utf8) { return Utf8_To_Cp1256(utf8); }

std::string fld_text(const O_Flds& rec, const char* name) {
  const O_Fld* f = rec.Fld_Is_Exist(name);
  return f != nullptr ? Trim_Text(f->AsText()) : std::string();
}

// One row of a voucher, as checked.
struct Pay_Key {
  std::string distr_id, period_date, bonus_type;
  bool operator<(const Pay_Key& o) const {
    return std::tie(distr_id, period_date, bonus_type) < std::tie(o.distr_id, o.period_date, o.bonus_type);
  }
  bool operator==(const Pay_Key&) const = default;
};
struct Pay_Row {
  O_Flds* rec = nullptr;
  Pay_Key key;
  std::string voucher;
  Decimal amount;
};

// Fills the refusal: the status, the key, and each language's text of the
// message followed by what the key is and why.
int refuse(T_Pay_Refusal& out, int status, const Pay_Key& key, const std::string& atext, const std::string& ltext,
           const std::string& adetail, const std::string& ldetail) {
  out.status = status;
  out.distr_id = key.distr_id;
  out.period_date = key.period_date;
  out.bonus_type = key.bonus_type;
  out.amessage = atext + ar(" - الموزع ") + key.distr_id + ar("، شهر ") + key.period_date + ar("، نوع ") +
                 key.bonus_type + (adetail.empty() ? "" : ": " + adetail);
  out.lmessage = ltext + " - distributor " + key.distr_id + ", month " + key.period_date + ", type " +
                 key.bonus_type + (ldetail.empty() ? "" : ": " + ldetail);
  return status;
}

int refuse_paid(T_Pay_Refusal& out, const Pay_Key& key, const std::string& voucher, const std::string& doc_date,
                const std::string& centre) {
  return refuse(out, kDS_Bonus_Is_Paid, key, ar("تم سداد المكافأة"), "Bonus is paid",
                ar("السند ") + voucher + ar(" بتاريخ ") + doc_date + ar("، مركز الخدمة ") + centre,
                "voucher " + voucher + " of " + doc_date + ", service centre " + centre);
}

int refuse_invalid(T_Pay_Refusal& out, const Pay_Key& key, const std::string& adetail, const std::string& ldetail) {
  return refuse(out, kErr_Invalid_Data, key, ar("بيانات غير صحيحة في الحقل الحالي"),
                "Invalid Data in The Current Field", adetail, ldetail);
}

// Step 1 for one voucher: its rows, or the refusal's status.
int check_input(const std::vector<O_Flds*>& recs, std::vector<Pay_Row>& rows, T_Pay_Refusal& out) {
  rows.clear();
  std::set<Pay_Key> seen;
  for (O_Flds* rec : recs) {
    Pay_Row row;
    row.rec = rec;
    row.key = {fld_text(*rec, "DISTR_ID"), fld_text(*rec, "PERIOD_DATE"), fld_text(*rec, "BONUS_TYPE")};
    row.voucher = fld_text(*rec, "DS_PAY_FOR_DISTR");
    if (Check_Pay_Distr_Id(row.key.distr_id) != 0)
      return refuse(out, kDS_Invalid_Distr_Id, row.key, "Invalid Distr ID", "Invalid Distr ID", "", "");
    if (Check_Pay_Date(row.key.period_date) != 0)
      return refuse(out, kErr_Invalid_Date, row.key, ar("التاريخ غير صحيح"), "Invalid Date", "", "");
    if (Check_Pay_Bonus_Type(row.key.bonus_type) != 0)
      return refuse_invalid(out, row.key, ar("نوع المكافأة غير صحيح"), "bonus type is not 1 or 2");
    if (row.voucher.empty()) return refuse_invalid(out, row.key, ar("بدون رقم سند"), "no voucher number");
    const std::string amount = fld_text(*rec, "PAID_AMOUNT");
    if (Read_Pay_Amount(amount, row.amount) != 0 || row.amount.Is_Zero())
      return refuse_invalid(out, row.key, ar("المبلغ غير صحيح: ") + amount, "amount \"" + amount + "\" is not above 0");
    // The amount checked is the amount stored, not the text as typed.
    rec->Fld_Is_Exist("PAID_AMOUNT")->SetAsText(Dec2Text(row.amount));
    if (!seen.insert(row.key).second)
      return refuse_invalid(out, row.key, ar("الشهر مكرر في السند"), "the month is listed twice in the voucher");
    rows.push_back(std::move(row));
  }
  return 0;
}

// The connection of the net-bonus table, or null.
Db_Connection* net_connection(const std::string& session_id) {
  const O_Table_Info* info = Find_Table_Info_By_Name(kNet_Table);
  O_DB_Info* db = info != nullptr ? Get_Table_Info_DB_Info(session_id, info) : nullptr;
  return db != nullptr ? db->connection() : nullptr;
}

// Step 2: locks the keys' net-bonus rows in key order. 0 or the status.
int lock_keys(const std::string& session_id, const std::vector<Pay_Key>& keys) {
  if (Find_Table_Info_By_Name(kNet_Table) == nullptr) return kErr_No_Table;
  Db_Connection* connection = net_connection(session_id);
  if (connection == nullptr) return kErr_No_Connection;
  if (connection->transaction_holds_write_lock()) return 0;
  for (std::size_t from = 0; from < keys.size(); from += kKeys_Per_Lock) {
    const std::size_t to = std::min(keys.size(), from + kKeys_Per_Lock);
    O_Query query;
    query.SQL() = {"Update &DS_MONTH_DISTR_NET_BONUS_TBL Set TRANS_STATUS = TRANS_STATUS", " Where"};
    for (std::size_t i = from; i < to; ++i) {
      const std::string n = std::to_string(i - from);
      query.SQL().push_back(std::string(i == from ? "  " : "  Or ") + "(DISTR_ID = :D" + n + " And PERIOD_DATE = :P" +
                            n + " And BONUS_TYPE = :T" + n + ")");
      query.Params().Set_Text("D" + n, keys[i].distr_id);
      query.Params().Set_Text("P" + n, keys[i].period_date);
      query.Params().Set_Text("T" + n, keys[i].bonus_type);
    }
    if (int rc = query.Exec_Query(session_id); rc != 0) return rc;
  }
  return 0;
}

// A payment made by an earlier voucher of the batch.
struct Paid_By {
  std::string voucher, doc_date, centre;
};

// What the stored rows of one key hold, read under the locks.
struct Key_Sums {
  int status = 0;  // a read's status, or a sum out of range
  T_Net_Bonus_Sums net;
  T_Paid_Bonus_Sums paid;
  Dec_Sum trans, bonus, tax, paid_sum;
};

constexpr std::size_t kDistrs_Per_Read = 500;

// ", :D0, :D1..." with the distributors bound by those names.
std::string bind_distrs(const std::vector<std::string>& ids, std::size_t from, std::size_t to,
                        std::vector<std::pair<std::string, std::string>>& bind) {
  std::string list;
  for (std::size_t i = from; i < to; ++i) {
    const std::string name = "D" + std::to_string(i - from);
    list += (list.empty() ? ":" : ", :") + name;
    bind.emplace_back(name, ids[i]);
  }
  return list;
}

// Step 3's reads for every key at once: the net-bonus and payment rows of
// the keys' distributors (a statement per table and 500 distributors, over
// the keys' months), each row counted for its own key, as the reads of one
// key (pay_reads.h) count them. `keys` sorted.
void read_key_sums(const std::string& session_id, const std::vector<Pay_Key>& keys, std::map<Pay_Key, Key_Sums>& sums) {
  for (const Pay_Key& key : keys) sums[key];
  std::vector<std::string> distrs;
  for (const Pay_Key& key : keys)
    if (distrs.empty() || distrs.back() != key.distr_id) distrs.push_back(key.distr_id);
  std::size_t key_at = 0;
  for (std::size_t from = 0; from < distrs.size(); from += kDistrs_Per_Read) {
    const std::size_t to = std::min(distrs.size(), from + kDistrs_Per_Read);
    // The months of this chunk's keys.
    std::string first, last;
    std::vector<Key_Sums*> chunk;
    for (; key_at < keys.size() && (to == distrs.size() || keys[key_at].distr_id < distrs[to]); ++key_at) {
      const Pay_Key& key = keys[key_at];
      if (first.empty() || key.period_date < first) first = key.period_date;
      if (key.period_date > last) last = key.period_date;
      chunk.push_back(&sums[key]);
    }
    std::vector<std::pair<std::string, std::string>> bind = {{"FROM_DATE", first}, {"TO_DATE", last}};
    const std::string list = bind_distrs(distrs, from, to, bind);
    const auto found = [&](const O_Stream_Row& q) -> Key_Sums* {
      const auto it = sums.find({Trim_Text(q.Stored_Text("DISTR_ID")), Trim_Text(q.Stored_Text("PERIOD_DATE")),
                                 Trim_Text(q.Stored_Text("BONUS_TYPE"))});
      return it == sums.end() ? nullptr : &it->second;
    };
    int rc = Pay_Each_Row(
        session_id,
        {" Select A.DISTR_ID, A.PERIOD_DATE, A.BONUS_TYPE, A.TRANS_AMOUNT, A.BONUS_AMOUNT, A.TAX_RET_AMOUNT,"
         " A.TRANS_STATUS, A.ANAME",
         " From &DS_MONTH_DISTR_NET_BONUS_TBL A", " Where A.DISTR_ID in (" + list + ")",
         " And A.PERIOD_DATE >= :FROM_DATE", " And A.PERIOD_DATE <= :TO_DATE",
         " Order By A.DISTR_ID, A.PERIOD_DATE, A.S_SERIAL"},
        bind, [&](const O_Stream_Row& q) {
          Key_Sums* k = found(q);
          if (k == nullptr) return;
          ++k->net.rows;
          k->trans.Add_Num(q.AsNum("TRANS_AMOUNT"));
          k->bonus.Add_Num(q.AsNum("BONUS_AMOUNT"));
          k->tax.Add_Num(q.AsNum("TAX_RET_AMOUNT"));
          if (Trim_Text(q.Stored_Text("TRANS_STATUS")) == "1" && k->net.held_rows++ == 0)
            k->net.held_reason = Trim_Text(q.Stored_Text("ANAME"));
        });
    if (rc == kErr_No_Data) rc = 0;
    if (rc == 0) {
      rc = Pay_Each_Row(session_id,
                        {" Select A.DISTR_ID, A.PERIOD_DATE, A.BONUS_TYPE, A.PAID_AMOUNT, A.DS_PAY_FOR_DISTR,"
                         " A.SL_LOC_ID, A.DOC_DATE",
                         " From &DS_PAY_FOR_DISTR_TBL A", " Where A.DISTR_ID in (" + list + ")",
                         " And A.PERIOD_DATE >= :FROM_DATE", " And A.PERIOD_DATE <= :TO_DATE"},
                        bind, [&](const O_Stream_Row& q) {
                          Key_Sums* k = found(q);
                          if (k == nullptr) return;
                          ++k->paid.rows;
                          k->paid_sum.Add_Num(q.AsNum("PAID_AMOUNT"));
                          const auto keep = [](std::string& kept, const std::string& text) {
                            if (text > kept) kept = text;
                          };
                          keep(k->paid.voucher, q.Stored_Text("DS_PAY_FOR_DISTR"));
                          keep(k->paid.sl_loc_id, q.Stored_Text("SL_LOC_ID"));
                          keep(k->paid.doc_date, q.AsDate("DOC_DATE"));
                        });
      if (rc == kErr_No_Data) rc = 0;
    }
    for (Key_Sums* k : chunk) {
      k->status = rc;
      for (const Dec_Sum* sum : {&k->trans, &k->bonus, &k->tax, &k->paid_sum})
        if (k->status == 0 && sum->Status() != 0) k->status = sum->Status();
      if (k->status != 0) continue;
      k->net.trans_amount = k->trans.Total();
      k->net.bonus_amount = k->bonus.Total();
      k->net.tax_ret_amount = k->tax.Total();
      k->paid.paid_amount = k->paid_sum.Total();
    }
  }
}

// Step 3 for one voucher, under the locks, on the keys' sums read.
int check_under_lock(const std::vector<Pay_Row>& rows, const std::map<Pay_Key, Key_Sums>& sums,
                     const std::map<Pay_Key, Paid_By>& paid_in_batch, T_Pay_Refusal& out) {
  for (const Pay_Row& row : rows) {
    const Pay_Key& key = row.key;
    const auto at = sums.find(key);
    if (at == sums.end() || at->second.status != 0)
      return refuse(out, at == sums.end() ? kErr_No_Data : at->second.status, key, ar("تعذرت قراءة المكافأة"),
                    "The bonus could not be read", "", "");
    const T_Net_Bonus_Sums& net = at->second.net;
    if (net.rows == 0)
      return refuse(out, kDS_No_Month_Bonus, key, ar("لايوجد مكافأة هذا الشهر"), "No Bonus for this month", "", "");
    if (net.held_rows > 0)
      return refuse(out, kDS_Bonus_Is_Held, key, ar("المكافأة موقوفة"), "Bonus is held", net.held_reason,
                    net.held_reason);
    if (auto earlier = paid_in_batch.find(key); earlier != paid_in_batch.end())
      return refuse_paid(out, key, earlier->second.voucher, earlier->second.doc_date, earlier->second.centre);
    const T_Paid_Bonus_Sums& paid = at->second.paid;
    if (paid.rows > 0) return refuse_paid(out, key, paid.voucher, paid.doc_date, paid.sl_loc_id);
    Decimal balance;
    if (Dec_Sub(net.trans_amount, paid.paid_amount, balance) != 0)
      return refuse_invalid(out, key, ar("الرصيد خارج المدى"), "balance out of range");
    // Compared at the amount's decimals, as the amount was read.
    balance = Dec_Round(balance, kPay_Amount_Decimals);
    const std::string told = Dec2Text(row.amount) + " / " + Dec2Text(balance);
    if (row.amount > balance)
      return refuse(out, kDS_Paid_Above_Bonus, key, ar("المدفوع أكبر من العمولة"), "Paid amount is more than bonus",
                    ar("المدفوع / الرصيد ") + told, "paid / balance " + told);
    if (row.amount < balance)
      return refuse_invalid(out, key, ar("يصرف رصيد الشهر كاملا: المدفوع / الرصيد ") + told,
                            "a month is paid in full: paid / balance " + told);
  }
  return 0;
}

// Step 4: inserts the voucher's rows; a second payment the database
// refuses takes back what the voucher wrote.
int insert_rows(const std::string& session_id, const std::vector<Pay_Row>& rows, T_Pay_Refusal& out) {
  std::vector<std::string> written;
  for (const Pay_Row& row : rows) {
    int rc = 0;
    {
      Duplicate_Key_Expected duplicate;
      rc = Insert_Table_Rec(session_id, kDS_Module_Id, kPay_Table, *row.rec);
    }
    if (rc == 0) {
      written.push_back(fld_text(*row.rec, "S_SERIAL"));
      continue;
    }
    const O_Table_Info* info = Find_Table_Info_By_Name(kPay_Table);
    for (const std::string& serial : written)
      if (int undo = Delete_Rec_By_Serial(session_id, info, serial); undo != 0) rc = undo;
    if (rc != kErr_Code_Exists)
      return refuse(out, rc, row.key, ar("تعذر حفظ الدفعة"), "The payment could not be saved", "", "");
    T_Paid_Bonus_Sums paid;
    Read_Paid_Bonus_Sums(session_id, row.key.distr_id, row.key.bonus_type, row.key.period_date, row.key.period_date,
                         paid);
    return refuse_paid(out, row.key, paid.voucher, paid.doc_date, paid.sl_loc_id);
  }
  return 0;
}

// The record's field names in upper case, in order.
std::vector<std::string> field_names(const O_Flds& rec) {
  std::vector<std::string> names;
  for (int i = 0; i < rec.count(); ++i)
    if (const O_Fld* f = rec.Get(i); f != nullptr) names.push_back(f->upper_name());
  return names;
}
// Whether the record's fields are named as `names`, in order.
bool same_field_names(const O_Flds& rec, const std::vector<std::string>& names) {
  std::size_t at = 0;
  for (int i = 0; i < rec.count(); ++i) {
    const O_Fld* f = rec.Get(i);
    if (f == nullptr) continue;
    if (at == names.size() || f->upper_name() != names[at]) return false;
    ++at;
  }
  return at == names.size();
}

// Step 4 for a batch: the rows of the vouchers that passed, many to a
// statement (a writer per set of fields). When the database refuses a
// second payment, what the batch wrote is taken back and its vouchers are
// written one by one, each standing or refused on its own; another failure
// refuses every voucher of the batch with its status.
void insert_batch(const std::string& session_id, const std::vector<std::size_t>& passed,
                  const std::vector<std::vector<Pay_Row>>& rows, std::vector<T_Pay_Refusal>& outcomes) {
  std::vector<O_Flds*> added;  // in the order written
  long long written = 0;       // of `added`, the rows the finished writers wrote
  std::unique_ptr<O_Batch_Insert> writer;
  std::vector<std::string> shape;  // the writer's rows' fields, before their audit fields
  int rc = 0;
  {
    Duplicate_Key_Expected duplicate;
    for (std::size_t v : passed) {
      for (const Pay_Row& row : rows[v]) {
        if (!writer || !same_field_names(*row.rec, shape)) {
          if (writer) {
            if ((rc = writer->Flush()) != 0) break;
            written += writer->Written();
          }
          writer = std::make_unique<O_Batch_Insert>(session_id, kDS_Module_Id, kPay_Table, 100, true);
          writer->Short_Batches_In_Few_Shapes();
          writer->Audit_Columns_Per_Batch();
          shape = field_names(*row.rec);
        }
        added.push_back(row.rec);
        if ((rc = writer->Add(*row.rec)) != 0) break;
      }
      if (rc != 0) break;
    }
    if (rc == 0 && writer) rc = writer->Flush();
  }
  if (rc == 0) return;
  if (writer) written += writer->Written();
  const O_Table_Info* info = Find_Table_Info_By_Name(kPay_Table);
  for (long long i = 0; i < written && i < static_cast<long long>(added.size()); ++i)
    if (int undo = Delete_Rec_By_Serial(session_id, info, fld_text(*added[static_cast<std::size_t>(i)], "S_SERIAL"));
        undo != 0)
      rc = undo;
  for (std::size_t v : passed) {
    if (rc == kErr_Code_Exists) {
      insert_rows(session_id, rows[v], outcomes[v]);
      continue;
    }
    refuse(outcomes[v], rc, rows[v].front().key, ar("تعذر حفظ الدفعة"), "The payment could not be saved", "", "");
  }
}

}  // namespace

int Lock_Pay_Distrs(const std::string& session_id, const std::vector<std::string>& distr_ids,
                    const std::string& bonus_type, const std::string& from_date) {
  if (distr_ids.empty()) return 0;
  if (Find_Table_Info_By_Name(kNet_Table) == nullptr) return kErr_No_Table;
  const Db_Connection* connection = net_connection(session_id);
  if (connection == nullptr) return kErr_No_Connection;
  if (connection->in_transaction() && connection->transaction_holds_write_lock()) return 0;
  for (std::size_t from = 0; from < distr_ids.size(); from += kDistrs_Per_Read) {
    const std::size_t to = std::min(distr_ids.size(), from + kDistrs_Per_Read);
    O_Query query;
    std::vector<std::pair<std::string, std::string>> bind;
    const std::string list = bind_distrs(distr_ids, from, to, bind);
    query.SQL() = {"Update &DS_MONTH_DISTR_NET_BONUS_TBL Set TRANS_STATUS = TRANS_STATUS",
                   " Where BONUS_TYPE = :BONUS_TYPE And PERIOD_DATE >= :FROM_DATE", " And DISTR_ID in (" + list + ")"};
    query.Params().Set_Text("BONUS_TYPE", bonus_type);
    query.Params().Set_Text("FROM_DATE", from_date);
    for (const auto& [name, value] : bind) query.Params().Set_Text(name, value);
    if (int rc = query.Exec_Query(session_id); rc != 0) return rc;
  }
  return 0;
}

int Write_Pay_Vouchers(const std::string& session_id, const std::vector<std::vector<O_Flds*>>& vouchers,
                       std::vector<T_Pay_Refusal>& outcomes, const std::vector<T_Pay_Key_Read>* read) {
  outcomes.assign(vouchers.size(), T_Pay_Refusal{});
  std::vector<std::vector<Pay_Row>> rows(vouchers.size());
  std::vector<Pay_Key> keys;
  for (std::size_t v = 0; v < vouchers.size(); ++v) {
    if (check_input(vouchers[v], rows[v], outcomes[v]) != 0) continue;
    for (const Pay_Row& row : rows[v]) keys.push_back(row.key);
  }
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());

  const bool own = Session_In_Transaction(session_id) == 0;
  int rc = own ? Start_Session_Trans(session_id) : 0;
  // The keys the caller read under its own locks are taken as read; the
  // others are locked and read here.
  std::map<Pay_Key, Key_Sums> sums;
  if (read != nullptr)
    for (const T_Pay_Key_Read& r : *read) {
      Pay_Key key{r.distr_id, r.period_date, r.bonus_type};
      if (!std::binary_search(keys.begin(), keys.end(), key)) continue;
      Key_Sums& k = sums[std::move(key)];
      k.net = r.net;
      k.paid = r.paid;
    }
  std::vector<Pay_Key> to_lock;
  for (const Pay_Key& key : keys)
    if (sums.count(key) == 0) to_lock.push_back(key);
  if (rc == 0 && !to_lock.empty()) rc = lock_keys(session_id, to_lock);
  if (rc != 0) {
    for (std::size_t v = 0; v < vouchers.size(); ++v)
      if (outcomes[v].status == 0 && !rows[v].empty())
        refuse(outcomes[v], rc, rows[v].front().key, ar("تعذر حجز المكافأة"), "The bonus could not be locked", "",
               "");
  } else if (!keys.empty()) {
    reached("locked");
    read_key_sums(session_id, to_lock, sums);
    std::map<Pay_Key, Paid_By> paid_in_batch;
    const auto paid_now = [&](std::size_t v) {
      for (const Pay_Row& row : rows[v])
        paid_in_batch.emplace(row.key, Paid_By{row.voucher, fld_text(*row.rec, "DOC_DATE"),
                                               fld_text(*row.rec, "SL_LOC_ID")});
    };
    if (vouchers.size() == 1) {
      if (!rows[0].empty() && outcomes[0].status == 0 &&
          check_under_lock(rows[0], sums, paid_in_batch, outcomes[0]) == 0) {
        reached("checked");
        insert_rows(session_id, rows[0], outcomes[0]);
      }
    } else {
      // Every voucher checked first, then the rows of those that passed
      // inserted many to a statement.
      std::vector<std::size_t> passed;
      for (std::size_t v = 0; v < vouchers.size(); ++v) {
        if (outcomes[v].status != 0 || rows[v].empty()) continue;
        if (check_under_lock(rows[v], sums, paid_in_batch, outcomes[v]) != 0) continue;
        reached("checked");
        paid_now(v);
        passed.push_back(v);
      }
      insert_batch(session_id, passed, rows, outcomes);
    }
  }
  if (own) {
    const int ended = End_Session_Trans(session_id);
    if (ended != 0)
      for (std::size_t v = 0; v < vouchers.size(); ++v)
        if (outcomes[v].status == 0 && !rows[v].empty())
          refuse(outcomes[v], ended, rows[v].front().key, ar("تعذر حفظ الدفعة"), "The payment could not be saved",
                 "", "");
  }
  for (const T_Pay_Refusal& outcome : outcomes)
    if (outcome.status != 0) return outcome.status;
  return 0;
}

int Write_Pay_Voucher(const std::string& session_id, const std::vector<O_Flds*>& rows, T_Pay_Refusal* refusal) {
  std::vector<T_Pay_Refusal> outcomes;
  const int rc = Write_Pay_Vouchers(session_id, {rows}, outcomes);
  if (refusal != nullptr) *refusal = outcomes.front();
  return rc;
}

void Set_Pay_Once_Seam(T_Pay_Once_Seam s) { seam() = std::move(s); }

int Ensure_Pay_Once_Key(const std::string& session_id) {
  const O_Table_Info* info = Find_Table_Info_By_Name(kPay_Table);
  const Table_Schema* schema = Find_Table_Schema(kPay_Table);
  if (info == nullptr || schema == nullptr) return kErr_No_Table;
  O_DB_Info* db = Get_Table_Info_DB_Info(session_id, info);
  Db_Connection* connection = db != nullptr ? db->connection() : nullptr;
  if (connection == nullptr) return kErr_No_Connection;
  if (connection->in_transaction()) return kErr_Db_In_Progress;
  const std::string physical = Build_Absolute_Table_Name(session_id, info);
  const Schema_Index key{{"DISTR_ID", "PERIOD_DATE", "BONUS_TYPE"}, true};
  std::vector<std::string> names;
  if (!Table_Index_Names(*connection, physical, names)) return kErr_No_Connection;
  const std::string unique_name = Schema_Index_Name(physical, key);
  for (const std::string& name : names)
    if (Upper_Text(name) == Upper_Text(unique_name)) return 0;

  // Keys paid twice before the key was unique: kept, each one logged.
  std::map<Pay_Key, std::vector<std::string>> twice;
  const int rc = Pay_Each_Row(
      session_id,
      {"Select A.DISTR_ID, A.PERIOD_DATE, A.BONUS_TYPE, A.DS_PAY_FOR_DISTR From &DS_PAY_FOR_DISTR_TBL A",
       " Where Exists (Select 1 From &DS_PAY_FOR_DISTR_TBL B Where B.DISTR_ID = A.DISTR_ID",
       "   And B.PERIOD_DATE = A.PERIOD_DATE And B.BONUS_TYPE = A.BONUS_TYPE And B.S_SERIAL <> A.S_SERIAL)",
       " Order By A.DISTR_ID, A.PERIOD_DATE, A.BONUS_TYPE, A.DS_PAY_FOR_DISTR"},
      {}, [&](const O_Stream_Row& q) {
        twice[{q.Stored_Text("DISTR_ID"), q.AsDate("PERIOD_DATE"), q.Stored_Text("BONUS_TYPE")}].push_back(
            q.Stored_Text("DS_PAY_FOR_DISTR"));
      });
  if (rc != 0) return rc;
  if (!twice.empty()) {
    for (const auto& [k, vouchers] : twice)
      Write_Err_Log(session_id, "Payment paid more than once, kept as stored: distributor " + k.distr_id + ", month " +
                                    k.period_date + ", type " + k.bonus_type + ", vouchers " +
                                    Join_List_Text(vouchers, ", "));
    return 0;
  }
  return Apply_Table_Schema(*connection, physical, Table_Schema_Columns(*schema), schema->key, nullptr,
                            schema->unique_key, {key});
}

}  // namespace vdo
