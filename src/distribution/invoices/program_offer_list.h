// The programs valid on an invoice's offer date, and what is asked over all
// of them: which program choices a distributor may take now (with their BP,
// times and the BP still available), which gift rows a chosen choice
// yields, and how much BP the distributor took as program gifts in a month.
// The rules of one program are those of program_offer.h.
//
// The list owns its programs. It loads them once per session and offer
// date (`Load_Program_Offers`): another date or another session reloads.
// Every program is made in the list's session, which is the caller's, so
// that each company counts only its own invoices. A failed read leaves the
// list empty and not marked loaded.
//
// Choice table, the result of `get_distr_programs` and
// `get_distr_all_programs` (columns in this order; T text, N number):
//   PROG_ID T, ANAME T, LNAME T, CHOICE T (the item choice code), BP N (one
//   time's cost), PROG_PREV_BP N (BP the program's earlier gifts used this
//   month), TOTAL_DISTR_BP N (the month's BP plus the invoice's),
//   REST_DISTR_BP N (left empty), TIMES N (lowered to what the available BP
//   pays for), AVAILABLE_DISTR_BP N (of the row's mark), MAX_TIMES N,
//   OFFER_TYPE T ("TYPE_1").
#pragma once

#include <memory>
#include <string>

#include "core/data_table.h"
#include "core/decimal.h"
#include "core/obj_list.h"
#include "distribution/invoices/program_offer.h"

namespace vdo {

class C_DS_Program_Offer_List : public O_List<TC_DS_PROGRAM_OFFER> {
 public:
  C_DS_Program_Offer_List() = default;

  void Add(std::unique_ptr<TC_DS_PROGRAM_OFFER> Node) { add(std::move(Node)); }
  // Null outside 0 .. count - 1.
  TC_DS_PROGRAM_OFFER* Get_Item(int Index) const { return get_obj(Index); }
  // Frees the programs; the list counts as not loaded.
  void Clear();

  // The first program whose code is exactly prog_id; null when none.
  TC_DS_PROGRAM_OFFER* get_program_by_id(const std::string& prog_id) const;
  // `choice_bp` of that program; 0 when it is not in the list.
  Decimal get_bp_by_choice(const std::string& prog_id, const std::string& choice) const;
  // `add_item_choice_items` of that program; nothing when it is not listed.
  void add_items2table(const std::string& prog_id, const std::string& choice, const std::string& item_choice,
                       int times, O_Data_Table& data_table) const;
  // The choice table (emptied first) of the programs of the mark the
  // distributor may join (a "C2" program: f_distr_join_date within its
  // NEW_DISTR window; another: the same only when NEW_DISTR_TO_DATE is
  // set); sets distr_program_available_BP to the largest month BP of those
  // programs less all their earlier gifts of the month, and lowers each
  // row's TIMES to what it pays for.
  void get_distr_programs(const std::string& prog_mark, const std::string& DISTR_ID, const std::string& date,
                          Decimal inv_bp, O_Data_Table& data_table);
  // Loads the programs of the date in the session, then appends to
  // data_table the "C1" rows and then the "C2" rows.
  void get_distr_all_programs(const std::string& session_id, const std::string& DISTR_ID,
                              const std::string& distr_join_date, const std::string& date, Decimal inv_bp,
                              O_Data_Table& data_table);
  // The BP the distributor took as gifts of the listed programs in the
  // date's month: one read in the session; each choice counts once, by its
  // item of lowest ITEM_ID, as BP x times of `item_times_bp`. 0 for an
  // empty list or a failed read.
  Decimal get_distr_prev_programs_bp(const std::string& session_id, const std::string& distr_id,
                                     const std::string& date) const;

  // The session and date of the last load; empty before one.
  const std::string& Session_Id() const { return f_session_id; }

  std::string f_distr_join_date;
  std::string last_load_date;
  Decimal distr_program_available_BP;

 private:
  friend int Load_Program_Offers(const std::string& session, const std::string& date, C_DS_Program_Offer_List& list);
  std::string f_session_id;
};

// Fills the list with the programs valid on the date (not held: HELD below
// "1", so a null HELD is not loaded), in code order, each made in the
// session and loaded by key; nothing when the list was loaded for this
// session and date. 0, or the read's status (the list then stays empty and
// unloaded). A program whose record cannot be read stays listed, empty.
int Load_Program_Offers(const std::string& session, const std::string& date, C_DS_Program_Offer_List& list);

}  // namespace vdo
