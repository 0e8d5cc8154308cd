// A session's dictionary cache and the lists of a company's cached entries.
#include "session/dicts.h"

#include <mutex>

#include "session/session.h"

namespace vdo {

// Looks the session up by its id at each call and works on the dictionary cache that session
// holds, answering null when the session is unknown.
o_comp_dict_lists* Get_Session_Dict_Lists(const std::string& session_id) {
  o_session* session = Get_Session(session_id);
  return session != nullptr ? &session->dict_list() : nullptr;
}

std::unique_ptr<O_comp_Dict_List> Get_Comp_Dict_List(const std::string& session_id, const std::string& comp_id) {
  o_session* session = Get_Session(session_id);
  if (session == nullptr) return nullptr;
  auto list = std::make_unique<O_comp_Dict_List>();
  list->Comp_Id = comp_id;
  list->session_id = session->session_id();
  list->assign_from(*session->dict_list().get_comp_list(comp_id));
  return list;
}

std::unique_ptr<O_comp_Dict_List> Get_Session_Comp_Dict_List(const std::string& session_id) {
  o_session* session = Get_Session(session_id);
  // The session is fetched here just for its company; Get_Comp_Dict_List fetches it again by the
  // same id.
  return session != nullptr ? Get_Comp_Dict_List(session_id, session->comp_id()) : nullptr;
}

}  // namespace vdo
