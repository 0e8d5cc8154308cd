// Start-up and shutdown of the controls subsystem: what it registers with
// the lower layers, made and put back in a fixed order.
#include "controls/base/startup.h"

#include <memory>

#include "controls/base/form_base.h"
#include "controls/dialogs/message_form.h"
#include "controls/paint/fonts.h"
#include "core/globals.h"
#include "session/message_service.h"

namespace vdo {

namespace {

struct Subsystem {
  O_Message_Service* previous_service = nullptr;
  T_Text_procedure previous_display;
};

std::unique_ptr<Subsystem> g_subsystem;

}  // namespace

int Start_Controls_Subsystem() {
  if (g_subsystem) return -1;
  auto s = std::make_unique<Subsystem>();
  Install_Font_Substitutions();
  s->previous_service = Register_Message_Form();
  s->previous_display = Main_Data().show_massage_event;
  Install_Message_Display();
  g_subsystem = std::move(s);
  return 0;
}

void Stop_Controls_Subsystem() {
  if (!g_subsystem) return;
  std::unique_ptr<Subsystem> s = std::move(g_subsystem);
  Main_Data().show_massage_event = std::move(s->previous_display);
  Register_Message_Service(s->previous_service);
}

bool Controls_Subsystem_Started() { return g_subsystem != nullptr; }

}  // namespace vdo
