// The sales statistics record.
#include "distribution/core/day_sales_rec.h"

namespace vdo {

void Init_Day_Sales_Rec(T_Day_Sales_Rec& rec) { rec = T_Day_Sales_Rec{}; }

}  // namespace vdo
