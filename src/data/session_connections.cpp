// The connections of a session: the default answers (as for an unknown
// session) and the registry.
#include "data/session_connections.h"

namespace vdo {

namespace {

O_Session_Connections& default_connections() {
  static O_Session_Connections connections;
  return connections;
}

O_Session_Connections* g_registered = nullptr;

}  // namespace

O_DB_Info* O_Session_Connections::Get_DB_Info_By_DB_Data(const std::string&, const T_DB_Data&) { return nullptr; }
O_DB_Info* O_Session_Connections::Get_Session_DB_Info(const std::string&, const std::string&, const std::string&,
                                                      T_DB_TYPE) {
  return nullptr;
}
T_Logic O_Session_Connections::Loc_DB_Is_Defined() { return kLogicFalse; }

O_Session_Connections& Session_Connections() {
  return g_registered != nullptr ? *g_registered : default_connections();
}

O_Session_Connections* Register_Session_Connections(O_Session_Connections* connections) {
  O_Session_Connections* previous = g_registered;
  g_registered = connections;
  return previous;
}

}  // namespace vdo
