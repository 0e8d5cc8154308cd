/*
 * Builds and tears down the distribution state held in two global records, the one from
 * DS_Globals() and the one from AR_Aging_Globals(). Starting again without an end replaces the
 * owned objects with new ones.
 */
#include "distribution/core/ds_module.h"

#include <memory>
#include <string>

#include "core/text.h"
#include "distribution/core/ar_aging.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/sa_params.h"

namespace vdo {

void DS_Module_Start() {
  T_DS_Globals& g = DS_Globals();
  g.DS_Main_Data = std::make_unique<C_DS_Main_Data>();
  // Only these two texts are emptied here; the prefix, shift and country texts keep their values
  // until DS_Module_End clears them.
  g.Sales_Location_Id.clear();
  g.Branch_Id.clear();
  g.Distr_Buffer_List.reset();
  g.Ship_Comp_Cache.reset();
  g.Ship_Place_Cache.reset();
  g.State_Cache.reset();
  g.Ship_Zone_Cache.reset();
  g.Linked_Forms_List = std::make_unique<TStringList>();
  // Names are stored through Upper_Text, so "T_DS_Sales_Issue" is held as "T_DS_SALES_ISSUE" and a
  // lookup must use that form.
  for (const char* form : {"T_DS_Stock_issue_multi", "T_DS_Sales_Issue", "D_E_RC_INV", "D_E_RT_INV", "T_DS_CHANGE_INV"})
    g.Linked_Forms_List->push_back(Upper_Text(form));
  g.Sales_Locations_Cache = std::make_unique<O_Data_Table>();
  // The receivables aging list and records.
  AR_Aging_Globals().Aging_List = std::make_unique<c_ar_aging_period_list>();
  AR_Aging_Globals().Aging_Recs = std::make_unique<std::array<AR_Aging_Rec, 7>>();
}

void DS_Module_End() {
  Free_SA_Params();
  T_DS_Globals& g = DS_Globals();
  g.DS_Main_Data.reset();
  g.Linked_Forms_List.reset();
  g.Ship_Comp_Cache.reset();
  g.Ship_Place_Cache.reset();
  g.State_Cache.reset();
  g.Ship_Zone_Cache.reset();
  g.Sales_Locations_Cache.reset();
  // The texts remain usable empty strings, while the pointers reset above stay null until the next
  // start.
  for (std::string* text : {&g.Branch_Prefix, &g.Branch_Id, &g.Sales_Location_Id, &g.Open_Shift_Date,
                            &g.Open_Shift_Id, &g.Country_Code})
    text->clear();
  AR_Aging_Globals().Aging_List.reset();
  AR_Aging_Globals().Aging_Recs.reset();
}

}  // namespace vdo
