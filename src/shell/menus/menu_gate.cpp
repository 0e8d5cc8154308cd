// The menu gate: the registered one, and the default's refusal of the
// administration screens.
#include "shell/menus/menu_gate.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/globals.h"
#include "core/text.h"
#include "modules/main_menu.h"
#include "session/message_boxes.h"
#include "session/users.h"

namespace vdo {

namespace {

// Decides whether a menu click may go on. The built-in gate passes a form id outside this list at
// once and a listed one only for a super user of the main module; a registered gate takes its
// place until null is registered.
constexpr std::array<std::string_view, 8> kAdmin_Only_Forms = {
    "SYS_CONFIG_FORM",    "SECURITY_FORM",          "GROUP_SECURITY_FORM", "USER_MODULES_PERM",
    "GROUP_MODULES_PERM", "P_SYS_TRANS_LOG_REMOVE", "EXTRA_DEF_FORM",      "CHANGE_LOC_PASSWORD_FORM"};

O_Menu_Gate g_default_gate;
O_Menu_Gate* g_gate = nullptr;

}  // namespace

bool Is_Admin_Only_Form(const std::string& form_id) {
  const std::string id = Upper_Text(form_id);
  return std::find(kAdmin_Only_Forms.begin(), kAdmin_Only_Forms.end(), id) != kAdmin_Only_Forms.end();
}

T_Logic O_Menu_Gate::ProcessMenu(O_Menu_Item& item) {
  if (!Is_Admin_Only_Form(item.Form_id())) return kLogicTrue;
  if (Current_User().Is_Super(Main_Module_Id()) == kLogicTrue) return kLogicTrue;
  // The user is told here, because the caller sees only the answer and ends the click silently.
  Show_Error_No(Main_Data().Current_Language, -1101);
  return kLogicFalse;
}

O_Menu_Gate& Menu_Gate() { return g_gate ? *g_gate : g_default_gate; }

O_Menu_Gate* Register_Menu_Gate(O_Menu_Gate* gate) {
  O_Menu_Gate* before = g_gate;
  // The gate is not owned and must outlive its registration.
  g_gate = gate;
  return before;
}

}  // namespace vdo
