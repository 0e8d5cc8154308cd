// A new distributor's place, id and the delete check (see distr_register.h).
#include "distribution/network/distr_register.h"

#include "core/text.h"
#include "data/query.h"
#include "distribution/core/item_queries.h"
#include "distribution/network/network_queries.h"

namespace vdo {
namespace {

// The sponsor's stored level; -1 without a row.
int sponsor_level(const std::string& session_id, const std::string& sponsor_id) {
  O_Query query;
  query.SQL() = {"Select A.DISTR_LEVEL", "From &DS_DISTR_TBL A", "Where A.DISTR_ID = :DISTR_ID"};
  query.Params().Set_Text("DISTR_ID", sponsor_id);
  if (query.Open_Query(session_id) != 0 || query.Eof()) return -1;
  return query.AsInt("DISTR_LEVEL");
}

}  // namespace

bool Is_No_Distr_Id(const std::string& distr_id) {
  const std::string id = Trim_Text(distr_id);
  return Is_Null_Value(id) || id.find_first_not_of('0') == std::string::npos;
}

int Lock_Sponsor_Row(const std::string& session_id, const std::string& sponsor_id) {
  O_Query query;
  query.SQL() = {"Update &DS_DISTR_TBL Set SPONSOR_ID = SPONSOR_ID", "Where DISTR_ID = :DISTR_ID"};
  query.Params().Set_Text("DISTR_ID", Trim_Text(sponsor_id));
  return query.Exec_Query(session_id);
}

int Place_New_Distr(const std::string& session_id, const std::string& sponsor_id, const std::string& service_center,
                    int given_order, T_New_Distr_Place& place) {
  const std::string sponsor = Is_No_Distr_Id(sponsor_id) ? std::string() : Trim_Text(sponsor_id);
  place.order = given_order > 0 ? given_order : First_Free_Distr_Order(session_id, sponsor, service_center);
  const int level = sponsor.empty() ? -1 : sponsor_level(session_id, sponsor);
  place.level = level < 0 ? 1 : level + 1;
  return New_Son_ICode(session_id, sponsor, place.order, service_center, place.icode);
}

bool Distr_Id_Exists(const std::string& session_id, const std::string& distr_id) {
  O_Query query;
  query.SQL() = {"Select A.DISTR_ID", "From &DS_DISTR_TBL A", "Where A.DISTR_ID = :DISTR_ID"};
  query.Params().Set_Text("DISTR_ID", distr_id);
  return query.Open_Query(session_id) == 0 && !query.Eof();
}

int Take_New_Distr_Id(const std::string& session_id, const std::string& prefix, std::string& id) {
  const std::string typed = Trim_Text(id);
  if (!Is_No_Distr_Id(typed)) return Distr_Id_Exists(session_id, typed) ? kErr_Distr_Id_Taken : 0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const std::string next = Next_Distr_Id(session_id, prefix);
    if (next.empty()) return kErr_Distr_Id_Taken;
    if (!Distr_Id_Exists(session_id, next)) {
      id = next;
      return 0;
    }
  }
  return kErr_Distr_Id_Taken;
}

int Check_Distr_Deletable(const std::string& session_id, const std::string& distr_id) {
  return Count_Sponsor_Sons(session_id, Trim_Text(distr_id)) > 0 ? kErr_Distr_Has_Sons : 0;
}

}  // namespace vdo
