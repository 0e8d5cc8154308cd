// Small utilities beside the distributor record types: finding a
// distributor's buffer in a buffer list, and refreshing the stored item
// count of an item category.
#pragma once

#include <string>

#include "distribution/core/distr_records.h"

namespace vdo {

// The first buffer of the list, in list order, whose `Distr_Id` equals the
// id exactly; null when there is no list or no such buffer. The sons of the
// buffers are not searched. Answered through the list's id index, not a scan.
C_Distr_Buffer* Find_Distr_Buffer(const std::string& distr_id, const c_distr_buffer_list* list);

// Sets `ITEMS_COUNT` of the category's `DS_ITEM_CATEGORY_TBL` row to the
// number of `ST_ITEM_TBL` items of that category, in one statement with the
// code bound. A code no row holds changes nothing. The statement's status
// (the item screens do not report it).
int Update_Category_Items_Count(const std::string& session_id, const std::string& category);

}  // namespace vdo
