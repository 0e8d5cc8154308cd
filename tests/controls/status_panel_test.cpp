// Panels and the status panel: the mail poll's interval, one beep per
// change to unread mail, green only with the mail on, no timer event left
// by a destroyed panel, the bar texts, the caption band, and pictures of
// the status panel in both languages.
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <map>

#include "controls/paint/colors.h"
#include "controls/panels/panels.h"
#include "controls/panels/status_panel.h"
#include "controls/services/process.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/predicates.h"
#include "core/timers.h"
#include "kit/core_test_scope.h"
#include "session/defaults.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

// System parameters by id over the unknown session's answers.
struct Param_Session : O_Session_Info {
  // A parameter that a test has not set falls through to the base class, so the panel then meets
  // the unknown session's answer. The session id plays no part in the lookup.
  std::string Get_Main_Param_Text(const std::string& session_id, const std::string& param_id) override {
    const auto found = params.find(param_id);
    return found != params.end() ? found->second : O_Session_Info::Get_Main_Param_Text(session_id, param_id);
  }
  std::string Get_Session_User_Id(const std::string&) override { return "U7"; }
  std::string Get_Session_Comp_Id(const std::string&) override { return "02"; }
  std::map<std::string, std::string> params;
};

// Mail as the test sets it: the count honours S_USE_BAREED as the real
// service does; the interval is the default's.
struct Fake_Mail : O_Process_Services {
  // The call is counted before the parameter is looked at, so asks also grows while the mail is
  // switched off.
  int Bareed_Unread_Count(const std::string& session_id) override {
    ++asks;
    return Getuse_Bareed(session_id) == kLogicTrue ? unread : 0;
  }
  int unread = 0;
  int asks = 0;
};

// Points the program-wide parameters, session, mail and beep at the fixture's own members for one
// test. Tests steer the panel through session_.params and mail_.unread and read the outcome from
// beeps_, mail_.asks or the panel itself. The interval parameter has to be set before the panel is
// created, because its timer event exists as soon as it is constructed.
class Status_Panel_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    params_.SetLang1_Direction(0);
    params_.SetLang2_Direction(1);
    previous_params_ = Set_Main_Sys_Params(&params_);
    Register_Session_Info(&session_);
    previous_process_ = Register_Process_Services(&mail_);
    previous_beep_ = Set_Beep_Handler([this] { ++beeps_; });
    session_.params["S_USE_BAREED"] = "1";
  }
  void TearDown() override {
    // The timers go first, while the fakes that their events may call are still registered. The
    // beep handler captures this, so it must be replaced before the fixture is destroyed.
    Free_Global_Timers();
    Set_Beep_Handler(previous_beep_);
    Register_Process_Services(previous_process_);
    Set_Main_Sys_Params(previous_params_);
  }
  // One tick of the default timer.
  static void Tick() { Default_Timer()->tick_source().tick(); }

  // Declared first, so it is built before the other members and destroyed after them.
  Core_Test_Scope scope_;
  o_main_sys_params params_;
  o_main_sys_params* previous_params_ = nullptr;
  Param_Session session_;
  Fake_Mail mail_;
  O_Process_Services* previous_process_ = nullptr;
  T_Beep_Handler previous_beep_;
  int beeps_ = 0;
};

TEST_F(Status_Panel_Test, Today_In_The_Companys_Calendar) {
  // Sunday 13 December 2026 is 3 Rajab 1448.
  Set_Clock_Source([] { return T_Clock_Time{2026, 12, 13, 9, 30, 0, 0}; });
  // Date_Type lives in the global Main_Data, so the old value is put back at the end for the tests
  // that follow.
  const T_Date_Type kept = Main_Data().Date_Type;
  Orvane_Status_Panel panel;
  for (const auto& [type, date] : {std::pair{GREGORIAN, "13-12-2026"}, std::pair{HEJRY, "03-07-1448"}}) {
    Main_Data().Date_Type = type;
    const std::string text = panel.Date_Text();
    EXPECT_EQ(text.rfind("Sun", 0), 0u) << text;
    EXPECT_NE(text.find(date), std::string::npos) << text;
  }
  Main_Data().Date_Type = kept;
}

TEST_F(Status_Panel_Test, Poll_Interval_From_The_Parameter) {
  struct Case {
    const char* minutes;
    int interval;
  };
  // Minutes become milliseconds: "2" gives 2 * 60000 = 120000 and "0.5" gives 30000. Both "0" and
  // an empty text fall back to three minutes, 180000.
  const Case cases[] = {{"0", 180000}, {"2", 120000}, {"", 180000}, {"0.5", 30000}};
  for (const Case& c : cases) {
    session_.params["SYS_BAREED_INTERVAL"] = c.minutes;
    // The owner lives for one pass and deletes its child panel at the end of it. The event must go
    // with the panel, or the next pass would find the old interval under the same id.
    O_Panel owner;
    auto* panel = new Orvane_Status_Panel(&owner);
    (void)panel;
    o_notifyevent* event = Default_Timer()->event_list().get_notifyevent(kBareed_Event_Id);
    ASSERT_NE(event, nullptr) << c.minutes;
    EXPECT_EQ(event->interval(), c.interval) << c.minutes;
  }
  // Every panel took its event with it.
  EXPECT_EQ(Default_Timer()->event_list().get_notifyevent(kBareed_Event_Id), nullptr);
}

TEST_F(Status_Panel_Test, One_Beep_Per_Change_To_Unread_Mail) {
  // 0.0333333334 * 60000 is slightly above 2000, so the result is 2000 ms whether the product is
  // rounded or cut off.
  session_.params["SYS_BAREED_INTERVAL"] = "0.0333333334";  // one 2,000 ms tick
  O_Panel owner;
  // A known colour on the owner gives the steps below something exact to compare with when the
  // panel is not green.
  owner.SetColor(0xC0C0C0);
  auto* panel = new Orvane_Status_Panel(&owner);
  panel->SetLanguage(LATIN);
  EXPECT_EQ(mail_.asks, 1);  // the poll at registration
  struct Step {
    const char* name;
    int unread;
    int beeps;
    bool green;
  };
  // The beeps column is a running total: 1 when mail arrives, still 1 while it stays unread or is
  // read, and 2 when new mail follows an empty box.
  const Step steps[] = {
      {"mail arrives", 2, 1, true},
      {"still unread", 2, 1, true},
      {"read", 0, 1, false},
      {"new mail", 1, 2, true},
  };
  for (const Step& s : steps) {
    mail_.unread = s.unread;
    // The interval is one tick long, so one tick is one poll.
    Tick();
    EXPECT_EQ(beeps_, s.beeps) << s.name;
    EXPECT_EQ(panel->GetColor(), s.green ? kClGreen : static_cast<T_Color>(0xC0C0C0)) << s.name;
    EXPECT_EQ(panel->DateTimeStr().rfind("!!!! Unread BAREED            ", 0) == 0, s.green) << s.name;
  }
  // In Arabic the alarm is Arabic.
  panel->SetLanguage(ARABIC);
  Tick();
  EXPECT_EQ(panel->DateTimeStr().rfind(Utf8_To_Cp1256("!!!! بريد لم يقرأ            "), 0), 0u);
}

TEST_F(Status_Panel_Test, Mail_Off_Never_Turns_Green) {
  session_.params["S_USE_BAREED"] = "0";
  O_Panel owner;
  auto* panel = new Orvane_Status_Panel(&owner);
  // Fake_Mail answers 0 here despite the 5, because S_USE_BAREED is "0". Two polls show that
  // repeating the question does not change the result.
  mail_.unread = 5;
  panel->Poll_Mail();
  panel->Poll_Mail();
  EXPECT_EQ(beeps_, 0);
  EXPECT_NE(panel->GetColor(), kClGreen);
}

TEST_F(Status_Panel_Test, Destroyed_Panel_Leaves_No_Timer_Event) {
  session_.params["SYS_BAREED_INTERVAL"] = "0.0333333334";
  {
    O_Panel owner;
    new Orvane_Status_Panel(&owner);
  }
  // Read after the panel is gone, so a single further poll would make the count differ.
  const int asks = mail_.asks;
  // Under AddressSanitizer a call into the freed panel would fail here.
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_EQ(mail_.asks, asks);
  EXPECT_EQ(Default_Timer()->event_list().get_notifyevent(kBareed_Event_Id), nullptr);
}

TEST_F(Status_Panel_Test, Bar_Texts_And_Caption_Band) {
  Main_Data().User_LName = "Nour";
  Main_Data().User_AName = Utf8_To_Cp1256("نور");
  O_Panel owner;
  auto* panel = new Orvane_Status_Panel(&owner);
  panel->SetLanguage(LATIN);
  panel->fill_bar_text();
  EXPECT_NE(panel->bar_text().find(" --U7  Nour -- comp : 02  "), std::string::npos) << panel->bar_text();
  panel->SetLanguage(ARABIC);
  panel->fill_bar_text();
  EXPECT_NE(panel->bar_text().find(Utf8_To_Cp1256(" ـــ  U7  نور -- شركة : 02  ")), std::string::npos);

  // The band shows the caption of the language; the same text again leaves
  // the label as it is.
  O_caption_Panel band;
  band.Caption().Assign(Utf8_To_Cp1256("الأصناف"), "Items");
  band.SetLanguage(LATIN);
  band.Refresh_Caption();
  EXPECT_EQ(band.Label()->text(), "Items");
  // The alignment serves as a marker: if the same text were applied to the label again together
  // with its alignment, this value would be lost.
  band.Label()->setAlignment(Qt::AlignLeft);
  band.Show_Caption("Items");
  EXPECT_EQ(band.Label()->alignment(), Qt::AlignLeft);
}

TEST_F(Status_Panel_Test, Panel_Edges_Only_When_Asked) {
  O_Panel panel;
  panel.resize(60, 30);
  panel.SetBevelOuter(bvRaised);
  auto picture = [&panel] {
    QImage image(panel.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // Only DrawChildren is passed, so Qt does not paint the window background and the white fill
    // survives wherever the panel draws nothing.
    panel.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
  };
  // No frame, no border edge: nothing of its own.
  const QImage bare = picture();
  for (int x = 0; x < 60; ++x) {
    EXPECT_EQ(bare.pixel(x, 0), qRgb(255, 255, 255));
    EXPECT_EQ(bare.pixel(x, 29), qRgb(255, 255, 255));
  }
  panel.SetFrame(true);
  panel.SetBevelOuter(bvLowered);
  const QImage framed = picture();
  // A lowered edge is dark at the top and light at the right. Both samples lie in the middle of a
  // side of the 60 by 30 panel, away from the corners where two colours meet.
  EXPECT_EQ(framed.pixel(30, 0), To_QColor(kClBtnShadow).rgb());
  EXPECT_EQ(framed.pixel(59, 15), To_QColor(kClBtnHighlight).rgb());
}

TEST_F(Status_Panel_Test, Pictures_In_Both_Languages) {
  QDir().mkpath(VDO_CONTROLS_GRAB_DIR);
  Main_Data().User_LName = "Nour";
  Main_Data().User_AName = Utf8_To_Cp1256("نور");
  for (const T_Language language : {LATIN, ARABIC}) {
    O_Panel owner;
    owner.resize(960, 60);
    owner.SetTransparent(false);
    auto* panel = new Orvane_Status_Panel(&owner);
    panel->setGeometry(0, 30, 960, 26);
    panel->SetLanguage(language);
    panel->fill_bar_text();
    // The Arabic picture shows the alarm with three unread mails, the English one the normal
    // state.
    mail_.unread = language == ARABIC ? 3 : 0;
    panel->Poll_Mail();
    auto* band = new O_caption_Panel(&owner);
    band->setGeometry(0, 0, 960, 28);
    band->SetFrame(true);
    band->Caption().Assign(Utf8_To_Cp1256("الأصناف"), "Items");
    band->SetLanguage(language);
    band->Refresh_Caption();
    const QString file = QString(VDO_CONTROLS_GRAB_DIR "/status_panel_") + (language == ARABIC ? "ar" : "en") + ".png";
    EXPECT_TRUE(owner.grab().save(file));
    // Deleting a child takes it off its parent's list, so the owner does not delete it again. The
    // band is left for the owner to delete.
    delete panel;
  }
}

}  // namespace
}  // namespace vdo
