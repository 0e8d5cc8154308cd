// The shipment lookups kept in memory for the whole run of the program:
// shipping companies, places, states and zones (the caches of the
// distribution globals, distribution/core/ds_globals.h) and the sales
// locations. Each of the four shipment caches is made and loaded once, on
// its first load, and never reloaded (a company added later shows after a
// restart, and a failed load is not retried); the sales locations load
// again while their table is empty. Places are in the order of the first
// language's name (LNAME when that language is not Arabic, else ANAME);
// the others by code. Load failures are not reported: every load answers
// 0. The screens read a cache through `Get_Shipment_Lookup_Table` (the
// distribution globals).
#pragma once

#include <string>

namespace vdo {

int Load_Ship_Comp_Cache(const std::string& session_id);
int Load_Ship_Place_Cache(const std::string& session_id);
int Load_State_Cache(const std::string& session_id);
int Load_Ship_Zone_Cache(const std::string& session_id);
int Load_Sales_Locations(const std::string& session_id);
// Registers the loader of the four caches and the sales locations, in that
// order, as the distribution module's shipment lookups loader: the
// module's start runs it once through `Load_Shipment_Lookups` (the
// distribution globals), which then answers 0.
void Register_Shipment_Lookups();

}  // namespace vdo
