// Shower share limits: two limits keep an invoice's points from resting on
// a few kinds of goods. Shower items (item master IS_FIXED) may carry at most
// the dated shower ratio (percent) of an invoice's BP once the invoice
// exceeds the ratio's minimum BP (`TC_SA_Params::get_shower_data`), and an
// item may carry at most its own percentage (item master MIN_PROFIT, 0 = no
// limit) of an invoice's BP once the invoice's gross BP reaches
// DS_MIN_INV_BP_FOR_ITEM_RATIO. Returns are netted out: a return is checked
// on the source invoice less its live returns and the lines now returned.
//
// Shower table: an `O_Data_Table` with ITEM_ID (text), TOTAL_BP (number:
// QTY x ITEM_BP of the line), IS_SHOWER (logic), ITEM_RATIO_IN_INV (number)
// and REJECTED (logic), one row per invoice line. The invoice, return and
// item-exchange screens fill such tables from their grids (the grid readers
// belong to the offers run) and call the checks; a failing check shows its
// message in the program's language and answers its number, which the
// screen hands to its error display before stopping the offer calculation
// or the exchange's save.
#pragma once

#include <string>

#include "core/data_table.h"
#include "core/decimal.h"

namespace vdo {

class TC_SA_Params;

// The shower items carry more than the shower ratio of the invoice's BP.
inline constexpr int kDS_Shower_Ratio_Exceeded = 20076;
// An item carries more than its own share of the invoice's BP.
inline constexpr int kDS_Item_Ratio_Exceeded = 20082;

// Clears the table and gives it the five columns.
void Init_Shower_Table(O_Data_Table& table);
// Appends one line (the table gets the five columns when missing).
void Add_Shower_Row(O_Data_Table& table, const std::string& item, Decimal total_bp, bool is_shower,
                    Decimal item_ratio);
// Appends every row of `from` to `into`.
void Append_Shower_Rows(const O_Data_Table& from, O_Data_Table& into);
// Adds the lines of `from` to `into` by item: an item not yet in `into`
// gets a row with its ITEM_ID, IS_SHOWER and ITEM_RATIO_IN_INV; the line's
// TOTAL_BP is added to the item's first row.
void Merge_Shower_Items(const O_Data_Table& from, O_Data_Table& into);

// The stored lines of one invoice whose items are in the item master, by
// ITEM_ID; the table is filled afresh. 0, or the read's status (the table
// then empty).
int Load_Inv_Shower_Items(const std::string& session_id, const std::string& flag_type, const std::string& inv_id,
                          O_Data_Table& table);
// The stored lines of the live returns of one invoice ("RC" for a "CA"
// invoice, "RD" otherwise), as above.
int Load_Inv_Return_Shower_Items(const std::string& session_id, const std::string& flag_type,
                                 const std::string& inv_id, O_Data_Table& table);

struct T_Shower_Ratios {
  Decimal total_bp;         // sold less returned
  Decimal shower_total_bp;  // sold shower BP less returned shower BP
  Decimal shower_ratio;     // shower x 100 / total, whole, half away from zero; 0 for a total of 0
};

// The net totals and the shower ratio of the sold less the returned lines.
// When the sold lines' gross BP reaches `min_item_ratio_bp`, each sold row
// whose item has a limit above 0 and whose item's net BP (all its sold rows
// less all its returned rows) exceeds that percentage of the net BP is
// marked REJECTED "1".
T_Shower_Ratios Calc_Shower_Ratios(O_Data_Table& sold, const O_Data_Table& returned, Decimal min_item_ratio_bp);
// 0, or the number of the limit broken, its message shown: 20076 when the
// net BP exceeds min_bp and the shower ratio exceeds `ratio`; then 20082
// (also after 20076) for the first sold row rejected, naming its item and
// limit. `params` (null: the process-wide object) gives
// DS_MIN_INV_BP_FOR_ITEM_RATIO.
int Check_Shower_Limits(Decimal ratio, Decimal min_bp, O_Data_Table& sold, const O_Data_Table& returned,
                        const TC_SA_Params* params = nullptr);
// The check of an invoice's offer calculation, with the shower ratio and
// minimum BP of the date; no check at all (0) when either is 0. An invoice:
// `lines` are its lines. A return: `lines` are the lines being returned,
// flag_type and inv_id name the source invoice ("CA" or "CR"); sold = the
// source invoice's stored lines, returned = `lines` and its stored live
// returns.
int Check_Inv_Shower(const std::string& session_id, bool is_return, const std::string& flag_type,
                     const std::string& inv_id, const std::string& date, const O_Data_Table& lines,
                     const TC_SA_Params* params = nullptr);
// The check before an item exchange is saved: sold = the source invoice's
// stored lines with `new_lines` merged in by item, returned = `returned_lines`
// (the lines given back) and the source invoice's stored live returns.
int Check_Exchange_Shower(const std::string& session_id, const std::string& flag_type, const std::string& inv_id,
                          const std::string& date, const O_Data_Table& new_lines, const O_Data_Table& returned_lines,
                          const TC_SA_Params* params = nullptr);

}  // namespace vdo
