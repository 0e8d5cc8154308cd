// The status bar at the bottom of the main window: the program's banner
// with the version, user and company at the reading start, and the date
// and time with the unread-mail alarm at the other end.
//
// The mail poll is the default timer's event "_BAREED_EVENT", registered at
// creation with the session's `Bareed_Poll_Interval` (it also runs once at
// once) and removed when the panel goes. Each poll rebuilds the date text
// ("<date in DAY_DD_MM_YY>    hh:mm:ss") and asks `Bareed_Unread_Count`:
// with unread mail the text is prefixed with the alarm, the panel turns
// green and the beep sounds once per change from no unread mail to unread
// mail; without, the panel takes its parent's colour. The clock therefore
// advances at each poll.
#pragma once

#include <string>

#include "controls/panels/panels.h"

namespace vdo {

// The timer event of the status panel's mail poll.
inline constexpr const char* kBareed_Event_Id = "_BAREED_EVENT";

class Orvane_Status_Panel : public O_Panel {
 public:
  // Border edge on, opaque; registers the mail poll and builds the date
  // text.
  explicit Orvane_Status_Panel(QWidget* parent = nullptr);
  ~Orvane_Status_Panel() override;

  // The right-hand text: the date and time, with the alarm.
  const std::string& DateTimeStr() const { return F_DateTimeStr; }
  // The left-hand text built by `fill_bar_text`.
  const std::string& bar_text() const { return f_bar_text; }
  bool sound_on() const { return f_sound_on; }

  // Builds the banner: in the second language the English banner, version,
  // " --", user id, "  ", the user's second-language name, " -- comp : ",
  // company id, "  "; in any other the Arabic one with the first-language
  // name. The main window calls it; the panel never rebuilds it itself.
  void fill_bar_text();
  // One poll of the mail (the timer event's procedure).
  void Poll_Mail();
  // Today's date in the application's calendar, four blanks, the time.
  std::string Date_Text() const;

  // The panel's switch, then the date text again (the alarm returns at the
  // next poll).
  void SetLanguage(T_Language language) override;

 protected:
  void Paint(QPainter& canvas) override;

 private:
  T_Color owner_color() const;

  std::string F_DateTimeStr;
  bool f_sound_on = false;
  std::string f_bar_text;
};

}  // namespace vdo
