// The sessions' user-interface state: one entry per session id.
#include "session/ui_session.h"

#include "core/globals.h"
#include "core/session_info.h"
#include "core/text.h"

namespace vdo {
namespace {

// Holds what a drag carries for each session, in one entry per session id. The free setters and
// getters go through Get_UI_Session, which asks the list given to Set_UI_Session_List or, when
// none is set, a static list. A lookup makes the entry it does not find, so a getter called before
// any setter reads a fresh entry. Switching the list between a set and a get makes the get look in
// the other list. The list pointer is borrowed: nothing here frees it.
o_ui_session_list* g_list = nullptr;

o_ui_session_list& current_list() {
  if (g_list != nullptr) return *g_list;
  static o_ui_session_list fallback;
  return fallback;
}

}  // namespace

o_ui_session* o_ui_session_list::get_ui_session(const std::string& session_id) {
  const std::string& id =
      Main_Data().single_session || Is_Empty_Text(session_id) ? Default_Session_Id() : session_id;
  for (int i = 0; i < count(); ++i)
    if (o_ui_session* entry = get_obj(i); entry != nullptr && entry->session_id() == id) return entry;
  auto entry = std::make_unique<o_ui_session>(id);
  // The pointer is taken before the move, because the unique_ptr is null afterwards; from then on
  // the list owns the entry.
  o_ui_session* made = entry.get();
  add(std::move(entry));
  return made;
}

// Compares the id as given: a blank id is not turned into the default one here, unlike in
// get_ui_session.
std::unique_ptr<o_ui_session> o_ui_session_list::delete_ui_session(const std::string& session_id) {
  for (int i = 0; i < count(); ++i)
    if (o_ui_session* entry = get_obj(i); entry != nullptr && entry->session_id() == session_id) return Delete(i);
  return nullptr;
}

o_ui_session_list* Set_UI_Session_List(o_ui_session_list* list) {
  o_ui_session_list* previous = g_list;
  g_list = list;
  return previous;
}

o_ui_session* Get_UI_Session(const std::string& session_id) { return current_list().get_ui_session(session_id); }

int Set_Drag_Drop_Text(const std::string& session_id, const std::string& text) {
  Get_UI_Session(session_id)->f_drag_drop_text = text;
  return 0;
}

std::string Get_Drag_Drop_Text(const std::string& session_id) { return Get_UI_Session(session_id)->f_drag_drop_text; }

int Set_Drag_Drop_Point(const std::string& session_id, TPoint point) {
  Get_UI_Session(session_id)->f_start_drag_drop_point = point;
  return 0;
}

TPoint Get_Drag_Drop_Point(const std::string& session_id) {
  return Get_UI_Session(session_id)->f_start_drag_drop_point;
}

int Set_Drag_Mode(const std::string& session_id, t_drag_mode mode) {
  Get_UI_Session(session_id)->f_drag_mode = mode;
  return 0;
}

int Set_Drag_Mode_On(const std::string& session_id) { return Set_Drag_Mode(session_id, dmon); }
int Set_Drag_Mode_Off(const std::string& session_id) { return Set_Drag_Mode(session_id, dmoff); }
bool Is_Drag_Mode_On(const std::string& session_id) { return Get_UI_Session(session_id)->f_drag_mode == dmon; }

}  // namespace vdo
