// The program offer record, its lookups by choice code and the computation
// of a distributor's choices (see program_offer.h).
#include "distribution/invoices/program_offer.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "core/date_text.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/sql_text.h"
#include "core/text.h"
#include "distribution/core/period_points.h"
#include "distribution/invoices/bound_query.h"
#include "distribution/invoices/choice_codes.h"
#include "modules/detail_class.h"

namespace vdo {

namespace embedded {
extern const std::string_view k_tc_ds_program_offer_json;
}

namespace {

constexpr const char* kMonth1_Details = "C1_MONTH1_Details";
constexpr const char* kMonth2_Details = "C1_MONTH2_Details";
constexpr const char* kProgram_Details = "PROGRAM_ITEM_DETAIL";

// A number as a decimal; 0 when the decimal cannot hold it.
Decimal num_dec(long double value) {
  Decimal out;
  return Num2Dec(value, out) == 0 ? out : Decimal();
}

// When the subtraction fails the first operand comes back unchanged, so callers get a usable
// number and no status.
Decimal dec_sub(Decimal a, Decimal b) {
  Decimal out;
  return Dec_Sub(a, b, out) == 0 ? out : a;
}

Decimal dec_add(Decimal a, Decimal b) {
  Decimal out;
  return Dec_Add(a, b, out) == 0 ? out : a;
}

// A failed product gives 0, unlike the sum and difference above, which fall back to their first
// operand. In load_prev_times such a product therefore adds nothing to the previous BP.
Decimal dec_times(Decimal a, int times) {
  Decimal out;
  return Dec_Mul(a, Decimal::Of_Int(times), Decimal::kScale, out) == 0 ? out : Decimal();
}

// The first earlier-gift row of the item choice; -1 when none.
int earlier_row(const O_Data_Table& earlier, const std::string& item_choice) {
  for (int row = 0; row < earlier.Rows_Count(); ++row)
    if (earlier.Get_Cell_AsText("ITEM_CHOICE", row) == item_choice) return row;
  return -1;
}

// Accepts the -1 of earlier_row and reads it as 0, so a choice never taken counts as taken zero
// times without a test at each caller.
int earlier_int(const O_Data_Table& earlier, const char* column, int row) {
  return row < 0 ? 0 : earlier.Get_Cell_AsInt(column, row);
}

}  // namespace

// ---------------------------------------------------------------------------
// The record

TC_DS_PROGRAM_OFFER::~TC_DS_PROGRAM_OFFER() = default;

T_Definition_Source TC_DS_PROGRAM_OFFER::Stored_Definition() const {
  return {"tc_ds_program_offer.json", embedded::k_tc_ds_program_offer_json};
}

// The table is built once, starting from the base class's handlers and adding this record's own.
// Each name is a detail id followed by KeyFldsEvent, so a renamed detail needs its entry here
// renamed with it.
const O_Class_Handlers& TC_DS_PROGRAM_OFFER::Handlers() const {
  static const O_Class_Handlers table = [] {
    O_Class_Handlers t(&O_Abs_Class::Own_Handlers());
    t.Add("C1_MONTH1_DetailsKeyFldsEvent", &TC_DS_PROGRAM_OFFER::C1_MONTH1_DetailsKeyFldsEvent);
    t.Add("C1_MONTH2_DetailsKeyFldsEvent", &TC_DS_PROGRAM_OFFER::C1_MONTH2_DetailsKeyFldsEvent);
    t.Add("PROGRAM_ITEM_DETAILKeyFldsEvent", &TC_DS_PROGRAM_OFFER::PROGRAM_ITEM_DETAILKeyFldsEvent);
    return t;
  }();
  return table;
}

// The three details are told apart by PROGRAM_CHOICE, here the month-1 code under the program's
// mark. The key therefore depends on both PROGRAM_KIND and the program's code, which must be set
// before the rows are keyed.
void TC_DS_PROGRAM_OFFER::C1_MONTH1_DetailsKeyFldsEvent(O_Flds& Flds) {
  Flds.Add_Text_Fld("PROGRAM_CHOICE", kind_code(kChoice_1));
  Flds.Add_Text_Fld("DS_PROGRAM_OFFER", Code());
}

void TC_DS_PROGRAM_OFFER::C1_MONTH2_DetailsKeyFldsEvent(O_Flds& Flds) {
  Flds.Add_Text_Fld("PROGRAM_CHOICE", kind_code(kChoice_2));
  Flds.Add_Text_Fld("DS_PROGRAM_OFFER", Code());
}

void TC_DS_PROGRAM_OFFER::PROGRAM_ITEM_DETAILKeyFldsEvent(O_Flds& Flds) {
  Flds.Add_Text_Fld("PROGRAM_CHOICE", kind_code(kChoice_3));
  Flds.Add_Text_Fld("DS_PROGRAM_OFFER", Code());
}

Decimal TC_DS_PROGRAM_OFFER::prop_dec(const char* name) const { return num_dec(Get_Prop(name)->AsNum()); }

std::string TC_DS_PROGRAM_OFFER::prop_date(const char* name) const { return Get_Prop(name)->AsDate(); }

std::string TC_DS_PROGRAM_OFFER::Code() const { return get_prop_astext("DS_PROGRAM_OFFER"); }

// A blank kind counts as kMark_C1. Every choice code is built from this mark, so changing the kind
// changes all codes the record produces and recognises.
std::string TC_DS_PROGRAM_OFFER::PROGRAM_MARK() const {
  const std::string kind = Trim_Text(get_prop_astext("PROGRAM_KIND"));
  return kind.empty() ? std::string(kMark_C1) : kind;
}

Decimal TC_DS_PROGRAM_OFFER::Month1_BP() const { return prop_dec("C1_MONTH1_BP"); }
Decimal TC_DS_PROGRAM_OFFER::Month2_BP() const { return prop_dec("C1_MONTH2_BP"); }
Decimal TC_DS_PROGRAM_OFFER::Program_BP() const { return prop_dec("PROGRAM_BP"); }

// Dividing by one turns the stored number into a whole count. A result of 0 means no cap: the
// callers apply it only when it is above 0.
int TC_DS_PROGRAM_OFFER::max_times() const { return Div_Int(prop_dec("MONTH3_MAX_TIMES"), Decimal::Of_Int(1)); }

O_Abs_Detail_Class& TC_DS_PROGRAM_OFFER::C1_MONTH1_Details() const { return *Detail_By_Id(kMonth1_Details); }
O_Abs_Detail_Class& TC_DS_PROGRAM_OFFER::C1_MONTH2_Details() const { return *Detail_By_Id(kMonth2_Details); }
O_Abs_Detail_Class& TC_DS_PROGRAM_OFFER::PROGRAM_ITEM_DETAIL() const { return *Detail_By_Id(kProgram_Details); }

// Levels are kept as text and addressed from 0. An index out of range or a text that is not a
// decimal gives 0 rather than an error.
Decimal TC_DS_PROGRAM_OFFER::Level_BP(int index) const {
  if (index < 0 || index >= Level_Count()) return Decimal();
  Decimal out;
  return Text2Dec(f_prog_bp_list.List[static_cast<std::size_t>(index)], out) == 0 ? out : Decimal();
}

// The level list is derived from the detail rows, so it is rebuilt after each successful load.
// Without it the level codes are not recognised and no month-3 choice is offered.
T_Logic TC_DS_PROGRAM_OFFER::Disk2Class_By_Key() {
  const T_Logic found = TMaster_Class::Disk2Class_By_Key();
  if (found == kLogicTrue) build_bp_levels();
  return found;
}

// Collects the distinct PROGRAM_ITEM_BP values in row order. With a program BP of 300 and rows of
// 0, 500 and 300, the list becomes 300, 500. A level's place in the list is part of its choice
// code, so the order of the rows matters.
void TC_DS_PROGRAM_OFFER::build_bp_levels() {
  f_prog_bp_list.Clear();
  const Decimal program_bp = Program_BP();
  O_Abs_Detail_Class& rows = PROGRAM_ITEM_DETAIL();
  O_Detail_Property* level = rows.Get_Col("PROGRAM_ITEM_BP");
  for (int row = 0; row < rows.Rows_Count(); ++row) {
    Decimal value = num_dec(level->Get_AsNum(row));
    if (value.Is_Zero()) {
      value = program_bp;
      // The program BP is also written into the row, because add_choice_items and item_times_bp
      // read this column later and need the effective value instead of 0.
      level->Set_AsText(row, Dec2Text(value));
    }
    bool listed = false;
    for (int i = 0; i < Level_Count() && !listed; ++i) listed = Level_BP(i) == value;
    if (!listed) f_prog_bp_list.List.push_back(Dec2Text(value));
  }
  // Any detail row adds a level, so this applies only when there are no rows: the program BP then
  // becomes the single level, if it is above 0.
  if (Level_Count() == 0 && program_bp.Sign() > 0) f_prog_bp_list.List.push_back(Dec2Text(program_bp));
}

// ---------------------------------------------------------------------------
// Codes

std::string TC_DS_PROGRAM_OFFER::kind_code(const std::string& suffix) const {
  return Mark_Kind_Code(PROGRAM_MARK(), suffix);
}

std::string TC_DS_PROGRAM_OFFER::level_code(const std::string& variant, int index) const {
  // List indexes start at 0 but codes number the levels from 1, so the first level is coded as 1.
  return Mark_Level_Code(PROGRAM_MARK(), variant, index + 1);
}

bool TC_DS_PROGRAM_OFFER::is_month3_code(const std::string& code) const {
  return Is_Month3_Code(PROGRAM_MARK(), code);
}

// Finds the level by building the code of each level and variant and comparing, so nothing has to
// parse a code. Returns the index from 0, and leaves the variant untouched when nothing matches.
int TC_DS_PROGRAM_OFFER::level_of_code(const std::string& code, std::string* variant) const {
  for (int i = 0; i < Level_Count(); ++i)
    for (const char* v : {kChoice_331, kChoice_332, kChoice_333})
      if (level_code(v, i) == code) {
        if (variant != nullptr) *variant = v;
        return i;
      }
  return -1;
}

// The column follows from the mark and the month digit found in the code. A code of no month gives
// an empty name, on which add_choice_items returns without adding rows.
std::string TC_DS_PROGRAM_OFFER::choice_item_property(const std::string& code) const {
  const std::string mark = PROGRAM_MARK();
  if (Code_Contains(mark + "3", code)) return "PROGRAM_ITEM_ID";
  if (Code_Contains(mark + "1", code)) return "C1_MONTH1_ITEM_ID";
  if (Code_Contains(mark + "2", code)) return "C1_MONTH2_ITEM_ID";
  return "";
}

// Month 3 is matched by containment, which also takes in its level codes, while the codes of
// months 1 and 2 must equal one of those listed. A new code for these two months has to be added
// here, or its items are not given.
std::string TC_DS_PROGRAM_OFFER::choice_qty_property(const std::string& code) const {
  if (Code_Contains(kind_code(kChoice_3), code)) return "PROGRAM_QTY";
  for (const char* suffix : {kChoice_1, kChoice_11, kChoice_122, kChoice_133})
    if (code == kind_code(suffix)) return "C1_MONTH1_QTY";
  for (const char* suffix : {kChoice_2, kChoice_221, kChoice_222, kChoice_232, kChoice_233})
    if (code == kind_code(suffix)) return "C1_MONTH2_QTY";
  return "";
}

// The threshold of the choice's own month, not what the choice costs. For a month-3 code it is the
// whole level BP whatever the variant, and for kChoice_222 it is month 2 alone, where choice_bp
// gives the sum of both months.
Decimal TC_DS_PROGRAM_OFFER::choice_month_bp(const std::string& code) const {
  if (is_month3_code(code)) {
    const int level = level_of_code(code, nullptr);
    if (level >= 0) return Level_BP(level);
  }
  if (code == kind_code(kChoice_1) || code == kind_code(kChoice_11)) return Month1_BP();
  if (code == kind_code(kChoice_2) || code == kind_code(kChoice_221) || code == kind_code(kChoice_222))
    return Month2_BP();
  return Decimal();
}

// What one time of the choice costs. With month 1 at 100, month 2 at 150 and a level of 400,
// variant 331 costs 150, 332 costs 300 and 333 costs 400, since the months settled earlier are
// taken off. get_choices works out the same figures and must stay in step.
Decimal TC_DS_PROGRAM_OFFER::choice_bp(const std::string& code) const {
  std::string variant;
  const int level = level_of_code(code, &variant);
  if (level >= 0) {
    const Decimal bp = Level_BP(level);
    if (variant == kChoice_331) return dec_sub(dec_sub(bp, Month2_BP()), Month1_BP());
    if (variant == kChoice_332) return dec_sub(bp, Month1_BP());
    return bp;
  }
  if (code == kind_code(kChoice_11)) return Month1_BP();
  if (code == kind_code(kChoice_221)) return Month2_BP();
  if (code == kind_code(kChoice_222)) return dec_add(Month1_BP(), Month2_BP());
  // Other codes cost nothing, among them kChoice_122, the month-1 half of a combined choice whose
  // full cost stands under kChoice_222.
  return Decimal();
}

std::string TC_DS_PROGRAM_OFFER::choice_from_date(const std::string& code) const {
  const std::string mark = PROGRAM_MARK();
  if (Code_Contains(mark + "3", code)) return prop_date("PROGRAM_MONTH_FROM_DATE");
  if (Code_Contains(mark + "1", code)) return prop_date("C1_MONTH1_FROM_DATE");
  if (Code_Contains(mark + "2", code)) return prop_date("C1_MONTH2_FROM_DATE");
  return "";
}

int TC_DS_PROGRAM_OFFER::month_rest_max_times(const std::string& code) const {
  const std::string mark = PROGRAM_MARK();
  if (Code_Contains(mark + "1", code)) return f_month1_rest_max_times;
  if (Code_Contains(mark + "2", code)) return f_month2_rest_max_times;
  if (Code_Contains(mark + "3", code)) return f_month3_rest_max_times;
  return 0;
}

// Lowers what is left of the month's cap, stopping at 0. The three counters belong to the object
// and are shared by the candidates of one computation; get_distr_choices sets them afresh.
void TC_DS_PROGRAM_OFFER::use_month_max_times(const std::string& code, int n) {
  const std::string mark = PROGRAM_MARK();
  int* cap = nullptr;
  if (Code_Contains(mark + "1", code)) cap = &f_month1_rest_max_times;
  else if (Code_Contains(mark + "2", code)) cap = &f_month2_rest_max_times;
  else if (Code_Contains(mark + "3", code)) cap = &f_month3_rest_max_times;
  if (cap != nullptr && *cap > 0) *cap = std::max(0, *cap - n);
}

// ---------------------------------------------------------------------------
// Computation

int TC_DS_PROGRAM_OFFER::times_of(Decimal total, Decimal threshold) const {
  // A total of 950 against a threshold of 300 gives 3 times; a cap of 2 reduces that to 2, and a
  // cap of 0 leaves 3.
  const int times = Div_Int(total, threshold);
  const int cap = max_times();
  return cap > 0 && times > cap ? cap : times;
}

// Searches the details in month order and returns the first column of that name. The detail is
// reported only on success, so the caller's pointer keeps its starting value when nothing is
// found.
O_Detail_Property* TC_DS_PROGRAM_OFFER::detail_column(const std::string& name, O_Abs_Detail_Class** detail) const {
  for (const char* id : {kMonth1_Details, kMonth2_Details, kProgram_Details}) {
    O_Abs_Detail_Class* rows = Detail_By_Id(id);
    if (rows == nullptr) continue;
    if (O_Detail_Property* column = rows->Get_Col(name)) {
      if (detail != nullptr) *detail = rows;
      return column;
    }
  }
  return nullptr;
}

// Turns a given quantity back into times: 6 pieces of an item whose row gives 2 make 3 times.
// Months are searched in order and the first row with the item decides. Returns -1 with times and
// BP at 0 for an item the program does not have.
int TC_DS_PROGRAM_OFFER::item_times_bp(const std::string& item, Decimal quantity, int& times, Decimal& bp) const {
  times = 0;
  bp = Decimal();
  struct Month {
    O_Abs_Detail_Class& rows;
    const char *item, *qty;
  };
  const Month months[] = {{C1_MONTH1_Details(), "C1_MONTH1_ITEM_ID", "C1_MONTH1_QTY"},
                          {C1_MONTH2_Details(), "C1_MONTH2_ITEM_ID", "C1_MONTH2_QTY"},
                          {PROGRAM_ITEM_DETAIL(), "PROGRAM_ITEM_ID", "PROGRAM_QTY"}};
  for (int m = 0; m < 3; ++m) {
    const Month& month = months[m];
    for (int row = 0; row < month.rows.Rows_Count(); ++row) {
      if (month.rows.Get_Col(month.item)->Get_AsText(row) != item) continue;
      times = Div_Int(quantity, num_dec(month.rows.Get_Col(month.qty)->Get_AsNum(row)));
      if (m == 0) bp = Month1_BP();
      else if (m == 1) bp = Month2_BP();
      else
        bp = dec_sub(dec_sub(num_dec(month.rows.Get_Col("PROGRAM_ITEM_BP")->Get_AsNum(row)), Month2_BP()),
                     Month1_BP());
      return 0;
    }
  }
  return -1;
}

// The span is the calendar month that contains the date, whatever the program's own month dates
// are.
Decimal TC_DS_PROGRAM_OFFER::distr_month_bp(const std::string& distr_id, const std::string& date) const {
  Decimal bp;
  Get_Distr_Net_BP_Value(session_id(), distr_id, Month_First_Date(date), Month_Last_Date(date), Sql_Lines{}, bp);
  return bp;
}

// Rebuilds from the invoice lines what the distributor already took of this program. The columns
// are made before the query, so a failed read still leaves a table that can be searched and has no
// rows. rest_times looks rows up by ITEM_CHOICE, add_choice_items by CHOICE.
int TC_DS_PROGRAM_OFFER::load_prev_times(const std::string& distr_id, const std::string& date, O_Data_Table& table) {
  f_distr_prev_bp = Decimal();
  table.Clear();
  table.Add_text_Column("PROG_ID");
  table.Add_text_Column("CHOICE");
  table.Add_text_Column("ITEM_CHOICE");
  table.Add_date_Column("PROG_DATE");
  table.Add_num_Column("TIMES");
  table.Add_num_Column("BP");
  table.Add_num_Column("MAX_TIMES");

  const std::string month_from = Month_First_Date(date);
  const std::string month_to = Month_Last_Date(date);
  // Restricts the lines to this program and mark. The condition comes with its own parameters,
  // which are added to the bound values below; the two must be used together.
  const Sql_Lines tag = Prize_Row_Like_Filter(Code(), PROGRAM_MARK(), "B.");
  // The quantities are summed with the invoice's sign, so returned gifts reduce the count: 3 given
  // and 1 returned leave 2.
  TStringList lines = {"Select B.DS_PRIZE_ROW_ID,B.ITEM_ID,Sum(B.QTY*A.VOU_SIGN) as SUM_QTY",
                       "From &AR_INV_TBL A",
                       "     ,&SA_Invoices_Items_Tbl B",
                       "Where A.FLAG_TYPE = B.DOC_TYPE",
                       "And A.DOC_ID = B.DOC_ID",
                       "AND (A.VOID < :VOID or A.VOID is NULL)",
                       "And A.DISTR_ID = :DISTR_ID",
                       "And A.DOC_DATE >= :FROM_DATE",
                       "And A.DOC_DATE <= :TO_DATE",
                       "And " + tag.lines.front(),
                       "Group By B.DS_PRIZE_ROW_ID,B.ITEM_ID",
                       "order By B.DS_PRIZE_ROW_ID,B.ITEM_ID"};
  // The window opens at the program's start, not at the month's, because the choices of months 2
  // and 3 depend on what was taken in the months before.
  Bound_Values values = {
      {"VOID", "1"}, {"DISTR_ID", distr_id}, {"FROM_DATE", prop_date("PROGRAM_FROM_DATE")}, {"TO_DATE", month_to}};
  for (const Sql_Param& param : tag.params) values.emplace_back(param.name, param.value);
  O_Query query;
  if (const int rc = Open_Bound(query, session_id(), std::move(lines), values); rc != 0) return rc;

  const int cap = max_times();
  std::set<std::string> counted;
  for (; !query.Eof(); query.Next()) {
    int times = 0;
    Decimal item_bp;
    // An item the program does not have is passed over before its choice is marked as counted, so
    // a later item of the same choice can still supply the times.
    if (item_times_bp(query.Stored_Text("ITEM_ID"), num_dec(query.AsNum("SUM_QTY")), times, item_bp) != 0) continue;
    const std::string tag_text = query.Stored_Text("DS_PRIZE_ROW_ID");
    const std::string item_choice = Prize_Row_Choice(tag_text);
    // A choice that gave several items counts once, by its first item.
    if (!counted.insert(Code() + ";" + item_choice).second) continue;
    const Decimal bp = choice_bp(item_choice);
    const std::string from = choice_from_date(item_choice);
    // Every choice gets a row, but only one whose own month starts within the month of the date
    // adds to the previous BP. A month-1 choice of 100 taken twice adds 200 in month 1 and nothing
    // when seen from month 2. The dates are compared as text, so they must be in a form that sorts
    // by time.
    if (from >= month_from && from <= month_to) f_distr_prev_bp = dec_add(f_distr_prev_bp, dec_times(bp, times));
    const int row = table.Add_Empty_Row() - 1;
    table.Set_Cell_AsText("PROG_ID", row, Code());
    table.Set_Cell_AsText("ITEM_CHOICE", row, item_choice);
    table.Set_Cell_AsText("CHOICE", row, Prize_Row_Choice_Mark(tag_text));
    table.Set_Cell_AsInt("TIMES", row, times);
    table.Set_Cell_AsText("BP", row, Dec2Text(bp));
    table.Set_Cell_AsInt("MAX_TIMES", row, cap);
  }
  return 0;
}

void TC_DS_PROGRAM_OFFER::add_choice_row(O_Data_Table& table, const std::string& choice,
                                         const std::string& item_choice, Decimal bp, int times) const {
  const int row = table.Add_Empty_Row() - 1;
  table.Set_Cell_AsText("PROG_ID", row, Code());
  table.Set_Cell_AsText("CHOICE", row, choice);
  table.Set_Cell_AsText("ITEM_CHOICE", row, item_choice);
  table.Set_Cell_AsText("BP", row, Dec2Text(bp));
  table.Set_Cell_AsInt("TIMES", row, times);
}

// Lists what the BP total alone would allow; rest_times then holds it against earlier gifts. The
// total is read from f_distr_total_bp, which already includes the invoice's BP, so
// get_distr_choices must set it first.
void TC_DS_PROGRAM_OFFER::get_choices(const std::string& /*distr_id*/, const std::string& date, Decimal /*inv_bp*/,
                                      O_Data_Table& table) {
  // Outside the program's dates the table is left without columns as well as rows; the caller sees
  // a row count of 0 and does not read further.
  if (date < prop_date("PROGRAM_FROM_DATE") || date > prop_date("PROGRAM_TO_DATE")) return;
  for (const char* column : {"PROG_ID", "ANAME", "LNAME", "CHOICE", "ITEM_CHOICE"}) table.Add_text_Column(column);
  for (const char* column : {"BP", "PROG_PREV_BP", "TOTAL_DISTR_BP", "REST_DISTR_BP", "TIMES", "MAX_TIMES"})
    table.Add_num_Column(column);

  const Decimal total = f_distr_total_bp;
  const Decimal m1 = Month1_BP();
  const Decimal m2 = Month2_BP();
  auto in_month = [&](const char* from, const char* to) { return date >= prop_date(from) && date <= prop_date(to); };
  auto add = [&](const char* choice, const std::string& item_choice, Decimal bp) {
    add_choice_row(table, kind_code(choice), item_choice, bp, times_of(total, bp));
  };

  // The months exclude each other, and the first whose dates hold the date decides. Both end dates
  // count as inside.
  if (in_month("C1_MONTH1_FROM_DATE", "C1_MONTH1_TO_DATE")) {
    if (m1.Sign() > 0 && total >= m1 && times_of(total, m1) > 0) add(kChoice_1, kind_code(kChoice_11), m1);
  } else if (in_month("C1_MONTH2_FROM_DATE", "C1_MONTH2_TO_DATE")) {
    if (m2.Sign() > 0 && total >= m2) {
      // The two month-2 choices are listed side by side, each with times worked out from the full
      // total. With month 1 at 100, month 2 at 150 and a total of 500, the first is listed 3 times
      // at 150 and the second 2 times at 250.
      add(kChoice_2, kind_code(kChoice_221), m2);
      const Decimal both = dec_add(m2, m1);
      if (m1.Sign() > 0 && total >= both) add(kChoice_2, kind_code(kChoice_222), both);
    }
  } else if (in_month("PROGRAM_MONTH_FROM_DATE", "PROGRAM_MONTH_TO_DATE")) {
    for (int i = 0; i < Level_Count(); ++i) {
      // This amount builds up through the three variants, so their order matters. With months of
      // 100 and 150, a level of 400 and a total of 650, they come out as 150 for 4 times, 300 for
      // 2 times and 400 for once.
      Decimal f = dec_sub(dec_sub(Level_BP(i), m1), m2);
      // The later variants cost at least as much as this one, so a total that misses it misses
      // them too. A level not above the two months together gives no choice.
      if (f.Sign() <= 0 || total < f) continue;
      add(kChoice_3, level_code(kChoice_331, i), f);
      if (m2.Sign() > 0) {
        // Without a month-2 BP this variant would cost the same as the one before it, so it is
        // left out; the month-1 test below does the same for the last variant.
        f = dec_add(f, m2);
        if (total >= f) add(kChoice_3, level_code(kChoice_332, i), f);
      }
      if (m1.Sign() > 0) {
        f = dec_add(f, m1);
        if (total >= f) add(kChoice_3, level_code(kChoice_333, i), f);
      }
    }
  }
}

// Reduces the times a candidate could have by BP to those still open, from what was taken of the
// same choice and of the months it builds on. It may lower the month counters of the object, so
// get_distr_choices sets them before the first candidate.
void TC_DS_PROGRAM_OFFER::rest_times(const std::string& item_choice, int times, const O_Data_Table& earlier,
                                     int& rest) {
  const int cap = max_times();
  const bool m1 = Month1_BP().Sign() > 0;
  const bool m2 = Month2_BP().Sign() > 0;
  const std::string code_11 = kind_code(kChoice_11);
  const std::string code_221 = kind_code(kChoice_221);
  const std::string code_222 = kind_code(kChoice_222);
  const int row_11 = earlier_row(earlier, code_11);
  const int row_221 = earlier_row(earlier, code_221);
  const int row_222 = earlier_row(earlier, code_222);
  auto times_at = [&](int row) { return earlier_int(earlier, "TIMES", row); };

  // Times of this choice taken before; for a month-3 choice never taken,
  // those of every month-3 choice at any level.
  int used = 0;
  if (const int own = earlier_row(earlier, item_choice); own >= 0) {
    used = times_at(own);
  } else if (is_month3_code(item_choice)) {
    std::set<std::string> month3;
    for (const char* v : {kChoice_331, kChoice_332, kChoice_333}) month3.insert(Strip_Choice_Level(kind_code(v)));
    for (int row = 0; row < earlier.Rows_Count(); ++row)
      if (month3.count(Strip_Choice_Level(earlier.Get_Cell_AsText("ITEM_CHOICE", row))) != 0) used += times_at(row);
  }

  if (cap > 0) {
    if (used > 0) use_month_max_times(item_choice, used);
    if (month_rest_max_times(item_choice) <= used) {
      rest = 0;
      return;
    }
    times -= used;
  }

  rest = times;
  // What the earlier choices allow, less the times already used, never below 0 and never above the
  // times asked. With 3 asked, 2 allowed and 1 used, 1 remains.
  auto within = [&](int allowed) { return std::min(times, std::max(0, allowed - used)); };
  if (item_choice == code_11) {
    // Month 1 taken in month 1 needs nothing earlier.
  } else if (item_choice == code_221) {
    // This choice continues month 1, so it can be taken no more often than month 1 was, and not at
    // all without an earlier month-1 row. A program with no month-1 BP has no such condition.
    if (m1) rest = row_11 >= 0 ? within(times_at(row_11)) : 0;
  } else if (item_choice == code_222) {
    if (cap > 0 && m1 && row_11 >= 0) {
      const int d = std::max(0, times_at(row_11) - used);
      rest = d < cap ? std::min(times, d) : 0;
    }
  } else {
    const std::string stripped = Strip_Choice_Level(item_choice);
    // Only variant 331 is compared with its level; the other two are compared with the level
    // stripped. More than one pass may then match, but what they compute does not depend on the
    // level, so repeating it changes nothing.
    for (int i = 0; i < Level_Count(); ++i) {
      if (item_choice == level_code(kChoice_331, i)) {
        // Variant 331 pays for month 3 only, so month 2 must have been taken before, either alone
        // or together with month 1. One time of the first and 2 of the second with 1 already used
        // leave at most 2.
        rest = within(times_at(row_221) + times_at(row_222));
      } else if (stripped == Strip_Choice_Level(level_code(kChoice_332, i)) && m1) {
        // Variant 332 is for those who took month 1 but not month 2, so month-1 times already
        // continued in month 2 are taken off: 3 times of month 1 and 1 of month 2 leave 2. With no
        // month-1 row the count starts at 0 and nothing is left.
        int x = times_at(row_11);
        if (Choice_Covers_Month(item_choice, 1)) x -= earlier_int(earlier, "MAX_TIMES", row_11);
        if (row_221 >= 0) x -= times_at(row_221);
        rest = within(x);
      } else if (stripped == Strip_Choice_Level(level_code(kChoice_333, i))) {
        if (m1 && row_11 >= 0) {
          int y = times_at(row_11);
          if (Choice_Covers_Month(item_choice, 1)) y -= earlier_int(earlier, "MAX_TIMES", row_11);
          if (y > 0) rest = within(y);
        }
        if (m2 && row_221 >= 0 && times_at(row_221) > 0) {
          int z = times_at(row_221);
          if (Choice_Covers_Month(item_choice, 2)) z -= earlier_int(earlier, "MAX_TIMES", row_221);
          rest = within(z);
        }
      }
    }
  }
  // The month counters also stand at 0 when the program has no cap, so without the first test an
  // uncapped program would lose all its choices here.
  if (cap > 0 && month_rest_max_times(item_choice) < rest) rest = month_rest_max_times(item_choice);
}

// Runs the computation in a fixed order: counters and BP total, then the earlier gifts, then the
// candidates, then the times left of each. Rows are added to the caller's table without emptying
// it, so several programs can share one table.
void TC_DS_PROGRAM_OFFER::get_distr_choices(const std::string& distr_id, const std::string& date, Decimal inv_bp,
                                            O_Data_Table& table) {
  const int cap = max_times();
  // Set again on each call because rest_times uses the counters up; otherwise a second distributor
  // would start with what the first one left.
  f_month1_rest_max_times = f_month2_rest_max_times = f_month3_rest_max_times = cap;
  f_distr_total_bp = dec_add(distr_month_bp(distr_id, date), inv_bp);
  O_Data_Table earlier;
  load_prev_times(distr_id, date, earlier);
  // The earlier gifts are also kept in the object, because add_choice_items checks the cap against
  // them when the user's choice is turned into items.
  earlier.Assign2table(f_prev_times_table);
  O_Data_Table candidates;
  get_choices(distr_id, date, inv_bp, candidates);
  for (int c = 0; c < candidates.Rows_Count(); ++c) {
    int rest = 0;
    rest_times(candidates.Get_Cell_AsText("ITEM_CHOICE", c), candidates.Get_Cell_AsInt("TIMES", c), earlier, rest);
    if (rest <= 0) continue;
    const int row = table.Add_Empty_Row() - 1;
    table.Set_Text("PROG_ID", row, Code());
    table.Set_Text("ANAME", row, get_prop_astext("ANAME"));
    table.Set_Text("LNAME", row, get_prop_astext("LNAME"));
    // The CHOICE column handed out holds the item choice code, such as that of kChoice_221, and
    // not the month's code. add_item_choice_items needs this finer code to know which months'
    // items to give.
    table.Set_Text("CHOICE", row, candidates.Get_Cell_AsText("ITEM_CHOICE", c));
    table.Set_Num("BP", row, candidates.Get_Cell_AsNum("BP", c));
    table.Set_Num("PROG_PREV_BP", row, Dec2Num(f_distr_prev_bp));
    table.Set_Num("TOTAL_DISTR_BP", row, Dec2Num(f_distr_total_bp));
    table.Set_Int("TIMES", row, rest);
    table.Set_Int("MAX_TIMES", row, cap);
  }
}

// Splits a choice into the months whose items it gives: kChoice_222 gives those of months 2 and 1,
// variant 331 those of month 3, 332 those of months 2 and 3, and 333 those of all three. Each part
// goes through add_choice_items, which applies the cap for its month.
void TC_DS_PROGRAM_OFFER::add_item_choice_items(const std::string& choice, const std::string& item_choice, int times,
                                                O_Data_Table& table) const {
  const std::string m1 = kind_code(kChoice_1);
  const std::string m2 = kind_code(kChoice_2);
  const std::string m3 = kind_code(kChoice_3);
  if (item_choice == kind_code(kChoice_11) || item_choice == m1) {
    add_choice_items(choice, item_choice, times, table);
  } else if (item_choice == kind_code(kChoice_221) || item_choice == m2) {
    // The plain month-2 code is recorded as kChoice_221, so that rest_times finds it under the
    // code it looks for later.
    add_choice_items(m2, kind_code(kChoice_221), times, table);
  } else if (item_choice == kind_code(kChoice_222)) {
    add_choice_items(m2, kind_code(kChoice_222), times, table);
    // The month-1 items get their own code, for which choice_bp gives 0, so the BP of both months
    // appears only on the month-2 rows.
    add_choice_items(m1, kind_code(kChoice_122), times, table);
  } else {
    std::string variant;
    // A code that belongs to no level of this program adds nothing, for instance when the
    // program's levels no longer include it.
    if (level_of_code(item_choice, &variant) < 0) return;
    if (variant == kChoice_333) add_choice_items(m1, item_choice, times, table);
    if (variant != kChoice_331) add_choice_items(m2, item_choice, times, table);
    add_choice_items(m3, item_choice, times, table);
  }
}

// The two codes have separate parts: choice selects the detail, its quantity column and the
// earlier times, while item_choice sets the BP and the recorded code. That is how a variant 333
// can give month-1 items and still be recorded as a month-3 choice.
void TC_DS_PROGRAM_OFFER::add_choice_items(const std::string& choice, const std::string& item_choice, int times,
                                           O_Data_Table& table) const {
  O_Abs_Detail_Class* rows = nullptr;
  const std::string item_name = choice_item_property(choice);
  const std::string qty_name = choice_qty_property(choice);
  if (item_name.empty() || qty_name.empty()) return;
  O_Detail_Property* item = detail_column(item_name, &rows);
  // The quantity must come from the detail in which the item column was found, since the row
  // numbers below are used for both.
  O_Detail_Property* qty = rows != nullptr ? rows->Get_Col(qty_name) : nullptr;
  if (item == nullptr || qty == nullptr) return;

  const std::string mark = PROGRAM_MARK();
  // A level choice of a new-distributor program gives only its level's items.
  const bool by_level = Is_Mark_C2(mark) && Code_Contains(std::string(kMark_C2) + "3", choice) &&
                        Code_Contains(mark + "33", item_choice);
  // The rows carry the full BP of their level, so they are compared with choice_month_bp;
  // choice_bp may have the earlier months taken off and would not match. Rows stored with 0 were
  // given the program BP by build_bp_levels.
  const Decimal level = by_level ? choice_month_bp(item_choice) : Decimal();
  const O_Detail_Property* item_bp = by_level ? rows->Get_Col("PROGRAM_ITEM_BP") : nullptr;
  const Decimal bp = choice_bp(item_choice);

  // The cap counts what this choice gave before.
  int n = times;
  const int cap = max_times();
  if (cap > 0) {
    for (int row = 0; row < f_prev_times_table.Rows_Count(); ++row) {
      if (f_prev_times_table.Get_Cell_AsText("CHOICE", row) != choice) continue;
      const int earlier = f_prev_times_table.Get_Cell_AsInt("TIMES", row);
      // With a cap of 3, 2 times given before and 2 asked, only 1 is given. The earlier times are
      // those kept by the last get_distr_choices on this object.
      if (cap < n + earlier) n = std::max(0, cap - earlier);
      break;
    }
  }
  // When the cap leaves nothing, no rows are added at all, rather than rows of 0 times.
  if (n <= 0) return;
  for (int r = 0; r < rows->Rows_Count(); ++r) {
    if (item_bp != nullptr && num_dec(item_bp->Get_AsNum(r)) != level) continue;
    const int row = table.Add_Empty_Row() - 1;
    table.Set_Text("CHOICE", row, choice);
    table.Set_Text("PROG_KIND", row, get_prop_astext("PROGRAM_KIND"));
    table.Set_Text("PROG_ID", row, Code());
    table.Set_Text("ITEM_CHOICE", row, item_choice);
    table.Set_Num("BP", row, Dec2Num(bp));
    table.Set_Text("ITEM_ID", row, item->Get_AsText(r));
    table.Set_Num("QTY", row, qty->Get_AsNum(r));
    table.Set_Int("TIMES", row, n);
    table.Set_Text("OFFER_TYPE", row, kProgram_Offer_Type);
  }
}

// ---------------------------------------------------------------------------
// Creation

std::unique_ptr<TC_DS_PROGRAM_OFFER> Create_DS_PROGRAM_OFFER(const std::string& session_id, std::string& error) {
  // If binding to the session fails, the unfinished object is released on return and the caller
  // gets a null pointer, which it must test before use.
  auto program = std::make_unique<TC_DS_PROGRAM_OFFER>();
  if (program->create_session_class(session_id, error) != 0) return nullptr;
  return program;
}

void Register_DS_PROGRAM_OFFER_Class() {
  // The factory makes a bare object; unlike Create_DS_PROGRAM_OFFER it does not bind it to a
  // session, which is left to whoever creates it by name.
  Register_Class("TC_DS_PROGRAM_OFFER", [] { return std::make_unique<TC_DS_PROGRAM_OFFER>(); });
}

}  // namespace vdo
