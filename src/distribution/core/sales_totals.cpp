// The sales totals of a date range (see sales_totals.h): one grouped
// statement, its rows summed in decimals as they are read.
#include "distribution/core/sales_totals.h"

#include <array>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/sql_lexer.h"
#include "core/status.h"
#include "core/text.h"
#include "data/db/result.h"
#include "data/query.h"
#include "data/schema.h"
#include "distribution/core/ds_widths.h"
#include "session/periods.h"

namespace vdo {
namespace {

// The statement's columns, in the order `kColumn_Names` lists them.
enum Sales_Column {
  // Each enumerator is at once an index into `kColumn_Names` and into the sink's `index_`, so a
  // new column takes the same place in both lists, before kColumn_Count, which sizes the arrays.
  kFlag_Type,
  kDoc_Date,
  kInv_Net_Val,
  kInv_Total_Val,
  kDetail_Net_Total,
  kDetail_Total,
  kCurr_Rate,
  kSum_Qty,
  kSum_Cost,
  kColumn_Count
};
// Written in upper case because `start` raises the engine's column names to upper case before
// comparing. DOC_ID is selected for the grouping only and is not read, so it has no entry.
constexpr std::array<std::string_view, kColumn_Count> kColumn_Names = {
    "FLAG_TYPE", "DOC_DATE", "INV_NET_VAL", "INV_TOTAL_VAL", "DETAIL_NET_TOTAL",
    "DETAIL_TOTAL", "CURR_RATE", "SUM_QTY", "SUM_COST"};

// The fields one document kind adds to.
struct Kind_Fields {
  // Pointers to members let `add_invoice` treat the four document kinds in one path: it picks a
  // `Kind_Fields` and adds through it, with no branch per kind.
  Decimal SA_Sales_Info::*gross;
  Decimal SA_Sales_Info::*total;
  Decimal SA_Sales_Info::*net;
  Decimal SA_Sales_Info::*cost;
  Decimal SA_Sales_Info::*quantity;
  Decimal SA_Sales_Info::*free_quantity;
  // Turns the sign for the shared Quantity and the month figures only. The kind's own fields
  // receive returned amounts as they come, and `close_totals` subtracts them afterwards.
  bool returned;
};
constexpr Kind_Fields kCash = {&SA_Sales_Info::Gross_Cash,      &SA_Sales_Info::Total_Cash,
                               &SA_Sales_Info::Net_Cash,        &SA_Sales_Info::Cash_Sales_Cost,
                               &SA_Sales_Info::Cash_Quantity,   &SA_Sales_Info::Cash_Free_Quantity,
                               false};
constexpr Kind_Fields kCredit = {&SA_Sales_Info::Gross_Credit,    &SA_Sales_Info::Total_Credit,
                                 &SA_Sales_Info::Net_Credit,      &SA_Sales_Info::Credit_Sales_Cost,
                                 &SA_Sales_Info::Credit_Quantity, &SA_Sales_Info::Credit_Free_Quantity,
                                 false};
constexpr Kind_Fields kRet_Cash = {&SA_Sales_Info::Gross_Ret_Cash,           &SA_Sales_Info::Total_Ret_Cash,
                                   &SA_Sales_Info::Net_Ret_Cash,             &SA_Sales_Info::Returned_Cash_Sales_Cost,
                                   &SA_Sales_Info::Cash_Ret_Quantity,        &SA_Sales_Info::Cash_Ret_Free_Quantity,
                                   true};
constexpr Kind_Fields kRet_Credit = {&SA_Sales_Info::Gross_Ret_Credit,    &SA_Sales_Info::Total_Ret_Credit,
                                     &SA_Sales_Info::Net_Ret_Credit,      &SA_Sales_Info::Returned_Credit_Sales_Cost,
                                     &SA_Sales_Info::Credit_Ret_Quantity, &SA_Sales_Info::Credit_Ret_Free_Quantity,
                                     true};

// The fields of the type; null for a type that adds nothing.
const Kind_Fields* kind_of(std::string_view type) {
  // The comparison is exact and case-sensitive, so the caller removes trailing blanks first.
  if (type == "CA") return &kCash;
  if (type == "CR") return &kCredit;
  if (type == "RC") return &kRet_Cash;
  if (type == "RD") return &kRet_Credit;
  return nullptr;
}

// The statement, in the neutral form (see data/query.h).
TStringList sales_statement(const TStringList& extra_conditions, const std::string& tax_switch) {
  // Header values repeat on every line of an invoice, so MAX picks the one value while SUM works
  // over the lines. Summing a header column would count it once per line. An invoice without lines
  // survives the outer join with null line columns, but then fails the ITEM_ID equality in the
  // Where and gives no row.
  TStringList lines = {
      "SELECT INV.FLAG_TYPE , INV.DOC_ID , MAX(INV.DOC_DATE) AS DOC_DATE ,",
      tax_switch == "0" ? "MAX(INV.INV_NET_AFTER_TAX) AS INV_NET_VAL ," : "MAX(INV.NET_VAL ) AS INV_NET_VAL ,",
      "MAX(INV.TOTAL_VAL) AS INV_TOTAL_VAL ,",
      "SUM(INV_IT.NET_TOTAL) AS DETAIL_NET_TOTAL ,",
      "SUM(INV_IT.QTY*INV_IT.PRICE) AS DETAIL_TOTAL ,",
      "MAX(INV.CURR_RATE) AS CURR_RATE ,",
      "SUM(INV_IT.PACK_UNITS * INV_IT.QTY) AS SUM_QTY ,",
      "SUM(INV_IT.PACK_UNITS * INV_IT.QTY * INV_IT.COST) AS SUM_COST",
      "From (&AR_INV_TBL INV  Left Outer Join",
      "      &SA_Invoices_Items_Tbl INV_IT ",
      "        On (INV_IT.DOC_ID = INV.DOC_ID AND INV_IT.DOC_TYPE = INV.FLAG_TYPE))",
      "          Left Outer Join &AR_AC_Tbl AR_ACC",
      "            On (INV.AR_AC_ID = AR_ACC.AR_AC_ID),",
      "     (&ST_Item_Tbl ST_ITEM Left Outer Join &AP_AC_Tbl VENDOR",
      "        On (VENDOR.AP_AC_ID = ST_ITEM.VENDOR_ID))",
      "Where (ST_ITEM.ITEM_ID = INV_IT.ITEM_ID)",
      "AND (INV.DOC_DATE >= :SA_TOTALS_FROM)",
      "AND (INV.DOC_DATE <= :SA_TOTALS_TO)",
      "AND (INV.VOID < \"1\" or INV.VOID is NULL)",
  };
  // Each condition between parentheses of its own, so that an OR in it
  // cannot widen the statement.
  for (const std::string& condition : extra_conditions) lines.push_back("And (" + condition + ")");
  // Added last because the caller's conditions belong to the Where clause and must stand before
  // the grouping.
  lines.push_back("GROUP BY INV.FLAG_TYPE,INV.DOC_ID");
  return lines;
}

// Sums the invoices' rows into the record as the engine hands them out.
class Sales_Row_Sink : public Db_Row_Sink {
 public:
  // The sink keeps a reference to the record and a plain pointer to the periods and owns neither,
  // so both must outlive the query run.
  Sales_Row_Sink(SA_Sales_Info& rec, const TO_Periods* periods, int first_period, bool count_qty)
      : rec_(rec), periods_(periods), first_period_(first_period), count_qty_(count_qty) {}

  // Finds each wanted column by name, not by position, so the order of the select list does not
  // matter. Everything a run accumulates in the record is reset here.
  void start(std::vector<Column_Info> columns) override {
    // A run that starts over forgets the rows it had.
    Init_Sales_Totals_Rec(rec_);
    status_ = 0;
    // -1 marks a column not found yet; the loop after the matching turns any that is left into an
    // error.
    index_.fill(-1);
    for (std::size_t i = 0; i < columns.size(); ++i)
      for (std::size_t c = 0; c < kColumn_Names.size(); ++c)
        if (Upper_Text(columns[i].name) == kColumn_Names[c]) index_[c] = static_cast<int>(i);
    // A missing column sets the status before the first row arrives. `row` then skips every row,
    // which keeps `value` from indexing with -1.
    for (const int at : index_)
      if (at < 0) status_ = kErr_Sql_Exec;
  }

  // After the first failure the remaining rows are still handed in but ignored, since this
  // callback has no result with which to stop the read.
  void row(Row& values) override {
    if (status_ == 0) status_ = add_invoice(values);
  }

  // 0, or the first failure of a row (the record is then to be emptied).
  int status() const { return status_; }

 private:
  // Valid only once `start` has found every column; `row` ensures this by checking the status
  // first.
  const Column_Value& value(const Row& values, Sales_Column c) const {
    return values[static_cast<std::size_t>(index_[c])];
  }
  // The column as a decimal; null is 0.
  int dec(const Row& values, Sales_Column c, Decimal& out) const {
    // Null is handled before the conversion, so the text of a null value is never parsed. A text
    // that does not convert passes its status up and fails the whole calculation.
    const Column_Value& v = value(values, c);
    if (v.is_null) {
      out = Decimal();
      return 0;
    }
    return Text2Dec(v.text, out);
  }

  int add_invoice(const Row& values) {
    // Worked example: lines' net 180, quantity x price 200, invoice net 171, invoice total 190,
    // rate 2. Gross is 200 x 2 = 400, total stays 180, and net is 180 x 171 / 190 = 162, then x 2
    // = 324.
    Decimal inv_net, inv_total, detail_net, detail_total, rate, qty, cost;
    // All seven numbers are read before anything is added, so a row with an unreadable value adds
    // nothing to the record.
    for (const auto& [column, out] : {std::pair{kInv_Net_Val, &inv_net}, std::pair{kInv_Total_Val, &inv_total},
                                      std::pair{kDetail_Net_Total, &detail_net},
                                      std::pair{kDetail_Total, &detail_total}, std::pair{kCurr_Rate, &rate},
                                      std::pair{kSum_Qty, &qty}, std::pair{kSum_Cost, &cost}})
      if (const int rc = dec(values, column, *out); rc != 0) return rc;
    // A null rate was read as 0 above, so it too becomes 1; otherwise gross and net of such an
    // invoice would vanish.
    if (rate.Is_Zero()) rate = Decimal::Of_Int(1);
    // Clearing the quantity once here keeps the kind's field, Quantity and the month's quantity
    // all at 0. The cost is unaffected, because the statement sums it in a column of its own.
    if (!count_qty_) qty = Decimal();
    Decimal gross, net = detail_net;
    if (const int rc = Dec_Mul(detail_total, rate, Decimal::kScale, gross); rc != 0) return rc;
    // net x ratio in one rounding, then the rate.
    if (inv_total > Decimal())
      if (const int rc = Dec_Mul_Div(detail_net, inv_net, inv_total, Decimal::kScale, net); rc != 0) return rc;
    // When the invoice total is not above 0, net still holds the lines' net from its declaration,
    // so only the rate applies and nothing is divided by zero.
    if (const int rc = Dec_Mul(net, rate, Decimal::kScale, net); rc != 0) return rc;

    // The type is examined only after the arithmetic, so a number that cannot be read or
    // multiplied fails the run even on a type that would add nothing.
    const Column_Value& type = value(values, kFlag_Type);
    const Kind_Fields* kind = type.is_null ? nullptr : kind_of(Trim_Right_View(type.text));
    if (kind == nullptr) return 0;
    int status = 0;
    // Keeps the first failing status and lets the later additions go on. The partly updated record
    // does no harm, because `Calc_Sales_Totals` empties it on any failure.
    auto add = [&status](Decimal& target, Decimal amount) {
      if (const int rc = Dec_Add(target, amount, target); rc != 0 && status == 0) status = rc;
    };
    add(rec_.*kind->gross, gross);
    add(rec_.*kind->total, detail_net);
    add(rec_.*kind->net, net);
    add(rec_.*kind->cost, cost);
    add(rec_.*kind->quantity, qty);
    // The free quantity is 0: nothing to add to the free fields.
    add(rec_.Quantity, kind->returned ? -qty : qty);
    // With first_period 5, a date in period 7 gives month 7 - 5 + 1 = 3. Period 0, used when there
    // are no periods, gives a month of 0 or less, which `Add_Month_Sales` leaves out without an
    // error.
    if (first_period_ > 0) {
      const int month = period_of(value(values, kDoc_Date).text) - first_period_ + 1;
      if (const int rc = Add_Month_Sales(month, kind->returned ? -net : net, kind->returned ? -qty : qty, rec_);
          rc != 0 && status == 0)
        status = rc;
    }
    return status;
  }

  // The "SA" period of the date; the invoices of a year have a few hundred
  // dates, each worked out once.
  int period_of(const std::string& date_text) {
    // The first ten characters hold the day; cutting off a time part lets all invoices of one day
    // share one entry.
    const std::string date = date_text.substr(0, 10);
    const auto known = periods_by_date_.find(date);
    if (known != periods_by_date_.end()) return known->second;
    // Without a periods object the answer is 0, and that is remembered like any other period.
    const int period = periods_ != nullptr ? periods_->Period_Num(date) : 0;
    periods_by_date_.emplace(date, period);
    return period;
  }

  static std::string_view Trim_Right_View(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // The result is a view into the row's own text, so it is good only while that row is.
    return text;
  }

  SA_Sales_Info& rec_;
  const TO_Periods* periods_;
  int first_period_;
  bool count_qty_;
  std::array<int, kColumn_Count> index_{};
  // Not cleared when a run starts over: the period depends on the date alone, not on the rows
  // read.
  std::unordered_map<std::string, int> periods_by_date_;
  int status_ = 0;
};

// The whole of the totals after the last invoice.
int close_totals(SA_Sales_Info& rec) {
  // Each whole is (cash + credit) - (returned cash + returned credit): 100 and 50 sold with 20 and
  // 10 returned give 120. Quantity is missing here because `add_invoice` already signed it while
  // adding.
  int status = 0;
  auto whole = [&status](Decimal cash, Decimal credit, Decimal ret_cash, Decimal ret_credit, Decimal& out) {
    Decimal sales, returns;
    if (int rc = Dec_Add(cash, credit, sales); rc != 0) status = rc;
    else if (rc = Dec_Add(ret_cash, ret_credit, returns); rc != 0) status = rc;
    else if (rc = Dec_Sub(sales, returns, out); rc != 0) status = rc;
  };
  whole(rec.Gross_Cash, rec.Gross_Credit, rec.Gross_Ret_Cash, rec.Gross_Ret_Credit, rec.Gross_Sales);
  whole(rec.Total_Cash, rec.Total_Credit, rec.Total_Ret_Cash, rec.Total_Ret_Credit, rec.Total_Sales);
  whole(rec.Net_Cash, rec.Net_Credit, rec.Net_Ret_Cash, rec.Net_Ret_Credit, rec.Net_Sales);
  whole(rec.Cash_Sales_Cost, rec.Credit_Sales_Cost, rec.Returned_Cash_Sales_Cost, rec.Returned_Credit_Sales_Cost,
        rec.Total_Cost);
  return status;
}

}  // namespace

int Calc_Sales_Totals(SA_Sales_Info& rec, const std::string& session_id, const std::string& from_date,
                      const std::string& to_date, const TStringList& extra_conditions,
                      const TStringList* object_filters, int first_period, const std::string& qty_switch,
                      const std::string& tax_switch, const O_Query_Params* condition_params) {
  Init_Sales_Totals_Rec(rec);
  // The parentheses that `sales_statement` puts around a condition enclose it only if its own ones
  // balance; "A = 1)" would close them early. The check comes before any query is built, with the
  // record already zero.
  for (const std::string& condition : extra_conditions)
    if (!Sql_Parens_Balanced(condition)) return kErr_Sql_Exec;
  O_Query query;
  query.SQL() = sales_statement(extra_conditions, tax_switch);
  if (object_filters != nullptr) query.Obj_Where() = *object_filters;
  if (condition_params != nullptr) query.SetParams(*condition_params);
  // These two names must match the ":" parameters in the date lines of `sales_statement`.
  query.Params().Set_Text("SA_TOTALS_FROM", from_date);
  query.Params().Set_Text("SA_TOTALS_TO", to_date);
  // The periods are fetched only when months are wanted. A null result is accepted: the totals are
  // still made, with every month left at 0.
  const TO_Periods* periods = first_period > 0 ? Get_Session_Periods(session_id, "SA") : nullptr;
  Sales_Row_Sink sink(rec, periods, first_period, qty_switch == "0");
  int status = query.Open_Query_Rows(session_id, sink);
  // The query can succeed while a row failed inside the sink, so both statuses count. The wholes
  // are worked out only when both are 0.
  if (status == 0) status = sink.status();
  if (status == 0) status = close_totals(rec);
  // The rows read before a failure have already been added, so the record is emptied again here.
  if (status != 0) Init_Sales_Totals_Rec(rec);
  return status;
}

void Register_Sales_Totals_Schema() {
  constexpr int kType = 10;
  constexpr int kName = 100;
  auto id = [](const char* name) { return Text_Col(name, kDistr_Id_Width); };
  // Beyond what the statement itself names, the columns from GROUP_ID to PRJ_ID are there for
  // conditions on the INV alias, such as the invoice fields of the sales entities.
  Add_Table_Schema_Columns("AR_INV_TBL",
                           {Text_Col("FLAG_TYPE", kType), id("DOC_ID"), Date_Col("DOC_DATE"),
                            Num_Col("INV_NET_AFTER_TAX"), Num_Col("NET_VAL"), Num_Col("TOTAL_VAL"),
                            Num_Col("CURR_RATE"), Logic_Col("VOID"), id("AR_AC_ID"), id("GROUP_ID"),
                            id("BRANCH_ID"), id("AREA_ID"), id("SL_LOC_ID"), id("SM_ID"), id("PRJ_ID")},
                           {});
  // CC_ID and IT_GRP_ID likewise serve conditions on the INV_IT alias; the statement itself does
  // not name them.
  Add_Table_Schema_Columns("SA_INVOICES_ITEMS_TBL",
                           {Text_Col("DOC_TYPE", kType), id("DOC_ID"), id("ITEM_ID"), Num_Col("QTY"),
                            Num_Col("PRICE"), Num_Col("NET_TOTAL"), Num_Col("PACK_UNITS"), Num_Col("COST"),
                            id("CC_ID"), id("IT_GRP_ID")},
                           {});
  Add_Table_Schema_Columns("ST_ITEM_TBL", {id("ITEM_ID"), id("VENDOR_ID")}, {"ITEM_ID"});
  // The customer and vendor accounts the statement joins, with their names.
  Add_Table_Schema_Columns("AR_AC_TBL", {id("AR_AC_ID"), Text_Col("ANAME", kName), Text_Col("LNAME", kName),
                                         id("GROUP_ID")},
                           {"AR_AC_ID"});
  Add_Table_Schema_Columns("AP_AC_TBL", {id("AP_AC_ID"), Text_Col("ANAME", kName), Text_Col("LNAME", kName)},
                           {"AP_AC_ID"});
  // The master tables of the customer-group, cost-centre and project
  // entities, which the reports name codes from.
  Add_Table_Schema_Columns("AR_GROUP_TBL", {id("GROUP_ID"), Text_Col("ANAME", kName), Text_Col("LNAME", kName)},
                           {"GROUP_ID"});
  Add_Table_Schema_Columns("CC_TABLE", {id("CC_ID"), Text_Col("ANAME", kName), Text_Col("LNAME", kName)}, {"CC_ID"});
  Add_Table_Schema_Columns("PRJ_TABLE", {id("PRJ_ID"), Text_Col("ANAME", kName), Text_Col("LNAME", kName)},
                           {"PRJ_ID"});
}

}  // namespace vdo
