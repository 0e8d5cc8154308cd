// A new distributor's place, id and the delete check (see distr_register.h).
#include "distribution/network/distr_register.h"

#include "core/text.h"
#include "data/query.h"
#include "distribution/core/item_queries.h"
#include "distribution/network/icode.h"
#include "distribution/network/network_queries.h"

namespace vdo {
namespace {

// The sponsor's stored level and code in one read; false without a row.
bool sponsor_row(const std::string& session_id, const std::string& sponsor_id, int& level, std::string& icode) {
  // When it returns false, `level` and `icode` keep the caller's values; `Place_New_Distr` counts
  // on that to go on with an empty sponsor code.
  O_Query query;
  query.SQL() = {"Select A.DISTR_LEVEL, A.ICODE", "From &DS_DISTR_TBL A", "Where A.DISTR_ID = :DISTR_ID"};
  query.Params().Set_Text("DISTR_ID", sponsor_id);
  if (query.Open_Query(session_id) != 0 || query.Eof()) return false;
  level = query.AsInt("DISTR_LEVEL");
  icode = query.Stored_Text("ICODE");
  return true;
}

}  // namespace

bool Is_No_Distr_Id(const std::string& distr_id) {
  const std::string id = Trim_Text(distr_id);
  // "000" has no character other than '0', so the search gives npos and the id counts as none;
  // "0010" stops at the '1' and is a real id.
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
  // A sponsor such as "000" or "-" becomes the empty text here, so the order search, the row read
  // and the code all treat it alike as no sponsor.
  const std::string sponsor = Is_No_Distr_Id(sponsor_id) ? std::string() : Trim_Text(sponsor_id);
  place.order = given_order > 0 ? given_order : First_Free_Distr_Order(session_id, sponsor, service_center);
  int level = -1;
  std::string sponsor_code;
  place.sponsor_found = !sponsor.empty() && sponsor_row(session_id, sponsor, level, sponsor_code);
  // A sponsor at level 3 gives level 4. Without a sponsor row the starting -1 is not used and the
  // level is 1.
  place.level = place.sponsor_found ? level + 1 : 1;
  // As `New_Son_ICode`, over the code just read.
  place.icode = Make_ICode(sponsor_code, place.order, service_center);
  const int rc = Check_New_ICode(place.order, place.icode);
  // On a refusal only the code is emptied; order, level and `sponsor_found` stay filled, so the
  // caller must go by the status.
  if (rc != 0) place.icode.clear();
  return rc;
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
  // A second draw happens only when a row already holds the first id. `id` is assigned on success
  // alone, which is why it still has the typed text after two held draws or an empty one.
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
  // This only counts the sons and deletes nothing; the caller has to stop its own delete when the
  // answer is not 0.
  return Count_Sponsor_Sons(session_id, Trim_Text(distr_id)) > 0 ? kErr_Distr_Has_Sons : 0;
}

}  // namespace vdo
