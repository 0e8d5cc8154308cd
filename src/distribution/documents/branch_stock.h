// The rules of the distribution stock vouchers that the screens share, as
// plain functions: the stock check of an issue inside its save, the line
// costs, period and weight prepared before the save, the log of a deleted
// issue's lines, and the per-user printer settings of a screen.
//
// Stock check of an issue (the voucher's own lines are in the balance):
//   1. at the start of the save, `Lock_Stock_Items` takes the voucher's
//      items' ST_ITEM_TBL rows with locking reads in item order (MariaDB;
//      SQLite's one writer already serialises saves), so that two stations
//      saving one item wait for each other;
//   2. the lines are written;
//   3. `Check_Voucher_Stock` reads the store balance of those items by one
//      grouped query; an item below 0 refuses the save with 1001 naming it,
//      and the caller's transaction rolls the voucher back.
// Two lines of one item are summed by the balance itself; a re-saved
// voucher's earlier lines are gone by then, so they never count twice.
//
// Every value reaches SQL bound; quantities, costs and weights are decimals.
#pragma once

#include <string>
#include <vector>

#include "core/decimal.h"
#include "core/field_list.h"
#include "core/lines.h"

namespace vdo {

// The stock voucher types of the issue for another branch and of the
// receipt of an issue made in another branch, their numbering
// dictionaries, and the mark both carry in SENT on the header and lines.
inline constexpr const char* kST_Branch_Issue_Type = "ST_IS_STO_O";
inline constexpr const char* kST_Branch_Receipt_Type = "ST_RC_STI_I";
inline constexpr const char* kST_Branch_Issue_Dict = "ST_OUT_ST_VOU_ID";
inline constexpr const char* kST_Branch_Receipt_Dict = "ST_IN_ST_VOU_ID";
inline constexpr const char* kST_Branch_Mark = "B";
// "Items Grid Should not be empty".
inline constexpr int kST_Items_Grid_Empty = 1018;
// The owner of the deleted-lines log rows of a stock issue.
inline constexpr const char* kIssue_Del_Owner = "1";

// Declares DS_ISSUE_DEL_TBL: the saved columns of a stock voucher line,
// the voucher's header values, TRANS_CODE (one per deleted voucher),
// DISTR_ID, INV_TYPE, INV_ID and REC_OWNER.
void Register_Branch_Stock_Schema();

// Locks the ST_ITEM_TBL rows of the items (blank ones and repeats left
// out) one at a time in item order, on engines with row locks. 0, or the
// first read's status.
int Lock_Stock_Items(const std::string& session_id, const TStringList& items);

// The store balance of the items as the session sees it now (its own
// written lines included): 0 when none is below 0; 1001 with `short_item`
// the first item (in item order) below 0; else the read's status.
int Check_Voucher_Stock(const std::string& session_id, const std::string& store_id, const TStringList& items,
                        std::string& short_item);

// What the line of an issue may take of the item: the store balance plus
// what the stored voucher (type and number; none when the number is empty)
// already takes of it, less `other_lines` (the other unsaved lines of the
// same item). A cell whose quantity is above it is refused with 1001.
Decimal Issue_Item_Available(const std::string& session_id, const std::string& store_id, const std::string& item_id,
                             const std::string& trans_type, const std::string& vou_id, Decimal other_lines);

// One line as the screens prepare it before the save.
struct Stock_Voucher_Line {
  std::string item_id;
  Decimal qty;
  Decimal weight;  // the item's ITEM_WEIGHT
  Decimal cost;    // the item's COST
};

// The line's costs: ITEM_COST and NEW_COST are the cost rounded to
// `cost_decimals`, TOTAL_COST the cost times the quantity rounded to
// `total_decimals` (packing units are 1).
struct Line_Costs {
  Decimal item_cost, new_cost, total_cost;
};
Line_Costs Calc_Line_Costs(Decimal cost, Decimal qty, int cost_decimals, int total_decimals);

// The document weight: the sum of QTY x ITEM_WEIGHT of every line.
Decimal Calc_Doc_Weight(const std::vector<Stock_Voucher_Line>& lines);

// The voucher whose lines a delete logs.
struct Deleted_Voucher {
  std::string trans_type, vou_id, vou_date, store_id, distr_id, inv_type, inv_id;
};

// One DS_ISSUE_DEL_TBL row (module "SA", audit columns) per line that
// names an item: the line's own fields, and where it lacks them the
// voucher's TRANS_TYPE, VOU_ID, VOU_DATE, STORE_ID, DISTR_ID, INV_TYPE,
// INV_ID, COUNTER (the line's number, 4 digits), one TRANS_CODE for the
// whole voucher and REC_OWNER "1". 0, or the first failing insert's status
// (the rows before it stay for the caller's rollback).
int Log_Deleted_Rows(const std::string& session_id, const Deleted_Voucher& voucher,
                     const std::vector<O_Flds>& lines);

// ---- Per-user printer settings of a screen (S_FORM_ATTR_TBL)

// Whose settings: a user who is not an administrator has his own user id,
// or with `by_machine` the text of USER_ID (the computer's name then); an
// administrator the text of USER_ID, "NO" (every user) when it is empty.
std::string Form_Printer_Owner_Id(bool is_admin, bool by_machine, const std::string& user_id_text,
                                  const std::string& session_user);

// The settings row of the screen for the owner saved: the values (PRN_ADD,
// PRN_MOD, DEFAULT_PRINTER, CONFIRM_PRINT...) under the key COMP_ID,
// FORM_NAME, USER_ID = the owner, REC_OWNER "1" when `by_machine`; updated
// when it exists, else inserted. Then the second printer is stored as the
// parameter `printer_param` of module "DS" for the company and owner (not
// when the parameter name is empty). The row's failure stops the run there;
// 0 or the first failing status.
int Save_Form_Printers(const std::string& session_id, const std::string& module_id, const std::string& form_name,
                       const std::string& owner, bool by_machine, O_Flds& values, const std::string& printer_param,
                       const std::string& other_printer);

}  // namespace vdo
