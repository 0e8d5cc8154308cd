// The dictionary services of the query object, and their registration.
#include "data/dict_query_services.h"

#include "core/session_info.h"
#include "core/text.h"
#include "data/access_filter.h"
#include "data/dict.h"
#include "data/dict_codes.h"
#include "data/dict_load.h"
#include "data/table_info.h"

namespace vdo {

// Answers the query object's questions about dictionaries by finding the dictionary entry for the
// session and reading its filter, table or code column. A missing entry gives an empty result or
// false, so callers must test the answer. The services keep no state of their own.
Sql_Lines O_Dict_Query_Services::Dict_Filter(const std::string& session_id, const std::string& dict_id,
                                             const std::string& alias) {
  const O_Dict* entry = Get_Dict_By_Id(session_id, dict_id);
  if (entry == nullptr) return {};
  // The last argument joins alias and id, so one dictionary filtered under aliases A and B gets
  // two different texts, starting DF_A_ and DF_B_.
  return Dict_Filter_Lines(*entry, alias, kLogicFalse,
                           "DF_" + Identifier_Text(Upper_Text(alias)) + "_" + entry->Id());
}

bool O_Dict_Query_Services::Comp_Dict_Table(const std::string& session_id, const std::string& dict_id,
                                            Dict_Table& table) {
  const O_Dict* entry = Get_Comp_Dict_With_Table(session_id, Get_Session_Comp_Id(session_id), dict_id);
  // On false the caller's `table` is left as it was.
  if (entry == nullptr || Is_Empty_Text(entry->master_Table_Info_Name())) return false;
  table.table_name = entry->master_Table_Info_Name();
  // The entry's own table id serves only when no table info is attached.
  table.table_id = entry->Table_Info() != nullptr ? entry->Table_Info()->GetTable_Id() : entry->Master_Table_Id();
  table.code_fld = entry->AFld_Name();
  return true;
}

std::string O_Dict_Query_Services::Dict_Link_Fld(const std::string& session_id, const std::string& dict_id,
                                                 const std::string& table_name) {
  if (Is_Distr_Dict_Id(dict_id) == kLogicTrue) return "DA_" + Identifier_Text(Trim_Upper(dict_id));
  return Get_Dict_Fld_Name(session_id, dict_id, table_name, "");
}

O_Query_Dict_Services* Register_Dict_Query_Services() {
  // A function static lives until program end, so the registered pointer stays valid.
  static O_Dict_Query_Services services;
  return Register_Query_Dict_Services(&services);
}

}  // namespace vdo
