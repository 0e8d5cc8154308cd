// The records of a session: the default answers (as for an unknown session)
// and the registry.
#include "data/session_records.h"

namespace vdo {

namespace {

// The static is built on the first call, so a lookup made while other globals are still being
// initialised gets a finished object.
O_Session_Records& default_records() {
  static O_Session_Records records;
  return records;
}

// Not owned: a registered object must stay alive until another one, or null, takes its place.
O_Session_Records* g_registered = nullptr;

}  // namespace

std::shared_ptr<O_comp_Dict_List> O_Session_Records::Get_Session_Comp_Dict_List(const std::string&) {
  return nullptr;
}
o_comp_dict_lists* O_Session_Records::Get_Session_Dict_Lists(const std::string&) { return nullptr; }
// The key is ignored and the caller's own text comes back: key "K" with default "Name" gives
// "Name".
std::string O_Session_Records::Get_Caption_AText(const std::string&, const std::string& default_text) {
  return default_text;
}
std::string O_Session_Records::Get_Caption_LText(const std::string&, const std::string& default_text) {
  return default_text;
}
std::string O_Session_Records::Get_Company_System_Prefix(const std::string&, const std::string&,
                                                         const std::string&) {
  return "";
}
int O_Session_Records::Get_Periods_Year_Order(const std::string&, const std::string&, const std::string&,
                                              const std::string&) {
  return 0;
}
int O_Session_Records::Get_Periods_Period_Num(const std::string&, const std::string&, const std::string&,
                                              const std::string&) {
  return 0;
}
T_Logic O_Session_Records::Is_Super(const std::string&, const std::string&) { return kLogicFalse; }

// The pointer is read on each call, so a reference kept across a later registration still leads to
// the earlier object.
O_Session_Records& Session_Records() { return g_registered != nullptr ? *g_registered : default_records(); }

// Handing back the earlier pointer lets a temporary replacement be undone: with A registered,
// registering B returns A, and passing A again restores it.
O_Session_Records* Register_Session_Records(O_Session_Records* records) {
  O_Session_Records* previous = g_registered;
  g_registered = records;
  return previous;
}

}  // namespace vdo
