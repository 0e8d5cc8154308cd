// The shower share limits (see shower_limits.h).
#include "distribution/invoices/shower_limits.h"

#include "core/codec.h"
#include "core/globals.h"
#include "core/number.h"
#include "distribution/core/sa_params.h"
#include "distribution/invoices/bound_query.h"
#include "session/message_boxes.h"

namespace vdo {
namespace {

// Checks how large a share of an invoice's BP the shower items together, and single items, may
// take. Rows of item, BP, shower flag and item limit are gathered in a sold table and a returned
// table, from the screen's lines and from the database. Calc_Shower_Ratios nets one against the
// other and flags items over their limit in the sold table; Check_Shower_Limits then compares,
// shows the messages and returns a message code or 0. Check_Inv_Shower and Check_Exchange_Shower
// differ in how they fill the two tables. The loaders clear their target table, so they must run
// before anything is added to it.
constexpr const char* kItem = "ITEM_ID";
constexpr const char* kTotal = "TOTAL_BP";
constexpr const char* kShower = "IS_SHOWER";
constexpr const char* kRatio = "ITEM_RATIO_IN_INV";
constexpr const char* kRejected = "REJECTED";

// Runs again for each row added, so it relies on the table keeping a column it already has. In
// return, Add_Shower_Row and Merge_Shower_Items also work on a table that was never initialised.
void add_columns(O_Data_Table& table) {
  table.Add_text_Column(kItem);
  table.Add_num_Column(kTotal);
  table.Add_logic_Column(kShower);
  table.Add_num_Column(kRatio);
  table.Add_logic_Column(kRejected);
}

// A cell that does not read as a number counts as 0, so one bad cell cannot stop the sums.
Decimal cell_dec(const O_Data_Table& table, const char* column, int row) {
  Decimal out;
  return Text2Dec(table.Get_Cell_AsText(column, row), out) == 0 ? out : Decimal();
}

bool is_shower(const O_Data_Table& table, int row) { return table.Get_Cell_AsLogic(kShower, row) == kLogicTrue; }

void set_dec(O_Data_Table& table, const char* column, int row, Decimal value) {
  table.Set_Cell_AsText(column, row, Dec2Text(value));
}

// Sum of TOTAL_BP over the rows (of the item when one is given, of the
// shower items when shower_only).
Decimal sum_bp(const O_Data_Table& table, const std::string* item = nullptr, bool shower_only = false) {
  Dec_Sum sum;
  for (int row = 0; row < table.Rows_Count(); ++row) {
    if (item != nullptr && table.Get_Cell_AsText(kItem, row) != *item) continue;
    if (shower_only && !is_shower(table, row)) continue;
    sum.Add(cell_dec(table, kTotal, row));
  }
  return sum.Total();
}

Decimal sub(Decimal a, Decimal b) {
  Decimal out;
  return Dec_Sub(a, b, out) == 0 ? out : Decimal();
}

// value x 100 / base, rounded to the decimals; 0 when base is 0.
Decimal percent(Decimal value, Decimal base, int decimals) {
  // With 125 of 400 BP this is 12500 / 400 = 31.25 at 6 decimals and 31 at none. Failed arithmetic
  // also gives 0, which exceeds no positive limit.
  Decimal hundred_times, out;
  if (base.Is_Zero() || Dec_Mul(value, Decimal::Of_Int(100), 6, hundred_times) != 0 ||
      Dec_Div(hundred_times, base, decimals, out) != 0)
    return Decimal();
  return out;
}

// The key lines are appended after a Where clause that already has conditions, so each must begin
// with "And". The table is cleared before the query opens; if the open fails, the caller gets the
// error code and an empty table that still has its columns.
int load_lines(const std::string& session_id, TStringList key_lines, Bound_Values values, O_Data_Table& table) {
  Init_Shower_Table(table);
  // The item table's IS_FIXED serves here as the shower flag and MIN_PROFIT as the item's highest
  // share in percent, despite their names.
  TStringList lines = {"Select A.ITEM_ID, A.ITEM_BP, A.QTY, ST_ITEM.IS_FIXED As IS_SHOWER,",
                       "       ST_ITEM.MIN_PROFIT As ITEM_RATIO_IN_INV",
                       "From &SA_INVOICES_ITEMS_TBL A",
                       "     ,&AR_INV_TBL HEAD",
                       "     ,&ST_ITEM_TBL ST_ITEM",
                       "Where A.DOC_TYPE = HEAD.FLAG_TYPE",
                       "And A.DOC_ID = HEAD.DOC_ID",
                       "And A.ITEM_ID = ST_ITEM.ITEM_ID"};
  lines.insert(lines.end(), key_lines.begin(), key_lines.end());
  lines.push_back("Order By A.ITEM_ID, A.S_SERIAL");
  O_Query query;
  if (const int rc = Open_Bound(query, session_id, std::move(lines), values); rc != 0) return rc;
  for (; !query.Eof(); query.Next()) {
    Decimal bp, qty, total, ratio;
    // The row's BP is unit BP times quantity, 12.5 x 4 = 50. If a figure cannot be converted or
    // multiplied, the row is still added, with 0 BP.
    if (Num2Dec(query.AsNum("ITEM_BP"), bp) != 0 || Num2Dec(query.AsNum("QTY"), qty) != 0 ||
        Dec_Mul(bp, qty, 6, total) != 0)
      total = Decimal();
    if (Num2Dec(query.AsNum("ITEM_RATIO_IN_INV"), ratio) != 0) ratio = Decimal();
    Add_Shower_Row(table, query.Stored_Text("ITEM_ID"), total, query.Stored_Text("IS_SHOWER") == "1", ratio);
  }
  return 0;
}

// The shower ratio and minimum BP of the date; false when either is 0.
bool shower_data(const TC_SA_Params& params, const std::string& date, Decimal& ratio, Decimal& min_bp) {
  long double num_ratio = 0, num_min = 0;
  params.get_shower_data(date, num_ratio, num_min);
  if (Num2Dec(num_ratio, ratio) != 0 || Num2Dec(num_min, min_bp) != 0) return false;
  // A zero ratio or minimum means no limit applies on that date, and both entry checks then return
  // 0 before any query, leaving the single-item limits unchecked too.
  return !ratio.Is_Zero() && !min_bp.Is_Zero();
}

const TC_SA_Params& params_of(const TC_SA_Params* params) { return params != nullptr ? *params : *Get_SA_Params(); }

}  // namespace

void Init_Shower_Table(O_Data_Table& table) {
  table.Clear();
  add_columns(table);
}

void Add_Shower_Row(O_Data_Table& table, const std::string& item, Decimal total_bp, bool shower, Decimal item_ratio) {
  add_columns(table);
  const int row = table.Add_Empty_Row() - 1;
  table.Set_Cell_AsText(kItem, row, item);
  set_dec(table, kTotal, row, total_bp);
  table.Set_Cell_AsLogic(kShower, row, shower ? kLogicTrue : kLogicFalse);
  set_dec(table, kRatio, row, item_ratio);
}

void Append_Shower_Rows(const O_Data_Table& from, O_Data_Table& into) {
  for (int row = 0; row < from.Rows_Count(); ++row)
    Add_Shower_Row(into, from.Get_Cell_AsText(kItem, row), cell_dec(from, kTotal, row), is_shower(from, row),
                   cell_dec(from, kRatio, row));
}

// Adds BP per item instead of appending rows. With A at 100 in `into`, rows of 30 and 20 for A
// bring it to 150. An item already present keeps its own shower flag and limit; a new one starts
// at 0 and takes them from its first row.
void Merge_Shower_Items(const O_Data_Table& from, O_Data_Table& into) {
  add_columns(into);
  for (int row = 0; row < from.Rows_Count(); ++row) {
    const std::string item = from.Get_Cell_AsText(kItem, row);
    int at = 0;
    while (at < into.Rows_Count() && into.Get_Cell_AsText(kItem, at) != item) ++at;
    if (at == into.Rows_Count()) {
      Add_Shower_Row(into, item, Decimal(), is_shower(from, row), cell_dec(from, kRatio, row));
    }
    Decimal sum;
    if (Dec_Add(cell_dec(into, kTotal, at), cell_dec(from, kTotal, row), sum) == 0) set_dec(into, kTotal, at, sum);
  }
}

int Load_Inv_Shower_Items(const std::string& session_id, const std::string& flag_type, const std::string& inv_id,
                          O_Data_Table& table) {
  return load_lines(session_id, {"And HEAD.DOC_ID = :INV_ID", "And HEAD.FLAG_TYPE = :FLAG_TYPE"},
                    {{"INV_ID", inv_id}, {"FLAG_TYPE", flag_type}}, table);
}

int Load_Inv_Return_Shower_Items(const std::string& session_id, const std::string& flag_type,
                                 const std::string& inv_id, O_Data_Table& table) {
  // Returns are found by the source invoice they point to, voided ones left out. Their type
  // follows the source's: "CA" invoices are returned as "RC", any other type as "RD".
  return load_lines(session_id,
                    {"And HEAD.ORG_INV_ID = :INV_ID", "And HEAD.FLAG_TYPE = :FLAG_TYPE",
                     "And (HEAD.VOID < :VOID or HEAD.VOID is NULL)"},
                    {{"INV_ID", inv_id}, {"FLAG_TYPE", flag_type == "CA" ? "RC" : "RD"}, {"VOID", "1"}}, table);
}

// Example: 1000 BP sold and 200 returned leave 800 net. An item with 300 sold and 100 returned has
// 200 x 100 / 800 = 25 %, so a limit of 20 rejects it and a limit of 25 does not.
T_Shower_Ratios Calc_Shower_Ratios(O_Data_Table& sold, const O_Data_Table& returned, Decimal min_item_ratio_bp) {
  add_columns(sold);
  const Decimal gross = sum_bp(sold);
  const Decimal returned_total = sum_bp(returned);
  const Decimal net = sub(gross, returned_total);
  for (int row = 0; row < sold.Rows_Count(); ++row) {
    sold.Set_Cell_AsLogic(kRejected, row, kLogicFalse);
    const Decimal limit = cell_dec(sold, kRatio, row);
    // The threshold is compared with the BP before returns, while the shares are taken of the net.
    // A limit of 0 or less means the item has none.
    if (gross < min_item_ratio_bp || limit.Sign() <= 0) continue;
    const std::string item = sold.Get_Cell_AsText(kItem, row);
    // Summed over all rows of the item, so an item split over several lines is judged on its whole
    // share and each of its rows gets the same flag.
    const Decimal item_bp = sub(sum_bp(sold, &item), sum_bp(returned, &item));
    if (item_bp.Sign() > 0 && percent(item_bp, net, 6) > limit) sold.Set_Cell_AsLogic(kRejected, row, kLogicTrue);
  }
  T_Shower_Ratios out;
  out.total_bp = net;
  out.shower_total_bp = sub(sum_bp(sold, nullptr, true), sum_bp(returned, nullptr, true));
  // Rounded to a whole percent, unlike the item shares: 40.4 counts as 40 and passes a limit of
  // 40.
  out.shower_ratio = percent(out.shower_total_bp, net, 0);
  return out;
}

int Check_Shower_Limits(Decimal ratio, Decimal min_bp, O_Data_Table& sold, const O_Data_Table& returned,
                        const TC_SA_Params* params) {
  Decimal min_item_bp;
  // An unreadable parameter becomes 0, so the item limits then apply to any invoice whose sold BP
  // is not negative.
  if (Text2Dec(params_of(params).Param_Text("DS_MIN_INV_BP_FOR_ITEM_RATIO"), min_item_bp) != 0)
    min_item_bp = Decimal();
  const T_Shower_Ratios ratios = Calc_Shower_Ratios(sold, returned, min_item_bp);
  const T_Language language = Main_Data().Current_Language;
  int result = 0;
  // Both comparisons are strict: a net BP equal to the minimum, or a ratio equal to the limit,
  // passes.
  if (ratios.total_bp > min_bp && ratios.shower_ratio > ratio) {
    result = kDS_Shower_Ratio_Exceeded;
    const std::string shown = Float2Text(Dec2Num(ratios.shower_ratio));
    Show_Message(language, Utf8_To_Cp1256("نسبة الشاور : ") + shown + " %", "Shower Percent = " + shown + " %");
  }
  for (int row = 0; row < sold.Rows_Count(); ++row) {
    if (sold.Get_Cell_AsLogic(kRejected, row) != kLogicTrue) continue;
    // Replaces the shower code when both limits are broken, though both messages are shown. Only
    // the first rejected row is reported.
    result = kDS_Item_Ratio_Exceeded;
    const std::string item = sold.Get_Cell_AsText(kItem, row);
    const std::string limit = Float2Text(Dec2Num(cell_dec(sold, kRatio, row)));
    Show_Message(language, Utf8_To_Cp1256("نسبة الصنف [") + item + Utf8_To_Cp1256("]  يجب الا تتعدى  ") + limit + " %",
                 "Item Percent [" + item + "] must not exceed  " + limit + " %");
    break;
  }
  return result;
}

int Check_Inv_Shower(const std::string& session_id, bool is_return, const std::string& flag_type,
                     const std::string& inv_id, const std::string& date, const O_Data_Table& lines,
                     const TC_SA_Params* params) {
  Decimal ratio, min_bp;
  if (!shower_data(params_of(params), date, ratio, min_bp)) return 0;
  O_Data_Table sold, returned;
  Init_Shower_Table(returned);
  // For a sale the lines are the sold side and nothing is returned. For a return they join the
  // returned side, and the sold side is the stored source invoice.
  if (!is_return) {
    Init_Shower_Table(sold);
    Append_Shower_Rows(lines, sold);
  } else {
    Append_Shower_Rows(lines, returned);
    O_Data_Table stored_returns;
    // Loaded into a table of its own because the loader clears its target; loading straight into
    // `returned` would lose the lines just appended.
    Load_Inv_Return_Shower_Items(session_id, flag_type, inv_id, stored_returns);
    Append_Shower_Rows(stored_returns, returned);
    Load_Inv_Shower_Items(session_id, flag_type, inv_id, sold);
  }
  return Check_Shower_Limits(ratio, min_bp, sold, returned, params);
}

int Check_Exchange_Shower(const std::string& session_id, const std::string& flag_type, const std::string& inv_id,
                          const std::string& date, const O_Data_Table& new_lines, const O_Data_Table& returned_lines,
                          const TC_SA_Params* params) {
  Decimal ratio, min_bp;
  if (!shower_data(params_of(params), date, ratio, min_bp)) return 0;
  O_Data_Table sold, returned, stored_returns;
  Init_Shower_Table(returned);
  Append_Shower_Rows(returned_lines, returned);
  Load_Inv_Return_Shower_Items(session_id, flag_type, inv_id, stored_returns);
  Append_Shower_Rows(stored_returns, returned);
  Load_Inv_Shower_Items(session_id, flag_type, inv_id, sold);
  // Must follow the load, which would wipe the new lines. The exchange is judged as the source
  // invoice plus the new items, less all returned ones: 500 stored, 100 new and 80 returned give
  // 520 net.
  Merge_Shower_Items(new_lines, sold);
  return Check_Shower_Limits(ratio, min_bp, sold, returned, params);
}

}  // namespace vdo
