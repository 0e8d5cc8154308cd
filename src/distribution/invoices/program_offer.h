// The program offer `TC_DS_PROGRAM_OFFER`: a gift plan over three calendar
// months (month 1, month 2 and the program month, month 3). Each month has a
// BP threshold its invoices must reach and gift items; a distributor who
// missed a month may catch it up later by reaching, in one month, the missed
// thresholds plus the current one, and then takes the gifts of every month
// so covered. Month 3 may have several BP levels, each with its own items.
// The choice codes and prize-row tags are those of choice_codes.h.
//
// Layout (tc_ds_program_offer.json): the header of DS_PROGRAM_OFFER_TBL and
// three details in DS_PROGRAM_OFFER_ITEM_TBL, told apart by PROGRAM_CHOICE
// (mark + "1", "2", "3"; their key-fields events add it beside the code):
//   C1_MONTH1_Details    C1_MONTH1_ITEM_ID, C1_MONTH1_QTY, C1_MONTH1_COUNTER
//   C1_MONTH2_Details    C1_MONTH2_ITEM_ID, C1_MONTH2_QTY, C1_MONTH2_COUNTER
//   PROGRAM_ITEM_DETAIL  PROGRAM_ITEM_ID, PROGRAM_QTY, PROGRAM_COUNTER,
//                        PROGRAM_ITEM_BP (the item's month-3 level, a total
//                        over the three months)
// QTY is the quantity of the item per time.
//
// Thresholds, levels and BP are decimals. The "times" of a threshold b for a
// BP total T: `Div_Int` (T, b), lowered to MONTH3_MAX_TIMES when that is
// above 0 (the cap holds for all three months).
//
// One computation (`get_distr_choices`) for a distributor, a date and the
// BP of the invoice being entered:
//   the month caps := MONTH3_MAX_TIMES;
//   f_distr_total_bp := the distributor's net BP of the date's month plus
//     the invoice's BP (one read);
//   the earlier gifts of the program (`load_prev_times`: one read of the
//     distributor's gift lines tagged with this program, from the program's
//     start to the end of the date's month, through the invoices' index by
//     (DISTR_ID, DOC_DATE)), kept in f_prev_times_table;
//   the candidates of the date's month (`get_choices`), each lowered to the
//     times still allowed (`rest_times`) and kept when above 0.
// `add_item_choice_items` relies on f_prev_times_table of the last
// computation: compute the choices, then add the chosen items.
//
// Every read runs in the object's own session (the list's, which is the
// caller's), with every value bound. No operation reports a message: a read
// that fails leaves no earlier gifts (full times) or 0 BP.
#pragma once

#include <memory>
#include <string>

#include "core/data_table.h"
#include "core/decimal.h"
#include "core/number_list.h"
#include "core/types.h"
#include "modules/master_class.h"

namespace vdo {

class O_Abs_Detail_Class;
class O_Detail_Property;
class O_Flds;

// The OFFER_TYPE of program rows.
inline constexpr const char* kProgram_Offer_Type = "TYPE_1";

class TC_DS_PROGRAM_OFFER : public TMaster_Class {
 public:
  TC_DS_PROGRAM_OFFER() = default;
  ~TC_DS_PROGRAM_OFFER() override;

  const char* Class_Name() const override { return "TC_DS_PROGRAM_OFFER"; }
  T_Definition_Source Stored_Definition() const override;
  const O_Class_Handlers& Handlers() const override;

  // ---- Loading
  // Loads by DS_PROGRAM_OFFER; on "1" builds the levels (`build_bp_levels`).
  T_Logic Disk2Class_By_Key() override;
  // Empties the level list; each PROGRAM_ITEM_DETAIL row whose
  // PROGRAM_ITEM_BP is exactly 0 takes PROGRAM_BP; the values join the list
  // in row order unless already there; an empty list with PROGRAM_BP above
  // 0 gets PROGRAM_BP as its one level.
  void build_bp_levels();

  // The key of each detail: the program code and PROGRAM_CHOICE.
  void C1_MONTH1_DetailsKeyFldsEvent(O_Flds& Flds);
  void C1_MONTH2_DetailsKeyFldsEvent(O_Flds& Flds);
  void PROGRAM_ITEM_DETAILKeyFldsEvent(O_Flds& Flds);

  // ---- The record
  std::string Code() const;
  // PROGRAM_KIND, or "C1" when it is blank.
  std::string PROGRAM_MARK() const;
  Decimal Month1_BP() const;
  Decimal Month2_BP() const;
  Decimal Program_BP() const;
  // MONTH3_MAX_TIMES as an integer.
  int max_times() const;
  O_Abs_Detail_Class& C1_MONTH1_Details() const;
  O_Abs_Detail_Class& C1_MONTH2_Details() const;
  O_Abs_Detail_Class& PROGRAM_ITEM_DETAIL() const;
  int Level_Count() const { return f_prog_bp_list.count(); }
  // The level at 0 .. Level_Count - 1 (0 outside).
  Decimal Level_BP(int index) const;

  // ---- Codes and lookups by code
  // `PROGRAM_MARK` + the suffix.
  std::string kind_code(const std::string& suffix) const;
  // `PROGRAM_MARK` + "331", "332" or "333", then for mark "C2" the level
  // number index + 1.
  std::string level_code(const std::string& variant, int index) const;
  bool is_month3_code(const std::string& code) const;
  // The name of the item / quantity column of the code's gift rows; empty
  // for none.
  std::string choice_item_property(const std::string& code) const;
  std::string choice_qty_property(const std::string& code) const;
  // The threshold of the code's month: a month-3 code's level, C1_MONTH1_BP
  // for "1" and "11", C1_MONTH2_BP for "2", "221" and "222"; else 0.
  Decimal choice_month_bp(const std::string& code) const;
  // What one time of the choice costs in the month it is taken: "331" the
  // level less both earlier thresholds, "332" the level less month 1's,
  // "333" the level; "11" month 1's, "221" month 2's, "222" both; else 0.
  Decimal choice_bp(const std::string& code) const;
  // The first day of the code's month; empty for none.
  std::string choice_from_date(const std::string& code) const;
  // The remaining cap of the code's month (0 for none), and its lowering
  // by n (never below 0; a cap of 0 stays 0).
  int month_rest_max_times(const std::string& code) const;
  void use_month_max_times(const std::string& code, int n);

  // ---- Computation (see the head of this file)
  // Times and BP of a quantity of the item given as a gift: the item's
  // first row in the month-1, then month-2, then program items; times
  // `Div_Int` (quantity, the row's QTY), BP the month's threshold (for a
  // program item its PROGRAM_ITEM_BP less both earlier thresholds). 0, or
  // -1 (times and BP 0) for an item in no list.
  int item_times_bp(const std::string& item, Decimal quantity, int& times, Decimal& bp) const;
  // The distributor's net BP over the date's month; 0 when the read fails.
  Decimal distr_month_bp(const std::string& distr_id, const std::string& date) const;
  // Fills `table` (columns PROG_ID, CHOICE, ITEM_CHOICE, PROG_DATE, TIMES,
  // BP, MAX_TIMES) with the earlier gifts of the program, one row per item
  // choice (its item of lowest ITEM_ID counts); sets f_distr_prev_bp to the
  // BP those of the date's month used. 0, or the read's status (no rows).
  int load_prev_times(const std::string& distr_id, const std::string& date, O_Data_Table& table);
  // The candidates of the date's month for the BP total f_distr_total_bp
  // (columns PROG_ID, ANAME, LNAME, CHOICE, ITEM_CHOICE, BP, PROG_PREV_BP,
  // TOTAL_DISTR_BP, REST_DISTR_BP, TIMES, MAX_TIMES); a date outside the
  // program leaves the table without columns.
  void get_choices(const std::string& distr_id, const std::string& date, Decimal inv_bp, O_Data_Table& table);
  void add_choice_row(O_Data_Table& table, const std::string& choice, const std::string& item_choice, Decimal bp,
                      int times) const;
  // The times of the item choice still allowed after the earlier gifts and
  // the month caps, into `rest`.
  void rest_times(const std::string& item_choice, int times, const O_Data_Table& earlier, int& rest);
  // Appends to `table` a row per candidate with a rest above 0: PROG_ID,
  // ANAME, LNAME, CHOICE (the item choice), BP, PROG_PREV_BP,
  // TOTAL_DISTR_BP, TIMES (the rest), MAX_TIMES (missing columns added).
  void get_distr_choices(const std::string& distr_id, const std::string& date, Decimal inv_bp, O_Data_Table& table);
  // The gift item rows of a chosen item choice, `times` times, into `table`
  // (columns CHOICE, PROG_KIND, PROG_ID, ITEM_CHOICE, BP, ITEM_ID, QTY,
  // TIMES, OFFER_TYPE; missing ones added).
  void add_item_choice_items(const std::string& choice, const std::string& item_choice, int times,
                             O_Data_Table& table) const;
  // The rows of one month's items under `choice` for the item choice: for
  // a C2 month-3 level choice only the items of its level; each time count
  // lowered so that the cap is not passed with the earlier gifts of that
  // choice in f_prev_times_table.
  void add_choice_items(const std::string& choice, const std::string& item_choice, int times,
                        O_Data_Table& table) const;

  // ---- State of the last computation
  Decimal f_distr_total_bp;
  Decimal f_distr_prev_bp;
  int f_month1_rest_max_times = 0;
  int f_month2_rest_max_times = 0;
  int f_month3_rest_max_times = 0;
  O_Number_List f_prog_bp_list;
  O_Data_Table f_prev_times_table;

 private:
  Decimal prop_dec(const char* name) const;
  std::string prop_date(const char* name) const;
  // The detail holding the named column and the column; null for none.
  O_Detail_Property* detail_column(const std::string& name, O_Abs_Detail_Class** detail) const;
  // The first level index whose "331" / "332" / "333" code is the code,
  // with that variant; -1 when none.
  int level_of_code(const std::string& code, std::string* variant) const;
  int times_of(Decimal total, Decimal threshold) const;
};

// A new program of the session; null, with the reason, when the definition
// fails.
std::unique_ptr<TC_DS_PROGRAM_OFFER> Create_DS_PROGRAM_OFFER(const std::string& session_id, std::string& error);
// Registers the class under "TC_DS_PROGRAM_OFFER".
void Register_DS_PROGRAM_OFFER_Class();

}  // namespace vdo
