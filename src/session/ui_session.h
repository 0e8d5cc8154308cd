// The user-interface state of a session: what a drag between data-bound
// controls carries. A control that starts a drag stores the dragged text
// (a list box also its start point) under its session id and switches the
// session's drag mode on; a control that takes a drop acts only while the
// mode is on, reads the text and switches the mode off, so a second drop
// without a new drag does nothing.
//
// One entry per session id, in one list: the session subsystem makes the
// list at start-up and frees it at shutdown; before start-up (and in tests
// of the libraries above that do not start it) a process-wide list of the
// same kind answers, so the free routines never fail.
//
// Lookup (`get_ui_session`): the default session id stands in for a blank
// id and for every id in single-session mode (`Main_Data().single_session`),
// so that mode has one entry; otherwise the first entry of exactly that id.
// An id not yet listed gets a new entry (drag mode off).
#pragma once

#include <memory>
#include <string>

#include "core/enums.h"
#include "core/obj_list.h"

namespace vdo {

// A point in a control's own coordinates.
struct TPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const TPoint&) const = default;
};

class o_ui_session {
 public:
  explicit o_ui_session(std::string s_id) : f_session_id(std::move(s_id)) {}

  const std::string& session_id() const { return f_session_id; }
  TPoint f_start_drag_drop_point;
  std::string f_drag_drop_text;
  t_drag_mode f_drag_mode = dmoff;

 private:
  std::string f_session_id;
};

class o_ui_session_list : public O_List<o_ui_session> {
 public:
  // The entry of the id by the header's rule, made when absent.
  o_ui_session* get_ui_session(const std::string& session_id);
  // Takes the entry of exactly that id out of the list and hands it back;
  // null when there is none.
  std::unique_ptr<o_ui_session> delete_ui_session(const std::string& session_id);
};

// The list the free routines use: the given one (null: the process-wide
// fallback). Returns the one set before.
o_ui_session_list* Set_UI_Session_List(o_ui_session_list* list);

o_ui_session* Get_UI_Session(const std::string& session_id);
int Set_Drag_Drop_Text(const std::string& session_id, const std::string& text);
std::string Get_Drag_Drop_Text(const std::string& session_id);
int Set_Drag_Drop_Point(const std::string& session_id, TPoint point);
TPoint Get_Drag_Drop_Point(const std::string& session_id);
int Set_Drag_Mode(const std::string& session_id, t_drag_mode mode);
int Set_Drag_Mode_On(const std::string& session_id);
int Set_Drag_Mode_Off(const std::string& session_id);
bool Is_Drag_Mode_On(const std::string& session_id);

}  // namespace vdo
