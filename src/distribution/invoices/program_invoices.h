// Program reservation invoices: one zero-priced invoice per distributor
// whose lines are program gifts (GIFT_TYPE 8) of which nothing is issued
// from stock (ST_QTY 0), remarks "Program Reserve inv.".
//
// The items that may be reserved are those of the programs not held
// (`Load_Program_Item_List`); `Program_Items_Filter` turns them into the
// condition of the item search and validation, each code a literal of the
// neutral form, so no code can widen or break it.
//
// `Make_Program_Invoices` saves the invoices in the caller's transaction
// with one invoice voucher reused for every distributor; the first failed
// save stops the run and is its status, and the caller rolls everything
// back: the numbers it handed out then name no invoice.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/decimal.h"
#include "core/lines.h"

namespace vdo {

class TC_SA_Params;

// The gift type of a program reservation line.
inline constexpr int kProgram_Reserve_Gift_Type = 8;

// The ITEM_ID of every item of a program not held, in item order (an item
// of several programs or months listed as often): 0 or the read's status.
int Load_Program_Item_List(const std::string& session_id, TStringList& items);

// "(" F"="XXXX" [OR(F="item")]... ")": the items as literals, each code
// once; with no item a condition that matches nothing. `field` is the
// caller's column name ("A.ITEM_ID", "ITEM_ID").
std::string Program_Items_Filter(const TStringList& items, const std::string& field);

struct Program_Item_Qty {
  std::string item_id;
  Decimal qty;
};

struct Program_Invoice_Run {
  std::string session_id;
  const TC_SA_Params* params = nullptr;  // not owned; null: the process-wide object
  std::string inv_type = "CA";           // "CA" cash or "CR" credit
  std::string loc_id, doc_date, shift_id, branch_id;
  std::vector<std::string> distributors;  // in grid order; an empty one is skipped
  std::vector<Program_Item_Qty> items;    // in grid order; no item or qty <= 0 skipped
};

// One invoice per distributor, in order; `doc_ids` gets one entry per
// distributor ("" for a skipped one or one not reached). 0, kErr_Grid_Empty
// when no distributor or no item is given, kErr_Cannot_Open when the
// voucher cannot be made, or the first failed save's status.
int Make_Program_Invoices(const Program_Invoice_Run& run, std::vector<std::string>& doc_ids);

// Test seam: asked before each save with the invoice's number in the run
// (from 1); a non-zero answer is taken as that save's status.
void Set_Program_Invoice_Save_Seam(std::function<int(int)> seam);

}  // namespace vdo
