// Distributor-code controls held to one service centre (see centre_filter.h).
#include "distribution/screens/distributors/centre_filter.h"

#include "controls/base/custom_control.h"
#include "core/field_list.h"
#include "core/sql_text.h"

namespace vdo {

namespace {
// The field of the search's query values that holds the centre.
constexpr const char* kCentre_Value = "F_SERVICE_CENTER";
}  // namespace

void Hold_Search_To_Centre(O_CustomControl& control, O_Flds& query_flds, const std::string& centre) {
  control.SetSQL_Where(std::string("A.SERVICE_CENTER = ##") + kCentre_Value);
  query_flds.Add_Text_Fld(kCentre_Value, centre);
}

void Hold_Validation_To_Centre(O_CustomControl& control, const std::string& centre) {
  control.SetValid_Filter("SERVICE_CENTER = " + Sql_Literal(centre));
}

}  // namespace vdo
