// A session's dictionary cache: the entries it has built, one list per
// company, kept from their build until the session ends (the building is
// data/dict_load.h's `Get_Comp_Dict`). The cache owns its company lists;
// the lists share their entries (data/dict_list.h), so a list handed out
// here holds the cached entries without taking them from the cache.
#pragma once

#include <memory>
#include <string>

#include "data/dict_list.h"

namespace vdo {

// The session's cache; null for an unknown session.
o_comp_dict_lists* Get_Session_Dict_Lists(const std::string& session_id);
// A new list (its company and session set) holding the cached entries of
// the company, in cache order. Freeing it leaves every entry to the cache.
// Null for an unknown session.
std::unique_ptr<O_comp_Dict_List> Get_Comp_Dict_List(const std::string& session_id, const std::string& comp_id);
// The same for the session's company.
std::unique_ptr<O_comp_Dict_List> Get_Session_Comp_Dict_List(const std::string& session_id);

}  // namespace vdo
