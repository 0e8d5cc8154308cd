// The daily branch invoices: for each sales location and day, one invoice
// whose lines are the day's net quantity and value of each item over every
// live sales document of that day and location (returns subtract through
// their VOU_SIGN). They are derived data: a generation over a date range
// deletes the range's invoices and writes them again, numbered on from the
// largest number left in use (dictionary DS_BRANCH_INV).
//
// Sums are read per location, day and item from one grouped query and
// taken as decimals, so "above 0" is decided exactly (0.10 × 3 less 0.30 is
// 0, never a float's remainder). An item whose day quantity or value is not
// above 0 gets no line; a location and day without lines gets no invoice.
// Lines and headers go out many to a statement; every value is bound.
#pragma once

#include <string>

#include "core/field_list.h"

namespace vdo {

inline constexpr const char* kDS_Branch_Inv_Dict = "DS_BRANCH_INV";
inline constexpr const char* kDS_Branch_Inv_Tbl = "DS_BRANCH_INV_TBL";
inline constexpr const char* kDS_Branch_Inv_Item_Tbl = "DS_BRANCH_INV_ITEM_TBL";

// Declares the columns of the two tables.
void Register_Branch_Inv_Schema();

// Rebuilds the invoices dated `from` to `to` (both "YYYY-MM-DD", included).
// `result` receives FIRST_INV_ID (the first number given, or the next free
// one when none was made), INV_COUNT and LAST_INV_ID (empty when none).
// 0; -1 without the dictionary; or the first failing delete, read or
// insert's status. Runs in the caller's transaction, which a failure must
// roll back.
int Generate_Branch_Invoices(const std::string& session_id, const std::string& from, const std::string& to,
                             O_Flds& result);

}  // namespace vdo
