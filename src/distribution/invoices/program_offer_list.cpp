// The list of programs of an offer date and the questions asked over it
// (see program_offer_list.h).
#include "distribution/invoices/program_offer_list.h"

#include <algorithm>
#include <set>

#include "core/date_text.h"
#include "core/number.h"
#include "core/sql_text.h"
#include "core/text.h"
#include "distribution/invoices/bound_query.h"
#include "distribution/invoices/choice_codes.h"

namespace vdo {
namespace {

// Answers questions across the program offers valid on one date. Load_Program_Offers fills the
// list, get_distr_all_programs records the join date and runs get_distr_programs once per mark,
// and that asks each eligible program for its choices before lowering their times to the BP left.
// The join date must therefore be set before get_distr_programs runs. The programs keep the state
// of their last computation, which add_items2table uses later, so the list must not be reloaded
// between the two. get_distr_prev_programs_bp instead reads stored gift lines and prices them
// through the listed programs.
Decimal list_num_dec(long double value) {
  Decimal out;
  return Num2Dec(value, out) == 0 ? out : Decimal();
}

// Whether the join date lies in the program's NEW_DISTR window, both ends
// inclusive; an empty end fails.
bool joined_within(const TC_DS_PROGRAM_OFFER& program, const std::string& join_date) {
  const std::string to = program.get_prop_astext("NEW_DISTR_TO_DATE");
  if (Is_Empty_Text(to)) return false;
  // The dates are compared as text, so they must share a form whose text order is date order.
  return join_date >= program.get_prop_astext("NEW_DISTR_FROM_DATE") && join_date <= to;
}

}  // namespace

// Emptying the date and session makes the next Load_Program_Offers read again instead of returning
// early. The join date and the available BP are left as they were.
void C_DS_Program_Offer_List::Clear() {
  clear_data();
  last_load_date.clear();
  f_session_id.clear();
}

// The pointer still belongs to the list, so it must not be kept across Clear or a reload.
TC_DS_PROGRAM_OFFER* C_DS_Program_Offer_List::get_program_by_id(const std::string& prog_id) const {
  for (int i = 0; i < count(); ++i)
    if (TC_DS_PROGRAM_OFFER* program = get_obj(i); program != nullptr && program->Code() == prog_id) return program;
  return nullptr;
}

Decimal C_DS_Program_Offer_List::get_bp_by_choice(const std::string& prog_id, const std::string& choice) const {
  const TC_DS_PROGRAM_OFFER* program = get_program_by_id(prog_id);
  return program != nullptr ? program->choice_bp(choice) : Decimal();
}

void C_DS_Program_Offer_List::add_items2table(const std::string& prog_id, const std::string& choice,
                                              const std::string& item_choice, int times,
                                              O_Data_Table& data_table) const {
  // The program lowers the times using the earlier gifts held from its last computation, so
  // get_distr_programs must have run for the same distributor and date first.
  if (const TC_DS_PROGRAM_OFFER* program = get_program_by_id(prog_id))
    program->add_item_choice_items(choice, item_choice, times, data_table);
}

void C_DS_Program_Offer_List::get_distr_programs(const std::string& prog_mark, const std::string& DISTR_ID,
                                                 const std::string& date, Decimal inv_bp, O_Data_Table& data_table) {
  distr_program_available_BP = Decimal();
  data_table.Clear();
  for (const char* column : {"PROG_ID", "ANAME", "LNAME", "CHOICE"}) data_table.Add_text_Column(column);
  for (const char* column :
       {"BP", "PROG_PREV_BP", "TOTAL_DISTR_BP", "REST_DISTR_BP", "TIMES", "AVAILABLE_DISTR_BP", "MAX_TIMES"})
    data_table.Add_num_Column(column);
  data_table.Add_text_Column("OFFER_TYPE");

  Dec_Sum prev;
  Decimal available;
  for (int i = 0; i < count(); ++i) {
    TC_DS_PROGRAM_OFFER* program = get_obj(i);
    if (program == nullptr || program->PROGRAM_MARK() != prog_mark) continue;
    const bool windowed =
        Is_Mark_C2(prog_mark) || Is_Zero_Num_Logic(program->get_prop_astext("NEW_DISTR_TO_DATE")) == kLogicFalse;
    // A C2 program without an end date is never offered, because joined_within fails on it, while
    // a C1 program without one skips the test and is open to everyone.
    if (windowed && !joined_within(*program, f_distr_join_date)) continue;
    // Appends the program's rows and also sets the two BP fields read just below, so it has to
    // come first.
    program->get_distr_choices(DISTR_ID, date, inv_bp, data_table);
    prev.Add(program->f_distr_prev_bp);
    // Each program reports the same distributor's month, so the totals are not added up, while the
    // earlier gifts are. Totals of 500 and 500 with earlier gifts of 100 and 150 leave 250.
    available = std::max(available, program->f_distr_total_bp);
  }
  Decimal left;
  if (Dec_Sub(available, prev.Total(), left) != 0) left = Decimal();
  distr_program_available_BP = left;

  // Runs only after all programs were asked, since the BP left depends on the earlier gifts of
  // each of them.
  for (int row = 0; row < data_table.Rows_Count(); ++row) {
    data_table.Set_Cell_AsText("OFFER_TYPE", row, kProgram_Offer_Type);
    data_table.Set_Cell_AsNum("AVAILABLE_DISTR_BP", row, Dec2Num(left));
    const Decimal bp = list_num_dec(data_table.Get_Cell_AsNum("BP", row));
    Decimal cost;
    // Each row is tested alone against the whole BP left. With 250 left, a choice of 100 BP taken
    // 3 times costs 300, so TIMES drops to 2; with 50 left it drops to 0 and the row stays in the
    // table.
    if (Dec_Mul(bp, Decimal::Of_Int(data_table.Get_Cell_AsInt("TIMES", row)), Decimal::kScale, cost) != 0 ||
        left < cost)
      data_table.Set_Cell_AsInt("TIMES", row, Div_Int(left, bp));
  }
}

void C_DS_Program_Offer_List::get_distr_all_programs(const std::string& session_id, const std::string& DISTR_ID,
                                                     const std::string& distr_join_date, const std::string& date,
                                                     Decimal inv_bp, O_Data_Table& data_table) {
  Load_Program_Offers(session_id, date, *this);
  f_distr_join_date = distr_join_date;
  for (const char* mark : {kMark_C1, kMark_C2}) {
    // get_distr_programs empties the table it is given, so each mark gets its own and the caller's
    // existing rows survive.
    O_Data_Table rows;
    // Each call resets distr_program_available_BP, so after the loop it holds the C2 figure; the
    // C1 figure remains only in the AVAILABLE_DISTR_BP cells of the C1 rows.
    get_distr_programs(mark, DISTR_ID, date, inv_bp, rows);
    if (rows.Rows_Count() > 0) data_table.Append_from_Table(rows);
  }
}

Decimal C_DS_Program_Offer_List::get_distr_prev_programs_bp(const std::string& session_id,
                                                            const std::string& distr_id,
                                                            const std::string& date) const {
  // Without programs the bracket of OR conditions below would be empty and the SQL invalid.
  if (count() == 0) return Decimal();
  TStringList lines = {"Select B.DS_PRIZE_ROW_ID,B.ITEM_ID,Sum(B.QTY*A.VOU_SIGN) as QTY",
                       "From &AR_INV_TBL A",
                       "     ,&SA_Invoices_Items_Tbl B",
                       "Where A.FLAG_TYPE = B.DOC_TYPE",
                       "And A.DOC_ID = B.DOC_ID",
                       "AND (A.VOID < :VOID or A.VOID is NULL)",
                       "And A.DISTR_ID = :DISTR_ID",
                       "And A.DOC_DATE >= :FROM_DATE",
                       "And A.DOC_DATE <= :TO_DATE",
                       "And ("};
  Bound_Values values = {
      {"VOID", "1"}, {"DISTR_ID", distr_id}, {"FROM_DATE", Month_First_Date(date)}, {"TO_DATE", Month_Last_Date(date)}};
  for (int i = 0; i < count(); ++i) {
    const TC_DS_PROGRAM_OFFER* program = get_obj(i);
    // The index in the parameter name keeps the programs' bound values apart within one statement.
    const Sql_Lines tag =
        Prize_Row_Like_Filter(program->Code(), program->PROGRAM_MARK(), "B.", "PRIZE_ROW_LIKE" + std::to_string(i));
    lines.push_back((i == 0 ? "" : "OR") + tag.lines.front());
    for (const Sql_Param& param : tag.params) values.emplace_back(param.name, param.value);
  }
  // The closing bracket keeps the distributor, date and void conditions in force for every OR
  // branch. The order by item within a tag decides which item stands for the choice in the loop
  // below.
  lines.insert(lines.end(), {")", "Group By B.DS_PRIZE_ROW_ID,B.ITEM_ID", "order By B.DS_PRIZE_ROW_ID,B.ITEM_ID"});
  O_Query query;
  if (Open_Bound(query, session_id, std::move(lines), values) != 0) return Decimal();

  std::set<std::string> counted;
  Dec_Sum sum;
  for (; !query.Eof(); query.Next()) {
    const std::string tag = query.Stored_Text("DS_PRIZE_ROW_ID");
    const TC_DS_PROGRAM_OFFER* program = get_program_by_id(Prize_Row_Prog_Id(tag));
    if (program == nullptr) continue;
    // A choice that gave several items counts once, by its first item.
    if (!counted.insert(program->Code() + ";" + Prize_Row_Choice(tag)).second) continue;
    int times = 0;
    Decimal bp;
    // The status is not needed, as an item in no list gives 0 times and 0 BP. A quantity of 4
    // where the program's row gives 2 per time means 2 times, so a threshold of 100 BP adds 200.
    program->item_times_bp(query.Stored_Text("ITEM_ID"), list_num_dec(query.AsNum("QTY")), times, bp);
    Decimal used;
    if (Dec_Mul(bp, Decimal::Of_Int(times), Decimal::kScale, used) == 0) sum.Add(used);
  }
  return sum.Status() == 0 ? sum.Total() : Decimal();
}

int Load_Program_Offers(const std::string& session, const std::string& date, C_DS_Program_Offer_List& list) {
  // On this early return the programs are kept along with the state of their last computation.
  if (list.last_load_date == date && list.f_session_id == session) return 0;
  list.Clear();
  O_Query query;
  if (const int rc = Open_Bound(query, session,
                                {"Select A.DS_PROGRAM_OFFER", "From &DS_PROGRAM_Offer_TBL A",
                                 "where A.PROGRAM_FROM_DATE <= :OFFER_DATE", "and A.PROGRAM_TO_DATE >= :OFFER_DATE",
                                 "And A.HELD < :HELD", "Order By A.DS_PROGRAM_OFFER"},
                                {{"OFFER_DATE", date}, {"HELD", "1"}});
      rc != 0)
    return rc;
  TStringList codes;
  for (; !query.Eof(); query.Next()) codes.push_back(query.Stored_Text("DS_PROGRAM_OFFER"));
  // The codes are gathered and the query closed before any program is loaded, so the loads do not
  // run inside an open read.
  query.Close();
  for (const std::string& code : codes) {
    std::string error;
    std::unique_ptr<TC_DS_PROGRAM_OFFER> program = Create_DS_PROGRAM_OFFER(session, error);
    if (!program) continue;
    program->set_prop_astext("DS_PROGRAM_OFFER", code);
    program->Disk2Class_By_Key();
    list.Add(std::move(program));
  }
  // Marked as loaded only at the end; after a failed read the fields stay empty from Clear, and
  // the next call tries again.
  list.last_load_date = date;
  list.f_session_id = session;
  return 0;
}

}  // namespace vdo
