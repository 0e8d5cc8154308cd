#include "controls/panels/status_panel.h"

#include <QPainter>

#include "controls/base/qt_text.h"
#include "controls/paint/colors.h"
#include "controls/services/process.h"
#include "core/codec.h"
#include "core/date.h"
#include "core/date_text.h"
#include "core/globals.h"
#include "core/predicates.h"
#include "core/session_info.h"
#include "core/timers.h"
#include "session/defaults.h"
#include "session/sys_params.h"
#include "session/version.h"

namespace vdo {

namespace {

// The banners at the head of the bar text, one per language.
const char* const kBanner_Latin = "Vodedi Dizar Ovevar -- distribution ";
const std::string& banner_arabic() {
  static const std::string text = Utf8_To_Cp1256("فوديدي ديزار أوفيفار -- التوزيع ");
  return text;
}
const std::string& alarm_arabic() {
  static const std::string text = Utf8_To_Cp1256("!!!! بريد لم يقرأ            ");
  return text;
}
const char* const kAlarm_Latin = "!!!! Unread BAREED            ";

}  // namespace

Orvane_Status_Panel::Orvane_Status_Panel(QWidget* parent) : O_Panel(parent) {
  SetBorderEdge(true);
  SetTransparent(false);
  Add_Default_Timer_Event(kBareed_Event_Id, etdb, [this](void*) { Poll_Mail(); },
                          Process_Services().Bareed_Poll_Interval(session_id()));
  F_DateTimeStr = Date_Text();
}

Orvane_Status_Panel::~Orvane_Status_Panel() {
  // The timer outlives the panel: its event must not call a freed panel.
  Remove_Default_Timer_Event(kBareed_Event_Id);
}

std::string Orvane_Status_Panel::Date_Text() const {
  // Today in the company's calendar: a Gregorian text read as a Hijri date
  // named a wrong day.
  O_Date today(Main_Data().Date_Type);
  today.Put_Today();
  return Format_Date_Text(Main_Data().Date_Type, today.Date_Buffer(), DAY_DD_MM_YY, GetLanguage()) + "    " +
         Now_Time_Text();
}

T_Color Orvane_Status_Panel::owner_color() const {
  if (const auto* owner = dynamic_cast<const O_PreControl*>(parentWidget())) return owner->GetColor();
  return kClBtnFace;
}

void Orvane_Status_Panel::Poll_Mail() {
  std::string text = Date_Text();
  if (Process_Services().Bareed_Unread_Count(session_id()) <= 0) {
    SetColor(owner_color());
    f_sound_on = false;
  } else {
    if (!f_sound_on) Beep_Sound();
    f_sound_on = true;
    text = (GetLanguage() != ARABIC ? std::string(kAlarm_Latin) : alarm_arabic()) + text;
    SetColor(kClGreen);
  }
  if (text != F_DateTimeStr) {
    F_DateTimeStr = text;
    update();
  }
}

void Orvane_Status_Panel::fill_bar_text() {
  const std::string sid = session_id();
  if (GetLanguage() == Get_Second_Language()) {
    f_bar_text = std::string(kBanner_Latin) + Get_Version_Text() + " --" + Get_Session_User_Id(sid) + "  " +
                 Main_Data().User_LName + " -- comp : " + Get_Session_Comp_Id(sid) + "  ";
  } else {
    f_bar_text = banner_arabic() + Get_Version_Text() + Utf8_To_Cp1256(" ـــ  ") + Get_Session_User_Id(sid) +
                 "  " + Main_Data().User_AName + Utf8_To_Cp1256(" -- شركة : ") + Get_Session_Comp_Id(sid) + "  ";
  }
  update();
}

void Orvane_Status_Panel::SetLanguage(T_Language language) {
  O_Panel::SetLanguage(language);
  F_DateTimeStr = Date_Text();
  update();
}

void Orvane_Status_Panel::Paint(QPainter& canvas) {
  canvas.fillRect(rect(), To_QColor(GetColor()));
  O_Panel::Paint(canvas);
  canvas.setBrush(Qt::NoBrush);
  canvas.setFont(Font());
  canvas.setPen(To_QColor(Font().Getcolor()));
  const QRect box = rect().adjusted(5, 0, -5, 0);
  const bool ltr = Direction() != 0;
  canvas.setLayoutDirection(ltr ? Qt::LeftToRight : Qt::RightToLeft);
  const int single = Qt::AlignAbsolute | Qt::TextSingleLine | Qt::AlignVCenter;
  canvas.drawText(box, single | (ltr ? Qt::AlignLeft : Qt::AlignRight), To_QString(f_bar_text));
  canvas.drawText(box, single | (ltr ? Qt::AlignRight : Qt::AlignLeft), To_QString(F_DateTimeStr));
}

}  // namespace vdo
