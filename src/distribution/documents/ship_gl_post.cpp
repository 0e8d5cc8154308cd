// Posting shipment documents to the general ledger (see ship_gl_post.h).
#include "distribution/documents/ship_gl_post.h"

#include <map>
#include <memory>

#include "core/codec.h"
#include "core/field_list.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "core/timers.h"
#include "data/query.h"
#include "data/query_tables.h"
#include "data/statements.h"
#include "data/transactions.h"
#include "distribution/documents/gl_jvr.h"
#include "distribution/documents/gl_params.h"
#include "distribution/documents/ship_params.h"
#include "distribution/network/batch_insert.h"
#include "distribution/shipments/bound_lists.h"
#include "modules/detail_class.h"
#include "session/message_boxes.h"

namespace vdo {
namespace {

// Value of IS_TEMPLATE on a document header that has been posted. Load_Kind passes over headers
// carrying it, claim_marks sets it and Remove_Postings clears it, so the three must keep using the
// same value.
constexpr const char* kPosted_Mark = "X";
constexpr const char* kPost_Tbl = "DS_SHIPMENT_POST_TBL";
// Posting records written by one statement: a run writes one per document.
constexpr int kRecords_Per_Statement = 200;

// Arabic literals here are UTF-8 while the table cells they are joined with are Cp1256, so each
// literal goes through this before it is concatenated with cell text.
std::string ar(const char* utf8) { return Utf8_To_Cp1256(utf8); }

// The amount of a cell rounded to the GL decimals; a missing value is 0.
int cell_amount(const O_Data_Table& table, const char* column, int row, int decimals, Decimal& out) {
  // On text that is no number the conversion's status is returned and `out` keeps its old value,
  // so callers must test the answer before using the amount.
  const std::string text = Trim_Text(table.Get_Cell_AsText(column, row));
  Decimal value;
  if (const int rc = Text2Dec(text, value); rc != 0) return rc;
  out = Dec_Round(value, decimals);
  return 0;
}

// Runs `body` in one nesting level of the session's transaction; a failure
// fails the session so that the level (and the caller's) rolls back.
template <typename Body>
int in_session_trans(const std::string& session_id, Body body) {
  // The level is ended even when the start or the body failed, and the session is marked failed
  // before that, so the end rolls back instead of committing. The first failure is the one
  // returned; the end's own status counts only when everything before it succeeded.
  int rc = Start_Session_Trans(session_id);
  if (rc == 0) rc = body();
  if (rc != 0) Set_Session_Error_No(session_id, rc);
  const int ended = End_Session_Trans(session_id);
  return rc != 0 ? rc : ended;
}

// Runs one statement with a value list split over as many statements as
// the engine needs; `head` and `tail` surround the list's condition, `bind`
// holds the other values. The rows touched are added to `rows`.
int exec_by_list(const std::string& session_id, const std::string& head, const std::string& column,
                 const std::string& tail, const TStringList& values, const Bound_Values& bind, long long& rows) {
  // The fixed values in `bind` use up parameters of every statement too, so their number is given
  // along and fewer list values fit into each group.
  const std::size_t per = Values_Per_Statement(session_id, 1, static_cast<int>(bind.size()));
  for (const TStringList& group : Split_For_Statements(values, per)) {
    // Each group starts from a fresh copy of the fixed values, because In_List_Condition adds the
    // group's own values to `all`; reusing one list would carry the previous group's values along.
    Bound_Values all = bind;
    const std::string in = In_List_Condition(column, "DOC", group, all);
    O_Query query;
    if (const int rc = Exec_Bound_Lines(query, session_id, {head, in, tail}, all); rc != 0) return rc;
    // Added up, not assigned, so the caller must start `rows` at 0 and gets the count over all
    // groups. exec_one below sets its count instead.
    rows += query.Rows_Affected();
  }
  return 0;
}

// For statements without a value list. `rows` is overwritten on success and left untouched on
// failure.
int exec_one(const std::string& session_id, const TStringList& lines, const Bound_Values& bind, long long& rows) {
  O_Query query;
  if (const int rc = Exec_Bound_Lines(query, session_id, lines, bind); rc != 0) return rc;
  rows = query.Rows_Affected();
  return 0;
}

}  // namespace

// The kinds in the order Run posts them, each with a voucher of its own. The list is built once
// and lives as long as the program, so references to its entries stay valid.
const std::vector<T_Ship_Post_Kind>& Ship_Post_Kinds() {
  static const std::vector<T_Ship_Post_Kind> kinds = {
      {"DLV", "تسليم السائقين", "Drivers Dlv.", true, false},
      {"RET_DLV", "مرتجع الشحنات", "Shipment Return", false, false},
      {"DS_SHIPMENT_PAYMENT", "سداد الشحنات", "Shipment Payment", false, true},
  };
  return kinds;
}

// Optionally removes the period's earlier postings, then posts each kind, all inside one
// transaction level: a failure in the last kind also undoes the vouchers of the first ones and the
// removal. The result members are reset here and filled along the way, so after a failure
// Saved_Vouchers and the counts may name work that was rolled back. Use them only when the answer
// is 0; Empty_Driver and Posted_Voucher, by contrast, explain a refusal.
int T_DS_Ship_Post_Run::Run(const std::string& session_id, const std::string& from, const std::string& to,
                            bool remove_existing, T_Language language) {
  const T_Timers_Stopped timers_stopped;
  session_ = session_id;
  from_ = from;
  to_ = to;
  language_ = language;
  Empty_Driver.clear();
  Posted_Voucher.clear();
  Saved_Vouchers.clear();
  Posted_Documents = 0;
  Removed_Documents = 0;
  const TC_GL_Params* gl = Get_GL_Params(session_id);
  // Without GL parameters amounts are rounded to 2 decimals.
  decimals_ = gl != nullptr ? gl->GL_Decimals() : 2;
  // The turn lasts no longer than the transaction, so each run has to take it anew.
  turn_held_ = false;
  // A lock another station won is a claim already taken, whatever the
  // engine calls it.
  const Lock_Loss_Expected lock_loss;
  return in_session_trans(session_id, [&] {
    // Removal comes first because Load_Kind leaves out documents that still have a mark or a
    // posting record; only after it can the same documents be picked up again.
    int rc = remove_existing ? Remove_Postings() : 0;
    for (const T_Ship_Post_Kind& kind : Ship_Post_Kinds())
      if (rc == 0) rc = Post_Kind(kind);
    return rc;
  });
}

// ---------------------------------------------------------------------------
// Posting one kind

int T_DS_Ship_Post_Run::Load_Kind(const T_Ship_Post_Kind& kind) {
  // Loads one row per document not yet posted, dates from both ends included. A document is left
  // out when either its header mark or a posting record says it was posted. The inner joins also
  // leave out documents without shipment rows and those whose RECEIVER has no receiver record.
  O_Flds bind;
  bind.Add_Text_Fld("KIND", kind.kind);
  bind.Add_Text_Fld("FROM_DATE", from_);
  bind.Add_Text_Fld("TO_DATE", to_);
  bind.Add_Text_Fld("POSTED", kPosted_Mark);
  // The documents' sums per header first, then the driver once per document
  // (his row is unique by RECEIVER) rather than once per shipment row. The
  // headers lead the join ("cross join" keeps that order on SQLite and is an
  // inner join on both engines): each header of the range is checked once
  // and its rows found by their key, where rows first would look the header
  // up once per row and sort them for the grouping.
  TStringList sql = {
      "select G.TRANS_TYPE, G.DS_SHIPMENT_TRANS, G.RECEIVER, G.TRANS_DATE, G.AMOUNT, G.PAYMENT_AMOUNT,",
      "       R.GL_AC_ID, R.GL_ID_ID, R.ANAME RECIEVER_ANAME, R.LNAME RECIEVER_LNAME,"};
  if (kind.payment) {
    // Each receipt once per document, whatever its rows.
    sql.push_back("       (select sum(A.NET_VAL) from &AR_INV_TBL A");
    sql.push_back("         where A.FLAG_TYPE = :RECEIPT and A.DOC_ID = G.DS_SHIPMENT_TRANS) AR_AMOUNT");
    bind.Add_Text_Fld("RECEIPT", "PR");
  } else {
    // A null column keeps the table's columns alike for all kinds; build_voucher reads it only for
    // the payment kind.
    sql.push_back("       null AR_AMOUNT");
  }
  for (const char* line :
       {"  from (select H.TRANS_TYPE, H.DS_SHIPMENT_TRANS, max(H.RECEIVER) RECEIVER, max(H.TRANS_DATE) TRANS_DATE,",
        "               sum(S.SHIPMENT_AMOUNT) AMOUNT, sum(D.GUID_WEIGHT) PAYMENT_AMOUNT",
        "          from &DS_SHIPMENT_TRANS_TBL H",
        "         cross join &DS_SHIPMENT_TRANS_DETAIL_TBL D",
        "            on D.TRANS_TYPE = H.TRANS_TYPE and D.DS_SHIPMENT_TRANS = H.DS_SHIPMENT_TRANS",
        "         inner join &DS_SHIPMENT_TBL S on S.DS_SHIPMENT = D.DS_SHIPMENT",
        "         where H.TRANS_TYPE = :KIND and H.TRANS_DATE >= :FROM_DATE and H.TRANS_DATE <= :TO_DATE",
        "           and (H.IS_TEMPLATE is null or H.IS_TEMPLATE <> :POSTED)",
        "           and not exists (select P.DS_SHIPMENT_TRANS from &DS_SHIPMENT_POST_TBL P",
        "                            where P.TRANS_TYPE = H.TRANS_TYPE and P.DS_SHIPMENT_TRANS = H.DS_SHIPMENT_TRANS)",
        "         group by H.TRANS_TYPE, H.DS_SHIPMENT_TRANS) G",
        " inner join &DS_SHIPMENT_RECEIVER_TBL R on R.RECEIVER = G.RECEIVER",
        " order by G.TRANS_TYPE, G.DS_SHIPMENT_TRANS"})
    sql.push_back(line);
  f_data_table.Clear();
  if (const int rc = Load_Sql2Data_Table_Flds(session_, sql, &bind, f_data_table); rc != 0) return rc;
  // Three working columns that are not in the query: build_voucher fills them with what it put on
  // each driver's line, and write_records copies them into the posting records.
  f_data_table.Add_num_Column_with_value("GL_AMOUNT", 0);
  f_data_table.Add_text_Column_with_value("JV_GL_AC_ID", "");
  f_data_table.Add_text_Column_with_value("JV_GL_ID_ID", "");
  return 0;
}

// The order matters: parameters and drivers are checked before anything is written, the turn and
// the marks are taken before the voucher is built, and the records come last because they carry
// the voucher's number. A kind without documents ends at once with 0, even when the parameters are
// incomplete.
int T_DS_Ship_Post_Run::Post_Kind(const T_Ship_Post_Kind& kind) {
  if (const int rc = Load_Kind(kind); rc != 0) return rc;
  if (f_data_table.Rows_Count() == 0) return 0;
  if (const int rc = check_params(); rc != 0) return rc;
  if (const int rc = check_drivers(); rc != 0) return rc;
  After_Load(kind);
  if (const int rc = take_turn(); rc != 0) return rc;
  if (const int rc = claim_marks(kind); rc != 0) return rc;
  if (const int rc = build_voucher(kind); rc != 0) return rc;
  return write_records(kind);
}

// Checks the voucher type, cashbox and custody accounts and keeps them trimmed for build_voucher.
// Missing parameters read as empty texts, so they are refused as an empty voucher type.
int T_DS_Ship_Post_Run::check_params() {
  TC_DS_Ship_Params* params = Get_DS_Ship_Params(session_);
  const auto text = [params](const char* name) { return params != nullptr ? params->Param_Text(name) : std::string(); };
  if (!Not_Null_Value(text("DS_SHIP_JVR_TYPE"))) return kGL_Msg_Empty_JVR_Type;
  if (!Not_Null_Value(text("DS_SHIP_CASHBOX_GL_AC")) || !Not_Null_Value(text("DS_SHIP_CUSTODY_GL_AC")))
    return kGL_Msg_Empty_Account;
  if (!Not_Null_Value(text("DS_SHIP_CASHBOX_GL_ID")) || !Not_Null_Value(text("DS_SHIP_CUSTODY_GL_ID")))
    return kGL_Msg_Empty_Analytical;
  f_jvr_type = Trim_Text(text("DS_SHIP_JVR_TYPE"));
  f_cashbox_gl_data = {Trim_Text(text("DS_SHIP_CASHBOX_GL_AC")), Trim_Text(text("DS_SHIP_CASHBOX_GL_ID")), "", "", ""};
  f_custody_gl_data = {Trim_Text(text("DS_SHIP_CUSTODY_GL_AC")), Trim_Text(text("DS_SHIP_CUSTODY_GL_ID")), "", "", ""};
  // The differences and revenue accounts are not required here: when either account is empty,
  // build_voucher leaves out the difference lines and posts the rest.
  f_diff_gl_data = {Trim_Text(text("DS_SHIP_EXTRA_CASHBOX_GL_AC")), Trim_Text(text("DS_SHIP_EXTRA_CASHBOX_GL_ID")), "",
                    "", ""};
  f_revenue_gl_data = {Trim_Text(text("DS_SHIP_REVENUE_EXTRA_GL_AC")), "", "", "", ""};
  return 0;
}

// Stops at the first driver without an account or analytical number, names him in a message and in
// Empty_Driver, and refuses the whole run, since a voucher line needs both.
int T_DS_Ship_Post_Run::check_drivers() {
  for (int row = 0; row < f_data_table.Rows_Count(); ++row) {
    int rc = 0;
    if (!Not_Null_Value(f_data_table.Get_Cell_AsText("GL_AC_ID", row)))
      rc = kGL_Msg_Empty_Account;
    else if (!Not_Null_Value(f_data_table.Get_Cell_AsText("GL_ID_ID", row)))
      rc = kGL_Msg_Empty_Analytical;
    if (rc == 0) continue;
    Empty_Driver = f_data_table.Get_Cell_AsText("RECEIVER", row);
    show_box("السائق " + Cp1256_To_Utf8(Empty_Driver) + " له حسابات خالية ", "Driver " + Empty_Driver + "  has empty account");
    return rc;
  }
  return 0;
}

// Makes runs with the same voucher type wait for each other. The update sets JVR_TYPE to itself,
// so no data changes, but the row stays locked until the transaction ends. Taken once per run,
// however many kinds are posted.
int T_DS_Ship_Post_Run::take_turn() {
  if (turn_held_) return 0;
  TC_DS_Ship_Params* params = Get_DS_Ship_Params(session_);
  // Read from the parameters and not from f_jvr_type, because Remove_Postings takes the turn
  // before check_params has filled that member.
  const std::string type = params != nullptr ? Trim_Text(params->Param_Text("DS_SHIP_JVR_TYPE")) : std::string();
  long long rows = 0;
  if (!type.empty())
    if (const int rc = exec_one(session_, {"update &JVR_TYPE_TBL set JVR_TYPE = JVR_TYPE where JVR_TYPE = :TYPE"},
                                {{"TYPE", type}}, rows);
        rc != 0)
      return rc;
  turn_held_ = true;
  return 0;
}

// Marks the loaded documents as posted, but only those not marked yet, so the count of rows
// touched shows whether all of them were still free. With 5 loaded and one marked by another
// station meanwhile, 4 rows are updated, 4 differs from 5, and kErr_Rec_Changed rolls the run
// back.
int T_DS_Ship_Post_Run::claim_marks(const T_Ship_Post_Kind& kind) {
  TStringList numbers;
  for (int row = 0; row < f_data_table.Rows_Count(); ++row)
    numbers.push_back(f_data_table.Get_Cell_AsText("DS_SHIPMENT_TRANS", row));
  const Bound_Values bind = {{"KIND", kind.kind}, {"POSTED", kPosted_Mark}};
  long long rows = 0;
  if (const int rc = exec_by_list(session_, "update &DS_SHIPMENT_TRANS_TBL set IS_TEMPLATE = :POSTED where TRANS_TYPE = :KIND and",
                                  "DS_SHIPMENT_TRANS", "and (IS_TEMPLATE is null or IS_TEMPLATE <> :POSTED)", numbers, bind,
                                  rows);
      rc != 0)
    return rc;
  // Fewer rows: another station posted some of them since the load.
  return rows == static_cast<long long>(numbers.size()) ? 0 : kErr_Rec_Changed;
}

// Builds one voucher for the kind: a line per document on the driver's account, one balancing line
// with their total on the opposite side, and for payments possibly a pair of difference lines. The
// voucher is dated with the period's last day.
int T_DS_Ship_Post_Run::build_voucher(const T_Ship_Post_Kind& kind) {
  std::string error;
  std::unique_ptr<TC_GL_JVR> jv = Create_GL_JVR(session_, "SA", error);
  if (!jv) return kErr_Cannot_Create_Doc;
  const std::string kind_a = ar(kind.aname_utf8);
  const std::string aname = ar("قيد  -") + kind_a + ar("-  عن الفترة من ") + from_ + ar(" إلى ") + to_;
  const std::string lname = std::string("JV -") + kind.lname + "-  from " + from_ + "- to " + to_;
  jv->set_prop_astext("JVR_TYPE", f_jvr_type);
  jv->Get_Prop("TRANS_DATE")->SetAsDate(to_);
  jv->set_prop_astext("AName", aname);
  jv->set_prop_astext("LNAME", lname);

  // The texts every driver line's descriptions share, converted once.
  const std::string doc_a = ar(" قيد مستند - ") + kind_a + " - ";
  const std::string doc_l = std::string(" JV For Doc - ") + kind.lname + " - ";
  // `total` feeds the balancing line; `excess` gathers receipts less payments over all documents,
  // so a shortfall on one document offsets a surplus on another.
  Dec_Sum total, excess;
  for (int row = 0; row < f_data_table.Rows_Count(); ++row) {
    Decimal amount, receipts;
    // Each amount is rounded before it is summed, which keeps debit and credit equal. At 2
    // decimals, two amounts of 10.004 give lines of 10.00 and a balance of 20.00; rounding the raw
    // sum 20.008 would give 20.01 and a voucher out of balance.
    if (const int rc = cell_amount(f_data_table, kind.payment ? "PAYMENT_AMOUNT" : "AMOUNT", row, decimals_, amount); rc != 0)
      return rc;
    const std::string doc = f_data_table.Get_Cell_AsText("DS_SHIPMENT_TRANS", row);
    T_GL_JVR_Detail line;
    line.GL_Ac = Trim_Text(f_data_table.Get_Cell_AsText("GL_AC_ID", row));
    line.GL_Id = Trim_Text(f_data_table.Get_Cell_AsText("GL_ID_ID", row));
    (kind.driver_debit ? line.Debit : line.Credit) = amount;
    line.ADescr = f_data_table.Get_Cell_AsText("RECIEVER_ANAME", row) + doc_a + doc;
    line.LDescr = f_data_table.Get_Cell_AsText("RECIEVER_LNAME", row) + doc_l + doc;
    line.Doc_No = doc;
    line.Doc_Type = kind.kind;
    jv->Add_Trans_Record(line);
    // The rounded amount and trimmed accounts are written back so that the posting record agrees
    // with the voucher line.
    f_data_table.Set_Cell_AsText("GL_AMOUNT", row, Dec2Text(amount));
    f_data_table.Set_Cell_AsText("JV_GL_AC_ID", row, line.GL_Ac);
    f_data_table.Set_Cell_AsText("JV_GL_ID_ID", row, line.GL_Id);
    total.Add(amount);
    if (kind.payment) {
      if (const int rc = cell_amount(f_data_table, "AR_AMOUNT", row, decimals_, receipts); rc != 0) return rc;
      excess.Add(receipts);
      // Receipts of 500 and 300 against payments of 480 and 310 add 20 and -10, leaving an excess
      // of 10.
      excess.Add(-amount);
    }
  }
  // The sums keep their failure as a status, so one test after the loop covers every addition; it
  // must come before Total() is used.
  if (total.Status() != 0 || excess.Status() != 0) return kErr_Invalid_Data;

  // Payments are balanced against the cashbox, the other kinds against the custody account.
  const T_GL_ACC_Rec& against = kind.payment ? f_cashbox_gl_data : f_custody_gl_data;
  T_GL_JVR_Detail balance;
  balance.GL_Ac = against.GL_Ac;
  balance.GL_Id = against.GL_Id;
  (kind.driver_debit ? balance.Credit : balance.Debit) = total.Total();
  balance.ADescr = aname;
  balance.LDescr = lname;
  jv->Add_Trans_Record(balance);

  // Only a surplus over the whole period is posted, as a debit to the differences account and an
  // equal credit to revenue, so the voucher stays balanced. A zero or negative excess adds no
  // lines.
  if (kind.payment && excess.Total() > Decimal() && Not_Null_Value(f_diff_gl_data.GL_Ac) &&
      Not_Null_Value(f_revenue_gl_data.GL_Ac)) {
    T_GL_JVR_Detail extra;
    extra.ADescr = ar("قيد الفروق -") + kind_a + ar("-  عن الفترة من ") + from_ + ar(" إلى ") + to_;
    extra.LDescr = std::string("JV Differences -") + kind.lname + "-  from " + from_ + "- to " + to_;
    extra.GL_Ac = f_diff_gl_data.GL_Ac;
    extra.GL_Id = f_diff_gl_data.GL_Id;
    extra.Debit = excess.Total();
    jv->Add_Trans_Record(extra);
    // The same record serves for the second line, so the analytical number and the debit must be
    // cleared; otherwise the revenue line would carry the first line's values as well.
    extra.GL_Ac = f_revenue_gl_data.GL_Ac;
    extra.GL_Id.clear();
    extra.Debit = Decimal();
    extra.Credit = excess.Total();
    jv->Add_Trans_Record(extra);
  }

  if (const int rc = jv->Save2Disk(); rc != 0) return rc;
  // Read once the save has succeeded; write_records stores it to tie every document to this
  // voucher.
  f_jv_no = jv->get_prop_astext("TRANS_NO");
  Saved_Vouchers.push_back(f_jvr_type + " - " + f_jv_no);
  return 0;
}

// Writes one posting record per document. Load_Kind uses these records to skip posted documents,
// and Remove_Postings finds both documents and vouchers through them.
int T_DS_Ship_Post_Run::write_records(const T_Ship_Post_Kind& kind) {
  O_Batch_Insert records(session_, "SA", kPost_Tbl, kRecords_Per_Statement, true);
  // One record, filled for each document in turn and its values queued,
  // with a row id of its own; the amount is the text of the driver's line.
  O_Flds rec;
  // The pointers refer to fields inside `rec`, so only the values that differ per document are set
  // in the loop; the others stay as filled here.
  O_Fld* serial = rec.Add_Text_Fld("S_SERIAL", "");
  rec.Add_Text_Fld("TRANS_TYPE", kind.kind);
  O_Fld* doc = rec.Add_Text_Fld("DS_SHIPMENT_TRANS", "");
  rec.Add_Text_Fld("JVR_TYPE", f_jvr_type);
  rec.Add_Text_Fld("TRANS_NO", f_jv_no);
  O_Fld* account = rec.Add_Text_Fld("GL_AC_ID", "");
  O_Fld* number = rec.Add_Text_Fld("GL_ID_ID", "");
  // The period's last day, not the document's own date. Remove_Postings selects by this date: a
  // posting for the 1st to the 31st is found by a range that includes the 31st, not by one from
  // the 1st to the 15th.
  rec.Add_Date_Fld("TRANS_DATE", to_);
  O_Fld* amount = rec.Add_Num_Fld("GL_AMOUNT", 0);
  for (int row = 0; row < f_data_table.Rows_Count(); ++row) {
    serial->SetAsText(Get_Session_Unique_Id(session_));
    doc->SetAsText(f_data_table.Get_Cell_AsText("DS_SHIPMENT_TRANS", row));
    account->SetAsText(f_data_table.Get_Cell_AsText("JV_GL_AC_ID", row));
    number->SetAsText(f_data_table.Get_Cell_AsText("JV_GL_ID_ID", row));
    amount->SetAsText(f_data_table.Get_Cell_AsText("GL_AMOUNT", row));
    if (const int rc = records.Add(rec); rc != 0) return rc;
  }
  // Sends the records still queued from an incomplete batch. It has to come before Written() is
  // read, or the count could miss them.
  if (const int rc = records.Flush(); rc != 0) return rc;
  Posted_Documents += static_cast<int>(records.Written());
  return 0;
}

// ---------------------------------------------------------------------------
// Removal by posting record

int T_DS_Ship_Post_Run::Remove_Postings() {
  // Taken before the records are read, so that another run with the same voucher type cannot add
  // or remove postings between reading and deleting.
  if (const int rc = take_turn(); rc != 0) return rc;
  O_Flds range;
  range.Add_Text_Fld("FROM_DATE", from_);
  range.Add_Text_Fld("TO_DATE", to_);
  O_Data_Table vouchers;
  // One row per voucher of the range. The left join keeps records whose voucher header no longer
  // exists; their POSTED is empty, so they do not block the removal.
  if (const int rc = Load_Sql2Data_Table_Flds(
          session_,
          {"select P.JVR_TYPE, P.TRANS_NO, max(H.POSTED) POSTED from &DS_SHIPMENT_POST_TBL P",
           "  left join &JVR_HEADER_TBL H on H.JVR_TYPE = P.JVR_TYPE and H.TRANS_NO = P.TRANS_NO",
           " where P.TRANS_DATE >= :FROM_DATE and P.TRANS_DATE <= :TO_DATE",
           " group by P.JVR_TYPE, P.TRANS_NO order by P.JVR_TYPE, P.TRANS_NO"},
          &range, vouchers);
      rc != 0)
    return rc;
  // All vouchers are checked before anything is changed; a single posted one refuses the whole
  // removal and is named in Posted_Voucher.
  for (int row = 0; row < vouchers.Rows_Count(); ++row) {
    if (vouchers.Get_Cell_AsText("POSTED", row) != "1") continue;
    Posted_Voucher = vouchers.Get_Cell_AsText("JVR_TYPE", row) + " - " + vouchers.Get_Cell_AsText("TRANS_NO", row);
    show_box("القيد " + Cp1256_To_Utf8(Posted_Voucher) + " مرحل ولا يمكن مسحه",
             "Journal voucher " + Posted_Voucher + " is posted and cannot be removed");
    return kErr_Record_Posted;
  }
  // These documents decide which marks are cleared, and their number is compared with the records
  // deleted at the end.
  O_Data_Table docs;
  if (const int rc = Load_Sql2Data_Table_Flds(session_,
                                              {"select TRANS_TYPE, DS_SHIPMENT_TRANS from &DS_SHIPMENT_POST_TBL",
                                               " where TRANS_DATE >= :FROM_DATE and TRANS_DATE <= :TO_DATE",
                                               " order by TRANS_TYPE, DS_SHIPMENT_TRANS"},
                                              &range, docs);
      rc != 0)
    return rc;

  // The tables in the order a posting writes them: marks, vouchers, records.
  std::map<std::string, TStringList> by_kind;
  // Grouped by kind because the update below binds one TRANS_TYPE per statement, and a document
  // number identifies a header only together with its kind.
  for (int row = 0; row < docs.Rows_Count(); ++row)
    by_kind[docs.Get_Cell_AsText("TRANS_TYPE", row)].push_back(docs.Get_Cell_AsText("DS_SHIPMENT_TRANS", row));
  for (const auto& [kind, numbers] : by_kind) {
    long long rows = 0;
    // Clears only marks that equal kPosted_Mark; any other IS_TEMPLATE value stays. Unlike in
    // claim_marks, the row count is not compared, so a header that has lost its mark does not stop
    // the removal.
    if (const int rc = exec_by_list(session_, "update &DS_SHIPMENT_TRANS_TBL set IS_TEMPLATE = :EMPTY where TRANS_TYPE = :KIND and",
                                    "DS_SHIPMENT_TRANS", "and IS_TEMPLATE = :POSTED", numbers,
                                    {{"EMPTY", ""}, {"KIND", kind}, {"POSTED", kPosted_Mark}}, rows);
        rc != 0)
      return rc;
  }

  const Bound_Values not_posted = {{"ONE", "1"}};
  for (int row = 0; row < vouchers.Rows_Count(); ++row) {
    Bound_Values bind = not_posted;
    bind.emplace_back("JVR_TYPE", vouchers.Get_Cell_AsText("JVR_TYPE", row));
    bind.emplace_back("TRANS_NO", vouchers.Get_Cell_AsText("TRANS_NO", row));
    // The same condition serves the voucher's lines and its header, and it repeats the posted test
    // inside the delete itself. The lines go before the header they belong to.
    const std::string where = " where JVR_TYPE = :JVR_TYPE and TRANS_NO = :TRANS_NO and (POSTED is null or POSTED <> :ONE)";
    long long rows = 0;
    if (const int rc = exec_one(session_, {"delete from &TRANSACTION_TBL" + where}, bind, rows); rc != 0) return rc;
    if (const int rc = exec_one(session_, {"delete from &JVR_HEADER_TBL" + where}, bind, rows); rc != 0) return rc;
  }

  long long removed = 0;
  if (const int rc = exec_one(session_,
                              {"delete from &DS_SHIPMENT_POST_TBL where TRANS_DATE >= :FROM_DATE and TRANS_DATE <= :TO_DATE"},
                              {{"FROM_DATE", from_}, {"TO_DATE", to_}}, removed);
      rc != 0)
    return rc;
  // A different count means the records of the range changed after `docs` was read, for instance
  // 12 listed but 13 deleted; the thirteenth document's mark would not have been cleared, so the
  // error rolls everything back.
  if (removed != docs.Rows_Count()) return kErr_Rec_Changed;
  Removed_Documents = docs.Rows_Count();
  return 0;
}

// The Arabic text arrives as UTF-8 and is converted here as a whole, which is why callers first
// turn cell text into UTF-8 before joining it in. The Latin text is passed on as it is.
void T_DS_Ship_Post_Run::show_box(const std::string& arabic_utf8, const std::string& latin) const {
  Show_Message(language_, Utf8_To_Cp1256(arabic_utf8), latin);
}

}  // namespace vdo
