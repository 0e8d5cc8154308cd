// The journal voucher: creation and tables, lines, balance, the save's
// rules, posting and registration. Merging lines is in gl_jvr_merge.cpp.
#include "distribution/documents/gl_jvr.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/codec.h"
#include "core/date_text.h"
#include "core/err_log.h"
#include "core/globals.h"
#include "core/grid_cell.h"
#include "core/number.h"
#include "core/row_state.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "data/session_trans.h"
#include "data/table_info.h"
#include "distribution/documents/gl_jvr_type.h"
#include "distribution/documents/gl_params.h"
#include "distribution/documents/ship_params.h"
#include "distribution/network/batch_insert.h"
#include "modules/detail_class.h"
#include "modules/module_config.h"
#include "session/periods.h"

namespace vdo::embedded {
// Builds a journal voucher in memory, brings it into balance, applies the ledger's rules and
// writes it, then marks it posted or unposted. Lines are held in one of two forms, detail rows of
// cells or lighter kept records (`f_records`), and `line_count`, `live` and `line_value` hide
// which one is in use, so the rules are written once. The forms are not mixed: whatever needs rows
// first turns the records into rows. `Save2Disk` runs the base save, with `JVR_VoucherBefore_Save`
// as the registered handler that checks and reshapes the lines before they are written.
extern const std::string_view k_tc_gl_jvr_json;
}

namespace vdo {
namespace {

constexpr const char* kJVR_Header_Tbl = "JVR_HEADER_TBL";
constexpr const char* kJVR_Lines_Tbl = "TRANSACTION_TBL";
constexpr const char* kJVR_Preview_Header_Tbl = "JVR_HEADER_PREVIEW_TBL";
constexpr const char* kJVR_Preview_Lines_Tbl = "TRANSACTION_PREVIEW_TBL";
// The largest difference the first line takes: 0.02.
constexpr Decimal kJVR_Absorbed = Decimal::From_Millionths(20'000);
// Kept lines written per statement.
constexpr int kJVR_Lines_Per_Statement = 50;
// Accounts bound per read of the income-analysis rule.
constexpr std::size_t kJVR_Accounts_Per_Read = 500;

// The decimals the voucher balances to.
int jvr_decimals(const std::string& session_id) {
  // Without GL parameters for the session the voucher balances to two decimals.
  const TC_GL_Params* params = Get_GL_Params(session_id);
  return params != nullptr ? params->GL_Decimals() : 2;
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation and tables

T_Definition_Source TC_GL_JVR::Stored_Definition() const { return {"tc_gl_jvr.json", embedded::k_tc_gl_jvr_json}; }

// The table is built on the first call and shared by all vouchers; it is laid over the base
// class's handlers and adds the before-save rule under the name it is looked up by.
const O_Class_Handlers& TC_GL_JVR::Handlers() const {
  static const O_Class_Handlers table = [] {
    O_Class_Handlers t(&O_Abs_Class::Own_Handlers());
    t.Add("JVR_VoucherBefore_Save", &TC_GL_JVR::JVR_VoucherBefore_Save);
    return t;
  }();
  return table;
}

int TC_GL_JVR::Create(const std::string& M_ID, std::string& error) {
  const int rc = TVoucher_Class::Create(M_ID, error);
  if (rc != 0) return rc;
  SetSerial_Module_Id("GL");
  // Adding columns alters the tables, so it is not done while the session has a transaction open.
  // A voucher made inside one relies on the columns being there already;
  // `Add_JVR_Analysis_Columns` can be called before the transaction begins.
  if (Session_In_Transaction(session_id()) <= 0) Add_JVR_Analysis_Columns(session_id());
  // With this off, the before-save handler applies the voucher type's rules; a caller that sets it
  // on skips them.
  save_direct = kLogicFalse;
  return 0;
}

// Looks the line columns up once, so that the loops over lines do not search by name for each
// cell. The lookup is by property name, which can differ from the stored field: ID_ACC here is not
// a column of the lines table.
void TC_GL_JVR::After_Create_Class() {
  TVoucher_Class::After_Create_Class();
  if (Detail_Count() == 0) return;
  O_Abs_Detail_Class& rows = Lines();
  f_cols.ac = rows.Get_Col("GL_AC_ID");
  f_cols.id = rows.Get_Col("ID_ACC");
  f_cols.cc = rows.Get_Col("CC_ID");
  f_cols.prj = rows.Get_Col("PRJ_ID");
  f_cols.curr = rows.Get_Col("CURR_ID");
  f_cols.debit = rows.Get_Col("DEBIT");
  f_cols.credit = rows.Get_Col("CREDIT");
  f_cols.cur_debit = rows.Get_Col("CUR_DEBIT");
  f_cols.cur_credit = rows.Get_Col("CUR_CREDIT");
  f_cols.rate = rows.Get_Col("CURR_RATE");
  f_cols.grp = rows.Get_Col("AC_GRP");
  f_cols.doc_no = rows.Get_Col("DOC_NO");
  f_cols.doc_date = rows.Get_Col("DOC_DATE");
  f_cols.org_type = rows.Get_Col("ORG_DOC_TYPE");
  f_cols.org_no = rows.Get_Col("ORG_DOC_NO");
  f_cols.doc_type = rows.Get_Col("DOC_TYPE");
  f_cols.adescr = rows.Get_Col("ADESCR");
  f_cols.ldescr = rows.Get_Col("LDESCR");
  // The search is limited to position 0, so a name counts only when it starts with the prefix:
  // "DA_5" is taken, "XDA_5" is not.
  for (int i = 0; i < rows.Prop_Count(); ++i)
    if (rows.Col(i)->Fld_Name().rfind("DA_", 0) == 0) f_cols.analysis.push_back(rows.Col(i));
}

// Header and lines switch tables together, so a draft never has its header in one pair and its
// lines in the other. A value other than true counts as false.
void TC_GL_JVR::SetPreview(T_Logic value) {
  F_Preview = value == kLogicTrue ? kLogicTrue : kLogicFalse;
  const bool preview = F_Preview == kLogicTrue;
  SetTable_Info(Find_Table_Info_By_Name(preview ? kJVR_Preview_Header_Tbl : kJVR_Header_Tbl));
  if (Detail_Count() > 0) Lines().SetTable_Info(Find_Table_Info_By_Name(preview ? kJVR_Preview_Lines_Tbl : kJVR_Lines_Tbl));
  if (preview) set_prop_astext("JVR_SOURCE", Instance_Id());
}

// `at` throws when the voucher has no detail, which is why code that can run without one tests
// `Detail_Count` first.
O_Abs_Detail_Class& TC_GL_JVR::Lines() const { return *Detail_List.at(0); }

// Kept lines have no row state and cannot be marked deleted, so each of them is live.
bool TC_GL_JVR::live(int row) const {
  return !f_records.empty() || Lines().Get_Row_Info(row)->Deleted() != kLogicTrue;
}

// Deleted rows are counted too; loops over this range have to test `live` themselves.
int TC_GL_JVR::line_count() const {
  return f_records.empty() ? Lines().Rows_Count() : static_cast<int>(f_records.size());
}

// Ask this before `line_value` for a column that kept lines may lack, such as the account group,
// because the lookup there throws for a column without a field.
bool TC_GL_JVR::has_line_value(const O_Detail_Property* col) const {
  return col != nullptr && (f_records.empty() || f_record_at.count(col) > 0);
}

// Gives a reference into the cell or the kept field, so callers write through it as well as read.
// The column must not be null, and `line` counts from 0 in both forms.
O_Value& TC_GL_JVR::line_value(const O_Detail_Property* col, int line) const {
  if (f_records.empty()) return *col->Get_Value(line);
  return *f_records[static_cast<std::size_t>(line)]->Get(f_record_at.at(col))->Value();
}

// ---------------------------------------------------------------------------
// Lines

int TC_GL_JVR::Add_Trans_Line(const T_GL_JVR_Detail& JV_Detail) {
  // Once a record is kept, the accessors look at records alone and would not see a new row. The
  // kept lines therefore become rows first, in the same order, so line numbers given out earlier
  // still fit.
  records_to_rows();
  // Less one, because the rest of the class counts rows from 0.
  const int row = Lines().Add_Empty_Row() - 1;
  fill_line(row, JV_Detail);
  return row;
}

// Keeps a line as a plain set of fields instead of a row of cells, and falls back to a row when
// `records_allowed` refuses. The number returned is used alike in both cases.
int TC_GL_JVR::Add_Trans_Record(const T_GL_JVR_Detail& JV_Detail) {
  if (!records_allowed()) return Add_Trans_Line(JV_Detail);
  auto rec = std::make_unique<O_Flds>();
  rec->Add_Flds(*f_record_shape);
  // The record must be in the list before `fill_line` runs: `line_value` chooses between the two
  // forms by whether the list is empty.
  f_records.push_back(std::move(rec));
  const int line = static_cast<int>(f_records.size()) - 1;
  fill_line(line, JV_Detail);
  return line;
}

// Fills either form through `line_value`. Amounts go in as decimal text, so they do not pass
// through floating point; only the rate is set as a number.
void TC_GL_JVR::fill_line(int row, const T_GL_JVR_Detail& JV_Detail) {
  const auto put = [this, row](O_Detail_Property* col, const std::string& text) {
    if (col != nullptr) line_value(col, row).SetAsText(text);
  };
  put(f_cols.ac, JV_Detail.GL_Ac);
  put(f_cols.id, JV_Detail.GL_Id);
  put(f_cols.cc, JV_Detail.CC_id);
  put(f_cols.prj, JV_Detail.PRJ_id);
  put(f_cols.curr, JV_Detail.Curr_ID);
  if (f_cols.rate != nullptr) line_value(f_cols.rate, row).SetAsNum(JV_Detail.Curr_Rate);
  put(f_cols.debit, Dec2Text(JV_Detail.Debit));
  put(f_cols.credit, Dec2Text(JV_Detail.Credit));
  put(f_cols.cur_debit, Dec2Text(JV_Detail.Curr_Debit));
  put(f_cols.cur_credit, Dec2Text(JV_Detail.Curr_Credit));
  put(f_cols.adescr, JV_Detail.ADescr);
  put(f_cols.ldescr, JV_Detail.LDescr);
  put(f_cols.doc_no, JV_Detail.Doc_No);
  // An empty date leaves what a new line holds instead of overwriting it; the document type below
  // is treated the same way.
  if (!JV_Detail.Doc_Date.empty()) put(f_cols.doc_date, JV_Detail.Doc_Date);
  put(f_cols.org_type, JV_Detail.Org_Doc_Type);
  put(f_cols.org_no, JV_Detail.Org_Doc_No);
  if (!JV_Detail.Doc_Type.empty()) put(f_cols.doc_type, JV_Detail.Doc_Type);
}

// Decides whether lines may be kept as records. The columns are examined once and the answer
// remembered in `f_record_state` (0 not examined, -1 no, 1 yes); the conditions that can change
// later are tested at each call.
bool TC_GL_JVR::records_allowed() {
  O_Abs_Detail_Class& rows = Lines();
  if (f_record_state == 0) {
    // Set to refusal before the examination, so that each early return below leaves a lasting
    // "no".
    f_record_state = -1;
    if (rows.Table_Info() == nullptr) return false;
    // The fields a row's save takes (`Get_Saved_Row`): each saved column's
    // first field of its name, holding what an empty row's cell holds.
    auto shape = std::make_unique<O_Flds>();
    std::unordered_map<const O_Detail_Property*, int> at;
    for (int i = 0; i < rows.Prop_Count(); ++i) {
      const O_Detail_Property* col = rows.Col(i);
      // The dictionary transactions are written from rows of cells.
      if (col->Dictionary != nullptr && col->Dictionary->Save_Dict_Trans == kLogicTrue) return false;
      if (col->Fld_Name().empty() || col->Saved != kLogicTrue || shape->Fld_Is_Exist(col->Fld_Name()) != nullptr)
        continue;
      // The count before the field is added is its position: the first saved column gets 0, the
      // next 1.
      at.emplace(col, shape->count());
      shape->Add_Fld(col->Fld_Name(), &col->Value());
    }
    // Every column the rules of the lines read or write is a field; the
    // account group (AC_GRP, not stored) is left out of kept lines.
    const O_Detail_Property* counter = rows.Detail_Attr != nullptr ? rows.Detail_Attr->Counter_Col : nullptr;
    for (const O_Detail_Property* col : std::initializer_list<const O_Detail_Property*>{f_cols.ac, f_cols.id, f_cols.cc, f_cols.prj, f_cols.curr, f_cols.debit, f_cols.credit, f_cols.cur_debit,
          f_cols.cur_credit, f_cols.rate, f_cols.doc_no, f_cols.doc_date, f_cols.org_type, f_cols.org_no,
          f_cols.adescr, f_cols.ldescr, f_cols.doc_type, counter})
      if (col != nullptr && at.count(col) == 0) return false;
    f_record_shape = std::move(shape);
    f_record_at = std::move(at);
    f_record_state = 1;
  }
  // Rows already present, or a handler that wants to see each row saved, rule records out even
  // when the columns allow them.
  return f_record_state == 1 && rows.Rows_Count() == 0 && !rows.On_Save_Row;
}

void TC_GL_JVR::records_to_rows() {
  if (f_records.empty()) return;
  // The list is emptied before rows are added, because a list with entries would keep the
  // accessors on the records. `clear` is needed after the move, which does not by itself promise
  // an empty vector.
  std::vector<std::unique_ptr<O_Flds>> records = std::move(f_records);
  f_records.clear();
  O_Abs_Detail_Class& rows = Lines();
  for (const std::unique_ptr<O_Flds>& rec : records) {
    const int row = rows.Add_Empty_Row() - 1;
    // Only columns in the shape are copied; the others keep what a new row holds.
    for (const auto& [col, at] : f_record_at) col->Get_Value(row)->Assign(rec->Get(at)->Value());
  }
}

int TC_GL_JVR::write_records() {
  O_Abs_Detail_Class& rows = Lines();
  O_Detail_Property* counter = rows.Detail_Attr != nullptr ? rows.Detail_Attr->Counter_Col : nullptr;
  // The counter is written only when the lookup by its name gives that very column, not another
  // one of the same name.
  if (counter != nullptr && rows.Get_Col(counter->Name()) != counter) counter = nullptr;
  const int count = static_cast<int>(f_records.size());
  const int own = f_record_shape->count();
  // One row of fields, filled for each line in turn and its values queued:
  // the line's own fields (the kept shape's, at the same positions), then
  // what every row of the detail's save gets (the keys, the header's extra
  // properties, the detail's saved fields) unless the line has a field of
  // that name, ADD_DATE, and a row id of its own. The kept lines are only
  // read: a failed save keeps them as they were.
  O_Flds row;
  row.Add_Flds(*f_record_shape);
  rows.Common_Saved_Flds(row);
  if (row.Fld_Is_Exist("ADD_DATE") == nullptr) row.Add_Date_Fld("ADD_DATE", Today_Gregorian_Text());
  const bool own_serial = f_record_shape->Fld_Is_Exist("S_SERIAL") != nullptr;
  O_Fld* serial = row.Fld_Is_Exist("S_SERIAL");
  if (serial == nullptr) serial = row.Add_Text_Fld("S_SERIAL", "");
  O_Batch_Insert inserts(session_id(), rows.Owner_Module_Id(), rows.Table_Info()->Name(), kJVR_Lines_Per_Statement,
                         true);
  for (int line = 0; line < count; ++line) {
    // The counter goes into the kept line first, so the copy below carries it. It follows the
    // line's present position, which is why lines must be in their final order by now.
    if (counter != nullptr) line_value(counter, line).SetAsText(O_Abs_Detail_Class::Counter_Text(line, count));
    const O_Flds& kept = *f_records[static_cast<std::size_t>(line)];
    for (int i = 0; i < own; ++i) row.Get(i)->Value()->Assign(kept.Get(i)->Value());
    // When the line has its own serial field, the copy above has just set it, and an id is made
    // only if it is empty. Otherwise the shared row still holds the previous line's id and must
    // always get a new one.
    if (!own_serial || Is_Empty_Text(serial->AsText())) serial->SetAsText(Get_Session_Unique_Id(session_id()));
    if (const int rc = inserts.Add(row); rc != 0) return rc;
  }
  // Sends the lines that did not fill a whole statement: with 120 lines, the last 20.
  return inserts.Flush();
}

// Finds another live line with the same account, analytical number, cost centre and project,
// compared as exact text, or gives -1. The line asked about is left out; passing -1 for it
// searches all lines.
int TC_GL_JVR::Get_Data_Row_No(int Current_Row_No, const std::string& Gl_Ac, const std::string& Id,
                               const std::string& CC, const std::string& Prj) const {
  for (int row = 0; row < line_count(); ++row) {
    if (row == Current_Row_No || !live(row)) continue;
    if (line_value(f_cols.ac, row).AsText() == Gl_Ac && line_value(f_cols.id, row).AsText() == Id &&
        line_value(f_cols.cc, row).AsText() == CC && line_value(f_cols.prj, row).AsText() == Prj)
      return row;
  }
  return -1;
}

void TC_GL_JVR::Add_Dict_Distr_Flds(const O_Flds& Flds, int Row_No) {
  // The values are copied into cells, so kept lines become rows first; `Row_No` still names the
  // same line afterwards.
  records_to_rows();
  O_Abs_Detail_Class& rows = Lines();
  rows.Copy_Distr_Values(Row_No, Flds, rows);
}

// A missing column reads as zero with status 0, so callers can add it up without a test of their
// own; text that is not a decimal gives a non-zero status.
int TC_GL_JVR::Cell_Dec(const O_Detail_Property* col, int row, Decimal& out) const {
  if (col == nullptr) {
    out = Decimal();
    return 0;
  }
  // A number cell holds its written number text: read as it stands.
  return Text2Dec(line_value(col, row).Text(), out);
}

// ---------------------------------------------------------------------------
// Balance

int TC_GL_JVR::Line_Totals(Decimal& debit, Decimal& credit) const {
  // The sums remember a failure, so their status is looked at once, after the loop. The caller's
  // totals are set only when both succeeded.
  Dec_Sum debits, credits;
  for (int row = 0; row < line_count(); ++row) {
    if (!live(row)) continue;
    Decimal d, c;
    if (Cell_Dec(f_cols.debit, row, d) != 0 || Cell_Dec(f_cols.credit, row, c) != 0) return kErr_Invalid_Data;
    debits.Add(d);
    credits.Add(c);
  }
  if (debits.Status() != 0 || credits.Status() != 0) return kErr_Invalid_Data;
  debit = debits.Total();
  credit = credits.Total();
  return 0;
}

// Rounds every live amount, writes it back where it changed and totals the rounded figures, so the
// totals match what will be stored. `first` is the first live line, or -1 when there is none.
int TC_GL_JVR::round_and_total(int decimals, Decimal& debit, Decimal& credit, int& first) {
  Dec_Sum debits, credits;
  first = -1;
  // Amounts in the ledger's minor units before anything is summed.
  for (int row = 0; row < line_count(); ++row) {
    if (!live(row)) continue;
    if (first < 0) first = row;
    for (O_Detail_Property* col : {f_cols.debit, f_cols.credit}) {
      Decimal amount;
      if (Cell_Dec(col, row, amount) != 0) return kErr_Invalid_Data;
      const Decimal rounded = Dec_Round(amount, decimals);
      // A missing column reads as zero and rounds to zero, so it never gets here to be written
      // through.
      if (rounded != amount) line_value(col, row).SetAsText(Dec2Text(rounded));
      (col == f_cols.debit ? debits : credits).Add(rounded);
    }
  }
  if (debits.Status() != 0 || credits.Status() != 0) return kErr_Invalid_Data;
  debit = debits.Total();
  credit = credits.Total();
  return 0;
}

int TC_GL_JVR::Adjust_Curr_Diff() {
  Decimal debit, credit;
  return adjust_and_total(debit, credit);
}

// Rounds the lines and lets the first live one absorb a small difference. For example, a debit of
// 10.00 against three credits of 3.3333 becomes 10.00 against 9.99 at two decimals; the 0.01 is
// within the limit, and if the debit stands first it becomes 9.99.
int TC_GL_JVR::adjust_and_total(Decimal& debit, Decimal& credit) {
  Decimal diff;
  int first = -1;
  if (const int rc = round_and_total(jvr_decimals(session_id()), debit, credit, first); rc != 0) return rc;
  if (Dec_Sub(debit, credit, diff) != 0) return kErr_Invalid_Data;
  // The limit itself is still absorbed: 0.02 either way is taken, 0.03 is not. A larger difference
  // returns with the totals as they are, for the caller to judge.
  if (diff.Is_Zero() || first < 0 || diff > kJVR_Absorbed || -diff > kJVR_Absorbed) return 0;

  // The first line takes the difference on the side it stands; a line that
  // would go below zero moves to the other side instead.
  Decimal d, c;
  if (Cell_Dec(f_cols.debit, first, d) != 0 || Cell_Dec(f_cols.credit, first, c) != 0) return kErr_Invalid_Data;
  Decimal moved;
  if (d.Sign() > 0) {
    if (Dec_Sub(d, diff, moved) != 0) return kErr_Invalid_Data;
    if (moved.Sign() >= 0) {
      line_value(f_cols.debit, first).SetAsText(Dec2Text(moved));
    } else {
      // With a debit of 0.01 and a difference of 0.02, `moved` is -0.01: the debit becomes 0 and
      // the credit grows by 0.01, which together close the 0.02.
      line_value(f_cols.debit, first).SetAsText("0");
      if (Dec_Sub(c, moved, c) != 0) return kErr_Invalid_Data;
      line_value(f_cols.credit, first).SetAsText(Dec2Text(c));
    }
  } else if (c.Sign() > 0) {
    // On the credit side the difference is added: debits of 5.00 against a first credit of 5.01
    // give -0.01, and the credit becomes 5.00.
    if (Dec_Add(c, diff, moved) != 0) return kErr_Invalid_Data;
    if (moved.Sign() >= 0) {
      line_value(f_cols.credit, first).SetAsText(Dec2Text(moved));
    } else {
      line_value(f_cols.credit, first).SetAsText("0");
      if (Dec_Sub(d, moved, d) != 0) return kErr_Invalid_Data;
      line_value(f_cols.debit, first).SetAsText(Dec2Text(d));
    }
  }
  // Totalled again, because the line may have changed. If the first line has no amount above zero
  // on either side, nothing was moved and the difference is still there.
  return Line_Totals(debit, credit);
}

// Not a mere question: it rounds the lines and may adjust the first one. An amount that cannot be
// read or summed counts as not balanced.
T_Logic TC_GL_JVR::JV_Is_Balanced() {
  Decimal debit, credit;
  if (adjust_and_total(debit, credit) != 0) return kLogicFalse;
  return debit == credit ? kLogicTrue : kLogicFalse;
}

void TC_GL_JVR::fill_period() {
  const std::string date = Get_Prop("TRANS_DATE")->AsDate();
  const TO_Periods* periods = Get_Session_Periods(session_id(), "GL");
  // Without the session's periods the number is 0, stored as "000"; period 7 is stored as "007".
  const int period = periods != nullptr ? periods->Period_Num(date) : 0;
  set_prop_astext("PERIOD", Pad_Left(std::to_string(period), '0', 3));
}

// ---------------------------------------------------------------------------
// The rules of the save

int TC_GL_JVR::Apply_Income_Analysis() {
  // Cost centre and project stay only on lines whose account is in group 2 or 3. When the
  // parameter is "0", or there are no parameters, the lines are left untouched.
  const TC_GL_Params* params = Get_GL_Params(session_id());
  if (params == nullptr || params->Param_Text("GL_ANALYSIS_FOR_INCOME") == "0") return 0;
  // The lines' accounts, each once, in line order.
  std::vector<std::string> accounts;
  // Each account starts at group 0, and only groups 2 and 3 are read, so an account the queries do
  // not return counts as one without analysis.
  std::unordered_map<std::string, int> groups;
  for (int row = 0; row < line_count(); ++row) {
    if (has_line_value(f_cols.grp)) line_value(f_cols.grp, row).SetAsText("0");
    if (!live(row)) continue;
    std::string account = line_value(f_cols.ac, row).AsText();
    if (groups.emplace(account, 0).second) accounts.push_back(std::move(account));
  }
  for (std::size_t at = 0; at < accounts.size(); at += kJVR_Accounts_Per_Read) {
    O_Query read;
    std::string in_list;
    for (std::size_t i = at; i < accounts.size() && i < at + kJVR_Accounts_Per_Read; ++i) {
      // Parameter names start again at A0 in each read: with 1200 accounts there are reads of 500,
      // 500 and 200, and each binds only its own.
      const std::string name = "A" + std::to_string(i - at);
      in_list += (i > at ? ", :" : ":") + name;
      read.Params().Set_Text(name, accounts[i]);
    }
    read.SQL() = {"Select GL_AC_ID, AC_GRP From &ACC_TABLE", "Where (AC_GRP = :GRP2 Or AC_GRP = :GRP3)",
                  "And GL_AC_ID In (" + in_list + ")"};
    read.Params().Set_Text("GRP2", "2");
    read.Params().Set_Text("GRP3", "3");
    const int rc = read.Open_Query(session_id());
    // No rows means that none of this batch is in group 2 or 3; the next batch must still be read.
    if (rc == kErr_No_Data) continue;
    if (rc != 0) return rc;
    for (; !read.Eof(); read.Next()) {
      const auto found = groups.find(read.Stored_Text("GL_AC_ID"));
      if (found != groups.end()) found->second = Text2Int(read.AsText("AC_GRP"));
    }
    read.Close();
  }
  for (int row = 0; row < line_count(); ++row) {
    if (!live(row)) continue;
    // Each live line's account was entered in the first loop, so this lookup finds it and adds
    // nothing.
    const int group = groups[line_value(f_cols.ac, row).AsText()];
    if (has_line_value(f_cols.grp)) line_value(f_cols.grp, row).SetAsInt(group);
    if (group == 2 || group == 3) continue;
    line_value(f_cols.cc, row).SetAsText("");
    line_value(f_cols.prj, row).SetAsText("");
  }
  return 0;
}

// The marks go in front of the descriptions, so when a draft gets both, the one set later stands
// first. The Arabic mark is converted from UTF-8 to code page 1256 before it is joined to the
// description.
void TC_GL_JVR::mark_descriptions(const std::string& arabic_utf8, const std::string& latin) {
  set_prop_astext("AName", Utf8_To_Cp1256(arabic_utf8) + get_prop_astext("AName"));
  set_prop_astext("LNAME", latin + get_prop_astext("LNAME"));
}

int TC_GL_JVR::Apply_Type_Rules() {
  std::string error;
  std::unique_ptr<TC_GL_JVR_Type> type = Create_GL_JVR_Type(session_id(), error);
  // If the type object cannot be made, or the type has no record, there are no rules to apply and
  // the save goes on.
  if (!type) return 0;
  type->set_prop_astext("JVR_TYPE_ID", get_prop_astext("JVR_TYPE"));
  if (type->Disk2Class_By_Key() != kLogicTrue) return 0;
  const std::string cc = Trim_Text(type->get_prop_astext("CC_ID"));
  const std::string prj = Trim_Text(type->get_prop_astext("PRJ_ID"));
  const bool currency_allowed = type->get_prop_astext("CURR_JVR") == "1";
  for (int row = 0; row < line_count(); ++row) {
    if (!live(row)) continue;
    // A cost centre or project set on the type replaces the line's own, whatever it was; an empty
    // one leaves the line alone.
    if (!cc.empty()) line_value(f_cols.cc, row).SetAsText(cc);
    if (!prj.empty()) line_value(f_cols.prj, row).SetAsText(prj);
    if (Not_Null_Value(line_value(f_cols.curr, row).AsText())) {
      if (currency_allowed) continue;
      // A stored voucher is refused at the first line with a currency its type does not accept. A
      // draft is marked instead, and the loop ends there so that the mark is put on once.
      if (F_Preview != kLogicTrue) return kErr_Rollback;
      mark_descriptions("%يومية لا تقبل عملات%", "%JV Not For Cuur%");
      return 0;
    }
    // A line without a currency carries no currency amounts, and a rate of 1.
    line_value(f_cols.cur_credit, row).SetAsText("0");
    line_value(f_cols.cur_debit, row).SetAsText("0");
    line_value(f_cols.rate, row).SetAsText("1");
  }
  return 0;
}

// Brings debit lines forward by exchanging each credit line with the next debit line after it.
// Lines C1 D1 C2 D2 become D1 C1 C2 D2 and then D1 D2 C2 C1, so the credits do not keep their
// order among themselves. Deleted lines are not moved.
void TC_GL_JVR::Order_Debit_First() {
  const int count = line_count();
  // The exchanges run on the row numbers; the lines move once at the end.
  std::vector<int> order(static_cast<std::size_t>(count));
  std::vector<char> is_live(order.size()), has_debit(order.size()), has_credit(order.size());
  for (int row = 0; row < count; ++row) {
    const auto at = static_cast<std::size_t>(row);
    order[at] = row;
    is_live[at] = live(row);
    Decimal debit, credit;
    // An amount that cannot be read counts as present, here and for the credit.
    has_debit[at] = Cell_Dec(f_cols.debit, row, debit) != 0 || !debit.Is_Zero();
    has_credit[at] = Cell_Dec(f_cols.credit, row, credit) != 0 || !credit.Is_Zero();
  }
  // The search for the next debit line only moves forward: the lines it
  // passed hold no debit, and the one it stopped at holds the credit line
  // exchanged there, which is looked at again.
  bool moved = false;
  int next = 0;
  for (int pos = 0; pos < count; ++pos) {
    const auto line = static_cast<std::size_t>(order[static_cast<std::size_t>(pos)]);
    if (!is_live[line] || !has_credit[line]) continue;
    if (next <= pos) next = pos + 1;
    while (next < count) {
      const auto later = static_cast<std::size_t>(order[static_cast<std::size_t>(next)]);
      if (is_live[later] && has_debit[later]) break;
      ++next;
    }
    // No debit line is left further on, so no later credit line could be exchanged either.
    if (next >= count) break;
    std::swap(order[static_cast<std::size_t>(pos)], order[static_cast<std::size_t>(next)]);
    moved = true;
  }
  if (moved) reorder_rows(order);
}

// `order[k]` is the old number of the line that goes to place k. It must name each row once, since
// every line is moved out of its old place and a second mention would find nothing.
void TC_GL_JVR::reorder_rows(const std::vector<int>& order) {
  const int count = static_cast<int>(order.size());
  if (!f_records.empty()) {
    std::vector<std::unique_ptr<O_Flds>> moved(order.size());
    for (int row = 0; row < count; ++row)
      moved[static_cast<std::size_t>(row)] = std::move(f_records[static_cast<std::size_t>(order[static_cast<std::size_t>(row)])]);
    f_records = std::move(moved);
    return;
  }
  O_Abs_Detail_Class& rows = Lines();
  for (int c = 0; c < rows.Prop_Count(); ++c) {
    O_Cells_Data& cells = rows.Col(c)->Values();
    std::vector<std::unique_ptr<O_Cell_Data>> taken(order.size());
    // All cells of the column are taken out before one is put back; otherwise a cell placed early
    // would overwrite one still waiting to move.
    for (int row = 0; row < count; ++row) taken[static_cast<std::size_t>(row)] = cells.set_obj(row, nullptr);
    for (int row = 0; row < count; ++row) {
      std::unique_ptr<O_Cell_Data>& cell = taken[static_cast<std::size_t>(order[static_cast<std::size_t>(row)])];
      // The cell keeps its own row number, counted from 1, and it has to follow the move.
      if (cell) cell->SetRow(row + 1);
      cells.set_obj(row, std::move(cell));
    }
  }
  std::vector<std::unique_ptr<O_Row_Info>> states(order.size());
  // The row states move with the cells, so a deleted mark stays with its line.
  for (int row = 0; row < count; ++row)
    states[static_cast<std::size_t>(row)] = rows.Rows_Info.Set_Row_Info(row, nullptr);
  for (int row = 0; row < count; ++row)
    rows.Rows_Info.Set_Row_Info(row, std::move(states[static_cast<std::size_t>(order[static_cast<std::size_t>(row)])]));
}

// Runs the rules in a fixed order: balance, income analysis, period, type rules and line order. On
// refusal it clears `OK` and leaves the reason in `Last_Error`, with a line in the error log.
void TC_GL_JVR::JVR_VoucherBefore_Save(T_Logic& OK) {
  Last_Error = 0;
  const std::string& sid = session_id();
  const std::string key = get_prop_astext("JVR_TYPE") + "/" + get_prop_astext("TRANS_NO");
  Decimal debit, credit;
  int rc = adjust_and_total(debit, credit);
  if (rc != 0) {
    Write_Err_Log(sid, "Journal voucher " + key + ": an amount out of range");
    Last_Error = rc;
    OK = kLogicFalse;
    return;
  }
  OK = debit == credit ? kLogicTrue : kLogicFalse;
  if (OK != kLogicTrue) {
    Decimal diff;
    Dec_Sub(debit, credit, diff);
    // A draft is saved even when it does not balance, with the fact shown in its descriptions; a
    // stored voucher stops here.
    if (F_Preview == kLogicTrue) {
      mark_descriptions("*غير موزون* ", "*Not Balanced*");
      OK = kLogicTrue;
    } else {
      Write_Err_Log(sid, "Journal voucher " + key + " not balanced: debit " + Dec2Text(debit) + ", credit " +
                             Dec2Text(credit) + ", difference " + Dec2Text(diff));
      Last_Error = kErr_Rollback;
      return;
    }
  }
  // Has to come before the type rules: the cost centre and project a type prescribes would
  // otherwise be cleared again on accounts outside groups 2 and 3.
  rc = Apply_Income_Analysis();
  if (rc != 0) {
    Write_Err_Log(sid, "Journal voucher " + key + ": the accounts' groups cannot be read");
    Last_Error = rc;
    OK = kLogicFalse;
    return;
  }
  fill_period();
  Load_Dict_From_Main_Prop("JVR", *No_Prop(), Trim_Text(get_prop_astext("JVR_TYPE")));
  if (save_direct != kLogicTrue && Apply_Type_Rules() != 0) {
    Write_Err_Log(sid, "Journal voucher " + key + ": a line in a currency its type does not accept");
    Last_Error = kErr_Rollback;
    OK = kLogicFalse;
    return;
  }
  // Last, because the rules above work on lines in any order, while the counters of kept lines are
  // given by final position.
  Order_Debit_First();
}

int TC_GL_JVR::Save2Disk() {
  // Asked again at the save, since a row handler may have been set after the lines were kept.
  if (!f_records.empty() && !records_allowed()) records_to_rows();
  if (!f_records.empty()) {
    // The kept lines are written where the lines' rows would be: by the
    // detail's save (of no rows), in the master's frame after the header
    // and before the dictionary transactions; the detail's own after-save
    // handler runs after them.
    O_Abs_Detail_Class& rows = Lines();
    t_logic_event after = rows.After_Save;
    int written = 0;
    rows.After_Save = [&](T_Logic& OK) {
      written = write_records();
      if (written != 0)
        OK = kLogicFalse;
      else if (after)
        after(OK);
    };
    int rc = TVoucher_Class::Save2Disk();
    // The detail's own handler is put back whether or not the save succeeded, so the next save
    // does not run the wrapper, which refers to variables of this call.
    rows.After_Save = std::move(after);
    // The status of the failed write replaces the one the base save returned, so the caller and
    // the session see the actual cause.
    if (written != 0) {
      rc = Last_Error = written;
      Set_Session_Error_No(session_id(), written);
    }
    // Dropped only after success, so that a second save does not write them again; after a failure
    // they stay for another attempt.
    if (rc == 0) f_records.clear();
    return rc;
  }
  const int rc = TVoucher_Class::Save2Disk();
  if (rc != 0) return rc;
  // Rows the save deleted leave the object.
  O_Abs_Detail_Class& rows = Lines();
  // Rows are flagged first and removed in one call, so no row number shifts while the loop is
  // running.
  std::vector<char> gone(static_cast<std::size_t>(rows.Rows_Count()), 0);
  bool any = false;
  for (int row = 0; row < rows.Rows_Count(); ++row) {
    if (live(row)) continue;
    gone[static_cast<std::size_t>(row)] = 1;
    any = true;
  }
  if (any) remove_rows(gone);
  return 0;
}

// ---------------------------------------------------------------------------
// Posting

T_Logic TC_GL_JVR::Is_Posted_before() const { return get_prop_astext("POSTED") == "1" ? kLogicTrue : kLogicFalse; }
T_Logic TC_GL_JVR::Is_Void() const { return get_prop_astext("VOID") == "1" ? kLogicTrue : kLogicFalse; }
T_Logic TC_GL_JVR::IS_CONSALIDATED_BEFORE() const {
  return get_prop_astext("CONSLD") == "1" ? kLogicTrue : kLogicFalse;
}
// Changes the property only; nothing reaches the table until the header is saved.
void TC_GL_JVR::SetIS_CONSALIDATED_BEFORE(T_Logic value) {
  set_prop_astext("CONSLD", value == kLogicTrue ? "1" : "0");
}

// Writes the flag to the header and then to all lines with the voucher's key. If either write
// fails, the property and `Rec_Exist` return to their earlier values, so the object does not claim
// a state the save did not reach.
int TC_GL_JVR::set_posted(T_Logic value) {
  const std::string& sid = session_id();
  const std::string before = get_prop_astext("POSTED");
  const T_Logic existed = Rec_Exist;
  set_prop_astext("POSTED", value == kLogicTrue ? "1" : "0");
  Rec_Exist = kLogicTrue;
  int rc = Save_Header2Disk();
  if (rc == 0)
    rc = Set_Table_Info_Fld_Value(sid, Lines().Table_Info(), "JVR_TYPE;TRANS_NO",
                                  get_prop_astext("JVR_TYPE") + ";" + get_prop_astext("TRANS_NO"), "POSTED",
                                  value == kLogicTrue ? "1" : "0");
  if (rc != 0) {
    set_prop_astext("POSTED", before);
    Rec_Exist = existed;
    Last_Error = rc;
    Set_Session_Error_No(sid, rc);
  }
  return rc;
}

int TC_GL_JVR::Post() {
  Last_Error = 0;
  // A draft or an already posted voucher gives 0 without writing, so calling this twice does no
  // harm.
  if (F_Preview == kLogicTrue || Is_Posted_before() == kLogicTrue) return 0;
  return set_posted(kLogicTrue);
}

int TC_GL_JVR::UnPost_Status() {
  Last_Error = 0;
  // Also 0 when nothing was done: a consolidated voucher stays posted, so a caller that must know
  // has to look at the flag.
  if (Is_Posted_before() != kLogicTrue || IS_CONSALIDATED_BEFORE() == kLogicTrue) return 0;
  return set_posted(kLogicFalse);
}

// Drops the status; a failure can still be read from `Last_Error`.
void TC_GL_JVR::UnPost() { UnPost_Status(); }

// Merges the lines, saves and posts, stopping at the first failure. Posting comes last because it
// updates lines by key in the table, where the save must have put them.
void TC_GL_JVR::Consalidate() {
  int rc = OPTIMIZE();
  if (rc == 0) rc = Save2Disk();
  if (rc == 0) rc = Post();
  if (rc != 0) {
    Last_Error = rc;
    Set_Session_Error_No(session_id(), rc);
  }
}

// ---------------------------------------------------------------------------

int Add_JVR_Analysis_Columns(const std::string& session_id) {
  // The preview table is tried even when the first one fails, and the first failure is the status
  // returned.
  int status = 0;
  for (const char* table : {kJVR_Lines_Tbl, kJVR_Preview_Lines_Tbl})
    if (const int rc = Add_Distr_Columns_By_Name(session_id, table); rc != 0 && status == 0) status = rc;
  return status;
}

std::unique_ptr<TC_GL_JVR> Create_GL_JVR(const std::string& session_id, const std::string& module_id,
                                         std::string& error) {
  // The voucher is owned here until creation succeeds, so a failure frees it and gives null, with
  // the reason in `error`.
  auto voucher = std::make_unique<TC_GL_JVR>();
  if (voucher->create_session_class(module_id, session_id, error) != 0) return nullptr;
  return voucher;
}

void Register_GL_Document_Classes() {
  // Each class is registered with a factory under its name, so this has to run before one of them
  // is created by name.
  Register_Class("TC_GL_JVR", [] { return std::make_unique<TC_GL_JVR>(); });
  Register_Class("TC_GL_JVR_Type", [] { return std::make_unique<TC_GL_JVR_Type>(); });
  Register_Class("TC_GL_Params", [] { return std::make_unique<TC_GL_Params>(); });
  Register_Class("TC_DS_Ship_Params", [] { return std::make_unique<TC_DS_Ship_Params>(); });
}

}  // namespace vdo
