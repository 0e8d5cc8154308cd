// Fee invoice queries (see fee_queries.h).
#include "distribution/core/fee_queries.h"

#include <cmath>

#include "core/codec.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "data/schema.h"
#include "data/statements.h"
#include "distribution/core/ds_widths.h"
#include "distribution/core/sa_params.h"

namespace vdo {
namespace {

constexpr int kFee_Note = 255;
// Serves the document type and the line counter alike; "CA" takes two characters and "0001" four.
constexpr int kFee_Type = 10;

// Without a parameter object the answer is empty, the same as for a blank parameter. Callers rely
// on this: an unset DS_ACTIVATION_FOR_COMP is not "1", so the sales location filter stays on.
std::string fee_param(const char* name) {
  TC_SA_Params* params = Get_SA_Params();
  return params != nullptr ? Trim_Text(params->Param_Text(name)) : std::string();
}

// A date bound counts only when it holds a digit 1 to 9.
bool real_date(const std::string& date) { return date.find_first_of("123456789") != std::string::npos; }

// 0 when a row of the table has the keys, kErr_No_Data when none, else the
// read's status.
int row_exists(const std::string& session_id, const char* table, const O_Flds& keys) {
  return Get_Table_Rec(session_id, table, &keys, nullptr, "");
}

}  // namespace

void Register_Fee_Queries_Schema() {
  Add_Table_Schema_Columns(
      "AR_INV_TBL",
      {Text_Col("DOC_ID", kDistr_Id_Width), Text_Col("FLAG_TYPE", kFee_Type), Date_Col("DOC_DATE"),
       Text_Col("DISTR_ID", kDistr_Id_Width), Text_Col("SL_LOC_ID", kDistr_Id_Width), Num_Col("TOTAL_BP"),
       Num_Col("VOU_SIGN"), Logic_Col("VOID"), Num_Col("NET_VAL"), Num_Col("INV_NET_AFTER_TAX"),
       Num_Col("TOTAL_VAL"), Num_Col("DISC_VAL"), Num_Col("INV_ADD_TAX"), Num_Col("NON_STOCK_TOTAL"),
       Text_Col("AREMARKS", kFee_Note), Text_Col("LREMARKS", kFee_Note)},
      {});
  // These columns include no distributor: a line is tied to one through its invoice, by DOC_TYPE =
  // FLAG_TYPE and DOC_ID together.
  Add_Table_Schema_Columns(
      "SA_INVOICES_ITEMS_TBL",
      {Text_Col("DOC_TYPE", kFee_Type), Text_Col("DOC_ID", kDistr_Id_Width), Text_Col("ITEM_ID", kDistr_Id_Width),
       Text_Col("COUNTER", kFee_Type), Num_Col("PRICE"), Num_Col("QTY"), Num_Col("DISC_RAT"), Num_Col("DISC_VAL"),
       Num_Col("NET_VALUE"), Num_Col("NET_TOTAL"), Num_Col("ST_QTY"), Num_Col("ITEM_BP"), Num_Col("ITEM_BV")},
      {});
  Add_Table_Schema_Columns("DS_DISTR_TBL", {Num_Col("REG_FEES"), Num_Col("PAID_FEES")}, {});
}

// VOU_SIGN is not applied and negative totals are left out, so invoices of 50 and -50 sum to 50
// and answer "1".
T_Logic Distr_Has_BP(const std::string& session_id, const std::string& distr_id, const std::string& from_date,
                     const std::string& to_date) {
  O_Query query;
  query.SQL() = {"select sum(A.TOTAL_BP) as TOTAL_BP_COUNT", "from &AR_INV_TBL A", "where A.TOTAL_BP > 0",
                 "and A.DISTR_ID = :DISTR_ID"};
  query.Params().Set_Text("DISTR_ID", distr_id);
  // A bound such as "0000-00-00" or an empty text adds no condition, leaving the period open on
  // that side.
  if (real_date(from_date)) {
    query.SQL().push_back("and A.DOC_DATE >= :FROM_DATE");
    query.Params().Set_Text("FROM_DATE", from_date);
  }
  if (real_date(to_date)) {
    query.SQL().push_back("and A.DOC_DATE <= :TO_DATE");
    query.Params().Set_Text("TO_DATE", to_date);
  }
  // A sum over no rows still returns one row, holding NULL, so a distributor without invoices is
  // settled by the comparison below, not by Eof.
  if (query.Open_Query(session_id) != 0 || query.Eof()) return kLogicFalse;
  return query.AsNum("TOTAL_BP_COUNT") > 0 ? kLogicTrue : kLogicFalse;
}

// Here the sign counts: 100 with sign 1 and 30 with sign -1 give 70. Both dates are always bound,
// so an empty one does not open the period as it does in Distr_Has_BP.
int Distr_Activation_BP(const std::string& session_id, const std::string& offer_id, const std::string& sl_loc_id,
                        const std::string& distr_id, const std::string& excluded_doc, const std::string& from_date,
                        const std::string& to_date) {
  (void)offer_id;
  O_Query query;
  // The NULL test on VOID is needed because a comparison with NULL is never true; without it,
  // invoices whose flag was never set would drop out.
  query.SQL() = {"select SUM(A.TOTAL_BP*A.VOU_SIGN) as TOTAL_BP", "from &AR_INV_TBL A",
                 "where A.DOC_DATE >= :FROM_DATE", "and A.DOC_DATE <= :TO_DATE", "and A.DISTR_ID = :DISTR_ID",
                 "and A.DOC_ID <> :EXCLUDED", "and A.FLAG_TYPE in (:CA, :CR, :RC, :RD)",
                 "AND (A.VOID < :VOID or A.VOID is NULL)"};
  query.Params().Set_Text("FROM_DATE", from_date);
  query.Params().Set_Text("TO_DATE", to_date);
  query.Params().Set_Text("DISTR_ID", distr_id);
  query.Params().Set_Text("EXCLUDED", excluded_doc);
  // Each type code is both parameter name and value, so a new type must be added to the SQL list
  // and to this loop.
  for (const char* type : {"CA", "CR", "RC", "RD"}) query.Params().Set_Text(type, type);
  query.Params().Set_Text("VOID", "1");
  if (fee_param("DS_ACTIVATION_FOR_COMP") != "1") {
    query.SQL().push_back("and A.SL_LOC_ID = :SL_LOC_ID");
    query.Params().Set_Text("SL_LOC_ID", sl_loc_id);
  }
  if (query.Open_Query(session_id) != 0 || query.Eof()) return 0;
  // Halves round away from zero: 99.5 becomes 100.
  return static_cast<int>(std::llround(query.AsNum("TOTAL_BP")));
}

// Counts joined lines, not invoices: a fee invoice that also holds one product line gives 1, hence
// false. No paid invoice at all gives 0, hence true, so the caller must still look for a fee
// invoice.
bool Distr_Has_Only_Fees_Invoices(const std::string& session_id, const std::string& distr_id) {
  O_Query query;
  query.SQL() = {"select count(*) as INV_COUNT", "from &AR_INV_TBL A", ",&SA_INVOICES_ITEMS_TBL B",
                 "where A.FLAG_TYPE=B.DOC_TYPE", "and A.DOC_ID= B.DOC_ID", "and A.DISTR_ID = :DISTR_ID",
                 "and B.ITEM_ID <> :FEE_ITEM", "and A.NET_VAL > 0"};
  query.Params().Set_Text("DISTR_ID", distr_id);
  query.Params().Set_Text("FEE_ITEM", fee_param("DS_NEW_DISTR_FEES_ITEM"));
  if (query.Open_Query(session_id) != 0 || query.Eof()) return false;
  return query.AsNum("INV_COUNT") == 0;
}

int Get_Distr_Fees_Invoice(const std::string& session_id, const std::string& distr_id, O_Flds& fields) {
  O_Query query;
  query.SQL() = {"select A.DOC_ID,A.FLAG_TYPE,A.DOC_DATE", "from &AR_INV_TBL A", ",&SA_INVOICES_ITEMS_TBL B",
                 "where A.FLAG_TYPE=B.DOC_TYPE", "and A.DOC_ID= B.DOC_ID", "and B.ITEM_ID = :FEE_ITEM",
                 "and A.NET_VAL > 0", "and A.DISTR_ID = :DISTR_ID", "order by A.DOC_DATE Desc"};
  query.Params().Set_Text("FEE_ITEM", fee_param("DS_NEW_DISTR_FEES_ITEM"));
  query.Params().Set_Text("DISTR_ID", distr_id);
  if (const int rc = query.Open_Query(session_id); rc != 0) return rc;
  if (query.Eof()) return kErr_No_Data;
  // Only the first row is used, which the descending sort makes the latest; between invoices of
  // the same date the choice is open.
  if (std::unique_ptr<O_Flds> row = query.GetFlds()) fields.Add_Flds(*row);
  query.Close();
  return 0;
}

int Make_Fees_Invoice_Free(const std::string& session_id, const std::string& distr_id, const std::string& doc_type,
                           const std::string& doc_id, bool& done) {
  done = false;
  const std::string fee_item = fee_param("DS_NEW_DISTR_FEES_ITEM");
  if (Trim_Text(distr_id).empty() || Trim_Text(doc_type).empty() || Trim_Text(doc_id).empty() ||
      fee_item.empty())
    return 0;
  O_Flds invoice;
  invoice.Add_Text_Fld("FLAG_TYPE", doc_type);
  invoice.Add_Text_Fld("DOC_ID", doc_id);
  // With the distributor among the keys, another distributor's invoice is not found and so stays
  // unchanged.
  invoice.Add_Text_Fld("DISTR_ID", distr_id);
  O_Flds line;
  line.Add_Text_Fld("DOC_TYPE", doc_type);
  line.Add_Text_Fld("DOC_ID", doc_id);
  line.Add_Text_Fld("ITEM_ID", fee_item);
  line.Add_Text_Fld("COUNTER", Int2Text_Zero_Pad(1, 4));
  O_Flds distr;
  distr.Add_Text_Fld("DISTR_ID", distr_id);
  // All three rows first: a missing one changes nothing.
  for (const auto& [table, keys] : {std::pair<const char*, const O_Flds*>{"AR_INV_TBL", &invoice},
                                    {"SA_INVOICES_ITEMS_TBL", &line}, {"DS_DISTR_TBL", &distr}}) {
    const int rc = row_exists(session_id, table, *keys);
    // A missing row is reported as success with done still false; other failures keep their
    // status.
    if (rc == kErr_No_Data) return 0;
    if (rc != 0) return rc;
  }
  O_Flds free_invoice;
  // Once NET_VAL is 0, the two lookups above, which ask for NET_VAL above 0, no longer see this
  // invoice, so it is not picked again.
  for (const char* column : {"NET_VAL", "INV_NET_AFTER_TAX", "TOTAL_VAL", "DISC_VAL", "INV_ADD_TAX", "NON_STOCK_TOTAL"})
    free_invoice.Add_Num_Fld(column, 0);
  free_invoice.Add_Text_Fld("AREMARKS", Utf8_To_Cp1256("فاتورة إشتراك موزع -- تعديل لتكون مجانية"));
  free_invoice.Add_Text_Fld("LREMARKS", "Distr. Fees Invoice -- Update to be free");
  // The three updates run one after another with no rollback here. If a later one fails, the
  // earlier ones are already made, and the caller must undo its transaction.
  int rc = Update_Table_Recs(session_id, "AR_INV_TBL", &invoice, free_invoice, "");
  if (rc != 0) return rc;
  O_Flds free_line;
  for (const char* column : {"PRICE", "QTY", "DISC_RAT", "DISC_VAL", "NET_VALUE", "NET_TOTAL", "ST_QTY", "ITEM_BP", "ITEM_BV"})
    free_line.Add_Num_Fld(column, 0);
  rc = Update_Table_Recs(session_id, "SA_INVOICES_ITEMS_TBL", &line, free_line, "");
  if (rc != 0) return rc;
  O_Flds no_fees;
  no_fees.Add_Num_Fld("REG_FEES", 0);
  no_fees.Add_Num_Fld("PAID_FEES", 0);
  rc = Update_Table_Recs(session_id, "DS_DISTR_TBL", &distr, no_fees, "");
  if (rc != 0) return rc;
  done = true;
  return 0;
}

int Check_Free_Fees_Invoice(const std::string& session_id, const std::string& distr_id, const std::string& date,
                            long double bp, bool& done) {
  done = false;
  if (Is_Null_Value(fee_param("DS_NEW_DISTR_FREE_USE"))) return 0;
  // Dates compare as text, which is right for "YYYY-MM-DD". Both ends are included; an empty start
  // leaves the window open, while an empty end shuts out every non-empty date.
  if (date < fee_param("DS_NEW_DISTR_FREE_FROM_DATE") || date > fee_param("DS_NEW_DISTR_FREE_TO_DATE")) return 0;
  // The minimum itself qualifies: with 100 asked, 99.5 stops here and 100 goes on.
  if (bp < Text2Num(fee_param("DS_NEW_DISTR_FREE_BP")) || fee_param("DS_NEW_DISTR_FEES_ITEM").empty()) return 0;
  if (!Distr_Has_Only_Fees_Invoices(session_id, distr_id)) return 0;
  O_Flds fee_invoice;
  // A failed read also ends as 0, so only the update step can hand the caller an error.
  if (Get_Distr_Fees_Invoice(session_id, distr_id, fee_invoice) != 0) return 0;
  return Make_Fees_Invoice_Free(session_id, distr_id, fee_invoice.AsText("FLAG_TYPE"), fee_invoice.AsText("DOC_ID"),
                                done);
}

}  // namespace vdo
