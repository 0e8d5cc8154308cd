// Small utilities beside the distributor record types.
#include "distribution/network/distr_utils.h"

#include "data/query.h"

namespace vdo {

C_Distr_Buffer* Find_Distr_Buffer(const std::string& distr_id, const c_distr_buffer_list* list) {
  // A null list gives the same answer as an id that is not found, so the caller has just the
  // result to test.
  return list != nullptr ? list->get_distr(distr_id) : nullptr;
}

int Update_Category_Items_Count(const std::string& session_id, const std::string& category) {
  O_Query query;
  // COUNT over no rows is 0, not null, so a category whose last item has gone is set to 0.
  query.SQL() = {"Update &DS_ITEM_CATEGORY_TBL", "SET ITEMS_COUNT = (Select COUNT(ITEM_ID)",
                 "                    From &ST_ITEM_TBL", "                    Where DS_ITEM_CATEGORY = :CATEGORY )",
                 "Where DS_ITEM_CATEGORY = :CATEGORY"};
  query.Params().Set_Text("CATEGORY", category);
  return query.Exec_Query(session_id);
}

}  // namespace vdo
