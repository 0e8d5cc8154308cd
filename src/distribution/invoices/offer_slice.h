// The slice offer `TC_DS_OFFER_SLICE`: a ladder of slices, each a points
// threshold (OFFER_BP, cumulative within one cycle) and a prize (ITEM_ID,
// QTY). As a distributor's points of the offer's period (FROM_DATE to
// TO_DATE inclusive) grow from invoice to invoice, each new step of the
// ladder the points cover earns its slice's prize; after the top slice the
// ladder starts again from the bottom, up to MAX_TIMES full cycles (0 or
// less: no limit). Its layout is its definition, tc_ds_offer_slice.json: the
// header of DS_OFFER_SLICE_HEADER_TBL and the slice rows (`items_Detailed`,
// DS_OFFER_SLICE_TBL: COUNTER, ITEM_ID, QTY, OFFER_BP, and STEP_BP kept in
// memory only: OFFER_BP less the previous row's, the first row's its own).
//
// What was granted is read back from the distributor's gift lines on live
// invoices of the period whose prize-row tag is this offer's slice tag
// (choice_codes.h: "SLC;" code ";" points); each such line stands for the
// points its tag names. Slice lines are never returned (the return screens
// refuse them), so no sign is applied.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/data_table.h"
#include "core/decimal.h"
#include "core/types.h"
#include "modules/master_class.h"

namespace vdo {

class O_Abs_Detail_Class;

class TC_DS_OFFER_SLICE : public TMaster_Class {
 public:
  const char* Class_Name() const override { return "TC_DS_OFFER_SLICE"; }
  T_Definition_Source Stored_Definition() const override;

  // Loads by key; when found, computes STEP_BP.
  T_Logic Disk2Class_By_Key() override;
  // Clears the object, then loads the offer for invoices (FOR_PROGRAMS
  // "0", HELD "0") valid on the date that started last; "0" when none.
  T_Logic Load_By_Date(const std::string& Date);

  std::string Code() const;
  std::string From_Date() const;
  std::string To_Date() const;
  int Max_Times() const;
  O_Abs_Detail_Class& items_Detailed() const;

  // The row numbers by ascending OFFER_BP, equal thresholds in row order:
  // the ladder. Rows loaded by key come in COUNTER order, which the
  // definition screen does not keep sorted; the list loader's rows are
  // sorted already.
  std::vector<int> Ladder_Order() const;
  // STEP_BP of every row: its OFFER_BP less the one before it in ladder
  // order; the first row's its own.
  void Calc_Step_BP();
  // The smallest OFFER_BP of the rows; 0 without rows.
  Decimal min_offer_bp() const;
  // The largest OFFER_BP of the rows, starting from 0.
  Decimal max_offer_bp() const;
  // bp / `max_offer_bp` truncated; 0 when that is 0.
  int offer_Times(Decimal bp) const;
  // What the distributor was already granted in the period: the points of
  // this offer's slice tags (given) and the ITEM_ID of the last such line
  // (by invoice date, then the line's insertion); voided invoices are left
  // out. 0, or the status of the failed read (given 0, last item empty).
  int Get_Distr_Given_Slice_BP(const std::string& Distr_Id, Decimal& given, std::string& last_item) const;
  // Adds to items_table (columns ITEM_ID, QTY, STEP_BP, added when missing;
  // its rows kept, so one table collects the slices of several offers) the
  // slices now earned with the period's points total_bp (this invoice
  // included); see offer_slice.cpp for the walk. 0, or the error of the
  // history read with nothing added.
  int get_Distr_Offer_items(const std::string& Distr_Id, Decimal total_bp, O_Data_Table& items_table);

 private:
  // Where in the ladder order (index; the last row before a new cycle)
  // the grants so far end: the points given within the current cycle
  // (given modulo the top threshold) cover every row up to the last one
  // whose OFFER_BP they reach, equal thresholds and the bottom rows of
  // threshold 0 included. The points tell this exactly whatever items
  // repeat on the ladder or how the lines were grouped.
  int resume_position(const std::vector<int>& order, Decimal given) const;
};

// A new offer of the session; null, with the reason, when the definition
// fails.
std::unique_ptr<TC_DS_OFFER_SLICE> Create_DS_OFFER_SLICE(const std::string& session_id, std::string& error);
// Registers the class under "TC_DS_OFFER_SLICE".
void Register_DS_OFFER_SLICE_Class();

// Slice offers in code order; owns them.
class C_DS_Offer_Slice_List {
 public:
  void Add(std::unique_ptr<TC_DS_OFFER_SLICE> Node) { f_offers.push_back(std::move(Node)); }
  int Count() const { return static_cast<int>(f_offers.size()); }
  // Null outside 0 .. Count - 1.
  TC_DS_OFFER_SLICE* Get_Item(int Index) const;
  // The first offer with the code; null when none.
  TC_DS_OFFER_SLICE* get_by_id(const std::string& offer_id) const;
  void Clear() { f_offers.clear(); }

 private:
  std::vector<std::unique_ptr<TC_DS_OFFER_SLICE>> f_offers;
};

// Clears the list and fills it, from one joined query, with the offers
// valid on the date (HELD below "1" or null) that have slice rows, in code
// order, each with its rows by ascending OFFER_BP and STEP_BP computed.
// 0, or the status of the failed read (the list then stays empty).
int Load_Offer_Slice_List(const std::string& session_id, const std::string& Date, C_DS_Offer_Slice_List& List);

}  // namespace vdo
